#pragma once

#include <QByteArray>

#include <zel/ZELGuiApplicationExport.h>

namespace zel::LabelWidth {

constexpr int c_default = 7;
constexpr int c_minimum = 3;
constexpr int c_maximum = 100;

constexpr bool inRange(int width) { return width >= c_minimum && width <= c_maximum; }

// The integer at the start of the text as the C runtime's atoi reads it
// (leading white space, an optional sign, digits); 0 when there is none.
// Values beyond the int range saturate instead of overflowing.
ZELGUIAPPLICATION_TEST_EXPORT int leadingInteger(const QByteArray& text);

// The width new parameter rows get: the registered configuration store's,
// else the default. The store points this at its own setting while it exists.
ZELGUIAPPLICATION_TEST_EXPORT int configured();
ZELGUIAPPLICATION_TEST_EXPORT void setConfiguredSource(const int* width); // null: the default

} // namespace zel::LabelWidth
