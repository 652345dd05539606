/*
 * Splits a value text at its first "[" into a comma-separated list of numbers and the units
 * between the brackets. parse checks the brackets before the list, and a failure in either gives
 * nullopt, never a partly filled result.
 */
#include "numeric/ValueUnitsText.h"

#include <QByteArray>
#include <QStringView>

#include <charconv>
#include <cmath>

namespace zel {

namespace {

const QString c_emptyBrackets = QStringLiteral("[]");

// Only ASCII white space separates number and units, as in the units service's
// scan of value texts: a non-ASCII blank makes the text an expression.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Blanks at either end dropped, each run of blanks inside made one " ".
QString simplified(QStringView text)
{
    QString out;
    bool pendingBlank = false;
    for (const QChar c : trimmed(text)) {
        if (isBlank(c)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank)
            out += QLatin1Char(' ');
        pendingBlank = false;
        out += c;
    }
    return out;
}

// One finite decimal number, blanks around it allowed.
std::optional<float> parseNumber(QStringView text)
{
    const QByteArray latin1 = trimmed(text).toLatin1();
    const char* begin = latin1.constData();
    const char* end = begin + latin1.size();
    // std::from_chars takes a minus sign but no plus, so one plus is skipped: "+5" reads as 5.
    // Before a minus it stays, so that "+-5" is refused.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;
    float value = 0.0f;
    const auto [next, error] = std::from_chars(begin, end, value);
    // "1.5m" stops short of the end and "1e99" overflows a float; "inf" and "nan" do parse, so
    // they need the finite check.
    if (begin == end || error != std::errc() || next != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool parseNumberList(QStringView text, std::vector<float>& values)
{
    qsizetype begin = 0;
    for (;;) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != QLatin1Char(','))
            ++end;
        // An empty piece is no number, so "1,,2", "1," and an empty text all fail; success
        // therefore means at least one value. On failure, values may already hold the earlier
        // numbers.
        const std::optional<float> value = parseNumber(text.mid(begin, end - begin));
        if (!value)
            return false;
        values.push_back(*value);
        if (end == text.size())
            return true;
        begin = end + 1;
    }
}

} // namespace

std::optional<ValueUnitsText> ValueUnitsText::parse(const QString& text)
{
    ValueUnitsText parsed;
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        // Only the first "]" closes the units: "1 [m] [s]" is refused for the "[s]" left over.
        if (close < 0 || !trimmed(QStringView(text).mid(close + 1)).isEmpty())
            return std::nullopt;
        parsed.units = simplified(QStringView(text).mid(open + 1, close - open - 1));
        if (parsed.units.isEmpty())
            parsed.units = c_emptyBrackets;
    }
    if (!parseNumberList(QStringView(text).left(open < 0 ? text.size() : open), parsed.values))
        return std::nullopt;
    return parsed;
}

} // namespace zel
