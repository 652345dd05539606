#include "numeric/ValueUnitsText.h"

#include <QByteArray>
#include <QStringView>

#include <charconv>
#include <cmath>

namespace zel {

namespace {

const QString c_emptyBrackets = QStringLiteral("[]");

// One finite decimal number, blanks around it allowed.
std::optional<float> parseNumber(QStringView text)
{
    const QByteArray latin1 = text.trimmed().toLatin1();
    const char* begin = latin1.constData();
    const char* end = begin + latin1.size();
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;
    float value = 0.0f;
    const auto [next, error] = std::from_chars(begin, end, value);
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
        const std::optional<float> value = parseNumber(text.mid(begin, end - begin));
        if (!value)
            return false;
        values.push_back(*value);
        if (end == text.size())
            return true;
        begin = end + 1;
    }
}

bool isBlankFrom(const QString& text, int position)
{
    for (int i = position; i < text.size(); ++i) {
        if (!text[i].isSpace())
            return false;
    }
    return true;
}

} // namespace

std::optional<ValueUnitsText> ValueUnitsText::parse(const QString& text)
{
    ValueUnitsText parsed;
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0 || !isBlankFrom(text, close + 1))
            return std::nullopt;
        parsed.units = text.mid(open + 1, close - open - 1).simplified();
        if (parsed.units.isEmpty())
            parsed.units = c_emptyBrackets;
    }
    if (!parseNumberList(QStringView(text).left(open < 0 ? text.size() : open), parsed.values))
        return std::nullopt;
    return parsed;
}

} // namespace zel
