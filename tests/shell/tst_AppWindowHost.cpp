/*
 * Drives a main window the way its host application would and checks what the window reports back.
 * The host's side is a recorder that appends short texts such as REFC or FILE|path=type to a
 * string list, and the tests compare that list with the expected one. Tests that need no engine
 * answers call ensureQuietEngine before they build a window, and that engine then stays for the
 * rest of the process. The preference and upstream-data tests start a HostEngineSession instead
 * and run in a child process, apart from the quiet engine. The embedding test at the end uses
 * plain widgets and native window handles.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "EventSync.h"
#include "HostTestSupport.h"
#include "ModalAnswerer.h"

#include <zel/EngineInterface.h>
#include <zel/MainWindowEmbedder.h>
#include <zel/PreferencesIF.h>
#include <zel/Win32Window.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

namespace {

// The engine API where no engine is needed: commands are only counted.
class QuietEngine : public EngineInterface
{
public:
    // Drops the text, so a window under test may send commands with no process to receive them.
    // The flag that getKSLSentToEngineFlag reads is still the base class's own.
    void sendKSL(const QString&) override {}
};

// Asks for the store before building the engine. The static pointer lets each test call this
// without thought for the others: the first call creates the engine, later calls find it there. It
// is not deleted, so windows and tests can reach it through EngineInterface::instance() until the
// process ends.
void ensureQuietEngine()
{
    static QuietEngine* engine = nullptr;
    hostTestStore();
    if (!engine)
        engine = new QuietEngine;
}

// A window in host mode whose notifications to the host are recorded.
struct RecordedWindow
{
    // Hands the recorder the address of calls, so the object has to stay where it was built. The
    // tests bind to it by reference with auto& [calls, window]; the names there follow the order
    // of the members, so swapping the members would swap the names.
    RecordedWindow() { window.registerHolvaneInterface(new RecordingHost(&calls)); }

    QStringList calls; // outlives the window's host interface
    HostWindow window;
};

// Script text for the engine session. The first block holds the upstream message that the focus
// check asks about; the second makes >slow take a while, which upstreamCheckWaitsForABusyEngine
// uses to have the engine at work when the focus arrives.
const QByteArray s_upstreamScenario = "refq\nNew results upstream\nend\n"
                                      "on ksl >slow\n  wait 300\nend\n";

} // namespace

class tst_AppWindowHost : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs these slots in the order declared here. A slot with the suffix _data supplies the
    // rows for the slot of the same name without it, so the two must be renamed together.
    void preferences_data();
    void preferences();
    void fileChangeTypes_data();
    void fileChangeTypes();
    void doneOnlyWhilePending();
    void notificationsNeedARegisteredHost();
    void hostShowsAndSizesTheWindow();
    void activationTasks_data();
    void activationTasks();
    void focusIsNotified();
    void readyStartsTheHandshake();
    void upstreamCheck_data();
    void upstreamCheck();
    void upstreamCheckWaitsForABusyEngine();
    void trafficWindowCountsEveryMessage();
    void toolBarReturnsToTheProject();
    void titlePrefixFromTheHost();
    void embedTurnsATopLevelWindowIntoAChild();
};

// --- host preferences --------------------------------------------------------

void tst_AppWindowHost::preferences_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("stored"); // name=value, read back from the preference store
    QTest::addColumn<QStringList>("engine"); // what the engine recorded
    // Counts viewerPreferencesChanged for one setPreferences call, not for single keys: the row
    // with two viewer keys expects 1, and the rows without a viewer key expect 0.
    QTest::addColumn<int>("viewerSignals");

    // Both entries are stored, but the mouse button's function is the viewer's business and is
    // left out of the engine's command.
    QTest::newRow("viewer key and another") << true << QByteArray("Left Button Function=Rotate\nUnits=SI")
                                            << QStringList{"Left Button Function=Rotate", "Units=SI"}
                                            << QStringList{"ACTION >setPreferences Units=SI"} << 1;
    // A comma separates the fields of the engine's command, so the value 1,2,3 travels as 1&2&3
    // while the store keeps its commas. Blanks around the name and the value are cut: "B = x y "
    // becomes B=x y, with the inner blank kept.
    QTest::newRow("commas become ampersands") << true << QByteArray("A=1,2,3\nB = x y ")
                                              << QStringList{"A=1,2,3", "B=x y"}
                                              << QStringList{"ACTION >setPreferences A=1&2&3, B=x y"} << 0;
    QTest::newRow("viewer keys only") << true
                                      << QByteArray("Ctrl Right Button Function=Pan\nShift Left Button Function=Zoom")
                                      << QStringList{"Ctrl Right Button Function=Pan", "Shift Left Button Function=Zoom"}
                                      << QStringList{} << 1;
    // "Units=" with nothing behind the sign makes the test expect an empty value for Units.
    QTest::newRow("without a viewer nothing is stored") << false << QByteArray("Units=SI") << QStringList{"Units="}
                                                        << QStringList{} << 0;
    QTest::newRow("no name=value lines") << true << QByteArray("just text\n\n") << QStringList{} << QStringList{} << 0;
    // The bytes c3 a9 are the UTF-8 form of U+00E9. The store and the command must both show that
    // one character, not two Latin-1 ones.
    QTest::newRow("UTF-8 value") << true << QByteArray("Label=\xc3\xa9t\xc3\xa9")
                                 << QStringList{QStringLiteral("Label=\u00e9t\u00e9")}
                                 << QStringList{QStringLiteral("ACTION >setPreferences Label=\u00e9t\u00e9")} << 0;
    // Stored, but no field or command line of its own reaches the engine.
    QTest::newRow("a comma in a name adds no field") << true << QByteArray("Units=SI\nX,Y=1")
                                                     << QStringList{"Units=SI", "X,Y=1"}
                                                     << QStringList{"ACTION >setPreferences Units=SI"} << 0;
    // The carriage return stays part of Z's value, because the lines are split at the line feed.
    // The store takes the value whole, while the command carries Units and leaves Z out.
    QTest::newRow("a carriage return adds no command")
        << true << QByteArray("Units=SI\nZ=1\r> delete /A") << QStringList{"Units=SI", "Z=1\r> delete /A"}
        << QStringList{"ACTION >setPreferences Units=SI"} << 0;
    // The tab sits in a value, the NEL character (c2 85, U+0085) in a name. Either place keeps the
    // entry out of the command, though both entries are stored.
    QTest::newRow("a tab or NEL, no more than a line break")
        << true << QByteArray("Units=SI\nT=a\tb\nN\xc2\x85x=1")
        << QStringList{"Units=SI", "T=a\tb", QStringLiteral("N\u0085x=1")}
        << QStringList{"ACTION >setPreferences Units=SI"} << 0;
    // The bytes e2 80 a8 are U+2028. As W is the sole entry and is left out, no setPreferences
    // command is sent at all.
    QTest::newRow("a line separator adds no command")
        << true << QByteArray("W=1\xe2\x80\xa8>print") << QStringList{QStringLiteral("W=1\u2028>print")} << QStringList{}
        << 0;
}

void tst_AppWindowHost::preferences()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(bool, viewer);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, engine);
    QFETCH(int, viewerSignals);

    HostEngineSession session("");
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostWindow window(viewer);
    QSignalSpy viewerChanged(&window, &AppWindowBase::viewerPreferencesChanged);
    // Cleared here so that the comparison after setPreferences shows whether that call raised the
    // flag again.
    session.remote->setKSLSentToEngineFlag(false);
    // Marks how much the engine has recorded by now; recordAfter(before) then gives what
    // setPreferences alone has caused.
    const int before = session.record().size();

    window.setPreferences(lines.toStdString());
    // The host's preferences are no change that needs saving.
    QCOMPARE(session.remote->getKSLSentToEngineFlag(), false);

    QCOMPARE(session.recordAfter(before), engine);
    QCOMPARE(viewerChanged.count(), viewerSignals);
    for (const QString& entry : stored) {
        // Splits at the first equals sign, so a value could hold further ones. For "A=1,2,3" the
        // sign is at index 1, the name is A and the value starts at index 2.
        const int equals = entry.indexOf(QLatin1Char('='));
        QCOMPARE(PreferencesIF::instance()->getPrefValue(entry.left(equals), false), entry.mid(equals + 1));
    }
}

// --- notifications -----------------------------------------------------------

void tst_AppWindowHost::fileChangeTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("sent");

    // The row with the relative path expects the directory that is current while the rows are
    // built, so it must not change before that row runs.
    const QString cwd = QDir::currentPath();
    QTest::newRow("bak") << "/run/case.bak" << QStringList{"FILE|/run/case.bak=bak"};
    // An ending that matches no known type is reported as res. The comparison keeps case, so the
    // BAK row below counts as unknown too.
    QTest::newRow("unknown ending") << "/run/case.dat" << QStringList{"FILE|/run/case.dat=res"};
    QTest::newRow("plain suffix without a dot") << "/run/casexres" << QStringList{"FILE|/run/casexres=res"};
    QTest::newRow("first match wins") << "/run/a.tarvo" << QStringList{"FILE|/run/a.tarvo=tarvo"};
    QTest::newRow("def") << "/run/model.def" << QStringList{"FILE|/run/model.def=def"};
    QTest::newRow("err") << "/run/a.err" << QStringList{"FILE|/run/a.err=err"};
    QTest::newRow("case-sensitive") << "/run/a.BAK" << QStringList{"FILE|/run/a.BAK=res"};
    QTest::newRow("relative path made absolute") << "case.xml" << QStringList{"FILE|" + cwd + "/case.xml=xml"};
    QTest::newRow("non-ASCII path in UTF-8") << QStringLiteral("/run/f\u00e4ll.gtm")
                                             << QStringList{QStringLiteral("FILE|/run/f\u00e4ll.gtm=gtm")};
    // An empty path leaves no record, not even one for the current directory.
    QTest::newRow("empty path") << "" << QStringList{};
}

void tst_AppWindowHost::fileChangeTypes()
{
    QFETCH(QString, path);
    QFETCH(QStringList, sent);
    ensureQuietEngine();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.registerFileChange(path);
    QCOMPARE(calls, sent);
}

void tst_AppWindowHost::doneOnlyWhilePending()
{
    ensureQuietEngine();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    // DONE belongs to a pending save. With nothing pending the first call leaves no record; after
    // setSavePending(true) the second records DONE and clears the flag, so the third adds nothing
    // and one entry remains.
    window.notifyExternalDone();
    QCOMPARE(calls, QStringList{});
    window.setSavePending(true);
    window.notifyExternalDone();
    QVERIFY(!window.savePending());
    window.notifyExternalDone();
    QCOMPARE(calls, QStringList{"DONE"});
}

void tst_AppWindowHost::notificationsNeedARegisteredHost()
{
    ensureQuietEngine();
    {
        // Built without registerHolvaneInterface, so the calls below have nobody to report to and
        // must return quietly. Even the status bar stays empty, where an activation with a host
        // shows a starting message. The block destroys this window before the recorded one is
        // built.
        HostWindow window;
        window.setSavePending(true);
        window.notifyExternalDone();
        window.registerFileChange(QStringLiteral("/a.res"));
        window.activateZELApplication(AppWindowBase::SetUpApp);
        window.notifyExternalInitialized();
        QVERIFY(window.savePending()); // nothing was reported, so nothing was cleared
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    }
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.sendQxAppClose();
    window.sendQxProjectMenuActivated("Open");
    window.updateQXCaseName();
    window.updateQXPreferences(AppWindowBase::SetUpApp);
    window.sendSaveData();
    window.sendCellRefresh();
    // Raised by hand, so that sendProjectSave has a flag to clear and the check after it can fail.
    EngineInterface::instance()->setKSLSentToEngineFlag(true);
    window.sendProjectSave(); // the host saves the project: nothing is left to save
    QCOMPARE(EngineInterface::instance()->getKSLSentToEngineFlag(), false);
    // Seven calls give six records: updateQXPreferences leaves none here. QUIT| and CASE| have
    // nothing behind the bar, while SDAT, REFC and PRJS come without a bar.
    QCOMPARE(calls, (QStringList{"QUIT|", "PMNU|Open", "CASE|", "SDAT", "REFC", "PRJS"}));
}

void tst_AppWindowHost::hostShowsAndSizesTheWindow()
{
    ensureQuietEngine();
    HostWindow window;
    // Resized while still hidden, so no window manager has had a say in the size when it is
    // compared.
    window.resizeWindow(320, 240);
    QCOMPARE(window.size(), QSize(320, 240));
    window.showApp(true);
    QVERIFY(window.isVisible());
    window.showApp(false);
    QVERIFY(!window.isVisible());
}

void tst_AppWindowHost::activationTasks_data()
{
    // The application is a plain number that the test casts to AppWindowBase::ZELApp; an int
    // column needs no metatype declaration for the enum.
    QTest::addColumn<int>("app");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("status");

    QTest::newRow("set-up") << 0 << QStringList{"PTSK|Activate Pre-Processor"} << "Starting Tarvo-Pre...";
    QTest::newRow("solver manager") << 1 << QStringList{"PTSK|Activate Solver Manager"}
                                    << "Starting Tarvo-Solver Manager...";
    QTest::newRow("post-processing") << 2 << QStringList{"PTSK|Activate Post-Processor"} << "Starting Pellar...";
    // Meshing is accepted but starts nothing: no record and no status text.
    QTest::newRow("meshing") << 3 << QStringList{} << "";
}

void tst_AppWindowHost::activationTasks()
{
    QFETCH(int, app);
    QFETCH(QStringList, sent);
    QFETCH(QString, status);
    ensureQuietEngine();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.activateZELApplication(AppWindowBase::ZELApp(app));
    QCOMPARE(calls, sent);
    QCOMPARE(window.statusBar()->currentMessage(), status);
}

void tst_AppWindowHost::focusIsNotified()
{
    ensureQuietEngine();
    // A second top-level window to take the activation away again; without it the recorded window
    // could not be seen losing the focus.
    QWidget other;
    other.show();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.show();
    window.activateWindow();
    // The window system delivers the activation later, so the test waits for it before it counts.
    // Counting FOCS alone keeps other records from disturbing the result.
    QVERIFY(zel::test::waitForWindowActive(&window));
    QCOMPARE(calls.count(QStringLiteral("FOCS")), 1);
    other.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&other));
    QCOMPARE(calls.count(QStringLiteral("FOCS")), 1); // losing the focus says nothing
}

void tst_AppWindowHost::readyStartsTheHandshake()
{
    ensureQuietEngine();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.notifyExternalInitialized();
    // Comparing the whole list also shows that this call reports nothing besides the process id,
    // which goes out as decimal text.
    QCOMPARE(calls, QStringList{"REDY|GUI PID = " + QString::number(QCoreApplication::applicationPid())});
}

// --- upstream-data check -----------------------------------------------------

void tst_AppWindowHost::upstreamCheck_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("yes refreshes the cell") << "yes button" << QStringList{"REFC"};
    QTest::newRow("no keeps the status") << "no button" << QStringList{};
}

// Emits focusChanged by hand in place of real focus changes: a null old widget stands for focus
// that comes from outside the application. The question must come once after the handshake, and
// its answer decides whether the host is told to refresh the cell.
void tst_AppWindowHost::upstreamCheck()
{
    ZEL_RUN_ROWS_IN_ONE_CHILD();
    QFETCH(QString, button);
    QFETCH(QStringList, sent);
    HostEngineSession session(s_upstreamScenario);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    RecordedWindow recorded;
    auto& [calls, window] = recorded;

    emit qApp->focusChanged(nullptr, &window); // before the handshake the check is off
    window.notifyExternalInitialized();
    // Drops the REDY record of the handshake, so that calls holds just what the answer causes.
    calls.clear();
    {
        // The answerer must exist before the signal, because the question is a modal dialog that
        // opens and closes inside the emit. That is why answered() can be checked straight after
        // it.
        ModalAnswerer answer(QStringLiteral("new upstream data"), ModalAnswerer::clickButton(button));
        emit qApp->focusChanged(nullptr, &window);
        QVERIFY(answer.answered());
        QCOMPARE(answer.windowTitle(), QStringLiteral("New Upstream Data Found!"));
        QCOMPARE(calls, sent);
    }
    // Focus moving inside the application runs no check; the same status is not asked about again.
    emit qApp->focusChanged(&window, &window);
    emit qApp->focusChanged(nullptr, &window);
    // Lets a question that was put off to the event loop come up before the last checks.
    flushPostedEvents();
    QCOMPARE(calls, sent);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_AppWindowHost::upstreamCheckWaitsForABusyEngine()
{
    ZEL_RUN_IN_CHILD();
    HostEngineSession session(s_upstreamScenario);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.notifyExternalInitialized();
    calls.clear();

    // Puts the engine to work, and the check after it proves that the store knows. Were the engine
    // idle, the question would come inside the emit and the test would say nothing about putting
    // it off.
    session.remote->sendKSL(QStringLiteral(">slow\n"));
    QVERIFY(hostTestStore()->isProcessing());
    ModalAnswerer answer(QStringLiteral("new upstream data"), ModalAnswerer::clickButton(QStringLiteral("yes button")),
                         20000);
    emit qApp->focusChanged(nullptr, &window);
    QVERIFY(!answer.answered()); // deferred: the engine works
    // QTRY keeps the event loop turning while it waits. The engine's update and the question both
    // arrive through that loop, so a plain sleep would hold them up.
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 15000); // asked after the engine's update
    QCOMPARE(calls, QStringList{"REFC"});
}

// --- traffic window, tool bar, title, embedding ------------------------------

void tst_AppWindowHost::trafficWindowCountsEveryMessage()
{
    ensureQuietEngine();
    HostWindow window;
    window.setWindowTitle(QStringLiteral("App"));
    // There is no log yet, but the message is counted: the next one, logged further down, carries
    // the number 2.
    window.addMsg("not shown");
    qunsetenv("ZEL_EXTERNAL_DEBUG");
    window.initMsgDialog();
    QTextEdit* log = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(widget->objectName() != QLatin1String("external process messages"));

    qputenv("ZEL_EXTERNAL_DEBUG", "");
    // The variable is looked at when initMsgDialog runs, not when the window is built: the same
    // window has no log after the first call and gets one here.
    window.initMsgDialog();
    qunsetenv("ZEL_EXTERNAL_DEBUG");
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("external process messages"))
            log = qobject_cast<QTextEdit*>(widget);
    QVERIFY(log);
    std::unique_ptr<QTextEdit> owned(log); // it outlives the window by design
    QCOMPARE(log->windowTitle(), QStringLiteral("App : External Process messages"));
    window.addMsg("Tarvo -> QX: \nFall \xc3\xbc");
    // The log opens with a heading, then come the number and the message. The line feed inside the
    // message starts a new line, the bytes c3 bc turn into U+00FC, and a rule of 100 dashes closes
    // the entry.
    const QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{"External Process messages", "2 :Tarvo -> QX: ", QStringLiteral("Fall \u00fc"),
                                 QString(100, QLatin1Char('-'))}));
}

void tst_AppWindowHost::toolBarReturnsToTheProject()
{
    ensureQuietEngine();
    RecordedWindow recorded;
    auto& [calls, window] = recorded;
    window.addQxProjectActions();
    window.show();
    // The button has to be visible and laid out before it can be clicked, so the test waits until
    // the window is exposed.
    QVERIFY(zel::test::waitForWindowExposed(&window));
    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("Quillex Tools"));
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), QStringLiteral("Quillex Tools"));
    QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    auto* button = toolBar->findChild<QToolButton*>(QStringLiteral("project button"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Project"));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Checked before the comparison with the status tip, which two empty texts would pass as well.
    QVERIFY(!button->toolTip().isEmpty());
    QCOMPARE(button->statusTip(), button->toolTip());
    calls.clear(); // the window's activation
    QTest::mouseClick(button, Qt::LeftButton);
    // The button is labelled Project, but what the host receives is the menu text "switch to QX".
    QCOMPARE(calls, QStringList{"PMNU|switch to QX"});
}

void tst_AppWindowHost::titlePrefixFromTheHost()
{
    ensureQuietEngine();
    HostWindow window;
    window.setWindowTitlePrefix("Fall \xc3\xbc");
    // The prefix arrives as UTF-8 bytes and is joined with " - " to the store's application name.
    QCOMPARE(window.windowTitle(), QStringLiteral("Fall \u00fc - ") + hostTestStore()->getAppName());
}

void tst_AppWindowHost::embedTurnsATopLevelWindowIntoAChild()
{
    QWidget host;
    host.show();
    QWidget client;
    client.show();
    QVERIFY(zel::test::waitForWindowExposed(&client));
    const HWND native = HWND(client.winId());
    QCOMPARE(GetWindowLongA(native, GWL_STYLE), WS_POPUP | WS_VISIBLE);
    // Adds WS_CHILD beside WS_POPUP, so the check after embed shows that WS_POPUP is taken away
    // and the other two styles stay.
    SetWindowLongA(native, GWL_STYLE, WS_POPUP | WS_CHILD | WS_VISIBLE);

    zel::MainWindowEmbedder embedder;
    QCOMPARE(embedder.parent(), nullptr);
    embedder.embed(&client, HWND(host.winId()));
    QCOMPARE(GetWindowLongA(native, GWL_STYLE), WS_CHILD | WS_VISIBLE);
    // For a window with WS_CHILD, GetParent gives the parent; for a popup it would give the owner.
    // With the style checked first, this proves a real parent.
    QCOMPARE(GetParent(native), HWND(host.winId()));
}

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// and not in a header.
ZEL_TEST_MAIN(tst_AppWindowHost)
#include "tst_AppWindowHost.moc"
