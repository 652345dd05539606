#pragma once

#include <zel/UnitDimensions.h>

#include <string>
#include <vector>

// The built-in tables of the units library: symbols, quantity types and unit systems.
namespace zel::units::data {

struct UnitSymbol
{
    const char* symbol;
    double factor; // To the default base units.
    double offset; // Kelvin offset of an absolute temperature (factor applied first).
    UnitDimensions::Dimension dimension;
};

struct QuantityType
{
    std::string name;
    UnitDimensions::Dimension dimension;
    std::vector<std::string> commonUnits; // SI unit first.
};

struct SystemTable
{
    std::string name;
    std::vector<std::string> units; // One per quantity type, in quantity order.
};

const std::vector<UnitSymbol>& symbols();
const UnitSymbol* findSymbol(const std::string& symbol);
const std::vector<QuantityType>& quantityTypes();
const std::vector<SystemTable>& builtInSystems(); // "SI", "CGS", "US Customary".
const char* defaultBaseName(UnitDimensions::QUANTITY quantity);

} // namespace zel::units::data
