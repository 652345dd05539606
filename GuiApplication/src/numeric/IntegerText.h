#pragma once

#include <QString>
#include <QValidator>

#include <functional>

// The text of an integer spin box, read independently of the user's locale.
// A comma or a point is never a thousands separator: the first one is taken as
// the decimal point of a number that the box rounds to the nearest whole one.
namespace zel::IntegerText {

using WholeValidation = std::function<QValidator::State(QString& text, int& pos)>;

// Judges a text with a decimal point or comma; any other text goes to whole,
// the spin box's own validation.
QValidator::State validate(QString& text, int& pos, const WholeValidation& whole);
// A number with a fraction becomes the nearest whole number.
void fixup(QString& text);

} // namespace zel::IntegerText
