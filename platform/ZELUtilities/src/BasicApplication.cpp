/*
 * Wraps a program's main body in a last-resort exception handler. exec can first pause so that a
 * debugger can attach, then calls run and turns an escaped exception into one report and a fixed
 * exit code.
 */
#include <zel/BasicApplication.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace zel {

const char* BasicApplication::debugSleepEnvVar()
{
    return "ZEL_DEBUG_SLEEP";
}

int BasicApplication::exec(int argc, char** argv)
{
    if (const char* sleepSeconds = std::getenv(debugSleepEnvVar())) {
        const int seconds = std::atoi(sleepSeconds);
        // atoi gives 0 for text that does not start with a number, so such a value means no pause.
        if (seconds > 0) {
            std::fprintf(stderr, "Sleeping %d s: attach a debugger to process %d\n", seconds,
                         static_cast<int>(getpid()));
            sleep(static_cast<unsigned>(seconds));
        }
    }

    std::string error;
    try {
        const int code = run(argc, argv);
        // A report made while run was under way overrides the code it returned.
        return m_unexpectedErrorReported ? c_unexpectedErrorExitCode : code;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    reportUnexpectedError(error);
    return c_unexpectedErrorExitCode;
}

bool BasicApplication::reportUnexpectedError(const std::string& text)
{
    if (m_unexpectedErrorReported)
        return false;
    // Set before the hook is called, so a second report raised from inside unexpectedError returns
    // false instead of recursing.
    m_unexpectedErrorReported = true;
    try {
        unexpectedError(text);
    } catch (...) {
        // The user chose to abort from the report itself: nothing more to tell.
    }
    return true;
}

void BasicApplication::unexpectedError(const std::string&)
{
    std::fflush(stdout);
}

} // namespace zel
