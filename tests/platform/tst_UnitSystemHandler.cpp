/*
 * Checks how a unit system handler picks units for a quantity, reads custom units and converts
 * values to the preferred units. A system is a list of units texts with one entry per quantity
 * type, in the order of the UnitSystemTypes names, so the tests can look up an entry by name or by
 * index. Most lookups go through ModelHandler, whose current system a test sets before it asks.
 * Handlers are built afresh in each test, while UnitSystemTypes and UnitsConverter are shared
 * instances. Refused input has to raise zel::units::error and leave the earlier state as it was.
 */
#include "TestMain.h"

#include <zel/IFileFinder.h>
#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemHandler.h>
#include <zel/UnitSystemTypes.h>

#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

using Units = std::vector<std::string>;

namespace {

// A handler whose current system is chosen by the test, the way an application
// takes it from its model.
class ModelHandler : public zel::UnitSystemHandler
{
public:
    // Read again on each getPreferredUnitSystem() call, so a test can switch systems by plain
    // assignment, with nothing to notify.
    std::string current = "SI";

    std::string getPreferredUnitSystem() override { return current; }
    // The qualified name is needed: this override hides the base's overloads that take a list or a
    // setting text, so an unqualified call with an argument would not compile.
    void setCustomUnits() override { zel::UnitSystemHandler::setCustomUnits(getQuantitiesFor("SI")); }
    // Lets a test reach the base's addUnitSystem() from outside the class.
    void addSystem(const std::string& name, const Units& units) { addUnitSystem(name, units); }
};

// Gives -1 for an unknown name. Callers cast the result to an unsigned index, so they must pass
// names that exist.
int indexOf(const std::string& quantity)
{
    return zel::UnitSystemTypes::instance().quantityIndex(quantity);
}

} // namespace

class tst_UnitSystemHandler : public QObject
{
    Q_OBJECT

private slots:
    void quantityIndex();
    void listsTheSystems();
    void preferredUnitsPerSystem_data();
    void preferredUnitsPerSystem();
    void systemEntriesAreCommonUnits();
    void unknownSystemOrQuantityRaises();
    void currentSystemComesFromTheVirtual();
    void preferredUnitsFromUnits_data();
    void preferredUnitsFromUnits();
    void customSystemStartsAsSI();
    void customUnitsSetting_data();
    void customUnitsSetting();
    void badCustomUnitsKeepCustom_data();
    void badCustomUnitsKeepCustom();
    void customUnitsList();
    void convertsToPreferredUnits_data();
    void convertsToPreferredUnits();
    void failedConversionKeepsValueAndUnits_data();
    void failedConversionKeepsValueAndUnits();
    void appendedSystem();
};

void tst_UnitSystemHandler::quantityIndex()
{
    const zel::UnitSystemTypes& types = zel::UnitSystemTypes::instance();
    QCOMPARE(types.getNumQuantityTypes(), static_cast<int>(types.getQuantityTypeNames().size()));
    QCOMPARE(types.getQuantityTypeNames().front(), std::string("Dimensionless"));
    // The options dialog shows these by name.
    for (const char* name : {"Mass", "Length", "Time", "Temperature", "Angle", "Pressure", "Force", "Velocity"})
        QVERIFY2(types.quantityIndex(name) > 0, name);
    QCOMPARE(types.quantityIndex("Length"), 1);
    // Names match by case, and neither a wrong case nor an empty name falls back to Dimensionless
    // at index 0.
    QCOMPARE(types.quantityIndex("length"), -1);
    QCOMPARE(types.quantityIndex(""), -1);

    // A declared count replaces the real number of names until -1 lifts it. The instance is
    // shared, so the count has to be lifted before other tests compare list sizes.
    zel::UnitSystemTypes::instance().setDeclaredCountForTesting(3);
    QCOMPARE(types.getNumQuantityTypes(), 3);
    zel::UnitSystemTypes::instance().setDeclaredCountForTesting(-1);
    QCOMPARE(types.getNumQuantityTypes(), static_cast<int>(types.getQuantityTypeNames().size()));
}

void tst_UnitSystemHandler::listsTheSystems()
{
    zel::UnitSystemHandler handler;
    QCOMPARE(handler.getUnitSystemNames(), (Units{"SI", "CGS", "US Customary", "Custom"}));
    // One entry per quantity type is what lets the other tests index a system's list with
    // quantityIndex().
    const std::size_t count = zel::UnitSystemTypes::instance().getQuantityTypeNames().size();
    for (const std::string& system : handler.getUnitSystemNames())
        QCOMPARE(handler.getQuantitiesFor(system).size(), count);

    // A finder that adds nothing to the interface is enough here: the handler must list the same
    // systems with it and still start in SI.
    struct : zel::IFileFinder {} finder;
    zel::UnitSystemHandler withFinder(finder);
    QCOMPARE(withFinder.getUnitSystemNames(), handler.getUnitSystemNames());
    QCOMPARE(withFinder.getPreferredUnitSystem(), std::string("SI"));
}

void tst_UnitSystemHandler::preferredUnitsPerSystem_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("units");

    QTest::newRow("SI length") << "SI" << "Length" << "m";
    QTest::newRow("SI temperature") << "SI" << "Temperature" << "K";
    QTest::newRow("SI velocity") << "SI" << "Velocity" << "m s^-1";
    QTest::newRow("SI density") << "SI" << "Density" << "kg m^-3";
    QTest::newRow("SI specific heat") << "SI" << "Specific Heat" << "J kg^-1 K^-1";
    // Dimensionless has an entry like the other quantities, but its units text is empty.
    QTest::newRow("SI dimensionless") << "SI" << "Dimensionless" << "";
    QTest::newRow("CGS length") << "CGS" << "Length" << "cm";
    QTest::newRow("CGS density") << "CGS" << "Density" << "g cm^-3";
    QTest::newRow("CGS force") << "CGS" << "Force" << "dyne";
    QTest::newRow("CGS energy") << "CGS" << "Energy" << "erg";
    QTest::newRow("US length") << "US Customary" << "Length" << "ft";
    QTest::newRow("US mass") << "US Customary" << "Mass" << "lb";
    QTest::newRow("US temperature") << "US Customary" << "Temperature" << "F";
    QTest::newRow("US angle") << "US Customary" << "Angle" << "degree";
    QTest::newRow("US pressure") << "US Customary" << "Pressure" << "psi";
    QTest::newRow("US force") << "US Customary" << "Force" << "lbf";
    QTest::newRow("US velocity") << "US Customary" << "Velocity" << "ft s^-1";
    // The custom system holds usable units before anyone sets it, because it starts as a copy of
    // SI.
    QTest::newRow("custom length") << "Custom" << "Length" << "m";
}

// Asks for the same units in three ways, by system name, through the current system and by index
// into the system's list, and wants one answer from all.
void tst_UnitSystemHandler::preferredUnitsPerSystem()
{
    QFETCH(QString, system);
    QFETCH(QString, quantity);
    QFETCH(QString, units);

    ModelHandler handler;
    QCOMPARE(QString::fromStdString(handler.getUnitsFor(system.toStdString(), quantity.toStdString())),
             units);
    handler.current = system.toStdString();
    QCOMPARE(QString::fromStdString(handler.getPreferredUnitFor(quantity.toStdString())), units);
    const Units entries = handler.getQuantitiesFor(system.toStdString());
    // With at(), an index of -1 turns into a huge unsigned value and throws, where the plain
    // brackets would read outside the list.
    QCOMPARE(QString::fromStdString(entries.at(static_cast<std::size_t>(indexOf(quantity.toStdString())))),
             units);
}

// The custom system's choices come from the common units, so every system's
// entry must be among them.
void tst_UnitSystemHandler::systemEntriesAreCommonUnits()
{
    zel::UnitSystemHandler handler;
    const Units& names = zel::UnitSystemTypes::instance().getQuantityTypeNames();
    for (const std::string& system : handler.getUnitSystemNames()) {
        const Units entries = handler.getQuantitiesFor(system);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Units common = zel::UnitsConverter::instance().getCommonUnits(names[i]);
            // Names the system, quantity and entry in the failure message, since the loops have no
            // data row to tell which one failed.
            const std::string what = system + " " + names[i] + ": " + entries[i];
            // A quantity without common units offers no choice, so its entry has to be empty as
            // well.
            if (common.empty())
                QVERIFY2(entries[i].empty(), what.c_str());
            else
                QVERIFY2(std::find(common.begin(), common.end(), entries[i]) != common.end(), what.c_str());
        }
        // Empty entries would pass the branch above wherever there are no common units; this makes
        // sure that each system really has units for a basic quantity.
        QCOMPARE(entries[static_cast<std::size_t>(indexOf("Length"))].empty(), false);
    }
    // The first common unit is the SI one, here m s^-1, so the order of the common units matters
    // and not just their presence.
    QCOMPARE(handler.getQuantitiesFor("SI")[static_cast<std::size_t>(indexOf("Velocity"))],
             zel::UnitsConverter::instance().getCommonUnits("Velocity").front());
}

void tst_UnitSystemHandler::unknownSystemOrQuantityRaises()
{
    ModelHandler handler;
    QVERIFY_EXCEPTION_THROWN(handler.getUnitsFor("Imperial", "Length"), zel::units::error);
    QVERIFY_EXCEPTION_THROWN(handler.getUnitsFor("SI", "Parent"), zel::units::error);
    // This name is no built-in system. It becomes known only once a derived handler adds it, as
    // appendedSystem() does.
    QVERIFY_EXCEPTION_THROWN(handler.getQuantitiesFor("Master Units Definitions"), zel::units::error);
    try {
        // The assignment itself is not checked; the unknown name raises only when the lookup of
        // the preferred unit uses it.
        handler.current = "Imperial";
        handler.getPreferredUnitFor("Length");
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        QVERIFY2(std::string(error.what()).find("unknown unit system \"Imperial\"") != std::string::npos,
                 error.what());
    }
}

void tst_UnitSystemHandler::currentSystemComesFromTheVirtual()
{
    ModelHandler handler;
    QCOMPARE(handler.getPreferredUnitFor("Length"), std::string("m"));
    handler.current = "US Customary";
    QCOMPARE(handler.getPreferredUnitFor("Length"), std::string("ft"));
    // An empty system name stands for the current system. The text km hr^-1 is recognised as a
    // velocity, and US Customary gives ft s^-1 for that.
    QCOMPARE(handler.getPreferredUnitsFromUnits("km hr^-1", ""), std::string("ft s^-1"));
    float value = 1.0f;
    std::string units = "m";
    // Value and units are both read and overwritten, so they stay a matching pair: 1 m becomes
    // about 3.28084 ft.
    handler.convertValueToPreferredUnits("Length", value, units, true);
    QCOMPARE(units, std::string("ft"));
    QVERIFY(std::fabs(value - 1.0f / 0.3048f) < 1e-5f);
}

void tst_UnitSystemHandler::preferredUnitsFromUnits_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("preferred");

    QTest::newRow("length in SI") << "mile" << "SI" << "m";
    QTest::newRow("velocity in CGS") << "km hr^-1" << "CGS" << "cm s^-1";
    // The quantity is found from the dimensions and not from the spelling: kg m^-1 s^-2 is a
    // pressure, so the answer is psi although the text names no pressure unit.
    QTest::newRow("base units of pressure in US") << "kg m^-1 s^-2" << "US Customary" << "psi";
    QTest::newRow("temperature in US") << "C" << "US Customary" << "F";
    // The handler's current system is still SI here, so the density comes back as kg m^-3.
    QTest::newRow("empty system is the current one") << "g cm^-3" << "" << "kg m^-3";
    QTest::newRow("no units") << "" << "CGS" << "";
    // Empty brackets mean the same as no text: there is no quantity to look up, and the answer is
    // empty.
    QTest::newRow("empty brackets") << "[]" << "SI" << "";
}

void tst_UnitSystemHandler::preferredUnitsFromUnits()
{
    QFETCH(QString, units);
    QFETCH(QString, system);
    QFETCH(QString, preferred);

    ModelHandler handler;
    QCOMPARE(QString::fromStdString(
                 handler.getPreferredUnitsFromUnits(units.toStdString(), system.toStdString())),
             preferred);
}

void tst_UnitSystemHandler::customSystemStartsAsSI()
{
    zel::UnitSystemHandler handler;
    QCOMPARE(handler.getQuantitiesFor("Custom"), handler.getQuantitiesFor("SI"));
    handler.setCustomUnits(handler.getQuantitiesFor("US Customary"));
    QCOMPARE(handler.getUnitsFor("Custom", "Length"), std::string("ft"));
    handler.setCustomUnits(); // Back to a copy of SI.
    QCOMPARE(handler.getQuantitiesFor("Custom"), handler.getQuantitiesFor("SI"));

    // A derived handler's own setCustomUnits() reaches the base's overloads.
    ModelHandler model;
    model.zel::UnitSystemHandler::setCustomUnits("Length,ft"); // Hidden by the override.
    // Runs the override, which hands the SI list to the base, so Length goes from ft back to m.
    model.setCustomUnits();
    QCOMPARE(model.getQuantitiesFor("Custom"), model.getQuantitiesFor("SI"));
}

// A setting is a run of items, quantity name and units in turn, separated by commas or ampersands.
// The three result columns are read from the Custom system afterwards; a quantity the setting
// leaves out shows its SI units.
void tst_UnitSystemHandler::customUnitsSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("velocity");

    QTest::newRow("empty setting is SI") << "" << "m" << "kg" << "m s^-1";
    QTest::newRow("pairs with commas") << "Mass,lb,Length,ft" << "ft" << "lb" << "m s^-1";
    QTest::newRow("pairs with ampersands, trailing") << "Mass&g&Length&cm&" << "cm" << "g" << "m s^-1";
    QTest::newRow("trailing comma") << "Mass,kg,Length,mm," << "mm" << "kg" << "m s^-1";
    // Only blanks around an item are dropped. The one inside km hr^-1 is part of the units and has
    // to stay.
    QTest::newRow("units with blanks") << "Velocity,km hr^-1" << "m" << "kg" << "km hr^-1";
    QTest::newRow("blanks around items") << " Length , in " << "in" << "kg" << "m s^-1";
    // An unknown name takes its units along when skipped: Furlongs and x go together, so Length
    // still pairs with yd.
    QTest::newRow("unknown quantity skipped") << "Furlongs,x,Length,yd" << "yd" << "kg" << "m s^-1";
    // The empty item keeps its place in the run. If it were dropped, Mass would be read as the
    // units of Length and the rest would shift by one.
    QTest::newRow("empty units keep SI") << "Length,,Mass,tonne" << "m" << "tonne" << "m s^-1";
    QTest::newRow("name without units") << "Mass,g,Length" << "m" << "g" << "m s^-1";
    QTest::newRow("later pair wins") << "Length,ft,Length,km" << "km" << "kg" << "m s^-1";
}

void tst_UnitSystemHandler::customUnitsSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, length);
    QFETCH(QString, mass);
    QFETCH(QString, velocity);

    zel::UnitSystemHandler handler;
    handler.setCustomUnits(handler.getQuantitiesFor("CGS")); // Not the starting point.
    // A setting replaces the whole custom system and starts from SI, not from the units in place.
    // After CGS, the setting Length,ft,Length,km gives kg for Mass, not g.
    handler.setCustomUnits(setting.toStdString());
    QCOMPARE(QString::fromStdString(handler.getUnitsFor("Custom", "Length")), length);
    QCOMPARE(QString::fromStdString(handler.getUnitsFor("Custom", "Mass")), mass);
    QCOMPARE(QString::fromStdString(handler.getUnitsFor("Custom", "Velocity")), velocity);
    QCOMPARE(handler.getUnitsFor("Custom", "Time"), std::string("s"));
}

void tst_UnitSystemHandler::badCustomUnitsKeepCustom_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");

    // The first pair is valid and only the second is wrong, which tests that a setting is taken as
    // a whole or not at all.
    QTest::newRow("units of another quantity") << "Mass,kg,Length,s" << "\"s\" is not a unit of Length";
    QTest::newRow("unknown units") << "Length,furlong" << "unknown unit \"furlong\"";
    QTest::newRow("bad exponent") << "Area,m^two" << "bad exponent";
}

void tst_UnitSystemHandler::badCustomUnitsKeepCustom()
{
    QFETCH(QString, setting);
    QFETCH(QString, message);

    zel::UnitSystemHandler handler;
    // Starts from units that differ from SI, so that neither a fallback to SI nor a partly applied
    // setting can pass. If Mass,kg were applied before Length,s failed, Mass would change from lb
    // to kg.
    handler.setCustomUnits("Length,ft,Mass,lb");
    const Units before = handler.getQuantitiesFor("Custom");
    try {
        handler.setCustomUnits(setting.toStdString());
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
    QCOMPARE(handler.getQuantitiesFor("Custom"), before);
}

void tst_UnitSystemHandler::customUnitsList()
{
    zel::UnitSystemHandler handler;
    Units units = handler.getQuantitiesFor("SI");
    // A list must have one entry for each quantity type, so one too few is refused. The next case
    // has the right length but puts a pressure unit under Force.
    units.pop_back();
    QVERIFY_EXCEPTION_THROWN(handler.setCustomUnits(units), zel::units::error);
    units = handler.getQuantitiesFor("SI");
    units[static_cast<std::size_t>(indexOf("Force"))] = "Pa";
    QVERIFY_EXCEPTION_THROWN(handler.setCustomUnits(units), zel::units::error);
    // A new handler's custom system equals SI, so this shows that neither refused list left
    // anything behind.
    QCOMPARE(handler.getQuantitiesFor("Custom"), handler.getQuantitiesFor("SI"));
}

void tst_UnitSystemHandler::convertsToPreferredUnits_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("units");
    QTest::addColumn<float>("expected");
    QTest::addColumn<QString>("expectedUnits");

    QTest::newRow("km to m") << "SI" << "Length" << 5.0f << "km" << 5000.0f << "m";
    // Units that are already preferred leave the value as it is.
    QTest::newRow("already preferred") << "SI" << "Length" << 0.1f << "m" << 0.1f << "m";
    QTest::newRow("absolute temperature") << "SI" << "Temperature" << 20.0f << "C" << 293.15f << "K";
    // A temperature alone is a point on the scale, so the offset counts: 100 * 1.8 + 32 = 212.
    QTest::newRow("absolute temperature to F") << "US Customary" << "Temperature" << 100.0f << "C"
                                               << 212.0f << "F";
    // Inside compound units a temperature is a step, not a point. One degree C is as large as one
    // K, so the value stays 1 and no 273.15 is added.
    QTest::newRow("compound with temperature") << "SI" << "Specific Heat" << 1.0f << "J kg^-1 C^-1"
                                               << 1.0f << "J kg^-1 K^-1";
    // 1000 kg are 1e6 g and one cubic metre is 1e6 cm^3, which leaves 1 g cm^-3.
    QTest::newRow("density to CGS") << "CGS" << "Density" << 1000.0f << "kg m^-3" << 1.0f << "g cm^-3";
    // With no preferred units there is nothing to convert to, and the text keeps its brackets
    // instead of becoming empty.
    QTest::newRow("dimensionless has no preferred units") << "SI" << "Dimensionless" << 3.0f << "[]"
                                                          << 3.0f << "[]";
}

void tst_UnitSystemHandler::convertsToPreferredUnits()
{
    QFETCH(QString, system);
    QFETCH(QString, quantity);
    QFETCH(float, value);
    QFETCH(QString, units);
    QFETCH(float, expected);
    QFETCH(QString, expectedUnits);

    ModelHandler handler;
    handler.current = system.toStdString();
    std::string unitsText = units.toStdString();
    handler.convertValueToPreferredUnits(quantity.toStdString(), value, unitsText, true);
    // QCOMPARE compares floats with a small relative tolerance, so rounding in the last digits
    // does not fail a row.
    QCOMPARE(value, expected);
    QCOMPARE(QString::fromStdString(unitsText), expectedUnits);
}

void tst_UnitSystemHandler::failedConversionKeepsValueAndUnits_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("message");

    QTest::newRow("units of another quantity") << "Length" << "s" << "cannot convert \"s\" to \"m\"";
    QTest::newRow("unknown units") << "Length" << "furlong" << "unknown unit \"furlong\"";
    QTest::newRow("unknown quantity") << "Expression" << "m" << "unknown quantity type \"Expression\"";
    // 3e38 km would be 3e41 m, while the largest float is about 3.4e38.
    QTest::newRow("beyond float") << "Length" << "km" << "out of range";
}

void tst_UnitSystemHandler::failedConversionKeepsValueAndUnits()
{
    QFETCH(QString, quantity);
    QFETCH(QString, units);
    QFETCH(QString, message);

    ModelHandler handler;
    // Close to the top of the float range, so that the km row overflows. The other rows fail on
    // their units or quantity instead.
    float value = 3e38f;
    std::string unitsText = units.toStdString();
    try {
        handler.convertValueToPreferredUnits(quantity.toStdString(), value, unitsText, true);
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
    // Both arguments must be untouched after an error; a changed units text beside the old value
    // would give the value a wrong meaning.
    QCOMPARE(value, 3e38f);
    QCOMPARE(QString::fromStdString(unitsText), units);
}

void tst_UnitSystemHandler::appendedSystem()
{
    ModelHandler handler;
    Units joined;
    // Builds a system whose entries are whole lists of common units joined by commas, one list per
    // quantity in name order. Dimensionless has no common units and gets an empty text.
    for (const std::string& quantity : zel::UnitSystemTypes::instance().getQuantityTypeNames()) {
        std::string list;
        // The comma goes in front of every unit but the first, so Time gives s,ms,min,hr without a
        // trailing comma.
        for (const std::string& units : zel::UnitsConverter::instance().getCommonUnits(quantity))
            list += (list.empty() ? "" : ",") + units;
        joined.push_back(list);
    }
    handler.addSystem("Master Units Definitions", joined);
    QCOMPARE(handler.getUnitSystemNames().back(), std::string("Master Units Definitions"));
    QCOMPARE(handler.getUnitsFor("Master Units Definitions", "Time"), std::string("s,ms,min,hr"));
    handler.addSystem("Master Units Definitions", handler.getQuantitiesFor("SI")); // Replaces.
    // Adding a system under a name already in use overwrites its entries: four built-in systems
    // plus one make five, not six.
    QCOMPARE(handler.getUnitSystemNames().size(), std::size_t(5));
    QCOMPARE(handler.getUnitsFor("Master Units Definitions", "Time"), std::string("s"));
}

ZEL_TEST_APPLESS_MAIN(tst_UnitSystemHandler)
#include "tst_UnitSystemHandler.moc"
