#include "choice/ColourText.h"

#include <zel/QStringUtils.h>

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

// Truncated towards zero; huge and undefined numbers are held inside what an int can take.
int component(const QString& text)
{
    const double value = 0.5 + double(text.toFloat()) * 255.0; // toFloat: 0 for a text that is no number
    return std::isnan(value) ? 0 : int(std::clamp(value, -1e9, 1e9));
}

} // namespace

std::optional<ColourText> ColourText::read(const QString& text)
{
    const std::vector<QString> parts = QStringUtils::qStringToQStringVector(text, QLatin1Char(','));
    if (parts.size() < 3)
        return std::nullopt;
    return ColourText{component(parts[0]), component(parts[1]), component(parts[2])};
}

QString ColourText::write(const QColor& colour)
{
    const auto text = [](int value) { return QString::number(value / 255.0, 'g', 6); };
    return text(colour.red()) + QLatin1String(", ") + text(colour.green()) + QLatin1String(", ") + text(colour.blue());
}

QColor ColourText::shown() const
{
    return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
}

} // namespace zel
