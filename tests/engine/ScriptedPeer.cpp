#include "ScriptedPeer.h"

#include <zel/Socket.h>
#include <zel/SocketServer.h>
#include <zel/ZELProtocol.h>

#include <chrono>

class ZELPeerConnection
{
public:
    explicit ZELPeerConnection(std::unique_ptr<zel::Socket> socket)
        : protocol(std::move(socket))
    {
    }
    zel::ZELProtocol protocol;
};

ScriptedPeer::ScriptedPeer(const QStringList& script)
    : m_script(script)
    , m_server(std::make_unique<zel::SocketServer>())
    , m_thread([this] { run(); })
{
}

ScriptedPeer::~ScriptedPeer()
{
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gatesOpened = 1 << 20;
    }
    m_changed.notify_all();
    m_thread.join();
}

unsigned short ScriptedPeer::port() const
{
    return m_server->port();
}

void ScriptedPeer::openGate()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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

bool ScriptedPeer::waitUntilReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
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
    if (!socket)
        return;
    ZELPeerConnection connection(std::move(socket));
    int gate = 0;
    for (const QString& line : m_script) {
        if (line == QLatin1String("gate")) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_gatesOpened > gate; });
            ++gate;
        } else if (!runStep(connection, line)) {
            break;
        }
    }
    m_done = true;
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

bool ScriptedPeer::runStep(ZELPeerConnection& connection, const QString& line)
{
    zel::Socket& socket = connection.protocol.socket();
    if (line == QLatin1String("close")) {
        socket.close();
        return false;
    }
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
    record(message.first, message.second);
    if (message.first != code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = QStringLiteral("expected %1, got %2").arg(QString::fromStdString(code),
                                                               QString::fromStdString(message.first));
        return false;
    }
    return true;
}
