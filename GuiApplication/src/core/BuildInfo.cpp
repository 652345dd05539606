/*
 * Looks up build identification text by number among constants fixed at compile time. The pointers
 * refer to static storage, so callers never free them.
 */
#include "core/BuildInfo.h"

#include <cstdio>

namespace {
constexpr const char* c_product = "Tarvo-";
constexpr const char* c_version = "13.0";
constexpr const char* c_buildStamp = "2010.10.01-23.02";
constexpr const char* c_buildDate = "Sat Oct  2 03:41:35 GMTDT 2010";
constexpr const char* c_buildYear = "2010";
constexpr const char* c_copyright = "Copyright (c) 2010 Tarvo. All rights reserved.";
constexpr const char* c_attributes =
    "single-int32-64bit-novc8-noifort-novc6-optimised-supfort-noprof-nospag-lcomp";
// Spells out product, version and stamp again, so a change to any of those must be repeated here.
constexpr const char* c_bannerInParentheses = "(Tarvo-13.0 build 2010.10.01-23.02)";
} // namespace

const char* buildInfoString(unsigned selector)
{
    // Static so that the pointer outlives the call; the banner's 33 characters and terminator fit
    // well within 128 bytes.
    static char s_banner[128];
    switch (selector) {
    case 1:
        std::snprintf(s_banner, sizeof s_banner, "%s%s build %s%s", c_product, c_version, c_buildStamp, "");
        return s_banner;
    case 2: return c_copyright;
    case 3: return c_version;
    case 4: return c_buildStamp;
    case 5:
    case 9: return c_buildDate;
    case 6: return c_buildYear;
    case 7: return "tarvos";
    case 8: return "product";
    case 10: return "";
    case 11: return c_attributes;
    default: return c_bannerInParentheses;
    }
}
