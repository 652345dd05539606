#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zel::detail {

// The port a help server announces as the first text on its output: an
// integer after optional white space, decimal, octal with a leading 0 or
// hexadecimal with a leading 0x, followed by anything. A text that does not
// start with a number, or a number outside 1..65535, is no port.
ZELGUIAPPLICATION_TEST_EXPORT std::optional<std::uint16_t> parseHelpServerPort(const std::string& text);

} // namespace zel::detail
