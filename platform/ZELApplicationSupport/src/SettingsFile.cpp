#include "SettingsFile.h"

#include <zel/SharedFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {
namespace SettingsFile {

namespace {

const int c_lockWaitMs = 2000; // for another program's save of the file
const char c_keptEnding[] = ".old."; // of a copy of the old content, before a random ending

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
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= written;
    }
    if (::ftruncate(fd, bytes.size()) != 0)
        return errno;
    return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// The start of the names of copies of `target`'s old content: beside it, and in the own folder.
QStringList keptPrefixes(const QString& target)
{
    QStringList prefixes{target + QLatin1String(c_keptEnding)};
    const QString own = QFile::decodeName(ownFolderName());
    if (!own.isEmpty()) {
        QString flat = target;
        flat.replace(QLatin1Char('/'), QLatin1Char('%'));
        const int room = NAME_MAX - int(sizeof c_keptEnding - 1) - 6;
        prefixes << own + QLatin1Char('/') + flat.right(room) + QLatin1String(c_keptEnding);
    }
    return prefixes;
}

QByteArray randomName(const QByteArray& start)
{
    static const char c_letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = start;
    for (int i = 0; i < 6; ++i)
        name += c_letters[QRandomGenerator::global()->bounded(int(sizeof c_letters) - 1)];
    return name;
}

// A whole copy of `bytes`, named after `prefix` with a random ending, which
// shows under its name only once whole where the file system allows; its
// name, or empty with *error.
QString keepCopy(const QString& prefix, const QByteArray& bytes, int* error)
{
    const QByteArray start = QFile::encodeName(prefix);
    const int slash = start.lastIndexOf('/');
    *error = start.size() - slash - 1 + 6 > NAME_MAX ? ENAMETOOLONG : 0;
    if (*error)
        return QString();
    QByteArray kept;
    int fd = ::open(start.left(std::max(slash, 1)).constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    const bool named = fd < 0;
    if (named && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        *error = errno;
    for (int attempt = 0; named && !*error && fd < 0; ++attempt) {
        kept = randomName(start);
        fd = ::open(kept.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            *error = errno;
    }
    if (*error)
        return QString();
    *error = replaceContent(fd, bytes);
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; !named && !*error && kept.isEmpty(); ++attempt) {
        const QByteArray name = randomName(start);
        if (::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            kept = name;
        else if (errno != EEXIST || attempt == 100)
            *error = errno;
    }
    ::close(fd);
    if (*error && named)
        ::unlink(kept.constData());
    return *error ? QString() : QFile::decodeName(kept);
}

// The running process whose drafts these are, from "<pid>-...": false when it no longer runs.
bool writerRuns(const QString& rest)
{
    bool number = false;
    const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&number);
    if (!number || pid <= 0)
        return true; // not a draft of ours
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

void removeStaleDrafts(const QDir& folder, const QString& start)
{
    const QStringList names = folder.entryList({start + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!writerRuns(name.mid(start.size())))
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
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    if (const int error = SharedFile::lockForWriting(file.handle(), c_lockWaitMs))
        return error == EAGAIN ? QStringLiteral("The file is being saved by another program") : systemReason(error);
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    const QStringList prefixes = keptPrefixes(target);
    int error = 0;
    QString kept = keepCopy(prefixes.first(), old, &error);
    if (kept.isEmpty()) {
        QString reason;
        const QString own = ownFolder(&reason);
        if (own.isEmpty())
            return QStringLiteral("Cannot keep the old content: %1").arg(reason);
        kept = keepCopy(prefixes.last(), old, &error);
        if (kept.isEmpty())
            return QStringLiteral("Cannot keep the old content in \"%1\": %2").arg(own, systemReason(error));
    }
    error = replaceContent(file.handle(), bytes);
    if (error && replaceContent(file.handle(), old) != 0)
        return systemReason(error); // the copy stays: the old content is there alone
    QFile::remove(kept);
    return error ? systemReason(error) : QString();
}

void cleanAfterCrash(const QString& target)
{
    const QFileInfo file(target);
    removeStaleDrafts(file.dir(), file.fileName() + QLatin1Char('.') + QStringLiteral("settings-"));
    const QString own = QFile::decodeName(ownFolderName());
    if (!own.isEmpty())
        removeStaleDrafts(QDir(own), QStringLiteral("settings-"));
    // A copy of the old content stays only when a save in place was stopped:
    // the file may hold a mix, which the copy replaces.
    QFileInfoList copies;
    for (const QString& prefix : keptPrefixes(target)) {
        const QFileInfo start(prefix);
        const QFileInfoList found =
            start.dir().entryInfoList({start.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Time);
        copies += found;
    }
    if (copies.isEmpty())
        return;
    QFile written(target);
    if (!written.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        || SharedFile::lockForWriting(written.handle(), 0) != 0)
        return; // a save runs now, or the file is not the user's to mend
    std::sort(copies.begin(), copies.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QFile newest(copies.first().filePath());
    if (!newest.open(QIODevice::ReadOnly))
        return;
    const QByteArray old = newest.readAll();
    if (newest.error() != QFileDevice::NoError || replaceContent(written.handle(), old) != 0)
        return;
    for (const QFileInfo& copy : qAsConst(copies))
        QFile::remove(copy.filePath());
}

} // namespace SettingsFile
} // namespace zel
