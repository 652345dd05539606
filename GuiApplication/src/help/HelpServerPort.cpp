/*
 * Reads a port number digit by digit from the start of a text, stopping at the first character
 * that is no digit of the base.
 */
#include "help/HelpServerPort.h"

#include <cctype>

namespace zel::detail {

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base used here, so it ends the digit loop.
    return 99;
}

} // namespace

std::optional<std::uint16_t> parseHelpServerPort(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    int base = 10;
    if (i < text.size() && text[i] == '0') {
        base = 8;
        // The prefix needs a hexadecimal digit after it: "0x1F90" gives 8080, while "0xg" reads as
        // octal 0 and is refused.
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }

    long long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i, ++digits) {
        value = value * base + digitValue(text[i]);
        // Testing inside the loop keeps a long run of digits from overflowing value.
        if (value > 65535)
            return std::nullopt;
    }
    if (digits == 0 || negative || value == 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace zel::detail
