#pragma once

#include <string>

namespace zel::ZELFile {

// Every backslash turned into a forward slash.
std::string convertToUnixSlashes(const std::string& path);

// True when a file or directory of that path (UTF-8 bytes) exists.
bool exists(const std::string& path);

// The full path of a file: relative paths resolved against the current
// directory, "." and ".." components and repeated slashes removed. A path
// that starts with "/" or with a drive ("C:") counts as absolute.
std::string getFilePath(const std::string& path);

// The directory part of getFilePath ("/" for a file at the root).
std::string getPath(const std::string& path);

} // namespace zel::ZELFile
