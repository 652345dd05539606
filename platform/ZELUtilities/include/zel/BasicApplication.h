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

    virtual int exec(int argc, char** argv);
    virtual void unexpectedError(const std::string& text);

    static constexpr int c_unexpectedErrorExitCode = 1;
};

} // namespace zel
