#include "numeric/IntegerText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel::IntegerText {

namespace {

int decimalSeparator(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.'))
            return i;
    }
    return -1;
}

bool digitsOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QValidator::State validate(QString& text, int& pos, const WholeValidation& whole)
{
    const int separator = decimalSeparator(text);
    if (separator < 0)
        return whole(text, pos);
    if (!digitsOnly(text.mid(separator + 1)))
        return QValidator::Invalid;
    QString wholePart = text.left(separator);
    int wholePos = std::min(pos, separator);
    if (whole(wholePart, wholePos) == QValidator::Invalid)
        return QValidator::Invalid;
    text[separator] = QLatin1Char('.');
    return QValidator::Intermediate;
}

void fixup(QString& text)
{
    QString number = text.trimmed();
    const int separator = decimalSeparator(number);
    if (separator < 0)
        return;
    number[separator] = QLatin1Char('.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return;
    const double rounded = std::round(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return;
    text = QString::number(static_cast<int>(rounded));
}

} // namespace zel::IntegerText
