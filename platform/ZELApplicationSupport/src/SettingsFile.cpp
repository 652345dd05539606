#include "SettingsFile.h"

#include <zel/SharedFile.h>

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {
namespace SettingsFile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString fromStd(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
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

// Removes a draft the record names, while it is still that file or folder: a
// folder with what lies in it, which is the save's alone.
void removeDraft(const SaveRecord::Item& draft)
{
    struct stat status = {};
    if (!SaveRecord::stillNames(draft) || ::lstat(draft.path.c_str(), &status) != 0)
        return;
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(draft.path.c_str());
        return;
    }
    if (DIR* folder = ::opendir(draft.path.c_str())) {
        while (const dirent* entry = ::readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(::dirfd(folder), entry->d_name, 0);
        }
        ::closedir(folder);
    }
    ::rmdir(draft.path.c_str());
}

QByteArray randomEnding()
{
    static const char c_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray ending(".");
    for (int i = 0; i < 6; ++i)
        ending += c_letters[QRandomGenerator::global()->bounded(int(sizeof c_letters) - 1)];
    return ending;
}

// Gives the new file the old one's owner, group, extended attributes (its
// access-control list among them) and mode, so that it can fully take its
// place: false where it cannot.
bool takesOldFilesPlace(const QByteArray& target, int fd, const struct stat& old)
{
    struct stat made = {};
    if (::fstat(fd, &made) != 0)
        return false;
    const uid_t owner = made.st_uid == old.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t group = made.st_gid == old.st_gid ? gid_t(-1) : old.st_gid;
    // The mode last: a copied list sets the group bits from its mask, which the old mode's group bits are.
    return ((owner == uid_t(-1) && group == gid_t(-1)) || ::fchown(fd, owner, group) == 0)
           && SharedFile::copyAttributes(target.constData(), fd) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A new file beside the target, without a name until it takes the old one's
// place; -1 where the folder takes no unnamed file.
int createUnnamedBeside(const QByteArray& target)
{
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(std::max(slash, 1));
    if (target.size() - slash - 1 + 7 > NAME_MAX)
        return -1;
    return ::open(folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
}

// Names the new file beside the target, recorded first, and puts it in the
// target's place; the errno of a failure, or 0. Nothing of it stays on failure.
int putInPlace(int fd, const QByteArray& target)
{
    struct stat made = {};
    if (::fstat(fd, &made) != 0)
        return errno;
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    SaveRecord::Record record;
    record.kind = SaveRecord::Record::Kind::Draft;
    for (int attempt = 0; attempt < 100; ++attempt) {
        record.kept = SaveRecord::itemOf((target + randomEnding()).toStdString(), made);
        if (const int error = SaveRecord::write(&record))
            return error;
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, record.kept.path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        const int error = errno;
        SaveRecord::close(record);
        record.name.clear();
        if (error != EEXIST)
            return error;
    }
    if (record.name.empty())
        return EEXIST;
    const int error = std::rename(record.kept.path.c_str(), target.constData()) == 0 ? 0 : errno;
    if (error)
        removeDraft(record.kept);
    SaveRecord::close(record);
    return error;
}

} // namespace

DraftFolder::DraftFolder()
{
    int error = 0;
    const std::string records = SaveRecord::recordsFolder(&error);
    if (error) {
        const std::string state = SaveRecord::userStateFolder();
        m_reason = QStringLiteral("Cannot make a draft in \"%1\": %2")
                       .arg(state.empty() ? QStringLiteral("~/.local/state/Tarvo") : fromStd(state), systemReason(error));
        return;
    }
    std::string folder = SaveRecord::userStateFolder() + "/draft-XXXXXX";
    struct stat made = {};
    if (!::mkdtemp(&folder[0]) || ::lstat(folder.c_str(), &made) != 0) {
        m_reason = QStringLiteral("Cannot make a draft in \"%1\": %2")
                       .arg(fromStd(SaveRecord::userStateFolder()), systemReason(errno));
        return;
    }
    m_record.kind = SaveRecord::Record::Kind::Draft;
    m_record.kept = SaveRecord::itemOf(folder, made);
    if (const int failed = SaveRecord::write(&m_record)) {
        ::rmdir(folder.c_str());
        m_reason = QStringLiteral("Cannot record the draft in \"%1\": %2").arg(fromStd(records), systemReason(failed));
        return;
    }
    m_path = fromStd(folder);
}

DraftFolder::~DraftFolder()
{
    if (m_path.isEmpty())
        return;
    removeDraft(m_record.kept);
    SaveRecord::close(m_record);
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
    reason = SharedFile::tellStrandedSaves(old);
    SharedFile::KeptCopy copy;
    if (reason.empty())
        reason = SharedFile::keepCopy(name, old, fd, old.st_size, &copy);
    if (!reason.empty())
        return QString::fromStdString(reason);
    const int error = replaceContent(fd, bytes);
    if (error
        && (SharedFile::copyStart(copy.fd, fd, old.st_size) != 0 || ::ftruncate(fd, old.st_size) != 0
            || ::fdatasync(fd) != 0)) {
        // The copy stays: the old content is there alone.
        const QString where = fromStd(copy.name);
        SharedFile::leaveCopy(&copy);
        return QStringLiteral("%1; the old content is in \"%2\"").arg(systemReason(error), where);
    }
    SharedFile::dropCopy(&copy);
    return error ? systemReason(error) : QString();
}

QString replaceBy(const QString& target, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(target);
    struct stat old = {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    // A file the user may replace but not write takes no write lock: it has no save in place.
    const bool lockable = exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
    if (exists && old.st_nlink > 1)
        return writeInPlace(target, bytes); // other names would be left with the old content
    const int fd = createUnnamedBeside(name);
    if (fd < 0)
        return writeInPlace(target, bytes);
    const auto closeNew = qScopeGuard([fd] { ::close(fd); });
    if (const int error = SharedFile::writeAll(fd, bytes.constData(), bytes.size()))
        return systemReason(error);
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return systemReason(errno);
    if (exists && !takesOldFilesPlace(name, fd, old))
        return writeInPlace(target, bytes);
    std::string reason;
    int lock = -1;
    if (lockable) {
        lock = SharedFile::openLocked(name.toStdString(), O_WRONLY | O_NONBLOCK, &old, &reason);
        if (lock < 0)
            return QString::fromStdString(reason);
        reason = SharedFile::tellStrandedSaves(old);
    }
    if (reason.empty()) {
        if (const int error = putInPlace(fd, name))
            reason = std::strerror(error);
    }
    if (lock >= 0)
        ::close(lock); // after the rename: a save waiting for the old file finds the new one
    return QString::fromStdString(reason);
}

namespace {

// Puts back the settings' old content from the copy that their stopped save
// in place left, under the lock on the file; the copy and the record go once
// it is back. What was done, or empty.
QString putBackSettings(const std::string& name, const std::vector<SaveRecord::Record>& records)
{
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QString(); // not the user's to mend
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (SharedFile::lockForWriting(fd, 0) != 0 || ::fstat(fd, &status) != 0)
        return QString(); // a save runs now: the next save tells the copy
    const SaveRecord::Record* stopped = nullptr; // the newest of their saves that did not end
    for (const SaveRecord::Record& record : records) {
        if (record.kind == SaveRecord::Record::Kind::Copy && record.file.device == uint64_t(status.st_dev)
            && record.file.inode == uint64_t(status.st_ino))
            stopped = &record;
    }
    if (!stopped)
        return QString();
    if (!SaveRecord::stillNames(stopped->kept)) {
        SaveRecord::close(*stopped); // no copy was named: the file was never written
        return QString();
    }
    QFile copy(fromStd(stopped->kept.path));
    if (!copy.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray old = copy.readAll();
    if (copy.error() != QFileDevice::NoError || replaceContent(fd, old) != 0)
        return QString();
    if (SaveRecord::stillNames(stopped->kept))
        ::unlink(stopped->kept.path.c_str());
    SaveRecord::close(*stopped);
    return QStringLiteral("The last save of the settings file \"%1\" did not end: its old content is put back from \"%2\"")
        .arg(fromStd(name), fromStd(stopped->kept.path));
}

} // namespace

QStringList cleanAfterCrash(const QString& target)
{
    QStringList told;
    const std::string name = QFile::encodeName(target).toStdString();
    const QString putBack = putBackSettings(name, SaveRecord::stranded());
    if (!putBack.isEmpty())
        told << putBack;
    struct stat settings = {};
    const bool hasSettings = ::stat(name.c_str(), &settings) == 0;
    for (const SaveRecord::Record& record : SaveRecord::stranded()) {
        if (record.kind == SaveRecord::Record::Kind::Draft) {
            removeDraft(record.kept);
            SaveRecord::close(record);
            continue;
        }
        // The settings' own copy that could not be put back now waits for
        // their next save, which tells it, or the next start.
        if (hasSettings && record.file.device == uint64_t(settings.st_dev)
            && record.file.inode == uint64_t(settings.st_ino))
            continue;
        // Another save's copy: told once, whoever tells it first.
        if (SaveRecord::close(record) && SaveRecord::stillNames(record.kept))
            told << QStringLiteral("An earlier save of \"%1\" did not end: its old content is in \"%2\", and the file "
                                   "may hold a mix of two versions")
                        .arg(fromStd(record.file.path), fromStd(record.kept.path));
    }
    return told;
}

} // namespace SettingsFile
} // namespace zel
