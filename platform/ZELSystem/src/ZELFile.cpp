#include <zel/ZELFile.h>

#include <algorithm>

namespace zel::ZELFile {

std::string convertToUnixSlashes(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

} // namespace zel::ZELFile
