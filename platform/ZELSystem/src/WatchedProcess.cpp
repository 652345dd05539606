#include <zel/WatchedProcess.h>

#include <zel/ProcessTree.h>
#include <zel/SpawnSettings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zel {

namespace {

constexpr char c_release = 'r';
constexpr char c_end = 'e';
constexpr int c_killWaitMs = 1000;    // for what SIGKILL has hit to be gone
constexpr int c_releaseLimitMs = 2000; // for the process in between to end once released

struct StartReport
{
    pid_t program;
    int error;
};

long long nowMs()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    ssize_t written;
    do {
        written = ::write(fd, data, size);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(size);
}

// Reads one record whole; false at end of stream.
template <typename T>
bool readRecord(int fd, T* record)
{
    ssize_t got;
    do {
        got = ::read(fd, record, sizeof *record);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof *record);
}

// Waits up to timeoutMs (negative: for ever) for fd to be readable or closed.
bool waitReadable(int fd, int timeoutMs)
{
    pollfd watched{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// The process in between runs from here: it was forked from a process with
// threads, so it makes async-signal-safe calls only.

void onChildEnded(int)
{
    // Only interrupts ppoll.
}

void closeRange(unsigned first, unsigned last)
{
    if (first > last)
        return;
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, first, last, 0) == 0)
        return;
#endif
    rlimit limit;
    const unsigned most = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                              ? static_cast<unsigned>(limit.rlim_cur)
                              : 65536;
    for (unsigned fd = first; fd <= last && fd < most; ++fd)
        ::close(static_cast<int>(fd));
}

// Keeps the standard descriptors and the two of its own: the program gets
// nothing else of the application's.
void closeOtherDescriptors(int one, int other)
{
    const unsigned low = static_cast<unsigned>(std::min(one, other));
    const unsigned high = static_cast<unsigned>(std::max(one, other));
    closeRange(3, low - 1);
    closeRange(low + 1, high - 1);
    closeRange(high + 1, UINT_MAX);
}

// Reaps every child that has ended: the program, and what it leaves behind
// (which comes here, as to a subreaper). Reports the program's status once.
void reapChildren(pid_t program, int reports, bool* programEnded)
{
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended <= 0)
            return;
        if (ended == program && !*programEnded) {
            *programEnded = true;
            writeAll(reports, &status, sizeof status);
        }
    }
}

bool groupRuns(pid_t group)
{
    return ::kill(-group, 0) == 0 || errno == EPERM;
}

// Sends the signal to the program's group and to every descendant of this
// process (the program and what it started); true when any was there.
bool signalAll(pid_t program, int signal)
{
    ProcessTree::Descendants descendants;
    ProcessTree::findDescendants(::getpid(), &descendants);
    for (int i = 0; i < descendants.count; ++i)
        ::kill(descendants.pids[i], signal);
    const bool groupLeft = groupRuns(program);
    if (groupLeft)
        ::kill(-program, signal);
    return groupLeft || descendants.count > 0;
}

bool anyLeft(pid_t program)
{
    if (groupRuns(program))
        return true;
    ProcessTree::Descendants descendants;
    ProcessTree::findDescendants(::getpid(), &descendants);
    return descendants.count > 0;
}

// Waits until the program's group and every descendant are gone, up to
// limitMs, reaping on the way; with a signal, sends it to what is still
// there each time it looks (what was starting as it looked before).
void awaitEnd(pid_t program, int reports, bool* programEnded, int limitMs, int signal, const sigset_t& open)
{
    const long long deadline = nowMs() + limitMs;
    reapChildren(program, reports, programEnded);
    while ((signal != 0 ? signalAll(program, signal) : anyLeft(program)) && nowMs() < deadline) {
        // A child's end interrupts the pause; the others are looked at every 10 ms.
        const timespec pause{0, 10 * 1000 * 1000};
        ::ppoll(nullptr, 0, &pause, &open);
        reapChildren(program, reports, programEnded);
    }
}

// Ends the program, what it started and what those left behind, whatever
// group or session they moved to: SIGTERM (with SIGCONT, so that a stopped
// one can act on it), then SIGKILL after graceMs to what is left.
void endAll(pid_t program, int reports, bool* programEnded, int graceMs, const sigset_t& open)
{
    if (!signalAll(program, SIGTERM))
        return;
    signalAll(program, SIGCONT);
    awaitEnd(program, reports, programEnded, graceMs, 0, open);
    awaitEnd(program, reports, programEnded, c_killWaitMs, SIGKILL, open);
}

// The application's end, or its own ending by a signal meant for the
// application, must not take this process before the program it watches:
// it ignores the signals that end a terminal's jobs and leaves their group.
void prepareWatcher(sigset_t* open)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
        ::sigaction(signal, &ignore, nullptr);
    struct sigaction wake = {};
    wake.sa_handler = onChildEnded;
    wake.sa_flags = SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &wake, nullptr);
    // SIGCHLD comes through only while waiting, so none is lost between a look and the wait.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGCHLD);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigemptyset(open);
    ::setpgid(0, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

[[noreturn]] void runWatcher(char* const* argv, const posix_spawnattr_t* attributes, int orders, int reports)
{
    // A name of its own: a kill of the application by its name (killall,
    // pkill) leaves this process, which then ends the program as it does
    // whenever the application dies.
    ::prctl(PR_SET_NAME, "zel-watch", 0, 0, 0);
    sigset_t open;
    prepareWatcher(&open);
    closeOtherDescriptors(orders, reports);
    StartReport started{-1, 0};
    started.error = ::posix_spawnp(&started.program, argv[0], nullptr, attributes, argv, environ);
    if (started.error != 0)
        started.program = -1;
    writeAll(reports, &started, sizeof started);
    if (started.program < 0)
        ::_exit(0);

    bool programEnded = false;
    for (;;) {
        reapChildren(started.program, reports, &programEnded);
        pollfd watched{orders, POLLIN, 0};
        if (::ppoll(&watched, 1, nullptr, &open) <= 0)
            continue; // a child has ended
        char order = 0;
        const ssize_t got = ::read(orders, &order, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 1 && order == c_release)
            ::_exit(0);
        // Told to end the program, or the application has ended without releasing it.
        endAll(started.program, reports, &programEnded, WatchedProcess::graceMs, open);
        ::_exit(0);
    }
}

} // namespace

WatchedProcess::~WatchedProcess()
{
    end();
}

bool WatchedProcess::start(const std::vector<std::string>& arguments, int* error)
{
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    end();
    if (arguments.empty() || arguments.front().empty()) {
        failure = ENOENT;
        return false;
    }
    std::vector<char*> argv = detail::argumentVector(arguments);
    detail::SpawnAttributes attributes(POSIX_SPAWN_SETSID);
    int orders[2];
    int reports[2];
    if (!attributes.ok) {
        failure = EINVAL;
        return false;
    }
    // Orders go over a socket, whose send never raises SIGPIPE here.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, orders) != 0) {
        failure = errno;
        return false;
    }
    if (::pipe2(reports, O_CLOEXEC) != 0) {
        failure = errno;
        ::close(orders[0]);
        ::close(orders[1]);
        return false;
    }
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(orders[1]);
        ::close(reports[0]);
        runWatcher(argv.data(), &attributes.attributes, orders[0], reports[1]);
    }
    failure = errno;
    ::close(orders[0]);
    ::close(reports[1]);
    m_orders = orders[1];
    m_reports = reports[0];
    if (watcher < 0) {
        finish(c_end, 0);
        return false;
    }
    m_watcher = watcher;
    StartReport started{-1, EAGAIN};
    if (!readRecord(m_reports, &started) || started.program <= 0) {
        failure = started.error != 0 ? started.error : EAGAIN;
        finish(c_end, c_releaseLimitMs);
        return false;
    }
    failure = 0;
    m_program = started.program;
    m_ended = false;
    return true;
}

bool WatchedProcess::hasEnded(int timeoutMs, int* waitStatus)
{
    if (!m_ended && m_reports >= 0 && m_program > 0 && waitReadable(m_reports, timeoutMs)) {
        int status = 0;
        m_waitStatus = readRecord(m_reports, &status) ? status : 0;
        m_ended = true;
    }
    if (m_ended && waitStatus)
        *waitStatus = m_waitStatus;
    return m_ended;
}

void WatchedProcess::findProcesses(ProcessTree::Descendants* found) const
{
    found->count = 0;
    if (m_program <= 0)
        return;
    // Below the process in between are the program and what it left behind;
    // once that process is gone (killed), the program's orphans are lost to it.
    siginfo_t watcher = {};
    if (m_watcher > 0 && ::waitid(P_PID, static_cast<id_t>(m_watcher), &watcher, WEXITED | WNOHANG | WNOWAIT) == 0
        && watcher.si_pid == 0) {
        ProcessTree::findDescendants(m_watcher, found);
        return;
    }
    ProcessTree::findDescendants(m_program, found);
    if (found->count < ProcessTree::mostDescendants && ::kill(m_program, 0) == 0)
        found->pids[found->count++] = m_program;
}

void WatchedProcess::release()
{
    finish(c_release, c_releaseLimitMs);
}

void WatchedProcess::end()
{
    finish(c_end, graceMs + c_killWaitMs + c_releaseLimitMs);
}

// Gives the order, waits up to limitMs for the process in between to end,
// and reaps it; what it has not ended by then is killed.
void WatchedProcess::finish(char order, int limitMs)
{
    if (m_orders >= 0) {
        ::send(m_orders, &order, 1, MSG_NOSIGNAL);
        ::close(m_orders);
        m_orders = -1;
    }
    bool ended = false; // the process in between, which closes the report pipe as it ends
    if (m_reports >= 0) {
        const long long deadline = nowMs() + limitMs;
        for (;;) {
            const long long left = deadline - nowMs();
            if (left <= 0 || !waitReadable(m_reports, static_cast<int>(left)))
                break;
            int status = 0;
            if (!readRecord(m_reports, &status)) {
                ended = true;
                break;
            }
            if (!m_ended && m_program > 0) { // a status still on its way is kept
                m_waitStatus = status;
                m_ended = true;
            }
        }
        ::close(m_reports);
        m_reports = -1;
    }
    if (m_watcher > 0) {
        if (!ended && ::waitpid(m_watcher, nullptr, WNOHANG) == 0) {
            // It did not end in time: it, and what it was to end, end now.
            if (order == c_end && m_program > 0) {
                ProcessTree::Descendants descendants;
                ProcessTree::findDescendants(m_watcher, &descendants);
                for (int i = 0; i < descendants.count; ++i)
                    ::kill(descendants.pids[i], SIGKILL);
                ::kill(-m_program, SIGKILL);
            }
            ::kill(m_watcher, SIGKILL);
        }
        while (::waitpid(m_watcher, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_watcher = -1;
    }
    m_program = -1;
}

} // namespace zel
