#pragma once

#include <memory>
#include <string>

namespace zel {

class Socket;

// The listening end for peers of our own (tests, the stand-in engine): bound to
// loopback only, never to all interfaces.
class SocketServer
{
public:
    // Port 0 picks a free port. An empty host means 127.0.0.1; otherwise the
    // first IPv4 address the name resolves to (the machine's own name, say).
    explicit SocketServer(unsigned short port = 0, const std::string& host = std::string());
    ~SocketServer();

    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    unsigned short port() const { return m_port; }
    // Waits up to timeoutMs (-1: forever) for one connection; null on time-out.
    std::unique_ptr<Socket> accept(int timeoutMs = -1);

private:
    int m_fd = -1;
    unsigned short m_port = 0;
};

// A free loopback port kept for a program of ours that is to listen on it:
// bound, with SO_REUSEADDR, but not listening. The program binds and listens
// on it as a SocketServer does, while the system gives the port to nobody
// who asks it for a free one or connects out, as it would the moment a
// probe's socket is closed. Held until the program listens.
class ReservedPort
{
public:
    ReservedPort();
    ~ReservedPort();

    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    unsigned short port() const { return m_port; }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
};

} // namespace zel
