/*
 * Measures fonts: a reference text gives the column width that callers reckon with, and a font
 * counts as valid here when it is not of fixed width.
 */
#include <zel/ZELFontMetrics.h>

#include <QFont>
#include <QFontMetrics>

QString ZELFontMetrics::s_maxWidthChars = QStringLiteral("W");

unsigned int ZELFontMetrics::maxWidth(const QFont& font)
{
    return unsigned(QFontMetrics(font).horizontalAdvance(s_maxWidthChars));
}

unsigned int ZELFontMetrics::maxWidth(const QString& family)
{
    return maxWidth(QFont(family));
}

bool ZELFontMetrics::isFixedWidth(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Fixed width means that the narrow full stop advances as far as the widest character.
    return metrics.horizontalAdvance(QLatin1Char('.')) == metrics.maxWidth();
}

bool ZELFontMetrics::isFixedWidth(const QString& family)
{
    return isFixedWidth(QFont(family));
}

bool ZELFontMetrics::isValidFont(const QFont& font)
{
    return !isFixedWidth(font);
}

bool ZELFontMetrics::isValidFont(const QString& family)
{
    return !isFixedWidth(family);
}

void ZELFontMetrics::setMaxWidthChars(const QString& reference)
{
    // Shared by all callers: later maxWidth() results change with it.
    s_maxWidthChars = reference;
}
