#include "numeric/NumberText.h"

#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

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
            if (i + 1 != separators.size())
                return std::nullopt;
            out += QLatin1Char('.');
        }
        out += mantissa.mid(at + 1, next - at - 1);
    }
    return out;
}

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

bool mayBeTyped(const QString& text)
{
    const QString number = text.trimmed();
    int i = 0;
    if (i < number.size() && isSign(number.at(i)))
        ++i;
    bool digits = false;
    for (; i < number.size() && (isDigit(number.at(i)) || isSeparator(number.at(i))); ++i)
        digits = digits || isDigit(number.at(i));
    if (i == number.size())
        return true;
    if (!digits || !isExponentLetter(number.at(i)))
        return false;
    ++i;
    if (i < number.size() && isSign(number.at(i)))
        ++i;
    return digitsOnly(number, i, number.size());
}

QString refusal(const QString& typed, const QString& kept)
{
    const QString keptText = kept.isEmpty() ? QStringLiteral("empty") : kept;
    return QUserMsg("\"%1\" is not a number: write one decimal separator, and thousands in groups of three "
                    "digits. The value stays %2.")
        .arg(MakeStdString(typed))
        .arg(MakeStdString(keptText));
}

} // namespace zel::NumberText
