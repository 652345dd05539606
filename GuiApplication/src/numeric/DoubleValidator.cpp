#include <zel/DoubleValidator.h>

#include "numeric/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zel {
namespace validators {

namespace {

bool isOtherWhiteSpace(QChar c)
{
    return c != QLatin1Char(' ') && c.isSpace();
}

} // namespace

DoubleValidator::DoubleValidator(QObject* parent, const char* name)
    : QDoubleValidator(parent)
{
    setObjectName(QString::fromLatin1(name));
}

// No key is refused as it is typed: a text that is not yet a number within
// the range is Intermediate and is read as a whole when the edit ends. A key
// dropped here would leave a text the following keys build another number on
// ("2*3" is not "23", "10 mm" is not "10", "-,5" is not "-5").
QValidator::State DoubleValidator::validate(QString& text, int&) const
{
    return isAcceptable(text) ? Acceptable : Intermediate;
}

// A finite number within the range written plainly, with no blanks at both
// ends, no other white space (a pasted tab or line end waits for the end of
// the edit, which drops it) and no point that still waits for its digits.
bool DoubleValidator::isAcceptable(const QString& text) const
{
    if (text.isEmpty() || !NumberText::isPlain(text))
        return false;
    if (text.startsWith(QLatin1Char(' ')) && text.endsWith(QLatin1Char(' ')))
        return false;
    if (isOtherWhiteSpace(text.front()) || isOtherWhiteSpace(text.back()))
        return false; // inside a number, any white space fails the conversion
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < bottom() || value > top())
        return false;
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 || (point > 0 && point + 1 < text.size() && text.at(point + 1).isDigit());
}

void DoubleValidator::fixup(QString& text) const
{
    text = text.simplified();
    const std::optional<QString> number = NumberText::number(text, NumberText::Kind::Float);
    if (!number)
        return; // refused, or empty: left as typed
    const double value = QLocale::c().toDouble(*number);
    // The nearest number within the range that is finite, so that a bound
    // never writes "inf".
    const double low = std::max(bottom(), std::numeric_limits<double>::lowest());
    const double high = std::min(top(), std::numeric_limits<double>::max());
    const double clamped = std::clamp(value, low, high);
    text = clamped == value ? *number : QString::number(clamped, 'g', 6);
}

bool DoubleValidator::refuses(const QString& text) const
{
    return !text.trimmed().isEmpty() && !NumberText::number(text, NumberText::Kind::Float);
}

void DoubleValidator::setRange(double bottom, double top, int decimals)
{
    if (bottom < top)
        QDoubleValidator::setRange(bottom, top, decimals);
}

} // namespace validators
} // namespace zel
