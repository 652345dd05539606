#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDir>
#include <QString>

#include <string>

// Splitting of UTF-8 paths as the file dialog needs it. A backslash is an
// ordinary character of a name; a path is absolute when it starts with "/" or a drive.
namespace zel {

// The directory part of the path, made absolute against the current directory.
ZELGUIAPPLICATION_EXPORT QDir absoluteDir(const std::string& path);
ZELGUIAPPLICATION_EXPORT QString absoluteDirPath(const std::string& path);
// The text after the last "/".
ZELGUIAPPLICATION_EXPORT QString fileNamePart(const std::string& path);
ZELGUIAPPLICATION_EXPORT bool isRelativePath(const std::string& path);
// The text after the last "." of the name, without the dot; empty when the name has none.
ZELGUIAPPLICATION_EXPORT QString fileExtension(const std::string& path);

} // namespace zel
