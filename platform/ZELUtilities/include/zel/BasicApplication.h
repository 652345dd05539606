#pragma once

#include <string>

namespace zel {

// Base of every application object: runs the application's body and turns an
// error that escapes it into unexpectedError and a non-zero exit code.
class BasicApplication
{
public:
    virtual ~BasicApplication() = default;

    // The application's body.
    virtual int run(int argc, char** argv) = 0;

    // Name of the variable that makes the process sleep (seconds) before the body runs.
    virtual const char* debugSleepEnvVar();

    // Runs the body; returns c_unexpectedErrorExitCode once an error has
    // been reported, whatever the body returns after it.
    virtual int exec(int argc, char** argv);
    virtual void unexpectedError(const std::string& text);

    // Reports the error through unexpectedError, once per run: an error that
    // follows the first (one of its consequences, while the application
    // ends) is not reported again. Returns whether it reported it.
    bool reportUnexpectedError(const std::string& text);
    bool hasReportedUnexpectedError() const { return m_unexpectedErrorReported; }

    static constexpr int c_unexpectedErrorExitCode = 1;

private:
    bool m_unexpectedErrorReported = false;
};

} // namespace zel
