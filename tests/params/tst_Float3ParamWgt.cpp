/*
 * Runs Float3ParamWgt against an engine process and checks what its three editors show, what
 * getValue and getState return and which signals fire. initTestCase starts one engine from s_model
 * and s_scenario and connects m_api to its port. The test functions share both, so a change to the
 * engine's model, such as the data reader's length units, carries over into the next data row
 * unless it is set again. Tests of focus, picking colours and the slider need a real active
 * window, so they show one and wait for it before they click.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ParamFixtures.h"

#include <zel/Float3ParamWgt.h>
#include <zel/FloatValueEditor.h>
#include <zel/PositionedSlider.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <array>
#include <memory>

// The three-component row against the stand-in engine: value texts in
// preferred units, ranges, picked points in the data file's length units and
// through the engine's axial-radial conversion, one announcement per point,
// picking colours and the shared slider.
namespace {

// The three variables feed rangesFromVariables. Span and Sweep are written in units other than the
// preferred ones, so their bounds have to be converted: -2 [mm] becomes -0.002 and 180 [degree]
// becomes 3.14159. Odd has a lower bound that is no number, so just its upper bound, 4 [cm] or
// 0.04, can take effect.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE
[TYPE SCALAR VARIABLE]
VarMin=NI;0
VarMax=NI;0
[KSL]
UNIT SYSTEM:
  Preferred Units System = SI
END
SCALAR VARIABLE:Span
  VarMin = -2 [mm]
  VarMax = 30 [mm]
END
SCALAR VARIABLE:Sweep
  VarMin = 0
  VarMax = 180 [degree]
END
SCALAR VARIABLE:Odd
  VarMin = low
  VarMax = 4 [cm]
END
)";

// Answers of "convert XYZ to ATR" by reference: well formed, too short, not numbers.
const char* const s_scenario = R"(query convert XYZ to ATR, axis*
50, 1.2, 25
end
query convert XYZ to ATR, short*
50, 25
end
query convert XYZ to ATR, words*
a, b, c
end
)";

// The position in the list is the component index used throughout: 0 for X, 1 for Y, 2 for Z. The
// texts must equal the editors' object names, because findChild matches on those. They stay valid
// in axial-radial mode, where the tool tips change and the object names do not.
const QStringList c_editorNames{"X Editor", "Y Editor", "Z Editor"};

// Finds an editor by object name anywhere below the row. The index goes straight into the name
// list, so it must be 0 to 2. The row keeps ownership of the editor.
FloatValueEditor* editorOf(const QWidget& row, int index)
{
    return row.findChild<FloatValueEditor*>(c_editorNames[index]);
}

// Reads the bare editor texts, which carry no units. Z is read even when it is hidden, so a row
// showing two components still yields three texts.
QStringList editorTexts(const QWidget& row)
{
    return {editorOf(row, 0)->text(), editorOf(row, 1)->text(), editorOf(row, 2)->text()};
}

// Quantity types of X, Y and Z, one text each, comma-joined.
void setQuantityTypes(Float3ParamWgt& row, const QString& types)
{
    // split keeps empty parts, so ",," gives three empty quantity types, one for each component.
    const QStringList list = types.split(QLatin1Char(','));
    // value() returns an empty string past the end of the list, so a text with fewer than three
    // parts leaves the remaining components without a quantity type.
    for (int i = 0; i < 3; ++i)
        row.setQuantityType(list.value(i), i);
}

} // namespace

// QTest runs the private slots in the order they are declared and calls a function ending in _data
// first, to fill the table for the function it is named after. A new test needs its declaration
// here as well as its definition.
class tst_Float3ParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void valueTextInPreferredUnits_data();
    void valueTextInPreferredUnits();
    void quantityTypeIndex_data();
    void quantityTypeIndex();
    void ranges_data();
    void ranges();
    void rangesFromVariables();
    void coordSystemToolTips();
    void severalComponentsAnnounceOnce_data();
    void severalComponentsAnnounceOnce();
    void pickedPointInDataFileUnits_data();
    void pickedPointInDataFileUnits();
    void focusStartsPickingInPaleYellow();
    void notPickableRowIgnoresPicking();
    void sliderStaysWithItsRow();
    void parentlessRowShowsSliderOverItsEditors();
    void sliderDrivesTheFocusedComponent();

private:
    // Declared outside the slots section, so that QTest does not take it for a test function.
    void setFileLengthUnits(const QString& units);

    // Must exist before m_api, which connects to this engine's port. Being declared first, it is
    // also the later of the two to be destroyed when the test object goes.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

// A failed QVERIFY2 returns at once, so m_api is built only for an engine that has started. QTest
// then skips the test functions, which is why they use m_engine and m_api without a null check.
void tst_Float3ParamWgt::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, s_scenario);
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

// Ends the engine as soon as the last test is done; the fixture stays until the test object itself
// is destroyed.
void tst_Float3ParamWgt::cleanupTestCase()
{
    m_engine.reset();
}

// Sets, or with an empty text removes, "File Length Units" of "/DATA READER"
// in the engine's model and waits until the object cache shows it.
void tst_Float3ParamWgt::setFileLengthUnits(const QString& units)
{
    RemoteEngineInterface* engine = m_api->engine;
    if (units.isEmpty()) {
        // The delete command is sent only for an object the cache knows. On a model without a data
        // reader the function therefore sends nothing and the wait below ends at once.
        if (engine->doesObjectExist(QStringLiteral("/DATA READER")))
            engine->sendKSL(QStringLiteral("> delete /DATA READER\n"));
        // The cache follows the engine with a delay. Without this wait a pick could still be
        // converted with the units of the previous data row.
        QTRY_VERIFY(!engine->doesObjectExist(QStringLiteral("/DATA READER")));
        return;
    }
    // The same text serves to create the object and to change its units. The wait below compares
    // with the new units, so a value left by an earlier row, such as "mm" before "in", does not
    // end it.
    engine->sendKSL(QStringLiteral("DATA READER:\n  File Length Units = %1\nEND\n").arg(units));
    QTRY_COMPARE(engine->getObjectParamValueByPath(QStringLiteral("/DATA READER"), QStringLiteral("File Length Units")),
                 units);
}

void tst_Float3ParamWgt::valueTextInPreferredUnits_data()
{
    QTest::addColumn<QString>("quantityTypes"); // X, Y, Z
    QTest::addColumn<bool>("zShown");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("shown"); // the editors' texts
    QTest::addColumn<QString>("valueText");

    const QString lengths = QStringLiteral("Length,Length,Length");
    QTest::newRow("millimetres converted to metres")
        << lengths << true << "1 [mm], 2 [mm], 3 [mm]" << QStringList{"0.001", "0.002", "0.003"}
        << "0.001 [m], 0.002 [m], 0.003 [m]";
    // A piece already in the preferred unit keeps its text: "2.50" does not lose its last zero,
    // and "1.23456789" keeps more digits than a float can hold. Passing the value through a float
    // would break this row.
    QTest::newRow("preferred units kept as written")
        << lengths << true << "1.23456789 [m], 2.50 [m], -4 [m]" << QStringList{"1.23456789", "2.50", "-4"}
        << "1.23456789 [m], 2.50 [m], -4 [m]";
    QTest::newRow("numbers without units taken in preferred units")
        << lengths << true << "0.125,7,1e3" << QStringList{"0.125", "7", "1e3"} << "0.125 [m], 7 [m], 1e3 [m]";
    QTest::newRow("missing pieces set 0")
        << lengths << true << "5" << QStringList{"5", "0", "0"} << "5 [m], 0 [m], 0 [m]";
    QTest::newRow("empty value sets 0 everywhere")
        << lengths << true << "" << QStringList{"0", "0", "0"} << "0 [m], 0 [m], 0 [m]";
    // Text after the unit spoils the whole piece: "2 [m] x" gives 0, not 2. The pieces are judged
    // one by one, so the third still gives 3.
    QTest::newRow("pieces that are no number set 0")
        << lengths << true << "abc, 2 [m] x, 3 [m]" << QStringList{"0", "0", "3"} << "0 [m], 0 [m], 3 [m]";
    QTest::newRow("non-finite pieces set 0")
        << lengths << true << "nan, inf, -inf" << QStringList{"0", "0", "0"} << "0 [m], 0 [m], 0 [m]";
    // setValue fills the hidden Z editor too, here with 3 [cm] as 0.03. Hiding Z merely leaves it
    // out of the value text, which ends after the second component.
    QTest::newRow("Z hidden: two components")
        << lengths << false << "1 [cm], 2 [cm], 3 [cm]" << QStringList{"0.01", "0.02", "0.03"}
        << "0.01 [m], 0.02 [m]";
    // Each piece is converted by the type of its own component: 250 [cm] to 2.5 [m], 180 [degree]
    // to 3.14159 [radian], 2 [min] to 120 [s].
    QTest::newRow("a quantity type per component")
        << "Length,Angle,Time" << true << "250 [cm], 180 [degree], 2 [min]"
        << QStringList{"2.5", "3.14159", "120"} << "2.5 [m], 3.14159 [radian], 120 [s]";
    // With no quantity type there is nothing to convert to, so "1 [mm]" loses its unit and stays
    // 1. The blank that would stand before the unit remains, hence "1 , 2 , 3 " with a blank at
    // the end.
    QTest::newRow("no quantity type: numbers as written, no units")
        << ",," << true << "1 [mm], 2, 3 [m]" << QStringList{"1", "2", "3"} << "1 , 2 , 3 ";
    QTest::newRow("Expression quantity type has no units")
        << "Expression,Expression,Expression" << true << "1, 2, 3" << QStringList{"1", "2", "3"} << "1 , 2 , 3 ";
}

// The quantity types and the visibility of Z are set before the value, so that setValue already
// works with them. The spy comes after both and sees what setValue announces.
void tst_Float3ParamWgt::valueTextInPreferredUnits()
{
    QFETCH(QString, quantityTypes);
    QFETCH(bool, zShown);
    QFETCH(QString, value);
    QFETCH(QStringList, shown);
    QFETCH(QString, valueText);

    Float3ParamWgt row(false, nullptr, "Origin", QStringLiteral("/COORDINATE FRAME:f"));
    setQuantityTypes(row, quantityTypes);
    row.showZ(zShown);
    // valueChanged has a form with one argument and one with two, so the overload must be picked
    // explicitly.
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    row.setValue(value);
    QCOMPARE(editorTexts(row), shown);
    QCOMPARE(row.getValue(), valueText);
    QCOMPARE(row.getState(), QStringLiteral("Origin = ") + valueText + QLatin1Char('\n'));
    // The number of announcements is left open here; just the last one has to carry the final
    // text. severalComponentsAnnounceOnce is the test that counts them.
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toString(), valueText);
}

void tst_Float3ParamWgt::quantityTypeIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("valueText");

    // A component that got the type shows "[m]" after its number; one that did not shows the
    // number and a blank. The last two rows go one step past the accepted indexes -1 to 2 at
    // either end.
    QTest::newRow("-1 sets all three") << -1 << "1 [m], 2 [m], 3 [m]";
    QTest::newRow("0 sets X") << 0 << "1 [m], 2 , 3 ";
    QTest::newRow("1 sets Y") << 1 << "1 , 2 [m], 3 ";
    QTest::newRow("2 sets Z") << 2 << "1 , 2 , 3 [m]";
    QTest::newRow("3 sets nothing") << 3 << "1 , 2 , 3 ";
    QTest::newRow("-2 sets nothing") << -2 << "1 , 2 , 3 ";
}

void tst_Float3ParamWgt::quantityTypeIndex()
{
    QFETCH(int, index);
    QFETCH(QString, valueText);

    // The row starts without a quantity type, so a unit in the value text can come only from the
    // single setQuantityType call below.
    Float3ParamWgt row;
    row.setQuantityType(QStringLiteral("Length"), index);
    row.setValue(QStringLiteral("1, 2, 3"));
    QCOMPARE(row.getValue(), valueText);
}

void tst_Float3ParamWgt::ranges_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<float>("expectedMin");
    QTest::addColumn<float>("expectedMax");

    // The editors start with the range 0 to 1.
    QTest::newRow("texts converted to preferred units") << "-5 [mm]" << "2 [cm]" << -0.005f << 0.02f;
    QTest::newRow("numbers without units") << "-3" << "8" << -3.0f << 8.0f;
    // The two bounds are handled separately: "low" leaves the starting minimum 0 in place while "4
    // [m]" still becomes the maximum.
    QTest::newRow("a text that is no number keeps its bound") << "low" << "4 [m]" << 0.0f << 4.0f;
    // "2*x" is not evaluated, so the starting maximum 1 stays while the minimum moves to -1.
    QTest::newRow("an expression keeps its bound") << "-1 [m]" << "2*x" << -1.0f << 1.0f;
}

void tst_Float3ParamWgt::ranges()
{
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(float, expectedMin);
    QFETCH(float, expectedMax);

    Float3ParamWgt row(false, nullptr, "Origin", QString(), QStringLiteral("Length"));
    row.setXRange(min, max);
    row.setYRange(min, max);
    row.setZRange(min, max);
    // The same pair went through three different setters, so each editor is checked. QCOMPARE
    // allows floats a small relative difference, which absorbs rounding from the conversion, but
    // an expected 0 must be met exactly.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(editorOf(row, i)->getMinValue(), expectedMin);
        QCOMPARE(editorOf(row, i)->getMaxValue(), expectedMax);
    }

    // The number form gives the same bounds as its text.
    Float3ParamWgt numbers(false, nullptr, "Origin", QString(), QStringLiteral("Length"));
    // The unit applies to both numbers: -5 and 20 in mm become -0.005 and 0.02.
    numbers.setYRange(-5.0f, 20.0f, QStringLiteral("mm"));
    QCOMPARE(editorOf(numbers, 1)->getMinValue(), -0.005f);
    QCOMPARE(editorOf(numbers, 1)->getMaxValue(), 0.02f);
    // Without a unit the numbers count as preferred units, so -2 and 3 arrive unchanged.
    numbers.setZRange(-2.0f, 3.0f);
    QCOMPARE(editorOf(numbers, 2)->getMinValue(), -2.0f);
    QCOMPARE(editorOf(numbers, 2)->getMaxValue(), 3.0f);
    QCOMPARE(editorOf(numbers, 0)->getMaxValue(), 1.0f); // the others untouched
}

void tst_Float3ParamWgt::rangesFromVariables()
{
    Float3ParamWgt row(false, nullptr, "Origin");
    setQuantityTypes(row, QStringLiteral("Length,Angle,Length"));
    // Takes one variable name per component, in the order X, Y, Z. Y has the type Angle, so the
    // 180 [degree] of Sweep is expected as pi in radians, while Span and Odd are converted to
    // metres.
    row.setRangesFromVariables(QStringLiteral("Span"), QStringLiteral("Sweep"), QStringLiteral("Odd"));
    QCOMPARE(editorOf(row, 0)->getMinValue(), -0.002f);
    QCOMPARE(editorOf(row, 0)->getMaxValue(), 0.03f);
    QCOMPARE(editorOf(row, 1)->getMinValue(), 0.0f);
    QCOMPARE(editorOf(row, 1)->getMaxValue(), 3.14159274f);
    QCOMPARE(editorOf(row, 2)->getMinValue(), 0.0f); // "low" is no number: kept
    QCOMPARE(editorOf(row, 2)->getMaxValue(), 0.04f);
}

void tst_Float3ParamWgt::coordSystemToolTips()
{
    const auto toolTips = [](const Float3ParamWgt& row) {
        return QStringList{editorOf(row, 0)->toolTip(), editorOf(row, 1)->toolTip(), editorOf(row, 2)->toolTip()};
    };
    Float3ParamWgt row;
    QCOMPARE(row.coordSystem(), Float3ParamWgt::Cartesian);
    QCOMPARE(toolTips(row), (QStringList{"X coordinate", "Y coordinate", "Z coordinate"}));
    row.setCoordSystem(Float3ParamWgt::AxialRadial);
    // Axial-radial mode names two coordinates, shown in the first two editors, and the third tool
    // tip becomes empty.
    QCOMPARE(toolTips(row), (QStringList{"A coordinate", "R coordinate", ""}));
    // 7 is none of the two systems used here. It is set while the tips read A and R, so finding
    // them unchanged shows that an unknown system does not fall back to the Cartesian texts.
    row.setCoordSystem(Float3ParamWgt::CoordSystem(7)); // stored, tool tips kept
    QCOMPARE(row.coordSystem(), Float3ParamWgt::CoordSystem(7));
    QCOMPARE(toolTips(row), (QStringList{"A coordinate", "R coordinate", ""}));
    row.setCoordSystem(Float3ParamWgt::Cartesian);
    QCOMPARE(toolTips(row), (QStringList{"X coordinate", "Y coordinate", "Z coordinate"}));
}

void tst_Float3ParamWgt::severalComponentsAnnounceOnce_data()
{
    QTest::addColumn<bool>("picked"); // setPickedValue, else setFloatValues
    QTest::addColumn<bool>("zShown");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<int>("states"); // stateChanged follows each component set

    QTest::newRow("three values") << false << true << "1.5 [m], -2 [m], 3.25 [m]" << 3;
    QTest::newRow("three values, Z hidden") << false << false << "1.5 [m], -2 [m]" << 2;
    QTest::newRow("picked point") << true << true << "1.5 [m], -2 [m], 3.25 [m]" << 3;
    QTest::newRow("picked point, Z hidden") << true << false << "1.5 [m], -2 [m]" << 2;
}

void tst_Float3ParamWgt::severalComponentsAnnounceOnce()
{
    QFETCH(bool, picked);
    QFETCH(bool, zShown);
    QFETCH(QString, valueText);
    QFETCH(int, states);

    Float3ParamWgt row(false, nullptr, "Origin", QStringLiteral("/COORDINATE FRAME:f"), QStringLiteral("Length"));
    row.showZ(zShown);
    // 9 differs from every component of the point below, so each set is a real change and a Z that
    // was left alone can be told by its "9". The spies are created afterwards so that this first
    // value is not counted.
    row.setValue(QStringLiteral("9, 9, 9"));
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // The form with two arguments carries the full parameter path first, made of the object path,
    // a slash and the parameter name, and then the value text.
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy stateChanges(&row, &ParamWgt::stateChanged);

    // These values are exact in binary floating point, so the expected texts need no rounding.
    float point[3] = {1.5f, -2.0f, 3.25f};
    if (picked)
        row.setPickedValue(point, QStringLiteral("/PART:p"), false);
    else
        row.setFloatValues(point);
    // The components are set one after another, yet the value is announced once, with the complete
    // text. A listener never receives a mix such as "1.5 [m], 9 [m], 9 [m]".
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), valueText);
    QCOMPARE(strict.count(), 1);
    QCOMPARE(strict.first().at(0).toString(), QStringLiteral("/COORDINATE FRAME:f/Origin"));
    QCOMPARE(strict.first().at(1).toString(), valueText);
    QCOMPARE(stateChanges.count(), states);
    QCOMPARE(stateChanges.last().first().toString(), QStringLiteral("Origin = ") + valueText + QLatin1Char('\n'));
    if (!zShown)
        QCOMPARE(editorOf(row, 2)->text(), QStringLiteral("9")); // a hidden Z is left alone

    // A pick without a point changes nothing.
    row.setPickedValue(nullptr, QStringLiteral("/PART:p"), false);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(stateChanges.count(), states);
}

void tst_Float3ParamWgt::pickedPointInDataFileUnits_data()
{
    QTest::addColumn<QString>("fileUnits"); // "/DATA READER" "File Length Units"; empty: no such object
    QTest::addColumn<bool>("axialRadial");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("valueText");

    QTest::newRow("no data reader: metres") << "" << false << "" << "1 [m], 2 [m], 3 [m]";
    QTest::newRow("millimetres") << "mm" << false << "" << "0.001 [m], 0.002 [m], 0.003 [m]";
    // One inch is 0.0254 m, so the point 1, 2, 3 gives 0.0254, 0.0508 and 0.0762.
    QTest::newRow("inches") << "in" << false << "" << "0.0254 [m], 0.0508 [m], 0.0762 [m]";
    // The engine answers "50, 1.2, 25": A and R in centimetres, the angle dropped, Z 0.
    QTest::newRow("axial-radial through the engine") << "cm" << true << "axis" << "0.5 [m], 0.25 [m], 0 [m]";
    // With no data reader the engine's answer counts as metres, so 50 and 25 stay as they are.
    QTest::newRow("axial-radial, no data reader") << "" << true << "axis" << "50 [m], 25 [m], 0 [m]";
    // Answers that are not three numbers leave the point as picked; Z is not converted.
    QTest::newRow("axial-radial, two parts") << "cm" << true << "short" << "0.01 [m], 0.02 [m], 3 [m]";
    QTest::newRow("axial-radial, not numbers") << "cm" << true << "words" << "0.01 [m], 0.02 [m], 3 [m]";
    // No scenario entry has the reference "unknown", which is how this row gets its empty answer.
    // As in the two rows above, X and Y are scaled from centimetres, 1 to 0.01 and 2 to 0.02,
    // while Z stays 3.
    QTest::newRow("axial-radial, empty answer") << "cm" << true << "unknown" << "0.01 [m], 0.02 [m], 3 [m]";
}

void tst_Float3ParamWgt::pickedPointInDataFileUnits()
{
    QFETCH(QString, fileUnits);
    QFETCH(bool, axialRadial);
    QFETCH(QString, reference);
    QFETCH(QString, valueText);

    // Has to come before the pick, because the row converts the point with the units the object
    // cache shows at that moment.
    setFileLengthUnits(fileUnits);
    Float3ParamWgt row(false, nullptr, "Origin", QString(), QStringLiteral("Length"));
    if (axialRadial)
        row.setCoordSystem(Float3ParamWgt::AxialRadial);
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // Remembers how many requests the engine has had so far, so that conversions asked for by
    // earlier data rows are not counted again.
    const int sent = m_engine->requests().size();

    float point[3] = {1.0f, 2.0f, 3.0f};
    // The units passed here do not decide the result: the list says "m" in each data row, yet with
    // "mm" in the data reader 1 becomes 0.001.
    row.setPickedValueInBaseUnits(point, reference, {QStringLiteral("m"), QStringLiteral("unused")});
    QCOMPARE(row.getValue(), valueText);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), valueText);
    if (axialRadial) {
        // Filtering by "ATR" drops unrelated traffic. What remains must be a single query, and it
        // carries the point as picked, 1, 2, 3, before any scaling by the file's units.
        const QStringList queries = requestsBeforeSentinel(*m_engine, m_api->engine, sent).filter("ATR");
        QCOMPARE(queries, QStringList{"QURY convert XYZ to ATR, " + reference + ", 1, 2, 3"});
    }

    row.setPickedValueInBaseUnits(nullptr, reference, {});
    QCOMPARE(changes.count(), 1);
}

void tst_Float3ParamWgt::focusStartsPickingInPaleYellow()
{
    RecordingPickHandler handler;
    // The handler is a local object hung on the window all tests share, so the pointer is cleared
    // again at the end, before the handler goes out of scope.
    m_api->window.pickHandler = &handler;
    QWidget window;
    auto* row = new Float3ParamWgt(false, &window, "Origin", QStringLiteral("/COORDINATE FRAME:f"));
    auto* outside = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(outside);
    layout->addWidget(row);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    // Moves the focus out of the row first, so that the click on Y below really brings it in and
    // starts picking.
    outside->setFocus();
    QTRY_VERIFY(outside->hasFocus());
    handler.calls.clear(); // the window gives its first input, the X editor, the focus as it opens

    const auto bases = [&] {
        QList<QColor> colours;
        for (int i = 0; i < 3; ++i)
            colours << editorOf(*row, i)->palette().color(QPalette::Base);
        return colours;
    };
    const QColor paleYellow(255, 255, 170);
    const QColor white(255, 255, 255);

    QTest::mouseClick(editorOf(*row, 1), Qt::LeftButton);
    QTRY_VERIFY(editorOf(*row, 1)->hasFocus());
    // The order counts: picking is switched on first, then the handler is told which parameter it
    // is for.
    QCOMPARE(handler.calls, (QStringList{"active 1", "notify /COORDINATE FRAME:f/Origin 1"}));
    // Y alone has the focus, but the three editors change colour together, because a point is
    // picked for the row as a whole.
    QCOMPARE(bases(), (QList<QColor>{paleYellow, paleYellow, paleYellow}));
    // Widgets draw with a different colour group when their window is inactive or they are
    // disabled. The colour must be in each group, or it would vanish once the user clicks into
    // another window to pick.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(editorOf(*row, 2)->palette().color(group, QPalette::Base), paleYellow);

    row->setPicking(false);
    QCOMPARE(handler.calls.last(), QStringLiteral("notify /COORDINATE FRAME:f/Origin 0"));
    QCOMPARE(bases(), (QList<QColor>{white, white, white}));
    m_api->window.pickHandler = nullptr;
}

void tst_Float3ParamWgt::notPickableRowIgnoresPicking()
{
    RecordingPickHandler handler;
    m_api->window.pickHandler = &handler;
    QWidget window;
    auto* row = new Float3ParamWgt(false, &window, "Origin");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(row);
    row->setPickable(false);
    // Taken before the row can get the focus, as the reference for "colour unchanged" at the end.
    const QColor before = editorOf(*row, 0)->palette().color(QPalette::Base);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));

    QTest::mouseClick(editorOf(*row, 0), Qt::LeftButton);
    QTRY_VERIFY(editorOf(*row, 0)->hasFocus());
    // The direct call is ignored as well, not just the start through focus. The editor still takes
    // the focus, so the row stays usable for typing.
    row->setPicking(true);
    QVERIFY(handler.calls.isEmpty());
    QCOMPARE(editorOf(*row, 0)->palette().color(QPalette::Base), before);
    m_api->window.pickHandler = nullptr;
}

void tst_Float3ParamWgt::sliderStaysWithItsRow()
{
    // Built without a parent, the row keeps its slider.
    QPointer<Float3ParamWgt> row = new Float3ParamWgt;
    // QPointer turns null when its object is deleted, which is how the end of this test sees the
    // slider go.
    QPointer<PositionedSlider> slider = row->findChild<PositionedSlider*>();
    QVERIFY(slider);
    QVERIFY(slider->isHidden());

    // Placed in a window, the slider moves to the row's new parent, where it
    // may overlap the row's lower edge; moved on, it follows.
    QWidget window;
    // Two containers in one window: adding the row to the layout of the second takes it out of the
    // first and gives it a new parent.
    auto* first = new QWidget(&window);
    auto* second = new QWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    (new QVBoxLayout(first))->addWidget(row);
    QCOMPARE(slider->parentWidget(), first);
    (new QVBoxLayout(second))->addWidget(row);
    QCOMPARE(slider->parentWidget(), second);
    QVERIFY(!slider->isWindow());

    // Shown with the focus, it sits over the lower edge of the editors.
    row->show();
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    QTest::mouseClick(editorOf(*row, 0), Qt::LeftButton);
    QTRY_VERIFY(slider->isVisible());
    QVERIFY(!slider->isWindow());
    const QWidget* editors = editorOf(*row, 0)->parentWidget();
    // The slider starts 4 pixels above the lower edge of the widget holding the editors. Slider
    // and editors have different parents here, so both corners are compared in screen coordinates.
    QCOMPARE(slider->mapToGlobal(QPoint(0, 0)), editors->mapToGlobal(QPoint(0, editors->height() - 4)));
    QCOMPARE(slider->width(), editors->width());

    // The slider goes with its row.
    delete row;
    // The slider is no child of the row at this point, so deleting the row does not remove it by
    // itself. The wait leaves room for a deletion through the event loop.
    QTRY_VERIFY(slider.isNull());

    // A row without slider has none.
    Float3ParamWgt plain(false, &window, "Origin", QString(), QString(), false);
    // The first row's slider is already gone, so one found here would belong to plain. As the
    // later local, plain is destroyed before the window that is its parent.
    QVERIFY(window.findChildren<PositionedSlider*>().isEmpty());
}

void tst_Float3ParamWgt::parentlessRowShowsSliderOverItsEditors()
{
    Float3ParamWgt row(false, nullptr, "Origin");
    // Without a parent the row is a window of its own, so the slider has to fit inside it instead
    // of moving to a parent.
    row.resize(400, 40);
    row.show();
    row.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&row));
    auto* slider = row.findChild<PositionedSlider*>();
    QTest::mouseClick(editorOf(row, 2), Qt::LeftButton);
    QTRY_VERIFY(slider->isVisible());
    QVERIFY(!slider->isWindow());
    const QWidget* editors = editorOf(row, 0)->parentWidget();
    QCOMPARE(slider->mapTo(&row, QPoint(0, 0)), editors->mapTo(&row, QPoint(0, editors->height() - 4)));

    // Switched off, the slider no longer shows with the focus.
    QTest::mouseClick(editorOf(row, 0), Qt::LeftButton);
    QTRY_VERIFY(editorOf(row, 0)->hasFocus());
    // Called while X has the focus; the click on Y is then a fresh change of focus, which would
    // bring the slider up if it were still enabled.
    row.setSliderVisibility(false);
    QTest::mouseClick(editorOf(row, 1), Qt::LeftButton);
    QTRY_VERIFY(editorOf(row, 1)->hasFocus());
    QVERIFY(!slider->isVisible());
}

void tst_Float3ParamWgt::sliderDrivesTheFocusedComponent()
{
    QWidget window;
    auto* row = new Float3ParamWgt(false, &window, "Origin", QString(), QStringLiteral("Length"));
    (new QVBoxLayout(&window))->addWidget(row);
    // Only Y gets the range 0 to 10; X and Z keep 0 to 1. The slider's result thus tells whose
    // range it used.
    row->setYRange(QStringLiteral("0 [m]"), QStringLiteral("10 [m]"));
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    QTest::mouseClick(editorOf(*row, 1), Qt::LeftButton);
    auto* slider = window.findChild<PositionedSlider*>();
    QTRY_VERIFY(slider->isVisible());

    QSignalSpy changes(row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // 250 of 1000 is a quarter of the range: 2.5 for Y, where the range of X or Z would give 0.25.
    // The other components stay 0, and the move is announced once.
    slider->setValue(250); // of 0 to 1000
    QCOMPARE(row->getValue(), QStringLiteral("0 [m], 2.5 [m], 0 [m]"));
    QCOMPARE(changes.count(), 1);
}

ZEL_TEST_MAIN(tst_Float3ParamWgt)
#include "tst_Float3ParamWgt.moc"
