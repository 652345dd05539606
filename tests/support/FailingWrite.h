#pragma once

// Writes of a user's file that fail on a machine where the tests run as root,
// so that file permissions stop nothing: a write past the file size limit of
// a (child) process, and one into a folder that is a regular file. The test
// folder holds an old file "old", which a failed write must leave as it was,
// and the regular file "plain".

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace FailingWrite {

inline QByteArray oldBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "old line " + QByteArray::number(i) + '\n';
    return bytes;
}

// Rows of the target in the folder and the system's reason for the failure;
// a size limit above 0 is set in a child process before the write.
inline void addRows(qint64 sizeLimit)
{
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file too large") << sizeLimit << QStringLiteral("old") << QStringLiteral("File too large");
    QTest::newRow("folder is a regular file")
        << qint64(0) << QStringLiteral("plain/old") << QStringLiteral("Not a directory");
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

inline bool prepare(const QDir& folder)
{
    return writeFile(folder.filePath(QStringLiteral("old")), oldBytes())
           && writeFile(folder.filePath(QStringLiteral("plain")), "a file, no folder\n");
}

// From now on, a write of this process past `bytes` fails with EFBIG
// instead of ending the process. It cannot be undone: for a child only.
inline bool limitFileSize(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// What differs from the prepared folder: a changed old file or a file left behind.
inline QString leftOver(const QDir& folder)
{
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries != QStringList{"old", "plain"})
        return QStringLiteral("the folder holds %1").arg(entries.join(QStringLiteral(", ")));
    QFile old(folder.filePath(QStringLiteral("old")));
    if (!old.open(QIODevice::ReadOnly) || old.readAll() != oldBytes())
        return QStringLiteral("the old file changed");
    return QString();
}

// The current data row's failing write, in a folder of its own.
class Case
{
public:
    Case()
        : sizeLimit(*static_cast<qint64*>(QTest::qData("sizeLimit", qMetaTypeId<qint64>())))
        , reason(*static_cast<QString*>(QTest::qData("reason", qMetaTypeId<QString>())))
        , m_target(*static_cast<QString*>(QTest::qData("target", qMetaTypeId<QString>())))
    {
    }

    bool prepare() const { return m_folder.isValid() && FailingWrite::prepare(m_folder.path()); }
    // Call once what is to be written is ready: the limit holds for every later write.
    bool limit() const { return sizeLimit <= 0 || limitFileSize(sizeLimit); }
    QString fileName() const { return QDir(m_folder.path()).filePath(m_target); }
    QString folderPath() const { return m_folder.path(); }
    QString leftOver() const { return FailingWrite::leftOver(m_folder.path()); }

    const qint64 sizeLimit;
    const QString reason;

private:
    QString m_target;
    QTemporaryDir m_folder;
};

} // namespace FailingWrite
