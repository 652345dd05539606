/*
 * Exchanges messages, each a code and a payload, as frames over one owned socket. send()
 * validates, traces and then writes; receive() reads the fixed-size header first, because only
 * that tells how many payload bytes follow. Both ends depend on the byte stream staying aligned
 * with frame starts, so nothing is written for a rejected message and a malformed header closes
 * the socket.
 */
#include <zel/ZELProtocol.h>

#include <zel/MemoryPages.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/ZELFrame.h>
#include <zel/ZELProtocol_Tracer.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zel {

namespace {

// Frames up to this size are sent in one piece.
const std::size_t c_copiedPayloadSize = 1 << 16;

// poll() counts in an int; a longer limit (weeks) is clamped.
int toPollMs(std::chrono::milliseconds limit)
{
    // poll() takes a negative timeout as no limit, so each negative limit becomes -1.
    if (limit.count() < 0)
        return -1;
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(limit.count(), std::numeric_limits<int>::max()));
}

} // namespace

ZELProtocol::ZELProtocol(const std::string& host, unsigned short port, int retrySeconds)
    : m_socket(Socket::connectWithRetry(host, port, retrySeconds))
{
}

ZELProtocol::ZELProtocol(std::unique_ptr<Socket> socket)
    : m_socket(std::move(socket))
{
}

ZELProtocol::~ZELProtocol() = default;

void ZELProtocol::send(const std::string& code, const std::string& payload)
{
    // Both checks come before the tracer and the first byte sent, so a rejected message is neither
    // traced nor partly written.
    if (!ZELFrame::isValidCode(code))
        throw socketError("ZELProtocol", "send", "Invalid message code \"" + code + "\".");
    if (payload.size() > ZELFrame::maxPayloadSize)
        throw socketError("ZELProtocol", "send", "Message payload too long.");
    if (m_tracer)
        m_tracer->onSend(code, payload);
    // A payload of 65536 bytes is still copied behind its header; one of 65537 goes out in two
    // calls.
    if (payload.size() <= c_copiedPayloadSize) {
        const std::string frame = ZELFrame::encode(code, payload);
        m_socket->sendAll(frame.data(), frame.size());
        return;
    }
    // A large payload goes out as it is, after its header: no copy of it.
    const auto size = static_cast<std::uint32_t>(payload.size());
    // This must stay the same layout as ZELFrame::encode() writes, since the receiver cannot tell
    // the two ways apart.
    std::string header = code;
    for (const int shift : {24, 16, 8, 0})
        header += static_cast<char>((size >> shift) & 0xff);
    m_socket->sendAll(header.data(), header.size());
    m_socket->sendAll(payload.data(), payload.size());
}

ZELProtocol::Message ZELProtocol::receive(std::chrono::milliseconds silenceLimit)
{
    const int silenceMs = toPollMs(silenceLimit);
    char bytes[ZELFrame::headerSize];
    // The limit is handed to the header read and the payload read separately, so it does not bound
    // the whole message. The empty code returned here cannot be mistaken for a message, as a valid
    // code has four letters.
    if (!m_socket->readExactly(bytes, sizeof bytes, silenceMs))
        return {};
    const ZELFrame::Header header = ZELFrame::decodeHeader(bytes);
    if (!header.error.empty()) {
        // After a bad header there is no telling where the next frame starts, so the connection
        // cannot be used further.
        m_socket->close();
        throw socketError("ZELProtocol", "receive", header.error);
    }
    Message message(header.code, std::string());
    message.second.reserve(header.payloadSize);
    fillInPages(message.second.data(), header.payloadSize); // a large model's first update runs to megabytes
    message.second.resize(header.payloadSize);
    if (header.payloadSize > 0 && !m_socket->readExactly(&message.second[0], header.payloadSize, silenceMs))
        return {};
    if (m_tracer)
        m_tracer->onReceive(message.first, message.second);
    return message;
}

} // namespace zel
