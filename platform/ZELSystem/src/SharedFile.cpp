#include "zel/SharedFile.h"

#include "CopyReaders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zel {
namespace SharedFile {

namespace {

// The names of a file's extended attributes, of the file `fd` or else the
// one named; false with errno when they cannot be listed.
bool attributeNames(const char* name, int fd, std::vector<std::string>* names)
{
    names->clear();
    for (;;) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(name, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them: the file has none
        std::string list(std::size_t(size), '\0');
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, &list[0], list.size()) : ::listxattr(name, &list[0], list.size());
        if (got < 0 && errno == ERANGE)
            continue; // grown meanwhile
        if (got < 0)
            return false;
        for (std::size_t start = 0; start < std::size_t(got);) {
            const std::size_t end = std::min(list.find('\0', start), std::size_t(got));
            if (end > start)
                names->push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return true;
    }
}

// One attribute's value; false with errno.
bool attributeValue(const char* name, int fd, const std::string& attribute, std::string* value)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, attribute.c_str(), nullptr, 0)
                                     : ::getxattr(name, attribute.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value->assign(std::size_t(size), '\0');
        const ssize_t got = fd >= 0 ? ::fgetxattr(fd, attribute.c_str(), &(*value)[0], value->size())
                                    : ::getxattr(name, attribute.c_str(), &(*value)[0], value->size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value->resize(std::size_t(got));
        return true;
    }
}

bool isUsableBase(const char* folder)
{
    return folder && folder[0] == '/' && folder[1] != '\0';
}

const char c_keptEnding[] = ".old."; // of a copy's name, before its random ending
// What the user can do when no copy can be kept.
const char c_adviceOwn[] = ". Save it under another name, or in a folder you can write";
const char c_adviceOther[] = ". Save it under another name, or in a folder you can write, or ask the file's owner to save it";
const int c_randomSize = 6;          // letters or digits at the end of a copy's name
const std::size_t c_copyBlock = std::size_t(1) << 20;

std::string systemReason(int error)
{
    return std::strerror(error);
}

std::string randomLetters()
{
    static const char c_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()}; // saves may run on several threads
    std::uniform_int_distribution<int> pick(0, int(sizeof c_letters) - 2);
    std::string letters;
    for (int i = 0; i < c_randomSize; ++i)
        letters += c_letters[pick(generator)];
    return letters;
}

std::string folderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string(".") : name.substr(0, std::max<std::size_t>(slash, 1));
}

std::string baseOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return isUsableBase(folder) ? std::string(folder) : std::string("/tmp");
}

// Where copies of the file's old content lie, in the order they are made:
// each a folder and the start of a copy's name in it.
struct Place
{
    std::string folder;
    std::string start;
    bool own = false;    // the user's own folder, made when missing
    bool shared = false; // a folder everyone may add to: copies there are the user's alone
    int missing = 0;     // the errno that stands for a folder that cannot be named
};

std::vector<Place> placesOf(const std::string& name)
{
    std::string whole = name;
    if (whole.empty() || whole[0] != '/') {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here))
            whole = std::string(here) + '/' + whole;
    }
    std::replace(whole.begin(), whole.end(), '/', '%');
    const std::size_t room = NAME_MAX - (sizeof c_keptEnding - 1) - c_randomSize;
    const std::string flat = whole.size() > room ? whole.substr(whole.size() - room) : whole;
    const std::string cache = userCacheFolder();
    return {{folderOf(name), baseOf(name), false, false, 0},
            {cache.empty() ? std::string("~/.cache/Tarvo/kept") : cache + "/kept", flat, true, false,
             cache.empty() ? ENOENT : 0},
            {temporaryFolder(), flat, false, true, 0}};
}

// Removes the file the item names while it is still that file.
void removeIfStill(const SaveRecord::Item& item)
{
    if (SaveRecord::stillNames(item))
        ::unlink(item.path.c_str());
}

// Names the unnamed copy beside the others of `start`, its record written
// first: a record always names the copy before the copy has that name.
int nameCopy(int fd, const std::string& start, SaveRecord::Record* record)
{
    struct stat made = {};
    if (::fstat(fd, &made) != 0)
        return errno;
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        record->kept = SaveRecord::itemOf(start + randomLetters(), made);
        if (const int error = SaveRecord::write(record))
            return error;
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, record->kept.path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int error = errno;
        SaveRecord::close(*record);
        record->name.clear();
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// A file system without unnamed files: the copy is made under its name,
// recorded before anything is written to it. -1 with errno.
int makeNamedCopy(const std::string& start, SaveRecord::Record* record)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = start + randomLetters();
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat made = {};
        int error = ::fstat(fd, &made) == 0 ? 0 : errno;
        if (!error) {
            record->kept = SaveRecord::itemOf(name, made);
            error = SaveRecord::write(record);
        }
        if (!error)
            return fd;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

// A copy in the folder of `place`; the errno of a failure, or 0.
int keepIn(const Place& place, const std::string& name, const struct stat& file, int source, int64_t size,
           KeptCopy* copy)
{
    if (place.start.size() + (sizeof c_keptEnding - 1) + c_randomSize > NAME_MAX)
        return ENAMETOOLONG;
    const std::string start = place.folder + '/' + place.start + c_keptEnding;
    SaveRecord::Record record;
    record.kind = SaveRecord::Record::Kind::Copy;
    record.file = SaveRecord::itemOf(name, file);
    int fd = ::open(place.folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    const bool unnamed = fd >= 0;
    if (!unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    if (!unnamed)
        fd = makeNamedCopy(start, &record);
    if (fd < 0)
        return errno;
    // Its readers before its content: nothing of it is ever wider.
    int error = place.own || place.shared ? CopyReaders::giveOwnerAlone(fd) : CopyReaders::giveFilesReaders(fd, source, file);
    // Not synced: the copy is for a save that its process's end stops; the
    // disk's own failures are the file system's to survive.
    if (!error)
        error = copyStart(source, fd, size);
    if (!error && unnamed)
        error = nameCopy(fd, start, &record);
    if (error) {
        ::close(fd);
        if (!record.name.empty()) {
            removeIfStill(record.kept);
            SaveRecord::close(record);
        }
        return error;
    }
    copy->fd = fd;
    copy->name = record.kept.path;
    copy->record = record;
    return 0;
}

} // namespace

int copyAttributes(const char* from, int to)
{
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!attributeNames(from, -1, &wanted) || !attributeNames(nullptr, to, &present))
        return errno;
    for (const std::string& attribute : present) {
        if (std::find(wanted.begin(), wanted.end(), attribute) == wanted.end()
            && ::fremovexattr(to, attribute.c_str()) != 0)
            return errno;
    }
    std::string value;
    std::string already;
    for (const std::string& attribute : wanted) {
        if (!attributeValue(from, -1, attribute, &value))
            return errno;
        if (attributeValue(nullptr, to, attribute, &already) && already == value)
            continue;
        if (::fsetxattr(to, attribute.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
    }
    return 0;
}

int writeAll(int fd, const char* data, int64_t size, int64_t* done)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= written;
        if (done)
            *done += written;
    }
    return 0;
}

int copyStart(int from, int to, int64_t size)
{
    loff_t in = 0;
    loff_t out = 0;
    while (size > 0) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, std::size_t(std::min<int64_t>(size, 1 << 30)), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break; // copied here below
        if (copied <= 0)
            return copied < 0 ? errno : EIO; // the source is shorter than what it is to give
        size -= copied;
    }
    if (size == 0)
        return 0;
    if (::lseek(from, in, SEEK_SET) < 0 || ::lseek(to, out, SEEK_SET) < 0)
        return errno;
    std::vector<char> block(c_copyBlock);
    while (size > 0) {
        const ssize_t got = ::read(from, block.data(), std::size_t(std::min<int64_t>(size, int64_t(block.size()))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        if (const int error = writeAll(to, block.data(), got))
            return error;
        size -= got;
    }
    return 0;
}

int lockForWriting(int fd, int waitMs)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    timespec start = {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    long pauseNs = 1000000;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
            return 0;
        if (errno != EAGAIN && errno != EACCES)
            return errno;
        timespec now = {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 >= waitMs)
            return EAGAIN;
        const timespec pause = {0, pauseNs};
        ::nanosleep(&pause, nullptr);
        pauseNs = std::min(pauseNs * 2, 20000000L);
    }
}

std::string lockWithReason(int fd, int waitMs)
{
    const int error = lockForWriting(fd, waitMs);
    if (error != EAGAIN)
        return error ? systemReason(error) : std::string();
    struct flock holder = {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &holder) == 0 && holder.l_type == F_RDLCK)
        return "The file is locked by another program";
    return "The file is being saved by another program";
}

int openLocked(const std::string& name, int flags, struct stat* status, std::string* reason)
{
    // A save that replaced the file while this one waited leaves the lock on
    // a file no longer under the name: the new one is locked instead.
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = -1;
        do {
            fd = ::open(name.c_str(), flags | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            *reason = systemReason(errno);
            return -1;
        }
        *reason = lockWithReason(fd, c_saveLockWaitMs);
        struct stat now = {};
        if (reason->empty() && ::fstat(fd, status) != 0)
            *reason = systemReason(errno);
        if (!reason->empty()) {
            ::close(fd);
            return -1;
        }
        if (::stat(name.c_str(), &now) == 0 && now.st_dev == status->st_dev && now.st_ino == status->st_ino)
            return fd;
        ::close(fd);
    }
    *reason = "The file is being saved by another program";
    return -1;
}

std::string keepCopy(const std::string& name, const struct stat& status, int source, int64_t size, KeptCopy* copy)
{
    int error = 0;
    SaveRecord::recordsFolder(&error); // made before anything else
    const bool another = status.st_uid != ::geteuid();
    if (error) {
        const std::string state = SaveRecord::userStateFolder();
        return "The save of \"" + name + "\" cannot be recorded in \"" + (state.empty() ? "~/.local/state/Tarvo" : state)
               + "\" (" + systemReason(error) + "), which writing the file in place needs" + (another ? c_adviceOther : c_adviceOwn);
    }
    std::string reason = "Cannot keep the old content";
    const std::vector<Place> places = placesOf(name);
    for (const Place& place : places) {
        error = place.missing;
        if (!error && place.own)
            error = makeOwnFolder(place.folder);
        if (!error)
            error = keepIn(place, name, status, source, size, copy);
        if (!error)
            return std::string();
        // Another user's file: a copy anywhere but beside it is out of its
        // owner's reach, who would find a mixed file and no old content.
        if (&place == &places.front() && another)
            return "The old content of \"" + name + "\" could be kept only where the file's owner cannot read it: \""
                   + place.folder + "\" takes no copy (" + systemReason(error) + ')' + c_adviceOther;
        reason += (&place == &places.front() ? " in \"" : "; in \"") + place.folder + "\": " + systemReason(error);
    }
    return reason + c_adviceOwn;
}

void dropCopy(KeptCopy* copy)
{
    if (copy->fd >= 0) {
        if (!copy->name.empty())
            removeIfStill(copy->record.kept);
        ::close(copy->fd);
    }
    if (!copy->record.name.empty())
        SaveRecord::close(copy->record);
    *copy = KeptCopy();
}

void leaveCopy(KeptCopy* copy)
{
    if (copy->fd >= 0)
        ::close(copy->fd);
    if (!copy->record.name.empty())
        SaveRecord::close(copy->record);
    *copy = KeptCopy();
}

std::string tellStrandedSaves(const struct stat& file)
{
    std::string where;
    for (const SaveRecord::Record& record : SaveRecord::stranded()) {
        if (record.kind != SaveRecord::Record::Kind::Copy || record.file.device != uint64_t(file.st_dev)
            || record.file.inode != uint64_t(file.st_ino))
            continue;
        // Closed first: of two processes, the one that closes it tells it.
        if (SaveRecord::close(record) && SaveRecord::stillNames(record.kept))
            where += (where.empty() ? "\"" : ", \"") + record.kept.path + '"';
    }
    if (where.empty())
        return std::string();
    return "An earlier save of the file did not end: its old content is in " + where
           + ", and the file may hold a mix of two versions. Saving again writes over the file";
}

std::string userCacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (isUsableBase(cache))
        return std::string(cache) + "/Tarvo";
    const char* home = std::getenv("HOME");
    if (!isUsableBase(home)) {
        const passwd* account = ::getpwuid(::geteuid());
        home = account ? account->pw_dir : nullptr;
    }
    return isUsableBase(home) ? std::string(home) + "/.cache/Tarvo" : std::string();
}

int makeOwnFolder(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat status = {};
    if (::lstat(folder.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return status.st_uid == ::geteuid() && (status.st_mode & 022) == 0 ? 0 : EACCES;
}

} // namespace SharedFile
} // namespace zel
