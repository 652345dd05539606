#pragma once

#include <string>
#include <vector>

namespace zel {

class IFileFinder;

// Named unit systems, each with one units entry per quantity type (in the order of
// UnitSystemTypes): "SI", "CGS", "US Customary" and "Custom" (a copy of "SI" until
// set). The current system is whatever getPreferredUnitSystem() names.
class UnitSystemHandler
{
public:
    struct UnitSystem
    {
        std::string name;
        std::vector<std::string> units; // One entry per quantity type.
    };

    UnitSystemHandler();
    explicit UnitSystemHandler(const IFileFinder& finder); // The built-in systems need no files.
    virtual ~UnitSystemHandler();

    virtual void setCustomUnits(); // "Custom" becomes a copy of "SI".
    virtual std::string getPreferredUnitSystem(); // The current system; "SI" here.

    std::string getPreferredUnitFor(const std::string& quantity);
    std::string getUnitsFor(const std::string& system, const std::string& quantity) const;
    // Units of the first quantity type (by index) with the dimension of units, in the
    // system ("" for the current one); "" for dimensionless units.
    std::string getPreferredUnitsFromUnits(const std::string& units, const std::string& system);
    std::vector<std::string> getQuantitiesFor(const std::string& system) const;
    std::vector<std::string> getUnitSystemNames() const;

    // "Mass,kg,Length,m": quantity names and units alternating, separated by ","
    // or "&". Starts from "SI"; unknown names, empty units and a last name without
    // units are skipped. Units that do not fit their quantity throw and leave
    // "Custom" unchanged.
    void setCustomUnits(const std::string& setting);
    // One entry per quantity type; another count or units that do not fit throw.
    void setCustomUnits(const std::vector<std::string>& units);

    // Converts to the preferred units of the quantity and writes both back; nothing
    // changes when there are none or they equal units. Throws zel::units::error for
    // units that are unknown or do not fit. The flag is accepted and changes nothing.
    void convertValueToPreferredUnits(const std::string& quantity, float& value, std::string& units,
                                      bool flag);

protected:
    // Appends a system, or replaces the one of that name.
    void addUnitSystem(const std::string& name, const std::vector<std::string>& units);
    const std::vector<UnitSystem>& unitSystems() const { return m_unitSystems; }

private:
    const UnitSystem& findSystem(const std::string& name, const char* function) const;
    void checkUnitsFit(const std::vector<std::string>& units, const char* function) const;

    std::vector<UnitSystem> m_unitSystems;
};

} // namespace zel
