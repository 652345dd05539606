#include "SettingsFile.h"

#include <zel/SharedFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {
namespace SettingsFile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray ownFolderName()
{
    return QByteArray::fromStdString(SharedFile::userCacheFolder());
}

// Writes all bytes at the start of the file and cuts it there, on the disk
// when done; the errno of a failure, or 0.
int replaceContent(int fd, const QByteArray& bytes)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return errno;
    if (const int error = SharedFile::writeAll(fd, bytes.constData(), bytes.size()))
        return error;
    if (::ftruncate(fd, bytes.size()) != 0)
        return errno;
    return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// The process that wrote a draft, from the rest of its name after the start:
// "<pid>-" and the six letters or digits of QTemporaryFile, then nothing or
// what writing the draft adds: ".read" (the draft read back), ".lock"
// (QSettings' lock) or six more after "." or "-" (a temporary file beside
// it). 0 for a name of any other form, which is the user's.
qint64 draftWriter(const QString& rest)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,9})-[A-Za-z0-9]{6}(?:\\.read|\\.lock|[.-][A-Za-z0-9]{6})?$"));
    const QRegularExpressionMatch match = form.match(rest);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

void removeStaleDrafts(const QDir& folder, const QString& start)
{
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(start))
            continue;
        const qint64 writer = draftWriter(name.mid(start.size()));
        if (writer > 0 && !processRuns(writer))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

QString ownFolder(QString* reason)
{
    const QByteArray folder = ownFolderName();
    if (folder.isEmpty()) {
        *reason = QStringLiteral("The user has no cache folder");
        return QString();
    }
    for (int slash = folder.indexOf('/', 1);; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? folder : folder.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            *reason = QStringLiteral("Cannot make \"%1\": %2").arg(QFile::decodeName(part), systemReason(errno));
            return QString();
        }
        if (slash < 0)
            break;
    }
    struct stat status = {};
    if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 022) != 0) {
        *reason = QStringLiteral("\"%1\" is not a folder of the user's own").arg(QFile::decodeName(folder));
        return QString();
    }
    return QFile::decodeName(folder);
}

QString draftPrefix()
{
    return QStringLiteral("settings-%1-").arg(::getpid());
}

QString writeInPlace(const QString& target, const QByteArray& bytes)
{
    const std::string name = QFile::encodeName(target).toStdString();
    struct stat old = {};
    std::string reason;
    const int fd = SharedFile::openLocked(name, O_RDWR, &old, &reason);
    if (fd < 0)
        return QString::fromStdString(reason);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    reason = SharedFile::tellStrandedCopies(name);
    SharedFile::KeptCopy copy;
    if (reason.empty())
        reason = SharedFile::keepCopy(name, old, fd, old.st_size, &copy);
    if (!reason.empty())
        return QString::fromStdString(reason);
    const auto closeCopy = qScopeGuard([&copy] { ::close(copy.fd); });
    const int error = replaceContent(fd, bytes);
    if (error
        && (SharedFile::copyStart(copy.fd, fd, old.st_size) != 0 || ::ftruncate(fd, old.st_size) != 0
            || ::fdatasync(fd) != 0)) {
        // The copy stays: the old content is there alone.
        return QStringLiteral("%1; the old content is in \"%2\"")
            .arg(systemReason(error), QString::fromStdString(copy.name));
    }
    ::unlink(copy.name.c_str());
    return error ? systemReason(error) : QString();
}

QString replaceBy(const QString& target, const QString& draft)
{
    const std::string name = QFile::encodeName(target).toStdString();
    struct stat old = {};
    std::string reason;
    int fd = -1;
    // A file the user may replace but not write takes no write lock: it has no save in place.
    if (::stat(name.c_str(), &old) == 0 && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) {
        fd = SharedFile::openLocked(name, O_WRONLY | O_NONBLOCK, &old, &reason);
        if (fd < 0)
            return QString::fromStdString(reason);
        reason = SharedFile::tellStrandedCopies(name);
    }
    if (reason.empty() && std::rename(QFile::encodeName(draft).constData(), name.c_str()) != 0)
        reason = std::strerror(errno);
    if (fd >= 0)
        ::close(fd); // after the rename: a save waiting for the old file finds the new one
    return QString::fromStdString(reason);
}

void cleanAfterCrash(const QString& target)
{
    const QFileInfo file(target);
    removeStaleDrafts(file.dir(), file.fileName() + QLatin1Char('.') + QStringLiteral("settings-"));
    const QString own = QFile::decodeName(ownFolderName());
    if (!own.isEmpty())
        removeStaleDrafts(QDir(own), QStringLiteral("settings-"));
    // A copy of the old content stays only when a save in place was stopped:
    // the file may hold a mix, which the copy replaces. Only the copies of
    // the library's own name form are taken, and only those of the user or
    // of the file's owner: no one else's file becomes the settings.
    const std::string name = QFile::encodeName(target).toStdString();
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return; // not the user's to mend
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (SharedFile::lockForWriting(fd, 0) != 0 || ::fstat(fd, &status) != 0)
        return; // a save runs now
    std::string newest;
    struct timespec newestTime = {};
    std::vector<std::string> copies;
    for (const std::string& copy : SharedFile::keptCopiesOf(name)) {
        struct stat found = {};
        if (::lstat(copy.c_str(), &found) != 0 || !S_ISREG(found.st_mode)
            || (found.st_uid != ::geteuid() && found.st_uid != status.st_uid))
            continue;
        copies.push_back(copy);
        if (newest.empty() || found.st_mtim.tv_sec > newestTime.tv_sec
            || (found.st_mtim.tv_sec == newestTime.tv_sec && found.st_mtim.tv_nsec > newestTime.tv_nsec)) {
            newest = copy;
            newestTime = found.st_mtim;
        }
    }
    if (copies.empty())
        return;
    QFile copy(QFile::decodeName(QByteArray::fromStdString(newest)));
    if (!copy.open(QIODevice::ReadOnly))
        return;
    const QByteArray old = copy.readAll();
    if (copy.error() != QFileDevice::NoError || replaceContent(fd, old) != 0)
        return;
    for (const std::string& kept : copies)
        ::unlink(kept.c_str());
}

} // namespace SettingsFile
} // namespace zel
