#pragma once

#include <string>
#include <vector>

namespace zel {

// Starts child processes from an argument vector, never through a shell.
class ProcessControl
{
public:
    static ProcessControl* instance();

    // arguments[0] is the executable. With wait false the child is detached
    // and 0 is returned once it runs; with wait true its exit status is
    // returned. -1 when it could not be started. An empty workingDirectory
    // keeps the current one.
    int startProcess(const std::vector<std::string>& arguments, bool wait,
                     const std::string& workingDirectory);

    // Starts arguments[0] detached, as startProcess without waiting does, and
    // keeps an eye on it: returns a handle that tells when the program ends
    // (see hasProcessEnded; close-on-exec, the caller closes it), or -1 when
    // it could not be started, with the system's error number (ENOENT,
    // EACCES, ENOEXEC...) in *error.
    int startWatchedProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                            int* error);
    // Waits up to timeoutMs (0: not at all) for the program behind the handle
    // to end; true once it has.
    static bool hasProcessEnded(int watchHandle, int timeoutMs);

    // Starts arguments[0], looked up on PATH, with its standard output and
    // standard error on a pipe whose non-blocking read end is stored in
    // readHandle (close-on-exec, enlarged to 1 MiB where the system allows).
    // Standard input is /dev/null. Returns the child's reference, its pid
    // (see processId), or null when the program could not be started. The
    // flag is accepted for the callers' sake and changes nothing; an empty
    // workingDirectory keeps the current one.
    void* startProcessWithReadHandle(const std::vector<std::string>& arguments, int& readHandle, bool flag,
                                     const std::string& workingDirectory);
    // Never blocks: stores at most size - 1 bytes and a terminating zero byte,
    // and returns their number; 0 or less when nothing is waiting.
    int readFromPipe(int readHandle, char* buffer, int size);
    // True once the child has ended, reaped, with its exit status (128 plus
    // the signal number for a child killed by a signal) stored in *status.
    bool hasChildDied(void* process, int* status);
    void closePipeToChild(int readHandle);

    static int processId(void* process);

private:
    ProcessControl() = default;
};

} // namespace zel
