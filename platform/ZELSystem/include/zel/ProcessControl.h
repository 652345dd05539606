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

private:
    ProcessControl() = default;
};

} // namespace zel
