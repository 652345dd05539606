/*
 * Accepts one connection on a background thread and plays the script over it line by line, then
 * goes on recording what arrives until the connection closes or the peer is stopped. The test's
 * thread steers it by opening gates and reads the received messages and the failure text, which
 * both threads reach under one mutex, with a condition variable to wake whoever waits. Waits on
 * the socket are cut into short slices so that the stop flag is noticed. Destruction stops and
 * joins the thread first and only then judges the outcome.
 */
#include "ScriptedPeer.h"

#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/SocketServer.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <algorithm>
#include <chrono>

// Wraps the protocol in a class that the header only declares, so users of the header need not
// include ZELProtocol.
class ZELPeerConnection
{
public:
    explicit ZELPeerConnection(std::unique_ptr<zel::Socket> socket)
        : protocol(std::move(socket))
    {
    }
    zel::ZELProtocol protocol;
};

// The thread is the last member in the class, so the mutex, the counters and the flags are
// initialized before run() can touch them. Keep it last when adding members.
ScriptedPeer::ScriptedPeer(const QStringList& script)
    : m_script(script)
    , m_server(std::make_unique<zel::SocketServer>())
    , m_thread([this] { run(); })
{
}

ScriptedPeer::~ScriptedPeer()
{
    // Set before the gates open, so a thread woken at a gate sees the stop and leaves instead of
    // playing on. Taking the mutex afterwards also keeps a waiter from missing the notification
    // between its check and its sleep.
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gatesOpened = 1 << 20;
    }
    m_changed.notify_all();
    // Joined before the verdict is taken, so the script can make no more progress while it is
    // being judged.
    m_thread.join();
    const QString problem = verdict();
    if (!problem.isEmpty() && QTest::currentTestFunction())
        QTest::qFail(problem.toLocal8Bit().constData(), __FILE__, __LINE__);
}

unsigned short ScriptedPeer::port() const
{
    return m_server->port();
}

void ScriptedPeer::openGate()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A count and not a flag, so a gate opened before the peer gets there is not lost: two
        // early calls let the script through its first two gates.
        ++m_gatesOpened;
    }
    m_changed.notify_all();
}

QStringList ScriptedPeer::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

QString ScriptedPeer::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

QString ScriptedPeer::verdict() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failure.isEmpty() && m_done)
        return QString();
    QString problem = QStringLiteral("the scripted peer stopped at line %1 of its script (%2): ")
                          .arg(m_step + 1)
                          .arg(m_script.value(m_step));
    if (!m_failure.isEmpty())
        problem += m_failure;
    else if (!m_connected)
        problem += QStringLiteral("the library never connected");
    else
        problem += QStringLiteral("the connection closed or the test ended first");
    return problem + QStringLiteral("; received: ") + m_received.join(QStringLiteral(" | "));
}

bool ScriptedPeer::waitUntilReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Entries are only ever added, so a count once reached stays reached. The result is false when
    // the time runs out first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_received.size() >= count; });
}

void ScriptedPeer::record(const std::string& code, const std::string& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QString entry = QString::fromStdString(code);
        if (!payload.empty())
            entry += QLatin1Char(' ') + QString::fromStdString(payload);
        m_received << entry;
    }
    m_changed.notify_all();
}

void ScriptedPeer::run()
{
    std::unique_ptr<zel::Socket> socket;
    while (!socket && !m_stop)
        socket = m_server->accept(50);
    if (!socket) {
        // With no connection, only an empty script counts as done.
        m_done = m_script.isEmpty();
        return;
    }
    m_connected = true;
    ZELPeerConnection connection(std::move(socket));
    // The number of gates passed so far. The first gate waits for a count above 0, the second for
    // one above 1, so each gate uses up one opening.
    int gate = 0;
    for (const QString& line : m_script) {
        if (line == QLatin1String("gate")) {
            if (m_stop)
                break;
            // This lock ends with the branch. The one taken below for m_step is on the same mutex
            // and would otherwise block for ever.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_gatesOpened > gate; });
            ++gate;
            if (m_stop)
                break; // the gate was never opened
        } else if (!runStep(connection, line)) {
            break;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Advanced only after a step has succeeded, so on a failure it still points at the line
        // that verdict() has to name, and it equals the script's size only if every line ran.
        ++m_step;
    }
    m_done = m_step == m_script.size();
    // Whatever arrives after the script is recorded too, so tests see extra messages.
    zel::Socket& peerSocket = connection.protocol.socket();
    while (!m_stop && peerSocket.isOpen()) {
        if (!peerSocket.hasData(20))
            continue;
        const auto message = connection.protocol.receive();
        if (!message.first.empty())
            record(message.first, message.second);
    }
}

namespace {

// Writes the code and then the length as four bytes, highest first: 300 is 0x12c and goes out as
// 00 00 01 2c.
void sendHeader(zel::Socket& socket, const QString& code, quint32 length)
{
    QByteArray header = code.toLatin1();
    for (int shift = 24; shift >= 0; shift -= 8)
        header += char((length >> shift) & 0xff);
    socket.sendAll(header.constData(), std::size_t(header.size()));
}

} // namespace

std::string ScriptedPeer::filler(std::size_t size)
{
    // Printable bytes with an odd period, so a lost or repeated piece shows.
    std::string text(size, ' ');
    // The text runs from the space (32) to 'x' (32 + 88 = 120) and starts again at index 89.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = char(' ' + i % 89);
    return text;
}

bool ScriptedPeer::pauseUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for() returns the condition's value, so this is true after the full pause and false as
    // soon as the stop is signalled.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stop.load(); });
}

bool ScriptedPeer::hold(ZELPeerConnection& connection, int timeoutMs)
{
    zel::Socket& socket = connection.protocol.socket();
    QElapsedTimer held;
    held.start();
    while (!m_stop && socket.isOpen()) {
        if (held.hasExpired(timeoutMs)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = QStringLiteral("the library still held the connection after %1 ms").arg(timeoutMs);
            socket.close(); // wakes a library that waits on it for ever
            return false;
        }
        if (!socket.hasData(20))
            continue;
        const auto message = connection.protocol.receive(); // ("", "") once the library has closed
        if (!message.first.empty())
            record(message.first, message.second);
    }
    // True when the library closed the connection in time. When the peer was stopped instead, the
    // script counts as unfinished, without a failure text of its own.
    return !m_stop;
}

bool ScriptedPeer::trickle(ZELPeerConnection& connection, const QStringList& words)
{
    const std::string payload = filler(words.value(2).toUInt());
    // At least one piece, since the number is the divisor below. A missing or unreadable word
    // reads as 0.
    const std::size_t pieces = std::max(1, words.value(3).toInt());
    const int intervalMs = words.value(4).toInt();
    // Rounded up, so nothing is left over: 10 bytes in 4 pieces go as 3, 3, 3 and 1. Rounding can
    // also make fewer pieces than asked for: 5 bytes in 4 go as 2, 2 and 1.
    const std::size_t pieceSize = (payload.size() + pieces - 1) / pieces;
    zel::Socket& socket = connection.protocol.socket();
    try {
        sendHeader(socket, words.value(1), quint32(payload.size()));
        for (std::size_t sent = 0; sent < payload.size(); sent += pieceSize) {
            // The pause comes before each piece, the first included, while the header leaves at
            // once. Four pieces at 100 ms therefore take about 400 ms after the header.
            if (!pauseUnlessStopped(intervalMs))
                return false;
            socket.sendAll(payload.data() + sent, std::min(pieceSize, payload.size() - sent));
        }
    } catch (const zel::socketError& error) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = QLatin1String("the library went away during a slow reply: ") + QString::fromStdString(error.text());
        return false;
    }
    return true;
}

bool ScriptedPeer::runStep(ZELPeerConnection& connection, const QString& line)
{
    zel::Socket& socket = connection.protocol.socket();
    if (line == QLatin1String("close")) {
        socket.close();
        return true;
    }
    if (line.startsWith(QLatin1String("header "))) {
        // The positions are fixed: "header " takes 7 characters, the code the next 4, and the
        // length starts at 12, after a space.
        sendHeader(socket, line.mid(7, 4), line.mid(12).toUInt());
        return true;
    }
    if (line.startsWith(QLatin1String("raw "))) {
        const QByteArray bytes = line.mid(4).toUtf8();
        socket.sendAll(bytes.constData(), std::size_t(bytes.size()));
        return true;
    }
    if (line.startsWith(QLatin1String("hold ")))
        return hold(connection, line.mid(5).toInt());
    if (line.startsWith(QLatin1String("trickle ")))
        return trickle(connection, line.split(QLatin1Char(' ')));
    // In both remaining forms the code stands at positions 1 to 4, after the mark, and a payload
    // starts at 6. A line that does not begin with '<' is taken as a message to wait for.
    const std::string code = line.mid(1, 4).toStdString();
    if (line.startsWith(QLatin1Char('<'))) {
        connection.protocol.send(code, line.mid(6).toStdString());
        return true;
    }
    while (!m_stop && socket.isOpen() && !socket.hasData(20)) {
    }
    if (m_stop || !socket.isOpen())
        return false;
    const auto message = connection.protocol.receive();
    // Recorded before the comparison, so the verdict's list also shows the message that did not
    // match.
    record(message.first, message.second);
    if (message.first != code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = QStringLiteral("expected %1, got %2").arg(QString::fromStdString(code),
                                                               QString::fromStdString(message.first));
        socket.close();
        return false;
    }
    return true;
}
