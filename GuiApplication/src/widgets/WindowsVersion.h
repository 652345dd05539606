#pragma once

namespace zel::detail {

// Windows Vista or later; false on every other system.
bool isNewerWindows();

} // namespace zel::detail
