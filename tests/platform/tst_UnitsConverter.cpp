/*
 * Checks unit conversion, temperature handling, the naming of base units and the errors for bad
 * input, all on the shared UnitsConverter instance. The double forms raise zel::units::error,
 * while the float forms return false and leave the result alone, so the tests run the same rows
 * through both. Base unit names can be changed on the shared instance, which is why init() and
 * cleanup() reset them around each test. Changed names alter the texts of base units but not the
 * converted numbers.
 */
#include "TestMain.h"

#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemTypes.h>

#include <QtTest>

#include "ScopedLocale.h"

#include <clocale>
#include <cmath>
#include <string>

using zel::UnitDimensions::QUANTITY;

namespace {

// The tolerance is relative above 1 and absolute below it. An expected 1000 allows a difference of
// 1e-6, while an expected 1e-5 still allows 1e-9, so small results are checked less strictly in
// proportion.
bool closeTo(double actual, double expected)
{
    return std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}


} // namespace

class tst_UnitsConverter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void convertsBetweenUnits_data();
    void convertsBetweenUnits();
    void incompatibleUnitsRaise_data();
    void incompatibleUnitsRaise();
    void resultOutsideFloatFails();
    void convertsTemperature_data();
    void convertsTemperature();
    void baseUnitsOfUnitsAndQuantities_data();
    void baseUnitsOfUnitsAndQuantities();
    void unknownQuantityRaises_data();
    void unknownQuantityRaises();
    void commonUnitsFitTheirQuantity();
    void dataFileBaseUnits_data();
    void dataFileBaseUnits();
    void rejectsBadDataFileBaseUnits_data();
    void rejectsBadDataFileBaseUnits();
    void ignoresDecimalCommaLocale();
};

// Qt Test calls this before each test function and each data row, so every row starts from the
// default base units.
void tst_UnitsConverter::init()
{
    zel::UnitsConverter::instance().resetBaseUnits();
}

// Runs even when a check in the row has failed and ended it early, so base units set by that row
// do not reach the next one.
void tst_UnitsConverter::cleanup()
{
    zel::UnitsConverter::instance().resetBaseUnits();
}

void tst_UnitsConverter::convertsBetweenUnits_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("km to m") << "km" << "m" << 2.5 << 2500.0;
    QTest::newRow("in to cm") << "in" << "cm" << 1.0 << 2.54;
    QTest::newRow("mile to km") << "mile" << "km" << 1.0 << 1.609344;
    QTest::newRow("yd to ft") << "yd" << "ft" << 1.0 << 3.0;
    QTest::newRow("micron to mm") << "micron" << "mm" << 1.0 << 1e-3;
    QTest::newRow("lb to kg") << "lb" << "kg" << 1.0 << 0.45359237;
    QTest::newRow("tonne to g") << "tonne" << "g" << 1.0 << 1e6;
    QTest::newRow("hr to s") << "hr" << "s" << 1.0 << 3600.0;
    // 60000 ms are 60 s, which make 1 min; neither side of the conversion is the base unit.
    QTest::newRow("ms to min") << "ms" << "min" << 60000.0 << 1.0;
    QTest::newRow("degree to radian") << "degree" << "radian" << 180.0 << M_PI;
    QTest::newRow("rev to degree") << "rev" << "degree" << 1.0 << 360.0;
    QTest::newRow("kmol to mol") << "kmol" << "mol" << 1.0 << 1000.0;
    QTest::newRow("mA to A") << "mA" << "A" << 1.0 << 1e-3;
    QTest::newRow("litre to cubic metre") << "l" << "m^3" << 1000.0 << 1.0;
    // One foot is 0.3048 m, whose cube is 0.028316846592 m^3, or 28.316846592 litres. The exponent
    // has to apply to the factor as well.
    QTest::newRow("cubic feet to litre") << "ft^3" << "l" << 1.0 << 28.316846592;
    QTest::newRow("square feet to square inches") << "ft^2" << "in^2" << 1.0 << 144.0;
    QTest::newRow("km per hour to m per second") << "km hr^-1" << "m s^-1" << 36.0 << 10.0;
    // 15 miles of 5280 ft each are 79200 ft, and divided by 3600 s this gives 22 ft s^-1.
    QTest::newRow("miles per hour to feet per second") << "mile hr^-1" << "ft s^-1" << 15.0 << 22.0;
    QTest::newRow("g per cc to kg per cubic metre") << "g cm^-3" << "kg m^-3" << 1.0 << 1000.0;
    // A named unit and its spelling in base units are the same quantity, so they convert into each
    // other.
    QTest::newRow("kN to base units") << "kN" << "kg m s^-2" << 1.0 << 1000.0;
    QTest::newRow("lbf to N") << "lbf" << "N" << 1.0 << 4.4482216152605;
    QTest::newRow("dyne to N") << "dyne" << "N" << 1.0 << 1e-5;
    QTest::newRow("bar to kPa") << "bar" << "kPa" << 1.0 << 100.0;
    QTest::newRow("atm to Pa") << "atm" << "Pa" << 1.0 << 101325.0;
    QTest::newRow("psi to MPa") << "psi" << "MPa" << 1000.0 << 6.894757293168;
    QTest::newRow("barye to Pa") << "dyne cm^-2" << "Pa" << 10.0 << 1.0;
    QTest::newRow("BTU to kJ") << "BTU" << "kJ" << 1.0 << 1.05505585262;
    QTest::newRow("erg to J") << "erg" << "J" << 1e7 << 1.0;
    QTest::newRow("hp to kW") << "hp" << "kW" << 1.0 << 0.74569987158227;
    // 60 turns a minute are one turn a second, which is 2 pi radians a second.
    QTest::newRow("rpm to radian per second") << "rev min^-1" << "radian s^-1" << 60.0 << 2.0 * M_PI;
    // Dividing by pounds and by degrees F: the joules per BTU are divided by the kilograms in a
    // pound, then multiplied by 1.8 because a K is 1.8 degrees F. The result is about 4186.8.
    QTest::newRow("BTU per lb F to J per kg K") << "BTU lb^-1 F^-1" << "J kg^-1 K^-1" << 1.0
                                                << 1055.05585262 / 0.45359237 * 1.8;
    QTest::newRow("same text") << "kg m^-3" << "kg m^-3" << 0.1 << 0.1;
    // Order and extra blanks in a units text do not matter; the value passes through unscaled.
    QTest::newRow("spelled differently, same units") << "m  s^-1" << "s^-1 m" << 0.1 << 0.1;
    QTest::newRow("empty to empty brackets") << "" << "[]" << 7.0 << 7.0;
    QTest::newRow("negative value") << "ft" << "in" << -2.0 << -24.0;
}

void tst_UnitsConverter::convertsBetweenUnits()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, value);
    QFETCH(double, expected);

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    const double converted = converter.convertValue(from.toStdString(), to.toStdString(), value);
    // Prints 17 digits on failure, enough to tell any two doubles apart.
    QVERIFY2(closeTo(converted, expected), qPrintable(QString::number(converted, 'g', 17)));

    // No row expects -1, so a call that returned true without writing the result would be noticed.
    float result = -1.0f;
    QVERIFY(converter.convertUnits(from.toStdString(), to.toStdString(), static_cast<float>(value),
                                   result, true));
    QCOMPARE(result, static_cast<float>(expected));
    // Without temperatures, differences scale the same way.
    QVERIFY(converter.convertDifferenceUnits(from.toStdString(), to.toStdString(),
                                             static_cast<float>(value), result, false));
    QCOMPARE(result, static_cast<float>(expected));
}

void tst_UnitsConverter::incompatibleUnitsRaise_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");

    // The message quotes both texts as given and then, in parentheses, the base units of each
    // side, which show why they do not fit.
    QTest::newRow("length to time") << "m" << "s"
                                    << "cannot convert \"m\" to \"s\": they measure different "
                                       "quantities (\"m\" and \"s\")";
    // Here the parentheses differ from the given texts: lbf comes down to kg m s^-2 and psi to kg
    // m^-1 s^-2.
    QTest::newRow("force to pressure") << "lbf" << "psi" << "(\"kg m s^-2\" and \"kg m^-1 s^-2\")";
    // No units is a quantity of its own and not a wildcard, so a length does not convert to it.
    QTest::newRow("units to no units") << "m" << "" << "cannot convert \"m\" to \"\"";
    QTest::newRow("absolute temperature to length") << "C" << "m" << "cannot convert \"C\" to \"m\"";
    QTest::newRow("unknown target") << "m" << "furlong" << "unknown unit \"furlong\"";
    QTest::newRow("unknown source") << "lightyear" << "m" << "unknown unit \"lightyear\"";
    QTest::newRow("bad exponent") << "m^a" << "m" << "bad exponent in \"m^a\"";
}

void tst_UnitsConverter::incompatibleUnitsRaise()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    try {
        converter.convertValue(from.toStdString(), to.toStdString(), 1.0);
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
    // Differences follow the same rules as plain values about which units fit together.
    QVERIFY_EXCEPTION_THROWN(converter.convertDifference(from.toStdString(), to.toStdString(), 1.0),
                             zel::units::error);

    // The float forms never throw; they report failure and keep the result.
    float result = 42.0f;
    // Both float calls share one result variable, so the 42 checked after them shows that neither
    // wrote to it.
    QVERIFY(!converter.convertUnits(from.toStdString(), to.toStdString(), 1.0f, result, true));
    QVERIFY(!converter.convertDifferenceUnits(from.toStdString(), to.toStdString(), 1.0f, result, true));
    QCOMPARE(result, 42.0f);
}

void tst_UnitsConverter::resultOutsideFloatFails()
{
    float result = 42.0f;
    // 3e38 km would be 3e47 micron, far beyond the largest float of about 3.4e38.
    QVERIFY(!zel::UnitsConverter::instance().convertUnits("km", "micron", 3e38f, result, true));
    // Equal units are no shortcut past the check: a value that is not a number fails even when
    // there is nothing to convert.
    QVERIFY(!zel::UnitsConverter::instance().convertUnits("m", "m", std::nanf(""), result, true));
    QCOMPARE(result, 42.0f);
}

// Each value is converted twice, as a point on the scale in the absolute column and as a step in
// the difference column. Only a point takes the offset between the zeros of two scales.
void tst_UnitsConverter::convertsTemperature_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("absolute");
    QTest::addColumn<double>("difference");

    QTest::newRow("C to K") << "C" << "K" << 20.0 << 293.15 << 20.0;
    QTest::newRow("K to C") << "K" << "C" << 0.0 << -273.15 << 0.0;
    // As a point, (212 - 32) * 5 / 9 gives 100. As a step the 32 is left out, and 212 * 5 / 9
    // gives about 117.8.
    QTest::newRow("F to C") << "F" << "C" << 212.0 << 100.0 << 212.0 * 5.0 / 9.0;
    QTest::newRow("C to F") << "C" << "F" << 100.0 << 212.0 << 180.0;
    QTest::newRow("K to F") << "K" << "F" << 0.0 << -459.67 << 0.0;
    // R and K both start at absolute zero, so there is no offset and the two columns agree: 491.67
    // / 1.8 = 273.15.
    QTest::newRow("R to K") << "R" << "K" << 491.67 << 273.15 << 273.15;
    QTest::newRow("F to R") << "F" << "R" << 32.0 << 491.67 << 32.0;
    // Writing the exponent 1 does not turn a lone temperature into compound units; the offset
    // still applies.
    QTest::newRow("C^1 is absolute too") << "C^1" << "K" << 0.0 << 273.15 << 0.0;
    QTest::newRow("compound uses the scale only") << "W m^-1 C^-1" << "W m^-1 K^-1" << 5.0 << 5.0 << 5.0;
    // An inverse temperature scales the other way: a degree C spans 1.8 degrees F, so 1.8 per
    // degree F is 1.8 * 1.8 = 3.24 per degree C.
    QTest::newRow("per-degree F to per-degree C") << "F^-1" << "C^-1" << 1.8 << 3.24 << 3.24;
    // The target has the dimensions of a temperature because the metres cancel, but it is not a
    // lone unit. Both sides must be lone for the offset, so the result is 20 and not 293.15.
    QTest::newRow("lone to compound uses the scale only") << "C" << "K m m^-1" << 20.0 << 20.0 << 20.0;
}

void tst_UnitsConverter::convertsTemperature()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, value);
    QFETCH(double, absolute);
    QFETCH(double, difference);

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    const double converted = converter.convertValue(from.toStdString(), to.toStdString(), value);
    QVERIFY2(closeTo(converted, absolute), qPrintable(QString::number(converted, 'g', 17)));
    const double step = converter.convertDifference(from.toStdString(), to.toStdString(), value);
    QVERIFY2(closeTo(step, difference), qPrintable(QString::number(step, 'g', 17)));

    float result = 0.0f;
    QVERIFY(converter.convertUnits(from.toStdString(), to.toStdString(), static_cast<float>(value),
                                   result, false));
    // A float near 300 holds steps of about 3e-5, so the closer tolerance used for doubles cannot
    // apply here.
    QVERIFY(std::fabs(result - absolute) < 1e-3);
    QVERIFY(converter.convertDifferenceUnits(from.toStdString(), to.toStdString(),
                                             static_cast<float>(value), result, false));
    QVERIFY(std::fabs(result - difference) < 1e-3);
}

// Units and quantity in a row describe the same thing, so one base text has to come out of both
// lookups.
void tst_UnitsConverter::baseUnitsOfUnitsAndQuantities_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("base");

    QTest::newRow("no units") << "" << "Dimensionless" << "";
    QTest::newRow("empty brackets") << "[]" << "Dimensionless" << "";
    QTest::newRow("length") << "mile" << "Length" << "m";
    QTest::newRow("mass") << "lb" << "Mass" << "kg";
    QTest::newRow("temperature") << "F" << "Temperature" << "K";
    QTest::newRow("angle") << "degree" << "Angle" << "radian";
    QTest::newRow("solid angle") << "sr" << "Solid Angle" << "sr";
    // Money has no smaller parts to come down to; USD is its own base unit.
    QTest::newRow("money") << "USD" << "Money" << "USD";
    QTest::newRow("velocity") << "km hr^-1" << "Velocity" << "m s^-1";
    QTest::newRow("density") << "lb ft^-3" << "Density" << "kg m^-3";
    QTest::newRow("pressure") << "psi" << "Pressure" << "kg m^-1 s^-2";
    QTest::newRow("power") << "hp" << "Power" << "kg m^2 s^-3";
    // The base units come in a fixed order, not in the order of the input: the angle follows the
    // time although rev is written first.
    QTest::newRow("angular velocity") << "rev min^-1" << "Angular Velocity" << "s^-1 radian";
    // The mass inside the BTU cancels against lb^-1, so no kg is left in the base units.
    QTest::newRow("specific heat") << "BTU lb^-1 F^-1" << "Specific Heat" << "m^2 s^-2 K^-1";
}

void tst_UnitsConverter::baseUnitsOfUnitsAndQuantities()
{
    QFETCH(QString, units);
    QFETCH(QString, quantity);
    QFETCH(QString, base);

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    QCOMPARE(QString::fromStdString(converter.getBaseUnitsFromUnits(units.toStdString())), base);
    QCOMPARE(QString::fromStdString(converter.getBaseUnitsFromQuant(quantity.toStdString())), base);
}

void tst_UnitsConverter::unknownQuantityRaises_data()
{
    QTest::addColumn<QString>("quantity");

    QTest::newRow("empty") << "";
    QTest::newRow("expression") << "Expression";
    QTest::newRow("parent") << "Parent";
    // Text that holds valid units after a prefix is still no quantity name; names are matched
    // whole.
    QTest::newRow("dynamic") << "__DYNAMIC__m s^-1";
    QTest::newRow("wrong case") << "length";
}

void tst_UnitsConverter::unknownQuantityRaises()
{
    QFETCH(QString, quantity);

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    try {
        converter.getBaseUnitsFromQuant(quantity.toStdString());
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        // The name is quoted in the message, so the row with the empty name still has something to
        // look for: a pair of quotes.
        const QString expected = "unknown quantity type \"" + quantity + "\"";
        QVERIFY2(QString::fromStdString(error.what()).contains(expected), error.what());
    }
    QVERIFY_EXCEPTION_THROWN(converter.getCommonUnits(quantity.toStdString()), zel::units::error);
    // An unknown unit raises the same error type as an unknown quantity. This check does not
    // depend on the row.
    QVERIFY_EXCEPTION_THROWN(converter.getBaseUnitsFromUnits("bogus"), zel::units::error);
}

void tst_UnitsConverter::commonUnitsFitTheirQuantity()
{
    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    for (const std::string& quantity : zel::UnitSystemTypes::instance().getQuantityTypeNames()) {
        const std::vector<std::string> common = converter.getCommonUnits(quantity);
        // Dimensionless is the one quantity that may have no common units.
        QVERIFY2(quantity == "Dimensionless" || !common.empty(), quantity.c_str());
        for (const std::string& units : common) {
            // Lists of units are joined and read with commas between them, so a comma within one
            // unit would split it in two.
            QVERIFY2(units.find(',') == std::string::npos, units.c_str());
            // Comparing base texts shows that the unit measures this quantity and no other with
            // different dimensions.
            QVERIFY2(converter.getBaseUnitsFromUnits(units) == converter.getBaseUnitsFromQuant(quantity),
                     (quantity + ": " + units).c_str());
        }
    }
    QVERIFY(converter.getCommonUnits("Dimensionless").empty());
    // The order is checked as well, with the base unit K in front.
    QCOMPARE(converter.getCommonUnits("Temperature"), (std::vector<std::string>{"K", "C", "F", "R"}));
}

// The first column is the number of the base quantity, from 0 to 9. The probe is another quantity
// built on it where the table has one, so the new name has to carry through: lb for mass turns
// Density into lb m^-3.
void tst_UnitsConverter::dataFileBaseUnits_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("probeQuantity");
    QTest::addColumn<QString>("base");

    QTest::newRow("mass") << 0 << "lb" << "Density" << "lb m^-3";
    QTest::newRow("length") << 1 << "ft" << "Velocity" << "ft s^-1";
    QTest::newRow("time") << 2 << "hr" << "Acceleration" << "m hr^-2";
    // Only the name changes inside the compound text; the other base units keep their defaults.
    QTest::newRow("temperature") << 3 << "C" << "Specific Heat" << "m^2 s^-2 C^-1";
    QTest::newRow("angle") << 4 << "degree" << "Angular Velocity" << "s^-1 degree";
    QTest::newRow("chemical amount") << 5 << "kmol" << "Chemical Amount" << "kmol";
    QTest::newRow("light") << 6 << "cd" << "Light" << "cd";
    QTest::newRow("current") << 7 << "mA" << "Current" << "mA";
    // This unit is already the default, so the row shows only that setting it is accepted and
    // changes nothing.
    QTest::newRow("solid angle") << 8 << "sr" << "Solid Angle" << "sr";
    QTest::newRow("money") << 9 << "USD" << "Money" << "USD";
}

void tst_UnitsConverter::dataFileBaseUnits()
{
    QFETCH(int, quantity);
    QFETCH(QString, units);
    QFETCH(QString, probeQuantity);
    QFETCH(QString, base);

    zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    // The table holds plain integers, so the number is cast to the enum here.
    const auto baseQuantity = static_cast<QUANTITY>(quantity);
    // Read before the change, while init() has the defaults in place, to compare with after the
    // reset at the end.
    const std::string before = converter.getBaseUnitsFromQuant(probeQuantity.toStdString());

    converter.setBaseUnitFor(baseQuantity, units.toStdString());
    QCOMPARE(QString::fromStdString(converter.getBaseUnitFor(baseQuantity)), units);
    QCOMPARE(QString::fromStdString(converter.getBaseUnitsFromQuant(probeQuantity.toStdString())), base);
    // Units texts name their base units the same way.
    const std::string common = converter.getCommonUnits(probeQuantity.toStdString()).front();
    QCOMPARE(QString::fromStdString(converter.getBaseUnitsFromUnits(common)), base);
    // Conversions do not depend on the names.
    QCOMPARE(converter.convertValue("km", "m", 1.0), 1000.0);

    converter.setBaseUnitFor(baseQuantity, ""); // The empty value restores the default.
    QCOMPARE(converter.getBaseUnitsFromQuant(probeQuantity.toStdString()), before);
}

void tst_UnitsConverter::rejectsBadDataFileBaseUnits_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("message");

    QTest::newRow("other base quantity") << 1 << "s" << "\"s\" is not a unit of base quantity \"m\"";
    // The dimension is length, but only its first power can serve as a base unit.
    QTest::newRow("power of the quantity") << 1 << "m^2" << "\"m^2\" is not a unit of base quantity";
    // Both parts measure time, yet together they make s^2, which is not a unit of time.
    QTest::newRow("compound units") << 2 << "hr s" << "\"hr s\" is not a unit of base quantity \"s\"";
    // An unknown unit gets the same message as one of the wrong quantity, naming the current base
    // unit.
    QTest::newRow("unknown units") << 0 << "stone" << "\"stone\" is not a unit of base quantity \"kg\"";
    // The last base quantity is 9. The number is cast to the enum unchecked, so setBaseUnitFor()
    // has to catch it itself.
    QTest::newRow("index past the last") << 10 << "m" << "no base quantity 10";
    QTest::newRow("negative index") << -1 << "m" << "no base quantity -1";
}

void tst_UnitsConverter::rejectsBadDataFileBaseUnits()
{
    QFETCH(int, quantity);
    QFETCH(QString, units);
    QFETCH(QString, message);

    zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    try {
        converter.setBaseUnitFor(static_cast<QUANTITY>(quantity), units.toStdString());
        QFAIL("no error raised");
    } catch (const zel::units::error& error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
    // Force is built from mass, length and time, the base quantities that the rows with bad units
    // try to change, so a partly applied change would show in this text.
    QCOMPARE(converter.getBaseUnitsFromQuant("Force"), std::string("kg m s^-2"));
}

void tst_UnitsConverter::ignoresDecimalCommaLocale()
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.active())
        QSKIP("de_DE.UTF-8 is not installed");
    // Makes sure the locale really writes a decimal comma; otherwise the checks below would pass
    // without testing anything.
    QCOMPARE(std::localeconv()->decimal_point[0], ',');

    const zel::UnitsConverter& converter = zel::UnitsConverter::instance();
    float result = 0.0f;
    QVERIFY(converter.convertUnits("km hr^-1", "m s^-1", 36.0f, result, true));
    QCOMPARE(result, 10.0f);
    // Uses a value and a result with fractions: 37.5 * 1.8 + 32 = 99.5.
    QVERIFY(converter.convertUnits("C", "F", 37.5f, result, true));
    QCOMPARE(result, 99.5f);
    QCOMPARE(converter.getBaseUnitsFromUnits("J kg^-1 K^-1"), std::string("m^2 s^-2 K^-1"));
    // The comma must not be read as a decimal sign even though the active locale uses it as one,
    // so the exponent is refused.
    QVERIFY_EXCEPTION_THROWN(converter.getBaseUnitsFromUnits("m^1,5"), zel::units::error);
}

ZEL_TEST_APPLESS_MAIN(tst_UnitsConverter)
#include "tst_UnitsConverter.moc"
