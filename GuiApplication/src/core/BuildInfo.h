#pragma once

#include <zel/ZELGuiApplicationExport.h>

// Version, build stamp, dates and attributes of this build of the library.
//  1 banner "Tarvo-<version> build <stamp>", 2 copyright line, 3 version,
//  4 build stamp, 5 and 9 build date, 6 build year, 7 "tarvos", 8 "product",
// 10 empty, 11 build attributes; any other selector gives the banner in parentheses.
// Selector 1 is formatted into one static buffer, rewritten by each call.
ZELGUIAPPLICATION_TEST_EXPORT const char* buildInfoString(unsigned selector);
