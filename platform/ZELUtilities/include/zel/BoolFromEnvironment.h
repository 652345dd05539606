#pragma once

#include <string>

namespace zel {

// A flag read from an environment variable the first time it is tested.
// The flag is set when the variable exists and is neither empty nor one of
// "0", "false", "no", "off" (in any case).
class BoolFromEnvironment
{
public:
    explicit BoolFromEnvironment(const char* variableName);

    bool isSet() const;
    explicit operator bool() const { return isSet(); }

private:
    std::string m_variableName;
    mutable bool m_read = false;
    mutable bool m_value = false;
};

} // namespace zel
