/*
 * Reports a failed expectation on stderr and returns false so that the caller can carry on, unless
 * ZEL_EXPECT_ABORT asks for an abort. Reporting itself runs other code that may fail an
 * expectation, so a shared flag marks a report in progress, and translation is initialised before
 * the first message is built.
 */
#include <zel/ExpectImpl.h>

#include <zel/BoolFromEnvironment.h>
#include <zel/ReentrancyGuard.h>
#include <zel/TranslationManager.h>
#include <zel/UserMsg.h>

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

namespace zel::ExpectImpl {

namespace {
bool s_reporting = false;
bool s_translationInitialised = false;

bool qtApplicationRunning()
{
    return QCoreApplication::instance() && !QCoreApplication::startingUp();
}
} // namespace

bool expectFail(const std::string& expression, const std::string& file, int line)
{
    // A nested failure gets only the plain stderr line below; without the guard it could recurse
    // endlessly.
    ReentrancyGuard guard(s_reporting);
    if (!guard.isTaken()) {
        std::cerr << "Expectation failed while processing failed expectation:\n"
                  << file << "(" << line << ") : " << expression << std::endl;
        return false;
    }

    if (!s_translationInitialised) {
        s_translationInitialised = true;
        TranslationManager::initialize();
    }

    UserMsg message(
        "The application has encountered an unexpected problem:\n\n%1\n\n"
        "Please report this error, along with the circumstances in which it occurred.\n\n"
        "Alternatively, you may attempt to continue, but the application may be in an unstable state, "
        "and you should save your work and restart the application as soon as possible.\n\n"
        "The following information may be useful to Tarvo support:\n\n"
        "%2(%3) : Expectation failed: %1\n\n");
    // The order matters: the expression fills both %1 places, the file %2 and the line %3, as in
    // "a.cpp(12)".
    message.arg(expression).arg(file).arg(line);

    std::cerr << message << std::endl;

    static const BoolFromEnvironment s_abortOnExpect("ZEL_EXPECT_ABORT");
    if (s_abortOnExpect)
        std::abort();

    if (qtApplicationRunning())
        std::cerr << message.str() << std::endl;
    return false;
}

} // namespace zel::ExpectImpl
