#include <zel/StringUtilities.h>

#include <algorithm>
#include <cctype>

namespace zel::StringUtilities {

std::string boolToString(bool value)
{
    return value ? "true" : "false";
}

bool stringToBool(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on"
           || lower == "1";
}

} // namespace zel::StringUtilities
