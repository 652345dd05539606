#pragma once

#include <zel/CheckBoxModeControl.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <string>

// The option "Use Directory Mappings in Options": the user picks local files
// and gets their paths on the engine's machine. Tells the observer's setMappingMode(int).
class ZELGUIAPPLICATION_EXPORT RemoteFileMappingControl : public zel::CheckBoxModeControl
{
    Q_OBJECT

public:
    explicit RemoteFileMappingControl(QWidget* parent);
};

// The local paths translated through the enabled directory mappings of the
// preferences (up to four local/remote pairs; the longest local directory that
// is a whole-component prefix wins, case-sensitively). Paths no mapping covers
// are left out.
ZELGUIAPPLICATION_EXPORT QStringList mapRemoteFilePaths(const QStringList& localPaths);

// The path with every backslash turned into a forward slash.
ZELGUIAPPLICATION_EXPORT QString toUnixSlashPath(const std::string& utf8Path);
ZELGUIAPPLICATION_EXPORT QString toUnixSlashPath(const QString& path);
