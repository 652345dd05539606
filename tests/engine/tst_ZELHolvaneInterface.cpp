/*
 * Runs the host link in both directions. Messages from the host go into handleMessage, and
 * recorders standing in for window, store, engine, tasks and protocol collect what they cause.
 * Reports to the host go the other way, over a real socket to a scripted peer that acknowledges
 * them. Both tests are table driven: a _data method fills the rows and the method of the same name
 * replays them. Store and engine recorders are shared by the rows through the members and have to
 * be cleared, while window, link and protocol are built anew for each row.
 */
#include "TestMain.h"

#include "RecordingHostParent.h"
#include "ScriptedPeer.h"
#include "TestApplication.h"

#include <zel/EngineInterface.h>
#include <zel/QXConstants.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELHolvaneInterface.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Records what reaches the configuration store from the host.
class RecordingStore : public TestStore
{
public:
    void setSaveFileDefaultDir(const QString& dir, const QString& fileType) override
    {
        // A null type stands for every type and is recorded as "|all". An empty but non-null type
        // would give "saveDir /d|", so the two stay distinguishable.
        calls << "saveDir " + dir + (fileType.isNull() ? QStringLiteral("|all") : "|" + fileType);
    }
    void setOpenFileDefaultDir(const QString& dir, const QString& fileType) override
    {
        calls << "openDir " + dir + (fileType.isNull() ? QStringLiteral("|all") : "|" + fileType);
    }
    // The joint differs from the comma in the host's payload, so the record shows where the link
    // split it: "/a,,/b" becomes "/a||/b", with the empty part kept.
    void setFixedRecentDirs(const QStringList& directories) override { calls << "fixedDirs " + directories.join('|'); }

    QStringList calls;
};

// The engine API as far as the host link drives it: the KSL text submitted.
class RecordingEngine : public EngineInterface
{
public:
    void sendKSL(const QString& text) override { calls << "sendKSL " + text; }

    QStringList calls;
};

// An application's host interface: its task operations record, and the host's
// tasks go out as "task,arguments".
class TestHostLink : public zel::ZELHolvaneInterface
{
public:
    using zel::ZELHolvaneInterface::ZELHolvaneInterface;

    void Tarvo2External_PerformTask(const std::string& task, const std::string& arguments) override
    {
        // The comma is added even when there are no arguments, so a bare task goes out as "New
        // Session,".
        sendQXCommand(zel::qx::codePTSK, task + "," + arguments);
    }
    void External2Tarvo_PerformTask(const std::string& task, const std::string& arguments) override
    {
        // The bar marks where the link cut the payload. Arguments may contain commas themselves,
        // as in "performTask Load file|/r/a.res,o".
        tasks << QString::fromStdString("performTask " + task + "|" + arguments);
    }

    QStringList tasks;
};

using Operation = std::function<void(TestHostLink&)>;

} // namespace

// QtTest can hold a type in a table column only if the type is known to QMetaType. The macro
// specialises a global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class tst_ZELHolvaneInterface : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so both recorders exist when the rows run.
    void initTestCase();
    void hostMessages_data();
    void hostMessages();
    void reportsToTheHost_data();
    void reportsToTheHost();
    void sendingWithoutProtocolIsSilent();

private:
    // Both recorders outlive the single rows. Whoever adds a test that reads them must clear their
    // lists first, as hostMessages does.
    RecordingStore* m_store = nullptr;
    RecordingEngine* m_engine = nullptr;
};

void tst_ZELHolvaneInterface::initTestCase()
{
    m_store = new RecordingStore;
    m_engine = new RecordingEngine;
}

void tst_ZELHolvaneInterface::hostMessages_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("needsSave");
    QTest::addColumn<bool>("accepted");
    // The order is that in which hostMessages joins the lists. It shows the sequence within one
    // recorder, but not between two of them.
    QTest::addColumn<QStringList>("calls"); // window, store, engine, tasks, then what was sent
    QTest::addColumn<QStringList>("log");

    const QString in = QStringLiteral("QX -> Tarvo: \n");
    // The cut is made at the first comma alone: "a.res,res,x" gives the name "a.res" and the type
    // "res,x".
    QTest::newRow("FILE") << QByteArray("FILE") << QByteArray("a.res,res,x") << false << true
                          << QStringList{"externalFileChange a.res|res,x"}
                          << QStringList{in + "File Change - File Name: a.res, Type: res,x"};
    QTest::newRow("FILE without type") << QByteArray("FILE") << QByteArray("a.res") << false << true
                                       << QStringList{"externalFileChange a.res|"}
                                       << QStringList{in + "File Change - File Name: a.res, Type: "};
    // Preferences are passed on whole; neither the newline nor the comma in "A=1,2" splits them.
    QTest::newRow("SPRF") << QByteArray("SPRF") << QByteArray("Units=SI\nA=1,2") << false << true
                          << QStringList{"setPreferences Units=SI\nA=1,2"}
                          << QStringList{in + "Set preferences:\nUnits=SI\nA=1,2"};
    // With nothing to save the link answers DONE by itself at once. The payload "x" makes no
    // difference.
    QTest::newRow("SAVE, nothing to save") << QByteArray("SAVE") << QByteArray("x") << false << true
                                           << QStringList{"send DONE "}
                                           << QStringList{in + "Save all files", "Tarvo -> QX: \nOperation done!"};
    // No DONE is expected here, since the files are still to be saved. The pending mark must be
    // set before saveFiles is called.
    QTest::newRow("SAVE") << QByteArray("SAVE") << QByteArray() << true << true
                          << QStringList{"setSavePending true", "saveFiles |false"}
                          << QStringList{in + "Save all files"};
    // Same path as SAVE, except that the second argument of saveFiles is true, which makes it a
    // question to the user.
    QTest::newRow("QSVE") << QByteArray("QSVE") << QByteArray() << true << true
                          << QStringList{"setSavePending true", "saveFiles |true"}
                          << QStringList{in + "Query whether user wants to save all files"};
    QTest::newRow("QSVE, nothing to save") << QByteArray("QSVE") << QByteArray() << false << true
                                           << QStringList{"send DONE "}
                                           << QStringList{in + "Query whether user wants to save all files",
                                                          "Tarvo -> QX: \nOperation done!"};
    // This task goes to the engine instead of performTask. Just the first comma separates, so "x =
    // 1,2" and the line breaks reach sendKSL unchanged.
    QTest::newRow("PTSK Parse KSL keeps its commas")
        << QByteArray("PTSK") << QByteArray("Parse KSL,A:a\n  x = 1,2\nEND\n") << false << true
        << QStringList{"sendKSL A:a\n  x = 1,2\nEND\n"} << QStringList{};
    QTest::newRow("PTSK other task") << QByteArray("PTSK") << QByteArray("Load file,/r/a.res,o") << false << true
                                     << QStringList{"performTask Load file|/r/a.res,o"} << QStringList{};
    QTest::newRow("PTSK without arguments") << QByteArray("PTSK") << QByteArray("New Session") << false << true
                                            << QStringList{"performTask New Session|"} << QStringList{};
    // The bytes c3 bc must arrive as the one character U+00FC. Decoding them as Latin-1 would
    // yield two characters and fail both the call and the log comparison.
    QTest::newRow("WTTL in UTF-8") << QByteArray("WTTL") << QByteArray("Fall \xc3\xbc") << false << true
                                   << QStringList{QStringLiteral("setWindowTitlePrefix Fall \u00fc")}
                                   << QStringList{in + QStringLiteral("Set window title:\nFall \u00fc")};
    QTest::newRow("FDSD in UTF-8") << QByteArray("FDSD") << QByteArray("/d/\xc3\xbc") << false << true
                                   << QStringList{QStringLiteral("saveDir /d/\u00fc|all")}
                                   << QStringList{in + QStringLiteral("Set file dialog default save directory:\n/d/\u00fc")};
    QTest::newRow("FDOD") << QByteArray("FDOD") << QByteArray("/d/o") << false << true
                          << QStringList{"openDir /d/o|all"}
                          << QStringList{in + "Set file dialog default open directory:\n/d/o"};
    // The log shows the payload as received, while the store gets a list of three entries, the
    // middle one empty.
    QTest::newRow("FDPD keeps empty parts") << QByteArray("FDPD") << QByteArray("/a,,/b") << false << true
                                            << QStringList{"fixedDirs /a||/b"}
                                            << QStringList{in + "Set project special directories:\n/a,,/b"};
    // This log line has its own wording: no line break after the prefix, but one at the end, so
    // the shared prefix does not fit.
    QTest::newRow("GTSK") << QByteArray("GTSK") << QByteArray("New Session,s1,x") << false << true
                          << QStringList{"performTask New Session|s1,x"}
                          << QStringList{"QX -> Tarvo: Perform GUI Task\nNew Session,s1,x\n"};
    QTest::newRow("QUIT") << QByteArray("QUIT") << QByteArray("ignored") << false << true
                          << QStringList{"sendQuit"} << QStringList{in + "Quit"};
    // The protocol never hands over what validMessage refuses; handled anyway, the empty code quits.
    QTest::newRow("empty code") << QByteArray() << QByteArray() << false << false << QStringList{"sendQuit"}
                                << QStringList{in + "Quit"};
    // A refused code other than the empty one has no effect at all: no call, no log line, no
    // frame.
    QTest::newRow("unknown code") << QByteArray("XXXX") << QByteArray("a,b") << false << false << QStringList{}
                                  << QStringList{};
    // DONE is a code the link sends itself, yet it is refused when it comes in. Validity depends
    // on the direction.
    QTest::newRow("code the host link only sends") << QByteArray("DONE") << QByteArray() << false << false
                                                   << QStringList{} << QStringList{};
}

// Sends through a recording protocol: the frames the host link sends become "send CODE payload" lines.
class RecordingProtocol : public RemoteEngineProtocol
{
public:
    // The cast gives the null pointer a type, which selects the constructor taking a connection.
    // There is no connection behind this protocol, so sendAndContinue is overridden to record
    // instead of sending.
    RecordingProtocol() : RemoteEngineProtocol(static_cast<zel::ZELProtocol*>(nullptr)) {}
    void sendAndContinue(const std::string& code, const std::string& payload) override
    {
        // The blank is added even before an empty payload, which is why the rows expect "send DONE
        // " with a trailing blank.
        sent << QString::fromStdString("send " + code + " " + payload);
    }
    QStringList sent;
};

// Replays one row: builds a window and link, feeds the message in directly without a socket, then
// compares the joined records and the window's log with the row.
void tst_ZELHolvaneInterface::hostMessages()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, payload);
    QFETCH(bool, needsSave);
    QFETCH(bool, accepted);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, log);

    RecordingHostParent window;
    // Must be set before the message is handled, because it decides whether SAVE and QSVE save or
    // answer DONE.
    window.needsSave = needsSave;
    TestHostLink host(&window);
    RecordingProtocol protocol;
    host.registerProtocol(&protocol);
    // The store and engine recorders still hold the calls of the previous row.
    m_store->calls.clear();
    m_engine->calls.clear();

    QCOMPARE(host.validMessage(code.toStdString()), accepted);
    // Called even when validMessage has just refused the code, so that the rows with refused codes
    // also pin down what handling them does.
    const auto answer = host.handleMessage({code.toStdString(), payload.toStdString()});
    // The answer is the same in all rows, refused codes and QUIT included: an empty text and true.
    QCOMPARE(answer, (std::pair<std::string, bool>(std::string(), true)));
    QCOMPARE(window.calls + m_store->calls + m_engine->calls + host.tasks + protocol.sent, calls);
    QCOMPARE(window.log, log);
}

void tst_ZELHolvaneInterface::reportsToTheHost_data()
{
    QTest::addColumn<Operation>("operation");
    // A frame is written as code, blank and payload, or as the bare code when the payload is
    // empty, unlike the "send DONE " lines of RecordingProtocol.
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("log");

    const QString out = QStringLiteral("Tarvo -> QX: \n");
    // The typed parameters turn lambdas and brace lists into exactly the column types. Streamed
    // directly, a lambda would have its own type and not match the Operation column.
    const auto row = [](const char* name, Operation operation, QStringList frames, QStringList log) {
        QTest::newRow(name) << operation << frames << log;
    };
    row("file change", [](TestHostLink& h) { h.Tarvo2External_NotifyFileChange("/r/a.res", "res"); },
        {"FILE /r/a.res,res"}, {out + "File Change - File Name: /r/a.res, Type: res"});
    row("file deleted", [](TestHostLink& h) { h.Tarvo2External_DeleteFileEntry("/r/a.res"); }, {"DFIL /r/a.res"},
        {out + "File Delete - File Name: /r/a.res"});
    row("state change", [](TestHostLink& h) { h.Tarvo2External_NotifyStateChange("db", "modified"); },
        {"SCHG db,modified"}, {out + "Database state has changed - save needed! Filename: db"});
    row("open preferences", [](TestHostLink& h) { h.Tarvo2External_OpenPreferences(); }, {"OPRF"},
        {out + "Open Preferences Dialog! ** Not yet Implemeneted **"});
    // Neither a frame nor a log line is expected, so this call must stay without effect.
    row("focus sends nothing", [](TestHostLink& h) { h.Tarvo2External_NotifyFocus(); }, {}, {});
    row("KV file", [](TestHostLink& h) { h.Tarvo2External_RegisterKVInfoFile("k.kvex"); }, {"KVRG k.kvex"},
        {out + "Register KVEX File!"});
    // The text given by the caller reaches neither the frame nor the log.
    row("done drops its text", [](TestHostLink& h) { h.Tarvo2External_Done("anything"); }, {"DONE"},
        {out + "Operation done!"});
    row("open case", [](TestHostLink& h) { h.Tarvo2External_OpenCase("k", "t", "f", "Title"); }, {"OCAS k,t,f,Title"},
        {out + " Open Case - Case Key: k, Type: t, Filename: f, Title: Title"});
    row("close case", [](TestHostLink& h) { h.Tarvo2External_CloseCase("k"); }, {"OCAS k"},
        {out + " Close Case - Case Key: k"});
    // The fourth value is part of the frame but is left out of the log line.
    row("case saved", [](TestHostLink& h) { h.Tarvo2External_CaseSaved("k", "t", "f", "x"); }, {"SCAS k,t,f,x"},
        {out + " Case Saved - Case Key: k, Type: t, Filename: f"});
    row("case modified", [](TestHostLink& h) { h.Tarvo2External_CaseModified("k"); }, {"CMOD k"},
        {out + " Case Modified - Case Key: k"});
    row("case title", [](TestHostLink& h) { h.Tarvo2External_CaseTitle("k", "Old", "New"); }, {"SCAS k,Old,New"},
        {out + " Case Title Changed - Case Key: k, Old Title: Old, New Title: New"});
    row("lock", [](TestHostLink& h) { h.Tarvo2External_LockConfiguredTask(false); }, {"LOCK false"},
        {"Tarvo -> QX \n- Lock UI for Configured Task: false"});
    row("save project", [](TestHostLink& h) { h.Tarvo2External_SaveProject(); }, {"PRJS"}, {out + "Save Project\n"});
    row("save data", [](TestHostLink& h) { h.Tarvo2External_SaveData(); }, {"SDAT"}, {out + "Save Data\n"});
    row("refresh cell", [](TestHostLink& h) { h.Tarvo2External_RefreshCell(); }, {"REFC"}, {out + "Refresh Cell\n"});
    row("case changed", [](TestHostLink& h) { h.Tarvo2External_NotifyCaseChanged("Case 1"); }, {"CASE Case 1"},
        {out + "Case changed!"});
    row("menu action", [](TestHostLink& h) { h.Tarvo2External_sendProjectMenuAction("switch to QX"); },
        {"PMNU switch to QX"}, {out + "Menu entry activated: switch to QX"});
    row("quit", [](TestHostLink& h) { h.Tarvo2External_Quit(); }, {"QUIT"}, {out + "Quit"});
    // The window's notifications.
    row("notify DONE", [](TestHostLink& h) { h.notifyExternal("DONE"); }, {"DONE"}, {out + "Operation done!"});
    row("notify FOCS", [](TestHostLink& h) { h.notifyExternal("FOCS"); }, {}, {});
    row("notify PRJS", [](TestHostLink& h) { h.notifyExternal("PRJS"); }, {"PRJS"}, {out + "Save Project\n"});
    row("notify SDAT", [](TestHostLink& h) { h.notifyExternal("SDAT"); }, {"SDAT"}, {out + "Save Data\n"});
    row("notify REFC", [](TestHostLink& h) { h.notifyExternal("REFC"); }, {"REFC"}, {out + "Refresh Cell\n"});
    // REDY takes its payload unchanged into the frame and leaves no trace in the window's log.
    row("notify REDY without log", [](TestHostLink& h) { h.notifyExternal("REDY", "GUI PID = 7"); },
        {"REDY GUI PID = 7"}, {});
    // The payload is the task name and the arguments are empty, hence the comma with nothing after
    // it.
    row("notify PTSK", [](TestHostLink& h) { h.notifyExternal("PTSK", "Activate Pre-Processor"); },
        {"PTSK Activate Pre-Processor,"}, {});
    row("notify CASE", [](TestHostLink& h) { h.notifyExternal("CASE", "c"); }, {"CASE c"}, {out + "Case changed!"});
    // The payload is read as a truth value and written anew: "yes" goes out as "true".
    row("notify LOCK", [](TestHostLink& h) { h.notifyExternal("LOCK", "yes"); }, {"LOCK true"},
        {"Tarvo -> QX \n- Lock UI for Configured Task: true"});
    row("notify PMNU", [](TestHostLink& h) { h.notifyExternal("PMNU", "a"); }, {"PMNU a"},
        {out + "Menu entry activated: a"});
    row("notify QUIT drops its payload", [](TestHostLink& h) { h.notifyExternal("QUIT", "x"); }, {"QUIT"},
        {out + "Quit"});
    // One frame and one log line per entry. std::map sorts by key, so "/a" goes out before "/b"
    // although it is listed second.
    row("notify FILE in key order",
        [](TestHostLink& h) { h.notifyExternal("FILE", std::map<std::string, std::string>{{"/b", "res"}, {"/a", "def"}}); },
        {"FILE /a,def", "FILE /b,res"},
        {out + "File Change - File Name: /a, Type: def", out + "File Change - File Name: /b, Type: res"});
    row("notify SCHG", [](TestHostLink& h) { h.notifyExternal("SCHG", std::map<std::string, std::string>{{"f", "s"}}); },
        {"SCHG f,s"}, {out + "Database state has changed - save needed! Filename: f"});
    // The key is the task and the value its arguments.
    row("notify PTSK entries",
        [](TestHostLink& h) { h.notifyExternal("PTSK", std::map<std::string, std::string>{{"Load file", "/r/a"}}); },
        {"PTSK Load file,/r/a"}, {});
    row("unknown codes send nothing",
        [](TestHostLink& h) {
            h.notifyExternal("XXXX");
            // FILE and CASE are known codes, but not in these forms: FILE sends when given
            // entries, CASE when given a text. In the other form they are ignored like XXXX.
            h.notifyExternal("FILE");
            h.notifyExternal("XXXX", "p");
            h.notifyExternal("CASE", std::map<std::string, std::string>{{"a", "b"}});
        },
        {}, {});
}

// Replays one row over a real connection, so that the frames are checked as the peer reads them
// and not as the link hands them over.
void tst_ZELHolvaneInterface::reportsToTheHost()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, log);

    QStringList script;
    // Three steps per frame: the peer expects its four-letter code, then replies TROK and ENOK.
    // Two FILE frames thus make a script of six steps.
    for (const QString& frame : frames)
        script << ">" + frame.left(4) << QStringLiteral("<TROK") << QStringLiteral("<ENOK");
    ScriptedPeer peer(script);
    zel::ZELProtocol connection("127.0.0.1", peer.port(), 10);
    RemoteEngineProtocol protocol(&connection);
    RecordingHostParent window;
    TestHostLink host(&window);
    protocol.registerHolvaneIF(&host); // which registers the protocol with the host link

    operation(host);
    // The peer may still be reading when the operation returns, so its list can be compared only
    // after this wait.
    QVERIFY(peer.waitUntilReceived(frames.size()));
    QCOMPARE(peer.received(), frames);
    if (!frames.isEmpty()) // without frames the peer may not even have seen the connection yet
        QTRY_VERIFY2(peer.scriptDone(), qPrintable(peer.verdict()));
    QCOMPARE(window.log, log);
}

// No protocol is registered with this link. Reports must then still be logged, but go nowhere and
// not fail.
void tst_ZELHolvaneInterface::sendingWithoutProtocolIsSilent()
{
    RecordingHostParent window;
    TestHostLink host(&window);
    host.Tarvo2External_SaveData();
    host.notifyExternal("REDY", "GUI PID = 1");
    // One line for two calls, since REDY is not logged even when it can be sent.
    QCOMPARE(window.log, QStringList{"Tarvo -> QX: \nSave Data\n"});
    QCOMPARE(window.calls, QStringList{});
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
ZEL_TEST_MAIN(tst_ZELHolvaneInterface)
#include "tst_ZELHolvaneInterface.moc"
