/*
 * Turns a typed number into text that a C-locale conversion can read, or refuses it. A short plain
 * decimal is passed through at once; any other text is trimmed and cut into sign, mantissa and
 * exponent, and the mantissa's separators are read by one of two rules, for a single separator or
 * for several. The pieces are then joined and converted once as a last check, so a number beyond a
 * double is refused too. Nothing is kept between calls.
 */
#include "numeric/NumberText.h"

#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::NumberText {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool isExponentLetter(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('E');
}

bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+');
}

// ASCII digits only: QChar::isDigit would also take the digits of other scripts, which the
// C-locale conversion does not read.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int exponentLetter(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (isExponentLetter(text.at(i)))
            return i;
    }
    return -1;
}

// The number of digits that end right before position end.
int digitsBefore(const QString& text, int end)
{
    int begin = end;
    while (begin > 0 && isDigit(text.at(begin - 1)))
        --begin;
    return end - begin;
}

// An empty range passes, so callers that need a digit must check for one themselves.
bool digitsOnly(const QString& text, int begin, int end)
{
    for (int i = begin; i < end; ++i) {
        if (!isDigit(text.at(i)))
            return false;
    }
    return true;
}

bool isLeadingGroup(int digits)
{
    return digits >= 1 && digits <= 3;
}

// Thousands groups after a leading group of one to three digits, then at most
// one decimal separator of the other kind: the separators dropped, the
// decimal one written as a point.
std::optional<QString> readGroups(const QString& mantissa, const std::vector<int>& separators)
{
    // For "1.000,5" the separators are at 1 and 5: "1" is taken first, the point's group makes it
    // "1000", and the comma, being of the other kind and last, adds ".5" to give "1000.5".
    const int first = separators.front();
    if (!isLeadingGroup(digitsBefore(mantissa, first)))
        return std::nullopt;
    const QChar group = mantissa.at(first);
    QString out = mantissa.left(first);
    for (std::size_t i = 0; i < separators.size(); ++i) {
        const int at = separators[i];
        const int next = i + 1 < separators.size() ? separators[i + 1] : mantissa.size();
        if (!digitsOnly(mantissa, at + 1, next))
            return std::nullopt;
        if (mantissa.at(at) == group) {
            if (next - at - 1 != 3)
                return std::nullopt;
        } else {
            // The other kind can only start the fraction, so a separator after it, as in
            // "1,000.5,2", refuses the text.
            if (i + 1 != separators.size())
                return std::nullopt;
            out += QLatin1Char('.');
        }
        out += mantissa.mid(at + 1, next - at - 1);
    }
    return out;
}

// As an Integer, "1.000" has its separator at 1 and three digits after it, so the point is
// removed; "1234.567" is refused, as four digits cannot lead a group. In the remaining cases the
// separator becomes the decimal point.
std::optional<QString> readSingle(const QString& mantissa, int separator, Kind kind)
{
    const int after = mantissa.size() - separator - 1;
    const bool threeDigitsAfter = after == 3 && digitsOnly(mantissa, separator + 1, mantissa.size());
    QString out = mantissa;
    if (kind == Kind::Integer && threeDigitsAfter) {
        if (!isLeadingGroup(digitsBefore(mantissa, separator)))
            return std::nullopt;
        out.remove(separator, 1);
        return out;
    }
    out[separator] = QLatin1Char('.');
    return out;
}

// A short plain decimal ("-12.5") is read as it is: it always converts, to a
// finite number, and reading it in full would give the same text. This keeps
// long lists of such numbers quick to check.
bool isShortDecimal(const QString& text, Kind kind)
{
    constexpr int kShort = 15; // far from a double's limits
    if (text.isEmpty() || text.size() > kShort)
        return false;
    int i = isSign(text.at(0)) ? 1 : 0;
    const int digitsBegin = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    if (i == digitsBegin)
        return false;
    if (i == text.size())
        return true;
    // An Integer with a point needs the full reading, since the point may group thousands; so does
    // a text ending in a point, which has to be dropped.
    if (kind != Kind::Float || text.at(i) != QLatin1Char('.') || i + 1 == text.size())
        return false;
    return digitsOnly(text, i + 1, text.size());
}

} // namespace

std::optional<QString> plain(const QString& typed, Kind kind)
{
    const int exponent = exponentLetter(typed);
    const QString mantissa = exponent < 0 ? typed : typed.left(exponent);
    const QString tail = exponent < 0 ? QString() : typed.mid(exponent);
    std::vector<int> separators;
    for (int i = 0; i < mantissa.size(); ++i) {
        if (isSeparator(mantissa.at(i)))
            separators.push_back(i);
    }
    // The tail is copied unread into the result, so a separator in it has to be caught here.
    if (tail.contains(QLatin1Char(',')) || tail.contains(QLatin1Char('.')))
        return std::nullopt;
    std::optional<QString> read;
    if (separators.empty())
        read = mantissa;
    else if (separators.size() == 1)
        read = readSingle(mantissa, separators.front(), kind);
    else
        read = readGroups(mantissa, separators);
    if (!read)
        return std::nullopt;
    return *read + tail;
}

bool isPlain(const QString& text)
{
    return !text.contains(QLatin1Char(',')) && text.count(QLatin1Char('.')) <= 1;
}

std::optional<QString> number(const QString& typed, Kind kind)
{
    if (isShortDecimal(typed, kind))
        return typed;
    const QString text = typed.trimmed();
    int i = 0;
    if (i < text.size() && isSign(text.at(i)))
        ++i;
    // The sign is left out of the mantissa and put back unchanged when the result is joined.
    const int mantissaBegin = i;
    bool digits = false;
    for (; i < text.size() && (isDigit(text.at(i)) || isSeparator(text.at(i))); ++i)
        digits = digits || isDigit(text.at(i));
    // Separators alone, or a lone sign, are no number.
    if (!digits)
        return std::nullopt;
    const int mantissaEnd = i;
    QString exponent;
    if (i < text.size()) {
        if (!isExponentLetter(text.at(i)))
            return std::nullopt;
        int from = i + 1;
        if (from < text.size() && isSign(text.at(from)))
            ++from;
        if (!digitsOnly(text, from, text.size()))
            return std::nullopt;
        // With no digits after the letter and its sign, exponent stays empty and "1,5e-" is read
        // as "1.5".
        if (from < text.size())
            exponent = text.mid(i);
    }
    std::optional<QString> mantissa = plain(text.mid(mantissaBegin, mantissaEnd - mantissaBegin), kind);
    if (!mantissa)
        return std::nullopt;
    // A bare point at either end is tidied: ",5" comes back from plain() as ".5" and becomes
    // "0.5", while "5," comes back as "5." and becomes "5".
    if (mantissa->startsWith(QLatin1Char('.')))
        mantissa->prepend(QLatin1Char('0'));
    if (mantissa->endsWith(QLatin1Char('.')))
        mantissa->chop(1);
    const QString read = text.left(mantissaBegin) + *mantissa + exponent;
    bool ok = false;
    const double value = QLocale::c().toDouble(read, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return read;
}

QString refusal(const QString& typed, const QString& kept)
{
    // An empty kept value is named in words, as the message would otherwise end with a gap.
    const QString keptText = kept.isEmpty() ? QStringLiteral("empty") : kept;
    // The typed text goes in last, so that a "%2" typed in it stays as typed.
    return QUserMsg("\"%2\" is not a number this field can hold: write digits with at most one sign, one "
                    "decimal separator, thousands in groups of three digits and an exponent of digits. The value "
                    "stays %1.")
        .arg(MakeStdString(keptText))
        .arg(MakeStdString(typed));
}

} // namespace zel::NumberText
