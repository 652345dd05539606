/*
 * Prints a debug text to stderr and raises SIGTRAP only while a debugger is attached, since the
 * signal would otherwise end the program by default.
 */
#include <zel/DebugUtils.h>

#include <csignal>
#include <cstdio>
#include <fstream>

namespace zel::DebugUtils {

namespace {
bool debuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number after the 10-character label is 0 when no process traces this one.
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stoi(line.substr(10)) != 0;
    }
    return false;
}
} // namespace

void DebugBreak(const std::string& text)
{
    if (!text.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    if (debuggerAttached())
        std::raise(SIGTRAP);
}

bool walkStack(const StackFrameCallback&)
{
    return false;
}

} // namespace zel::DebugUtils
