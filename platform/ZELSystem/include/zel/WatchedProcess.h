#pragma once

#include <zel/ProcessTree.h>

#include <string>
#include <vector>

#include <sys/types.h>

namespace zel {

// A program started detached, in a session of its own, and watched through a
// process in between until it is released or ended. The process in between
// is the program's parent: it collects the program's exit status, adopts and
// reaps what the program leaves behind, and ends the program's process group
// and every process that descends from the program, whatever group or session
// it moved to, when it is told to or when this process ends before releasing
// the program. It is named "zel-watch", so that a kill of the application by
// its name leaves it to do so.
class WatchedProcess
{
public:
    static constexpr int graceMs = 1000; // between SIGTERM and SIGKILL

    WatchedProcess() = default;
    ~WatchedProcess(); // ends a program that was not released
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    // Starts arguments[0], a name without "/" looked up on PATH as for the
    // other children, with default signal dispositions and an empty signal
    // mask. False when it could not be started, with the system's error
    // number (ENOENT, EACCES, ENOEXEC...) in *error.
    bool start(const std::vector<std::string>& arguments, int* error);
    bool isWatched() const { return m_watcher > 0; }
    pid_t processId() const { return m_program; } // also its process group

    // Waits up to timeoutMs (0: not at all) for the program to end; true once
    // it has, with its wait status (see waitpid) in *waitStatus. A program
    // whose status is lost (its watcher was killed) reads as ended with
    // status 0.
    bool hasEnded(int timeoutMs, int* waitStatus = nullptr);

    // The program and every process that descends from it, wherever it went
    // (what the process in between adopted included), as long as they run.
    void findProcesses(ProcessTree::Descendants* found) const;

    // The program runs on alone; the process in between ends.
    void release();
    // Ends the program's process group and every descendant of the program:
    // SIGTERM, then SIGKILL to what is left after graceMs. Returns once the
    // process in between has ended.
    void end();

private:
    void finish(char order, int limitMs);

    pid_t m_watcher = -1;
    pid_t m_program = -1;
    int m_orders = -1;  // to the process in between
    int m_reports = -1; // from it: the program's pid and start error, then its wait status
    bool m_ended = false;
    int m_waitStatus = 0;
};

} // namespace zel
