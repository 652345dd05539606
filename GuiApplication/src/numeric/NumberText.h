#pragma once

#include <QString>

#include <optional>

#include <zel/ZELGuiApplicationExport.h>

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
ZELGUIAPPLICATION_TEST_EXPORT std::optional<QString> plain(const QString& typed, Kind kind);

// True for a text plain() leaves as it is: no comma and at most one point.
ZELGUIAPPLICATION_TEST_EXPORT bool isPlain(const QString& text);

// The whole text read as one number, written plainly for a C-locale
// conversion ("-,5" is "-0.5", "1.000,5e3" is "1000.5e3"): an optional sign,
// digits with their separators read as plain() reads them, at least one digit,
// then an optional exponent. White space at either end (blanks, tabs, line
// ends) is dropped, and so is an exponent letter still without digits ("1,5e-"
// is "1.5"). nullopt for any other text ("--5", "5+5", "1 000", "1e3,5", "e3",
// "-", "2*3", "10 mm") and for a number beyond a double ("1e999").
ZELGUIAPPLICATION_TEST_EXPORT std::optional<QString> number(const QString& typed, Kind kind);

// What the user is told when the typed text is refused, as no number or as
// one beyond what the field holds, and the field keeps the value it had.
ZELGUIAPPLICATION_TEST_EXPORT QString refusal(const QString& typed, const QString& kept);

} // namespace zel::NumberText
