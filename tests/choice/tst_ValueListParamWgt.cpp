/*
 * Types texts into ValueListParamWgt rows or sets values on them under a chosen unit system, then
 * compares the editor's text with the value and state the row gives. useUnitSystem() loads a model
 * into the process-wide CacheEngine and has the unit handler update from it; as that state is
 * shared, the table tests put SI back at their end. The typed cases go from editor to value, the
 * outside cases from value to editor and back. The last two tests pin when a new quantity type
 * takes effect and which signals a change sends.
 */
#include "TestMain.h"

#include "../numeric/CacheEngine.h"

#include <zel/GuiUnitSystemHandler.h>
#include <zel/ValueListParamWgt.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The value-list row: what its editor shows for a value set from outside and
// what value it writes for what the editor holds, against the unit-system
// service over a model with a "/UNIT SYSTEM" object. Every case runs in the C
// locale and again in a decimal-comma one.
namespace {

// Built on the first call and never deleted, so nothing that still refers to it at exit finds it
// gone.
CacheEngine& engine()
{
    static CacheEngine* instance = new CacheEngine(); // registered for the whole process
    return *instance;
}

void useUnitSystem(const QString& system)
{
    // The model goes in before the handler updates; the other way round the handler would still
    // work with the previous system.
    engine().setModel(QStringLiteral("UNIT SYSTEM:\nPreferred Units System=SX;%1\nEND\n").arg(system));
    zel::GuiUnitSystemHandler::instance().updateUnitsSettings();
}

QLineEdit* editorOf(const QWidget& row)
{
    return row.findChild<QLineEdit*>(QStringLiteral("Value list editor"));
}

} // namespace

class tst_ValueListParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedTexts_data();
    void typedTexts();
    void valuesSetFromOutside_data();
    void valuesSetFromOutside();
    void quantityTypeTakesEffectAtTheNextUse();
    void changesAreReported();
};

// The tests without a table choose no system themselves and rely on SI being set.
void tst_ValueListParamWgt::initTestCase()
{
    useUnitSystem(QStringLiteral("SI"));
}

void tst_ValueListParamWgt::typedTexts_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");

    QTest::newRow("dimensionless numbers carry no units") << "SI" << "Dimensionless" << "1, 2,3" << "1,2,3";
    QTest::newRow("preferred units added to each number") << "SI" << "Length" << "1,2" << "1 [m],2 [m]";
    QTest::newRow("an item with its own units keeps them") << "SI" << "Length" << "1, 3 [cm]" << "1 [m],3 [cm]";
    // Outer blanks go and inner runs shrink to one, but the blank inside the brackets stays. The
    // item counts as having units, so no [m] is added.
    QTest::newRow("white space inside an item simplified") << "SI" << "Length" << "  4   [cm ] ,5 " << "4 [cm ],5 [m]";
    QTest::newRow("blanks and commas only: no value") << "SI" << "Length" << " , ,  ," << "";
    QTest::newRow("empty pieces dropped") << "SI" << "Pressure" << "1,,2," << "1 [Pa],2 [Pa]";
    // Only a plain number gets units: 1 does, while 2*x and a + b pass through with their outer
    // blanks trimmed.
    QTest::newRow("an expression carries no units") << "SI" << "Length" << "1, 2*x ,  a  + b" << "1 [m],2*x,a  + b";
    QTest::newRow("a name carries no units") << "SI" << "Length" << "Wall Height" << "Wall Height";
    QTest::newRow("exponent numbers are numbers") << "SI" << "Length" << "1e-3,-2.5E+4" << "1e-3 [m],-2.5E+4 [m]";
    // The comma separates items in either locale, so this is the two lengths 1 and 5, not one and
    // a half.
    QTest::newRow("a decimal comma is no number") << "SI" << "Length" << "1,5" << "1 [m],5 [m]";
    QTest::newRow("the unit system's units") << "CGS" << "Length" << "5" << "5 [cm]";
    QTest::newRow("no quantity type: no units") << "SI" << "" << "5" << "5";
    QTest::newRow("units given with the type") << "SI" << "__DYNAMIC__K" << "300, 310" << "300 [K],310 [K]";
}

void tst_ValueListParamWgt::typedTexts()
{
    QFETCH(QString, system);
    QFETCH(QString, quantityType);
    QFETCH(QString, typed);
    QFETCH(QString, value);

    useUnitSystem(system);
    ValueListParamWgt row(nullptr, "Value List");
    QCOMPARE(row.quantityType(), QStringLiteral("Dimensionless"));
    row.setQuantityType(quantityType);
    QTest::keyClicks(editorOf(row), typed);
    // The editor keeps the text exactly as typed; trimming and units appear only in what
    // getValue() returns.
    QCOMPARE(editorOf(row)->text(), typed);
    QCOMPARE(row.getValue(), value);
    // An empty value gives an empty state, not a line with nothing after the equals sign.
    QCOMPARE(row.getState(), value.isEmpty() ? QString() : QStringLiteral("Value List = ") + value + '\n');
    useUnitSystem(QStringLiteral("SI"));
}

void tst_ValueListParamWgt::valuesSetFromOutside_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("value"); // set as the engine gives it
    QTest::addColumn<QString>("shown"); // in the editor
    QTest::addColumn<QString>("written"); // the row's value

    // 2 cm is 0.02 m and 1 in is 0.0254 m. The editor shows the numbers without the preferred
    // units and getValue() puts them back.
    QTest::newRow("other units converted to the preferred ones")
        << "SI" << "Length" << true << "2 [cm],1 [in]" << "0.02,0.0254" << "0.02 [m],0.0254 [m]";
    // Nothing is converted, so the number is not formatted anew and 2.50 keeps its last zero.
    QTest::newRow("preferred units keep the text as written")
        << "SI" << "Length" << true << "1234567 [m], 2.50 [m]" << "1234567,2.50" << "1234567 [m],2.50 [m]";
    // 1234567 / 100 = 12345.67 needs seven digits; formatting with six would show 12345.7.
    QTest::newRow("a converted number keeps the digits it needs")
        << "SI" << "Length" << true << "1234567 [cm]" << "12345.67" << "12345.67 [m]";
    QTest::newRow("a bare number is taken as preferred") << "SI" << "Length" << true << "5" << "5" << "5 [m]";
    QTest::newRow("the unit system decides") << "CGS" << "Length" << true << "2 [m]" << "200" << "200 [cm]";
    // The items are handled one by one: the first is converted, the expression keeps its units
    // and, in the editor, even its leading blank.
    QTest::newRow("an expression kept as it came")
        << "SI" << "Length" << true << "2 [cm], x*2 [m] + y" << "0.02, x*2 [m] + y" << "0.02 [m],x*2 [m] + y";
    QTest::newRow("a name kept as it came") << "SI" << "Length" << true << "Wall Height" << "Wall Height"
                                            << "Wall Height";
    // Kelvin does not measure a length, so 3 [K] stays whole, while the bare 4 is written with
    // [m].
    QTest::newRow("units of another quantity kept")
        << "SI" << "Length" << true << "3 [K],4" << "3 [K],4" << "3 [K],4 [m]";
    QTest::newRow("dimensionless: units kept") << "SI" << "Dimensionless" << true << "3 [cm],4" << "3 [cm],4"
                                               << "3 [cm],4";
    // Only the very unit named by the type is dropped; 20 [C] is not converted to kelvin.
    QTest::newRow("units given with the type: matching units dropped")
        << "SI" << "__DYNAMIC__K" << true << "300 [K],20 [C]" << "300,20 [C]" << "300 [K],20 [C]";
    // The flag governs only what the editor shows: the bare 3 is still written as 3 [m].
    QTest::newRow("without conversion: shown as it came")
        << "SI" << "Length" << false << "2 [cm],3" << "2 [cm],3" << "2 [cm],3 [m]";
    QTest::newRow("without conversion: expressions too") << "SI" << "Length" << false << "2*x" << "2*x" << "2*x";
}

void tst_ValueListParamWgt::valuesSetFromOutside()
{
    QFETCH(QString, system);
    QFETCH(QString, quantityType);
    QFETCH(bool, convert);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    useUnitSystem(system);
    ValueListParamWgt row(nullptr, "Value List", QString(), convert);
    row.setQuantityType(quantityType);
    row.setValue(value);
    QCOMPARE(editorOf(row)->text(), shown);
    QCOMPARE(row.getValue(), written);

    // What the row writes, given back by the engine, shows and writes the same:
    // an Apply without an edit changes nothing.
    row.setValue(row.getValue());
    QCOMPARE(row.getValue(), written);
    useUnitSystem(QStringLiteral("SI"));
}

void tst_ValueListParamWgt::quantityTypeTakesEffectAtTheNextUse()
{
    ValueListParamWgt row(nullptr, "Value List");
    row.setValue(QStringLiteral("2 [cm]")); // dimensionless: nothing to convert to
    QCOMPARE(editorOf(row)->text(), QStringLiteral("2 [cm]"));
    row.setQuantityType(QStringLiteral("Length"));
    QCOMPARE(editorOf(row)->text(), QStringLiteral("2 [cm]")); // not shown again
    row.setValue(QStringLiteral("2 [cm],3"));
    QCOMPARE(editorOf(row)->text(), QStringLiteral("0.02,3"));
    // getValue() looks at the type when it is called and does not convert the editor's numbers, so
    // the 0.02 that stood for metres is now written with [Pa].
    row.setQuantityType(QStringLiteral("Pressure"));
    QCOMPARE(row.getValue(), QStringLiteral("0.02 [Pa],3 [Pa]"));
}

void tst_ValueListParamWgt::changesAreReported()
{
    ValueListParamWgt row(nullptr, "Value List");
    row.setQuantityType(QStringLiteral("Length"));
    // valueChanged is overloaded, so the QString form has to be picked by its argument type.
    QSignalSpy values(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);

    row.setValue(QStringLiteral("1 [cm]"));
    // The editor's change, then setValue's own report.
    QCOMPARE(values.count(), 2);
    // The editor's report carries the bare text and setValue's the value with units, so a listener
    // on this signal sees both forms.
    QCOMPARE(values.at(0).at(0).toString(), QStringLiteral("0.01"));
    QCOMPARE(values.at(1).at(0).toString(), QStringLiteral("0.01 [m]"));
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Value List = 0.01 [m]\n"));

    values.clear();
    states.clear();
    // Moves the cursor behind the present text, so the typed ",2" is appended to 0.01.
    QTest::keyClick(editorOf(row), Qt::Key_End);
    QTest::keyClicks(editorOf(row), QStringLiteral(",2"));
    QCOMPARE(values.count(), 2); // one per key
    QCOMPARE(values.last().at(0).toString(), QStringLiteral("0.01,2"));
    QCOMPARE(states.last().at(0).toString(), QStringLiteral("Value List = 0.01 [m],2 [m]\n"));

    states.clear();
    // Bare numbers count as preferred units, so the editor would show this same text again and no
    // state is sent.
    row.setValue(QStringLiteral("0.01,2"));
    QCOMPARE(states.count(), 0); // the editor's text did not change
}

ZEL_TEST_MAIN_WITH(QApplication, tst_ValueListParamWgt, zel::test::Locales::CAndDecimalComma)
#include "tst_ValueListParamWgt.moc"
