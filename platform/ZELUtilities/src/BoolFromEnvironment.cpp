/*
 * Reads an environment variable as a yes or no at the first isSet call and keeps the answer, so
 * later changes to the environment go unnoticed.
 */
#include <zel/BoolFromEnvironment.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zel {

BoolFromEnvironment::BoolFromEnvironment(const char* variableName)
    : m_variableName(variableName)
{
}

bool BoolFromEnvironment::isSet() const
{
    if (!m_read) {
        m_read = true;
        const char* raw = std::getenv(m_variableName.c_str());
        std::string value = raw ? raw : "";
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Any other text counts as true, " 0" with its blank included.
        m_value = raw && !value.empty() && value != "0" && value != "false" && value != "no"
                  && value != "off";
    }
    return m_value;
}

} // namespace zel
