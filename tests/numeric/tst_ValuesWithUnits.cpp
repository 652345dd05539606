/*
 * Exercises three free functions that split a list of numbers from its units, convert such a list
 * to the preferred units, and put units back onto the numbers. Each has a table: the method ending
 * in _data adds the rows, and Qt Test runs its partner once for each row. The result strings start
 * out with a marker text, so the rows also pin what a failed call leaves behind: splitting empties
 * both strings, while the other two functions keep what was there. initTestCase runs first, and
 * the conversion rows rely on the metres it checks for.
 */
#include "TestMain.h"
#include "CerrCapture.h"
#include "SilentEngine.h"

#include <zel/GuiUnitSystemHandler.h>
#include <zel/ValuesWithUnits.h>

#include <QtTest>

#include <optional>

class tst_ValuesWithUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void split_data();
    void split();
    void convert_data();
    void convert();
    void addUnits_data();
    void addUnits();
    void convertFailureReportsNoException();
};

void tst_ValuesWithUnits::initTestCase()
{
    // The length rows expect metres, so a different preferred unit stops the run here: when
    // initTestCase fails, Qt Test does not go on to the other test functions.
    SilentEngine::ensureRegistered();
    QCOMPARE(zel::GuiUnitSystemHandler::instance().getPreferredUnitFor("Length"), QStringLiteral("m"));
}

void tst_ValuesWithUnits::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("units");

    // The fields stand in the order of the columns above, because the loop below streams them by
    // position. Worked case: "1,5 [m]" is cut at the comma into "1" and "5 [m]"; one item lacks
    // units and the other has them, so the text is refused just as "1, 2 [m]" is.
    const struct
    {
        const char* name;
        const char* text;
        bool ok;
        const char* values;
        const char* units;
    } rows[] = {
        {"one number with units", "1.5 [m]", true, "1.5", "m"},
        {"list, each with units", "1 [m], 2 [m]", true, "1,2", "m"},
        {"list without units", "1, 2", true, "1,2", ""},
        {"plain number", "2.5", true, "2.5", ""},
        {"blanks between unit symbols kept", "3 [ m   s^-1 ]", true, "3", "m s^-1"},
        {"exponent and sign", "-2e3[kg]", true, "-2e3", "kg"},
        {"empty brackets", "4 []", true, "4", ""},
        {"different units", "1 [m], 2 [s]", false, "", ""},
        {"first item without units", "1, 2 [m]", false, "", ""},
        {"last item without units", "1 [m], 2", false, "", ""},
        {"no closing bracket", "1 [m", false, "", ""},
        {"closing bracket first", "1 ]m[", false, "", ""},
        {"text after the bracket", "1 [m] x", false, "", ""},
        {"trailing comma", "1,", false, "", ""},
        {"empty item", "1,,2", false, "", ""},
        {"expression", "2*x", false, "", ""},
        {"decimal comma is a separator", "1,5 [m]", false, "", ""},
        {"too large for a float", "1e40 [m]", false, "", ""},
    };
    for (const auto& row : rows)
    QTest::newRow(row.name) << row.text << row.ok << row.values << row.units;
}

void tst_ValuesWithUnits::split()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);

    // A failing row expects empty texts, so it passes only if the call clears both strings;
    // "stale" would show up if it returned early without touching them.
    std::string values = "stale";
    std::string units = "stale";
    QCOMPARE(splitValuesAndUnits(text.toStdString(), values, units), ok);
    // QTEST looks the expected value up by column name, so this text must match the one in
    // split_data.
    QTEST(QString::fromStdString(values), "values");
    QTEST(QString::fromStdString(units), "units");
}

void tst_ValuesWithUnits::convert_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("outValues");
    QTest::addColumn<QString>("outUnits");

    // One units text covers the whole list: 1500 mm is 1.5 m and 2.5 mm is 0.0025 m.
    QTest::newRow("millimetres to metres") << "Length" << "1500,2.5" << "mm" << true << "1.5,0.0025" << "m";
    // 1234567.89 mm is 1234.56789 m, which six significant digits round to 1234.57.
    QTest::newRow("six significant digits") << "Length" << "1234567.89" << "mm" << true << "1234.57" << "m";
    QTest::newRow("already preferred") << "Length" << "3" << "m" << true << "3" << "m";
    // Differs from the row before only in the quantity type, so it is the type that causes the
    // refusal.
    QTest::newRow("expression type refused") << "Expression" << "3" << "m" << false << "untouched" << "untouched";
    QTest::newRow("units of another quantity") << "Length" << "3" << "s" << false << "untouched" << "untouched";
    QTest::newRow("unknown units") << "Length" << "3" << "furlongs per" << false << "untouched" << "untouched";
    QTest::newRow("not a number") << "Length" << "3,x" << "mm" << false << "untouched" << "untouched";
    QTest::newRow("dangling comma") << "Length" << "3," << "mm" << false << "untouched" << "untouched";
}

void tst_ValuesWithUnits::convert()
{
    QFETCH(QString, quantityType);
    QFETCH(QString, values);
    QFETCH(QString, units);
    QFETCH(bool, ok);

    std::string outValues = "untouched";
    std::string outUnits = "untouched";
    QCOMPARE(convertValuesToPreferredUnits(quantityType.toStdString(), values.toStdString(), units.toStdString(),
                                           outValues, outUnits),
             ok);
    QTEST(QString::fromStdString(outValues), "outValues");
    QTEST(QString::fromStdString(outUnits), "outUnits");
}

void tst_ValuesWithUnits::addUnits_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("out");

    QTest::newRow("each number gets the units") << "1.5, 1.5" << "m" << true << "1.5 [m], 1.5 [m]";
    // The outer blanks go and the three between the symbols shrink to one.
    QTest::newRow("units simplified") << "2" << " m   s^-1 " << true << "2 [m s^-1]";
    // Blank values are a success with an empty result, so here "kept" has to be overwritten,
    // unlike in the failing rows.
    QTest::newRow("blank values") << "  " << "m" << true << "";
    QTest::newRow("not a number") << "1, x" << "m" << false << "kept";
    QTest::newRow("dangling comma") << "1," << "m" << false << "kept";
    // Each number with its units is one item of the list: units holding its
    // "," would read back as more items than numbers.
    QTest::newRow("units holding the list's comma") << "1, 2" << "m,s" << false << "kept";
    // \a is a single character, the bell, so these units are m, bell, s.
    QTest::newRow("units holding a control character") << "1" << "m\as" << false << "kept";
}

void tst_ValuesWithUnits::addUnits()
{
    QFETCH(QString, values);
    QFETCH(QString, units);
    QFETCH(bool, ok);

    std::string out = "kept";
    QCOMPARE(addUnitsToValues(values.toStdString(), units.toStdString(), out), ok);
    QTEST(QString::fromStdString(out), "out");
}

void tst_ValuesWithUnits::convertFailureReportsNoException()
{
    // An unknown quantity type: the service guards its own error, the
    // conversion to "no units" fails, and nothing escapes.
    CerrCapture errors;
    std::string outValues = "untouched";
    std::string outUnits = "untouched";
    QVERIFY(!convertValuesToPreferredUnits("No Such Quantity", "1", "mm", outValues, outUnits));
    QCOMPARE(outValues, std::string("untouched"));
}

ZEL_TEST_MAIN_BOTH_LOCALES(tst_ValuesWithUnits)
#include "tst_ValuesWithUnits.moc"
