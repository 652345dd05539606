#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zel::StringUtilities {

// "true" or "false".
std::string boolToString(bool value);
// True for "true", "t", "yes", "y", "on" and "1", in any case.
bool stringToBool(const std::string& text);

// The text before and after its first ",": ("a", "b,c") for "a,b,c"; the
// second part is empty when the text has no ",".
std::pair<std::string, std::string> splitString(const std::string& text);

// The parts between the separators, each trimmed of surrounding blanks; the
// empty text (or one of blanks only) gives no parts.
std::vector<std::string> stringToVector(const std::string& text, char separator = ',');
// The pieces between the separators exactly as they are, blanks and empty
// pieces included: "a, b,,c" gives "a", " b", "" and "c". The empty text gives no piece.
std::vector<std::string> splitValue(const std::string& text, char separator);

// The pieces between the separators as they are, empty ones included, but no
// piece after a final separator: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> stringToVectorUntrimmed(const std::string& text, char separator);

// The text without white space at either end; inner blanks stay: " Copy 2 of x " -> "Copy 2 of x".
std::string removeWhitespace(const std::string& text);
// The text trimmed, each inner run of white space made one blank.
std::string simplifyWhitespace(const std::string& text);

// Each word with a capital first letter and the rest in lower case; words
// start after blanks and punctuation: "CLIP PLANE" -> "Clip Plane",
// "USER-DEFINED" -> "User-Defined". Bytes of UTF-8 letters are left as they are.
std::string toTitleCaseWithPunct(const std::string& text);

// The decimal text of the number ("-12").
std::string toString(int value);

// The parts joined with the separator.
std::string vectorToString(const std::vector<std::string>& parts, const std::string& separator);

// Reads "1.5" or "1.5 [m s^-1]" (blanks around the text ignored), independently of
// the process locale. For a number, with or without units, returns (value, true)
// and writes the number's text and the units (blanks simplified; empty for none
// and for empty brackets). Anything else, an expression or a number followed by
// more than white space after "]", returns (0, false) and writes nothing.
std::pair<float, bool> valueAsFloat(const std::string& text, std::string& number, std::string& units);

// The offset of the first control character in the UTF-8 text: a C0 or C1
// control (line feed, carriage return, tab, NUL and DEL among them) or the
// line or paragraph separator U+2028, U+2029; std::string::npos for none.
std::size_t findControlCharacter(const std::string& utf8);

// The text in double quotes for a message, readable and unambiguous
// whatever it holds: a control character as "\n", "\r", "\t" or "\uXXXX"
// (none reaches a terminal raw), a quote and a backslash after a backslash,
// a byte that is not part of well-formed UTF-8 as "\xXX"; the rest as it is.
// Different texts are shown differently.
std::string quoted(const std::string& text);

// The text with each control character made visible as an escape: "\n",
// "\r", "\t" or "\uXXXX" ("\u2028"); other characters stay as they are.
// A name shown on one row shows its controls so; messages use quoted().
std::string withVisibleControls(const std::string& utf8);

// The code point and the usual name of a control character, for messages:
// "U+000A (line feed)", "U+0009 (tab)", "U+0001 (control character)".
std::string controlCharacterName(unsigned long codePoint);

} // namespace zel::StringUtilities
