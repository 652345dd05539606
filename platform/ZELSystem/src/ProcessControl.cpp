#include <zel/ProcessControl.h>

#include <zel/SpawnSettings.h>
#include <zel/StringUtilities.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zel {

namespace {
// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void execChild(char* const* argv, const char* directory, int statusPipe)
{
    detail::applyChildSignalSettings();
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
// exec writes its errno first.
bool execSucceeded(int readEnd)
{
    int reason = 0;
    const bool failed = readValue(readEnd, &reason);
    ::close(readEnd);
    return !failed;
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

namespace {

// The interpreter a "#!" line names, or empty when the file has none.
std::string scriptInterpreter(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    char head[256];
    ssize_t got;
    do {
        got = ::read(fd, head, sizeof head);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got < 2 || head[0] != '#' || head[1] != '!')
        return std::string();
    const std::string line(head + 2, static_cast<std::size_t>(got - 2));
    const std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const std::size_t end = line.find_first_of(" \t\n", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The file cannot be run because of its "#!" interpreter; empty when not.
std::string interpreterFailure(const std::string& file, int error)
{
    if (error != ENOENT && error != EACCES && error != ENOEXEC && error != ELOOP)
        return std::string();
    const std::string interpreter = scriptInterpreter(file);
    if (interpreter.empty())
        return std::string();
    // A script written with Windows line ends names an interpreter whose name
    // ends with the carriage return, which the system looks for as it is.
    const bool windowsLineEnd = interpreter.back() == '\r';
    const std::string named = std::string(windowsLineEnd ? "its first line ends with a carriage return (Windows "
                                                           "line ends), so its interpreter "
                                                         : "its interpreter ")
                            + StringUtilities::quoted(interpreter);
    struct stat status;
    const bool exists = ::stat(interpreter.c_str(), &status) == 0;
    if (!exists && (errno == ENOENT || errno == ENOTDIR))
        return named + " was not found";
    const std::string reason = exists && S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : std::strerror(error);
    return named + " cannot be run: " + reason;
}

} // namespace

std::string ProcessControl::findProgram(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    const std::string entries = path ? path : "/bin:/usr/bin";
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = entries.find(':', begin);
        const std::string folder = entries.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const std::string candidate = folder.empty() ? name : folder + "/" + name;
        struct stat status;
        if (::stat(candidate.c_str(), &status) == 0)
            return candidate;
        if (end == std::string::npos)
            return std::string();
        begin = end + 1;
    }
}

std::string ProcessControl::startFailureReason(const std::string& program, int error)
{
    const std::string file = findProgram(program);
    if (file.empty())
        return program.empty() ? std::string("no program named") : std::string("not found on PATH");
    std::string reason;
    struct stat status;
    if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        reason = std::strerror(EISDIR);
    else if (::access(file.c_str(), X_OK) == 0)
        reason = interpreterFailure(file, error);
    if (reason.empty())
        reason = std::strerror(error);
    return file == program ? reason : StringUtilities::quoted(file) + ": " + reason;
}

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
    std::vector<char*> argv = detail::argumentVector(arguments);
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

    detail::SpawnAttributes attributes;
    SpawnActions actions(pipe.ends[1], workingDirectory);
    if (!attributes.ok || !actions.ok)
        return nullptr;
    std::vector<char*> argv = detail::argumentVector(arguments);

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
