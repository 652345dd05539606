#pragma once

// The texts a chart reads: number lists, "r,g,b" colours and printf-style
// tick label formats. Widget-free, so tables can test them alone.
#include <zel/ZELGuiApplicationExport.h>

#include <QColor>
#include <QList>
#include <QStringList>

namespace zel::charts {

// The parts of a number list separated by white space runs or single commas;
// empty parts are dropped.
ZELGUIAPPLICATION_TEST_EXPORT QStringList numberParts(const QString& text);
// numberParts read as numbers; a part that is not a number reads as 0.
ZELGUIAPPLICATION_TEST_EXPORT QList<double> numberList(const QString& text);

// Three parts give the colour (red, green, blue) with each part read as a
// decimal integer (0 when it is not one) clamped to 0-255; any other count gives red.
ZELGUIAPPLICATION_TEST_EXPORT QColor colourFromRgbList(const QStringList& parts);
// The text split at every comma, empty parts kept.
ZELGUIAPPLICATION_TEST_EXPORT QColor colourFromRgbText(const QString& text);

// A tick label format "%W.Pc": field width W, precision P and a format letter
// c among e, E, f, g and G. Any other text does not match.
struct NumberFormat {
    int fieldWidth = 10;
    int precision = 3;
    char format = 'e';
};
ZELGUIAPPLICATION_TEST_EXPORT bool parseNumberFormat(const QString& text, NumberFormat* format);
// The value in that format, right-aligned and padded with spaces to the field width.
ZELGUIAPPLICATION_TEST_EXPORT QString formatNumber(double value, const NumberFormat& format);

} // namespace zel::charts
