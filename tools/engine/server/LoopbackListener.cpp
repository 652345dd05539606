/*
 * Opens one or two listening sockets on loopback addresses and waits on them for a connection.
 * listen() settles the addresses and fills m_servers, and accept() then asks these servers in
 * turn. listen() must succeed first: with no servers, accept() has nothing to wait on.
 */
#include "LoopbackListener.h"

#include <zel/Error.h>
#include <zel/Socket.h>
#include <zel/SocketServer.h>

#include <QDeadlineTimer>
#include <QStringList>

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace zel::engine {

// Defined here, where zel::SocketServer is a complete type, as destroying the unique_ptr elements
// requires.
LoopbackListener::LoopbackListener() = default;
LoopbackListener::~LoopbackListener() = default;

QString LoopbackListener::resolveIPv4(const QString& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &addresses) != 0 || !addresses)
        return QString();
    // Only the first address found is used.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(addresses->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(addresses);
    return QString::fromLatin1(text);
}

bool LoopbackListener::listen(unsigned short port, const QString& host, QString* error)
{
    QStringList addresses;
    if (!host.isEmpty()) {
        const QString address = resolveIPv4(host);
        // Also refuses a name that did not resolve, since an empty address does not start with
        // "127.".
        if (!isLoopback(address)) {
            *error = QStringLiteral("\"%1\" is not a loopback address").arg(host);
            return false;
        }
        addresses << address;
    } else {
        addresses << QStringLiteral("127.0.0.1");
        const QString own = resolveIPv4(QString::fromStdString(zel::Socket::localHostName()));
        if (isLoopback(own) && !addresses.contains(own))
            addresses << own;
    }
    for (const QString& address : addresses) {
        try {
            // The second server takes the port the first one reports, so both share one number.
            m_servers.push_back(std::make_unique<zel::SocketServer>(
                m_servers.empty() ? port : m_servers.front()->port(), address.toStdString()));
        } catch (const zel::Error& e) {
            if (m_servers.empty()) { // the second address is a convenience only
                *error = QString::fromStdString(e.what());
                return false;
            }
        }
    }
    return true;
}

unsigned short LoopbackListener::port() const
{
    return m_servers.empty() ? 0 : m_servers.front()->port();
}

std::unique_ptr<zel::Socket> LoopbackListener::accept(int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        for (const auto& server : m_servers) {
            // One server waits the whole time; several take turns of 20 ms.
            int wait = m_servers.size() == 1 ? -1 : 20;
            // Keeps the turn within the deadline: with two servers and 5 ms left it is 5 ms, not
            // 20; a single server gets all that is left.
            if (!deadline.isForever())
                wait = int(wait < 0 ? deadline.remainingTime() : std::min<qint64>(wait, deadline.remainingTime()));
            if (auto socket = server->accept(wait))
                return socket;
        }
        if (deadline.hasExpired())
            return nullptr;
    }
}

} // namespace zel::engine
