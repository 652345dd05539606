/*
 * Carries a byte stream over TCP, for a connection made here or one that SocketServer::accept
 * took. The object owns its descriptor from construction on, and m_fd is its only state: close()
 * sets it to -1, which sending, reading and polling test before they touch it. Failures to
 * resolve, connect or send are thrown as socketError, while readExactly returns false at the
 * stream's end and throws socketTimeout on silence, having closed the socket in both cases.
 */
#include <zel/Socket.h>

#include <zel/SocketError.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel {

namespace {
std::string systemText(int error)
{
    return std::strerror(error);
}
} // namespace

// Takes ownership of fd. TCP_NODELAY sends small messages at once instead of holding them for
// earlier acknowledgements; its result is ignored, as the connection works without it.
Socket::Socket(int fd)
    : m_fd(fd)
{
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Socket::~Socket()
{
    close();
}

Socket* Socket::connectTo(const std::string& host, unsigned short port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses);
    if (status != 0)
        throw socketError("Socket", "connectTo", "Cannot resolve " + host + ": " + ::gai_strerror(status));

    int lastError = 0;
    for (addrinfo* address = addresses; address; address = address->ai_next) {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            ::freeaddrinfo(addresses);
            return new Socket(fd);
        }
        lastError = errno;
        ::close(fd);
    }
    ::freeaddrinfo(addresses);
    throw socketError("Socket", "connectTo",
                      "Cannot connect to " + host + ":" + service + ": " + systemText(lastError));
}

Socket* Socket::connectWithRetry(const std::string& host, unsigned short port, int retrySeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(retrySeconds);
    for (;;) {
        try {
            return connectTo(host, port);
        } catch (const socketError&) {
            // Tested only after a failure, so there is at least one attempt even with retrySeconds
            // 0. Failures to resolve are retried too.
            if (std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string Socket::localHostName()
{
    // Zeroed and one byte longer than what gethostname may fill, so a truncated name is still
    // terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

// Also true when the stream has ended or failed, as poll reports those too: a read then returns
// without blocking, but perhaps without data.
bool Socket::hasData(int timeoutMs) const
{
    if (m_fd < 0)
        return false;
    pollfd entry{m_fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::size_t Socket::bytesWaiting() const
{
    int waiting = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &waiting) != 0 || waiting < 0)
        return 0;
    return static_cast<std::size_t>(waiting);
}

bool Socket::peerHasClosed() const
{
    if (m_fd < 0)
        return true;
    // POLLRDHUP is reported even while received bytes are still unread, so true does not mean that
    // there is nothing left to read.
    pollfd entry{m_fd, POLLRDHUP, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void Socket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void Socket::sendAll(const char* data, std::size_t size)
{
    if (m_fd < 0)
        throw socketError("Socket", "send", "The connection is closed.");
    while (size > 0) {
        // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE. The call may
        // take only part of the data, hence the loop.
        const ssize_t sent = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            throw socketError("Socket", "send", "Cannot send: " + systemText(errno));
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

bool Socket::readExactly(char* data, std::size_t size, int silenceMs)
{
    // With a limit the read does not block: what is there is taken at once, and
    // poll() waits (at most the limit) only when nothing is.
    const int flags = silenceMs < 0 ? 0 : MSG_DONTWAIT;
    while (size > 0 && m_fd >= 0) {
        const ssize_t got = ::recv(m_fd, data, size, flags);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && flags != 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit is for each silence, not for the whole read: with 1000 ms, a peer that
            // sends a byte every 900 ms never exceeds it.
            if (!hasData(silenceMs)) {
                close();
                throw socketTimeout("Socket", "readExactly",
                                    "No data has come for " + std::to_string(silenceMs) + " ms.");
            }
            continue;
        }
        if (got <= 0) {
            close();
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    // False for a socket that was closed before the call, even when size is 0.
    return m_fd >= 0;
}

} // namespace zel
