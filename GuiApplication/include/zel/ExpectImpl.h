#pragma once

#include <zel/ExpectException.h>
#include <zel/ZELGuiApplicationExport.h>

#include <string>

namespace zel::ExpectImpl {

// Reports a failed expectation (a programming error the program survives) on
// standard error, twice once the Qt application runs, and returns false.
// Aborts the process when ZEL_EXPECT_ABORT is set. Never opens a dialog.
ZELGUIAPPLICATION_EXPORT bool expectFail(const std::string& expression, const std::string& file, int line);

} // namespace zel::ExpectImpl

// Evaluates to the condition; reports it when false.
#define ZEL_EXPECT(condition) \
    ((condition) ? true : ::zel::ExpectImpl::expectFail(#condition, __FILE__, __LINE__))
