#include "params/FirstNumber.h"

#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/ValuesWithUnits.h>

#include <QByteArray>

#include <vector>

namespace {

using zel::StringUtilities::removeWhitespace;

bool readsAsDouble(const std::string& text)
{
    bool ok = false;
    QByteArray::fromStdString(text).toDouble(&ok);
    return ok;
}

QString firstItem(const std::string& values)
{
    return zel::MakeQString(values).section(QLatin1Char(','), 0, 0);
}

} // namespace

bool splitDoubleValuesAndUnits(const std::string& text, std::string& values, std::string& units)
{
    values.clear();
    units.clear();
    const std::string cleaned = removeWhitespace(text);
    if (!cleaned.empty() && cleaned.back() == ',')
        return false;
    std::vector<std::string> numbers;
    std::string common;
    bool first = true;
    for (const std::string& item : zel::StringUtilities::stringToVector(text, ',')) {
        const auto open = item.find('[');
        const auto close = item.find(']');
        std::string number = item;
        std::string itemUnits;
        if (open != std::string::npos || close != std::string::npos) {
            if (open == std::string::npos || close == std::string::npos || close < open || close != item.size() - 1)
                return false;
            itemUnits = zel::StringUtilities::simplifyWhitespace(item.substr(open + 1, close - open - 1));
            number = item.substr(0, open);
        }
        if (first)
            common = itemUnits;
        else if (itemUnits != common)
            return false;
        first = false;
        number = removeWhitespace(number);
        if (!readsAsDouble(number))
            return false;
        numbers.push_back(number);
    }
    values = zel::StringUtilities::vectorToString(numbers, ",");
    units = common;
    return true;
}

float firstFloatOf(const QString& value)
{
    bool ok = false;
    const float number = value.toFloat(&ok);
    if (ok)
        return number;
    std::string values;
    std::string units;
    if (!splitValuesAndUnits(zel::MakeStdString(value), values, units))
        return 0.0f;
    return firstItem(values).toFloat();
}

double firstDoubleOf(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok)
        return number;
    std::string values;
    std::string units;
    if (!splitDoubleValuesAndUnits(zel::MakeStdString(value), values, units))
        return 0.0;
    return firstItem(values).toDouble();
}
