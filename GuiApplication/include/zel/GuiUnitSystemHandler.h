#pragma once

#include <zel/NonCopyable.h>
#include <zel/UnitSystemHandler.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <string>

namespace zel {

class IFileFinder;

// The process-wide unit-system service: preferred and master units of quantity
// types, values with units converted and checked, and the model's unit settings
// ("/UNIT SYSTEM", "/DATA READER") applied to the units library. Failures inside
// the units library are written to standard error and give a neutral result, so
// that no widget sees them.
class ZELGUIAPPLICATION_EXPORT GuiUnitSystemHandler : public UnitSystemHandler, private NonCopyable
{
public:
    static GuiUnitSystemHandler& instance();
    static GuiUnitSystemHandler& instance(const IFileFinder& finder); // finder ignored once created

    // Quantity types and units.
    static bool isSpecialQuantityType(const QString& quantityType); // no units of its own
    QString getPreferredUnitFor(const QString& quantityType);
    QString getMasterUnitsFor(const QString& quantityType) const; // comma-joined common units
    QString getBaseUnitsFromUnits(const QString& units) const;
    QString getBaseUnitsFromQuantity(const QString& quantityType) const;
    // Whether the units of the value text fit the quantity type; an expression fits.
    bool isValidValue(const QString& valueText, const QString& quantityType) const;

    // Model variables, named by their object name.
    QString getBaseUnitsForVariable(const QString& variable) const;
    static QString getQuantityTypeForVariable(const QString& variable);
    QString getUserUnitsForVariable(const QString& variable);
    // From the variable's base units to the units it is shown in; value and
    // units stay as they were when there is nothing to convert to.
    void convertToPreferredUnits(const QString& variable, float& value, QString& units);

    // "1.5 [m s^-1]" -> 1.5, "m s^-1"; "1.5 []" -> 1.5, "[]"; "1.5" -> 1.5, "".
    // Value and units are written only when the result is true.
    static bool convertToValueAndUnits(const QString& text, float& value, QString& units);
    // To the preferred units of the quantity type; unchanged when nothing fits or,
    // with obeyUpdateSetting, while the model switches updating off.
    void convertValueToPreferredUnits(const QString& quantityType, float& value, QString& units,
                                      bool obeyUpdateSetting);
    void convertValueToPreferredUnits(const QString& quantityType, const QString& valueText,
                                      float& value, QString& units, bool obeyUpdateSetting);
    // The result as a value text; a text that is no number with units comes back as it is.
    void convertValueToPreferredUnits(const QString& quantityType, const QString& valueText,
                                      QString& result, bool obeyUpdateSetting);
    void convertValue(const QString& valueText, const QString& targetUnits, float& result) const;

    // Unit systems and the model's settings.
    QString getCurrentSystem() const; // "Preferred Units System" of "/UNIT SYSTEM"
    std::string getPreferredUnitSystem() override; // the current system, "SI" when none is set
    void setCustomUnits() override; // "Custom Units Setting", or a copy of "SI"
    void updateUnitsSettings(); // re-reads every unit setting of the model
    QStringList getQuantitiesFor(const QString& system) const;
    QStringList getUnitSystemNames() const; // without the master system
    QStringList getMasterUnits() const;
    QStringList getAllQuantityTypeNames() const;

private:
    GuiUnitSystemHandler();
    explicit GuiUnitSystemHandler(const IFileFinder& finder);
    ~GuiUnitSystemHandler() override;

    void initGuiUnitSys();
    void applyDataFileUnits();

    static GuiUnitSystemHandler* m_instance;

    bool m_updateUnitsOff = false; // true while the model switches updating to preferred units off
};

} // namespace zel
