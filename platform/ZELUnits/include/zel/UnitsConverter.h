#pragma once

#include <zel/UnitDimensions.h>
#include <zel/UnitsText.h>

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

// Converts values between units texts of one dimension and names the base units
// of units and quantity types. Parsed units texts are cached, so converting many
// values in the same units parses each text once.
class UnitsConverter
{
public:
    static UnitsConverter& instance();

    // The quantity's usual units, its SI unit first; empty for "Dimensionless".
    std::vector<std::string> getCommonUnits(const std::string& quantity) const;
    // Base-units texts ("kg m^-3") in the base units currently set per base quantity.
    std::string getBaseUnitsFromUnits(const std::string& units) const;
    std::string getBaseUnitsFromQuant(const std::string& quantity) const;

    // Never throw: false for unknown or incompatible units or a result that is no
    // finite float, and then result is left untouched. A lone K, C, F or R on both
    // sides converts as an absolute temperature. The flag is accepted for callers
    // and changes nothing.
    bool convertUnits(const std::string& from, const std::string& to, float value, float& result,
                      bool flag) const;
    // The same for differences: scale factors only, never temperature offsets.
    bool convertDifferenceUnits(const std::string& from, const std::string& to, float value,
                                float& result, bool flag) const;

    // Throwing forms (zel::units::error with the reason) in double precision.
    double convertValue(const std::string& from, const std::string& to, double value) const;
    double convertDifference(const std::string& from, const std::string& to, double value) const;

    // The unit named for one base quantity in base-units texts: a single symbol of
    // exactly that dimension, e.g. "ft" for LENGTH; "" restores the default.
    void setBaseUnitFor(UnitDimensions::QUANTITY quantity, const std::string& units);
    std::string getBaseUnitFor(UnitDimensions::QUANTITY quantity) const;
    void resetBaseUnits(); // Back to kg, m, s, K, radian, mol, cd, A, sr, USD.

    // Parsed form of a units text, from the cache; throws zel::units::error.
    units::ParsedUnits parse(const std::string& units) const;
    // Dimension of a quantity type; throws zel::units::error for an unknown one.
    UnitDimensions::Dimension quantityDimension(const std::string& quantity) const;

private:
    UnitsConverter();
    double convert(const std::string& from, const std::string& to, double value, bool difference,
                   const char* function) const;
    bool convertToFloat(const std::string& from, const std::string& to, float value, float& result,
                        bool difference) const;

    std::array<std::string, UnitDimensions::NUM_QUANTITIES> m_baseNames;
    mutable std::mutex m_cacheMutex;
    mutable std::unordered_map<std::string, units::ParsedUnits> m_cache;
};

} // namespace zel
