/*
 * Splits a value text into numbers and units for the stacks, switching to preferred units where
 * wanted.
 */
#include "stacks/FloatStackValueText.h"

#include <zel/IsUpdateUnitsToPreferred.h>
#include <zel/StringConversions.h>
#include <zel/ValuesWithUnits.h>

std::optional<SplitValueText> splitForEdit(const QString& text, const QString& quantityType)
{
    std::string values;
    std::string units;
    if (!splitValuesAndUnits(zel::MakeStdString(text), values, units))
        return std::nullopt;
    if (!quantityType.isEmpty() && isUpdateUnitsToPreferred()) {
        std::string preferredValues;
        std::string preferredUnits;
        // Results go into separate strings, so a failed conversion leaves the numbers and units as
        // they were split, still a matching pair.
        if (convertValuesToPreferredUnits(zel::MakeStdString(quantityType), values, units, preferredValues,
                                          preferredUnits)) {
            values = preferredValues;
            units = preferredUnits;
        }
    }
    return SplitValueText{zel::MakeQString(values), zel::MakeQString(units)};
}
