#include "numeric/IntegerText.h"

#include "numeric/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zel::IntegerText {

namespace {

// The number typed, rounded to a whole one; nullopt when the text is no
// number or one beyond an int.
std::optional<double> wholeNumber(const QString& text)
{
    const std::optional<QString> number = NumberText::number(text, NumberText::Kind::Integer);
    if (!number)
        return std::nullopt;
    const double value = std::round(QLocale::c().toDouble(*number));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return value;
}

// An optional sign and digits, with no blank anywhere: what the spin box
// itself may read. Its own validation drops blanks from the text it is given,
// which would join the digits on either side of a blank ("8 7" into 87).
bool isWholeDigits(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

} // namespace

QValidator::State validate(QString& text, int& pos, const WholeValidation& whole)
{
    if (isWholeDigits(text) && whole(text, pos) == QValidator::Acceptable)
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

bool fixup(QString& text, int minimum, int maximum)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> value = wholeNumber(text);
    if (!value)
        return false;
    const double held = std::clamp(*value, static_cast<double>(minimum), static_cast<double>(maximum));
    text = QString::number(static_cast<int>(held));
    return true;
}

bool refuses(const QString& text)
{
    return !text.trimmed().isEmpty() && !wholeNumber(text);
}

} // namespace zel::IntegerText
