/*
 * Converts values between unit texts and spells out the base units behind a text or a quantity
 * type. parse() turns each text into a factor, an offset and a dimension through a mutex-guarded
 * cache, and convert() combines two such results. The float conversions report a units::error by
 * returning false, while the double ones let it through to the caller. m_baseNames changes only
 * how base units are written, not converted numbers, because factors refer to the default base
 * units.
 */
#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemTypes.h>

#include "UnitsData.h"

#include <cmath>
#include <limits>

namespace zel {

namespace {

// Bounds the cache when callers pass many distinct texts.
constexpr std::size_t kMaxCachedTexts = 4096;

const char* const kClass = "UnitsConverter";

const units::data::QuantityType& findQuantity(const std::string& quantity, const char* function)
{
    const int index = UnitSystemTypes::instance().quantityIndex(quantity);
    const auto& types = units::data::quantityTypes();
    // The index comes from UnitSystemTypes but is applied to the data table, so it is checked
    // against that table's size as well; -1 means the name was not found.
    if (index < 0 || index >= static_cast<int>(types.size()))
        throw units::error(kClass, function, "unknown quantity type \"" + quantity + "\"");
    return types[static_cast<std::size_t>(index)];
}

bool fitsFloat(double value)
{
    // Must be asked before narrowing, because casting a double beyond float's range is undefined
    // behaviour. NaN and infinity are refused, and so is 1e39; a tiny value such as 1e-50 passes
    // and becomes zero.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

} // namespace

UnitsConverter& UnitsConverter::instance()
{
    static UnitsConverter converter;
    return converter;
}

UnitsConverter::UnitsConverter()
{
    resetBaseUnits();
}

std::vector<std::string> UnitsConverter::getCommonUnits(const std::string& quantity) const
{
    return findQuantity(quantity, "getCommonUnits").commonUnits;
}

std::string UnitsConverter::getBaseUnitsFromUnits(const std::string& units) const
{
    // With the default names "N" gives "kg m s^-2"; once the length name is set to "ft", it gives
    // "kg ft s^-2".
    return units::baseUnitsText(parse(units).dimension, m_baseNames);
}

std::string UnitsConverter::getBaseUnitsFromQuant(const std::string& quantity) const
{
    return units::baseUnitsText(quantityDimension(quantity), m_baseNames);
}

UnitDimensions::Dimension UnitsConverter::quantityDimension(const std::string& quantity) const
{
    return findQuantity(quantity, "getBaseUnitsFromQuant").dimension;
}

bool UnitsConverter::convertUnits(const std::string& from, const std::string& to, float value,
                                  float& result, bool /*flag*/) const
{
    return convertToFloat(from, to, value, result, false);
}

bool UnitsConverter::convertDifferenceUnits(const std::string& from, const std::string& to,
                                            float value, float& result, bool /*flag*/) const
{
    return convertToFloat(from, to, value, result, true);
}

double UnitsConverter::convertValue(const std::string& from, const std::string& to, double value) const
{
    return convert(from, to, value, false, "convertValue");
}

double UnitsConverter::convertDifference(const std::string& from, const std::string& to,
                                         double value) const
{
    return convert(from, to, value, true, "convertDifference");
}

// Writes result only on success, so after a false return the caller's variable keeps its former
// value. Unknown units, mismatched dimensions and values outside float's range all end in false.
bool UnitsConverter::convertToFloat(const std::string& from, const std::string& to, float value,
                                    float& result, bool difference) const
{
    try {
        const double converted = convert(from, to, value, difference, "convertUnits");
        if (!fitsFloat(converted))
            return false;
        result = static_cast<float>(converted);
        return true;
    } catch (const units::error&) {
        return false;
    }
}

double UnitsConverter::convert(const std::string& from, const std::string& to, double value,
                               bool difference, const char* function) const
{
    const units::ParsedUnits source = parse(from);
    const units::ParsedUnits target = parse(to);
    if (source.dimension != target.dimension) {
        throw units::error(kClass, function,
                           "cannot convert \"" + from + "\" to \"" + to
                               + "\": they measure different quantities (\""
                               + getBaseUnitsFromUnits(from) + "\" and \"" + getBaseUnitsFromUnits(to)
                               + "\")");
    }
    // Offsets count only when both texts are a lone temperature unit and the value is a reading,
    // not a step. Otherwise both offsets are dropped together, so a difference of 9 "F" is 5 "C".
    const bool absolute = !difference && source.absoluteTemperature && target.absoluteTemperature;
    const double sourceOffset = absolute ? source.offset : 0.0;
    const double targetOffset = absolute ? target.offset : 0.0;
    // Same scale: hand the value back exactly, without a round trip through the base.
    if (source.factor == target.factor && sourceOffset == targetOffset)
        return value;
    // Goes to the default base units and back out. For 212 "F" to "C": 212 * 5/9 + 255.372 is
    // 373.15 kelvin, minus 273.15 and divided by 1 gives 100.
    return (value * source.factor + sourceOffset - targetOffset) / target.factor;
}

void UnitsConverter::setBaseUnitFor(UnitDimensions::QUANTITY quantity, const std::string& units)
{
    if (quantity < 0 || quantity >= UnitDimensions::NUM_QUANTITIES)
        throw units::error(kClass, "setBaseUnitFor",
                           "no base quantity " + std::to_string(static_cast<int>(quantity)));
    if (units.empty()) {
        m_baseNames[quantity] = units::data::defaultBaseName(quantity);
        return;
    }
    const units::data::UnitSymbol* symbol = units::data::findSymbol(units);
    UnitDimensions::Dimension wanted{};
    wanted[quantity] = 1;
    // The dimension must be exactly one power of this quantity. For mass, "lb" is accepted, but
    // "lbf" is refused as a force; "m^2" is refused for length because findSymbol() knows bare
    // symbols only.
    if (!symbol || symbol->dimension != wanted)
        throw units::error(kClass, "setBaseUnitFor",
                           "\"" + units + "\" is not a unit of base quantity \""
                               + units::data::defaultBaseName(quantity) + "\"");
    // The cache can stay as it is: parsed results hold factors to the default base units and do
    // not depend on these names.
    m_baseNames[quantity] = units;
}

std::string UnitsConverter::getBaseUnitFor(UnitDimensions::QUANTITY quantity) const
{
    if (quantity < 0 || quantity >= UnitDimensions::NUM_QUANTITIES)
        throw units::error(kClass, "getBaseUnitFor",
                           "no base quantity " + std::to_string(static_cast<int>(quantity)));
    return m_baseNames[quantity];
}

void UnitsConverter::resetBaseUnits()
{
    for (int q = 0; q < UnitDimensions::NUM_QUANTITIES; ++q)
        m_baseNames[q] = units::data::defaultBaseName(static_cast<UnitDimensions::QUANTITY>(q));
}

units::ParsedUnits UnitsConverter::parse(const std::string& units) const
{
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        // The entry is returned by value, so the caller's result survives a later clear() from
        // another thread.
        const auto found = m_cache.find(units);
        if (found != m_cache.end())
            return found->second;
    }
    units::ParsedUnits parsed = units::parseUnitsText(units); // Outside the lock: it may throw.
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // Drops the whole cache instead of single entries; texts still in use are simply parsed again.
    if (m_cache.size() >= kMaxCachedTexts)
        m_cache.clear();
    // Another thread may have parsed the same text meanwhile. emplace() then keeps the first
    // entry, which is equal because parsing depends on the text and constant tables alone.
    m_cache.emplace(units, parsed);
    return parsed;
}

} // namespace zel
