#pragma once

#include "EngineModel.h"
#include "QueryAnswerer.h"
#include "Scenario.h"

#include <QElapsedTimer>
#include <QString>

#include <deque>
#include <optional>
#include <set>
#include <string>

namespace zel {
class ZELProtocol;
}

namespace zel::engine {

// Serves one library connection: answers its requests from the model and
// plays the scenario's steps through the outstanding progress request.
class EngineSession
{
public:
    EngineSession(EngineModel& model, const Scenario& scenario, zel::ZELProtocol& protocol);

    void setRecordFile(const QString& path) { m_recordFile = path; }
    // After every command it applies, before the command's answer, the
    // session writes the whole tree there (see writeStateFile).
    void setStateFile(const QString& path) { m_stateFile = path; }
    // Replaces the file with the tree's full update text; false when it cannot.
    // The tree must have no open change set.
    static bool writeStateFile(const QString& path, const EngineTree& tree);
    // Runs until the library quits or closes, or a scenario ends the engine;
    // returns the process exit code.
    int run();

private:
    struct Job
    {
        std::vector<ScenarioStep> steps;
        std::size_t next = 0;
        bool command = false; // else started by an "after" rule
        QString error;        // command: "ENER" payload at completion
        qint64 waitUntil = -1;
    };
    enum class Await { Nothing, LockGrant, HostAck };

    void handle(const std::string& code, const std::string& payload);
    void handleCommand(const QString& text);
    void handleBlockingRequest(const std::string& code, const QString& text);
    void handleLockGrant();
    void handleProgressRequest();
    void handleHostMessage(const std::string& code, const std::string& payload);
    void fireAfterRules(const QString& code);
    const ScenarioRule* takeRule(ScenarioRule::Trigger trigger, const QString& subject);

    Job* currentJob();
    int advance();          // runs steps; returns how long to wait for a message (-1: until one comes)
    int runStep(Job& job);   // see the constants in the source
    int finishJob(Job& job);
    void answerProgressRequest(const Job& job, const ScenarioStep& step);
    void finish(int exitCode);
    bool takeProgressRequest();
    void reply(const std::string& transmission, const char* engineCode, const std::string& engine);
    void send(const std::string& code, const std::string& payload);
    void record(const QString& line);
    void writeState();
    bool busy() const { return m_command.has_value() || m_locked; }

    EngineModel& m_model;
    const Scenario& m_scenario;
    QueryAnswerer m_answerer;
    zel::ZELProtocol& m_protocol;
    QString m_recordFile;
    QString m_stateFile;

    std::optional<Job> m_command; // answered busy, completes through a progress request
    std::optional<Job> m_sideJob;
    std::deque<Job> m_pendingSideJobs;
    std::set<const ScenarioRule*> m_firedOnce;
    bool m_progressRequested = false; // a "GPRG" waits for its answer
    bool m_locked = false;            // the host holds the lock
    Await m_await = Await::Nothing;
    bool m_finished = false;
    int m_exitCode = 0;
    qint64 m_exitDeadline = -1; // after "RDYX": wait this long for the library's "XNOW"
    QElapsedTimer m_clock;
    std::string m_answer; // to a change request: its memory serves the next one
};

} // namespace zel::engine
