/*
 * Builds and reads frames made of a four-letter code, a four-byte payload length with the highest
 * byte first, and the payload. encode() checks neither code nor length, so its caller must do so;
 * decodeHeader() checks both and reports through the error text instead of throwing.
 */
#include <zel/ZELFrame.h>

namespace zel::ZELFrame {

bool isValidCode(const std::string& code)
{
    if (code.size() != 4)
        return false;
    for (const char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

std::string encode(const std::string& code, const std::string& payload)
{
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::string frame;
    frame.reserve(headerSize + payload.size());
    frame += code;
    // A payload of 258 bytes is written as 0, 0, 1, 2.
    frame += static_cast<char>((size >> 24) & 0xff);
    frame += static_cast<char>((size >> 16) & 0xff);
    frame += static_cast<char>((size >> 8) & 0xff);
    frame += static_cast<char>(size & 0xff);
    frame += payload;
    return frame;
}

Header decodeHeader(const char (&bytes)[headerSize])
{
    Header header;
    header.code.assign(bytes, 4);
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended and setting the
    // higher bits.
    for (int i = 4; i < 8; ++i)
        header.payloadSize = (header.payloadSize << 8) | static_cast<unsigned char>(bytes[i]);
    if (!isValidCode(header.code))
        header.error = "Malformed frame: the code is not four letters.";
    else if (header.payloadSize > maxPayloadSize)
        header.error = "Malformed frame: payload of " + std::to_string(header.payloadSize) + " bytes is too long.";
    return header;
}

} // namespace zel::ZELFrame
