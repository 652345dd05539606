#pragma once

#include <QString>

#include <optional>
#include <vector>

#include <zel/ZELGuiApplicationExport.h>

namespace zel {

// A value text with units taken apart: "1.5 [m s^-1]", "1, 2.5 [m]", "3 []" or
// a bare "4". Widget-free, so that every reader of value texts agrees on them.
struct ZELGUIAPPLICATION_TEST_EXPORT ValueUnitsText
{
    std::vector<float> values; // One per number of the list; never empty.
    QString units;             // Blanks simplified; "[]" for empty brackets; empty without brackets.

    // Finite numbers joined by ",", then optionally "[", the units and "]" with
    // nothing but white space after it. White space is ASCII only, as the units
    // service reads value texts: "1\u00a0[m]" is no number. Numbers are read
    // independently of the process locale. Anything else (an expression, text
    // after "]") gives nullopt.
    static std::optional<ValueUnitsText> parse(const QString& text);
};

} // namespace zel
