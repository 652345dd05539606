#pragma once

// What a file is to its users beyond owner, group and mode: its
// access-control list, set and shown by the `acl` package's setfacl and
// getfacl, and its extended attributes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/xattr.h>

namespace FileAttributes {

// Runs setfacl with the arguments on the file; false when the program is
// missing or the file system takes no list.
inline bool setAccessList(const QString& path, const QStringList& arguments)
{
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), arguments + QStringList{path});
    return setfacl.waitForFinished(10000) && setfacl.exitStatus() == QProcess::NormalExit && setfacl.exitCode() == 0;
}

// The list as getfacl shows it, without the header that names the file and its owner.
inline QByteArray accessListOf(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), path});
    if (!getfacl.waitForFinished(10000) || getfacl.exitCode() != 0)
        return "(getfacl failed: " + getfacl.readAllStandardError() + ')';
    return getfacl.readAllStandardOutput();
}

inline bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), std::size_t(value.size()), 0) == 0;
}

// The attribute's value, or "(none)".
inline QByteArray attributeOf(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), std::size_t(value.size()));
    return size < 0 ? QByteArray("(none)") : value.left(int(size));
}

} // namespace FileAttributes
