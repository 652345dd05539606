/*
 * Copies a text byte by byte into one-line form: "a\r\nb\tc" gives "a b c".
 */
#include <zel/CleanKSLParamString.h>

namespace zel {

CleanKSLParamString::CleanKSLParamString(const std::string& value)
{
    m_clean.reserve(value.size());
    for (std::string::size_type i = 0; i < value.size(); ++i) {
        // As a signed char, UTF-8 bytes from 0x80 on would compare below 0x20 and become blanks.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            continue; // a CR LF pair becomes one blank
        m_clean += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
    }
}

} // namespace zel
