/*
 * Drives the client side of the engine protocol against a scripted peer and checks the order of
 * messages, the signals and the cached objects. In a script, entries with ">" are messages the
 * peer expects, those with "<" are what it sends, and "gate" holds it back until the test opens
 * the gate. A command goes out as SKSL, GPRG asks again while the engine is busy, and CHNG then
 * fetches the changed objects, after which processing ends and updateObjectLists may follow.
 * Replies are handled in the event loop, so the tests wait with QTRY macros. Misuse that must end
 * the program runs in a child process.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EventSync.h"
#include "ScriptedPeer.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLCache.h>
#include <zel/MessageHandler.h>
#include <zel/MessageValidatorIF.h>
#include <zel/TreeView.h>

#include <QSignalSpy>
#include <QtTest>

namespace {
// The client asks for these categories once, after its first command and before its first CHNG.
// Scripts for later commands therefore go straight from the end status to the cache refresh.
const QString s_categories = QStringLiteral("<TROK variable;SCALAR VARIABLE,VECTOR VARIABLE");

// The engine's side of one command that is busy once and then done.
QStringList busyCommand(const QString& endStatus = QStringLiteral("<ENOK"))
{
    // Each request gets two replies, a result ("<TROK") and then a status. The first status is
    // busy, which makes the client poll with GPRG, and endStatus closes that poll, so passing
    // "<ENER text" turns this into a failed command.
    return {">SKSL", "<TROK", "<ENBY", ">GPRG", "<TROK", endStatus};
}

QStringList cacheRefresh(const QString& update)
{
    // The first line of the update is its number, which the client gives back in its next request:
    // after an update starting with "1" it sends "CHNG 1".
    return {">CHNG", "<TROK " + update, "<ENOK"};
}

// Hands the host's "Parse KSL" task to the engine API, as the application's host link does.
class ParsingHostLink final : public MessageValidatorIF
{
public:
    bool validMessage(const std::string& code) override { return code == "PTSK"; }
    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override
    {
        const QString arguments = QString::fromStdString(message.second);
        // Only the first comma separates the task from its text, so commas inside the KSL survive.
        // The test for comma > 0 rules out a missing comma, where indexOf gives -1, as well as an
        // empty task name.
        const int comma = arguments.indexOf(QLatin1Char(','));
        if (comma > 0 && arguments.left(comma) == QLatin1String("Parse KSL"))
            EngineInterface::instance()->sendKSL(arguments.mid(comma + 1));
        // The answer is the same for any task, known or not.
        return {std::string(), true};
    }
    void registerProtocol(EngineProtocolInterface*) override {}
};
} // namespace

class tst_RemoteEngineInterface : public QObject
{
    Q_OBJECT

private slots:
    void firstCommandThenCache();
    void queuedCommandsAreSentOneAtATime();
    void failedCommandStillCompletes();
    void commandFinishedAtOnceCompletes();
    void commandWithoutUpdateEndsInEngineReady();
    void prependedTextsGoFirstInKeyOrder();
    void blankCommandSendsNothing();
    void malformedUpdateBecomesErrorSignal_data();
    void malformedUpdateBecomesErrorSignal();
    void commandFromUpdateSlotIsQueuedThenSent();
    void processingEndsBeforeUpdateSignal();
    void hostsKSLGoesOutWhileItHoldsTheLock();
    void interruptKinds_data();
    void interruptKinds();
    void derivedInstanceOfAnotherClassIsFatal();
    void callBeforeInitializeIsFatal_data();
    void callBeforeInitializeIsFatal();
    void treeBeforeInitializeIsFatal();
    void initializeWithoutProtocolIsFatal();
};

void tst_RemoteEngineInterface::firstCommandThenCache()
{
    ScriptedPeer peer(busyCommand() + QStringList{">QURY", s_categories, "<ENOK"}
                      + cacheRefresh("1\n[STATE]\nSCALAR VARIABLE:p\nVarMin=SI;0\nEND"));
    EngineInterfaceFixture f(peer.port());
    // A spy records from its construction on, so both are set up before the command; a signal
    // emitted during sendKSL() would otherwise be missed.
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);

    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:p\nEND\n"));
    // These checks run before the event loop handles any reply: the flag, the kslSent signal and
    // the processing state come from sendKSL() itself.
    QVERIFY(f.engine->getKSLSentToEngineFlag());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("Submit"));
    QVERIFY(f.observer.processing);
    QTRY_COMPARE(updates.count(), 1);
    // The number in "CHNG 0" says that no update has been received yet.
    QCOMPARE(peer.received(), (QStringList{"SKSL SCALAR VARIABLE:p\nEND\n", "GPRG",
                                            "QURY object types for all categories", "CHNG 0"}));
    // One enter and one exit: the query and the cache refresh belong to the same stretch of
    // processing as the command.
    QCOMPARE(f.observer.events, (QStringList{"enter", "exit"}));
    QVERIFY(f.engine->isIdle());
    // The cached line is "VarMin=SI;0"; the value is the part after the semicolon.
    QCOMPARE(f.engine->getObjectParamValueByPath("/SCALAR VARIABLE:p", "VarMin"), QStringLiteral("0"));
    // Lets events that are still posted run, so a second update signal would show up in the count
    // below.
    flushPostedEvents();
    QCOMPARE(updates.count(), 1);
}

void tst_RemoteEngineInterface::queuedCommandsAreSentOneAtATime()
{
    // The gate stands right after the first GPRG, which keeps the first command unfinished while
    // the test hands over two more.
    QStringList script = QStringList{">SKSL", "<TROK", "<ENBY", ">GPRG", "gate", "<TROK", "<ENOK", ">QURY",
                                     s_categories, "<ENOK"}
                         + cacheRefresh("1\n[STATE]\nA:a\nEND");
    script += busyCommand() + cacheRefresh("2\n[STATE]\nA:b\nEND");
    script += busyCommand() + cacheRefresh("3\n[STATE]\nA:c\nEND");
    ScriptedPeer peer(script);
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);

    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    // Two messages, SKSL and GPRG, mean that the peer has reached the gate.
    QVERIFY(peer.waitUntilReceived(2));
    f.engine->sendKSL(QStringLiteral("A:b\nEND\n"));
    f.engine->sendKSL(QStringLiteral("A:c\nEND\n"));
    QCOMPARE(sent.count(), 3); // once sent, twice queued
    // Neither of the queued commands has gone out while the first is still running.
    QCOMPARE(peer.received().size(), 2);
    peer.openGate();
    // Three commands end in a single update signal, emitted when the queue has run empty and not
    // after each command.
    QTRY_COMPARE(updates.count(), 1);
    QCOMPARE(sent.count(), 5); // and the two queued ones again when sent
    const QStringList received = peer.received();
    QCOMPARE(received.filter(QRegularExpression("^SKSL")),
             (QStringList{"SKSL A:a\nEND\n", "SKSL A:b\nEND\n", "SKSL A:c\nEND\n"}));
    QCOMPARE(received.filter(QRegularExpression("^CHNG")), (QStringList{"CHNG 0", "CHNG 1", "CHNG 2"}));
    // The changes made by b are fetched before c is sent, so a queued command starts from a cache
    // that holds the results of the one before it.
    QVERIFY(received.indexOf("CHNG 1") < received.indexOf("SKSL A:c\nEND\n"));
    // The updates add up: each brings one object and leaves the earlier ones in place.
    QCOMPARE(f.engine->getObjectsByTypeAndPath("A", ""), (std::vector<QString>{"a", "b", "c"}));
    QCOMPARE(f.observer.events.last(), QStringLiteral("exit"));
    QVERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterface::failedCommandStillCompletes()
{
    // The end status carries the error text, and the engine may have changed objects before it
    // failed, so the usual query and cache refresh still follow.
    ScriptedPeer peer(busyCommand("<ENER bad object") + QStringList{">QURY", s_categories, "<ENOK"}
                      + cacheRefresh("1\n[STATE]\nZ:z\nEND"));
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy errors(f.engine, qOverload<QString>(&RemoteEngineInterface::error));

    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // The failure is reported once through error(), without the status word in front, and the
    // update signal comes nonetheless, so those waiting for the end of a command are not left
    // hanging.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("bad object"));
    QVERIFY(peer.received().contains("CHNG 0"));
    QVERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterface::commandFinishedAtOnceCompletes()
{
    // The first status is already "<ENOK", so the client has no reason to poll, and the script
    // contains no GPRG.
    ScriptedPeer peer(QStringList{">SKSL", "<TROK", "<ENOK", ">QURY", s_categories, "<ENOK"}
                      + cacheRefresh("1\n[STATE]\nA:a\nEND") + QStringList{">SKSL", "<TROK", "<ENOK"}
                      + cacheRefresh("2\n[STATE]\nA:b\nEND"));
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    f.engine->sendKSL(QStringLiteral("A:b\nEND\n")); // queued: the first has not completed yet
    // The second command was queued behind the first, hence one signal for both.
    QTRY_COMPARE(updates.count(), 1);
    // Completion must not depend on a busy phase: each command is followed by its own CHNG even
    // though no GPRG was ever sent.
    QCOMPARE(peer.received(), (QStringList{"SKSL A:a\nEND\n", "QURY object types for all categories", "CHNG 0",
                                            "SKSL A:b\nEND\n", "CHNG 1"}));
    QVERIFY(f.engine->isIdle());
    QVERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterface::commandWithoutUpdateEndsInEngineReady()
{
    // The two commands get different updates, Z:z and then A:a, so the check on the cache below
    // can tell that the second refresh was taken in.
    QStringList script = busyCommand() + QStringList{">QURY", s_categories, "<ENOK"}
                         + cacheRefresh("1\n[STATE]\nZ:z\nEND");
    script += busyCommand() + cacheRefresh("2\n[STATE]\nA:a\nEND");
    ScriptedPeer peer(script);
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    // Right after construction an update is wanted, even without one asked for.
    f.engine->sendKSLWithoutUpdate(QStringLiteral("A:x\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // The flag follows the latest command and is off after one sent without a wish for an update,
    // although this first command still produced the signal.
    QVERIFY(!f.engine->getKSLSentToEngineFlag());

    f.engine->sendKSLWithoutUpdate(QStringLiteral("A:a\nEND\n"));
    // No signal will announce the end of this command, so the test watches the peer's messages and
    // the processing state instead.
    QTRY_VERIFY(peer.received().contains("CHNG 1"));
    QTRY_VERIFY(!f.observer.processing);
    QVERIFY(f.engine->isIdle());
    // Leaving out the signal does not leave out the refresh: the cache already knows the new
    // object.
    QCOMPARE(f.engine->getObjectsByTypeAndPath("A", ""), (std::vector<QString>{"a"}));
    // An update signal still waiting in the event queue would be delivered here and break the
    // count of 1.
    flushPostedEvents();
    QCOMPARE(updates.count(), 1);
}

void tst_RemoteEngineInterface::prependedTextsGoFirstInKeyOrder()
{
    ScriptedPeer peer(busyCommand() + QStringList{">QURY", s_categories, "<ENOK"} + cacheRefresh("1\n[STATE]\nZ:z\nEND"));
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    // The texts are stored by key, and their order in the command is that of the keys, not of the
    // calls. A second text under the same key replaces the first, so "> replaced" does not appear.
    f.engine->prependToNextKSLSent("b", "> second");
    f.engine->prependToNextKSLSent("a", "> replaced");
    f.engine->prependToNextKSLSent("a", "> first");
    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // Each prepended text takes a line of its own in front of the command, within the same SKSL
    // message.
    QCOMPARE(peer.received().first(), QStringLiteral("SKSL > first\n> second\nA:a\nEND\n"));
}

void tst_RemoteEngineInterface::blankCommandSendsNothing()
{
    ScriptedPeer peer({});
    EngineInterfaceFixture f(peer.port());
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    f.engine->sendKSL(QStringLiteral(" \n\t "));
    // The flag is set although nothing was sent, so it records the request and not a message on
    // the wire.
    QVERIFY(f.engine->getKSLSentToEngineFlag());
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->isIdle());
    // Processing is not even entered; entering it would leave the window waiting for an end that
    // no reply brings.
    QVERIFY(f.observer.events.isEmpty());
    f.engine->close(); // "TERM" goes after anything the blank command sent
    QVERIFY(peer.waitUntilReceived(1));
    QCOMPARE(peer.received(), QStringList{"TERM"});
}

void tst_RemoteEngineInterface::malformedUpdateBecomesErrorSignal_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("reason");
    // The update lacks the END that closes A:b.
    QTest::newRow("object left open") << "2\n[STATE]\nA:b\n" << "objects are left open";
    // Cut at the NUL, the text would read as a whole update that adds b and deletes nothing.
    QTest::newRow("NUL byte") << QStringLiteral("2\n[STATE]\nA:b\nEND\n") + QChar(0) + "\n[DEL OBJS]\n/A:a"
                              << "line 5: the line holds a NUL character";
}

void tst_RemoteEngineInterface::malformedUpdateBecomesErrorSignal()
{
    QFETCH(QString, update);
    QFETCH(QString, reason);
    // The first update is well formed and gives the cache something to lose: A:a with x = 1.
    QStringList script = busyCommand() + QStringList{">QURY", s_categories, "<ENOK"}
                         + cacheRefresh("1\n[STATE]\nA:a\nx=SX;1\nEND");
    script += busyCommand() + cacheRefresh(update);
    ScriptedPeer peer(script);
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy errors(f.engine, qOverload<QString>(&RemoteEngineInterface::error));

    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    f.engine->sendKSL(QStringLiteral("A:b\nEND\n"));
    // The update signal comes even though the update could not be read, so the command still
    // completes for those who wait for it.
    QTRY_COMPARE(updates.count(), 2);
    QCOMPARE(errors.count(), 1);
    const QString error = errors.at(0).at(0).toString();
    QVERIFY2(error.startsWith("The engine sent an object update that could not be read: ") && error.contains(reason),
             qPrintable(error));
    // A faulty update is refused as a whole: b was readable before the fault and is still not
    // added, and a keeps its value.
    QCOMPARE(f.engine->getObjectsByTypeAndPath("A", ""), (std::vector<QString>{"a"}));
    QCOMPARE(f.engine->getObjectParamValueByPath("/A:a", "x"), QStringLiteral("1"));
}

void tst_RemoteEngineInterface::commandFromUpdateSlotIsQueuedThenSent()
{
    // The script holds two full command cycles, the second for the command that the slot sends.
    QStringList script = busyCommand() + QStringList{">QURY", s_categories, "<ENOK"}
                         + cacheRefresh("1\n[STATE]\nA:a\nEND");
    script += busyCommand() + cacheRefresh("2\n[STATE]\nA:b\nEND");
    ScriptedPeer peer(script);
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    bool sentFromSlot = false;
    bool idleDuringSlot = false;
    QObject::connect(f.engine, &RemoteEngineInterface::updateObjectLists, [&] {
        // The second command leads to a second update signal. Without this guard the slot would
        // send again each time, and the script has no replies for more.
        if (sentFromSlot)
            return;
        sentFromSlot = true;
        f.engine->sendKSL(QStringLiteral("A:b\nEND\n"));
        idleDuringSlot = f.engine->isIdle(); // a command sent at once would be processing
    });

    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    // The second command is added while the first signal is being emitted, so it gets an update
    // signal of its own, unlike commands queued before that point.
    QTRY_COMPARE(updates.count(), 2);
    QVERIFY(idleDuringSlot); // queued during the emission
    QCOMPARE(peer.received().filter(QRegularExpression("^SKSL")).size(), 2);
    QTRY_VERIFY(!f.observer.processing);
}

void tst_RemoteEngineInterface::processingEndsBeforeUpdateSignal()
{
    ScriptedPeer peer(busyCommand() + QStringList{">QURY", s_categories, "<ENOK"} + cacheRefresh("1\n[STATE]\nZ:z\nEND"));
    EngineInterfaceFixture f(peer.port());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    // Both start as true, the wrong answer, so the test also fails if the slot never runs.
    bool processingSeen = true;
    bool progressShownSeen = true;
    QObject::connect(f.engine, &RemoteEngineInterface::updateObjectLists, [&] {
        processingSeen = f.observer.processing;
        progressShownSeen = f.window.progressShown();
    });
    // Shows progress before the command, so the check in the slot proves that it was taken away
    // and not that it was never there.
    f.window.setProgress(10, "working");
    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    QTRY_COMPARE(updates.count(), 1);
    // A slot that reads the state or sends a command must find the previous one finished, so
    // processing has to end and the progress has to go before the signal is emitted.
    QVERIFY(!processingSeen);
    QVERIFY(!progressShownSeen);
}

// A host that waits for its text to be taken before it releases the lock must
// not wait for the release: the text goes out at once, inside the lock.
void tst_RemoteEngineInterface::hostsKSLGoesOutWhileItHoldsTheLock()
{
    // The peer asks for the lock with RQLK and gets LKGR. The answer to the next GPRG carries the
    // host's task, and the peer then expects the resulting SKSL before the GUOK that acknowledges
    // the task. The lock is released only by the later RLLK, so a client that queued the text
    // until then would not match the script.
    ScriptedPeer peer(QStringList{"<RQLK", ">LKGR", "<TROK", "<ENBY", ">GPRG",
                                  "<TROK GUI QX CMD,PTSK,Parse KSL,A:a\nEND\n", "<ENBY", ">SKSL", "<TROK", "<ENBY",
                                  ">GUOK", "<TROK", ">GPRG", "<TROK RLLK", "<ENOK", ">QURY", s_categories, "<ENOK"}
                      + cacheRefresh("1\n[STATE]\nA:a\nEND"));
    EngineInterfaceFixture f(peer.port());
    ParsingHostLink host;
    f.engine->registerHolvaneIF(&host);
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    // The engine side opens this exchange, so no sendKSL() call in the test sets it going.
    f.engine->startENBTimer();

    // The four messages are LKGR, GPRG, SKSL and GUOK.
    QTRY_VERIFY(peer.received().size() >= 4);
    QCOMPARE(peer.received().at(2), QStringLiteral("SKSL A:a\nEND\n")); // before the acknowledgement
    // A queued command emits this signal twice, once when queued and once when sent, so a count of
    // 1 also shows that the text was not queued.
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(updates.count(), 1);
    // The text sent inside the lock brings no refresh of its own: the query and a single CHNG come
    // after the lock is released.
    QCOMPARE(peer.received(), (QStringList{"LKGR", "GPRG", "SKSL A:a\nEND\n", "GUOK", "GPRG",
                                            "QURY object types for all categories", "CHNG 0"}));
    QCOMPARE(f.engine->getObjectsByTypeAndPath("A", ""), (std::vector<QString>{"a"}));
    QVERIFY(f.engine->isIdle());
    QVERIFY(!f.observer.processing);
    // The received list shows what the client sent; this check adds that the peer got through its
    // whole script.
    QTRY_VERIFY2(peer.scriptDone(), qPrintable(peer.verdict()));
}

void tst_RemoteEngineInterface::interruptKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("payload");
    QTest::newRow("animation") << 0 << "AnimationStop";
    QTest::newRow("operation") << 1 << "OperationStop";
    QTest::newRow("quick animation") << 2 << "QuickAnimationStop";
    QTest::newRow("chart operation") << 3 << "ChartOperationStop";
    // A value outside the four kinds must not put any INTR message on the wire.
    QTest::newRow("outside the range") << 4 << "";
}

void tst_RemoteEngineInterface::interruptKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, payload);
    // The script ends with the GPRG unanswered, so the command is still running when the interrupt
    // is sent.
    ScriptedPeer peer(QStringList{">SKSL", "<TROK", "<ENBY", ">GPRG"});
    EngineInterfaceFixture f(peer.port());
    f.engine->sendKSL(QStringLiteral("A:a\nEND\n"));
    QVERIFY(peer.waitUntilReceived(2));
    f.engine->sendInterrupt(static_cast<RemoteEngineInterface::GUIInterrupts>(kind));
    f.engine->close();
    f.engine->close(); // a second "TERM": anything sent after the first one comes before it
    const QStringList expected = payload.isEmpty() ? QStringList{"TERM"} : QStringList{"INTR " + payload, "TERM"};
    // Counts the SKSL and GPRG from the start, the expected messages and the second TERM. For the
    // first four rows that is 2 + 2 + 1 = 5, for the last one 2 + 1 + 1 = 4.
    QVERIFY(peer.waitUntilReceived(2 + expected.size() + 1));
    QStringList received = peer.received();
    // Taking off the second TERM and skipping the first two messages leaves what the interrupt and
    // the first close() sent.
    QCOMPARE(received.takeLast(), QStringLiteral("TERM"));
    QCOMPARE(received.mid(2), expected);
}

void tst_RemoteEngineInterface::derivedInstanceOfAnotherClassIsFatal()
{
    class OtherEngine : public EngineInterface
    {
    public:
        void sendKSL(const QString&) override {}
    };
    // The child creates an engine object of a different class and then asks for the derived
    // instance. That must end the process with this message and exit status 255, not return a
    // pointer of the wrong type. The message box is switched off because nobody is there to close
    // it in the child.
    ZEL_VERIFY_CHILD_DIES(
        {
            MessageHandler::instance()->setMessageBoxVisibility(false);
            new OtherEngine;
            RemoteEngineInterface::derivedInstance();
        },
        "Could not get RemoteEngineInterface instance.", 255);
}

void tst_RemoteEngineInterface::callBeforeInitializeIsFatal_data()
{
    QTest::addColumn<QString>("call");
    // Each name here needs a branch in callEngine(), which compares the same spelling; a name
    // without one ends in its QFAIL.
    for (const char* call : {"sendKSL", "sendKSLWithoutUpdate", "getObjectParamsByPath", "getObjectParams",
                             "getChildObjectPaths", "hasChildObjects", "doesObjectExist", "getObjectsByTypeAndPath",
                             "safeGetObjectParamValueByPath", "sendQuery", "getColourMapNames", "isIdle",
                             "isProcessing", "waitUntilNotBusy", "sendQuit", "sendInterrupt",
                             "registerZELProtocolTracer", "createNewObjectWithValues", "getVariableRange"})
        QTest::newRow(call) << QString::fromLatin1(call);
    // The call is the same as in the row above, and the word "preferred" in the row's name makes
    // the test ask for the other units.
    QTest::newRow("getObjectParamsByPath in preferred units") << QStringLiteral("getObjectParamsByPath");
}

namespace {

// Makes the named call, which needs the engine.
void callEngine(RemoteEngineInterface& engine, const QString& call, bool preferredUnits)
{
    const QString path = QStringLiteral("/A:a");
    // Two of the calls, getObjectParamsByPath and getObjectParams, take the units; the rest ignore
    // the flag.
    const EngineInterface::UnitsType units = preferredUnits ? EngineInterface::Preferred : EngineInterface::Cache;
    // The names are matched one after another, so a new row in the table needs a new branch. The
    // arguments are plain placeholders, because the call is expected to end in the assertion and
    // its result is not looked at.
    if (call == QLatin1String("sendKSL"))
        engine.sendKSL(QStringLiteral("A:a\nEND\n"));
    else if (call == QLatin1String("sendKSLWithoutUpdate"))
        engine.sendKSLWithoutUpdate(QStringLiteral("A:a\nEND\n"));
    else if (call == QLatin1String("getObjectParamsByPath"))
        engine.getObjectParamsByPath(path, units);
    else if (call == QLatin1String("getObjectParams"))
        engine.getObjectParams(QStringLiteral("a"), units);
    else if (call == QLatin1String("getChildObjectPaths"))
        engine.getChildObjectPaths(QString());
    else if (call == QLatin1String("hasChildObjects"))
        engine.hasChildObjects(path);
    else if (call == QLatin1String("doesObjectExist"))
        engine.doesObjectExist(path);
    else if (call == QLatin1String("getObjectsByTypeAndPath"))
        engine.getObjectsByTypeAndPath(QStringLiteral("A"), QString());
    else if (call == QLatin1String("safeGetObjectParamValueByPath"))
        engine.safeGetObjectParamValueByPath(path, QStringLiteral("x"));
    else if (call == QLatin1String("sendQuery"))
        engine.sendQuery(QStringLiteral("colour map names"), false);
    else if (call == QLatin1String("getColourMapNames"))
        engine.getColourMapNames();
    else if (call == QLatin1String("isIdle"))
        engine.isIdle();
    else if (call == QLatin1String("isProcessing"))
        engine.isProcessing();
    else if (call == QLatin1String("waitUntilNotBusy"))
        engine.waitUntilNotBusy(1.0f);
    else if (call == QLatin1String("sendQuit"))
        engine.sendQuit();
    else if (call == QLatin1String("sendInterrupt"))
        engine.sendInterrupt(RemoteEngineInterface::OperationStop);
    else if (call == QLatin1String("registerZELProtocolTracer"))
        engine.registerZELProtocolTracer(nullptr);
    else if (call == QLatin1String("createNewObjectWithValues"))
        engine.createNewObjectWithValues(QStringLiteral("A"), {}, {}, QString());
    else if (call == QLatin1String("getVariableRange"))
        engine.getVariableRange(QStringLiteral("Pressure"), QStringLiteral("Global"));
    else
        QFAIL("no such call in the table");
}

} // namespace

// A call that needs the engine before initialize() ends in the library's
// assertion naming the call, not in a fault of its own.
void tst_RemoteEngineInterface::callBeforeInitializeIsFatal()
{
    QFETCH(QString, call);
    // The row's name decides the units, so renaming the row that contains "preferred" would
    // silently turn it into a repeat of the Cache case.
    const bool preferredUnits = QByteArray(QTest::currentDataTag()).contains("preferred");
    // The message has to name the call made from outside, not some inner helper on which several
    // calls rely. It is given up to the opening bracket; what the library prints after that is
    // left out of the expectation.
    const QByteArray expected = "ASSERTION FAILED: RemoteEngineInterface::" + call.toLatin1()
                                + " called before initialize(): initialize() must come first (";
    // The child builds its own engine object, so the missing initialize() and the end of the
    // process do not touch the other rows.
    ZEL_VERIFY_CHILD_DIES(
        {
            MessageHandler::instance()->setMessageBoxVisibility(false);
            auto* engine = new RemoteEngineInterface(nullptr); // no initialize()
            callEngine(*engine, call, preferredUnits);
        },
        expected);
}

// A tree over the engine's objects asks for them as it is shown.
void tst_RemoteEngineInterface::treeBeforeInitializeIsFatal()
{
    // The expected text starts after the name of the call, since it does not matter which request
    // the tree makes first. The child waits for the window and flushes the events because the tree
    // asks for its objects while it is being shown, not when it is built.
    ZEL_VERIFY_CHILD_DIES(
        {
            MessageHandler::instance()->setMessageBoxVisibility(false);
            auto* engine = new RemoteEngineInterface(nullptr); // no initialize()
            auto* view = new TreeView(zel::EITreeAndLeafModel::create(engine));
            view->show();
            QVERIFY(zel::test::waitForWindowExposed(view));
            flushPostedEvents();
        },
        " called before initialize(): initialize() must come first (");
}

void tst_RemoteEngineInterface::initializeWithoutProtocolIsFatal()
{
    // A null protocol is refused in initialize() itself, with a message of its own, and not at the
    // first later call that needs the engine. The brackets around the new expression are needed:
    // without them "->" could not be applied to its result.
    ZEL_VERIFY_CHILD_DIES((new RemoteEngineInterface(nullptr))->initialize(nullptr),
                          "ASSERTION FAILED: RemoteEngineInterface::initialize without a protocol (");
}

ZEL_TEST_MAIN(tst_RemoteEngineInterface)
#include "tst_RemoteEngineInterface.moc"
