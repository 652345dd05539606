#pragma once

#include <iosfwd>
#include <string>

namespace zel {

// A user message held both translated (shown) and in its source language (for reports).
class UserMsg
{
public:
    explicit UserMsg(const std::string& text);

    UserMsg& arg(const std::string& value);
    UserMsg& arg(const char* value);
    UserMsg& arg(int value);

    const std::string& str() const { return m_translated; }
    const std::string& source() const { return m_source; }
    operator std::string() const { return m_translated; }

private:
    std::string m_translated;
    int m_translatedCounter = 0;
    std::string m_source;
    int m_sourceCounter = 0;
};

std::ostream& operator<<(std::ostream& stream, const UserMsg& message);

} // namespace zel
