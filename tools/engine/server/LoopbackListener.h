#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace zel {
class Socket;
class SocketServer;
}

namespace zel::engine {

// Listens on loopback addresses only: 127.0.0.1, and the address of the
// machine's own name when that is a loopback one (127.0.1.1 on Debian), both
// on one port, so that the library finds the engine under either.
class LoopbackListener
{
public:
    LoopbackListener();
    ~LoopbackListener();

    // False with *error set when host is not a loopback address or nothing can be bound.
    bool listen(unsigned short port, const QString& host, QString* error);
    unsigned short port() const;
    // Waits for the first connection, up to timeoutMs (negative: for ever); null when none came.
    std::unique_ptr<zel::Socket> accept(int timeoutMs = -1);

    static QString resolveIPv4(const QString& host); // dotted form; empty when unknown
    static bool isLoopback(const QString& address) { return address.startsWith(QLatin1String("127.")); }

private:
    std::vector<std::unique_ptr<zel::SocketServer>> m_servers;
};

} // namespace zel::engine
