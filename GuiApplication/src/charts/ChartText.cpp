#include "charts/ChartText.h"

#include <QRegularExpression>

#include <algorithm>

namespace zel::charts {

QStringList numberParts(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("\\s+|[,]"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QList<double> numberList(const QString& text)
{
    QList<double> numbers;
    const QStringList parts = numberParts(text);
    numbers.reserve(parts.size());
    for (const QString& part : parts)
        numbers.append(part.toDouble()); // 0 for a part that is not a number
    return numbers;
}

QColor colourFromRgbList(const QStringList& parts)
{
    if (parts.size() != 3)
        return QColor(255, 0, 0);
    // QColor answers an invalid colour (and warns) for components outside 0-255.
    const auto component = [](const QString& part) { return std::clamp(part.trimmed().toInt(), 0, 255); };
    return QColor(component(parts.at(0)), component(parts.at(1)), component(parts.at(2)), 255);
}

QColor colourFromRgbText(const QString& text)
{
    return colourFromRgbList(text.split(QLatin1Char(',')));
}

bool parseNumberFormat(const QString& text, NumberFormat* format)
{
    // Only the letters of the floating-point conversions reach a formatter.
    static const QRegularExpression pattern(QStringLiteral("^%(\\d+)\\.(\\d+)([eEfgG])$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (text.isEmpty() || !match.hasMatch())
        return false;
    bool widthOk = false;
    bool precisionOk = false;
    const int width = match.captured(1).toInt(&widthOk);
    const int precision = match.captured(2).toInt(&precisionOk);
    if (!widthOk || !precisionOk)
        return false;
    format->fieldWidth = width;
    format->precision = precision;
    format->format = match.captured(3).at(0).toLatin1();
    return true;
}

QString formatNumber(double value, const NumberFormat& format)
{
    // QString::number knows e, E, f, g and G as printf does, without a format string.
    return QStringLiteral("%1").arg(QString::number(value, format.format, format.precision), format.fieldWidth);
}

} // namespace zel::charts
