/*
 * Opens a TCP connection to a named host, trying again until a time limit, and writes whole byte
 * strings to it. The constructor either leaves a connected descriptor in m_fd or throws, so send
 * can use m_fd without a test.
 */
#include "help/HelpConnection.h"

#include <zel/Error.h>

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel::detail {

namespace {

// One connection attempt to every address of the host; the descriptor or -1 (errno set).
int connectOnce(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    // Admits both IPv4 and IPv6 addresses; the loop below takes the first that accepts.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses);
    // A name that does not resolve throws straight through the constructor's loop, so it is not
    // retried.
    if (status != 0)
        throw Error("HelpConnection", "HelpConnection", "Cannot resolve " + host + ": " + ::gai_strerror(status));
    int result = -1;
    for (addrinfo* address = addresses; address && result < 0; address = address->ai_next) {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0)
            result = fd;
        else {
            // close may overwrite errno, from which the constructor builds its message.
            const int error = errno;
            ::close(fd);
            errno = error;
        }
    }
    ::freeaddrinfo(addresses);
    return result;
}

} // namespace

HelpConnection::HelpConnection(const std::string& host, std::uint16_t port, int retrySeconds)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        m_fd = connectOnce(host, port);
        if (m_fd >= 0)
            return;
        const int error = errno;
        // Tested after an attempt, so a limit of 0 still allows one try.
        if (timer.elapsed() >= retrySeconds * 1000LL)
            throw Error("HelpConnection", "HelpConnection",
                        "Cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(error));
        QThread::msleep(100);
    }
}

HelpConnection::~HelpConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string HelpConnection::localHostName()
{
    // The call gets one byte less than the buffer, so a name that is cut off still ends in a zero.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

void HelpConnection::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The system may take only a part: if 4 of 10 bytes go, the next call offers the remaining
        // 6.
        const ssize_t count = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw Error("HelpConnection", "send", std::string("Send failed: ") + std::strerror(errno));
        sent += static_cast<std::size_t>(count);
    }
}

} // namespace zel::detail
