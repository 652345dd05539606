#pragma once

#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <sys/types.h>

#include <string>
#include <vector>

namespace zel::detail {

// The help-server child process and the read end of its output pipe.
class ZELGUIAPPLICATION_TEST_EXPORT HelpServerProcess : zel::NonCopyable
{
public:
    HelpServerProcess() = default;
    ~HelpServerProcess(); // stops a child that is still running

    // arguments[0] is the executable (searched on PATH without a "/"); no shell.
    bool start(const std::vector<std::string>& arguments);
    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // One read of at most maxBytes of the child's output, waiting at most
    // timeoutMs for it; empty on time-out, end of output or error.
    std::string readOnce(std::size_t maxBytes, int timeoutMs);

    // Kills the child, reaps it and closes the pipe.
    void stop();
    // For a child told to quit: gives it graceMs to end, then stops it.
    void finish(int graceMs);

private:
    void closePipe();

    pid_t m_pid = -1;
    int m_pipe = -1;
};

} // namespace zel::detail
