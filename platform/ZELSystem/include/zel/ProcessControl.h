#pragma once

#include <string>
#include <vector>

namespace zel {

// Starts child processes from an argument vector, never through a shell,
// each with default signal dispositions and an empty signal mask.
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

    // The file a program name stands for: the name itself when it holds a
    // "/", else the first entry of PATH holding a file of that name, searched
    // as the children's start searches it (PATH unset: /bin:/usr/bin; an
    // empty entry: the current folder); empty when there is none.
    static std::string findProgram(const std::string& name);
    // Why the program could not be started, from the system's error number of
    // its start, in terms that send the user to the right place: the missing
    // interpreter of a "#!" script, "Is a directory" for a folder, "not found
    // on PATH" for a name no entry of PATH holds; the system's text otherwise.
    // A name looked up on PATH is followed by the file it was found as. Names
    // are shown as zel::StringUtilities::quoted shows them (a script with
    // Windows line ends is told as such).
    static std::string startFailureReason(const std::string& program, int error);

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
