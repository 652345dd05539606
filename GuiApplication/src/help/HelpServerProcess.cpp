/*
 * Runs one child at a time with its standard output on a pipe, reads that pipe with a time limit,
 * and ends the child at once or after a grace period. m_pid and m_pipe hold the state, with -1 for
 * none; m_pid is reset once the child is reaped, so a stale process id is not signalled.
 */
#include "help/HelpServerProcess.h"

#include <zel/SpawnSettings.h>

#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zel::detail {

HelpServerProcess::~HelpServerProcess()
{
    stop();
}

bool HelpServerProcess::start(const std::vector<std::string>& arguments)
{
    // An earlier child must go first, or its id and pipe would be overwritten and lost.
    stop();
    if (arguments.empty())
        return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard output lacks the close-on-exec flag, so it alone of the pipe survives
    // in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const SpawnAttributes attributes;
    std::vector<char*> argv = argumentVector(arguments);

    pid_t pid = -1;
    const int status = attributes.ok
                           ? ::posix_spawnp(&pid, argv[0], &actions, &attributes.attributes, argv.data(), environ)
                           : EINVAL;
    // A write end left open in the parent would keep readOnce from ever seeing the end of output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (status != 0) {
        ::close(fds[0]);
        return false;
    }
    m_pid = pid;
    m_pipe = fds[0];
    return true;
}

std::string HelpServerProcess::readOnce(std::size_t maxBytes, int timeoutMs)
{
    if (m_pipe < 0)
        return std::string();
    pollfd entry{m_pipe, POLLIN, 0};
    int ready;
    do {
        // A signal restarts the wait with the full time-out.
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return std::string();

    std::string bytes(maxBytes, '\0');
    ssize_t count;
    do {
        count = ::read(m_pipe, &bytes[0], maxBytes);
    } while (count < 0 && errno == EINTR);
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return bytes;
}

void HelpServerProcess::stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    closePipe();
}

void HelpServerProcess::finish(int graceMs)
{
    // Closed first, so a child still writing gets an error instead of blocking on a full pipe.
    closePipe();
    for (int waited = 0; m_pid > 0 && waited < graceMs; waited += 10) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        QThread::msleep(10);
    }
    stop();
}

void HelpServerProcess::closePipe()
{
    if (m_pipe >= 0)
        ::close(m_pipe);
    m_pipe = -1;
}

} // namespace zel::detail
