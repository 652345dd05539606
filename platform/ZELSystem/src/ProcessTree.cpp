#include <zel/ProcessTree.h>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zel::ProcessTree {

namespace {

// The parent of the process, and whether it still runs (a zombie does not);
// -1 when it is gone or cannot be read.
pid_t parentOf(pid_t pid, bool* runs)
{
    char path[32] = "/proc/";
    char digits[16];
    int length = 0;
    for (pid_t rest = pid; rest > 0 && length < 15; rest /= 10)
        digits[length++] = static_cast<char>('0' + rest % 10);
    int at = 6;
    while (length > 0)
        path[at++] = digits[--length];
    for (const char c : {'/', 's', 't', 'a', 't', '\0'})
        path[at++] = c;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[512];
    ssize_t got;
    do {
        got = ::read(fd, text, sizeof text - 1);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return -1;
    // "PID (NAME) STATE PPID ...": the name may hold anything, ")" included.
    const char* end = text + got;
    const char* close = nullptr;
    for (const char* c = text; c < end; ++c)
        if (*c == ')')
            close = c;
    if (!close || end - close < 5)
        return -1;
    *runs = close[2] != 'Z' && close[2] != 'X';
    pid_t parent = 0;
    for (const char* c = close + 4; c < end && *c >= '0' && *c <= '9'; ++c)
        parent = parent * 10 + (*c - '0');
    return parent;
}

} // namespace

void findDescendants(pid_t root, Descendants* found)
{
    found->count = 0;
    pid_t parents[mostDescendants]; // root and those found, zombies included: their children are below root too
    int parentCount = 0;
    parents[parentCount++] = root;
    const auto isParent = [&](pid_t pid) {
        return std::find(parents, parents + parentCount, pid) != parents + parentCount;
    };
    for (bool grew = true; grew;) {
        grew = false;
        const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (proc < 0)
            return;
        alignas(8) char buffer[4096];
        for (;;) {
            const ssize_t got = ::getdents64(proc, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                pid_t pid = 0;
                const char* c = entry->d_name;
                for (; *c >= '0' && *c <= '9'; ++c)
                    pid = pid * 10 + (*c - '0');
                if (*c != '\0' || pid <= 0 || isParent(pid))
                    continue;
                bool runs = false;
                const pid_t parent = parentOf(pid, &runs);
                if (parent <= 0 || !isParent(parent))
                    continue;
                if (parentCount < mostDescendants) {
                    parents[parentCount++] = pid;
                    grew = true;
                }
                if (runs && found->count < mostDescendants)
                    found->pids[found->count++] = pid;
            }
        }
        ::close(proc);
    }
}

} // namespace zel::ProcessTree
