#pragma once

#include <zel/UnitDimensions.h>

#include <array>
#include <string>

namespace zel::units {

// A units text such as "kg m^-3" reduced to its dimension and its factor to the
// default base units (kg, m, s, K, radian, mol, cd, A, sr, USD).
struct ParsedUnits
{
    UnitDimensions::Dimension dimension{};
    double factor = 1.0;
    // Kelvin = value * factor + offset; set only for a lone K, C, F or R, which
    // reads as an absolute temperature.
    double offset = 0.0;
    bool absoluteTemperature = false;

    bool isDimensionless() const;
};

// Parses blank-separated tokens "symbol" or "symbol^exponent" (a signed integer).
// The empty text and "[]" are dimensionless. Throws zel::units::error on unknown
// symbols and malformed exponents.
ParsedUnits parseUnitsText(const std::string& text);

// The canonical base-units text of a dimension: base quantities in QUANTITY order,
// "name" or "name^e", joined by single blanks; "" for no dimension.
std::string baseUnitsText(const UnitDimensions::Dimension& dimension,
                          const std::array<std::string, UnitDimensions::NUM_QUANTITIES>& baseNames);

} // namespace zel::units
