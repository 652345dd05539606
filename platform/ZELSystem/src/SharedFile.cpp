#include "zel/SharedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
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

} // namespace SharedFile
} // namespace zel
