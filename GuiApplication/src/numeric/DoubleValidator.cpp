#include <zel/DoubleValidator.h>

#include "numeric/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zel {
namespace validators {

namespace {

bool isExponentLetter(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('E');
}

bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Where the exponent of a text "mantissa e[-+]digits" begins, or -1 when the
// text has no exponent letter, several, or a tail after it that is not an
// optional sign and digits.
int exponentPosition(const QString& text, bool& hasDigits)
{
    const int letters = static_cast<int>(std::count_if(text.begin(), text.end(), isExponentLetter));
    if (letters != 1)
        return -1;
    const int position = static_cast<int>(std::find_if(text.begin(), text.end(), isExponentLetter) - text.begin());
    int digitsFrom = position + 1;
    if (digitsFrom < text.size() && isSign(text.at(digitsFrom)))
        ++digitsFrom;
    for (int i = digitsFrom; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return -1;
    }
    hasDigits = digitsFrom < text.size();
    return position;
}

// The verdict on the digits after a decimal point: none yet, or an exponent
// letter right after the point, is still being typed.
QValidator::State decimalPointState(const QString& text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return QValidator::Acceptable;
    if (point == 0 || point + 1 >= text.size() || !text.at(point + 1).isDigit())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

} // namespace

DoubleValidator::DoubleValidator(QObject* parent, const char* name)
    : QDoubleValidator(parent)
{
    setObjectName(QString::fromLatin1(name));
}

QValidator::State DoubleValidator::validate(QString& text, int& pos) const
{
    // The sign matters only when the range lies on one side of zero.
    if (bottom() >= 0 || top() < 0) {
        const bool leadingMinus = text.startsWith(QLatin1Char('-'));
        if (bottom() >= 0 && leadingMinus)
            return Invalid;
        if (top() < 0 && !leadingMinus)
            return Invalid;
    }
    if (text.isEmpty() || (text.size() == 1 && (isSign(text.at(0)) || isSeparator(text.at(0)))))
        return Intermediate;
    if (text.startsWith(QLatin1Char(' ')) && text.endsWith(QLatin1Char(' ')))
        return Invalid;
    if (!NumberText::isPlain(text))
        return validateTyped(text, pos);

    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok) {
        bool exponentHasDigits = false;
        const int exponent = exponentPosition(text, exponentHasDigits);
        if (exponent <= 0)
            return Invalid;
        // A complete exponent that still does not convert is beyond the
        // range of a double: the mantissa alone is not the number typed.
        if (exponentHasDigits)
            return Invalid;
        value = text.left(exponent).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return Invalid;
        return Intermediate;
    }
    if (!std::isfinite(value))
        return Invalid;
    if (value < bottom() || value > top())
        return Intermediate;
    return decimalPointState(text);
}

void DoubleValidator::fixup(QString& text) const
{
    text = text.simplified();
    if (text.isEmpty())
        return;
    if (!NumberText::isPlain(text)) {
        const std::optional<QString> plain = NumberText::plain(text, NumberText::Kind::Float);
        if (!plain)
            return; // refused: left as typed
        text = *plain;
    }
    int end = text.size();
    while (end > 0 && (text.at(end - 1) == QLatin1Char('.') || isExponentLetter(text.at(end - 1))
                       || isSign(text.at(end - 1))))
        --end;
    text.truncate(end);
    if (text.size() > 1 && text.at(0) == QLatin1Char('.') && text.at(1).isDigit())
        text.prepend(QLatin1Char('0'));

    const double value = text.toDouble(); // 0 when it does not convert
    // The nearest number within the range that is finite, so that neither a
    // bound nor a conversion ever writes "inf" or "nan".
    const double low = std::max(bottom(), std::numeric_limits<double>::lowest());
    const double high = std::min(top(), std::numeric_limits<double>::max());
    const double clamped = std::isnan(value) ? std::clamp(0.0, low, high) : std::clamp(value, low, high);
    if (clamped != value)
        text = QString::number(clamped, 'g', 6);
}

// A text with a comma or several points is read as a whole when the edit
// ends: "1,000" cannot tell yet whether ".5" or ",000" follows. Meanwhile it is
// refused only when no number can be typed on from it, and never Acceptable,
// so that the end of the edit always reads it.
QValidator::State DoubleValidator::validateTyped(const QString& text, int& pos) const
{
    if (!NumberText::mayBeTyped(text))
        return Invalid;
    const std::optional<QString> plain = NumberText::plain(text.trimmed(), NumberText::Kind::Float);
    if (!plain)
        return Intermediate;
    QString number = *plain;
    int numberPos = pos;
    return validate(number, numberPos) == Invalid ? Invalid : Intermediate;
}

bool DoubleValidator::refuses(const QString& text) const
{
    const QString number = text.simplified();
    return !NumberText::isPlain(number) && !NumberText::plain(number, NumberText::Kind::Float);
}

void DoubleValidator::setRange(double bottom, double top, int decimals)
{
    if (bottom < top)
        QDoubleValidator::setRange(bottom, top, decimals);
}

} // namespace validators
} // namespace zel
