/*
 * Both readers try the whole text as one number and only then split it as a list with units: "2.5"
 * is taken directly, and "1 [m], 2 [m]" gives 1.
 */
#include "params/FirstNumber.h"

#include "numeric/DoubleValuesWithUnits.h"

#include <zel/StringConversions.h>
#include <zel/ValuesWithUnits.h>

namespace {

QString firstItem(const std::string& values)
{
    return zel::MakeQString(values).section(QLatin1Char(','), 0, 0);
}

} // namespace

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
    // The double splitter is needed for magnitudes beyond float: "1e300 [m]" would be refused by
    // the other one and read as 0.
    if (!splitDoubleValuesAndUnits(zel::MakeStdString(value), values, units))
        return 0.0;
    return firstItem(values).toDouble();
}
