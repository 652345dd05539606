#include <zel/Directory.h>
#include <zel/ZELFile.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace zel::ZELFile {

namespace {

bool hasDrive(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Resolves "." and ".." and drops empty components; prefix is kept as is.
std::string normalise(const std::string& prefix, const std::string& rest)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = prefix;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    return result;
}

} // namespace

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

std::string getFilePath(const std::string& path)
{
    if (hasDrive(path))
        return normalise(path.substr(0, 2) + "/", path.substr(2));
    if (!path.empty() && path[0] == '/')
        return normalise("/", path);
    return normalise("/", Directory::getCurrentWorkingDirectory() + "/" + path);
}

std::string getPath(const std::string& path)
{
    const std::string full = getFilePath(path);
    const std::size_t slash = full.rfind('/');
    if (slash == std::string::npos)
        return full;
    if (slash == 0 || (slash == 2 && hasDrive(full)))
        return full.substr(0, slash + 1);
    return full.substr(0, slash);
}

} // namespace zel::ZELFile
