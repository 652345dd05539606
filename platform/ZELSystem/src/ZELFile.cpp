/*
 * Answers questions about paths on disk through stat() and splits or resolves path texts. The
 * member queries work on the stored path as it was given, while getPath() builds on getFilePath(),
 * which picks a root prefix and lets normalise() reduce the rest. That reduction is pure text
 * work, so the path need not exist and symbolic links are not followed. Only '/' separates
 * components here, so backslashes have to go through convertToUnixSlashes() first.
 */
#include <zel/Directory.h>
#include <zel/ZELFile.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace zel {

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
    // The <= lets an empty rest and a trailing '/' make one last pass with an empty component.
    // With prefix "/", "/a/./b/../c" gives "/a/c".
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root is dropped, so "/../a" gives "/a".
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

ZELFile::ZELFile(const std::string& path, bool /*flag*/)
    : m_path(path)
{
}

bool ZELFile::exists() const
{
    return exists(m_path);
}

bool ZELFile::isDirectory() const
{
    struct stat status;
    return !m_path.empty() && ::stat(m_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ZELFile::getFilename() const
{
    const std::size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string ZELFile::getExtension() const
{
    const std::string name = getFilename();
    // The last dot counts: "a.tar.gz" gives "gz", and ".profile" gives "profile".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ZELFile::getShortBasename() const
{
    const std::string name = getFilename();
    // Without a dot, rfind() returns npos and substr() keeps the whole name.
    return name.substr(0, name.rfind('.'));
}

std::string ZELFile::convertToUnixSlashes(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool ZELFile::exists(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

std::string ZELFile::getFilePath(const std::string& path)
{
    if (hasDrive(path))
        return normalise(path.substr(0, 2) + "/", path.substr(2));
    if (!path.empty() && path[0] == '/')
        return normalise("/", path);
    return normalise("/", Directory::getCurrentWorkingDirectory() + "/" + path);
}

std::string ZELFile::getPath(const std::string& path)
{
    const std::string full = getFilePath(path);
    const std::size_t slash = full.rfind('/');
    if (slash == std::string::npos)
        return full;
    // A root keeps its slash, because "" or "C:" would not name it: "/a" gives "/", "C:/a" gives
    // "C:/", but "/a/b" gives "/a".
    if (slash == 0 || (slash == 2 && hasDrive(full)))
        return full.substr(0, slash + 1);
    return full.substr(0, slash);
}

} // namespace zel
