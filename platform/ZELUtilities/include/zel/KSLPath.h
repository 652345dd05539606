#pragma once

#include <string>

namespace zel {

// The path of a KSL object, "/TYPE:name/TYPE:name", as UTF-8 text.
class KSLPath
{
public:
    KSLPath() = default;
    explicit KSLPath(const std::string& fullPath) : m_fullPath(fullPath) {}

    const std::string& getFullPath() const { return m_fullPath; }

    bool operator==(const KSLPath& other) const { return m_fullPath == other.m_fullPath; }
    bool operator!=(const KSLPath& other) const { return !(*this == other); }

private:
    std::string m_fullPath;
};

} // namespace zel
