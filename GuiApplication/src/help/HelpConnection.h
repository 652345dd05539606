#pragma once

#include <zel/NonCopyable.h>

#include <cstdint>
#include <string>

namespace zel::detail {

// The client's TCP connection to the help server. Failures raise zel::Error
// with the system's reason; a vanished server never raises SIGPIPE.
class HelpConnection : zel::NonCopyable
{
public:
    // Tries for up to retrySeconds while the server begins to listen.
    HelpConnection(const std::string& host, std::uint16_t port, int retrySeconds);
    ~HelpConnection();

    static std::string localHostName();

    void send(const std::string& bytes);

private:
    int m_fd = -1;
};

} // namespace zel::detail
