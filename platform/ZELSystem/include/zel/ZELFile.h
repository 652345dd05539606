#pragma once

#include <string>

namespace zel::ZELFile {

// Every backslash turned into a forward slash.
std::string convertToUnixSlashes(const std::string& path);

// True when a file or directory of that path (UTF-8 bytes) exists.
bool exists(const std::string& path);

} // namespace zel::ZELFile
