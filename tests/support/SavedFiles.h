#pragma once

// A user's saved files as the tests of saves meet them: what a folder holds,
// folders of the user's own for copies of old content and for the records of
// its saves, and the contents that saves write.

#include "OtherUser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace SavedFiles {

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder "shared" in `base`, which an ordinary user may reach.
inline QString sharedFolder(const QTemporaryDir& base)
{
    const QString folder = base.filePath(QStringLiteral("shared"));
    return ::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0 && QDir().mkdir(folder) ? folder : QString();
}

// The state folder beside the user's cache folder (see userCache).
inline QString userState(const QString& cache)
{
    return QFileInfo(cache).path() + QStringLiteral("/state");
}

// Folders "cache" and "state" of the user's own in `base`, for its copies of
// old content and the records of its saves; the cache folder's name.
inline QString userCache(const QString& base)
{
    const QString cache = QDir(base).filePath(QStringLiteral("cache"));
    for (const QString& folder : {cache, userState(cache)}) {
        if (!QDir().mkdir(folder) || !OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_group, 0700))
            return QString();
    }
    return cache;
}

// The children's environment entries for the user's folders.
inline QStringList userFolders(const QString& cache)
{
    return {QStringLiteral("XDG_CACHE_HOME=") + cache, QStringLiteral("XDG_STATE_HOME=") + userState(cache)};
}

inline QStringList keptCopiesIn(const QString& cache)
{
    return entriesOf(QDir(cache).filePath(QStringLiteral("Tarvo/kept")));
}

// The named entries of a file's access-control list, as "getfacl -n" shows them.
inline QStringList namedEntriesOf(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-n"), QStringLiteral("--omit-header"),
                                             QStringLiteral("--absolute-names"), path});
    if (!getfacl.waitForFinished(10000) || getfacl.exitCode() != 0)
        return {QStringLiteral("(getfacl failed)")};
    QStringList named;
    for (const QString& line : QString::fromUtf8(getfacl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(':'));
        if (parts.size() == 3 && !parts.at(1).isEmpty() && (parts.at(0) == QLatin1String("user") || parts.at(0) == QLatin1String("group")))
            named << parts.join(QLatin1Char(':')).section(QLatin1Char('\t'), 0, 0);
    }
    return named;
}

// The records of the user's saves that are still open.
inline QStringList recordsIn(const QString& cache)
{
    return entriesOf(userState(cache) + QStringLiteral("/Tarvo/saves"));
}

inline QByteArray newBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += "new line " + QByteArray::number(i) + '\n';
    return bytes; // about 50 kB, past the size limit of the failing rows
}

inline QByteArray versionBytes(char letter, int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray(40, letter) + ' ' + QByteArray::number(i) + '\n';
    return bytes;
}

} // namespace SavedFiles
