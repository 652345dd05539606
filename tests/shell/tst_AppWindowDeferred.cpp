/*
 * Checks that a window holds back host requests while the engine works and serves them once it is
 * idle. initTestCase starts one engine process and connects one interface to it, and all tests
 * share both. Each test then makes the engine busy with startSlowCommand(), sends its requests,
 * and watches the window's retry timer until they are served. DeferringWindow records what was
 * served and whether the engine was still busy at that moment.
 */
#include "TestMain.h"

#include <zel/AppWindowBase.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "EventSync.h"
#include "TestApplication.h"

namespace {

// Records the host requests the window serves, and whether the engine was idle then.
class DeferringWindow : public TestWindow
{
public:
    bool hasViewer() override { return viewer; }
    void doLoadFile(const QString& file, const QString& type, const QString& options) override
    {
        // Joins the three arguments into one string for comparing: file "a.res", type "results"
        // and empty options give "a.res|results|".
        loads << file + QLatin1Char('|') + type + QLatin1Char('|') + options;
        // Accumulates with |=, so one request served too early stays visible after later correct
        // ones.
        servedWhileBusy |= !RemoteEngineInterface::derivedInstance()->isIdle();
    }
    void doNewSession(const QString& name) override
    {
        sessions << name;
        servedWhileBusy |= !RemoteEngineInterface::derivedInstance()->isIdle();
    }

    bool viewer = false;
    bool servedWhileBusy = false;
    QStringList loads;
    QStringList sessions;
};

} // namespace

// Host requests wait for an idle engine: a real stand-in engine makes ">solve" slow.
class tst_AppWindowDeferred : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadRequestsWaitForTheEngineAndKeepTheirOrder();
    void latestNewSessionWins();
    void quitWithoutViewerClosesWhileBusy();
    void quitWithViewerWaitsForTheEngine();

private:
    void startSlowCommand();

    // Declared before the process and so destroyed after it: the directory with the scenario file
    // outlasts the engine that was given its path.
    QTemporaryDir m_dir;
    EngineProcess m_process;
    RecordingObserver m_observer;
    RemoteEngineInterface* m_engine = nullptr; // lives as long as the process, like the application's
};

void tst_AppWindowDeferred::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString scenario = m_dir.filePath(QStringLiteral("slow.scenario"));
    QFile file(scenario);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("on ksl >solve\n  wait 800\nend\n");
    file.close();

    QVERIFY2(m_process.start({QStringLiteral("--scenario"), scenario}), qPrintable(m_process.errorText()));
    m_engine = new RemoteEngineInterface(&m_observer);
    // The engine process must be started by now, since its port goes into the connection.
    m_engine->initialize(new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", m_process.port(), 10)));
}

void tst_AppWindowDeferred::startSlowCommand()
{
    // The engine is shared, so a command left running by the previous test has to finish first.
    QTRY_VERIFY(m_engine->isIdle());
    m_engine->sendKSL(QStringLiteral(">solve\n"));
    QVERIFY(!m_engine->isIdle());
}

void tst_AppWindowDeferred::loadRequestsWaitForTheEngineAndKeepTheirOrder()
{
    DeferringWindow window;
    startSlowCommand();
    // The first request starts the retry timer; the second is sent while the engine is still
    // working and has to queue behind it.
    QTimer* retry = timerStartedBy(window, [&] { window.loadFile("a.res", "results", ""); });
    QVERIFY(retry);
    QSignalSpy ticks(retry, &QTimer::timeout);
    window.loadFile("b.res", "results", "-x");
    QVERIFY(ticks.wait(5000));
    // On a slow machine the command may already be over at the first tick, and the loads may
    // rightly have been served.
    if (!m_engine->isIdle())
        QVERIFY(window.loads.isEmpty()); // the retry found the engine busy and waits on

    QTRY_COMPARE_WITH_TIMEOUT(window.loads, QStringList({"a.res|results|", "b.res|results|-x"}), 5000);
    QVERIFY(!window.servedWhileBusy);
}

void tst_AppWindowDeferred::latestNewSessionWins()
{
    DeferringWindow window;
    startSlowCommand();
    QTimer* retry = timerStartedBy(window, [&] { window.newSession("first"); });
    QVERIFY(retry);
    // Replaces the waiting name instead of queueing behind it, unlike load requests.
    window.newSession("second");
    QTRY_COMPARE_WITH_TIMEOUT(window.sessions, QStringList{QStringLiteral("second")}, 5000);
    QVERIFY(!retry->isActive()); // nothing more to serve
    // Gives a wrongly kept first request the chance to arrive before the count is checked.
    flushPostedEvents();
    QCOMPARE(window.sessions.size(), 1);
    QVERIFY(!window.servedWhileBusy);
}

void tst_AppWindowDeferred::quitWithoutViewerClosesWhileBusy()
{
    DeferringWindow window;
    window.show();
    startSlowCommand();
    // Set beforehand, so that finding it false below proves that sendQuit() cleared it.
    m_engine->setKSLSentToEngineFlag(true);
    window.sendQuit();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.hasExternalComms());
    QVERIFY(!m_engine->getKSLSentToEngineFlag());
    // The window closed without waiting; the command itself still runs to its end.
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->isIdle(), 5000);
}

void tst_AppWindowDeferred::quitWithViewerWaitsForTheEngine()
{
    DeferringWindow window;
    window.viewer = true;
    window.show();
    startSlowCommand();
    // With a viewer, quitting is deferred like the other requests: sendQuit() only starts the
    // retry timer.
    QTimer* retry = timerStartedBy(window, [&] { window.sendQuit(); });
    QVERIFY(retry);
    QSignalSpy ticks(retry, &QTimer::timeout);
    QVERIFY(ticks.wait(5000));
    if (!m_engine->isIdle())
        QVERIFY(window.isVisible()); // the retry found the engine busy and waits on
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    // The window has just closed, so an idle engine here shows that closing waited for the
    // command.
    QVERIFY(m_engine->isIdle());
}

ZEL_TEST_MAIN(tst_AppWindowDeferred)
#include "tst_AppWindowDeferred.moc"
