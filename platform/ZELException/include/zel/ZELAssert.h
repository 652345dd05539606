#pragma once

#include <string>

namespace zel::ZELAssertImpl {

// Prints "ASSERTION FAILED: text (file:line)" to standard error and aborts.
[[noreturn]] void assertFail(const std::string& text, const std::string& file, int line);

} // namespace zel::ZELAssertImpl

#define ZEL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::zel::ZELAssertImpl::assertFail(#condition, __FILE__, __LINE__))
