#pragma once

#include <string>

namespace zel::ZELFile {

// Every backslash turned into a forward slash.
std::string convertToUnixSlashes(const std::string& path);

} // namespace zel::ZELFile
