#pragma once

#include <QString>

#include <optional>

// How a typed number's commas and points are read, independently of the
// user's locale, once the whole text is there. A single separator in a float
// is the decimal point ("273,15" is 273.15). Two or more separators are read
// only as thousands groups written as either kind of writer groups them: the
// first separator's kind between groups of exactly three digits, and at most
// one separator of the other kind last, before the fraction ("1.000,5",
// "1,000.5", "12.345.678"). In an integer, a single separator before exactly
// three digits groups thousands ("1.000" is 1000); before any other count of
// digits it starts a fraction ("12,5" is 12.5, to be rounded).
namespace zel::NumberText {

enum class Kind { Float, Integer };

// The text with its separators read: the decimal separator written as a point
// and thousands separators dropped. The sign, the digits and the exponent stay
// as typed; whether they make a number is the caller's judgement. nullopt when
// the separators cannot be read as one number ("1,2,3", "1.5,2", a separator
// in the exponent, a group whose leading digits are more than three).
std::optional<QString> plain(const QString& typed, Kind kind);

// True for a text plain() leaves as it is: no comma and at most one point.
bool isPlain(const QString& text);

// True for what may still grow into a number while it is typed: an optional
// sign, digits and separators with at least one digit before an exponent
// letter, then an optional exponent sign and digits. Blanks at either end are
// allowed. The layout of the separators is not judged here.
bool mayBeTyped(const QString& text);

// What the user is told when the typed text is refused and the field keeps
// the value it had.
QString refusal(const QString& typed, const QString& kept);

} // namespace zel::NumberText
