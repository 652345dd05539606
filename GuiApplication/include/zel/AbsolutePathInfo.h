#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDir>
#include <QString>

#include <string>

namespace zel {

// A path as the user or a file gave it, made absolute. A backslash is not a
// separator here.
class ZELGUIAPPLICATION_EXPORT AbsolutePathInfo
{
public:
    explicit AbsolutePathInfo(const QString& path); // relative paths resolved wrt the current directory

    QString absoluteFilePath() const;
    QString absolutePath() const; // the directory part
    QDir absoluteDir() const;
    bool isRelative() const { return m_relative; }
    bool isAbsolute() const { return !m_relative; }

private:
    bool m_relative;
    QString m_path;
};

// The absolute file path of a UTF-8 path.
ZELGUIAPPLICATION_EXPORT QString absoluteFilePath(const std::string& path);

} // namespace zel
