#pragma once

#include <QString>
#include <QValidator>

#include <functional>

// The text of an integer spin box, read independently of the user's locale
// and as a whole when the edit ends. A comma or a point before exactly three
// digits groups thousands ("1.000" and "1,000" are 1000); before one, two or
// more than three digits it starts a fraction that is rounded away ("12,5" is
// 13). Several separators must be thousands groups, as NumberText reads them.
// A number beyond the box's range is held to the range.
namespace zel::IntegerText {

using WholeValidation = std::function<QValidator::State(QString& text, int& pos)>;

// A text with a comma or point is never Acceptable while it is typed, so that
// the end of the edit reads it; any other text goes to whole, the spin box's
// own validation, except that a whole number beyond the range stays typed.
QValidator::State validate(QString& text, int& pos, int minimum, int maximum, const WholeValidation& whole);
// The number read, rounded and held to the range. False, with the text left as
// typed, when the text is refused; true, with the text untouched, for a text
// that is not a number (left to the spin box).
bool fixup(QString& text, int minimum, int maximum);
// True for a text whose separators are no number: the edit must not end with it.
bool refuses(const QString& text);

} // namespace zel::IntegerText
