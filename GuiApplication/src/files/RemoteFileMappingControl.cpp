#include "files/DirectoryMappingKeys.h"

#include <zel/PreferencesIF.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteFileMappingControl.h>
#include <zel/StringConversions.h>
#include <zel/ZELFile.h>

#include <map>
#include <optional>

namespace {

namespace keys = zel::DirectoryMappingKeys;

// Local directory -> remote directory of the enabled mappings, both with forward
// slashes; the lower-numbered mapping wins for a local directory named twice.
// A trailing "/" of a local directory is dropped, so that "D:/data/" and the
// root "D:/" cover the paths below them as "D:/data" and "D:" do.
std::map<QString, QString> enabledMappings()
{
    const PreferencesIF* preferences = PreferencesIF::instance();
    std::map<QString, QString> mappings;
    for (int n = 1; n <= keys::c_count; ++n) {
        if (!preferences->getBoolValue(keys::enableKey(n), false))
            continue;
        QString local = toUnixSlashPath(preferences->getPrefValue(keys::localKey(n), false));
        while (local.endsWith(QLatin1Char('/')))
            local.chop(1);
        const QString remote = preferences->getPrefValue(keys::remoteKey(n), false);
        mappings.emplace(local, toUnixSlashPath(remote));
    }
    return mappings;
}

// The remote path of one local path; none when no mapping covers it.
std::optional<QString> mapPath(const std::map<QString, QString>& mappings, const QString& path)
{
    const QStringList parts = toUnixSlashPath(path).split(QLatin1Char('/'));
    for (int n = parts.size(); n >= 1; --n) {
        const auto mapping = mappings.find(parts.mid(0, n).join(QLatin1Char('/')));
        if (mapping == mappings.end())
            continue;
        QString remote = mapping->second;
        if (!remote.isEmpty() && !remote.endsWith(QLatin1Char('/')))
            remote += QLatin1Char('/');
        return remote + parts.mid(n).join(QLatin1Char('/'));
    }
    return std::nullopt;
}

} // namespace

RemoteFileMappingControl::RemoteFileMappingControl(QWidget* parent)
    : CheckBoxModeControl(parent, zel::QUserMsg("Use Directory Mappings in Options"), SLOT(setMappingMode(int)))
{
}

QStringList mapRemoteFilePaths(const QStringList& localPaths)
{
    QStringList result;
    if (localPaths.isEmpty())
        return result;
    const std::map<QString, QString> mappings = enabledMappings();
    for (const QString& path : localPaths) {
        if (const std::optional<QString> remote = mapPath(mappings, path))
            result << *remote;
    }
    return result;
}

QString toUnixSlashPath(const std::string& utf8Path)
{
    return zel::MakeQString(zel::ZELFile::convertToUnixSlashes(utf8Path));
}

QString toUnixSlashPath(const QString& path)
{
    return toUnixSlashPath(zel::MakeStdString(path));
}
