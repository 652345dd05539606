/*
 * Tests the framing protocol over real local sockets: a four-letter code, a four-byte length with
 * the highest byte first, then the payload. Raw bytes and a scripted peer produce damaged, cut off
 * or stalled frames, and a protocol at both ends covers the normal exchange. The tests keep three
 * failures of receive apart: malformed headers raise socketError, silence raises socketTimeout,
 * and an end of stream gives an empty message. In all three the reader's socket is closed
 * afterwards.
 */
#include "TestMain.h"

#include "ScriptedPeer.h"

#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/SocketServer.h>
#include <zel/ZELFrame.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

class tst_ZELProtocol : public QObject
{
    Q_OBJECT

private slots:
    void decodesRawBytes_data();
    void decodesRawBytes();
    void silenceLimit_data();
    void silenceLimit();
    void roundTripKeepsHasDataTruthful();
    void sendToVanishedPeerRaises();
    void connectionRetriesUntilPeerListens();
};

// The size is passed separately from the payload so that a header can announce more than follows.
// A size of 268435457 becomes the bytes 10 00 00 01 in hexadecimal.
static QByteArray frame(const QByteArray& code, quint32 size, const QByteArray& payload)
{
    QByteArray bytes = code;
    bytes += char((size >> 24) & 0xff);
    bytes += char((size >> 16) & 0xff);
    bytes += char((size >> 8) & 0xff);
    bytes += char(size & 0xff);
    return bytes + payload;
}

void tst_ZELProtocol::decodesRawBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<bool>("openAfter");

    QTest::newRow("frame") << frame("TROK", 3, "a,b") << QByteArray("TROK") << QByteArray("a,b") << false << true;
    QTest::newRow("empty payload") << frame("ENOK", 0, "") << QByteArray("ENOK") << QByteArray() << false << true;
    // The length 8 must be given explicitly; without it the literal would end at its NUL after one
    // byte.
    QTest::newRow("payload with NUL, newline and UTF-8")
        << frame("TROK", 8, QByteArray("a\0b\n\xc3\xa4 z", 8)) << QByteArray("TROK")
        << QByteArray("a\0b\n\xc3\xa4 z", 8) << false << true;
    QTest::newRow("code with a digit") << frame("AB1D", 0, "") << QByteArray() << QByteArray() << true << false;
    QTest::newRow("code with a blank") << frame("AB D", 0, "") << QByteArray() << QByteArray() << true << false;
    // One byte above the limit, with no payload behind it. A mere end of stream would not raise,
    // so raising shows that the length itself is refused.
    QTest::newRow("length over 256 MiB") << frame("TROK", 256u * 1024 * 1024 + 1, "") << QByteArray()
                                         << QByteArray() << true << false;
    QTest::newRow("end of stream before a frame") << QByteArray() << QByteArray() << QByteArray() << false << false;
    QTest::newRow("end of stream inside the header") << QByteArray("TRO") << QByteArray() << QByteArray() << false
                                                     << false;
    QTest::newRow("end of stream inside the payload") << frame("TROK", 10, "abc") << QByteArray() << QByteArray()
                                                      << false << false;
}

void tst_ZELProtocol::decodesRawBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, payload);
    QFETCH(bool, raises);
    QFETCH(bool, openAfter);

    zel::SocketServer server;
    // Connecting before accept works in a single thread, because the listening socket queues the
    // connection.
    zel::ZELProtocol client("127.0.0.1", server.port(), 1);
    std::unique_ptr<zel::Socket> raw = server.accept(5000);
    QVERIFY(raw);
    raw->sendAll(bytes.constData(), std::size_t(bytes.size()));
    // For cut off frames the close ends the stream. Without it receive, which has no limit here,
    // would go on waiting for the remaining bytes.
    if (!openAfter)
        raw->close();

    // An end of stream counts as data too: the row without any bytes passes here after the close
    // alone.
    QVERIFY(client.socket().hasData(5000));
    // Stays empty when receive raises, which is why the raising rows expect an empty code and
    // payload.
    zel::ZELProtocol::Message message;
    bool raised = false;
    try {
        message = client.receive();
    } catch (const zel::socketError&) {
        raised = true;
    }
    QCOMPARE(raised, raises);
    QCOMPARE(QByteArray::fromStdString(message.first), code);
    QCOMPARE(QByteArray::fromStdString(message.second), payload);
    QCOMPARE(client.socket().isOpen(), openAfter);
}

void tst_ZELProtocol::silenceLimit_data()
{
    QTest::addColumn<QStringList>("script"); // the peer's
    // The longest gap tolerated between bytes, not the time for the whole frame; -1 means no
    // limit.
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("timesOut");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("payloadSize"); // of filler, when code is "TROK"

    // The peer holds a stalled connection until the reader closes it, and
    // fails the test (closing it) if the reader never does.
    const QString hold = QStringLiteral("hold 10000");
    QTest::newRow("no byte at all") << QStringList{hold} << 200 << true << QString() << 0;
    QTest::newRow("silence inside the header") << QStringList{"raw TRO", hold} << 200 << true << QString() << 0;
    QTest::newRow("silence after the header") << QStringList{"header TROK 10", hold} << 200 << true << QString() << 0;
    QTest::newRow("silence inside the payload")
        << QStringList{"header TROK 10", "raw abc", hold} << 200 << true << QString() << 0;
    QTest::newRow("a limit of zero gives up at the first gap")
        << QStringList{"header TROK 10", "raw abc", hold} << 0 << true << QString() << 0;
    // A closed connection is not silence: the read ends with an empty message and no timeout.
    QTest::newRow("end of stream inside the payload")
        << QStringList{"header TROK 10", "raw abc", "close"} << 200 << false << QString() << 0;
    QTest::newRow("whole frame") << QStringList{"<ENOK"} << 200 << false << "ENOK" << 0;
    QTest::newRow("slow frame, no gap as long as the limit")
        << QStringList{"trickle TROK 300000 15 100"} << 1000 << false << "TROK" << 300000;
    QTest::newRow("slow frame without a limit") << QStringList{"trickle TROK 1000 3 100"} << -1 << false << "TROK"
                                                << 1000;
}

// A frame that stops coming ends the read once the gap exceeds the limit;
// one that keeps coming is read whole, however long it takes.
void tst_ZELProtocol::silenceLimit()
{
    QFETCH(QStringList, script);
    QFETCH(int, limitMs);
    QFETCH(bool, timesOut);
    QFETCH(QString, code);
    QFETCH(int, payloadSize);

    ScriptedPeer peer(script);
    zel::ZELProtocol client("127.0.0.1", peer.port(), 10);
    // The limit is on gaps once the peer writes: how soon it starts is not timed.
    if (!script.first().startsWith(QLatin1String("hold")))
        QVERIFY(client.socket().hasData(5000));
    QElapsedTimer clock;
    clock.start();
    zel::ZELProtocol::Message message;
    bool timedOut = false;
    try {
        message = client.receive(std::chrono::milliseconds(limitMs));
    } catch (const zel::socketTimeout&) {
        timedOut = true;
    }
    QCOMPARE(timedOut, timesOut);
    QCOMPARE(QString::fromStdString(message.first), code);
    // The peer sends generated filler, and the same function rebuilds it here for comparison.
    QCOMPARE(message.second, code == QLatin1String("TROK") ? ScriptedPeer::filler(std::size_t(payloadSize))
                                                           : std::string());
    if (timesOut) {
        // The clock was started before the read, so it cannot show less than the limit. The upper
        // bound leaves 4000 ms for a slow machine: with a limit of 200, anything from 200 to 4199
        // passes.
        QVERIFY(clock.elapsed() >= limitMs);
        QVERIFY2(clock.elapsed() < limitMs + 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!client.socket().isOpen()); // the frame cannot be finished
    } else {
        // Without a timeout the socket stays open exactly when a frame was read; the end of stream
        // row has an empty code and a closed socket.
        QCOMPARE(client.socket().isOpen(), !code.isEmpty());
    }
    // Releases a peer that is still holding the connection. It notices the close a little later,
    // hence the repeated check.
    client.socket().close();
    QTRY_VERIFY(peer.scriptDone());
}

void tst_ZELProtocol::roundTripKeepsHasDataTruthful()
{
    zel::SocketServer server;
    zel::ZELProtocol client("127.0.0.1", server.port(), 1);
    zel::ZELProtocol peer(server.accept(5000));
    const std::string big(3 * 1024 * 1024, 'x');
    // Both frames are sent before anything is read, in the same thread, so send must be able to
    // return with 3 MiB still unread.
    peer.send("TROK", big);
    peer.send("ENOK", "");
    QVERIFY(client.socket().hasData(5000));
    QCOMPARE(client.receive(), (zel::ZELProtocol::Message{"TROK", big}));
    QVERIFY(client.socket().hasData(5000)); // the second frame was not read ahead
    QCOMPARE(client.receive(), (zel::ZELProtocol::Message{"ENOK", ""}));
    QVERIFY(!client.socket().hasData(0));
    // A code must have four letters; this one has seven and is refused by the sender.
    QVERIFY_EXCEPTION_THROWN(client.send("TOOLONG", ""), zel::socketError);
}

void tst_ZELProtocol::sendToVanishedPeerRaises()
{
    zel::SocketServer server;
    zel::ZELProtocol client("127.0.0.1", server.port(), 1);
    // Destroys the accepted socket at once, which leaves the client with a connection whose other
    // end is gone.
    server.accept(5000).reset();
    // The first sends may still be buffered; a later one meets the reset connection.
    bool raised = false;
    // Up to 100 sends of 64 KiB, about 6 MiB in all, are more than one buffered send could hide.
    // The loop stops at the first error.
    for (int i = 0; i < 100 && !raised; ++i) {
        try {
            client.send("SKSL", std::string(65536, 'k'));
        } catch (const zel::socketError&) {
            raised = true;
        }
    }
    QVERIFY(raised);
}

void tst_ZELProtocol::connectionRetriesUntilPeerListens()
{
    unsigned short port = 0;
    {
        // Borrows a free port number. The inner scope ends the probe, so nothing listens on the
        // port until the thread opens it again.
        zel::SocketServer probe;
        port = probe.port();
    }
    // With a waiting time of zero the constructor fails at once instead of retrying.
    QVERIFY_EXCEPTION_THROWN(zel::ZELProtocol("127.0.0.1", port, 0), zel::socketError);
    // Declared outside the thread so that the listening server outlives it and the connection
    // stays up for the final check.
    std::unique_ptr<zel::SocketServer> late;
    std::thread starter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // an engine that starts slowly
        late = std::make_unique<zel::SocketServer>(port);
    });
    // Blocks in the constructor and retries while the other thread sleeps for 300 ms before
    // listening.
    zel::ZELProtocol client("127.0.0.1", port, 10);
    starter.join();
    QVERIFY(client.socket().isOpen());
}

ZEL_TEST_GUILESS_MAIN(tst_ZELProtocol)
#include "tst_ZELProtocol.moc"
