/*
 * Turns a unit text such as "kg m^-3" into one factor and one dimension, and writes a dimension
 * back as text. parseUnitsText() splits the text at blanks and lets applyToken() fold each token
 * into the result, multiplying factors and adding exponents. It then decides whether the text is
 * an absolute temperature, the one case that receives an offset. Bad input leaves through fail()
 * as an error, so no partial result reaches the caller.
 */
#include <zel/UnitsText.h>
#include <zel/UnitsError.h>

#include "UnitsData.h"

#include <cmath>
#include <vector>

namespace zel::units {

namespace {

// Exponents beyond this are typing errors, and their factors leave double's range.
constexpr int kMaxExponent = 99;

// Does not return, so code after a failed check can rely on the condition, as applyToken() does
// when it dereferences unit.
[[noreturn]] void fail(const std::string& text)
{
    throw error("UnitsText", "parseUnitsText", text);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::string> splitTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string::size_type pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        std::string::size_type end = pos;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        // Trailing blanks leave end equal to pos, and no empty token is stored for them.
        if (end > pos)
            tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// "[]" (brackets with nothing but blanks inside) stands for no units.
bool isEmptyBrackets(const std::vector<std::string>& tokens)
{
    // Blanks split "[ ]" into two tokens, hence the second form below. "[m]" matches neither and
    // fails later as an unknown unit.
    if (tokens.size() == 1)
        return tokens[0] == "[]";
    return tokens.size() == 2 && tokens[0] == "[" && tokens[1] == "]";
}

// A signed decimal integer without blanks, within the exponent range.
int parseExponent(const std::string& digits, const std::string& token, const std::string& text)
{
    std::string::size_type pos = 0;
    bool negative = false;
    // Steps over either sign, but only "-" makes the result negative.
    if (pos < digits.size() && (digits[pos] == '-' || digits[pos] == '+'))
        negative = digits[pos++] == '-';
    if (pos == digits.size())
        fail("missing exponent in \"" + token + "\" of units \"" + text + "\"");
    long value = 0;
    for (; pos < digits.size(); ++pos) {
        if (digits[pos] < '0' || digits[pos] > '9')
            fail("bad exponent in \"" + token + "\" of units \"" + text + "\": expected an integer");
        value = value * 10 + (digits[pos] - '0');
        // Checked after each digit, so value cannot overflow however long the text is: "100" fails
        // on its third digit.
        if (value > kMaxExponent)
            fail("exponent out of range in \"" + token + "\" of units \"" + text + "\"");
    }
    return static_cast<int>(negative ? -value : value);
}

void applyToken(const std::string& token, const std::string& text, ParsedUnits& result,
                const data::UnitSymbol*& lastSymbol, int& lastExponent)
{
    const std::string::size_type caret = token.find('^');
    const std::string symbol = token.substr(0, caret);
    const int exponent = caret == std::string::npos
                             ? 1
                             : parseExponent(token.substr(caret + 1), token, text);
    if (symbol.empty())
        fail("missing unit before \"^\" in units \"" + text + "\"");
    const data::UnitSymbol* unit = data::findSymbol(symbol);
    if (!unit)
        fail("unknown unit \"" + symbol + "\" in units \"" + text + "\"");
    // For "km hr^-1" the tokens contribute 1000 and 1/3600, together about 0.2778, with length 1
    // and time -1.
    result.factor *= std::pow(unit->factor, exponent);
    for (int q = 0; q < UnitDimensions::NUM_QUANTITIES; ++q)
        result.dimension[q] += unit->dimension[q] * exponent;
    lastSymbol = unit;
    lastExponent = exponent;
}

} // namespace

bool ParsedUnits::isDimensionless() const
{
    // Judges the summed exponents, so "m m^-1" is dimensionless, while "radian" is not because
    // angle has its own place.
    for (int exponent : dimension)
        if (exponent != 0)
            return false;
    return true;
}

ParsedUnits parseUnitsText(const std::string& text)
{
    ParsedUnits result;
    const std::vector<std::string> tokens = splitTokens(text);
    if (tokens.empty() || isEmptyBrackets(tokens))
        return result;

    const data::UnitSymbol* lastSymbol = nullptr;
    int lastExponent = 0;
    for (const std::string& token : tokens)
        applyToken(token, text, result, lastSymbol, lastExponent);

    // Large exponents can still leave double's range: "micron^99" underflows to zero and
    // "micron^-99" becomes infinite. A zero factor would later be a divisor in a conversion.
    if (!std::isfinite(result.factor) || result.factor == 0.0)
        fail("units \"" + text + "\" are out of range");
    // A temperature unit standing alone is a point on its scale, not a step.
    const UnitDimensions::Dimension temperature{0, 0, 0, 1};
    // "F" and "F^1" qualify, but "F^-1" and "F m" do not. lastSymbol is set here, since
    // applyToken() either stores a unit or throws.
    if (tokens.size() == 1 && lastExponent == 1 && lastSymbol->dimension == temperature) {
        result.absoluteTemperature = true;
        result.offset = lastSymbol->offset;
    }
    return result;
}

std::string baseUnitsText(const UnitDimensions::Dimension& dimension,
                          const std::array<std::string, UnitDimensions::NUM_QUANTITIES>& baseNames)
{
    std::string text;
    // Units come out in QUANTITY order, whatever order the parsed text had. Exponent 1 is left
    // unwritten and a dimensionless input gives the empty text.
    for (int q = 0; q < UnitDimensions::NUM_QUANTITIES; ++q) {
        if (dimension[q] == 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += baseNames[q];
        if (dimension[q] != 1)
            text += '^' + std::to_string(dimension[q]);
    }
    return text;
}

} // namespace zel::units
