#pragma once

#include <cstdint>
#include <string>

namespace zel::ZELFrame {

// A frame is the 4-letter code, the payload length as a 4-byte unsigned
// big-endian integer, then the payload bytes.
constexpr std::size_t headerSize = 8;
constexpr std::uint32_t maxPayloadSize = 256u * 1024u * 1024u;

std::string encode(const std::string& code, const std::string& payload);

struct Header
{
    std::string code;
    std::uint32_t payloadSize = 0;
    std::string error; // empty when the header is sound
};

Header decodeHeader(const char (&bytes)[headerSize]);
bool isValidCode(const std::string& code);

} // namespace zel::ZELFrame
