#pragma once

#include <string>

namespace zel::Directory {

// The process's current working directory (bytes as the file system gives them).
std::string getCurrentWorkingDirectory();

// Changes the process's working directory; false when the directory cannot be entered.
bool setCurrentWorkingDirectory(const std::string& directory);

} // namespace zel::Directory
