#include <zel/FileSaver.h>
#include <zel/SaveRecord.h>
#include <zel/SharedFile.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace zel {

namespace {

const int c_maxLinkHops = 40; // as the system follows them in a path
const int c_endingSize = 7; // of a new file's name beside the old one: ".XXXXXX"

QString systemReason(int error)
{
    return qt_error_string(error);
}

int openRetrying(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Content on its way to the disk: a failure here is one of the save.
int syncData(int fd)
{
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0; // a file system or device that keeps nothing to sync
    return errno;
}

int closeChecked(int& fd)
{
    const int result = ::close(fd);
    fd = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
}

// The name a save must write: symbolic links followed to the end of their
// chain, which may not exist yet. False with *error for a loop or an
// unreadable link.
bool followLinks(QByteArray name, QByteArray* target, int* error)
{
    for (int hop = 0; hop <= c_maxLinkHops; ++hop) {
        struct stat status = {};
        if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            *target = name;
            return true;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), link.data(), std::size_t(link.size()));
        if (size < 0) {
            *error = errno;
            return false;
        }
        link.truncate(int(size));
        const int slash = name.lastIndexOf('/');
        name = link.startsWith('/') || slash < 0 ? link : name.left(slash + 1) + link;
    }
    *error = ELOOP;
    return false;
}

// The folder a file's name lies in.
QByteArray folderOf(const QByteArray& name)
{
    const int slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : name.left(std::max(slash, 1));
}

// The random ending of a new file's name beside another: ".XXXXXX".
QByteArray randomEnding()
{
    static const char c_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray ending(1, '.');
    for (int i = 1; i < c_endingSize; ++i)
        ending += c_letters[QRandomGenerator::global()->bounded(int(sizeof c_letters) - 1)];
    return ending;
}

// Records the new file `fd`, named or about to be named `name`, as a draft
// of the save, so that a start after a crash removes it. A save goes on
// without a record where none can be written: the name is then the only
// trace of a crash, which nothing takes for the library's.
SaveRecord::Record recordDraft(int fd, const QByteArray& name)
{
    SaveRecord::Record record;
    record.kind = SaveRecord::Record::Kind::Draft;
    struct stat made = {};
    if (::fstat(fd, &made) != 0)
        return record;
    record.kept = SaveRecord::itemOf(name.toStdString(), made);
    if (SaveRecord::write(&record) != 0)
        record.name.clear();
    return record;
}

// A new file beside `name`, created for writing with `mode` (before the
// umask): without a name until it is given one, where the file system
// allows, so that nothing of it shows before the commit; a named one is
// recorded in *record. -1 with errno when the folder takes no new file or
// `name` leaves no room for the ending.
int createBeside(const QByteArray& name, mode_t mode, QByteArray* named, SaveRecord::Record* record)
{
    const int slash = name.lastIndexOf('/');
    if (name.size() - slash - 1 + c_endingSize > NAME_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = openRetrying(folderOf(name), O_WRONLY | O_TMPFILE, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = name + randomEnding();
        const int made = openRetrying(candidate, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (made >= 0) {
            *named = candidate;
            *record = recordDraft(made, candidate);
        }
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file a name beside `name`, recorded in *record before
// it has it; the errno of a failure, or 0.
int nameBeside(int fd, const QByteArray& name, QByteArray* named, SaveRecord::Record* record)
{
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = name + randomEnding();
        *record = recordDraft(fd, candidate);
        if (::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0) {
            *named = candidate;
            return 0;
        }
        const int error = errno;
        SaveRecord::close(*record);
        *record = SaveRecord::Record();
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

} // namespace

// One of four ways to write the file:
// - Replace: a new file beside the old one takes its place on commit, the old
//   one locked until then;
// - InPlace: the old file itself is written under a lock, its content kept in
//   a named copy until the commit, which a crash leaves to be found;
// - NewFile: a file that did not exist is written under its name, removed on failure;
// - Device: written directly, nothing to keep.
class FileSaver::Target
{
public:
    enum class Kind { Replace, InPlace, NewFile, Device };

    ~Target() { abandon(); }

    // The reason why the file cannot be opened for the save; empty once it is.
    QString open(const QString& fileName);
    int write(const char* data, qint64 size) { return SharedFile::writeAll(m_fd, data, size, &m_written); }
    // The errno of a failure, after which the save is undone; 0 once the content is in place.
    int commit();
    // Undoes what the save did: the old file as it was, no new file left.
    void abandon();
    // The copy that holds the old content after a failure that could not put it back.
    QString leftCopy() const { return QFile::decodeName(m_leftCopy); }

private:
    QString openExisting(const struct stat& old);
    bool takesItsPlace(const struct stat& old);
    QString openInPlace(int fd, const struct stat& old);
    QString keepOldContent(const struct stat& old);
    int putBackOldContent();
    void dropNewFile();
    void removeNewFile();

    Kind m_kind = Kind::Device;
    int m_fd = -1;
    int m_lockFd = -1;     // replace: the old file, locked until the new one takes its place
    SharedFile::KeptCopy m_kept; // in place: the old content, until the save is done
    QByteArray m_leftCopy; // the copy left after a failure
    QByteArray m_name;     // the file the content is for
    QByteArray m_newName;  // the file made for the save, when there is one
    SaveRecord::Record m_newRecord; // the record of a new file beside the old one, while it has a name
    int64_t m_oldSize = 0;
    int64_t m_written = 0;
    bool m_truncated = false;
    bool m_done = false;   // committed or undone: nothing left to undo
};

QString FileSaver::Target::open(const QString& fileName)
{
    int error = 0;
    if (!followLinks(QFile::encodeName(fileName), &m_name, &error))
        return systemReason(error);
    struct stat old = {};
    if (::stat(m_name.constData(), &old) == 0)
        return openExisting(old);
    if (errno != ENOENT)
        return systemReason(errno);
    // Written beside the name where the folder allows, so that a failure
    // leaves nothing under the name while it is written.
    m_kind = Kind::Replace;
    m_fd = createBeside(m_name, 0666, &m_newName, &m_newRecord);
    if (m_fd >= 0)
        return QString();
    m_kind = Kind::NewFile;
    m_fd = openRetrying(m_name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (m_fd < 0)
        return systemReason(errno);
    m_newName = m_name;
    return QString();
}

QString FileSaver::Target::openExisting(const struct stat& old)
{
    // A named pipe would hold the save until something reads it; a socket takes no content.
    if (S_ISFIFO(old.st_mode))
        return QStringLiteral("Is a named pipe (FIFO), not a file");
    if (S_ISSOCK(old.st_mode))
        return QStringLiteral("Is a socket, not a file");
    if (S_ISDIR(old.st_mode))
        return systemReason(EISDIR);
    // A new file put in a device's place would replace the node itself.
    if (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode)) {
        m_kind = Kind::Device;
        m_fd = openRetrying(m_name, O_WRONLY);
        return m_fd >= 0 ? QString() : systemReason(errno);
    }
    // Saved only where the user may write the file itself, under its lock for
    // either way of writing it: one save of the file at a time.
    struct stat locked = {};
    std::string reason;
    const int fd = SharedFile::openLocked(m_name.toStdString(), O_WRONLY | O_NONBLOCK, &locked, &reason);
    if (fd < 0)
        return QString::fromStdString(reason);
    reason = SharedFile::tellStrandedSaves(locked);
    if (!reason.empty()) {
        ::close(fd);
        return QString::fromStdString(reason);
    }
    // Other names would be left with the old content.
    if (locked.st_nlink > 1 || !takesItsPlace(locked))
        return openInPlace(fd, locked);
    m_lockFd = fd;
    return QString();
}

// Whether a new file beside the old one, made the same as it to its users,
// can take its place: the same owner, group, extended attributes (its
// access-control list among them) and mode. Without one, nothing is left.
bool FileSaver::Target::takesItsPlace(const struct stat& old)
{
    m_kind = Kind::Replace;
    m_fd = createBeside(m_name, 0600, &m_newName, &m_newRecord);
    if (m_fd < 0)
        return false;
    struct stat made = {};
    if (::fstat(m_fd, &made) != 0) {
        dropNewFile();
        return false;
    }
    const uid_t owner = made.st_uid == old.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t group = made.st_gid == old.st_gid ? gid_t(-1) : old.st_gid;
    // The mode last: a change of owner clears the set-user and set-group
    // bits, and a copied list sets the group bits from its mask, which the
    // old mode's group bits are.
    if (((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(m_fd, owner, group) != 0)
        || SharedFile::copyAttributes(m_name.constData(), m_fd) != 0 || ::fchmod(m_fd, old.st_mode & 07777) != 0) {
        dropNewFile();
        return false;
    }
    return true;
}

void FileSaver::Target::dropNewFile()
{
    ::close(m_fd);
    m_fd = -1;
    removeNewFile();
    m_newName.clear();
}

// The new file's name goes while it is still the new file where a record
// names it (a new file of the name of the user's own has none), then the record.
void FileSaver::Target::removeNewFile()
{
    if (!m_newName.isEmpty() && (m_newRecord.name.empty() || SaveRecord::stillNames(m_newRecord.kept)))
        ::unlink(m_newName.constData());
    SaveRecord::close(m_newRecord);
    m_newRecord = SaveRecord::Record();
}

QString FileSaver::Target::openInPlace(int fd, const struct stat& old)
{
    m_kind = Kind::InPlace;
    m_fd = fd;
    if (::fcntl(m_fd, F_SETFL, 0) != 0)
        return systemReason(errno);
    m_oldSize = old.st_size;
    return keepOldContent(old); // on failure nothing is written: the destructor only closes
}

// In a copy that the save's record names, read from the locked file: see
// SharedFile::keepCopy. The reason of a failure names each place tried.
QString FileSaver::Target::keepOldContent(const struct stat& old)
{
    const int source = openRetrying("/proc/self/fd/" + QByteArray::number(m_fd), O_RDONLY | O_NONBLOCK);
    if (source < 0)
        return systemReason(errno);
    const std::string reason = SharedFile::keepCopy(m_name.toStdString(), old, source, m_oldSize, &m_kept);
    ::close(source);
    return QString::fromStdString(reason);
}

int FileSaver::Target::commit()
{
    m_done = true;
    int error = 0;
    if (m_kind == Kind::InPlace && m_written < m_oldSize) {
        m_truncated = true;
        if (::ftruncate(m_fd, m_written) != 0)
            error = errno;
    }
    if (!error && m_kind != Kind::Device)
        error = syncData(m_fd);
    if (!error && m_kind == Kind::Replace && m_newName.isEmpty())
        error = nameBeside(m_fd, m_name, &m_newName, &m_newRecord);
    if (!error) // the new content is whole: the copy goes, under the lock
        SharedFile::dropCopy(&m_kept);
    if (!error)
        error = closeChecked(m_fd);
    if (!error && m_kind == Kind::Replace && ::rename(m_newName.constData(), m_name.constData()) != 0)
        error = errno;
    if (!error) {
        SaveRecord::close(m_newRecord); // the new file is the file now
        m_newRecord = SaveRecord::Record();
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the new file in place: a save waiting on the old one finds it
    m_lockFd = -1;
    if (error) {
        m_done = false;
        abandon();
        return error;
    }
    return 0;
}

void FileSaver::Target::abandon()
{
    if (m_done)
        return;
    m_done = true;
    // The copy stays where the old content could not be put back; the
    // user is told where it is, and the record goes either way.
    const bool changed = m_written > 0 || m_truncated;
    if (m_kind == Kind::InPlace && changed && m_kept.fd >= 0 && putBackOldContent() == 0)
        (void)syncData(m_fd);
    else if (changed && m_kept.fd >= 0)
        m_leftCopy = QByteArray::fromStdString(m_kept.name);
    if (m_leftCopy.isEmpty())
        SharedFile::dropCopy(&m_kept);
    else
        SharedFile::leaveCopy(&m_kept);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    removeNewFile();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

// The bytes written over the old content get it back; those past its end go.
int FileSaver::Target::putBackOldContent()
{
    if (m_fd < 0)
        m_fd = openRetrying(m_name, O_WRONLY);
    if (m_fd < 0)
        return errno;
    const int64_t written = m_truncated ? m_oldSize : std::min(m_written, m_oldSize);
    if (const int error = SharedFile::copyStart(m_kept.fd, m_fd, written))
        return error;
    return m_written > m_oldSize && ::ftruncate(m_fd, m_oldSize) != 0 ? errno : 0;
}

FileSaver::FileSaver(const QString& fileName)
    : m_target(std::make_unique<Target>())
{
    fail(m_target->open(fileName)); // on failure, later writes and the commit do nothing
}

FileSaver::~FileSaver() = default; // an uncommitted save is undone

bool FileSaver::write(const char* data, qint64 size)
{
    // A short write (the file system full, the size limit reached) is followed
    // by one for the rest, which fails with the system's reason.
    if (!hasError()) {
        if (const int error = m_target->write(data, size)) {
            m_target->abandon();
            fail(systemReason(error));
        }
    }
    return !hasError();
}

bool FileSaver::write(const QByteArray& data)
{
    return write(data.constData(), data.size());
}

bool FileSaver::commit()
{
    if (hasError())
        return false;
    if (const int error = m_target->commit())
        fail(systemReason(error));
    return !hasError();
}

void FileSaver::fail(const QString& reason)
{
    const QString copy = m_target->leftCopy();
    if (m_error.isEmpty())
        m_error = copy.isEmpty() ? reason : QStringLiteral("%1; the old content is in \"%2\"").arg(reason, copy);
}

bool FileSaver::save(const QString& fileName, const QByteArray& data, QString* reason)
{
    FileSaver file(fileName);
    file.write(data);
    const bool saved = file.commit();
    if (!saved && reason)
        *reason = file.errorString();
    return saved;
}

bool FileSaver::saveImage(const QString& fileName, const QImage& image, const char* format, QString* reason)
{
    // Encoded whole first: an image writer stopped by a failing device leaves no clear reason.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format ? QByteArray(format) : QFileInfo(fileName).suffix().toLatin1());
    if (!writer.write(image)) {
        if (reason)
            *reason = writer.errorString();
        return false;
    }
    return save(fileName, bytes, reason);
}

} // namespace zel
