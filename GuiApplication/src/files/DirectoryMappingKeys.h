#pragma once

#include <QString>

// The preference keys of the directory mappings between local directories
// and the engine's machine: mapping n (1 to c_count) is enabled or not and
// holds a local and a remote directory.
namespace zel::DirectoryMappingKeys {

constexpr int c_count = 4;

inline QString enableKey(int n)
{
    return QStringLiteral("Enable Directory Mapping ") + QString::number(n);
}

inline QString localKey(int n)
{
    return QStringLiteral("Local Directory ") + QString::number(n);
}

inline QString remoteKey(int n)
{
    return QStringLiteral("Remote Directory ") + QString::number(n);
}

} // namespace zel::DirectoryMappingKeys
