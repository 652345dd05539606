/*
 * Runs a real engine process and talks to it over a socket through the library's protocol classes,
 * so both ends are checked against each other. connectTo() starts the engine with an optional
 * scenario text, then puts a ZELProtocol on its port and a RemoteEngineProtocol on top. Commands
 * go out through that protocol, and what comes back lands in the callback's event list, which the
 * tests wait on or compare. Qt Test calls init() before and cleanup() after each test function.
 * One test lets the library start the engine itself.
 */
#include "TestMain.h"

#include "ChildRun.h"

// The engine executable driven by the library's own engine link.
#include "EngineProcess.h"

#include <zel/EngineStarter.h>
#include <zel/KSLCache.h>
#include <zel/MessageValidatorIF.h>
#include <zel/REICallbackInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/SocketError.h>
#include <zel/SocketServer.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <memory>

namespace {

// Turns callbacks into strings in the order they arrive. Idle, predicted progress and timer ticks
// are left out, so a test can compare the whole list without those calls disturbing it.
class RecordingCallback : public REICallbackInterface
{
public:
    QStringList events;
    void idle() override {}
    void error(const std::string& text) override { events << "error:" + QString::fromStdString(text); }
    void engineReady() override { events << QStringLiteral("engineReady"); }
    void updateProgress(const std::string& payload) override { events << QString::fromStdString(payload); }
    void updateProgressPredicted() override {}
    void quit() override { events << QStringLiteral("quit"); }
    void timerTick() override {}
};

// Accepts only the code FILE and joins code and argument with a bar: FILE with the argument
// a.res,res is kept as "FILE|a.res,res".
class RecordingHostLink final : public MessageValidatorIF
{
public:
    QStringList handled;
    bool validMessage(const std::string& code) override { return code == "FILE"; }
    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override
    {
        handled << QString::fromStdString(message.first + "|" + message.second);
        return {std::string(), true};
    }
    void registerProtocol(EngineProtocolInterface*) override {}
};

// Each call overwrites the same file. The QFile closes when the function returns, so the text is
// flushed before the engine is given the path.
QString writeScenario(QTemporaryDir& dir, const QString& text)
{
    QFile file(dir.filePath("s.scenario"));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return file.fileName();
}

} // namespace

class tst_EngineWithLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startedByTheLibrary();
    void commandQueryAndCacheRefresh();
    void progressHostCommandAndCompletion();
    void engineExit();
    void crash();

private:
    bool connectTo(const QString& scenario);
    // Runs poll ticks (without the event loop) until the callback saw `last` or an error was raised.
    QString pollUntil(const QString& last);

    QTemporaryDir m_dir;
    std::unique_ptr<EngineProcess> m_engine;
    std::unique_ptr<zel::ZELProtocol> m_zel;
    RecordingCallback m_callback;
    std::unique_ptr<RemoteEngineProtocol> m_protocol;
};

void tst_EngineWithLibrary::init()
{
    m_callback.events.clear();
}

void tst_EngineWithLibrary::cleanup()
{
    // Teardown runs against the order of construction: the protocol was built on a raw pointer to
    // m_zel, so it goes first, and the connection goes before the engine process.
    m_protocol.reset();
    m_zel.reset();
    m_engine.reset();
}

bool tst_EngineWithLibrary::connectTo(const QString& scenario)
{
    m_engine = std::make_unique<EngineProcess>();
    if (!m_engine->start(scenario.isEmpty() ? QStringList() : QStringList{"--scenario", writeScenario(m_dir, scenario)}))
        return false;
    // The port is read from the started engine, so the process must come first.
    m_zel = std::make_unique<zel::ZELProtocol>("127.0.0.1", m_engine->port(), 10);
    m_protocol = std::make_unique<RemoteEngineProtocol>(m_zel.get());
    m_protocol->setCallback(&m_callback);
    return true;
}

// Sleeps 10 ms between polls and stops once the exact event text is listed. Returns the text of a
// zel::Error thrown on the way; the result is empty when the event arrived and also when the time
// limit passed.
QString tst_EngineWithLibrary::pollUntil(const QString& last)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ChildRun::defaultTimeoutMs() && !m_callback.events.contains(last)) {
        try {
            m_protocol->processActivity();
        } catch (const zel::Error& e) {
            return QString::fromStdString(e.text());
        }
        QThread::msleep(10);
    }
    return QString();
}

// The library's own start-up: the engine's command line and the machine's host name.
void tst_EngineWithLibrary::startedByTheLibrary()
{
    unsigned short port = 0;
    {
        zel::SocketServer probe; // a port that was free a moment ago
        port = probe.port();
    }
    qputenv("ZEL_POSTENGINE_EXE", EngineProcess::executable().toLocal8Bit());
    zel::EngineStarter starter(0, std::string(), port, false, 0);
    starter.startEngine();
    std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
    QCOMPARE(link->sendAndBlock("QURY", "evaluate expression,2+2"), std::string("4"));
    link->sendQuit("XNOW", ""); // the engine runs detached: it must end by itself
    // Binding a second server to the port throws zel::Error while the engine still holds it, so a
    // successful bind shows that the detached process has let go.
    const auto portIsFree = [port] {
        try {
            zel::SocketServer again(port);
            return true;
        } catch (const zel::Error&) {
            return false;
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(portIsFree(), 5000);
}

void tst_EngineWithLibrary::commandQueryAndCacheRefresh()
{
    QVERIFY(connectTo(QString()));
    m_protocol->sendAndContinue("SKSL", "A:a\n  x = 1\n  U:U\n    y = 2\n  END\nEND\n");
    // QTRY_COMPARE runs the event loop while it retries, so the completion arrives here without
    // pollUntil().
    QTRY_COMPARE(m_callback.events, QStringList{"engineReady"}); // answered at once, completed later
    QVERIFY(m_protocol->isIdle());
    QCOMPARE(m_protocol->sendAndBlock("QURY", "evaluate expression,2^10"), std::string("1024"));
    KSLCache cache({});
    QVERIFY(cache.update(QString::fromStdString(m_protocol->sendAndBlock("CHNG", "0"))));
    // U:U is a singleton, so its path part is U alone.
    QCOMPARE(cache.getParamValue("/A:a/U", "y"), QString("2"));
    QCOMPARE(cache.getLastUpdateID(), QString("1"));
}

void tst_EngineWithLibrary::progressHostCommandAndCompletion()
{
    QVERIFY(connectTo("on ksl >solve\n  progress 0.5,Solving|spin, Prediction = 1,0.5,2\n"
                      "  host FILE,a.res,res\n  wait 300\n  error Diverged\nend\n"));
    RecordingHostLink host;
    m_protocol->registerHolvaneIF(&host);
    m_protocol->sendAndContinue("SKSL", ">solve\n");
    QVERIFY(!m_protocol->isIdle()); // the engine answered busy: a poll runs
    QCOMPARE(pollUntil("engineReady"), QString());
    // The payload is recorded with its "Progress = " prefix. The error comes before engineReady,
    // so a run that reports an error still completes.
    QCOMPARE(m_callback.events, (QStringList{"Progress = 0.5,Solving|spin, Prediction = 1,0.5,2",
                                             "error:Diverged", "engineReady"}));
    QCOMPARE(host.handled, QStringList{"FILE|a.res,res"});
    QVERIFY(m_protocol->isIdle());
}

void tst_EngineWithLibrary::engineExit()
{
    QVERIFY(connectTo("on ksl >stop\n  exit\nend\n"));
    m_protocol->sendAndContinue("SKSL", ">stop\n");
    QCOMPARE(pollUntil("quit"), QString());
    m_protocol->sendQuit("XNOW", "");
    QVERIFY(m_engine->waitForExit());
    QCOMPARE(m_engine->exitCode(), 0);
}

void tst_EngineWithLibrary::crash()
{
    QVERIFY(connectTo("on ksl >run\n  crash signal 11\n  statefile /tmp/state.txt\nend\n"));
    m_protocol->sendAndContinue("SKSL", ">run\n");
    // The callback records no event named never, so only a thrown error or the time limit ends the
    // loop. The error text joins the crash line and the state file path from the scenario.
    QCOMPARE(pollUntil("never"), QString("Unexpected engine termination:\nsignal 11\n"
                                         "Engine state was written to /tmp/state.txt"));
    QVERIFY(m_engine->waitForExit());
    QCOMPARE(m_engine->exitCode(), 3);
}

ZEL_TEST_GUILESS_MAIN(tst_EngineWithLibrary)
#include "tst_EngineWithLibrary.moc"
