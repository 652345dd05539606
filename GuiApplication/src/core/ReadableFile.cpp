/*
 * Explains to the user why a path cannot be read as a regular file; an empty result means there is
 * no objection. whyNotReadable() first examines the kind of file with stat() and then tries to
 * open it. whatIsNoFile() looks at the kind alone and returns nothing for a path that is empty or
 * cannot be examined.
 */
#include <zel/ReadableFile.h>

#include <zel/QUserMsg.h>

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

QString cannotOpen(const QString& path, int error)
{
    // For a missing file a.txt the result reads: Cannot open "a.txt": No such file or directory,
    // with the system's wording for the error.
    return QUserMsg("Cannot open \"%1\": %2.").arg(path.toStdString()).arg(qt_error_string(error).toStdString());
}

// The message for a path that is no regular file; empty for a regular file.
QString notAFile(const QString& path, mode_t mode)
{
    const char* text = nullptr;
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        text = "\"%1\" is a folder, not a file.";
    else if (S_ISFIFO(mode))
        text = "\"%1\" is a named pipe (FIFO), not a file.";
    else if (S_ISSOCK(mode))
        text = "\"%1\" is a socket, not a file.";
    else if (S_ISCHR(mode))
        text = "\"%1\" is a character device, not a file.";
    else if (S_ISBLK(mode))
        text = "\"%1\" is a block device, not a file.";
    else
        text = "\"%1\" is a special file, not a regular file.";
    return QUserMsg(text).arg(path.toStdString());
}

} // namespace

QString whyNotReadable(const QString& path)
{
    if (path.isEmpty())
        return QUserMsg("No file name was given.");
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // stat() follows symbolic links, so a link to a regular file counts as one, and a link to
    // nothing fails here.
    if (::stat(name.constData(), &status) != 0)
        return cannotOpen(path, errno);
    // Tested before open(), since opening a pipe or a device can block or have side effects.
    const QString special = notAFile(path, status.st_mode);
    if (!special.isEmpty())
        return special;
    // Non-blocking, should the path have become a pipe since the stat.
    int fd = -1;
    // A signal can interrupt open() with EINTR, which says nothing about the file, so the call is
    // repeated.
    do {
        // Opening for real lets the system decide on access. O_CLOEXEC keeps the descriptor from
        // leaking into a program started by another thread meanwhile.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return cannotOpen(path, errno);
    ::close(fd);
    // The answer holds for the moment of the check only; a later open can still fail.
    return QString();
}

QString whatIsNoFile(const QString& path)
{
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return notAFile(path, status.st_mode);
}

} // namespace zel
