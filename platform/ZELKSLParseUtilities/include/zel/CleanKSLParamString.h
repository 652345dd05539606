#pragma once

#include <string>

namespace zel {

// A parameter value made fit to stand on one KSL parameter line: line breaks
// and other control characters become blanks; everything else is kept as is
// (leading and trailing blanks included).
class CleanKSLParamString
{
public:
    explicit CleanKSLParamString(const std::string& value);

    const std::string& str() const { return m_clean; }

private:
    std::string m_clean;
};

} // namespace zel
