/*
 * Runs the engine's side of one connection as a single loop: advance() plays scenario steps until
 * something has to be waited for, then one message is received and handled, and the loop starts
 * over. The steps belong to jobs; the job of a command goes before side jobs, which come from
 * "after" rules or an unasked lock grant. Steps that answer the library use up the outstanding
 * progress request in m_progressRequested, so a job stands still until one arrives. m_await and
 * m_exitDeadline hold back all steps while a grant, an acknowledgement or the end is awaited.
 */
#include "EngineSession.h"

#include "UpdateTextWriter.h"

#include <zel/Error.h>
#include <zel/Socket.h>
#include <zel/ZELProtocol.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <iostream>

namespace zel::engine {

namespace {

constexpr int progressed = -2; // runStep: go on with the next step
constexpr int blocked = -1;    // runStep: wait for a message
constexpr qint64 exitGraceMs = 5000;
constexpr int crashExitCode = 3;
constexpr int fileGatePollMs = 10; // how often "waitfor" looks for its file

// Host codes the library acknowledges with "GUOK"; after any other none comes.
bool isAcknowledgedHostCode(const QString& code)
{
    static const QStringList codes =
        QStringLiteral("FILE SPRF SAVE QSVE PTSK WTTL FDSD FDOD FDPD GTSK QUIT").split(QLatin1Char(' '));
    return codes.contains(code);
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

// Model, scenario and protocol are kept by reference and must outlive the session. The scenario's
// rules must not move meanwhile, because m_firedOnce remembers them by address.
EngineSession::EngineSession(EngineModel& model, const Scenario& scenario, zel::ZELProtocol& protocol)
    : m_model(model), m_scenario(scenario), m_answerer(model, scenario), m_protocol(protocol)
{
}

int EngineSession::run()
{
    m_clock.start();
    fireAfterRules(QStringLiteral("start"));
    try {
        while (!m_finished) {
            int timeout = advance();
            if (m_finished)
                break;
            // Caps the wait once "RDYX" is out. Sent at 2000 ms, it sets the deadline to 7000; at
            // 6500 the wait is at most 500 ms, and at 7000 the loop ends without the library's
            // answer.
            if (m_exitDeadline >= 0) {
                const qint64 left = m_exitDeadline - m_clock.elapsed();
                if (left <= 0)
                    break;
                timeout = timeout < 0 ? int(left) : std::min(timeout, int(left));
            }
            if (!m_protocol.socket().hasData(timeout))
                continue;
            const auto [code, payload] = m_protocol.receive();
            if (code.empty())
                break; // the library closed the connection
            handle(code, payload);
        }
    } catch (const zel::Error& e) {
        std::cerr << "engine: connection lost: " << e.what() << std::endl;
    }
    m_protocol.socket().close();
    return m_exitCode;
}

// Handles one message, then queues the jobs of the "after" rules for its code; they start in the
// next advance(), so the message's own reply goes out first. "INTR", "XNOW" and "TERM" return
// early and fire none.
void EngineSession::handle(const std::string& code, const std::string& payload)
{
    const QString text = QString::fromUtf8(payload.data(), int(payload.size()));
    if (code == "SKSL") {
        handleCommand(text);
    } else if (code == "GPRG") {
        handleProgressRequest();
    } else if (code == "LKGR") {
        handleLockGrant();
    } else if (code == "GUOK") {
        send("TROK", "");
        if (m_await == Await::HostAck)
            m_await = Await::Nothing;
    } else if (code == "QURY" || code == "CHNG" || code == "REFQ") {
        handleBlockingRequest(code, text);
    } else if (code == "INTR") {
        // An interrupt gets no reply of its own. The command ends through finishJob(), which still
        // needs a progress request, and side jobs are left as they are.
        record(QStringLiteral("INTR ") + text);
        if (m_command) { // skip to the completion
            m_command->next = m_command->steps.size();
            m_command->waitUntil = -1;
        }
        return;
    } else if (code == "XNOW" || code == "TERM") {
        m_finished = true;
        return;
    } else {
        handleHostMessage(code, payload);
    }
    fireAfterRules(QString::fromStdString(code));
}

// Queries, change requests and the refresh status: answered at once, whatever runs.
void EngineSession::handleBlockingRequest(const std::string& code, const QString& text)
{
    if (code == "QURY") {
        const QueryAnswerer::Answer answer = m_answerer.query(text);
        if (!answer.answered)
            std::cerr << "engine: no answer known for query \"" << utf8(text) << "\"" << std::endl;
        reply(utf8(answer.text), answer.error.isEmpty() ? "ENOK" : "ENER", utf8(answer.error));
    } else if (code == "CHNG") {
        // The writer needs a tree without an open change set, hence the commit first. A payload
        // that is not a number counts as 0, which gives the full state.
        bool ok = false;
        const int since = text.toInt(&ok);
        m_model.tree().commit();
        UpdateTextWriter::changesSinceUtf8(m_model.tree(), ok ? since : 0, m_answer);
        reply(m_answer, "ENOK", "");
    } else {
        reply(m_answerer.refreshStatus().text.toLatin1().toStdString(), "ENOK", "");
    }
}

void EngineSession::handleLockGrant()
{
    // An expected grant lets the job go on after its lock step. An unasked one gets an empty job,
    // whose end in finishJob() sends the release; if a side job already runs, that job releases
    // the lock instead.
    if (m_await == Await::LockGrant)
        m_await = Await::Nothing;
    else if (!m_sideJob)
        m_sideJob = Job(); // granted unasked: released at the next progress request
    m_locked = true;
    reply("", "ENBY", "");
}

void EngineSession::handleCommand(const QString& text)
{
    const int actionsBefore = m_model.actions().size();
    const QString errors = m_model.applyKsl(text).join(QLatin1Char('\n'));
    for (int i = actionsBefore; i < m_model.actions().size(); ++i)
        record(QStringLiteral("ACTION ") + m_model.actions()[i]);
    if (busy()) { // runs silently inside the running command or the host's lock
        reply("", "ENBY", "");
        return;
    }
    const ScenarioRule* rule = takeRule(ScenarioRule::Trigger::Ksl, text);
    if (rule && !rule->steps.empty()) {
        Job job;
        job.steps = rule->steps;
        job.command = true;
        job.error = errors;
        m_command = job;
        reply("", "ENBY", "");
        return;
    }
    // Commit before writing, as writeStateFile() requires, and write before answering, so that the
    // file is up to date when the answer arrives.
    m_model.tree().commit();
    writeState();
    reply("", errors.isEmpty() ? "ENOK" : "ENER", utf8(errors));
}

void EngineSession::handleProgressRequest()
{
    if (m_progressRequested) {
        std::cerr << "engine: a second GPRG while one is outstanding" << std::endl;
        return;
    }
    // Only a command, a held lock or a pending exit keeps the request open. A side job without the
    // lock does not, so its steps that need a request go on waiting.
    if (!m_command && !m_locked && m_exitDeadline < 0) {
        reply("", "ENOK", ""); // nothing runs
        return;
    }
    m_progressRequested = true;
}

void EngineSession::handleHostMessage(const std::string& code, const std::string& payload)
{
    record(QStringLiteral("HOST ") + QString::fromStdString(code)
           + (payload.empty() ? QString() : QLatin1Char(' ') + QString::fromUtf8(payload.c_str())));
    reply("", busy() ? "ENBY" : "ENOK", "");
}

void EngineSession::fireAfterRules(const QString& code)
{
    for (const ScenarioRule& rule : m_scenario.rules) {
        if (rule.trigger != ScenarioRule::Trigger::After || rule.match != code)
            continue;
        if (rule.once && !m_firedOnce.insert(&rule).second)
            continue;
        Job job;
        job.steps = rule.steps;
        m_pendingSideJobs.push_back(job);
    }
}

// Takes the first rule in scenario order whose text occurs in the subject; an empty text fits any.
// Spent "once" rules are passed over: with two of them for "solve" before a plain one, the first
// two such commands take them in turn and later ones the third.
const ScenarioRule* EngineSession::takeRule(ScenarioRule::Trigger trigger, const QString& subject)
{
    for (const ScenarioRule& rule : m_scenario.rules) {
        if (rule.trigger != trigger || (!rule.match.isEmpty() && !subject.contains(rule.match)))
            continue;
        if (rule.once && !m_firedOnce.insert(&rule).second)
            continue;
        return &rule;
    }
    return nullptr;
}

// A command goes first even when a side job is halfway; that job keeps its position and resumes
// afterwards. Queued jobs start one at a time.
EngineSession::Job* EngineSession::currentJob()
{
    if (m_command)
        return &*m_command;
    if (!m_sideJob && !m_pendingSideJobs.empty()) {
        m_sideJob = m_pendingSideJobs.front();
        m_pendingSideJobs.pop_front();
    }
    return m_sideJob ? &*m_sideJob : nullptr;
}

int EngineSession::advance()
{
    for (;;) {
        if (m_finished)
            return 0;
        if (m_await != Await::Nothing || m_exitDeadline >= 0)
            return blocked;
        Job* job = currentJob();
        if (!job)
            return blocked;
        const int result = runStep(*job);
        if (result != progressed)
            return result;
    }
}

// Runs one step. Returning a wait or blocked leaves job.next alone, so the same step is tried
// again later; a break moves on.
int EngineSession::runStep(Job& job)
{
    using Kind = ScenarioStep::Kind;
    if (job.next >= job.steps.size())
        return finishJob(job);
    const ScenarioStep& step = job.steps[job.next];
    switch (step.kind) {
    case Kind::Wait: {
        const qint64 now = m_clock.elapsed();
        // The end is fixed on the first visit: a 200 ms wait begun at 1000 ends at 1200, and a
        // message at 1050 leaves 150 to go. The reset below lets the next wait set its own end.
        if (job.waitUntil < 0)
            job.waitUntil = now + step.ms;
        if (now < job.waitUntil)
            return int(job.waitUntil - now);
        job.waitUntil = -1;
        break;
    }
    case Kind::WaitFor:
        // A test opens the gate by writing the file; nothing tells the engine.
        if (!QFileInfo::exists(step.text))
            return fileGatePollMs;
        break;
    case Kind::Error:
        job.error = step.text;
        break;
    case Kind::Send: // unasked, whatever the library is doing
        // Four characters of code, one separator that is dropped, then the payload: "ABCD x y"
        // sends "ABCD" with "x y".
        send(utf8(step.text.left(4)), utf8(step.text.mid(5)));
        break;
    case Kind::Bytes: {
        // Written past the protocol, so no frame is built around it; each character up to U+00FF
        // goes out as one byte.
        const QByteArray bytes = step.text.toLatin1();
        m_protocol.socket().sendAll(bytes.constData(), std::size_t(bytes.size()));
        break;
    }
    case Kind::Lock:
        // The step is passed at once, and m_await holds back the next one until the grant. In a
        // command's job, or with the lock already held, it does nothing.
        if (!job.command && !m_locked) {
            send("RQLK", "");
            m_await = Await::LockGrant;
        }
        break;
    case Kind::Unlock:
        if (!m_locked)
            break;
        [[fallthrough]];
    default:
        if (!takeProgressRequest())
            return blocked;
        answerProgressRequest(job, step);
    }
    ++job.next;
    return progressed;
}

// The steps that answer the outstanding "GPRG".
void EngineSession::answerProgressRequest(const Job& job, const ScenarioStep& step)
{
    using Kind = ScenarioStep::Kind;
    switch (step.kind) {
    case Kind::Progress:
        reply("", "ENBY", utf8(QStringLiteral("Progress = ") + step.text));
        break;
    case Kind::Host:
        reply(utf8(QStringLiteral("GUI QX CMD,") + step.text), "ENBY", "");
        if (isAcknowledgedHostCode(step.text.section(QLatin1Char(','), 0, 0)))
            m_await = Await::HostAck;
        break;
    case Kind::Unlock:
        reply("RLLK", "ENOK", "");
        m_locked = false;
        break;
    case Kind::Exit:
        send("RDYX", utf8(step.text));
        m_exitDeadline = m_clock.elapsed() + exitGraceMs;
        break;
    case Kind::Crash: {
        send("ENXX", utf8(step.text));
        // A state file step right after the crash needs a progress request of its own, so the
        // session stays alive for it; otherwise it ends here. job.next still points at the crash
        // step.
        const std::size_t after = job.next + 1;
        if (after >= job.steps.size() || job.steps[after].kind != Kind::StateFile)
            finish(crashExitCode);
        break;
    }
    case Kind::StateFile:
        send("ENXD", utf8(step.text));
        finish(crashExitCode);
        break;
    default:
        break;
    }
}

void EngineSession::finish(int exitCode)
{
    m_finished = true;
    m_exitCode = exitCode;
}

int EngineSession::finishJob(Job& job)
{
    // A command completes as the answer to a progress request and stays open until one comes. The
    // reset destroys job, so nothing may use it afterwards.
    if (job.command) {
        if (!takeProgressRequest())
            return blocked;
        m_model.tree().commit();
        writeState();
        reply("", job.error.isEmpty() ? "ENOK" : "ENER", utf8(job.error));
        m_command.reset();
        return progressed;
    }
    if (m_locked) { // a lock still held at the end of its steps is released
        if (!takeProgressRequest())
            return blocked;
        reply("RLLK", "ENOK", "");
        m_locked = false;
    }
    m_sideJob.reset();
    return progressed;
}

bool EngineSession::takeProgressRequest()
{
    // Reading clears the flag, so that one request is not answered twice.
    const bool requested = m_progressRequested;
    m_progressRequested = false;
    return requested;
}

void EngineSession::reply(const std::string& transmission, const char* engineCode, const std::string& engine)
{
    send("TROK", transmission);
    send(engineCode, engine);
}

void EngineSession::send(const std::string& code, const std::string& payload)
{
    m_protocol.send(code, payload);
}

// Replaced whole, so that a reader never sees half of it.
bool EngineSession::writeStateFile(const QString& path, const EngineTree& tree)
{
    const std::string state = UpdateTextWriter::fullStateUtf8(tree);
    QSaveFile file(path);
    // Only commit() puts the new file in place; if an earlier call fails, the old one stays as it
    // was.
    return file.open(QIODevice::WriteOnly) && file.write(state.data(), qint64(state.size())) >= 0 && file.commit();
}

void EngineSession::writeState()
{
    if (!m_stateFile.isEmpty() && !writeStateFile(m_stateFile, m_model.tree()))
        std::cerr << "engine: cannot write the state file " << utf8(m_stateFile) << std::endl;
}

void EngineSession::record(const QString& line)
{
    if (m_recordFile.isEmpty())
        return;
    QFile file(m_recordFile);
    if (file.open(QIODevice::Append | QIODevice::WriteOnly))
        file.write(line.toUtf8() + '\n');
}

} // namespace zel::engine
