/*
 * Reads and changes the working directory, which the whole process shares.
 */
#include <zel/Directory.h>

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zel::Directory {

std::string getCurrentWorkingDirectory()
{
    std::vector<char> buffer(256);
    // ERANGE means the path did not fit: the buffer doubles, 256 to 512 and on.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool setCurrentWorkingDirectory(const std::string& directory)
{
    return ::chdir(directory.c_str()) == 0;
}

} // namespace zel::Directory
