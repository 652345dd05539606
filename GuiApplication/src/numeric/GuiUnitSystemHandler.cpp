/*
 * Connects the units library with the settings and variables held by the engine, and offers its
 * lookups and conversions in Qt types. The single instance registers a master system of common
 * units when it is first created. updateUnitsSettings then brings over the custom units, the
 * switch for automatic conversion and the base units of data files. Conversions split a text into
 * number and units, find the preferred units and change the caller's value only when that
 * succeeds. Most library calls run through guarded, which writes a failure to the error stream and
 * leaves a neutral result.
 */
#include <zel/GuiUnitSystemHandler.h>

#include "numeric/ValueUnitsText.h"

#include <zel/EngineInterface.h>
#include <zel/QStringUtils.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/UnitDimensions.h>
#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemTypes.h>

#include <iostream>
#include <utility>

namespace zel {

namespace {

// The system is registered, read and hidden from the list of names under this one text, so all
// these places must keep using the constant.
const std::string c_masterSystem = "Master Units Definitions";
const QString c_unitSystemPath = QStringLiteral("/UNIT SYSTEM");
const QString c_dataReaderPath = QStringLiteral("/DATA READER");
// A quantity type with this prefix carries its units in its own name: "__DYNAMIC__kg" stands for
// the units "kg".
const QString c_dynamicPrefix = QStringLiteral("__DYNAMIC__");

// Types without preferred units of their own. The comparison is exact, including upper and lower
// case.
const QString c_specialQuantityTypes[] = {
    QStringLiteral("Expression"), QStringLiteral("Equation"),
    QStringLiteral("Dimensionless"), QStringLiteral("Variable"),
    QStringLiteral("Additional Variable"), QStringLiteral("Parent"),
    QStringLiteral("__CONTEXT_Dependent__"),
};

// The data files' base units, in the order they are applied.
const std::pair<const char*, UnitDimensions::QUANTITY> c_dataFileKeys[] = {
    {"File Length Units", UnitDimensions::LENGTH},
    {"File Mass Units", UnitDimensions::MASS},
    {"File Time Units", UnitDimensions::TIME},
    {"File Temperature Units", UnitDimensions::TEMPERATURE},
    {"File Angle Units", UnitDimensions::ANGLE},
    {"File Solid Angle Units", UnitDimensions::SOLID_ANGLE},
    {"File Chemical Amount Units", UnitDimensions::CHEMICAL_AMOUNT},
    {"File Current Units", UnitDimensions::CURRENT},
    {"File Light Units", UnitDimensions::LIGHT},
    {"File Money Units", UnitDimensions::MONEY},
};

// Runs a call into the units library; a failure is written after the text and
// the caller goes on with its neutral result. Returns whether the call succeeded.
template <typename Call>
bool guarded(const char* text, Call&& call)
{
    // Only exceptions of type Error end here; others pass on to the caller. Results are assigned
    // inside the call, so a lookup that throws leaves the caller's variable at its starting value.
    try {
        call();
        return true;
    } catch (const Error& error) {
        std::cerr << text << error << std::endl;
        return false;
    }
}

QStringList toQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<int>(texts.size()));
    for (const std::string& text : texts)
        list.append(MakeQString(text));
    return list;
}

QString variableParameter(const QString& variable, const char* parameter)
{
    return EngineInterface::instance()->getObjectParamValue(variable, QLatin1String(parameter));
}

QString unitSystemParameter(const char* parameter)
{
    const ParamMap parameters =
        EngineInterface::instance()->getObjectParamsByPath(c_unitSystemPath, EngineInterface::Cache);
    const auto found = parameters.find(QLatin1String(parameter));
    // A missing parameter and one that is set but empty look the same to the caller.
    return found == parameters.end() ? QString() : found->second;
}

} // namespace

GuiUnitSystemHandler* GuiUnitSystemHandler::m_instance = nullptr;

GuiUnitSystemHandler& GuiUnitSystemHandler::instance()
{
    if (!m_instance) {
        // The object is stored first and set up afterwards, so the set-up runs once, for whichever
        // overload of instance is called first.
        m_instance = new GuiUnitSystemHandler();
        m_instance->initGuiUnitSys();
    }
    return *m_instance;
}

GuiUnitSystemHandler& GuiUnitSystemHandler::instance(const IFileFinder& finder)
{
    // The finder counts only when no instance exists yet. Once either overload has made one, a
    // finder passed here is ignored, so this call has to come first to have an effect.
    if (!m_instance) {
        m_instance = new GuiUnitSystemHandler(finder);
        m_instance->initGuiUnitSys();
    }
    return *m_instance;
}

GuiUnitSystemHandler::GuiUnitSystemHandler() = default;

GuiUnitSystemHandler::GuiUnitSystemHandler(const IFileFinder& finder)
    : UnitSystemHandler(finder)
{
}

GuiUnitSystemHandler::~GuiUnitSystemHandler() = default;

// The master system lists every quantity's common units; it is not guarded, so
// that a broken units library shows at start-up.
void GuiUnitSystemHandler::initGuiUnitSys()
{
    const int expected = UnitSystemTypes::instance().getNumQuantityTypes();
    // The master system has one entry for each expected quantity type. A negative count is raised
    // to 0, as it would otherwise turn into a huge size.
    std::vector<std::string> master(static_cast<std::size_t>(std::max(expected, 0)));
    const QStringList names = getAllQuantityTypeNames();
    UnitsConverter& converter = UnitsConverter::instance();
    // The position of a name is the index of its entry, and both bounds are needed because the two
    // counts can differ. With 3 expected and 2 names the last entry stays empty; with 4 names the
    // fourth is left out.
    for (int i = 0; i < names.size() && i < expected; ++i)
        master[static_cast<std::size_t>(i)] =
            StringUtilities::vectorToString(converter.getCommonUnits(MakeStdString(names[i])), ",");
    // A mismatch is only reported, and the system is still registered with the expected number of
    // entries.
    if (names.size() != expected) {
        std::cerr << "ERROR: Invalid number of quantity units given." << std::endl
                  << "       Expected: " << expected << " Received: " << names.size() << std::endl;
    }
    addUnitSystem(c_masterSystem, master);
    // Values are converted to preferred units until updateUnitsSettings reads a setting that turns
    // this off.
    m_updateUnitsOff = false;
}

bool GuiUnitSystemHandler::isSpecialQuantityType(const QString& quantityType)
{
    // No quantity type at all is treated like a special one, so callers need no test of their own.
    if (quantityType.isEmpty())
        return true;
    for (const QString& special : c_specialQuantityTypes) {
        if (quantityType == special)
            return true;
    }
    return false;
}

QString GuiUnitSystemHandler::getPreferredUnitFor(const QString& quantityType)
{
    if (isSpecialQuantityType(quantityType))
        return QString();
    // The units are cut out of the name without asking the library, which is never given the
    // prefixed name here.
    if (quantityType.startsWith(c_dynamicPrefix))
        return quantityType.mid(c_dynamicPrefix.size());
    QString units;
    guarded("GuiUnitSystemHandler: getPreferredUnitFor - Exception Thrown: ", [&] {
        units = MakeQString(UnitSystemHandler::getPreferredUnitFor(MakeStdString(quantityType)));
    });
    return units;
}

QString GuiUnitSystemHandler::getMasterUnitsFor(const QString& quantityType) const
{
    QString units;
    guarded("GuiUnitSystemHandler::getMasterUnitsFor - Exception Thrown: ", [&] {
        units = MakeQString(getUnitsFor(c_masterSystem, MakeStdString(quantityType)));
    });
    return units;
}

QString GuiUnitSystemHandler::getBaseUnitsFromUnits(const QString& units) const
{
    // Blank text has no base units and is answered without a library call, so it leaves no message
    // on the error stream.
    if (units.trimmed().isEmpty())
        return QString();
    QString base;
    guarded("GuiUnitSystemHandler: getBaseUnitsFromUnits - Exception Thrown: ", [&] {
        base = MakeQString(UnitsConverter::instance().getBaseUnitsFromUnits(MakeStdString(units)));
    });
    return base;
}

QString GuiUnitSystemHandler::getBaseUnitsFromQuantity(const QString& quantityType) const
{
    QString base;
    guarded("GuiUnitSystemHandler: getBaseUnitsFromQuantity - Exception Thrown: ", [&] {
        base = MakeQString(UnitsConverter::instance().getBaseUnitsFromQuant(MakeStdString(quantityType)));
    });
    return base;
}

// Tells whether a value has units that fit the quantity type. A length in mm passes when mm and
// the quantity reduce to the same base units, and one in kg fails. Whatever cannot be judged
// counts as valid: no quantity type, an expression, or a quantity whose base units the library
// cannot give.
bool GuiUnitSystemHandler::isValidValue(const QString& valueText, const QString& quantityType) const
{
    if (quantityType.isEmpty())
        return true;
    std::string number;
    std::string units;
    if (!StringUtilities::valueAsFloat(MakeStdString(valueText), number, units).second)
        return true; // an expression
    // A bare number is enough only for a dimensionless quantity, which goes on to the comparison
    // with empty units.
    if (units.empty() && quantityType != QLatin1String("Dimensionless"))
        return false;
    const UnitsConverter& converter = UnitsConverter::instance();
    std::string unitsBase;
    // The two lookups have separate handlers because their failures mean opposite things: units
    // that cannot be read make the value invalid, while an unknown quantity gives nothing to
    // compare with.
    try {
        unitsBase = converter.getBaseUnitsFromUnits(units);
    } catch (const units::error&) {
        return false;
    }
    try {
        return unitsBase == converter.getBaseUnitsFromQuant(MakeStdString(quantityType));
    } catch (const units::error&) {
        return true;
    }
}

QString GuiUnitSystemHandler::getBaseUnitsForVariable(const QString& variable) const
{
    return variableParameter(variable, "Base Units");
}

QString GuiUnitSystemHandler::getQuantityTypeForVariable(const QString& variable)
{
    return variableParameter(variable, "Quantity Type");
}

// Takes the first source that is set: the variable's own user units, then the preferred units of
// its quantity type, then preferred units derived from its base units.
QString GuiUnitSystemHandler::getUserUnitsForVariable(const QString& variable)
{
    const QString userUnits = variableParameter(variable, "User Units");
    if (!userUnits.isEmpty())
        return userUnits;
    // Once a quantity type is set its answer is final, even an empty one. A variable of type
    // "Expression" gets no units here, whatever its base units are.
    const QString quantityType = getQuantityTypeForVariable(variable);
    if (!quantityType.isEmpty())
        return getPreferredUnitFor(quantityType);
    const QString baseUnits = getBaseUnitsForVariable(variable);
    if (baseUnits.isEmpty())
        return QString();
    QString units;
    guarded("GuiUnitSystemHandler: getUserUnitsForVariable - Exception Thrown: ", [&] {
        units = MakeQString(getPreferredUnitsFromUnits(MakeStdString(baseUnits), std::string()));
    });
    return units;
}

// Expects value in the variable's base units. Value and units are replaced together at the end, so
// on any early return the caller keeps the pair it passed in.
void GuiUnitSystemHandler::convertToPreferredUnits(const QString& variable, float& value, QString& units)
{
    const QString baseUnits = getBaseUnitsForVariable(variable);
    const QString quantityType = getQuantityTypeForVariable(variable);
    const QString userUnits = variableParameter(variable, "User Units");
    const QString difference = variableParameter(variable, "Is Temperature Difference");
    // A temperature difference must be scaled without the offset between scales: a difference of
    // 10 K is 10 C, but a temperature of 10 K is -263.15 C.
    const bool isDifference = !difference.isEmpty() && QStringUtils::isTrue(difference);
    if (baseUnits.isEmpty())
        return;

    // User units win over everything else. The branches below run only when there are none, and
    // the base units are consulted only when there is no quantity type either.
    std::string target = MakeStdString(userUnits);
    if (target.empty() && !quantityType.isEmpty()) {
        guarded("GuiUnitSystemHandler::convertToPreferredUnits - Exception Thrown: ", [&] {
            target = getUnitsFor(MakeStdString(getCurrentSystem()), MakeStdString(quantityType));
        });
    } else if (target.empty()) {
        try {
            target = getPreferredUnitsFromUnits(MakeStdString(baseUnits), std::string());
        } catch (const Error&) {
            std::cerr << "GuiUnitSystemHandler: convertToPreferredUnits - Exception Thrown" << std::endl;
        }
    }
    // Without a target or a conversion the value stays in its base units.
    if (target.empty())
        return;
    const UnitsConverter& converter = UnitsConverter::instance();
    // The result goes to a separate variable so that a conversion that fails cannot disturb the
    // caller's value.
    float converted = value;
    const std::string from = MakeStdString(baseUnits);
    const bool done = isDifference ? converter.convertDifferenceUnits(from, target, value, converted, false)
                                   : converter.convertUnits(from, target, value, converted, false);
    if (!done)
        return;
    value = converted;
    units = MakeQString(target);
}

// Splits a text into one number and its units. "12" gives 12 with empty units. A list of several
// values, or a text that is neither a number nor a value with units, returns false and leaves both
// outputs as they were.
bool GuiUnitSystemHandler::convertToValueAndUnits(const QString& text, float& value, QString& units)
{
    if (text.isEmpty())
        return false;
    bool isNumber = false;
    const float number = text.toFloat(&isNumber);
    // A plain number has to clear the units, or those from an earlier call would seem to belong to
    // it.
    if (isNumber) {
        value = number;
        units.clear();
        return true;
    }
    const std::optional<ValueUnitsText> parsed = ValueUnitsText::parse(text);
    if (!parsed || parsed->values.size() != 1 || parsed->units.isEmpty())
        return false;
    value = parsed->values.front();
    units = parsed->units;
    return true;
}

// This overload does the conversion for the two that take text. Without units there is nothing to
// convert from, so a bare number stays as it is. When obeyUpdateSetting is false the conversion
// runs even if the user has switched updating off.
void GuiUnitSystemHandler::convertValueToPreferredUnits(const QString& quantityType, float& value,
                                                        QString& units, bool obeyUpdateSetting)
{
    if ((obeyUpdateSetting && m_updateUnitsOff) || quantityType.isEmpty() || units.isEmpty())
        return;
    // The library works on copies. If it throws after changing one of them, the caller still has a
    // value and units that belong together.
    float newValue = value;
    std::string newUnits = MakeStdString(units);
    const bool converted = guarded("GuiUnitSystemHandler::convertValueToPreferredUnits - Exception Thrown: ", [&] {
        UnitSystemHandler::convertValueToPreferredUnits(MakeStdString(quantityType), newValue, newUnits, true);
    });
    if (!converted)
        return;
    value = newValue;
    units = MakeQString(newUnits);
}

void GuiUnitSystemHandler::convertValueToPreferredUnits(const QString& quantityType, const QString& valueText,
                                                        float& value, QString& units, bool obeyUpdateSetting)
{
    if (!convertToValueAndUnits(valueText, value, units)) {
        units.clear(); // no number: the value stays as the caller gave it
        return;
    }
    // For a plain number the units are empty at this point, so the call returns at once and the
    // number is handed back unconverted.
    convertValueToPreferredUnits(quantityType, value, units, obeyUpdateSetting);
}

// Gives the converted value as text again: 0.0254 with units m is written "0.0254 [m]", and a
// number without units gets no brackets.
void GuiUnitSystemHandler::convertValueToPreferredUnits(const QString& quantityType, const QString& valueText,
                                                        QString& result, bool obeyUpdateSetting)
{
    float value = 0.0f;
    QString units;
    if (!convertToValueAndUnits(valueText, value, units)) {
        result = valueText; // an expression stays what it is
        return;
    }
    convertValueToPreferredUnits(quantityType, value, units, obeyUpdateSetting);
    // Six significant digits are kept, so 1234567 becomes "1.23457e+06".
    result = QString::number(value, 'g', 6);
    // These units already consist of brackets; the general branch would write them as "[[]]".
    if (units == QLatin1String("[]"))
        result += QLatin1String(" []");
    else if (!units.isEmpty())
        result += QLatin1String(" [") + units + QLatin1Char(']');
}

void GuiUnitSystemHandler::convertValue(const QString& valueText, const QString& targetUnits, float& result) const
{
    float value = 0.0f;
    QString units;
    // Without a readable number the result keeps what the caller put there, so it needs a sensible
    // starting value.
    if (!convertToValueAndUnits(valueText, value, units))
        return;
    guarded("GuiUnitSystemHandler::convertValue - Exception Thrown: ", [&] {
        UnitsConverter::instance().convertUnits(MakeStdString(units), MakeStdString(targetUnits), value, result,
                                                true);
    });
}

QString GuiUnitSystemHandler::getCurrentSystem() const
{
    return unitSystemParameter("Preferred Units System");
}

std::string GuiUnitSystemHandler::getPreferredUnitSystem()
{
    const QString system = getCurrentSystem();
    // The library needs a system to work with, so an unset preference means SI here, while
    // getCurrentSystem hands the empty text on.
    return system.isEmpty() ? std::string("SI") : MakeStdString(system);
}

void GuiUnitSystemHandler::setCustomUnits()
{
    const ParamMap parameters =
        EngineInterface::instance()->getObjectParamsByPath(c_unitSystemPath, EngineInterface::Cache);
    // No parameters at all means there is no unit system to read from, and the custom units stay
    // as they are.
    if (parameters.empty())
        return;
    const auto found = parameters.find(QStringLiteral("Custom Units Setting"));
    const QString setting = found == parameters.end() ? QString() : found->second;
    if (!setting.isEmpty()) {
        guarded("GuiUnitSystemHandler::updateUnitsSettings - Exception Thrown: ",
                [&] { UnitSystemHandler::setCustomUnits(MakeStdString(setting)); });
        // A stored setting ends the method even if the library refused it; the SI units below are
        // only for the case that nothing is stored.
        return;
    }
    UnitSystemHandler::setCustomUnits(UnitSystemHandler::getQuantitiesFor("SI"));
}

void GuiUnitSystemHandler::updateUnitsSettings()
{
    // The custom units and the update switch are in place before the data-file units are applied,
    // so an exception from that last step leaves both of them updated.
    setCustomUnits();
    const QString update = EngineInterface::instance()
                               ->getObjectParamValueByPath(c_unitSystemPath, QStringLiteral("Update Units to Preferred"))
                               .toLower();
    // Only these three texts, in any case, switch updating off. A missing or different setting
    // leaves it on.
    m_updateUnitsOff = update == QLatin1String("off") || update == QLatin1String("0")
                       || update == QLatin1String("false");
    applyDataFileUnits();
}

// Not guarded: data-file units the units library refuses reach the caller.
void GuiUnitSystemHandler::applyDataFileUnits()
{
    EngineInterface* engine = EngineInterface::instance();
    // Without a data reader the converter keeps the base units it has.
    if (!engine->doesObjectExist(c_dataReaderPath))
        return;
    const ParamMap parameters = engine->getObjectParamsByPath(c_dataReaderPath, EngineInterface::Cache);
    for (const auto& [key, quantity] : c_dataFileKeys) {
        const auto found = parameters.find(QLatin1String(key));
        // A key that is absent leaves its base unit alone. The units are set on the shared
        // converter, so they hold for later conversions throughout the program and not just for
        // data files.
        if (found != parameters.end())
            UnitsConverter::instance().setBaseUnitFor(quantity, MakeStdString(found->second));
    }
}

QStringList GuiUnitSystemHandler::getQuantitiesFor(const QString& system) const
{
    QStringList units;
    guarded("GuiUnitSystemHandler: getQuantitiesFor - Exception Thrown: ",
            [&] { units = toQStringList(UnitSystemHandler::getQuantitiesFor(MakeStdString(system))); });
    // The list is empty both for a failed lookup, which leaves a message on the error stream, and
    // for a system without entries.
    return units;
}

QStringList GuiUnitSystemHandler::getUnitSystemNames() const
{
    QStringList names;
    guarded("GuiUnitSystemHandler::getUnitSystemNames - Exception Thrown: ",
            [&] { names = toQStringList(UnitSystemHandler::getUnitSystemNames()); });
    // The master system is registered like the others but is a list of common units, not one to
    // choose, so its name is taken out. Its contents are available through getMasterUnits.
    names.removeOne(MakeQString(c_masterSystem));
    return names;
}

QStringList GuiUnitSystemHandler::getMasterUnits() const
{
    QStringList units;
    guarded("GuiUnitSystemHandler::getMasterUnits - Exception Thrown: ",
            [&] { units = toQStringList(UnitSystemHandler::getQuantitiesFor(c_masterSystem)); });
    // Each entry can hold several units joined with a comma, as initGuiUnitSys stored them.
    return units;
}

QStringList GuiUnitSystemHandler::getAllQuantityTypeNames() const
{
    QStringList names;
    guarded("GuiUnitSystemHandler: getAllQuantityTypeNames - Exception Thrown: ", [&] {
        // The library's order is kept, because initGuiUnitSys uses the position of a name as the
        // index of its units. Sorting or filtering here would assign units to the wrong
        // quantities.
        for (const std::string& name : UnitSystemTypes::instance().getQuantityTypeNames())
            names.append(MakeQString(name));
    });
    return names;
}

} // namespace zel
