#include "numeric/IntegerText.h"

#include "numeric/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zel::IntegerText {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool hasSeparator(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isSeparator);
}

// An optional sign, then digits and, when allowed, separators, with a digit
// among them unless separators are allowed (".5" may still grow).
bool isNumberShape(const QString& text, bool separators)
{
    int i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text.at(i)))
            digits = true;
        else if (!separators || !isSeparator(text.at(i)))
            return false;
    }
    return digits || separators;
}

} // namespace

QValidator::State validate(QString& text, int& pos, int minimum, int maximum, const WholeValidation& whole)
{
    const QString number = text.trimmed();
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (!hasSeparator(text)) {
        const QValidator::State state = whole(text, pos);
        if (state != QValidator::Invalid)
            return state;
        // Digits beyond the range are held to it when the edit ends, rather
        // than refused key by key, which would keep only the first digits.
        const bool wrongSign = (minimum >= 0 && negative) || (maximum < 0 && !negative);
        return isNumberShape(number, false) && !wrongSign ? QValidator::Intermediate : QValidator::Invalid;
    }
    if (!isNumberShape(number, true) || (minimum >= 0 && negative))
        return QValidator::Invalid;
    return QValidator::Intermediate;
}

bool fixup(QString& text, int minimum, int maximum)
{
    const QString number = text.trimmed();
    const std::optional<QString> plain = NumberText::plain(number, NumberText::Kind::Integer);
    if (!plain)
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(*plain, &ok);
    if (!ok || !std::isfinite(value))
        return true;
    const double held = std::clamp(std::round(value), static_cast<double>(minimum), static_cast<double>(maximum));
    text = QString::number(static_cast<int>(held));
    return true;
}

bool refuses(const QString& text)
{
    return !NumberText::plain(text.trimmed(), NumberText::Kind::Integer);
}

} // namespace zel::IntegerText
