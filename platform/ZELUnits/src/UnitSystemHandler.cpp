/*
 * Keeps a table of unit systems, each a list of units texts indexed by quantity type, and looks
 * up, replaces and applies its entries. A lookup finds the system by name through findSystem() and
 * then the entry through the index from UnitSystemTypes, so the lists, the type names and the
 * quantity table must share one order. New "Custom" units given by a caller pass checkUnitsFit()
 * before addUnitSystem() stores them. The preferred-units methods ask the virtual
 * getPreferredUnitSystem(), so an override redirects them, including the value conversion.
 */
#include <zel/UnitSystemHandler.h>
#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemTypes.h>

#include "UnitsData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel {

namespace {

const char* const kClass = "UnitSystemHandler";
const char* const kCustom = "Custom";

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitSetting(const std::string& setting)
{
    // Starting with one item keeps back() valid. Empty items are kept, because names and units
    // pair up by position: "Mass,,Length,m" gives "Mass", "", "Length", "m".
    std::vector<std::string> items(1);
    for (char c : setting) {
        if (c == ',' || c == '&')
            items.emplace_back();
        else
            items.back() += c;
    }
    for (std::string& item : items)
        item = trimmed(item);
    return items;
}

std::size_t quantityCount()
{
    // Counts the names themselves, not getNumQuantityTypes(), whose declared count can be set to
    // differ from them.
    return UnitSystemTypes::instance().getQuantityTypeNames().size();
}

} // namespace

UnitSystemHandler::UnitSystemHandler()
{
    for (const units::data::SystemTable& system : units::data::builtInSystems())
        m_unitSystems.push_back({system.name, system.units});
    // The built-in systems must be loaded by now, or findSystem() throws. The units are copied
    // into the new entry before the vector grows, so the reference into it does no harm.
    m_unitSystems.push_back({kCustom, findSystem("SI", "UnitSystemHandler").units});
}

UnitSystemHandler::UnitSystemHandler(const IFileFinder& /*finder*/)
    : UnitSystemHandler()
{
}

UnitSystemHandler::~UnitSystemHandler() = default;

void UnitSystemHandler::setCustomUnits()
{
    addUnitSystem(kCustom, findSystem("SI", "setCustomUnits").units);
}

std::string UnitSystemHandler::getPreferredUnitSystem()
{
    return "SI";
}

std::string UnitSystemHandler::getPreferredUnitFor(const std::string& quantity)
{
    return getUnitsFor(getPreferredUnitSystem(), quantity);
}

std::string UnitSystemHandler::getUnitsFor(const std::string& system, const std::string& quantity) const
{
    const UnitSystem& found = findSystem(system, "getUnitsFor");
    const int index = UnitSystemTypes::instance().quantityIndex(quantity);
    // The upper bound matters too: addUnitSystem() does not check the length of a list, so a
    // derived class can add a shorter one.
    if (index < 0 || index >= static_cast<int>(found.units.size()))
        throw units::error(kClass, "getUnitsFor",
                           "unknown quantity type \"" + quantity + "\" in unit system \"" + system
                               + "\"");
    return found.units[static_cast<std::size_t>(index)];
}

std::string UnitSystemHandler::getPreferredUnitsFromUnits(const std::string& units,
                                                          const std::string& system)
{
    const std::string systemName = system.empty() ? getPreferredUnitSystem() : system;
    // Only the dimension is used, not the scale, so "ft" and "km" lead to the same entry.
    const units::ParsedUnits parsed = UnitsConverter::instance().parse(units);
    if (parsed.isDimensionless())
        return std::string();
    const auto& types = units::data::quantityTypes();
    // Several types can share a dimension; table order then decides which one supplies the units.
    for (const units::data::QuantityType& type : types) {
        if (type.dimension == parsed.dimension)
            return getUnitsFor(systemName, type.name);
    }
    throw units::error(kClass, "getPreferredUnitsFromUnits",
                       "no quantity type has the units \"" + units + "\"");
}

std::vector<std::string> UnitSystemHandler::getQuantitiesFor(const std::string& system) const
{
    // The result holds the units texts of the system in quantity-type order.
    return findSystem(system, "getQuantitiesFor").units;
}

std::vector<std::string> UnitSystemHandler::getUnitSystemNames() const
{
    std::vector<std::string> names;
    for (const UnitSystem& system : m_unitSystems)
        names.push_back(system.name);
    return names;
}

void UnitSystemHandler::setCustomUnits(const std::string& setting)
{
    // Each call starts afresh, so units from an earlier "Custom" setting do not carry over.
    std::vector<std::string> units = findSystem("SI", "setCustomUnits").units;
    const std::vector<std::string> items = splitSetting(setting);
    // The bound i + 1 skips a last name without units: "Mass,lb,Length" has three items and only
    // the first pair is used. If a name occurs twice, its later units win.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const int index = UnitSystemTypes::instance().quantityIndex(items[i]);
        if (index < 0 || index >= static_cast<int>(units.size()) || items[i + 1].empty())
            continue;
        units[static_cast<std::size_t>(index)] = items[i + 1];
    }
    // Checking the local list first means that a throw leaves the stored system as it was.
    checkUnitsFit(units, "setCustomUnits");
    addUnitSystem(kCustom, units);
}

void UnitSystemHandler::setCustomUnits(const std::vector<std::string>& units)
{
    if (units.size() != quantityCount())
        throw units::error(kClass, "setCustomUnits",
                           "expected " + std::to_string(quantityCount()) + " units, got "
                               + std::to_string(units.size()));
    // Empty entries pass this check; convertValueToPreferredUnits() then leaves values of that
    // quantity alone.
    checkUnitsFit(units, "setCustomUnits");
    addUnitSystem(kCustom, units);
}

void UnitSystemHandler::convertValueToPreferredUnits(const std::string& quantity, float& value,
                                                     std::string& units, bool /*flag*/)
{
    const std::string target = getPreferredUnitFor(quantity);
    // The units are compared as text, so another spelling of the same units still goes through the
    // conversion.
    if (target.empty() || target == units)
        return;
    // convertValue() applies temperature offsets, unlike convertDifference(): 25 in "C" becomes
    // 298.15 if the target is "K".
    const double converted = UnitsConverter::instance().convertValue(units, target, value);
    // The range is tested in double, because converting a double beyond the float range is
    // undefined. Value and units are written only afterwards, so they never disagree when this
    // throws.
    if (!std::isfinite(converted) || std::fabs(converted) > std::numeric_limits<float>::max())
        throw units::error(kClass, "convertValueToPreferredUnits",
                           "the value in \"" + target + "\" is out of range");
    value = static_cast<float>(converted);
    units = target;
}

void UnitSystemHandler::addUnitSystem(const std::string& name, const std::vector<std::string>& units)
{
    const auto found = std::find_if(m_unitSystems.begin(), m_unitSystems.end(),
                                     [&](const UnitSystem& system) { return system.name == name; });
    // Replacing in place keeps the order that getUnitSystemNames() reports. Appending can move the
    // entries, which invalidates references from findSystem().
    if (found != m_unitSystems.end())
        found->units = units;
    else
        m_unitSystems.push_back({name, units});
}

const UnitSystemHandler::UnitSystem& UnitSystemHandler::findSystem(const std::string& name,
                                                                   const char* function) const
{
    // The match is exact, including case. The function argument only names the caller in the
    // error.
    for (const UnitSystem& system : m_unitSystems) {
        if (system.name == name)
            return system;
    }
    throw units::error(kClass, function, "unknown unit system \"" + name + "\"");
}

// Each non-empty entry must have the dimension of its quantity type.
void UnitSystemHandler::checkUnitsFit(const std::vector<std::string>& units, const char* function) const
{
    const auto& types = units::data::quantityTypes();
    // Entry i is checked against type i, and only by dimension, so any scale of the right kind
    // passes.
    for (std::size_t i = 0; i < units.size() && i < types.size(); ++i) {
        if (units[i].empty())
            continue;
        if (UnitsConverter::instance().parse(units[i]).dimension != types[i].dimension)
            throw units::error(kClass, function,
                               "\"" + units[i] + "\" is not a unit of " + types[i].name);
    }
}

} // namespace zel
