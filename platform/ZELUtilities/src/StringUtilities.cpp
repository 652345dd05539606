/*
 * Text helpers that work byte by byte and look at UTF-8 sequences only where characters matter.
 * The splitters build on splitValue and then trim its pieces or drop the last one; the functions
 * that tidy or read text share trimmed and simplified. Finding, escaping and quoting control
 * characters all go through controlAt, so they agree on what counts as one and how many bytes it
 * takes.
 */
#include <zel/StringUtilities.h>

#include <zel/Error.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zel::StringUtilities {

namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string trimmed(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For blanks only, first is the end and last the beginning; the comparison keeps that reversed
    // range from reaching the string constructor.
    return first < last ? std::string(first, last) : std::string();
}

std::string simplified(const std::string& text)
{
    std::string out;
    bool pendingBlank = false;
    for (char c : text) {
        if (isBlank(c)) {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing runs leave nothing behind.
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank)
            out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

// A whole text that is one finite decimal number.
std::optional<float> parseNumber(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts no leading plus, so one is skipped. "+-1" keeps its plus and is therefore
    // refused, as is a lone "+".
    if (begin != end && *begin == '+' && begin + 1 != end && *(begin + 1) != '-')
        ++begin;
    float value = 0.0f;
    const auto [next, error] = std::from_chars(begin, end, value);
    // next must reach the end, which refuses "1.5x"; isfinite refuses "inf" and "nan", which
    // from_chars itself accepts.
    if (error != std::errc() || next != end || begin == end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string removeWhitespace(const std::string& text)
{
    return trimmed(text);
}

std::string toTitleCaseWithPunct(const std::string& text)
{
    std::string out = text;
    bool wordStart = true;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) { // part of a UTF-8 letter: inside a word, left as it is
            wordStart = false;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        // Digits count as part of a word, so "3D VIEW" becomes "3d View".
        wordStart = std::isalnum(byte) == 0;
    }
    return out;
}

std::string simplifyWhitespace(const std::string& text)
{
    return simplified(text);
}

std::string boolToString(bool value)
{
    return value ? "true" : "false";
}

std::string toString(int value)
{
    return std::to_string(value); // digits and a minus sign only, whatever the locale
}

bool stringToBool(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Nothing is trimmed, so " true" is false, like any text not listed here.
    return lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on"
           || lower == "1";
}

std::pair<std::string, std::string> splitString(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

std::vector<std::string> stringToVector(const std::string& text, char separator)
{
    // splitValue would return one piece for a text of blanks, hence the early exit. Empty parts
    // between separators do stay: "a,,b" gives three.
    if (trimmed(text).empty())
        return {};
    std::vector<std::string> parts = splitValue(text, separator);
    for (std::string& part : parts)
        part = trimmed(part);
    return parts;
}

std::vector<std::string> splitValue(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        // After a final separator start equals the size, which substr allows: "a," gives "a" and
        // an empty piece.
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

std::vector<std::string> stringToVectorUntrimmed(const std::string& text, char separator)
{
    std::vector<std::string> pieces = splitValue(text, separator);
    // A final separator leaves exactly one empty piece at the end, and only that one goes: "a\n\n"
    // gives "a" and "".
    if (!text.empty() && text.back() == separator)
        pieces.pop_back();
    return pieces;
}

std::string vectorToString(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::pair<float, bool> valueAsFloat(const std::string& text, std::string& number, std::string& units)
{
    const std::string whole = trimmed(text);
    const auto open = whole.find('[');
    // Without a bracket open is npos, and substr takes the whole text.
    std::string numberText = trimmed(whole.substr(0, open));
    std::string unitsText;
    if (open != std::string::npos) {
        const auto close = whole.find(']', open + 1);
        // The first "]" must also be the last character, so "1 [m] x" and "1 [m]]" are both
        // refused.
        if (close == std::string::npos || close + 1 != whole.size())
            return {0.0f, false};
        unitsText = simplified(whole.substr(open + 1, close - open - 1));
    }
    const std::optional<float> value = parseNumber(numberText);
    if (!value)
        return {0.0f, false};
    // The outputs are set only once every check has passed. "+1.5 [ m  s^-1 ]" gives the number
    // "+1.5", plus sign kept, and the units "m s^-1".
    number = numberText;
    units = unitsText;
    return {*value, true};
}

namespace {

// The code point of the control character that starts at i, or -1: one byte
// for C0 controls and DEL, two for C1 controls, three for U+2028 and U+2029.
long controlAt(const std::string& text, std::size_t i, std::size_t& length)
{
    // Reading past the end gives 0, which fits no continuation range, so a sequence cut short is
    // not taken for a control.
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    length = 1;
    if (lead < 0x20 || lead == 0x7f)
        return long(lead);
    if (lead == 0xc2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9f) {
        length = 2;
        return long(byte(i + 1));
    }
    if (lead == 0xe2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xa8 || byte(i + 2) == 0xa9)) {
        length = 3;
        // For e2 80 a8 this is 0x2000 + 0xa8 - 0x80 = 0x2028.
        return long(0x2000 + byte(i + 2) - 0x80);
    }
    return -1;
}

std::string codePointText(long codePoint, const char* format)
{
    // The format must take exactly one unsigned; the longest result, "U+" with eight hex digits,
    // fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(codePoint));
    return text;
}

// A control character as an escape: "\n", "\r", "\t" or "\uXXXX".
std::string controlEscape(long codePoint)
{
    switch (codePoint) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return codePointText(codePoint, "\\u%04X");
    }
}

// The length of the well-formed UTF-8 sequence at i; 0 when the byte there
// starts none (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short).
std::size_t utf8LengthAt(const std::string& text, std::size_t i)
{
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    const auto continues = [&](std::size_t k, unsigned low = 0x80, unsigned high = 0xbf) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return continues(i + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // After e0 a second byte below a0 would be an overlong form; after ed one above 9f would
        // encode a surrogate.
        const unsigned low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned high = lead == 0xed ? 0x9f : 0xbf;
        return continues(i + 1, low, high) && continues(i + 2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // After f0 a second byte below 90 would be overlong; after f4 one above 8f would pass
        // U+10FFFF, the last code point.
        const unsigned low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xf4 ? 0x8f : 0xbf;
        return continues(i + 1, low, high) && continues(i + 2) && continues(i + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // Controls are tested first because utf8LengthAt accepts them as well-formed and they
        // would be copied raw.
        const long codePoint = controlAt(text, i, length);
        if (codePoint >= 0) {
            out += controlEscape(codePoint);
        } else if (text[i] == '"' || text[i] == '\\') {
            // Doubling the backslash keeps a real line feed, shown as \n, apart from a backslash
            // followed by the letter n, shown as \\n.
            out += '\\';
            out += text[i];
        } else if (const std::size_t sequence = utf8LengthAt(text, i); sequence > 0) {
            out.append(text, i, sequence);
            length = sequence;
        } else {
            out += codePointText(static_cast<unsigned char>(text[i]), "\\x%02X");
        }
        i += length;
    }
    return out + '"';
}

std::string withVisibleControls(const std::string& text)
{
    if (findControlCharacter(text) == std::string::npos)
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // When no control is found length stays 1, so longer characters are copied one byte at a
        // time and come out unchanged.
        const long codePoint = controlAt(text, i, length);
        if (codePoint >= 0)
            out += controlEscape(codePoint);
        else
            out.append(text, i, length);
        i += length;
    }
    return out;
}

std::size_t findControlCharacter(const std::string& utf8)
{
    // Single-byte steps cannot match inside a well-formed character: its continuation bytes, 80 to
    // bf, are never the first byte of a control.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        std::size_t length = 1;
        if (controlAt(utf8, i, length) >= 0)
            return i;
    }
    return std::string::npos;
}

std::string controlCharacterName(unsigned long codePoint)
{
    static const std::pair<unsigned long, const char*> names[] = {
        {0x00, "null"},           {0x07, "bell"},           {0x08, "backspace"},
        {0x09, "tab"},            {0x0a, "line feed"},      {0x0b, "vertical tab"},
        {0x0c, "form feed"},      {0x0d, "carriage return"}, {0x1b, "escape"},
        {0x7f, "delete"},         {0x85, "next line"},      {0x2028, "line separator"},
        {0x2029, "paragraph separator"},
    };
    // Stays in place for controls the table does not list, such as U+0001.
    const char* name = "control character";
    for (const auto& [code, text] : names) {
        if (code == codePoint)
            name = text;
    }
    return codePointText(long(codePoint), "U+%04X") + " (" + name + ")";
}

} // namespace zel::StringUtilities
