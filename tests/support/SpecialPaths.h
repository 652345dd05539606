#pragma once

#include "ChildRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Paths that exist but are no file to read, and paths that cannot be opened,
// made in a temporary folder: what a reader must refuse at once. A named pipe
// without a writer blocks a plain open for good; a character device (a link
// to /dev/zero) gives bytes without end.
class SpecialPaths
{
public:
    SpecialPaths()
    {
        const QDir dir(m_dir.path());
        dir.mkdir(QStringLiteral("folder"));
        ::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600);
        makeSocket(path(QStringLiteral("socket")));
        QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("device")));
        QFile file(path(QStringLiteral("file")));
        if (file.open(QIODevice::WriteOnly))
            file.write("text\n");
    }

    bool isValid() const
    {
        return m_dir.isValid() && is(QStringLiteral("fifo"), S_IFIFO) && is(QStringLiteral("socket"), S_IFSOCK)
            && is(QStringLiteral("device"), S_IFCHR) && is(QStringLiteral("folder"), S_IFDIR);
    }

    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    enum Rows { SpecialFilesOnly, WithUnopenable };

    // The rows of a table test: "name" (of a path in the folder) and
    // "words", what a message about it says besides the path; with the paths
    // that cannot be opened, when asked for.
    static void addRows(Rows rows = WithUnopenable)
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("folder") << "folder" << "is a folder, not a file";
        QTest::newRow("named pipe") << "fifo" << "is a named pipe (FIFO), not a file";
        QTest::newRow("socket") << "socket" << "is a socket, not a file";
        QTest::newRow("character device") << "device" << "is a character device, not a file";
        if (rows == SpecialFilesOnly)
            return;
        QTest::newRow("missing") << "missing.txt" << "No such file or directory";
        QTest::newRow("folder is a file") << "file/inside.txt" << "Not a directory";
    }

private:
    bool is(const QString& name, mode_t type) const
    {
        struct stat status = {};
        return ::stat(QFile::encodeName(path(name)).constData(), &status) == 0 && (status.st_mode & S_IFMT) == type;
    }

    static void makeSocket(const QString& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(fd); // the socket's file stays
    }

    QTemporaryDir m_dir;
};

// Whether a message names the path, in quotes, and says the row's words.
inline bool saysWhy(const QString& message, const QString& path, const QString& words)
{
    return message.contains(QLatin1Char('"') + path + QLatin1Char('"')) && message.contains(words);
}

// "At once", for a refusal: a call that waits on such a path (the open of a
// named pipe without a writer, a read of a device's bytes without end) never
// returns, and the deadline of the child that runs the row (every child's,
// half the program's CTest time-out) ends it. The clock in the child fails a
// refusal that does return, once it has taken half that deadline: far above
// what the slowest refusal takes on a machine loaded several times over
// (seconds, where it shows a message box in a sanitized build), so that a
// busy machine never fails it.
inline qint64 refusalLimitMs()
{
    return ChildRun::defaultTimeoutMs() / 2;
}

// Started where a call begins: whether it returned at once.
class RefusalClock
{
public:
    RefusalClock() { m_timer.start(); }
    bool wasQuick() const { return m_timer.elapsed() < refusalLimitMs(); }
    QByteArray took() const
    {
        return QByteArray::number(m_timer.elapsed()) + " ms, limit " + QByteArray::number(refusalLimitMs()) + " ms";
    }

private:
    QElapsedTimer m_timer;
};

#define ZEL_VERIFY_AT_ONCE(clock) QVERIFY2((clock).wasQuick(), (clock).took().constData())

// The start of a test over the rows of addRows: in a child with a deadline,
// the paths made, the row's name and path, and the words a message about it says.
#define ZEL_SPECIAL_PATH_ROW(paths, path, words)                                                                       \
    ZEL_RUN_IN_CHILD();                                                                                                \
    QFETCH(QString, name);                                                                                             \
    QFETCH(QString, words);                                                                                            \
    const SpecialPaths paths;                                                                                          \
    QVERIFY(paths.isValid());                                                                                          \
    const QString path = paths.path(name)
