#include <zel/ProcessControl.h>

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zel {

namespace {
// exec's argument vector over the strings, which must outlive it; null-terminated.
std::vector<char*> argumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void execChild(char* const* argv, const char* directory, int statusPipe)
{
    if (directory && ::chdir(directory) != 0) {
        const int error = errno;
        (void)!::write(statusPipe, &error, sizeof error);
        ::_exit(127);
    }
    ::execv(argv[0], argv);
    const int error = errno;
    (void)!::write(statusPipe, &error, sizeof error);
    ::_exit(127);
}

int waitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads one value whole; false at end of stream.
template <typename T>
bool readValue(int fd, T* value)
{
    ssize_t got;
    do {
        got = ::read(fd, value, sizeof *value);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof *value);
}

// The close-on-exec pipe reaches end of stream once exec succeeded; a failed
// exec writes its errno first, which goes to *error.
bool execSucceeded(int readEnd, int* error = nullptr)
{
    int reason = 0;
    const bool failed = readValue(readEnd, &reason);
    ::close(readEnd);
    if (error)
        *error = failed ? reason : 0;
    return !failed;
}

// A handle that tells when the process ends. Without pidfds (kernels before
// 5.3) one that never tells: the program is then taken to run.
int watchProcess(pid_t pid)
{
    const long handle = ::syscall(SYS_pidfd_open, pid, 0);
    if (handle >= 0) {
        ::fcntl(static_cast<int>(handle), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(handle);
    }
    return ::eventfd(0, EFD_CLOEXEC);
}
const int c_pipeSize = 1 << 20; // a chatty child polled four times a second keeps writing

// Closes both descriptors when it goes out of scope, unless released.
struct Pipe
{
    int ends[2] = {-1, -1};
    ~Pipe()
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    int release(int index)
    {
        const int end = ends[index];
        ends[index] = -1;
        return end;
    }
};

// Spawn settings: default signal dispositions and an empty signal mask, so
// that the child does not inherit what the application ignores or blocks.
struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    bool ok = false;
    SpawnAttributes()
    {
        if (::posix_spawnattr_init(&attributes) != 0)
            return;
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ok = ::posix_spawnattr_setsigdefault(&attributes, &all) == 0
            && ::posix_spawnattr_setsigmask(&attributes, &none) == 0
            && ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
};

// The child's standard input from /dev/null, its standard output and error on the pipe.
struct SpawnActions
{
    posix_spawn_file_actions_t actions;
    bool ok = false;
    SpawnActions(int writeEnd, const std::string& workingDirectory)
    {
        if (::posix_spawn_file_actions_init(&actions) != 0)
            return;
        ok = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0
            && ::posix_spawn_file_actions_adddup2(&actions, writeEnd, 1) == 0
            && ::posix_spawn_file_actions_adddup2(&actions, writeEnd, 2) == 0
            && (workingDirectory.empty()
                || ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str()) == 0);
    }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions); }
};

pid_t toPid(void* process)
{
    return static_cast<pid_t>(reinterpret_cast<std::intptr_t>(process));
}

} // namespace

ProcessControl* ProcessControl::instance()
{
    static ProcessControl s_instance;
    return &s_instance;
}

int ProcessControl::startProcess(const std::vector<std::string>& arguments, bool wait,
                                 const std::string& workingDirectory)
{
    if (arguments.empty())
        return -1;
    std::vector<char*> argv = argumentVector(arguments);
    const char* directory = workingDirectory.empty() ? nullptr : workingDirectory.c_str();

    int statusPipe[2];
    if (::pipe2(statusPipe, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(statusPipe[0]);
        ::close(statusPipe[1]);
        return -1;
    }
    if (child == 0) {
        ::close(statusPipe[0]);
        if (!wait) {
            // Detached: the grandchild is re-parented to init, nobody has to reap it.
            ::setsid();
            const pid_t grandchild = ::fork();
            if (grandchild != 0)
                ::_exit(grandchild < 0 ? 127 : 0);
        }
        execChild(argv.data(), directory, statusPipe[1]);
    }
    ::close(statusPipe[1]);
    const bool started = execSucceeded(statusPipe[0]);
    const int exitStatus = waitForExit(child);
    if (!started)
        return -1;
    return wait ? exitStatus : 0;
}

int ProcessControl::startWatchedProcess(const std::vector<std::string>& arguments,
                                        const std::string& workingDirectory, int* error)
{
    int reason = 0;
    int& failure = error ? *error : reason;
    failure = 0;
    if (arguments.empty()) {
        failure = EINVAL;
        return -1;
    }
    std::vector<char*> argv = argumentVector(arguments);
    const char* directory = workingDirectory.empty() ? nullptr : workingDirectory.c_str();

    Pipe status;  // the program's failed exec
    Pipe started; // the program's pid, from the child in between
    Pipe release; // closed once the program is watched: the child in between may end
    if (::pipe2(status.ends, O_CLOEXEC) != 0 || ::pipe2(started.ends, O_CLOEXEC) != 0
        || ::pipe2(release.ends, O_CLOEXEC) != 0) {
        failure = errno;
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        failure = errno;
        return -1;
    }
    if (child == 0) {
        // Until released, this process stays the program's parent: a program
        // that ends at once is kept as a zombie, so its pid cannot pass to
        // another process before it is watched.
        ::close(release.ends[1]);
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0)
            execChild(argv.data(), directory, status.ends[1]);
        ::close(status.ends[1]);
        (void)!::write(started.ends[1], &program, sizeof program);
        char byte;
        while (::read(release.ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(program < 0 ? 127 : 0);
    }
    ::close(status.release(1));
    ::close(started.release(1));
    ::close(release.release(0));
    pid_t program = -1;
    const int watch = readValue(started.ends[0], &program) && program > 0 ? watchProcess(program) : -1;
    const int watchError = errno;
    ::close(release.release(1));
    waitForExit(child);
    if (!execSucceeded(status.release(0), &failure)) {
        if (watch >= 0)
            ::close(watch);
        return -1;
    }
    if (watch < 0)
        failure = program > 0 ? watchError : EAGAIN;
    return watch;
}

bool ProcessControl::hasProcessEnded(int watchHandle, int timeoutMs)
{
    pollfd watched{watchHandle, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void* ProcessControl::startProcessWithReadHandle(const std::vector<std::string>& arguments, int& readHandle,
                                                 bool /*flag*/, const std::string& workingDirectory)
{
    if (arguments.empty() || arguments.front().empty())
        return nullptr;
    Pipe pipe;
    if (::pipe2(pipe.ends, O_CLOEXEC) != 0)
        return nullptr;
    if (::fcntl(pipe.ends[0], F_SETFL, O_NONBLOCK) != 0)
        return nullptr;
    ::fcntl(pipe.ends[0], F_SETPIPE_SZ, c_pipeSize); // a smaller pipe still works, only slower

    SpawnAttributes attributes;
    SpawnActions actions(pipe.ends[1], workingDirectory);
    if (!attributes.ok || !actions.ok)
        return nullptr;
    std::vector<char*> argv = argumentVector(arguments);

    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], &actions.actions, &attributes.attributes, argv.data(), environ) != 0)
        return nullptr;
    readHandle = pipe.release(0);
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(child));
}

int ProcessControl::readFromPipe(int readHandle, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return -1;
    ssize_t got;
    do {
        got = ::read(readHandle, buffer, static_cast<std::size_t>(size - 1));
    } while (got < 0 && errno == EINTR);
    buffer[got > 0 ? got : 0] = '\0';
    return static_cast<int>(got);
}

bool ProcessControl::hasChildDied(void* process, int* status)
{
    int waitStatus = 0;
    pid_t ended;
    do {
        ended = ::waitpid(toPid(process), &waitStatus, WNOHANG);
    } while (ended < 0 && errno == EINTR);
    if (ended == 0)
        return false;
    int exitStatus = -1; // not our child, or reaped already
    if (ended > 0)
        exitStatus = WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
    if (status)
        *status = exitStatus;
    return true;
}

void ProcessControl::closePipeToChild(int readHandle)
{
    if (readHandle >= 0)
        ::close(readHandle);
}

int ProcessControl::processId(void* process)
{
    return static_cast<int>(toPid(process));
}

} // namespace zel
