#pragma once

#include <QString>
#include <QValidator>

#include <functional>

#include <zel/ZELGuiApplicationExport.h>

// The text of an integer spin box, read independently of the user's locale
// and as a whole when the edit ends. A comma or a point before exactly three
// digits groups thousands ("1.000" and "1,000" are 1000); before one, two or
// more than three digits it starts a fraction that is rounded away ("12,5" is
// 13). White space at the ends is dropped. Several separators must be thousands groups, as NumberText reads them;
// an exponent is read too ("1e3" is 1000). A number beyond the box's range is
// held to the range; a text that is no number, or a number beyond an int, is
// refused.
namespace zel::IntegerText {

using WholeValidation = std::function<QValidator::State(QString& text, int& pos)>;

// No key is refused as it is typed: a text of digits goes to whole, the spin
// box's own validation, and is Acceptable when whole accepts it; any other
// text is Intermediate and is read when the edit ends (or before a step).
ZELGUIAPPLICATION_TEST_EXPORT QValidator::State validate(QString& text, int& pos, const WholeValidation& whole);
// The number read, rounded and held to the range. False, with the text left as
// typed, when the text is refused; true, with the text untouched, for a blank
// text (left to the spin box).
ZELGUIAPPLICATION_TEST_EXPORT bool fixup(QString& text, int minimum, int maximum);
// True for a text that is not blank and no number the box can hold: the edit
// must not end with it.
ZELGUIAPPLICATION_TEST_EXPORT bool refuses(const QString& text);

} // namespace zel::IntegerText
