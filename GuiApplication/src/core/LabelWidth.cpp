/*
 * Supplies the label width for new parameter rows and reads integers from the start of a text. The
 * width is read through a pointer to the registered setting, so a changed setting shows at the
 * next call of configured().
 */
#include "core/LabelWidth.h"

#include <climits>

namespace zel::LabelWidth {

namespace {
const int* s_configuredWidth = nullptr;

bool isSpace(char c)
{
    // A fixed set of characters, so that the result does not depend on the locale as std::isspace
    // does.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int leadingInteger(const QByteArray& text)
{
    int position = 0;
    while (position < text.size() && isSpace(text.at(position)))
        ++position;

    bool negative = false;
    if (position < text.size() && (text.at(position) == '+' || text.at(position) == '-'))
        negative = text.at(position++) == '-';

    long long value = 0;
    for (; position < text.size() && text.at(position) >= '0' && text.at(position) <= '9'; ++position) {
        value = value * 10 + (text.at(position) - '0');
        // Clamped after each digit, so the next multiplication by ten cannot overflow. The limit
        // is one above INT_MAX so that "-2147483648" reaches 2147483648 and negates to exactly
        // INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

int configured()
{
    return s_configuredWidth ? *s_configuredWidth : c_default;
}

void setConfiguredSource(const int* width)
{
    // Only the address is kept, so the integer must stay alive until another source or null is
    // set.
    s_configuredWidth = width;
}

} // namespace zel::LabelWidth
