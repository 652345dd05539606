/*
 * Completes a relative path with the current directory once, at construction, and lets ZELFile
 * derive the file path and directory from the stored result.
 */
#include <zel/AbsolutePathInfo.h>
#include <zel/ZELFile.h>

namespace zel {

namespace {

// A leading slash or a letter and colon makes a path absolute, so "C:x" is taken as absolute and
// an empty path as relative.
bool isRelativePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return false;
    if (path.size() <= 1)
        return true;
    return !(path.at(0).isLetter() && path.at(1) == QLatin1Char(':'));
}

} // namespace

// m_path reads m_relative, so the class has to declare m_relative first.
AbsolutePathInfo::AbsolutePathInfo(const QString& path)
    : m_relative(isRelativePath(path))
    , m_path(m_relative ? QDir::currentPath() + QLatin1Char('/') + path : path)
{
}

QString AbsolutePathInfo::absoluteFilePath() const
{
    return QString::fromStdString(ZELFile::getFilePath(m_path.toStdString()));
}

QString AbsolutePathInfo::absolutePath() const
{
    return QString::fromStdString(ZELFile::getPath(m_path.toStdString()));
}

QDir AbsolutePathInfo::absoluteDir() const
{
    return QDir(absolutePath());
}

QString absoluteFilePath(const std::string& path)
{
    return AbsolutePathInfo(QString::fromStdString(path)).absoluteFilePath();
}

} // namespace zel
