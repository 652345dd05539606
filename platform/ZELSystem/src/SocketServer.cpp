/*
 * Listens for TCP connections on an IPv4 address and hands each accepted one out as a Socket; a
 * second class only holds a free port. Both bind through bindReusable, which writes the port
 * really taken back into the address, and both own their descriptor until destruction.
 * Constructors throw socketError, while accept answers a failure with null.
 */
#include <zel/SocketServer.h>

#include <zel/Socket.h>
#include <zel/SocketError.h>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel {

namespace {
in_addr resolveIPv4(const std::string& host)
{
    in_addr result{};
    // Without a host the server is reachable from this machine only.
    if (host.empty()) {
        result.s_addr = htonl(INADDR_LOOPBACK);
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &addresses) != 0 || !addresses)
        throw socketError("SocketServer", "SocketServer", "Cannot resolve " + host);
    // The cast holds because the hints admit AF_INET only; the first address found is used.
    result = reinterpret_cast<sockaddr_in*>(addresses->ai_addr)->sin_addr;
    ::freeaddrinfo(addresses);
    return result;
}

[[noreturn]] void fail(int fd, const std::string& what)
{
    // Built before close(), which may change errno.
    const std::string text = what + ": " + std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    throw socketError("SocketServer", "SocketServer", text);
}

// A socket bound to the address (its port 0 for any free one), whose port
// another socket may still bind to listen; sets the address to the port taken.
int bindReusable(sockaddr_in& address, const std::string& failure)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail(-1, "Cannot create a socket");
    // Must be set before bind. On Linux it lets two sockets share a port if both set it and
    // neither is listening yet.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fail(fd, failure);
    // For port 0 the system chooses at bind, so the number can only be read back afterwards.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return fd;
}
} // namespace

SocketServer::SocketServer(unsigned short port, const std::string& host)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr = resolveIPv4(host);

    m_fd = bindReusable(address, "Cannot bind port " + std::to_string(port));
    // fail() closes the descriptor, since the destructor does not run when a constructor throws.
    if (::listen(m_fd, 4) != 0)
        fail(m_fd, "Cannot listen");
    m_port = ntohs(address.sin_port);
}

SocketServer::~SocketServer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Null means that the time ran out or that poll or accept4 failed; a negative timeout waits
// without limit.
std::unique_ptr<Socket> SocketServer::accept(int timeoutMs)
{
    pollfd entry{m_fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return nullptr;
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<Socket>(fd);
}

// Never listens, so a SocketServer can bind the same loopback port and listen on it while this
// object still holds it.
ReservedPort::ReservedPort()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_fd = bindReusable(address, "Cannot bind a free port");
    m_port = ntohs(address.sin_port);
}

ReservedPort::~ReservedPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace zel
