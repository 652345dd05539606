/*
 * Drives RemoteEngineProtocol over a loopback connection against a peer that plays a fixed list of
 * steps: in a script, ">CODE" is a message the peer expects and "<CODE text" one it sends. A test
 * builds a Link from such a script, issues blocking or continuing requests, and then compares the
 * mode, the events recorded by the callback and the messages the peer received. The protocol's
 * poll advances from the Qt event loop, so the QTRY_ macros let it run, while waits on the socket
 * or on the peer hold it still. That difference fixes the order of otherwise racing steps,
 * together with "gate" steps, which keep the peer back until openGate() is called.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "ScriptedPeer.h"

#include <zel/CommError.h>
#include <zel/MessageValidatorIF.h>
#include <zel/REICallbackInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <chrono>
#include <functional>

namespace {

// Turns the protocol's callbacks into strings, so that one list comparison checks their kind, text
// and order together. Idle calls, timer ticks and predicted progress stay out of the list, because
// how often they come depends on timing.
class RecordingCallback : public REICallbackInterface
{
public:
    QStringList events;
    // Hook run from within idle(), which the protocol calls while a blocking request waits for its
    // reply. It lets a test re-enter the protocol at that moment.
    std::function<void()> onIdle;
    // A count rather than an event, since the number of predictions varies with how long a wait
    // lasts; tests can ask for at least one.
    int predicted = 0;

    void idle() override
    {
        // An empty std::function throws std::bad_function_call when invoked, and most tests leave
        // the hook unset.
        if (onIdle)
            onIdle();
    }
    void error(const std::string& text) override { events << "error:" + QString::fromStdString(text); }
    void engineReady() override { events << QStringLiteral("engineReady"); }
    void updateProgress(const std::string& payload) override
    {
        events << "progress:" + QString::fromStdString(payload);
    }
    void updateProgressPredicted() override { ++predicted; }
    void quit() override { events << QStringLiteral("quit"); }
    void timerTick() override {}
};

// The host's side of the protocol. It accepts just the codes a test puts into validCodes and logs
// what it is given as "code|arguments". For example, "CMD,FILE,a.res,,x" arrives as the code
// "FILE" with the arguments "a.res,,x" and is logged as "FILE|a.res,,x", the empty argument
// included.
class RecordingHostLink final : public MessageValidatorIF
{
public:
    QStringList validCodes;
    QStringList handled;
    // Set through registerProtocol() and not owned; it stays null until this object is registered
    // with a protocol.
    EngineProtocolInterface* protocol = nullptr;

    bool validMessage(const std::string& code) override { return validCodes.contains(QString::fromStdString(code)); }
    std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) override
    {
        handled << QString::fromStdString(message.first + "|" + message.second);
        return {std::string(), true};
    }
    void registerProtocol(EngineProtocolInterface* engineProtocol) override { protocol = engineProtocol; }
};

// The library's end of a connection to a scripted peer.
struct Link
{
    // The peer has to be listening before the connection is made, because its port number is an
    // argument of the connection. The callback is attached last, before a test can send anything.
    explicit Link(const QStringList& script)
        : peer(script)
        , zel("127.0.0.1", peer.port(), 10)
        , protocol(&zel)
    {
        protocol.setCallback(&callback);
    }

    // Waits without processing events (so the poll timer cannot fire) until a
    // reply is on the socket.
    bool replyWaiting() { return replyWaitingWithin(5000); }
    // Returns true as soon as input is there and false after ms milliseconds of silence. The input
    // is left on the socket for the protocol to read.
    bool replyWaitingWithin(int ms) { return zel.socket().hasData(ms); }

    // The order of these members matters: they are initialised from top to bottom and destroyed in
    // reverse. The protocol, which is given pointers to the connection and the callback, is
    // therefore built after both and gone before either.
    ScriptedPeer peer;
    zel::ZELProtocol zel;
    RecordingCallback callback;
    RemoteEngineProtocol protocol;
};

// Holds commas, a bar and equals signs, so a payload that was split or trimmed on its way to
// updateProgress() would no longer compare equal.
const QString s_progress = QStringLiteral("Progress = 0.5,Half way|anim, Prediction = 0");

} // namespace

using Mode = RemoteEngineProtocol::Mode;
// Lets a Mode travel through QVariant, which addColumn, newRow and QFETCH rely on for the columns
// of this type.
Q_DECLARE_METATYPE(RemoteEngineProtocol::Mode)

class tst_RemoteEngineProtocol : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot with the suffix _data first and then calls the slot of the same name
    // once for each row it added. The two names must therefore match exactly.
    void blockingRequest_data();
    void blockingRequest();
    void unaskedInputIsNeverTakenForAnAnswer_data();
    void unaskedInputIsNeverTakenForAnAnswer();
    void busyCommandWithProgressHostCommandAndCompletion();
    void crashDuringPoll();
    void interruptOnlyWhilePollDue();
    void tickInsideBlockingRequestLeavesItsReply();
    void immediateAnswerCompletesCommand_data();
    void immediateAnswerCompletesCommand();
    void hostMessageWaitsForOutstandingProgressReply();
    void queryWaitsForOutstandingProgressReply();
    void queryDuringHostLockGoesOutAtOnce();
    void progressReplyCrossingAQueryIsKeptForThePoll();
    void lockReleaseCrossingAQueryIsKeptForThePoll_data();
    void lockReleaseCrossingAQueryIsKeptForThePoll();
    void exitAnnouncedInAnswerToGuokIsHonoured();
    void lockReleaseEndsHostIdlePoll();
    void castByInterfaceName();
    void silentEngineTimesOut_data();
    void silentEngineTimesOut();
    void slowLargeAnswerArrivesWhole();
    void progressRequestWaitsWhileTheHostHoldsTheLock();
    void modePredicatesAndTransitions_data();
    void modePredicatesAndTransitions();
    void failedLinkIsNoLongerConnected_data();
    void failedLinkIsNoLongerConnected();
};

// The table pins the numbers as two independent bits: 1 for processing and 2 for the host's hold.
// A transition changes the first bit and keeps the second, so processing from host idle goes from
// 2 to 3 and idle from host processing goes from 3 back to 2, not to 0.
void tst_RemoteEngineProtocol::modePredicatesAndTransitions_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("processing");
    QTest::addColumn<bool>("host");
    QTest::addColumn<Mode>("onProcessing");
    QTest::addColumn<Mode>("onIdle");

    QTest::newRow("idle") << Mode::Idle << 0 << false << false << Mode::Processing << Mode::Idle;
    QTest::newRow("processing") << Mode::Processing << 1 << true << false << Mode::Processing << Mode::Idle;
    QTest::newRow("host idle") << Mode::HostIdle << 2 << false << true << Mode::HostProcessing << Mode::HostIdle;
    QTest::newRow("host processing") << Mode::HostProcessing << 3 << true << true << Mode::HostProcessing
                                     << Mode::HostIdle;
}

void tst_RemoteEngineProtocol::modePredicatesAndTransitions()
{
    QFETCH(Mode, mode);
    QFETCH(int, number);
    QFETCH(bool, processing);
    QFETCH(bool, host);
    QFETCH(Mode, onProcessing);
    QFETCH(Mode, onIdle);

    // The number is compared apart from the predicates, so that a reordered enumeration fails here
    // even if its functions still agree with one another.
    QCOMPARE(static_cast<int>(mode), number);
    QCOMPARE(RemoteEngineProtocol::isProcessingMode(mode), processing);
    QCOMPARE(RemoteEngineProtocol::isHostMode(mode), host);
    QCOMPARE(RemoteEngineProtocol::processingFrom(mode), onProcessing);
    QCOMPARE(RemoteEngineProtocol::idleFrom(mode), onIdle);
}

// The two rows make the link fail at different ends. In the first the peer reads a second query
// and closes instead of answering, so reading fails; in the second it closes right after the first
// answer, so a later send has to be the one that fails.
void tst_RemoteEngineProtocol::failedLinkIsNoLongerConnected_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("error"); // the start of the failure's text

    QTest::newRow("the engine ends the stream before its answer")
        << QStringList{">QURY", "<TROK x", "<ENOK", ">QURY", "close"}
        << "Communications error: unexpected end of transmission from engine";
    QTest::newRow("a send fails once the engine has gone")
        << QStringList{">QURY", "<TROK x", "<ENOK", "close"}
        << "A fatal error has occurred during communication with the engine:\n";
}

// A failed link says so, whichever way it failed, and sends nothing more.
void tst_RemoteEngineProtocol::failedLinkIsNoLongerConnected()
{
    QFETCH(QStringList, script);
    QFETCH(QString, error);

    Link link(script);
    // A complete exchange first, so that the change of isConnected() from true to false can be put
    // down to the failure and not to a link that was never up.
    QCOMPARE(link.protocol.sendAndBlock("QURY", "a"), std::string("x"));
    QVERIFY(link.protocol.isConnected());
    QString caught;
    QElapsedTimer clock;
    clock.start();
    // Until the library learns that the engine has gone: from the stream's end
    // or from a send the engine's system refuses.
    while (caught.isEmpty() && !clock.hasExpired(10000)) {
        // Writing to a connection that the other end has closed can succeed at first, because the
        // system merely buffers the bytes. The quit is therefore repeated until one is refused,
        // within the ten seconds allowed.
        try {
            // The expected text also chooses the operation: a text starting with "Communications"
            // needs a query, which reads a reply, and the other one needs a quit, which just
            // sends.
            if (error.startsWith(QLatin1String("Communications")))
                link.protocol.sendAndBlock("QURY", "b");
            else
                link.protocol.sendQuit("XNOW", std::string());
        } catch (const zel::Error& failure) {
            caught = QString::fromStdString(failure.text());
        }
        // Gives the close up to 10 ms to arrive before the next attempt instead of spinning.
        if (caught.isEmpty())
            link.zel.socket().hasData(10);
    }
    // Only the beginning is compared, because the text for a refused send carries on after its
    // line break.
    QVERIFY2(caught.startsWith(error), qPrintable(caught));
    QVERIFY(!link.protocol.isConnected());
    try {
        link.protocol.sendQuit("XNOW", std::string());
        QFAIL("a quit went out over a failed link");
    } catch (const zel::Error& failure) {
        QVERIFY2(QString::fromStdString(failure.text()).contains(QLatin1String("The connection is closed.")),
                 failure.what());
    }
}

// A row whose answer is empty and whose errorKind is set expects an exception. Lock messages may
// come before either status and must be skipped without being taken for it: in "RQLK before both
// statuses" two requests arrive, the answer is still "x", and a lock request is left pending.
void tst_RemoteEngineProtocol::blockingRequest_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("errorKind"); // "", "comm" or "socket"
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("lockRequested");

    // Joined from two messages: the reason comes from "ENXX" and the path from "ENXD". The space
    // in the path checks that the rest of the message is taken whole and not cut at a blank.
    const QString enxdState = QStringLiteral("Unexpected engine termination:\nsignal 11\n"
                                             "Engine state was written to /tmp/state file.txt");
    QTest::newRow("answer") << QStringList{">QURY", "<TROK Default,Rainbow", "<ENOK"} << "Default,Rainbow" << ""
                            << "" << QStringList{} << false;
    QTest::newRow("RQLK before both statuses")
        << QStringList{">QURY", "<RQLK", "<TROK x", "<RQLK", "<ENOK"} << "x" << "" << "" << QStringList{} << true;
    QTest::newRow("RLLK before the engine status")
        << QStringList{">QURY", "<TROK x", "<RLLK", "<ENOK"} << "x" << "" << "" << QStringList{} << false;
    // A busy status after a query neither starts a poll nor reports progress, so the expected
    // event list is empty although the status carries text.
    QTest::newRow("busy engine status is dropped")
        << QStringList{">QURY", "<TROK x", "<ENBY Progress = 1"} << "x" << "" << "" << QStringList{} << false;
    QTest::newRow("ENER reaches the callback")
        << QStringList{">QURY", "<TROK x", "<ENER no such object"} << "x" << "" << ""
        << QStringList{"error:no such object"} << false;
    // "TRER" raises zel::comm::error in either position, as the transmission status or as the
    // engine status. Malformed codes and lost connections raise zel::socketError instead, which
    // callers can catch separately.
    QTest::newRow("TRER") << QStringList{">QURY", "<TRER bad frame"} << "" << "comm"
                          << "Communications error reported by engine: bad frame" << QStringList{} << false;
    QTest::newRow("TRER as engine status") << QStringList{">QURY", "<TROK", "<TRER late"} << "" << "comm"
                                           << "Communications error reported by engine: late" << QStringList{}
                                           << false;
    QTest::newRow("RDYX") << QStringList{">QURY", "<RDYX"} << "" << "comm" << "Unexpected RDYX message from engine."
                          << QStringList{} << false;
    QTest::newRow("unknown transmission code")
        << QStringList{">QURY", "<ABCD x"} << "" << "socket"
        << "Communications error: unrecognised transmission code \"ABCD\" from engine." << QStringList{} << false;
    QTest::newRow("unknown engine status code")
        << QStringList{">QURY", "<TROK", "<WXYZ"} << "" << "socket"
        << "Communications error: unrecognised engine status code \"WXYZ\" from engine." << QStringList{} << false;
    QTest::newRow("closed before the transmission status")
        << QStringList{">QURY", "close"} << "" << "socket"
        << "Communications error: unexpected end of transmission from engine, expected status code."
        << QStringList{} << false;
    QTest::newRow("closed before the engine status")
        << QStringList{">QURY", "<TROK x", "close"} << "" << "socket"
        << "Communications error: unexpected end of transmission from engine, expected engine status code."
        << QStringList{} << false;
    // After "ENXX" the library sends one more "GPRG" to learn where the state was written. When
    // the peer closes instead of replying, as in the next row, the report stops after the reason
    // and the lost connection is not reported in its place.
    QTest::newRow("crash with state file")
        << QStringList{">QURY", "<ENXX signal 11", ">GPRG", "<ENXD /tmp/state file.txt"} << "" << "socket"
        << enxdState << QStringList{} << false;
    QTest::newRow("crash without state file")
        << QStringList{">QURY", "<TROK", "<ENXX signal 11", ">GPRG", "close"} << "" << "socket"
        << "Unexpected engine termination:\nsignal 11" << QStringList{} << false;
    QTest::newRow("unreported crash") << QStringList{">QURY", "<ENXD /tmp/s"} << "" << "socket"
                                      << "Unreported engine termination.  Engine state was written to /tmp/s"
                                      << QStringList{} << false;
}

void tst_RemoteEngineProtocol::blockingRequest()
{
    QFETCH(QStringList, script);
    QFETCH(QString, answer);
    QFETCH(QString, errorKind);
    QFETCH(QString, errorText);
    QFETCH(QStringList, events);
    QFETCH(bool, lockRequested);

    Link link(script);
    link.protocol.enterQXIdleMode(); // "RLLK" must bring it back to 0
    QString caughtKind;
    QString caughtText;
    // Stays empty when the request throws, which is why the rows that expect an error have an
    // empty answer.
    std::string result;
    try {
        result = link.protocol.sendAndBlock("QURY", "colour map names");
    } catch (const zel::comm::error& error) {
        caughtKind = QStringLiteral("comm");
        caughtText = QString::fromStdString(error.text());
        QCOMPARE(int(error.type()), 4);
        QCOMPARE(error.className(), std::string("RemoteEngineProtocol"));
    } catch (const zel::socketError& error) {
        caughtKind = QStringLiteral("socket");
        caughtText = QString::fromStdString(error.text());
        QCOMPARE(error.className(), std::string("RemoteEngineProtocol"));
    }
    QCOMPARE(caughtKind, errorKind);
    QCOMPARE(caughtText, errorText);
    QCOMPARE(QString::fromStdString(result), answer);
    QCOMPARE(link.callback.events, events);
    // Reading the flag also clears it: the first call gives the expected value and the second must
    // be false. Two "RQLK" messages in one exchange thus count as one pending request.
    QCOMPARE(link.protocol.lockRequestIsPending(), lockRequested);
    QVERIFY(!link.protocol.lockRequestIsPending());
    QCOMPARE(link.peer.failure(), QString());
    // The mode was set to host idle for each row, but the release is what this row is about, so
    // the return to 0 is checked here alone.
    if (QTest::currentDataTag() == QLatin1String("RLLK before the engine status"))
        QCOMPARE(link.protocol.mode(), Mode::Idle);
    // value(0) yields an empty string if the peer received nothing, which makes the comparison
    // fail instead of reading past the end of the list.
    QCOMPARE(link.peer.received().value(0), QStringLiteral("QURY colour map names"));
}

void tst_RemoteEngineProtocol::unaskedInputIsNeverTakenForAnAnswer_data()
{
    QTest::addColumn<QStringList>("sent"); // by the engine before the request
    QTest::addColumn<bool>("blocking");    // a query; else a command
    QTest::addColumn<QString>("what");

    // Looks exactly like a well-formed reply, a transmission status followed by an engine status,
    // so timing alone tells it from an answer. The report names its first message, "TROK".
    const QStringList hostCommand{"<TROK GUI QX CMD,WTTL,x", "<ENBY"};
    const QString message = QStringLiteral("the message \"TROK\"");
    // A single byte cannot be a whole message. If it were left on the socket, it would shift the
    // start of the real reply by one and spoil its code.
    const QString strayByte = QStringLiteral("an incomplete message (1 byte)");
    QTest::newRow("a host command with a busy status, then a query") << hostCommand << true << message;
    QTest::newRow("a host command with a busy status, then a command") << hostCommand << false << message;
    QTest::newRow("a lone engine status, then a query") << QStringList{"<ENOK"} << true << "the message \"ENOK\"";
    QTest::newRow("a stray byte, then a query") << QStringList{"raw K"} << true << strayByte;
    QTest::newRow("a stray byte, then a command") << QStringList{"raw K"} << false << strayByte;
    QTest::newRow("a broken frame, then a query")
        << QStringList{"header 12#$ 0"} << true
        << "a malformed message (Malformed frame: the code is not four letters.)";
}

// What the engine sends while nothing was asked of it is read before the
// next request goes out, and reported as the engine's error: never taken as
// that request's answer, nor as the start of it.
void tst_RemoteEngineProtocol::unaskedInputIsNeverTakenForAnAnswer()
{
    QFETCH(QStringList, sent);
    QFETCH(bool, blocking);
    QFETCH(QString, what);
    // The hold keeps the peer's end open after it has sent its input. Without it the connection
    // could end first, and the error would be about the lost stream instead of the unasked
    // message.
    Link link(sent + QStringList{"hold 5000"});
    // The input must have arrived before the request is made; otherwise it would race with the
    // request and could be read as a reply.
    QVERIFY(link.replyWaiting());
    QString report;
    try {
        if (blocking)
            link.protocol.sendAndBlock("QURY", "fluid list");
        else
            link.protocol.sendAndContinue("SKSL", "A:a\nEND\n");
        QFAIL("what came unasked was taken for the answer");
    } catch (const zel::socketError& e) {
        report = QString::fromStdString(e.text());
    }
    QCOMPARE(report, "Communications error: " + what + " from engine, sent while nothing was asked of it.");
    QVERIFY(!link.protocol.isConnected());
    // Waits until the peer has finished, so that an empty list means that no request came and not
    // that the peer had yet to read it.
    QTRY_VERIFY2(link.peer.scriptDone(), qPrintable(link.peer.verdict()));
    QCOMPARE(link.peer.received(), QStringList()); // the request did not go out
}

// One command through each stage of a poll. The busy status starts it, the first "GPRG" brings
// progress, the second brings a host command, which is handled and acknowledged with "GUOK", and
// the third brings "ENOK", which ends it with engineReady. The reply to "GUOK" is a transmission
// status alone; waiting for an engine status there would stall the sequence.
void tst_RemoteEngineProtocol::busyCommandWithProgressHostCommandAndCompletion()
{
    Link link({">SKSL", "<TROK junk", "<ENBY", ">GPRG", "<TROK", "<ENBY " + s_progress, ">GPRG",
               "<TROK GUI QX CMD,FILE,a.res,,x", "<ENBY", ">GUOK", "<TROK", ">GPRG", "<TROK", "<ENOK"});
    RecordingHostLink host;
    host.validCodes << QStringLiteral("FILE");
    link.protocol.registerHolvaneIF(&host);
    // The cast is needed because the interface may lie at another address within the object than
    // the object itself.
    QCOMPARE(host.protocol, static_cast<EngineProtocolInterface*>(&link.protocol));

    link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue("SKSL", "A:a\nEND\n");
    // No event has been processed yet, so these checks see what sendAndContinue did by itself: it
    // read both statuses, reported the unexpected "junk" and stayed in processing, because such a
    // text does not cancel the command.
    QVERIFY(link.protocol.isProcessing());
    QVERIFY(!link.protocol.isIdle());
    QCOMPARE(link.callback.events, QStringList{"error:Unexpected reply to SKSL request: junk"});

    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.callback.events,
             (QStringList{"error:Unexpected reply to SKSL request: junk", "progress:" + s_progress, "engineReady"}));
    QCOMPARE(host.handled, QStringList{"FILE|a.res,,x"});
    QVERIFY(link.protocol.isIdle());
    QCOMPARE(link.protocol.mode(), Mode::Idle);
    QCOMPARE(link.peer.failure(), QString());
    QVERIFY(link.peer.scriptDone());
    QCOMPARE(link.peer.received(), (QStringList{"SKSL A:a\nEND\n", "GPRG", "GPRG", "GUOK", "GPRG"}));
}

void tst_RemoteEngineProtocol::crashDuringPoll()
{
    // The gate holds the crash back until the command has returned and its first "GPRG" is out, so
    // "ENXX" is read as the answer to a progress request. The second "GPRG" asks for the state
    // file.
    Link link({">SKSL", "<TROK", "<ENBY", ">GPRG", "gate", "<ENXX signal 6", ">GPRG", "<ENXD state.txt"});
    link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue("SKSL", "x");
    link.peer.openGate();
    QVERIFY(link.replyWaiting());
    try {
        // The tick is called directly so that its exception reaches this function; thrown from the
        // event loop it would have to pass through Qt, which does not support that.
        link.protocol.processActivity();
        QFAIL("no error raised");
    } catch (const zel::socketError& error) {
        QCOMPARE(error.functionName(), std::string("engineCrash"));
        QCOMPARE(error.text(), std::string("Unexpected engine termination:\nsignal 6\nEngine state was written to "
                                           "state.txt"));
    }
    QVERIFY(link.protocol.isIdle()); // the poll stopped before the error left
}

void tst_RemoteEngineProtocol::interruptOnlyWhilePollDue()
{
    // The script has one "INTR", so an interrupt sent while idle would be the first message and
    // break the expected order. The later one goes out while "GPRG" is still unanswered, and so
    // does the quit: neither waits for a reply.
    Link link({">SKSL", "<TROK", "<ENBY", ">GPRG", ">INTR", ">XNOW"});
    link.protocol.sendInterrupt("INTR", "OperationStop"); // idle: nothing goes out
    link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue("SKSL", "x");
    link.protocol.sendInterrupt("INTR", "OperationStop");
    link.protocol.sendQuit("XNOW", "");
    QVERIFY(link.peer.waitUntilReceived(4));
    QCOMPARE(link.peer.received(), (QStringList{"SKSL x", "GPRG", "INTR OperationStop", "XNOW"}));
}

void tst_RemoteEngineProtocol::tickInsideBlockingRequestLeavesItsReply()
{
    // A viewer serviced while a query waits runs poll ticks and issues a query of its own.
    Link link({">QURY", "gate", "<TROK answer", "<ENOK"});
    // Differs from the empty string that a refused nested query returns, so the comparison below
    // also proves that the hook ran.
    std::string nested = "not run";
    link.callback.onIdle = [&] {
        link.callback.onIdle = nullptr;
        link.protocol.processActivity();
        nested = link.protocol.sendAndBlock("QURY", "nested");
        link.peer.openGate();
    };
    QCOMPARE(link.protocol.sendAndBlock("QURY", "outer"), std::string("answer"));
    // The nested query gives up at once with an empty answer instead of queueing. The peer's list
    // confirms it: "QURY outer" is the one message that was sent.
    QCOMPARE(nested, std::string());
    QVERIFY(link.callback.predicted > 0);
    QCOMPARE(link.callback.events, QStringList{});
    QCOMPARE(link.peer.received(), QStringList{"QURY outer"});
    QVERIFY(link.protocol.isIdle());
}

// A command may be finished by its first reply, without any poll. An engine error completes it as
// well, with the error reported before engineReady; and a command sent in host idle mode leaves
// that mode as it was.
void tst_RemoteEngineProtocol::immediateAnswerCompletesCommand_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("hostIdle");
    QTest::addColumn<QString>("engineStatus");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<Mode>("mode");

    QTest::newRow("SKSL answered ENOK") << "SKSL" << false << "<ENOK" << QStringList{"engineReady"} << Mode::Idle;
    QTest::newRow("SKSL answered ENER") << "SKSL" << false << "<ENER failed"
                                        << QStringList{"error:failed", "engineReady"} << Mode::Idle;
    QTest::newRow("LKGR answered ENOK") << "LKGR" << true << "<ENOK" << QStringList{"engineReady"} << Mode::HostIdle;
}

void tst_RemoteEngineProtocol::immediateAnswerCompletesCommand()
{
    QFETCH(QString, code);
    QFETCH(bool, hostIdle);
    QFETCH(QString, engineStatus);
    QFETCH(QStringList, events);
    QFETCH(Mode, mode);

    Link link({">" + code, "<TROK", engineStatus});
    if (hostIdle)
        link.protocol.enterQXIdleMode();
    else
        link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue(code.toStdString(), "");
    QVERIFY(!link.callback.events.contains(QStringLiteral("engineReady"))); // posted, not nested
    // The event loop has to run for the posted notification to arrive. A caller can therefore
    // finish its own work after sendAndContinue before it is told that the engine is ready.
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.callback.events, events);
    QCOMPARE(link.protocol.mode(), mode);
    if (!hostIdle)
        QVERIFY(link.protocol.isIdle());
}

void tst_RemoteEngineProtocol::hostMessageWaitsForOutstandingProgressReply()
{
    // The second command is issued while the first "GPRG" is unanswered behind the gate. It has to
    // return without waiting, since this same thread opens the gate further down. Its message goes
    // out after the progress reply has been consumed, and its own busy status keeps the poll going
    // with another "GPRG".
    Link link({">SKSL", "<TROK", "<ENBY", ">GPRG", "gate", "<TROK", "<ENBY " + s_progress, ">FILE", "<TROK",
               "<ENBY", ">GPRG", "<TROK", "<ENOK"});
    link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue("SKSL", "x");
    link.protocol.sendAndContinue("FILE", "a.res,res"); // a "GPRG" reply may be on its way
    QVERIFY(link.peer.waitUntilReceived(2));
    link.peer.openGate();
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.callback.events, (QStringList{"progress:" + s_progress, "engineReady"}));
    QCOMPARE(link.peer.received(), (QStringList{"SKSL x", "GPRG", "FILE a.res,res", "GPRG"}));
    QCOMPARE(link.peer.failure(), QString());
}

void tst_RemoteEngineProtocol::queryWaitsForOutstandingProgressReply()
{
    Link link({">LKGR", "<TROK", "<ENBY", ">GPRG", "<TROK", "<ENBY " + s_progress, ">QURY", "<TROK answer", "<ENOK",
               ">GPRG", "<TROK RLLK", "<ENOK"});
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("LKGR", "");
    // Without this wait the query could be sent before the progress reply had arrived, which is a
    // different case with a different order of messages.
    QVERIFY(link.replyWaiting()); // the progress reply is on its way before the query
    QCOMPARE(link.protocol.sendAndBlock("QURY", "q"), std::string("answer"));
    // No event loop has run since the query was made, so the progress was delivered from inside
    // sendAndBlock, which read the waiting reply before sending its own request.
    QCOMPARE(link.callback.events, QStringList{"progress:" + s_progress});
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.peer.received(), (QStringList{"LKGR", "GPRG", "QURY q", "GPRG"}));
    QVERIFY(link.protocol.isIdle());
}

// The engine says nothing while the host works with the lock: a query neither
// waits for that nor takes the engine's later news as its answer.
void tst_RemoteEngineProtocol::queryDuringHostLockGoesOutAtOnce()
{
    ZEL_RUN_IN_CHILD(); // a query that waits for the engine's news hangs: the child's time-out fails it
    // "GPRG" gets no reply before the query, and the peer answers the query first. The release
    // after the gate then answers that old "GPRG", so the poll ends without sending a second one
    // and three messages are expected in total.
    Link link({">LKGR", "<TROK", "<ENBY", ">GPRG", ">QURY", "<TROK answer", "<ENOK", "gate", "<TROK RLLK", "<ENOK"});
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("LKGR", "");
    QVERIFY(link.peer.waitUntilReceived(2));
    QCOMPARE(link.protocol.sendAndBlock("QURY", "q"), std::string("answer"));
    // Answering the query has not touched the poll: the lock is still with the host and no event
    // has been raised.
    QCOMPARE(link.protocol.mode(), Mode::HostIdle);
    QCOMPARE(link.callback.events, QStringList{});
    link.peer.openGate();
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.peer.received(), (QStringList{"LKGR", "GPRG", "QURY q"}));
    QVERIFY(link.protocol.isIdle());
    QTRY_VERIFY2(link.peer.scriptDone(), qPrintable(link.peer.verdict()));
}

void tst_RemoteEngineProtocol::progressReplyCrossingAQueryIsKeptForThePoll()
{
    ZEL_RUN_IN_CHILD();
    // The peer sends two full replies in a row once it has read the query. The first pair, a host
    // command with its busy status, belongs to the earlier "GPRG" and must be set aside; the
    // second pair is the answer. Taking the first for the query's own would return the host
    // command and leave "answer" to be read by the poll.
    Link link({">LKGR", "<TROK", "<ENBY", ">GPRG", ">QURY", "<TROK GUI QX CMD,WTTL,Case", "<ENBY", "<TROK answer",
               "<ENOK", ">GUOK", "<TROK", ">GPRG", "<TROK RLLK", "<ENOK"});
    RecordingHostLink host;
    host.validCodes << QStringLiteral("WTTL");
    link.protocol.registerHolvaneIF(&host);
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("LKGR", "");
    QVERIFY(link.peer.waitUntilReceived(2));
    QCOMPARE(link.protocol.sendAndBlock("QURY", "q"), std::string("answer"));
    QCOMPARE(host.handled, QStringList{}); // handled by the poll, not inside the query
    QTRY_COMPARE(host.handled, QStringList{"WTTL|Case"});
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.peer.received(), (QStringList{"LKGR", "GPRG", "QURY q", "GUOK", "GPRG"}));
    QVERIFY(link.protocol.isIdle());
    QTRY_VERIFY2(link.peer.scriptDone(), qPrintable(link.peer.verdict()));
}

// The host released the lock just before the engine read the query: the
// release, in either of its forms, is the poll's news, not the query's answer.
void tst_RemoteEngineProtocol::lockReleaseCrossingAQueryIsKeptForThePoll_data()
{
    QTest::addColumn<QStringList>("release");
    QTest::newRow("in the transmission status") << QStringList{"<TROK RLLK", "<ENOK"};
    QTest::newRow("alone before the engine status") << QStringList{"<TROK", "<RLLK", "<ENOK"};
}

void tst_RemoteEngineProtocol::lockReleaseCrossingAQueryIsKeptForThePoll()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QStringList, release);
    // The release sits between the query and its answer in the stream, just where the reply to the
    // outstanding "GPRG" would be. After ">QURY" the first row therefore reads "TROK RLLK",
    // "ENOK", "TROK answer", "ENOK".
    Link link(QStringList{">LKGR", "<TROK", "<ENBY", ">GPRG", ">QURY"} + release + QStringList{"<TROK answer", "<ENOK"});
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("LKGR", "");
    QVERIFY(link.peer.waitUntilReceived(2));
    QCOMPARE(link.protocol.sendAndBlock("QURY", "q"), std::string("answer"));
    QCOMPARE(link.protocol.mode(), Mode::HostIdle); // released when the poll reads it
    QCOMPARE(link.callback.events, QStringList{});
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.callback.events, QStringList{"engineReady"});
    QCOMPARE(link.protocol.mode(), Mode::Idle);
    QVERIFY(link.protocol.isIdle());
    // No further "GPRG" follows, since the release that was set aside already answers the one sent
    // before the query.
    QCOMPARE(link.peer.received(), (QStringList{"LKGR", "GPRG", "QURY q"}));
    QTRY_VERIFY2(link.peer.scriptDone(), qPrintable(link.peer.verdict()));
}

void tst_RemoteEngineProtocol::exitAnnouncedInAnswerToGuokIsHonoured()
{
    // "RDYX" is an error in answer to a query, but after "GUOK" it is the orderly end of the
    // engine: it gives the event "quit" and no error, and the poll stops.
    Link link({">SKSL", "<TROK", "<ENBY", ">GPRG", "<TROK GUI QX CMD,QUIT", "<ENBY", ">GUOK", "<RDYX"});
    RecordingHostLink host;
    host.validCodes << QStringLiteral("QUIT");
    link.protocol.registerHolvaneIF(&host);
    link.protocol.enterProcessingMode();
    link.protocol.sendAndContinue("SKSL", "x");
    QTRY_COMPARE(link.callback.events, QStringList{"quit"});
    // Nothing follows the code in the host command, so the logged arguments are empty.
    QCOMPARE(host.handled, QStringList{"QUIT|"});
    QVERIFY(link.protocol.isIdle());
    QCOMPARE(link.peer.received(), (QStringList{"SKSL x", "GPRG", "GUOK"}));
}

void tst_RemoteEngineProtocol::lockReleaseEndsHostIdlePoll()
{
    // The gate keeps the release back until the first engineReady has been checked; otherwise both
    // could be handled before the test looks and the intermediate state would be missed.
    Link link({">LKGR", "<TROK", "<ENBY", ">GPRG", "<TROK", "<ENOK", "gate", "<TROK RLLK", "<ENOK"});
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("LKGR", "");
    // The command was sent in host idle mode, so this takes the mode from 2 to 3 and not to plain
    // processing. The release later clears both bits.
    link.protocol.enterProcessingMode();
    QCOMPARE(link.protocol.mode(), Mode::HostProcessing);
    // A not-busy reply while the host holds the lock keeps the poll going.
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QVERIFY(link.protocol.isProcessing());
    link.peer.openGate();
    QTRY_VERIFY(link.protocol.isIdle());
    QCOMPARE(link.protocol.mode(), Mode::Idle);
    QCOMPARE(link.callback.events, (QStringList{"engineReady", "engineReady"}));
}

void tst_RemoteEngineProtocol::castByInterfaceName()
{
    Link link({});
    QObject* object = &link.protocol;
    // The name is a plain string, so the compiler cannot notice a mismatch: qt_metacast would
    // return null at run time. Both sides are compared as void pointers to check that the result
    // points to the interface part of the object.
    QCOMPARE(object->qt_metacast("EngineProtocolInterface"),
             static_cast<void*>(static_cast<EngineProtocolInterface*>(&link.protocol)));
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), QStringLiteral("RemoteEngineProtocol"));
}

// The rows stop the engine at each stage of a reply. In the later ones a header announces more
// than follows: "header TROK 100" is followed by the 11 bytes of "Default,Rai", so the library has
// begun to read a message that will not be completed.
void tst_RemoteEngineProtocol::silentEngineTimesOut_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("operation"); // "block", "continue" or "poll"

    QTest::newRow("query taken, nothing sent") << QStringList{">QURY"} << "block";
    QTest::newRow("query stops after its transmission status") << QStringList{">QURY", "<TROK x"} << "block";
    QTest::newRow("command taken, nothing sent") << QStringList{">SKSL"} << "continue";
    QTest::newRow("progress request never answered") << QStringList{">SKSL", "<TROK", "<ENBY", ">GPRG"} << "poll";
    // An engine that hangs while it writes: the frame is never finished. The
    // peer holds the connection until the library gives up, and fails the
    // test (closing it) if that takes far too long.
    const QString hold = QStringLiteral("hold 10000");
    QTest::newRow("query stops inside a frame's header") << QStringList{">QURY", "raw TRO", hold} << "block";
    QTest::newRow("query stops after its answer's header")
        << QStringList{">QURY", "header TROK 100", hold} << "block";
    QTest::newRow("query stops inside its answer")
        << QStringList{">QURY", "header TROK 100", "raw Default,Rai", hold} << "block";
    QTest::newRow("query stops inside its engine status")
        << QStringList{">QURY", "<TROK x", "header ENBY 30", "raw Progress = 0.", hold} << "block";
    QTest::newRow("command's reply stops inside a frame")
        << QStringList{">SKSL", "header TROK 10", "raw ab", hold} << "continue";
    QTest::newRow("progress reply stops inside a frame")
        << QStringList{">SKSL", "<TROK", "<ENBY", ">GPRG", "<TROK", "header ENBY 50", "raw Progress", hold} << "poll";
}

void tst_RemoteEngineProtocol::silentEngineTimesOut()
{
    QFETCH(QStringList, script);
    QFETCH(QString, operation);

    // A limit under a second is reported as one second.
    const std::chrono::milliseconds timeout(400);
    Link link(script);
    // Set before the first request, so that the short limit applies to each wait of the test.
    link.protocol.setReplyTimeout(timeout);
    link.protocol.enterProcessingMode();
    QElapsedTimer clock;
    clock.start();
    QString caught;
    QString function;
    try {
        if (operation == QLatin1String("block")) {
            link.protocol.sendAndBlock("QURY", "colour map names");
        } else {
            link.protocol.sendAndContinue("SKSL", "x");
            // The poll's ticks, without an event loop that an exception could not leave.
            while (operation == QLatin1String("poll") && !clock.hasExpired(10 * timeout.count())) {
                link.protocol.processActivity();
                link.zel.socket().hasData(10);
            }
        }
    } catch (const zel::socketError& error) {
        caught = QString::fromStdString(error.text());
        function = QString::fromStdString(error.className() + "::" + error.functionName());
    }
    QCOMPARE(caught, QStringLiteral("The engine has not answered for 1 s; the connection to it is closed."));
    // One report, where the engine fell silent before a frame or inside one;
    // a progress request left unanswered is found by the poll's tick.
    QVERIFY2(function == QLatin1String("RemoteEngineProtocol::waitForData")
                 || (operation == QLatin1String("poll") && function == QLatin1String("RemoteEngineProtocol::timerTick")),
             qPrintable(function));
    // The lower bound shows that the library did wait for its limit of 400 ms. The upper one is
    // 4400 ms.
    QVERIFY(clock.elapsed() >= timeout.count());
    // The limit and a second, with room for a busy machine.
    QVERIFY2(clock.elapsed() < timeout.count() + 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!link.zel.socket().isOpen()); // a late reply cannot answer the next request
    QVERIFY(!link.protocol.isConnected());
    QVERIFY(!link.protocol.isProcessing()); // and no poll goes on
    QTRY_VERIFY(link.peer.scriptDone()); // a held connection ends once the peer sees it closed
}

// The limit is on silence: a large answer that keeps coming, however slowly,
// is taken whole even when it takes far longer than the limit.
void tst_RemoteEngineProtocol::slowLargeAnswerArrivesWhole()
{
    const std::size_t size = 2 * 1024 * 1024;
    // The answer is 2097152 bytes, sent in portions. A limit counted from the request would expire
    // after one second, long before the last portion; counted from the latest input, it does not.
    Link link({">QURY", QStringLiteral("trickle TROK %1 30 100").arg(size), "<ENOK"});
    link.protocol.setReplyTimeout(std::chrono::seconds(1));
    QElapsedTimer clock;
    clock.start();
    std::string answer;
    try {
        answer = link.protocol.sendAndBlock("QURY", "state");
    } catch (const zel::Error& error) {
        QFAIL(error.what());
    }
    QVERIFY(clock.elapsed() > 2000); // it did come slowly
    QCOMPARE(answer.size(), size);
    // The right size alone would not show portions that were lost and replaced or put in the wrong
    // order, so the content is compared with the same generated bytes.
    QVERIFY(answer == ScriptedPeer::filler(size));
    QVERIFY(link.protocol.isConnected());
    QCOMPARE(link.peer.verdict(), QString());
}

void tst_RemoteEngineProtocol::progressRequestWaitsWhileTheHostHoldsTheLock()
{
    // With the lock at the host, the engine keeps "GPRG" until the host acts.
    Link link({">SKSL", "<TROK", "<ENBY", ">GPRG", "gate", "<TROK", "<ENOK"});
    link.protocol.setReplyTimeout(std::chrono::milliseconds(100));
    link.protocol.enterQXIdleMode();
    link.protocol.sendAndContinue("SKSL", "x");
    QVERIFY(link.peer.waitUntilReceived(2));
    QVERIFY(!link.replyWaitingWithin(300)); // the time-out has passed in silence
    // No event was processed during the wait, so this tick is what finds the 100 ms limit long
    // exceeded. It must neither throw nor close the socket, and the reply after the gate must
    // still complete the command.
    link.protocol.processActivity();
    QVERIFY(link.zel.socket().isOpen());
    link.peer.openGate();
    QTRY_VERIFY(link.callback.events.contains(QStringLiteral("engineReady")));
    QCOMPARE(link.peer.failure(), QString());
}

// The test class is defined in this source and uses Q_OBJECT, so the moc output has to be included
// here, after the class; without it the meta-object and with it the list of test slots would be
// undefined at link time.
ZEL_TEST_GUILESS_MAIN(tst_RemoteEngineProtocol)
#include "tst_RemoteEngineProtocol.moc"
