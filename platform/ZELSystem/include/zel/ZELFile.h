#pragma once

#include <string>

namespace zel {

// A file or directory named by a UTF-8 path. A backslash is an ordinary
// character of a name here, not a separator.
class ZELFile
{
public:
    // The flag is accepted for the callers' sake and changes nothing.
    ZELFile(const std::string& path, bool flag);

    bool exists() const;
    bool isDirectory() const;
    // The text after the last "/" (the whole path when it has none).
    std::string getFilename() const;
    // The text after the last "." of getFilename(), or empty when it has none.
    std::string getExtension() const;
    // getFilename() without its last "." and what follows it.
    std::string getShortBasename() const;

    // Every backslash turned into a forward slash.
    static std::string convertToUnixSlashes(const std::string& path);

    // True when a file or directory of that path (UTF-8 bytes) exists.
    static bool exists(const std::string& path);

    // The full path of a file: relative paths resolved against the current
    // directory, "." and ".." components and repeated slashes removed. A path
    // that starts with "/" or with a drive ("C:") counts as absolute.
    static std::string getFilePath(const std::string& path);

    // The directory part of getFilePath ("/" for a file at the root).
    static std::string getPath(const std::string& path);

private:
    std::string m_path;
};

} // namespace zel
