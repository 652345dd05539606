#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace zel {

class Socket;
class ZELProtocol_Tracer;

// Coded messages (a 4-letter code and a payload) over one socket.
class ZELProtocol
{
public:
    using Message = std::pair<std::string, std::string>; // (code, payload)

    // Connects, retrying for up to retrySeconds while the peer starts to listen;
    // throws zel::socketError when it never does.
    ZELProtocol(const std::string& host, unsigned short port, int retrySeconds);
    explicit ZELProtocol(std::unique_ptr<Socket> socket); // an accepted connection
    ~ZELProtocol();

    ZELProtocol(const ZELProtocol&) = delete;
    ZELProtocol& operator=(const ZELProtocol&) = delete;

    void send(const std::string& code, const std::string& payload);
    // Reads exactly one frame (never ahead); ("", "") once the stream has ended.
    // With a silence limit (zero or more) it gives up once no byte of the frame
    // has come for that long, closes and throws zel::socketTimeout.
    static constexpr std::chrono::milliseconds noSilenceLimit{-1};
    Message receive(std::chrono::milliseconds silenceLimit = noSilenceLimit);

    void registerTracer(ZELProtocol_Tracer* tracer) { m_tracer = tracer; } // not owned
    Socket& socket() { return *m_socket; }

private:
    std::unique_ptr<Socket> m_socket;
    ZELProtocol_Tracer* m_tracer = nullptr;
};

} // namespace zel
