/*
 * Ends the process when a ZEL_ASSERT condition is false.
 */
#include <zel/ZELAssert.h>

#include <cstdio>
#include <cstdlib>

namespace zel::ZELAssertImpl {

void assertFail(const std::string& text, const std::string& file, int line)
{
    std::fprintf(stderr, "ASSERTION FAILED: %s (%s:%d)\n", text.c_str(), file.c_str(), line);
    // abort() need not flush streams, so a buffered message could be lost.
    std::fflush(stderr);
    std::abort();
}

} // namespace zel::ZELAssertImpl
