/*
 * Drives a RemoteEngineInterface over a socket against an engine in another process and checks
 * what the user of the interface sees: signals, cached objects, progress, locks and errors.
 * Ordinary cases build an EngineInterfaceFixture in the test process, send command text, let the
 * event loop run until a signal arrives, and then compare the engine's own record of requests.
 * Cases that end the application start tst_EngineAppFixture as a separate program instead and
 * judge it by its output and exit code. The engine is either the scenario-driven Engine or, for
 * broken protocol exchanges, a ScriptedPeer that follows a fixed list of frames. Either must be up
 * before the client starts, because the client is given its port.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "EventSync.h"
#include "TestWaits.h"
#include "ScriptedPeer.h"

#include <zel/MessageValidatorIF.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <cstdio>

namespace {

// The object types the engine knows. The commands in the tests create objects of these two types,
// so a test that needs another type has to add it here.
const char* const s_model = "[CATEGORIES]\nvariable;SCALAR VARIABLE,VECTOR VARIABLE\n";

// The stand-in engine with a model and a scenario, tracing every frame.
struct Engine : TracedEngine
{
    // The scenario is a script of "on" or "once after" blocks, each closed by "end". Tests check
    // started before they use the port, so that a failed launch is reported with the process's
    // error text and not as a connection problem.
    explicit Engine(const QString& scenario = QString())
        : TracedEngine(s_model, scenario.toUtf8())
    {
    }
};

// Stands in for the host side of the link. It accepts the code WTTL and keeps each message handed
// to it, in order, for the test to compare.
class RecordingHostLink final : public MessageValidatorIF
{
public:
    bool validMessage(const std::string& code) override { return code == "WTTL"; }
    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override
    {
        // Code and payload are joined with a bar, so "WTTL,My project" from the engine is recorded
        // as "WTTL|My project". The comparison then also shows where the message was split.
        handled << QString::fromStdString(message.first + "|" + message.second);
        return {std::string(), true};
    }
    void registerProtocol(EngineProtocolInterface*) override {}
    QStringList handled;
};

// tst_EngineAppFixture started with the arguments, to be watched while it
// runs. It leaves its event loop from an error report, its objects still up.
void startApplication(QProcess& app, const QStringList& arguments)
{
    // Starts from the inherited environment so the program keeps its paths and platform settings;
    // insert replaces an inherited ASAN_OPTIONS as a whole. Leak detection is off because objects
    // still alive at exit would be reported as leaks, and handle_abort=0 leaves an abort to its
    // normal course.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_abort=0"));
    app.setProcessEnvironment(env);
    // Returns at once, without waiting for the program to come up. Callers find out about a failed
    // start from the process state or from output that does not arrive.
    app.start(QCoreApplication::applicationDirPath() + "/tst_EngineAppFixture", arguments);
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot with the suffix _data supplies the
// rows for the slot it is named after. checkProgress is deliberately no slot: it is a shared body,
// called by two of the tests.
class tst_RemoteEngineInterfaceEngine : public QObject
{
    Q_OBJECT

private slots:
    void firstCommandThenCache();
    void queueOfThreeCommands();
    void treeQueriesFromTheCache();
    void progressAndPrediction();
    void progressUnderDecimalCommaLocale();
    void progressBeyondTheWholeShowsFull();
    void failedCommandStillCompletes();
    void lockHandOverWithHostCommand_data();
    void lockHandOverWithHostCommand();
    void engineExitReachesQuitHook();
    void engineCrashReachesErrorPath();
    void brokenEngineEndsTheApplication_data();
    void brokenEngineEndsTheApplication();
    void killedEngineEndsTheApplication();
    void engineKilledWhileIdleIsReported_data();
    void engineKilledWhileIdleIsReported();
    void unaskedInputWhileIdleIsReported_data();
    void unaskedInputWhileIdleIsReported();

private:
    void checkProgress();
};

// One command on a fresh connection, followed from the request to the cache and the observer.
void tst_RemoteEngineInterfaceEngine::firstCommandThenCache()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:p\n  VarMin = 0\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // The comparison is exact: the command, one query for the object types, then one request for
    // changes counted from 0. An extra or reordered request fails here. Line breaks in the payload
    // appear escaped in the record.
    QCOMPARE(engine.requests(), (QStringList{"SKSL SCALAR VARIABLE:p\\n  VarMin = 0\\nEND\\n",
                                              "QURY object types for all categories", "CHNG 0"}));
    QCOMPARE(f.engine->getObjectParamValueByPath("/SCALAR VARIABLE:p", "VarMin"), QStringLiteral("0"));
    // The observer has to see one balanced pair. A missing "exit" would mean the interface still
    // counts as busy after the update.
    QCOMPARE(f.observer.events, (QStringList{"enter", "exit"}));
    QVERIFY(f.engine->isIdle());
}

void tst_RemoteEngineInterfaceEngine::queueOfThreeCommands()
{
    // The wait keeps each command busy for 300 ms, so the second and third are handed over while
    // the first is still unfinished.
    Engine engine("on ksl VECTOR\n  wait 300\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);

    f.engine->sendKSL(QStringLiteral("VECTOR VARIABLE:a\nEND\n"));
    f.engine->sendKSL(QStringLiteral("VECTOR VARIABLE:b\nEND\n"));
    f.engine->sendKSL(QStringLiteral("VECTOR VARIABLE:c\nEND\n"));
    // Checked before the test itself turns the event loop: sendKSL has returned with work still
    // pending.
    QVERIFY(f.engine->isProcessing());
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 10000);
    QCOMPARE(sent.count(), 5);

    // Reduces the record to commands and change requests, leaving out queries and polls, whose
    // number depends on timing. Each entry is cut at the first escaped line break, so "SKSL VECTOR
    // VARIABLE:a\nEND\n" becomes "SKSL VECTOR VARIABLE:a". "CHNG 0" has no break: indexOf gives
    // -1, and left(-1) returns the whole string.
    QStringList order;
    for (const QString& request : engine.requests())
        if (request.startsWith("SKSL") || request.startsWith("CHNG"))
            order << request.left(request.indexOf("\\n"));
    // Each command is followed by its own change request before the next command goes out, and the
    // number in that request rises by one each time.
    QCOMPARE(order, (QStringList{"SKSL VECTOR VARIABLE:a", "CHNG 0", "SKSL VECTOR VARIABLE:b", "CHNG 1",
                                 "SKSL VECTOR VARIABLE:c", "CHNG 2"}));
    QCOMPARE(f.engine->getObjectsByTypeAndPath("VECTOR VARIABLE", ""), (std::vector<QString>{"a", "b", "c"}));
    // Delivers whatever is still posted, so that a late second update would be counted. Three
    // queued commands must yield a single updateObjectLists.
    flushPostedEvents();
    QCOMPARE(updates.count(), 1);
    QVERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterfaceEngine::treeQueriesFromTheCache()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    // Builds a small tree in one command: v with s nested inside it, and t beside v. The nesting
    // is what separates the queries below from one another.
    f.engine->sendKSL(QStringLiteral("VECTOR VARIABLE:v\n  Length = 2\n  SCALAR VARIABLE:s\n    VarMin = 0\n  END\nEND\n"
                                     "SCALAR VARIABLE:t\n  VarMax = 5\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // An empty parent means the root. getObjectsByParent returns descendants at every depth, so s
    // is listed along with v; getChildObjectPaths below stops at direct children and leaves s out.
    QCOMPARE(f.engine->getObjectsByParent(QString()),
             (std::vector<QString>{"/SCALAR VARIABLE:t", "/VECTOR VARIABLE:v", "/VECTOR VARIABLE:v/SCALAR VARIABLE:s"}));
    QCOMPARE(f.engine->getObjectsByParent("/VECTOR VARIABLE:v"),
             std::vector<QString>{"/VECTOR VARIABLE:v/SCALAR VARIABLE:s"});
    QCOMPARE(f.engine->getChildObjectPaths(QString()),
             (std::vector<QString>{"/SCALAR VARIABLE:t", "/VECTOR VARIABLE:v"}));
    QCOMPARE(f.engine->getChildObjectPaths("/VECTOR VARIABLE:v"),
             std::vector<QString>{"/VECTOR VARIABLE:v/SCALAR VARIABLE:s"});
    // A leaf and a path that does not exist both give an empty list, so callers cannot tell the
    // two apart by the result.
    QVERIFY(f.engine->getChildObjectPaths("/VECTOR VARIABLE:v/SCALAR VARIABLE:s").empty());
    QVERIFY(f.engine->getChildObjectPaths("/VECTOR VARIABLE:none").empty());
    // Only the object's own parameters count: VarMin belongs to the nested s and must not show up
    // under v.
    const ParamMap expected{{"Length", "2"}};
    QCOMPARE(f.engine->getObjectParamsByPath("/VECTOR VARIABLE:v", EngineInterface::Cache), expected);
    QCOMPARE(f.engine->getObjectParamsByPath("/VECTOR VARIABLE:v", EngineInterface::Preferred), expected);
    QVERIFY(f.engine->getObjectParamsByPath("/VECTOR VARIABLE:none", EngineInterface::Cache).empty());
    // The text is generated anew from the objects and is not an echo of the input: a space follows
    // the colon, and the nested object is written inside its parent's block.
    QCOMPARE(f.engine->getObjectExternalKSL("/VECTOR VARIABLE:v"),
             QStringLiteral("VECTOR VARIABLE: v\n  Length = 2\n  SCALAR VARIABLE: s\n    VarMin = 0\n  END\nEND\n"));
    // Both modes returned equal values above, so the values cannot tell them apart. The engine's
    // record does: the Preferred read also reached the engine as a query.
    QTRY_VERIFY(engine.requests().contains("QURY object parameters by path,/VECTOR VARIABLE:v,Preferred"));
}

// Body shared by the tests for the default and the decimal comma locale. It follows one slow
// command from its first progress report to the hidden display.
void tst_RemoteEngineInterfaceEngine::checkProgress()
{
    // The progress line carries the fraction done, the text to show, the animation name after the
    // bar, and a forecast. The 1500 ms wait keeps the command running while the display is
    // checked.
    Engine engine("on ksl >solve\n  progress 0.25,Meshing|mesh, Prediction = 1,0.5,10\n  wait 1500\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    // A clock moved by hand, so the forecast depends on no real time. The start value is
    // arbitrary; what counts is the difference from it.
    std::int64_t now = 1000;
    f.engine->setSecondsClock([&now] { return now; });
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy animation(f.engine, &RemoteEngineInterface::animationProgress);

    f.engine->sendKSL(QStringLiteral(">solve\n"));
    QTRY_COMPARE(f.window.percent(), 25);
    QVERIFY(f.window.progressShown());
    QCOMPARE(f.window.progressText(), QStringLiteral("Meshing"));
    QCOMPARE(animation.count(), 1);
    QCOMPARE(animation.at(0).at(0).toString(), QStringLiteral("mesh"));

    now += 4; // (4 x 0.5 / 10 + 0.25) x 100; how a forecast ends is tst_ProgressPrediction's
    // The scenario reports 0.25 and nothing later, so the rise from 25 to 45 can only come from
    // the client's own forecast.
    QTRY_COMPARE(f.window.percent(), 45);

    // By the time the update is seen, the progress display has to be gone.
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 5000);
    QVERIFY(!f.window.progressShown());
}

void tst_RemoteEngineInterfaceEngine::progressAndPrediction()
{
    checkProgress();
}

// With a decimal comma in force, locale-dependent parsing would stop at the point and read "0.25"
// as 0. The shared check therefore has to give the same percentages here.
void tst_RemoteEngineInterfaceEngine::progressUnderDecimalCommaLocale()
{
    // setlocale acts on the whole process and nothing here sets it back, so it has to come after
    // the switch to a child; otherwise later tests would run under the changed locale.
    ZEL_RUN_IN_CHILD();
    // setlocale returns null if the system lacks the locale. The test is then skipped, since it
    // could prove nothing.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("de_DE.UTF-8 is not installed");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    QCOMPARE(QByteArray(text), QByteArray("0,5")); // the locale is in force
    checkProgress();
}

void tst_RemoteEngineInterfaceEngine::progressBeyondTheWholeShowsFull()
{
    // Both values overflow a 32-bit int once turned into percent: 1e10 x 100 is 1e12, and the
    // forecast reaches about 2e11. They must be limited before conversion to show as 100. The
    // first wait gives the client time to see the first stage.
    Engine engine("on ksl >solve\n  progress 1e10,Meshing|mesh\n  wait 1000\n"
                  "  progress 0.1,Solving|solve, Prediction = 1,1e10,5\n  wait 1500\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    std::int64_t now = 1000;
    f.engine->setSecondsClock([&now] { return now; });

    f.engine->sendKSL(QStringLiteral(">solve\n"));
    QTRY_COMPARE(f.window.percent(), 100);
    // The drop to 10 shows that the second stage has arrived. Without this step the 100 expected
    // after the clock moves could be left over from the first stage.
    QTRY_COMPARE(f.window.percent(), 10);
    now += 1; // 1 x 1e10 / 5 + 0.1 of the whole, predicted
    QTRY_COMPARE(f.window.percent(), 100);
    QCOMPARE(f.window.progressText(), QStringLiteral("Solving"));
}

// An error in one command must neither stop the queue nor leave the interface busy: the error is
// signalled once, the next command still runs, and the final update follows.
void tst_RemoteEngineInterfaceEngine::failedCommandStillCompletes()
{
    Engine engine("on ksl >mesh\n  wait 100\n  error Mesh generation failed\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    // error is overloaded, so the address has to be taken for the QString version explicitly.
    QSignalSpy errors(f.engine, qOverload<QString>(&RemoteEngineInterface::error));

    // One text with two steps: m is created first, then >mesh fails. The final list holds m, so
    // what was done before the failure is kept.
    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:m\nEND\n>mesh\n"));
    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:n\nEND\n"));
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 5000);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Mesh generation failed"));
    QCOMPARE(f.engine->getObjectsByTypeAndPath("SCALAR VARIABLE", ""), (std::vector<QString>{"m", "n"}));
    QVERIFY(f.engine->isIdle());
    QVERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterfaceEngine::lockHandOverWithHostCommand_data()
{
    // The text is pasted into the scenario as it stands, so a row that is not empty has to end
    // with a line break.
    QTest::addColumn<QString>("pause"); // the engine's steps between the update and its lock request
    QTest::newRow("at once after the update") << QString();
    // Long after the last exchange: the link watches for the connection's end by then.
    QTest::newRow("once the link has been idle a while") << QStringLiteral("  wait 1000\n");
}

// The engine takes the lock by itself after an update, sends a host command while holding it, and
// gives it back. The client must show itself busy for that time, pass the command to the host
// link, and fetch changes once more afterwards.
void tst_RemoteEngineInterfaceEngine::lockHandOverWithHostCommand()
{
    QFETCH(QString, pause);
    // "once" matters: the unlock leads to a second CHNG, which would otherwise set off the same
    // block again. The 200 ms wait keeps the lock held long enough for the busy state to be
    // observed.
    Engine engine("once after CHNG\n" + pause + "  lock\n  wait 200\n  host WTTL,My project\n  unlock\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    RecordingHostLink host;
    f.engine->registerHolvaneIF(&host);
    f.engine->startENBTimer();
    f.engine->startENBTimer(); // keeps the one timer
    // The timer is looked up by its object name, so renaming it in the engine interface breaks
    // this check.
    QCOMPARE(f.engine->findChildren<QTimer*>(QStringLiteral("engine socket time handler while ENB")).size(), 1);
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:p\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    QTRY_VERIFY(f.observer.processing); // the host holds the lock
    QVERIFY(!f.engine->isIdle());
    // The second update comes from the hand-over, not from the command: the host may have changed
    // objects while it held the lock.
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 2, 5000);
    QCOMPARE(host.handled, QStringList{"WTTL|My project"});
    QVERIFY(f.engine->isIdle());
    QVERIFY(!f.observer.processing);
    const QStringList requests = engine.requests();
    QVERIFY2(requests.contains("LKGR") && requests.contains("GUOK"), qPrintable(requests.join(" | ")));
    // Two change requests in all, one after the command and one after the lock is released.
    QCOMPARE(requests.filter(QRegularExpression("^CHNG")).size(), 2);
}

// An engine that leaves in an orderly way ends the application normally: the quit hook runs, no
// error is raised, and both processes exit with 0. The application runs as its own program because
// its whole event loop has to end.
void tst_RemoteEngineInterfaceEngine::engineExitReachesQuitHook()
{
    Engine engine("on ksl >bye\n  exit\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    const ChildRun app = ChildRun::runProgram(QCoreApplication::applicationDirPath() + "/tst_EngineAppFixture",
                                              {QString::number(engine.process.port()), ">bye"},
                                              {"QT_QPA_PLATFORM=offscreen"});
    // Matched as one piece of text, which also fixes the order: the hook is called before the
    // event loop returns.
    QVERIFY2(app.standardOutput.contains("quit hook called\nevent loop returned 0"),
             (app.standardOutput + app.standardError).constData());
    QCOMPARE(app.exitCode, 0);
    QVERIFY(engine.process.waitForExit());
    QCOMPARE(engine.process.exitCode(), 0); // it received "XNOW"
    QVERIFY(engine.requests().contains("XNOW"));
}

// The counterpart to the orderly exit: a crash during a command must take the error path, name the
// signal, have its dialog answered, and end with an exit code other than 0.
void tst_RemoteEngineInterfaceEngine::engineCrashReachesErrorPath()
{
    Engine engine("on ksl >boom\n  crash signal 11\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    const ChildRun app = ChildRun::runProgram(QCoreApplication::applicationDirPath() + "/tst_EngineAppFixture",
                                              {QString::number(engine.process.port()), ">boom"},
                                              {"QT_QPA_PLATFORM=offscreen"});
    QVERIFY2(app.standardError.contains("The application has encountered an unexpected problem"),
             (app.standardOutput + app.standardError).constData());
    QVERIFY2(app.standardError.contains("signal 11"), app.standardError.constData());
    QVERIFY2(app.standardOutput.contains("dialog answered 1"), app.standardOutput.constData());
    QVERIFY(app.exitCode != 0);
}

// The application of tst_EngineAppFixture against an engine that breaks the
// protocol while a command runs: each break ends the application through its
// error path, with the reason on standard error once, in bounded time; an
// engine that leaves calls the main window's quit hook first.
void tst_RemoteEngineInterfaceEngine::brokenEngineEndsTheApplication_data()
{
    QTest::addColumn<QStringList>("fault"); // the engine's side once the command polls
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("leaves"); // the engine ends the connection

    QTest::newRow("connection closed inside a command")
        << QStringList{"close"} << "unexpected end of transmission from engine, expected status code." << true;
    // Here the reply has begun with TROK before the end comes, so the reason names the "engine
    // status code" that should have followed. The row above ends before any reply.
    QTest::newRow("connection closed inside a reply")
        << QStringList{"<TROK", "close"} << "unexpected end of transmission from engine, expected engine status code."
        << true;
    QTest::newRow("code that is not letters")
        << QStringList{"header 12#$ 0"} << "Malformed frame: the code is not four letters." << false;
    // 256 MiB is 268435456 bytes, so this is the smallest length that is refused. Only the header
    // is sent: the refusal must come from the announced length, without waiting for a payload.
    QTest::newRow("length over 256 MiB")
        << QStringList{"header TROK 268435457"} << "Malformed frame: payload of 268435457 bytes is too long." << false;
    // WXYZ is a well-formed code of four letters, so it passes the frame check and fails only
    // where the status is interpreted.
    QTest::newRow("unknown engine status")
        << QStringList{"<TROK", "<WXYZ"} << "unrecognised engine status code \"WXYZ\" from engine." << false;
}

void tst_RemoteEngineInterfaceEngine::brokenEngineEndsTheApplication()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, reason);
    QFETCH(bool, leaves);
    // Entries with ">" are what the application is expected to send, those with "<" what the peer
    // sends. The command is accepted and reported busy, and the fault follows the first GPRG poll,
    // so it strikes in the middle of a running command.
    ScriptedPeer peer(QStringList{">SKSL", "<TROK", "<ENBY", ">GPRG"} + fault);
    const ChildRun app = ChildRun::runProgram(QCoreApplication::applicationDirPath() + "/tst_EngineAppFixture",
                                              {QString::number(peer.port()), ">solve"},
                                              {"QT_QPA_PLATFORM=offscreen"}, {}, ChildRun::Dies);
    QVERIFY(app.finished);
    QCOMPARE(app.standardError.count("The application has encountered an unexpected problem"), 1);
    QVERIFY2(app.standardError.contains(reason.toUtf8()), app.output().constData());
    QVERIFY2(app.standardOutput.contains("dialog answered 1"), app.output().constData());
    // The hook belongs to an engine that has left. Where the connection is still open and only its
    // content is wrong, it must not be called.
    QCOMPARE(app.standardOutput.count("quit hook called\n"), leaves ? 1 : 0);
    QVERIFY(app.exitCode != 0);
}

// The engine process killed while a slow command runs.
void tst_RemoteEngineInterfaceEngine::killedEngineEndsTheApplication()
{
    // The wait is far longer than the test needs, so the command cannot finish before the kill.
    Engine engine("on ksl >solve\n  wait 60000\nend\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    // A QProcess is used because the test has to act while the application runs. Its destructor
    // kills a program that is still running, so a check that fails early leaves none behind.
    QProcess app;
    startApplication(app, {QString::number(engine.process.port()), ">solve"});
    QTRY_VERIFY_WITH_TIMEOUT(engine.requests().contains("GPRG"), 10000); // the slow command runs
    engine.process.kill();
    QVERIFY2(app.waitForFinished(ChildRun::defaultTimeoutMs()), "the application did not end");
    const QByteArray error = app.readAllStandardError();
    QCOMPARE(error.count("The application has encountered an unexpected problem"), 1);
    QVERIFY2(error.contains("unexpected end of transmission from engine"), error.constData());
    QCOMPARE(app.readAllStandardOutput().count("quit hook called\n"), 1);
    QVERIFY(app.exitCode() != 0);
}

void tst_RemoteEngineInterfaceEngine::engineKilledWhileIdleIsReported_data()
{
    QTest::addColumn<QStringList>("options"); // of tst_EngineAppFixture, after the command
    QTest::newRow("nothing reads the idle link") << QStringList();
    QTest::newRow("the idle lock timer reads it") << QStringList{"--lock-timer"};
    QTest::newRow("a box opened before the event loop is shown") << QStringList{"--box-before-loop"};
}

// The engine killed while the application is idle, and nothing sent to it
// afterwards: the application sees the connection end when it happens, calls
// the main window's quit hook, and reports the end once through its error
// path, in the words a request meeting the end uses.
void tst_RemoteEngineInterfaceEngine::engineKilledWhileIdleIsReported()
{
    QFETCH(QStringList, options);
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    QProcess app;
    startApplication(app, QStringList{QString::number(engine.process.port()), "SCALAR VARIABLE:p\nEND\n"} + options);
    QByteArray output;
    // Reading drains the pipe, so the output is collected piece by piece. The wait ends when the
    // update is reported and "box shown" is present exactly if the option asked for it. It also
    // ends if the application has died, so that the next check can print its output instead of
    // running into the timeout.
    QVERIFY2(zel::test::waitFor(
                 [&] {
                     output += app.readAllStandardOutput();
                     return (output.contains("objects updated\n") && !output.contains("box closed")
                             && output.contains("box shown") == options.contains("--box-before-loop"))
                            || app.state() == QProcess::NotRunning;
                 },
                 ChildRun::defaultTimeoutMs()),
             "the command did not complete");
    QVERIFY2(app.state() == QProcess::Running, (output + app.readAllStandardError()).constData());
    engine.process.kill();
    QVERIFY2(app.waitForFinished(ChildRun::defaultTimeoutMs()), "the end of the connection went unnoticed");
    output += app.readAllStandardOutput();
    const QByteArray error = app.readAllStandardError();
    QCOMPARE(output.count("quit hook called\n"), 1);
    QCOMPARE(error.count("The application has encountered an unexpected problem"), 1);
    // The method name after "RemoteEngineProtocol::" is left open, because it depends on which
    // reader met the end of the connection.
    QVERIFY2(error.contains("RemoteEngineProtocol::") && error.contains(": Communications error: unexpected end of "
                                                                            "transmission from engine.\n"),
             error.constData());
    // Whatever stage the application was at, it ends: a box opened before the
    // loop closes, and the loop that starts then ends at once.
    QVERIFY2(output.contains((options.contains("--box-before-loop") ? "box closed\n" : "")
                             + QByteArray("event loop returned 1, dialog answered 1")),
             output.constData());
    QVERIFY(app.exitCode() != 0);
}

void tst_RemoteEngineInterfaceEngine::unaskedInputWhileIdleIsReported_data()
{
    QTest::addColumn<QString>("steps"); // the engine's, once the application is idle
    QTest::addColumn<QStringList>("options"); // of tst_EngineAppFixture, after the command
    QTest::addColumn<QString>("what");

    // Two messages arrive, but the report names the first: the application stops there and does
    // not go on to the ENBY.
    QTest::newRow("a host command with a busy status")
        << "send TROK GUI QX CMD,WTTL,x\n  send ENBY\n" << QStringList() << "the message \"TROK\"";
    // Without --lock-timer even a lock request counts as unasked input.
    QTest::newRow("a lock request, the idle lock timer not running")
        << "send RQLK\n" << QStringList() << "the message \"RQLK\"";
    // One byte cannot hold a code of four letters, so it has to be reported as an incomplete
    // message and not waited on.
    QTest::newRow("a stray byte") << "bytes 4B\n" << QStringList() << "an incomplete message (1 byte)";
    QTest::newRow("a stray byte, the idle lock timer reading it")
        << "bytes 4B\n" << QStringList{"--lock-timer"} << "an incomplete message (1 byte)";
}

// The engine sends something while the application is idle and asks nothing
// of it: the application reads it when it comes and reports it as the
// engine's error, once, and ends; it does not wait for a request to take it
// for its answer.
void tst_RemoteEngineInterfaceEngine::unaskedInputWhileIdleIsReported()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, options);
    QFETCH(QString, what);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The engine holds its steps back until this file exists. The test thereby decides when the
    // unasked input is sent, after the application has gone idle.
    const QString gate = dir.filePath(QStringLiteral("gate"));
    // The steps stand directly before "end", so each row's text has to finish with a line break.
    Engine engine("once after CHNG\n  waitfor " + gate + "\n  " + steps + "end\n");
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    QProcess app;
    startApplication(app, QStringList{QString::number(engine.process.port()), "SCALAR VARIABLE:p\nEND\n"} + options);
    QByteArray output;
    QVERIFY2(zel::test::waitFor(
                 [&] {
                     output += app.readAllStandardOutput();
                     return output.contains("objects updated\n") || app.state() == QProcess::NotRunning;
                 },
                 ChildRun::defaultTimeoutMs()),
             "the command did not complete");
    QVERIFY2(app.state() == QProcess::Running, (output + app.readAllStandardError()).constData());
    // Counted before the gate opens, so a request sent in response to the stray input would show
    // up as a difference at the end.
    const int requests = engine.requests().size();
    // An empty file is enough, since the engine waits for its existence and not for its content.
    QFile open(gate);
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.close();
    QVERIFY2(app.waitForFinished(ChildRun::defaultTimeoutMs()), "what came unasked went unnoticed");
    output += app.readAllStandardOutput();
    const QByteArray error = app.readAllStandardError();
    QCOMPARE(error.count("The application has encountered an unexpected problem"), 1);
    const QByteArray reason =
        "Communications error: " + what.toUtf8() + " from engine, sent while nothing was asked of it.";
    QVERIFY2(error.contains(reason), error.constData());
    QVERIFY2(output.contains("event loop returned 1, dialog answered 1"), output.constData());
    QCOMPARE(output.count("quit hook called\n"), 0); // the engine did not leave
    QCOMPARE(engine.requests().size(), requests);     // nothing was asked of it since
    QVERIFY(app.exitCode() != 0);
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the definition.
ZEL_TEST_MAIN(tst_RemoteEngineInterfaceEngine)
#include "tst_RemoteEngineInterfaceEngine.moc"
