/*
 * Runs unit texts through parseUnitsText and checks either the parsed result or the error thrown.
 * Accepted texts come from one table that gives the base units, factor, temperature flag and
 * offset expected; refused texts come from another that gives a piece of the message. A last test
 * compares a complete message, printed through a stream. Qt Test pairs a test slot with the slot
 * of the same name ending in _data, so both have to be renamed together.
 */
#include "TestMain.h"

#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitsText.h>

#include <QtTest>

#include <cmath>
#include <sstream>

namespace {

// Base-units text in the default base units.
QString baseText(const zel::units::ParsedUnits& parsed)
{
    // The position of a name is the index of its quantity, so the order has to match
    // UnitDimensions. If NUM_QUANTITIES grew, the names left out here would be empty strings and
    // not a compile error.
    const std::array<std::string, zel::UnitDimensions::NUM_QUANTITIES> names = {
        "kg", "m", "s", "K", "radian", "mol", "cd", "A", "sr", "USD"};
    return QString::fromStdString(zel::units::baseUnitsText(parsed.dimension, names));
}

} // namespace

class tst_UnitsText : public QObject
{
    Q_OBJECT

private slots:
    void parsesUnits_data();
    void parsesUnits();
    void rejectsBadUnits_data();
    void rejectsBadUnits();
    void errorPrintsOnAStream();
};

void tst_UnitsText::parsesUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<double>("offset");

    QTest::newRow("empty text") << "" << "" << 1.0 << false << 0.0;
    QTest::newRow("blanks only") << "   " << "" << 1.0 << false << 0.0;
    QTest::newRow("empty brackets") << "[]" << "" << 1.0 << false << 0.0;
    QTest::newRow("empty brackets with a blank") << "[ ]" << "" << 1.0 << false << 0.0;
    QTest::newRow("one symbol") << "m" << "m" << 1.0 << false << 0.0;
    QTest::newRow("velocity") << "m s^-1" << "m s^-1" << 1.0 << false << 0.0;
    QTest::newRow("density") << "kg m^-3" << "kg m^-3" << 1.0 << false << 0.0;
    // A gram is 0.001 kg and cm^-3 is 1e6 m^-3, so the factor is 0.001 * 1e6 = 1000.
    QTest::newRow("CGS density") << "g cm^-3" << "kg m^-3" << 1000.0 << false << 0.0;
    QTest::newRow("plus sign in exponent") << "m^+2" << "m^2" << 1.0 << false << 0.0;
    QTest::newRow("repeated symbol multiplies") << "ft ft" << "m^2" << 0.3048 * 0.3048 << false << 0.0;
    QTest::newRow("runs of blanks and tabs") << " km \t hr^-1 " << "m s^-1" << 1000.0 / 3600.0 << false
                                             << 0.0;
    QTest::newRow("cancelling units") << "m m^-1" << "" << 1.0 << false << 0.0;
    QTest::newRow("zero exponent") << "mile^0" << "" << 1.0 << false << 0.0;
    QTest::newRow("force in base units") << "kN" << "kg m s^-2" << 1000.0 << false << 0.0;
    QTest::newRow("specific heat") << "J kg^-1 K^-1" << "m^2 s^-2 K^-1" << 1.0 << false << 0.0;
    QTest::newRow("angle and solid angle are base quantities") << "degree sr^-1" << "radian sr^-1"
                                                               << M_PI / 180.0 << false << 0.0;
    QTest::newRow("lone Kelvin is absolute") << "K" << "K" << 1.0 << true << 0.0;
    QTest::newRow("lone Celsius is absolute") << "C" << "K" << 1.0 << true << 273.15;
    // The offset is in Kelvin and comes after the factor: 32 F gives 17.778 + 255.372 = 273.15 K.
    QTest::newRow("lone Fahrenheit is absolute") << "F" << "K" << 5.0 / 9.0 << true << 459.67 * 5.0 / 9.0;
    QTest::newRow("lone Rankine is absolute") << "R" << "K" << 5.0 / 9.0 << true << 0.0;
    QTest::newRow("explicit exponent one is still absolute") << "C^1" << "K" << 1.0 << true << 273.15;
    // Next to other units a degree is a difference of temperature, so the 273.15 of a lone C must
    // not appear.
    QTest::newRow("temperature in a compound is a scale") << "W m^-1 C^-1" << "kg m s^-3 K^-1" << 1.0
                                                          << false << 0.0;
    // The factor is raised with the unit: (5/9)^2 = 25/81.
    QTest::newRow("squared temperature is a scale") << "F^2" << "K^2" << 25.0 / 81.0 << false << 0.0;
    QTest::newRow("largest exponent") << "m^99" << "m^99" << 1.0 << false << 0.0;
}

void tst_UnitsText::parsesUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, base);
    QFETCH(double, factor);
    QFETCH(bool, absolute);
    QFETCH(double, offset);

    const zel::units::ParsedUnits parsed = zel::units::parseUnitsText(text.toStdString());
    QCOMPARE(baseText(parsed), base);
    // The factor is compared relative to its size, as the rows run from about 0.017 to 1000. The
    // offset below takes a fixed tolerance because it is zero in many rows.
    QVERIFY2(std::fabs(parsed.factor - factor) <= 1e-12 * factor, qPrintable(QString::number(parsed.factor)));
    QCOMPARE(parsed.absoluteTemperature, absolute);
    QVERIFY(std::fabs(parsed.offset - offset) < 1e-9);
    // An empty base text and a dimensionless result must agree, also where units cancel, as in "m
    // m^-1", or have the exponent zero.
    QCOMPARE(parsed.isDimensionless(), base.isEmpty());
}

void tst_UnitsText::rejectsBadUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown symbol") << "xyz" << "unknown unit \"xyz\" in units \"xyz\"";
    QTest::newRow("unknown among known") << "m foo s" << "unknown unit \"foo\" in units \"m foo s\"";
    QTest::newRow("symbols are case-sensitive") << "M" << "unknown unit \"M\"";
    QTest::newRow("prefixes are not composed") << "kft" << "unknown unit \"kft\"";
    QTest::newRow("units in brackets") << "[m]" << "unknown unit \"[m]\"";
    QTest::newRow("comma between units") << "m,s" << "unknown unit \"m,s\"";
    // toStdString passes the text on as UTF-8, so the parser meets the first letter as two bytes
    // outside ASCII.
    QTest::newRow("non-ASCII symbol") << QString::fromUtf8("µm") << "unknown unit";
    QTest::newRow("caret without exponent") << "m^" << "missing exponent in \"m^\"";
    QTest::newRow("sign without digits") << "m^-" << "missing exponent in \"m^-\"";
    // The blank ends the unit, so the message quotes "m^" without the 2.
    QTest::newRow("blank after caret") << "m^ 2" << "missing exponent in \"m^\"";
    QTest::newRow("letters in exponent") << "m^x" << "bad exponent in \"m^x\"";
    QTest::newRow("fractional exponent") << "m^1.5" << "bad exponent in \"m^1.5\"";
    QTest::newRow("decimal-comma exponent") << "m^1,5" << "bad exponent in \"m^1,5\"";
    QTest::newRow("two carets") << "m^2^3" << "bad exponent in \"m^2^3\"";
    QTest::newRow("caret without unit") << "^2" << "missing unit before \"^\"";
    QTest::newRow("exponent too large") << "m^100" << "exponent out of range in \"m^100\"";
    QTest::newRow("exponent overflowing an int") << "m^-99999999999999999999" << "exponent out of range";
    // Each exponent of 99 is allowed by itself, but 1e-6 to the power 99 is 1e-594, far below the
    // smallest double of about 4.9e-324.
    QTest::newRow("factor beyond double") << "micron^99 micron^99 micron^99 micron^99"
                                          << "are out of range";
}

void tst_UnitsText::rejectsBadUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    try {
        zel::units::parseUnitsText(text.toStdString());
        QFAIL("no error raised");
    } catch (const zel::Error& error) { // The units error is a family error.
        // Caught by reference to the base, the error keeps its real type, which the cast can then
        // confirm.
        QVERIFY(dynamic_cast<const zel::units::error*>(&error));
        // The row holds a piece of the message, since what() also names the function and the whole
        // units text.
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
}

void tst_UnitsText::errorPrintsOnAStream()
{
    try {
        zel::units::parseUnitsText("m^x");
        QFAIL("no error raised");
    } catch (const zel::Error& error) {
        std::ostringstream stream;
        stream << error;
        QCOMPARE(stream.str(), std::string(error.what()));
        QCOMPARE(stream.str(), std::string("UnitsText::parseUnitsText: bad exponent in \"m^x\" of units "
                                           "\"m^x\": expected an integer"));
    }
}

ZEL_TEST_APPLESS_MAIN(tst_UnitsText)
#include "tst_UnitsText.moc"
