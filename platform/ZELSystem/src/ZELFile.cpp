#include <zel/ZELFile.h>

#include <sys/stat.h>

#include <algorithm>

namespace zel::ZELFile {

std::string convertToUnixSlashes(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool exists(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

} // namespace zel::ZELFile
