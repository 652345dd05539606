#pragma once

#include <cstddef>
#include <string>

namespace zel {

// One connected TCP stream. Small frames go out at once (TCP_NODELAY), and a
// vanished peer raises zel::socketError instead of SIGPIPE.
class Socket
{
public:
    explicit Socket(int fd); // takes ownership of a connected descriptor
    ~Socket();

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects once; throws zel::socketError when nobody listens.
    static Socket* connectTo(const std::string& host, unsigned short port);
    // A just-started peer may not listen yet: retries for up to retrySeconds,
    // then throws the last zel::socketError.
    static Socket* connectWithRetry(const std::string& host, unsigned short port, int retrySeconds);
    static std::string localHostName();

    // True when a read would not block within timeoutMs (end of stream counts).
    bool hasData(int timeoutMs) const;
    // True once the peer has closed its end of the stream (or reset it),
    // whether or not something it sent before is still unread.
    bool peerHasClosed() const;
    // How many bytes are there to read now (end of stream aside).
    std::size_t bytesWaiting() const;
    bool isOpen() const { return m_fd >= 0; }
    void close();

    void sendAll(const char* data, std::size_t size);
    // Blocks until size bytes are in; false (and closed) at end of stream.
    // With silenceMs >= 0 it gives up once no byte has come for that long
    // (each byte that comes restarts the count), closes and throws
    // zel::socketTimeout: a slow but steady sender is never cut off.
    bool readExactly(char* data, std::size_t size, int silenceMs = -1);

    int descriptor() const { return m_fd; }

private:
    int m_fd;
};

} // namespace zel
