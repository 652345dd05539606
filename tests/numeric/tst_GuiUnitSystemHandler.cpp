/*
 * Checks the process-wide unit-system service: preferred units, conversions, the Custom table,
 * data file units and the reports written on failure. A test describes its model as text, useModel
 * loads that text into the engine's object cache, and the service then reads its settings from
 * there. Service, engine and converter outlive a single test, so init puts base units and an SI
 * model back before each one. Failures are judged by the captured error output and by the values
 * left behind. Where the German locale is installed, the whole run is repeated with a decimal
 * comma in the same process.
 */
#include "TestMain.h"
#include "CacheEngine.h"
#include "CerrCapture.h"
#include "ChildRun.h"

#include <zel/GuiUnitSystemHandler.h>
#include <zel/IFileFinder.h>
#include <zel/IsUpdateUnitsToPreferred.h>
#include <zel/UnitsConverter.h>
#include <zel/UnitsError.h>
#include <zel/UnitSystemTypes.h>

#include <QtTest>

#include <cmath>
#include <functional>

using zel::GuiUnitSystemHandler;

namespace {

// Created on first use and never deleted, so no destructor runs at exit while something could
// still ask the engine. initTestCase calls this before the service is used.
CacheEngine& engine()
{
    static CacheEngine* instance = new CacheEngine(); // registered for the whole process
    return *instance;
}

// The first call in a process builds the service. That moment matters to countMismatchIsReported,
// which has to change the declared count before it.
GuiUnitSystemHandler& service()
{
    return GuiUnitSystemHandler::instance();
}

// Gives one line of an object as the cache reads it: "User Units" and "ft" become "User
// Units=SX;ft" and a newline.
QString parameterLine(const QString& name, const QString& value)
{
    return name + QStringLiteral("=SX;") + value + QLatin1Char('\n');
}

// A "/UNIT SYSTEM" object; a null text leaves that parameter out.
QString unitSystem(const QString& system, const QString& custom = QString(), const QString& update = QString())
{
    // Null and empty differ in the model: unitSystem("Custom", "") writes an empty custom setting,
    // which makes Custom a copy of SI, while unitSystem("Custom") writes none. To give only the
    // update switch, pass QString() for the custom text.
    QString text = QStringLiteral("UNIT SYSTEM:\n");
    if (!system.isNull())
        text += parameterLine("Preferred Units System", system);
    if (!custom.isNull())
        text += parameterLine("Custom Units Setting", custom);
    if (!update.isNull())
        text += parameterLine("Update Units to Preferred", update);
    return text + QStringLiteral("END\n");
}

// A variable object with its unit parameters; empty texts are left out.
QString variable(const QString& name, const QString& base, const QString& quantity = QString(),
                 const QString& user = QString(), const QString& difference = QString())
{
    // The arguments are positional, so one that is to be left out before another is passed as "":
    // variable("v", "K", "Temperature", "", "True") has no user units but is a temperature
    // difference.
    QString text = QStringLiteral("VARIABLE:") + name + QLatin1Char('\n');
    const std::pair<const char*, QString> parameters[] = {
        {"Base Units", base}, {"Quantity Type", quantity}, {"User Units", user}, {"Is Temperature Difference", difference}};
    for (const auto& [key, value] : parameters) {
        if (!value.isEmpty())
            text += parameterLine(key, value);
    }
    return text + QStringLiteral("END\n");
}

// Every test states its whole model: the service is one per process.
void useModel(const QString& state)
{
    // The model has to be loaded first, because updateUnitsSettings reads it through the engine.
    // The objects are replaced as a whole, but the service's Custom table and the converter's base
    // units can outlast a model that does not mention them.
    engine().setModel(state);
    service().updateUnitsSettings();
}

bool nearlyEqual(float actual, float expected)
{
    // The tolerance is 1e-4 of the expected value, but at least 1e-4 itself. An expected 4186.8
    // allows about 0.42 either way, an expected 0.001 allows 0.0001. NaN never passes.
    return std::fabs(actual - expected) <= 1e-4f * std::max(1.0f, std::fabs(expected));
}

// One line: the operation's text, then the error.
bool isGuardReport(const std::string& written, const QString& text)
{
    // The wording of the error is left open. The single newline, at the end, shows that exactly
    // one line was written.
    const QString line = QString::fromStdString(written);
    return line.startsWith(text) && line.size() > text.size() && line.endsWith(QLatin1Char('\n'))
           && line.count(QLatin1Char('\n')) == 1;
}

const QString c_convertText = "GuiUnitSystemHandler::convertValueToPreferredUnits - Exception Thrown: ";

} // namespace

// The same object is run twice in one process when both locales are available, so a test must also
// pass when the service is already built and carries the state of the first pass.
class tst_GuiUnitSystemHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void oneInstance();
    void preferredUnits_data();
    void preferredUnits();
    void masterSystem();
    void countMismatchIsReported();
    void baseUnits_data();
    void baseUnits();
    void isValidValue_data();
    void isValidValue();

    void convertNumber_data();
    void convertNumber();
    void convertValueText_data();
    void convertValueText();
    void convertValue_data();
    void convertValue();
    void updateSwitch_data();
    void updateSwitch();
    void isUpdateUnitsToPreferred_data();
    void isUpdateUnitsToPreferred();
    void updateTestWithoutObjectAsksNothingMore();

    void variableParameters();
    void userUnitsForVariable_data();
    void userUnitsForVariable();
    void convertToPreferredUnits_data();
    void convertToPreferredUnits();

    void customUnits_data();
    void customUnits();
    void badCustomUnitsKeepCustom();
    void noUnitSystemObjectKeepsCustom();
    void dataFileUnits_data();
    void dataFileUnits();
    void dataFileUnitsOnlyThoseGiven();
    void badDataFileUnitsReachTheCaller();
    void guardedFailures();
};

void tst_GuiUnitSystemHandler::initTestCase()
{
    engine();
}

void tst_GuiUnitSystemHandler::init()
{
    // Loading a model here would build the service before the child has changed the declared
    // count.
    if (ChildRun::isChild())
        return; // the child builds the service itself
    // A model without data file units leaves earlier base units in place, so loading one does not
    // undo them; they are reset explicitly. QtTest calls init before each data row as well, which
    // keeps the rows of a table independent.
    zel::UnitsConverter::instance().resetBaseUnits();
    useModel(unitSystem("SI"));
}

void tst_GuiUnitSystemHandler::oneInstance()
{
    // init has built the service by now, so passing a finder must return the existing object and
    // not build a second one. The finder itself is gone when the test ends.
    struct Finder : zel::IFileFinder
    {
    } finder;
    QCOMPARE(&GuiUnitSystemHandler::instance(finder), &service());
    QCOMPARE(&GuiUnitSystemHandler::instance(), &service());
}

void tst_GuiUnitSystemHandler::preferredUnits_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("units");

    // These names are accepted silently with an empty answer. A name that is not known at all,
    // such as "Nonsense" in guardedFailures, also gives an empty text but is reported.
    for (const char* special : {"", "Expression", "Equation", "Dimensionless", "Variable", "Additional Variable",
                                "Parent", "__CONTEXT_Dependent__"})
        QTest::newRow(qPrintable(QStringLiteral("special '%1'").arg(special))) << "CGS" << special << "";
    QTest::newRow("dynamic alone") << "SI" << "__DYNAMIC__" << "";
    // Whatever follows the prefix is handed back as the units, independent of the chosen system.
    QTest::newRow("dynamic carries its units") << "SI" << "__DYNAMIC__kg m^-3" << "kg m^-3";
    QTest::newRow("SI length") << "SI" << "Length" << "m";
    QTest::newRow("no system set reads as SI") << QString() << "Velocity" << "m s^-1";
    QTest::newRow("empty system reads as SI") << "" << "Velocity" << "m s^-1";
    QTest::newRow("CGS velocity") << "CGS" << "Velocity" << "cm s^-1";
    QTest::newRow("US Customary temperature") << "US Customary" << "Temperature" << "F";
    QTest::newRow("Custom starts as SI") << "Custom" << "Pressure" << "Pa";
}

void tst_GuiUnitSystemHandler::preferredUnits()
{
    QFETCH(QString, system);
    QFETCH(QString, quantity);
    QFETCH(QString, units);

    useModel(unitSystem(system));
    // Created after useModel, so that it judges the queries below and not the loading of the
    // model.
    CerrCapture cerr;
    QCOMPARE(service().getPreferredUnitFor(quantity), units);
    QCOMPARE(cerr.text(), std::string());
    // For an empty or absent setting this getter falls back to "SI", whereas getCurrentSystem on
    // the next line returns the setting as it stands. Code that needs a usable system name has to
    // pick the right one.
    QCOMPARE(QString::fromStdString(service().getPreferredUnitSystem()), system.isEmpty() ? "SI" : system);
    QCOMPARE(service().getCurrentSystem(), system.isNull() ? QString() : system);
}

void tst_GuiUnitSystemHandler::masterSystem()
{
    const QStringList names = service().getAllQuantityTypeNames();
    // The lists run in parallel: one index means the same quantity type in the names, in the
    // master units and in the units of a system. The lookups below rely on that.
    QCOMPARE(names.size(), zel::UnitSystemTypes::instance().getNumQuantityTypes());
    QCOMPARE(names.first(), QStringLiteral("Dimensionless"));
    QCOMPARE(names.indexOf("Velocity"), zel::UnitSystemTypes::instance().quantityIndex("Velocity"));

    const QStringList master = service().getMasterUnits();
    QCOMPARE(master.size(), names.size());
    QCOMPARE(master.at(names.indexOf("Length")), QStringLiteral("m,cm,mm,micron,km,in,ft,yd,mile"));
    // The first entry belongs to Dimensionless, which has no units to offer.
    QCOMPARE(master.first(), QString());
    QCOMPARE(service().getMasterUnitsFor("Temperature"), QStringLiteral("K,C,F,R"));
    QCOMPARE(service().getMasterUnitsFor("Velocity"), master.at(names.indexOf("Velocity")));

    QCOMPARE(service().getUnitSystemNames(), (QStringList{"SI", "CGS", "US Customary", "Custom"}));
    QCOMPARE(service().getQuantitiesFor("CGS").at(names.indexOf("Force")), QStringLiteral("dyne"));
}

// The count check runs once per process, when the service is built.
void tst_GuiUnitSystemHandler::countMismatchIsReported()
{
    // LC_NUMERIC tells the passes apart. In the second pass the service exists already, so a
    // changed count would no longer be noticed.
    if (std::setlocale(LC_NUMERIC, nullptr) != std::string("C"))
        return; // the first pass built the service already
    const int count = zel::UnitSystemTypes::instance().getNumQuantityTypes();
    if (ChildRun::isChild()) {
        zel::UnitSystemTypes& types = zel::UnitSystemTypes::instance();
        // Must come before the service() call on the next line, which is the first in the child
        // and builds the service. The declared count is then two higher than the number of
        // quantities received.
        types.setDeclaredCountForTesting(count + 2);
        const QStringList master = service().getMasterUnits();
        types.setDeclaredCountForTesting(-1);
        // Standard output carries the result to the parent. The list follows the declared count:
        // with two added it is two entries longer, and its last entry is empty.
        std::printf("master entries: %d\n", static_cast<int>(master.size()));
        std::fflush(stdout);
        QVERIFY(master.last().isEmpty());
        return;
    }
    // The service of this process was built in init, so the check can only be seen in a fresh
    // process that runs this test alone.
    const ChildRun child = ChildRun::runCurrentTest();
    // QtTest returns the number of failures, so 0 also means that the child's own check passed.
    QCOMPARE(child.exitCode, 0);
    const QByteArray expected = QStringLiteral("ERROR: Invalid number of quantity units given.\n"
                                               "       Expected: %1 Received: %2\n")
                                    .arg(count + 2)
                                    .arg(count)
                                    .toUtf8();
    // The report has to be the first thing on the error output. Standard output is only searched,
    // since QtTest writes its own lines there as well.
    QVERIFY2(child.standardError.startsWith(expected), child.standardError.constData());
    QVERIFY2(child.standardOutput.contains(QByteArray("master entries: ") + QByteArray::number(count + 2)),
             child.standardOutput.constData());
}

void tst_GuiUnitSystemHandler::baseUnits_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("isQuantity");
    QTest::addColumn<QString>("base");

    QTest::newRow("velocity units") << "km hr^-1" << false << "m s^-1";
    // Energy per mass and temperature: kg m^2 s^-2 divided by kg and K. The mass cancels, and F is
    // replaced by the base unit K.
    QTest::newRow("specific heat units") << "BTU lb^-1 F^-1" << false << "m^2 s^-2 K^-1";
    // Blank text and empty brackets both mean no units, which is an answer and not an error.
    QTest::newRow("blank units") << "   " << false << "";
    QTest::newRow("empty brackets") << "[]" << false << "";
    QTest::newRow("density quantity") << "Density" << true << "kg m^-3";
    QTest::newRow("dimensionless quantity") << "Dimensionless" << true << "";
}

void tst_GuiUnitSystemHandler::baseUnits()
{
    QFETCH(QString, input);
    QFETCH(bool, isQuantity);
    QFETCH(QString, base);

    CerrCapture cerr;
    // One table serves both entry points; the flag says whether the input names a quantity type or
    // is a units text.
    QCOMPARE(isQuantity ? service().getBaseUnitsFromQuantity(input) : service().getBaseUnitsFromUnits(input), base);
    QCOMPARE(cerr.text(), std::string());
}

void tst_GuiUnitSystemHandler::isValidValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("valid");

    // Without a quantity type there is nothing to check against, so even [kg] passes.
    QTest::newRow("any value without quantity type") << "3 [kg]" << "" << true;
    // An expression has no units that could be read from its text, so it is accepted. The last row
    // shows the same: "1.5 [kg]" would fail for a length, but the text after it makes the whole an
    // expression.
    QTest::newRow("expression") << "a+b" << "Length" << true;
    // A bare number is refused where the quantity has units, and accepted for Dimensionless below.
    QTest::newRow("number without units") << "3" << "Length" << false;
    QTest::newRow("dimensionless number") << "3" << "Dimensionless" << true;
    QTest::newRow("dimensionless empty brackets") << "3 []" << "Dimensionless" << true;
    QTest::newRow("fitting units") << "1.5 [ft]" << "Length" << true;
    QTest::newRow("compound fitting units") << "2 [km  hr^-1]" << "Velocity" << true;
    QTest::newRow("other dimension") << "1.5 [kg]" << "Length" << false;
    QTest::newRow("unknown units") << "1.5 [furlong]" << "Length" << false;
    QTest::newRow("unknown quantity type") << "1.5 [m]" << "Expression" << true;
    QTest::newRow("text after the units is an expression") << "1.5 [kg] x" << "Length" << true;
}

void tst_GuiUnitSystemHandler::isValidValue()
{
    QFETCH(QString, value);
    QFETCH(QString, quantity);
    QFETCH(bool, valid);

    CerrCapture cerr;
    QCOMPARE(service().isValidValue(value, quantity), valid);
    // An invalid value is a normal answer here: even unknown units must not write a report.
    QCOMPARE(cerr.text(), std::string());
}

void tst_GuiUnitSystemHandler::convertNumber_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("units");
    QTest::addColumn<float>("expectedValue");
    QTest::addColumn<QString>("expectedUnits");
    QTest::addColumn<bool>("reported");

    QTest::newRow("cm to SI") << "SI" << "Length" << 150.0f << "cm" << 1.5f << "m" << false;
    QTest::newRow("m to CGS") << "CGS" << "Length" << 1.5f << "m" << 150.0f << "cm" << false;
    // 36 km are 36000 m and an hour has 3600 s, which gives 10.
    QTest::newRow("compound units") << "SI" << "Velocity" << 36.0f << "km hr^-1" << 10.0f << "m s^-1" << false;
    QTest::newRow("already preferred") << "SI" << "Length" << 2.0f << "m" << 2.0f << "m" << false;
    // Temperatures standing alone are points on a scale, so the offset counts: 0 C is 273.15 K,
    // and 100 C is 100 * 1.8 + 32 = 212 F.
    QTest::newRow("absolute C to K") << "SI" << "Temperature" << 0.0f << "C" << 273.15f << "K" << false;
    QTest::newRow("absolute F to K") << "SI" << "Temperature" << 32.0f << "F" << 273.15f << "K" << false;
    QTest::newRow("absolute R to K") << "SI" << "Temperature" << 491.67f << "R" << 273.15f << "K" << false;
    QTest::newRow("absolute C to F") << "US Customary" << "Temperature" << 100.0f << "C" << 212.0f << "F" << false;
    // Within compound units a degree is a step, not a point. Steps of C and K are equal, so 2
    // stays 2 and 273.15 is not added.
    QTest::newRow("C inside compound units is a scale") << "SI" << "Specific Heat" << 2.0f << "J kg^-1 C^-1"
                                                        << 2.0f << "J kg^-1 K^-1" << false;
    // A step of F is 1/1.8 K, so 1055.06 J / 0.453592 kg * 1.8 gives about 4186.8.
    QTest::newRow("F inside compound units is a scale") << "SI" << "Specific Heat" << 1.0f << "BTU lb^-1 F^-1"
                                                        << 4186.8f << "J kg^-1 K^-1" << false;
    // In this and the next two rows there is nothing to convert to or from: value and units stay
    // and no report is written.
    QTest::newRow("dimensionless has no preferred units") << "SI" << "Dimensionless" << 3.0f << "[]" << 3.0f
                                                          << "[]" << false;
    QTest::newRow("empty quantity type") << "SI" << "" << 3.0f << "cm" << 3.0f << "cm" << false;
    QTest::newRow("empty units") << "SI" << "Length" << 3.0f << "" << 3.0f << "" << false;
    // From here on the conversion fails. Value and units keep what they had, and one line is
    // written. Empty brackets for a length belong here, unlike empty units above.
    QTest::newRow("other dimension") << "SI" << "Length" << 3.0f << "kg" << 3.0f << "kg" << true;
    QTest::newRow("unknown units") << "SI" << "Length" << 3.0f << "furlong" << 3.0f << "furlong" << true;
    QTest::newRow("empty brackets for a length") << "SI" << "Length" << 3.0f << "[]" << 3.0f << "[]" << true;
    QTest::newRow("unknown system") << "Imperial" << "Length" << 3.0f << "cm" << 3.0f << "cm" << true;
}

void tst_GuiUnitSystemHandler::convertNumber()
{
    QFETCH(QString, system);
    QFETCH(QString, quantity);
    QFETCH(float, value);
    QFETCH(QString, units);
    QFETCH(float, expectedValue);
    QFETCH(QString, expectedUnits);
    QFETCH(bool, reported);

    useModel(unitSystem(system));
    CerrCapture cerr;
    // Value and units are passed by reference and overwritten, so the fetched variables hold the
    // result. The last argument makes the call obey the update switch, which is absent in these
    // models and therefore counts as on.
    service().convertValueToPreferredUnits(quantity, value, units, true);
    QVERIFY2(nearlyEqual(value, expectedValue), qPrintable(QString::number(value, 'g', 9)));
    QCOMPARE(units, expectedUnits);
    if (reported)
        QVERIFY2(isGuardReport(cerr.text(), c_convertText), cerr.text().c_str());
    else
        QCOMPARE(cerr.text(), std::string());
}

void tst_GuiUnitSystemHandler::convertValueText_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("units");

    QTest::newRow("to CGS") << "CGS" << "Length" << "1.5 [m]" << "150 [cm]" << 150.0f << "cm";
    QTest::newRow("six digits") << "SI" << "Length" << "1 [in]" << "0.0254 [m]" << 0.0254f << "m";
    // 37 * 1.8 + 32 is 98.6. A float cannot hold that exactly: nine digits would show 98.5999985,
    // six digits show 98.6.
    QTest::newRow("temperature") << "US Customary" << "Temperature" << "37 [C]" << "98.6 [F]" << 98.6f << "F";
    // No units are assumed for a bare number, so it is returned as it is, with empty units.
    QTest::newRow("number alone") << "CGS" << "Length" << "5" << "5" << 5.0f << "";
    QTest::newRow("empty brackets stay empty brackets") << "SI" << "Dimensionless" << "5 []" << "5 []" << 5.0f
                                                        << "[]";
    // Outer blanks and runs of blanks within the units are accepted; the result is written in the
    // normal form.
    QTest::newRow("blanks in units") << "SI" << "Velocity" << " 36 [ km   hr^-1 ] " << "10 [m s^-1]" << 10.0f
                                     << "m s^-1";
    // The value keeps the -7 that the test put there, but the units are cleared rather than left
    // at "untouched".
    QTest::newRow("expression stays as it is") << "CGS" << "Length" << "2*x" << "2*x" << -7.0f << "";
    QTest::newRow("text after units stays as it is") << "CGS" << "Length" << "1.5 [m] x" << "1.5 [m] x" << -7.0f
                                                     << "";
    QTest::newRow("text after empty brackets stays") << "SI" << "Length" << "1.5 [] x" << "1.5 [] x" << -7.0f
                                                     << "";
}

// The value-text and text forms of convertValueToPreferredUnits.
void tst_GuiUnitSystemHandler::convertValueText()
{
    QFETCH(QString, system);
    QFETCH(QString, quantity);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(float, value);
    QFETCH(QString, units);

    useModel(unitSystem(system));
    CerrCapture cerr;
    // Starts with a text that no row expects, so a call that writes nothing is noticed even where
    // the input should come back unchanged.
    QString gotResult = "untouched";
    service().convertValueToPreferredUnits(quantity, text, gotResult, true);
    QCOMPARE(gotResult, result);

    float gotValue = -7.0f;
    QString gotUnits = "untouched";
    service().convertValueToPreferredUnits(quantity, text, gotValue, gotUnits, true);
    QVERIFY2(nearlyEqual(gotValue, value), qPrintable(QString::number(gotValue, 'g', 9)));
    QCOMPARE(gotUnits, units);
    QCOMPARE(cerr.text(), std::string());
}

void tst_GuiUnitSystemHandler::convertValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<float>("result");

    QTest::newRow("cm to m") << "150 [cm]" << "m" << 1.5f;
    QTest::newRow("C to F") << "100 [C]" << "F" << 212.0f;
    // 1 kg is 1000 g and 1 m^3 is 1000000 cm^3, which gives 0.001.
    QTest::newRow("compound") << "1 [kg m^-3]" << "g cm^-3" << 0.001f;
    // Empty brackets match an empty target, while the bare 4 in the next row cannot be taken as
    // metres.
    QTest::newRow("empty brackets to no units") << "4 []" << "" << 4.0f;
    QTest::newRow("number without units to units") << "4" << "m" << -7.0f;
    QTest::newRow("other dimension") << "4 [kg]" << "m" << -7.0f;
    QTest::newRow("unknown target") << "4 [m]" << "furlong" << -7.0f;
    QTest::newRow("expression") << "2*x" << "m" << -7.0f;
    QTest::newRow("text after the units") << "4 [m] x" << "m" << -7.0f;
}

void tst_GuiUnitSystemHandler::convertValue()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(float, result);

    CerrCapture cerr;
    // -7 marks an untouched result: the failing rows expect it back.
    float got = -7.0f;
    service().convertValue(text, target, got);
    QVERIFY2(nearlyEqual(got, result), qPrintable(QString::number(got, 'g', 9)));
    // Holds for the failing rows too. Unknown units leave no trace here, whereas
    // convertValueToPreferredUnits reports them, so a caller has to notice the failure by the
    // unchanged result.
    QCOMPARE(cerr.text(), std::string());
}

void tst_GuiUnitSystemHandler::updateSwitch_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("updating");

    // These words switch updating off. Anything else in the table leaves it on, even "no" and
    // "maybe" further down, and so does an absent or empty setting.
    for (const char* off : {"off", "Off", "OFF", "0", "false", "False"})
        QTest::newRow(off) << off << false;
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("empty") << "" << true;
    for (const char* on : {"on", "true", "1", "yes", "no", "maybe"})
        QTest::newRow(on) << on << true;
}

// Only the number form obeys the switch, and only when asked to.
void tst_GuiUnitSystemHandler::updateSwitch()
{
    QFETCH(QString, setting);
    QFETCH(bool, updating);

    useModel(unitSystem("CGS", QString(), setting));
    float value = 1.5f;
    QString units = "m";
    // Obeys the setting: when it is off, 1.5 m stays as it is, otherwise it becomes 150 cm.
    service().convertValueToPreferredUnits("Length", value, units, true);
    QCOMPARE(units, updating ? "cm" : "m");
    QCOMPARE(value, updating ? 150.0f : 1.5f);

    value = 1.5f;
    units = "m";
    // With false as the last argument the setting is not consulted, and the value is converted
    // even when it says off.
    service().convertValueToPreferredUnits("Length", value, units, false);
    QCOMPARE(units, QStringLiteral("cm"));
    QCOMPARE(value, 150.0f);

    QString text;
    // Asked with true, the text form follows the setting too and hands back "2 [m]" when it is
    // off.
    service().convertValueToPreferredUnits("Length", "2 [m]", text, true);
    QCOMPARE(text, updating ? "200 [cm]" : "2 [m]");
}

void tst_GuiUnitSystemHandler::isUpdateUnitsToPreferred_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("expected");

    // This function needs a word for yes. An absent setting, an empty one and "maybe" give false,
    // whereas the service's own switch in updateSwitch treats these three as on. The two must not
    // be exchanged.
    for (const char* yes : {"true", "True", "t", "yes", "Y", "on", "ON", "1"})
        QTest::newRow(yes) << yes << true;
    QTest::newRow("absent") << QString() << false;
    // The empty text gets the tag "empty", so that its row can be told apart in the output.
    for (const char* no : {"", "false", "off", "0", "maybe"})
        QTest::newRow(*no ? no : "empty") << no << false;
}

void tst_GuiUnitSystemHandler::isUpdateUnitsToPreferred()
{
    QFETCH(QString, setting);
    QFETCH(bool, expected);

    useModel(unitSystem("SI", QString(), setting));
    // The leading :: picks the free function; without it the name would mean this test slot.
    QCOMPARE(::isUpdateUnitsToPreferred(), expected);
}

void tst_GuiUnitSystemHandler::updateTestWithoutObjectAsksNothingMore()
{
    // setModel alone is used, since it sets the query counter to 0 and refreshing the service in
    // between could raise it.
    engine().setModel(QString());
    QVERIFY(!::isUpdateUnitsToPreferred());
    // The function has to find out that the object is absent before it asks for a parameter of it.
    QCOMPARE(engine().parameterByPathQueries, 0);
}

void tst_GuiUnitSystemHandler::variableParameters()
{
    useModel(unitSystem("SI") + variable("Speed", "m s^-1", "Velocity"));
    QCOMPARE(service().getBaseUnitsForVariable("Speed"), QStringLiteral("m s^-1"));
    QCOMPARE(GuiUnitSystemHandler::getQuantityTypeForVariable("Speed"), QStringLiteral("Velocity"));
    // A variable that is not in the model gives an empty text.
    QCOMPARE(service().getBaseUnitsForVariable("Nothing"), QString());
}

void tst_GuiUnitSystemHandler::userUnitsForVariable_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("report");

    // User units win even over the chosen system. Without them the quantity type decides, and
    // without that the preferred units that fit the base units: kg m^-3 gives g cm^-3 in CGS.
    QTest::newRow("user units first") << "CGS" << variable("v", "m", "Length", "ft") << "ft" << "";
    QTest::newRow("quantity type next") << "CGS" << variable("v", "m", "Length") << "cm" << "";
    QTest::newRow("base units last") << "CGS" << variable("v", "kg m^-3") << "g cm^-3" << "";
    QTest::newRow("dimensionless base units") << "CGS" << variable("v", "[]") << "" << "";
    QTest::newRow("nothing") << "CGS" << variable("v", "") << "" << "";
    // The base units cannot be read, so the lookup fails with a report and an empty text.
    QTest::newRow("unknown base units") << "CGS" << variable("v", "furlong") << ""
                                        << "GuiUnitSystemHandler: getUserUnitsForVariable - Exception Thrown: ";
    // A quantity type that is given but unknown does not fall back to the base units, though "m"
    // would be usable. The report carries the name of getPreferredUnitFor, the call that failed
    // inside.
    QTest::newRow("unknown quantity type") << "CGS" << variable("v", "m", "Nonsense") << ""
                                           << "GuiUnitSystemHandler: getPreferredUnitFor - Exception Thrown: ";
}

void tst_GuiUnitSystemHandler::userUnitsForVariable()
{
    QFETCH(QString, system);
    QFETCH(QString, model);
    QFETCH(QString, units);
    QFETCH(QString, report);

    useModel(unitSystem(system) + model);
    CerrCapture cerr;
    QCOMPARE(service().getUserUnitsForVariable("v"), units);
    if (report.isEmpty())
        QCOMPARE(cerr.text(), std::string());
    else
        QVERIFY2(isGuardReport(cerr.text(), report), cerr.text().c_str());
}

void tst_GuiUnitSystemHandler::convertToPreferredUnits_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("model");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("report");

    // Used where the target units cannot be found. That includes an empty current system, although
    // getPreferredUnitFor falls back to SI for the same setting.
    const QString quantityReport = "GuiUnitSystemHandler::convertToPreferredUnits - Exception Thrown: ";
    // Without base units it is unknown what the 2 means, so value and units stay and nothing is
    // reported.
    QTest::newRow("no base units") << "CGS" << variable("v", "", "Length") << 2.0f << "kept" << "";
    QTest::newRow("quantity type in the current system") << "CGS" << variable("v", "m", "Length") << 200.0f << "cm"
                                                         << "";
    // The user units cm are taken although the system is US Customary: 2 m become 200 cm.
    QTest::newRow("user units whatever the system") << "US Customary" << variable("v", "m", "Length", "cm")
                                                    << 200.0f << "cm" << "";
    QTest::newRow("base units alone") << "CGS" << variable("v", "m s^-1") << 200.0f << "cm s^-1" << "";
    // 2 K as a point: (2 - 273.15) * 1.8 + 32 = -456.07 F.
    QTest::newRow("absolute temperature") << "US Customary" << variable("v", "K", "Temperature") << -456.07f
                                          << "F" << "";
    // 2 K as a difference: only the step size counts, 2 * 1.8 = 3.6 F.
    QTest::newRow("temperature difference") << "US Customary" << variable("v", "K", "Temperature", "", "True")
                                            << 3.6f << "F" << "";
    QTest::newRow("difference switched off") << "US Customary" << variable("v", "K", "Temperature", "", "off")
                                             << -456.07f << "F" << "";
    // As a point, 2 C would be 275.15 K; as a difference it stays 2.
    QTest::newRow("difference in C") << "SI" << variable("v", "C", "Temperature", "", "yes") << 2.0f << "K" << "";
    // Without a target, or when the conversion fails, the value stays in its base units.
    QTest::newRow("no current system") << "" << variable("v", "m", "Length") << 2.0f << "kept" << quantityReport;
    QTest::newRow("unknown quantity type") << "SI" << variable("v", "m", "Nonsense") << 2.0f << "kept"
                                           << quantityReport;
    // kg does not fit a length, so the conversion fails, but without a report.
    QTest::newRow("user units of another dimension") << "SI" << variable("v", "m", "", "kg") << 2.0f << "kept"
                                                     << "";
    QTest::newRow("dimensionless base units") << "SI" << variable("v", "[]") << 2.0f << "kept" << "";
}

void tst_GuiUnitSystemHandler::convertToPreferredUnits()
{
    QFETCH(QString, system);
    QFETCH(QString, model);
    QFETCH(float, value);
    QFETCH(QString, units);
    QFETCH(QString, report);

    useModel(unitSystem(system) + model);
    CerrCapture cerr;
    // Each row starts from 2, which the service takes to be in the base units of the variable. The
    // units text is output only: "kept" shows that it was not written.
    float gotValue = 2.0f;
    QString gotUnits = "kept";
    service().convertToPreferredUnits("v", gotValue, gotUnits);
    QVERIFY2(nearlyEqual(gotValue, value), qPrintable(QString::number(gotValue, 'g', 9)));
    QCOMPARE(gotUnits, units);
    if (report.isEmpty())
        QCOMPARE(cerr.text(), std::string());
    else
        QVERIFY2(isGuardReport(cerr.text(), report), cerr.text().c_str());
}

void tst_GuiUnitSystemHandler::customUnits_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QStringList>("units");

    // Custom starts from SI, and the setting replaces single entries. In the next row Time is not
    // named and stays "s".
    QTest::newRow("empty setting copies SI") << "" << QStringList{"Length", "Mass"} << QStringList{"m", "kg"};
    QTest::newRow("pairs separated by commas") << "Length,ft,Mass,lb" << QStringList{"Length", "Mass", "Time"}
                                               << QStringList{"ft", "lb", "s"};
    QTest::newRow("pairs separated by ampersands") << "Length&mm&Velocity&km hr^-1"
                                                   << QStringList{"Length", "Velocity"}
                                                   << QStringList{"mm", "km hr^-1"};
}

void tst_GuiUnitSystemHandler::customUnits()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, units);

    // Without this step the row with the empty setting would find SI units even if the setting
    // were ignored. Length must go from yd back to m, and Mass from g to kg.
    useModel(unitSystem("Custom", "Length,yd,Mass,g")); // something else first
    useModel(unitSystem("Custom", setting));
    const QStringList names = service().getAllQuantityTypeNames();
    const QStringList custom = service().getQuantitiesFor("Custom");
    for (int i = 0; i < quantities.size(); ++i) {
        // Looks at the table itself; the next line asks through the lookup by quantity type, and
        // both have to agree.
        QCOMPARE(custom.at(names.indexOf(quantities.at(i))), units.at(i));
        QCOMPARE(service().getPreferredUnitFor(quantities.at(i)), units.at(i));
    }
}

void tst_GuiUnitSystemHandler::badCustomUnitsKeepCustom()
{
    useModel(unitSystem("Custom", "Length,ft"));
    CerrCapture cerr;
    // "Length,mm" is valid, but "Mass,m" is not a mass. The setting is taken as a whole or not at
    // all, so Length stays ft and does not become mm. The error is caught inside the service and
    // reported.
    useModel(unitSystem("Custom", "Length,mm,Mass,m"));
    QVERIFY2(isGuardReport(cerr.text(), "GuiUnitSystemHandler::updateUnitsSettings - Exception Thrown: "),
             cerr.text().c_str());
    QCOMPARE(service().getPreferredUnitFor("Length"), QStringLiteral("ft"));
    QCOMPARE(service().getPreferredUnitFor("Mass"), QStringLiteral("kg"));
}

void tst_GuiUnitSystemHandler::noUnitSystemObjectKeepsCustom()
{
    useModel(unitSystem("Custom", "Length,ft"));
    // An empty model has no unit system object: the Custom table stays as it was, while the
    // preferred system falls back to SI.
    useModel(QString());
    QCOMPARE(service().getQuantitiesFor("Custom").at(service().getAllQuantityTypeNames().indexOf("Length")),
             QStringLiteral("ft"));
    QCOMPARE(QString::fromStdString(service().getPreferredUnitSystem()), QStringLiteral("SI"));
}

void tst_GuiUnitSystemHandler::dataFileUnits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("units");
    // The position in the converter's list of base quantities, used for the cast to its enum and
    // as the index into the defaults. It is not the index of a quantity type name.
    QTest::addColumn<int>("quantity");

    QTest::newRow("length") << "File Length Units" << "ft" << 1;
    QTest::newRow("mass") << "File Mass Units" << "lb" << 0;
    QTest::newRow("time") << "File Time Units" << "min" << 2;
    QTest::newRow("temperature") << "File Temperature Units" << "R" << 3;
    QTest::newRow("angle") << "File Angle Units" << "degree" << 4;
    QTest::newRow("solid angle") << "File Solid Angle Units" << "sr" << 8;
    QTest::newRow("chemical amount") << "File Chemical Amount Units" << "kmol" << 5;
    QTest::newRow("current") << "File Current Units" << "mA" << 7;
    QTest::newRow("light") << "File Light Units" << "cd" << 6;
    QTest::newRow("money") << "File Money Units" << "USD" << 9;
}

void tst_GuiUnitSystemHandler::dataFileUnits()
{
    QFETCH(QString, key);
    QFETCH(QString, units);
    QFETCH(int, quantity);

    useModel(unitSystem("SI") + "DATA READER:\n" + parameterLine(key, units) + "END\n");
    const auto base = static_cast<zel::UnitDimensions::QUANTITY>(quantity);
    // Read from the converter, where the service has to put the units it finds in the data reader
    // object.
    QCOMPARE(QString::fromStdString(zel::UnitsConverter::instance().getBaseUnitFor(base)), units);

    // An empty value restores the default.
    useModel(unitSystem("SI") + "DATA READER:\n" + parameterLine(key, "") + "END\n");
    // The order must follow the enum values used in the table: 1 is the length and gives "m", 3
    // the temperature and gives "K".
    const char* const defaults[] = {"kg", "m", "s", "K", "radian", "mol", "cd", "A", "sr", "USD"};
    QCOMPARE(zel::UnitsConverter::instance().getBaseUnitFor(base), std::string(defaults[quantity]));
}

void tst_GuiUnitSystemHandler::dataFileUnitsOnlyThoseGiven()
{
    useModel(unitSystem("SI") + "DATA READER:\n" + parameterLine("File Time Units", "min") + "END\n");
    // Only the time unit was given, so metres stay and seconds become minutes. In lbf below the
    // time is squared: kg m s^-2 turns into kg m min^-2.
    QCOMPARE(service().getBaseUnitsFromQuantity("Velocity"), QStringLiteral("m min^-1"));
    QCOMPARE(service().getBaseUnitsFromUnits("lbf"), QStringLiteral("kg m min^-2"));

    // Without the object nothing changes.
    useModel(unitSystem("SI"));
    // Minutes are still in force, which is why init has to reset the base units for the next test.
    QCOMPARE(service().getBaseUnitsFromQuantity("Velocity"), QStringLiteral("m min^-1"));
}

void tst_GuiUnitSystemHandler::badDataFileUnitsReachTheCaller()
{
    // The model is loaded with setModel, so that updateUnitsSettings is called only inside the
    // check. kg is not a length, and this error is passed on to the caller, unlike bad custom
    // units, which are reported and dropped.
    engine().setModel(unitSystem("SI") + "DATA READER:\n" + parameterLine("File Length Units", "kg") + "END\n");
    QVERIFY_EXCEPTION_THROWN(service().updateUnitsSettings(), zel::units::error);
}

// Every guarded call writes its own text, then the error, and gives its neutral result.
void tst_GuiUnitSystemHandler::guardedFailures()
{
    useModel(unitSystem("SI") + variable("v", "furlong"));
    struct Case
    {
        const char* text;
        std::function<QString()> call;
    };
    // The texts are compared letter by letter and are not uniform: some have "::" after the class
    // name, others a colon and a blank. Changing one in the service means changing it here.
    const Case cases[] = {
        {"GuiUnitSystemHandler: getPreferredUnitFor - Exception Thrown: ",
         [] { return service().getPreferredUnitFor("Nonsense"); }},
        {"GuiUnitSystemHandler::getMasterUnitsFor - Exception Thrown: ",
         [] { return service().getMasterUnitsFor("Nonsense"); }},
        {"GuiUnitSystemHandler: getBaseUnitsFromUnits - Exception Thrown: ",
         [] { return service().getBaseUnitsFromUnits("furlong"); }},
        {"GuiUnitSystemHandler: getBaseUnitsFromQuantity - Exception Thrown: ",
         [] { return service().getBaseUnitsFromQuantity("Expression"); }},
        {"GuiUnitSystemHandler: getQuantitiesFor - Exception Thrown: ",
         [] { return service().getQuantitiesFor("Imperial").join(','); }},
        {"GuiUnitSystemHandler: getUserUnitsForVariable - Exception Thrown: ",
         [] { return service().getUserUnitsForVariable("v"); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that one report is judged at a time.
        CerrCapture cerr;
        const QString result = c.call();
        // The neutral result is an empty text; the list of getQuantitiesFor is joined, so an empty
        // list counts as well. On failure the text names the case.
        QVERIFY2(result.isEmpty(), c.text);
        QVERIFY2(isGuardReport(cerr.text(), c.text), cerr.text().c_str());
    }

    // The preferred units of base units are reported without the error.
    CerrCapture cerr;
    // The base units "furlong" cannot be read, so there is no target and the value keeps its 2.
    float value = 2.0f;
    QString units = "kept";
    service().convertToPreferredUnits("v", value, units);
    // The whole output is compared, since this line has no error text after it and isGuardReport
    // does not describe it.
    QCOMPARE(cerr.text(), std::string("GuiUnitSystemHandler: convertToPreferredUnits - Exception Thrown\n"));
    QCOMPARE(value, 2.0f);
    QCOMPARE(units, QStringLiteral("kept"));
}

// The exit code is the sum of the failures of both passes. Where the German locale is not
// installed, the second pass is skipped with a message and only the first one counts.
ZEL_TEST_MAIN_BOTH_LOCALES(tst_GuiUnitSystemHandler)
#include "tst_GuiUnitSystemHandler.moc"
