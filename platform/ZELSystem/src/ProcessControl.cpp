#include <zel/ProcessControl.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zel {

namespace {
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

// The close-on-exec pipe reaches end of stream once exec succeeded; a failed
// exec writes its errno first.
bool execSucceeded(int readEnd)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(readEnd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(readEnd);
    return got == 0;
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
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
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

} // namespace zel
