#pragma once

#include <string>

namespace zel::StringUtilities {

// "true" or "false".
std::string boolToString(bool value);
// True for "true", "t", "yes", "y", "on" and "1", in any case.
bool stringToBool(const std::string& text);

} // namespace zel::StringUtilities
