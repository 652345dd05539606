#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// The stand-in engine run as a child process on a free loopback port. The
// destructor stops it (closing stdin is not enough: it waits for a client).
class EngineProcess
{
public:
    static QString executable();

    // Starts the engine with "--port 0" and the given extra arguments and waits
    // until it listens; false (with the engine's output in errorText) when it does not.
    bool start(const QStringList& arguments = {});
    unsigned short port() const { return m_port; }

    // Waits for the engine to exit by itself; true when it did within timeoutMs.
    bool waitForExit(int timeoutMs = 5000);
    int exitCode() const { return m_process.exitCode(); }
    // Ends the engine at once, as "kill -9" would.
    void kill();
    QByteArray standardError() { return m_process.readAllStandardError(); }
    QString errorText() const { return m_errorText; }

    ~EngineProcess();

private:
    QProcess m_process;
    unsigned short m_port = 0;
    QString m_errorText;
};

#include <QTemporaryDir>

// The stand-in engine started with a model and a scenario written to a
// temporary folder, tracing every frame, so a test can read back the
// requests the engine received.
class TracedEngine
{
public:
    TracedEngine(const QByteArray& model, const QByteArray& scenario);

    // The requests received so far, "CODE payload" with line feeds as "\n".
    QStringList requests();
    // The requests received after the first `from`, once the trace shows `count` of them.
    QStringList requestsAfter(int from, int count);

    EngineProcess process;
    bool started = false;

private:
    void write(const QString& name, const QByteArray& text);

    QTemporaryDir m_dir;
    QString m_trace;
};
