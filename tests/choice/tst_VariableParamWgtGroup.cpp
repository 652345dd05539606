/*
 * Checks a variable range group widget against a model served by an engine process. The model text
 * is handed to the engine once, before the first test, and the engine then serves all of them
 * through the fixture. Each test builds its own Group, picks a variable by call or by click, and
 * compares the rows, values and emitted range types with what that model implies. Ranges go in as
 * base unit numbers and come out as text with a unit, so many expected values are conversions.
 * Helpers find the rows by parameter name, so the names here must match the widget's.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/ComboParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/InternalParamWgt.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/ValueListParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableParamWgtGroup.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

// The variable range group against the stand-in engine: what each variable
// of the model does to the units, the boundary choice, the range types
// offered and the range shown, and which rows each range type shows.
// Ranges are written in the variables' base units.
namespace {

// Each variable stands for one case of the tables below, so a changed number here changes the
// expected text there. Local ranges are read as variable:boundary:minimum:maximum. The entries for
// myvar differ between Colour Group (5 to 6) and plot (-1 to 1 and 2 to 3), so the shown range
// tells which object and which boundary entry was used.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE,VECTOR VARIABLE,USER SCALAR VARIABLE
user-variable;USER SCALAR VARIABLE
[TYPE SCALAR VARIABLE]
VarMin=NI;0
VarMax=NI;0
HybridMin=NI;0
HybridMax=NI;0
[KSL]
UNIT SYSTEM:
  Preferred Units System = SI
END
SCALAR VARIABLE:Pressure
  User Level = 1
  Quantity Type = Pressure
  Base Units = kPa
  Has Hybrid Values = true
  Boundary Only = false
  VarMin = 1
  VarMax = 2
  HybridMin = 1.5
  HybridMax = 1.8
END
SCALAR VARIABLE:Wall Flux
  User Level = 1
  Quantity Type = Pressure
  Base Units = Pa
  Has Hybrid Values = yes
  Boundary Only = true
  VarMin = 10
  VarMax = 20
  HybridMin = 11
  HybridMax = 19
END
SCALAR VARIABLE:Temperature
  User Level = 1
  Base Units = K
  User Units = C
  VarMin = 300
  VarMax = 400
END
SCALAR VARIABLE:Unset
  User Level = 1
  Has Hybrid Values = true
  VarMin = 3.40282e+38
  VarMax = 3.40282e+38
  HybridMin = -3.4028235e+38
  HybridMax = -3.4028235e+38
END
VECTOR VARIABLE:Blank
  User Level = 1
END
VECTOR VARIABLE:Tied
  User Level = 1
  Quantity Type = Pressure
  Base Units = Pa
  Has Hybrid Values = true
  Related Object = plot
END
USER SCALAR VARIABLE:myvar
  Quantity Type = Pressure
  Base Units = kPa
END
CONTOUR:Colour Group
  Local Variable Ranges = myvar:Conservative:5:6,Tied:Conservative:7:8
END
CONTOUR:plot
  Local Variable Ranges = myvar:Conservative:-1:1,myvar:Hybrid:2:3
END
CONTOUR:bare
  Visible = On
END
)";

// Looks through all descendants for a matching object name and type, and gives null if either does
// not match.
template <typename Row>
Row* row(const QWidget& group, const char* name)
{
    return group.findChild<Row*>(QLatin1String(name));
}

// The row must exist and be an InternalParamWgt, since the result of the search is used without a
// null check.
QString shown(const QWidget& group, const char* name)
{
    return row<InternalParamWgt>(group, name)->shownText();
}

// Gives the names in the fixed order of the loop, whatever the layout, so that the tests can
// compare whole lists. A row that was not built, such as the value list of a group without one, is
// left out like a hidden one.
QStringList shownRows(const QWidget& group)
{
    QStringList names;
    for (const char* name : {"Min", "Max", "Min Display", "Max Display", "Value List"}) {
        const ParamWgt* child = row<ParamWgt>(group, name);
        // isHidden() tells whether the row itself was hidden, whereas isVisible() would also
        // depend on the state of the window around it.
        if (child && !child->isHidden())
            names << QLatin1String(name);
    }
    return names;
}

// Chooses an entry as the user does: opens the combo's list and clicks it.
void chooseFromCombo(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // A failed check leaves only this helper, not the test that called it; the test is marked as
    // failed but goes on.
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY(zel::test::waitForWindowExposed(combo->window()));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    // visualRect() is in viewport coordinates, so the mouse events below go to the viewport and
    // not to the view.
    const QPoint centre = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(!view->isVisible());
}

// Owns one shown group and finds its rows anew on each call. Its name, "Colour Group", is that of
// a CONTOUR in the model, which supplies the local ranges when no object path is set. The "plot"
// argument is the same text as the Related Object of the variable Tied.
struct Group
{
    // The window is shown here because choosing from a combo waits for it to be exposed, and the
    // row order test needs real positions.
    explicit Group(bool valueLists = true, bool colourScale = true, bool colourMap = false)
        : widget(true, "Variable", "Range", nullptr, "Colour Group", false, valueLists, QStringLiteral("plot"),
                 colourScale, colourMap, QString())
    {
        widget.resize(400, 600);
        widget.show();
    }
    ComboParamWgt* rangeType() const { return row<ComboParamWgt>(widget, "Range"); }
    RadioButtonParamWgt* boundary() const { return row<RadioButtonParamWgt>(widget, "Colour Variable Boundary Values"); }
    // Null when the group was built without value lists.
    ValueListParamWgt* valueList() const { return row<ValueListParamWgt>(widget, "Value List"); }
    // The type must be among those offered for the current variable, or the combo has no entry to
    // click. Choosing the type that is already current must emit the signal too, as the "Global"
    // case of rowsPerRangeType does.
    void chooseRangeType(const QString& type) const
    {
        // The spy has to be connected before the click, or it would miss the change it waits for.
        QSignalSpy changes(&widget, &VariableParamWgtGroup::rangeTypeChanged);
        chooseFromCombo(rangeType()->findChild<QComboBox*>(), type);
        // The choice is taken once the pop-up has closed.
        QTRY_VERIFY(!changes.isEmpty() && changes.last().at(0).toString() == type);
        QCOMPARE(rangeType()->getValue(), type);
    }

    VariableParamWgtGroup widget;
};

} // namespace

class tst_VariableParamWgtGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsInOrder_data();
    void rowsInOrder();
    void variableChange_data();
    void variableChange();
    void rangeTypeIsRemembered();
    void boundaryChoiceComesBack();
    void rowsPerRangeType_data();
    void rowsPerRangeType();
    void valueListTakesTheVariablesUnits();
    void userChoosesTheVariable();

private:
    // The engine comes first because the fixture is built from the port of its process.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_VariableParamWgtGroup::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    // If a check in initTestCase() fails, Qt Test runs none of the test functions, so a dead
    // engine is reported once with its own error text.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
    // This is the last object of the model text, so finding it shows that the model was taken in
    // down to its end.
    QVERIFY(m_api->engine->doesObjectExist(QStringLiteral("/CONTOUR:bare")));
}

void tst_VariableParamWgtGroup::cleanupTestCase()
{
    m_engine.reset();
}

void tst_VariableParamWgtGroup::rowsInOrder_data()
{
    // The three flags are passed to the constructor of Group in this order.
    QTest::addColumn<bool>("valueLists");
    QTest::addColumn<bool>("colourScale");
    QTest::addColumn<bool>("colourMap");
    QTest::addColumn<QStringList>("rows"); // parameter names from top to bottom
    QTest::addColumn<QStringList>("rangeTypes");

    // These six rows are expected whatever the flags are; the boundary choice is as well, but it
    // comes after the optional value list and so is added in each case.
    const QStringList first{"Variable", "Range", "Min", "Max", "Min Display", "Max Display"};
    QTest::newRow("every row") << true << true << true
                               << first + QStringList{"Value List", "Colour Variable Boundary Values", "Colour Scale",
                                                      "Colour Map"}
                               << QStringList{"Global", "Local", "User Specified", "Value List"};
    QTest::newRow("without value lists")
        << false << true << false << first + QStringList{"Colour Variable Boundary Values", "Colour Scale"}
        << QStringList{"Global", "Local", "User Specified"};
    QTest::newRow("the rows always there") << false << false << false
                                           << first + QStringList{"Colour Variable Boundary Values"}
                                           << QStringList{"Global", "Local", "User Specified"};
}

void tst_VariableParamWgtGroup::rowsInOrder()
{
    QFETCH(bool, valueLists);
    QFETCH(bool, colourScale);
    QFETCH(bool, colourMap);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rangeTypes);

    Group group(valueLists, colourScale, colourMap);
    QVERIFY(zel::test::waitForWindowExposed(&group.widget));
    // The search is recursive and also returns parameter widgets nested inside a row. Only those
    // whose owning container is the group itself count as rows.
    QList<ParamWgt*> children = group.widget.findChildren<ParamWgt*>();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](ParamWgt* child) { return ParamWgtContainer::owningContainer(child) != &group.widget; }),
                   children.end());
    // Sorts by the height at which the rows really appear, so the layout is tested and not the
    // order of creation. Mapping to the group makes positions comparable even between rows with
    // different parents.
    std::sort(children.begin(), children.end(), [&](ParamWgt* a, ParamWgt* b) {
        return a->mapTo(&group.widget, QPoint()).y() < b->mapTo(&group.widget, QPoint()).y();
    });
    QStringList names;
    for (ParamWgt* child : qAsConst(children))
        names << child->getName();
    QCOMPARE(names, rows);
    QCOMPARE(group.rangeType()->getValueList(), rangeTypes);
    QCOMPARE(row<FullParamWgt>(group.widget, "Variable")->label(), QStringLiteral("Variable"));
    QCOMPARE(row<FullParamWgt>(group.widget, "Range")->label(), QStringLiteral("Range"));
    // The label may differ from the name: the display rows carry the same label as the editable
    // ones, and so can be told apart only by name.
    QCOMPARE(row<FullParamWgt>(group.widget, "Min Display")->label(), QStringLiteral("Min"));
    if (colourScale) {
        QCOMPARE(row<FullParamWgt>(group.widget, "Colour Scale")->label(), QStringLiteral("Color Scale"));
        // The state is written under the parameter name, "Colour Scale", and not under the label,
        // "Color Scale".
        row<ComboParamWgt>(group.widget, "Colour Scale")->setValue(QStringLiteral("Logarithmic"));
        QVERIFY(group.widget.getState().contains(QStringLiteral("Colour Scale = Logarithmic\n")));
    }
    QCOMPARE(group.valueList() != nullptr, valueLists);
    // Every row shows until a range type is chosen.
    QCOMPARE(shownRows(group.widget).size(), valueLists ? 5 : 4);
}

void tst_VariableParamWgtGroup::variableChange_data()
{
    // The first three columns are what the test sets, in that order; the others are what must
    // follow from them.
    QTest::addColumn<QString>("boundaryBefore"); // the user's choice before the variable
    QTest::addColumn<QString>("objectPath");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QStringList>("range"); // shown minimum and maximum
    QTest::addColumn<QString>("rangeType");
    QTest::addColumn<bool>("globalOffered");
    QTest::addColumn<QString>("boundary");
    QTest::addColumn<bool>("boundaryFree");
    QTest::addColumn<QString>("valueListQuantity");

    // Pressure has base units of kPa and is shown in the SI unit Pa, so VarMin = 1 and VarMax = 2
    // become 1000 and 2000.
    QTest::newRow("global range from the base units to the preferred ones")
        << "Conservative" << "" << "Pressure" << QStringList{"1000 [Pa]", "2000 [Pa]"} << "Global" << true
        << "Conservative" << true << "Pressure";
    // The same variable with the other boundary choice reads HybridMin = 1.5 and HybridMax = 1.8
    // instead.
    QTest::newRow("hybrid boundary values give the hybrid range")
        << "Hybrid" << "" << "Pressure" << QStringList{"1500 [Pa]", "1800 [Pa]"} << "Global" << true << "Hybrid"
        << true << "Pressure";
    // Wall Flux is boundary only, so the earlier "Conservative" is overridden and the choice is
    // disabled. Its base unit is Pa already, so 11 and 19 stay as they are.
    QTest::newRow("boundary-only hybrid values force Hybrid")
        << "Conservative" << "" << "Wall Flux" << QStringList{"11 [Pa]", "19 [Pa]"} << "Global" << true << "Hybrid"
        << false << "Pressure";
    // User units win over the base units: 300 K - 273.15 = 26.85 C and 400 K gives 126.85 C. With
    // no quantity type in the model, the value list gets one made with the unit itself.
    QTest::newRow("no hybrid values force Conservative; user units")
        << "Hybrid" << "" << "Temperature" << QStringList{"26.85 [C]", "126.85 [C]"} << "Global" << true
        << "Conservative" << false << "__DYNAMIC__C";
    // The mark is the largest float. Rounded to 3.40282e+38 it lies slightly below the full
    // 3.4028235e+38, so an exact comparison with the float limit would not recognise it.
    QTest::newRow("the no-range mark written with 6 digits")
        << "Conservative" << "" << "Unset" << QStringList{"unknown", "unknown"} << "Global" << true
        << "Conservative" << true << "";
    QTest::newRow("the no-range mark, negative, in full")
        << "Hybrid" << "" << "Unset" << QStringList{"unknown", "unknown"} << "Global" << true << "Hybrid" << true
        << "";
    QTest::newRow("no range at all") << "Conservative" << "" << "Blank" << QStringList{"unknown", "unknown"}
                                     << "Global" << true << "Conservative" << false << "";
    // With an empty object path the entry comes from CONTOUR:Colour Group: 5 and 6 kPa give 5000
    // and 6000 Pa. A user variable offers no "Global", so the range type falls to "Local".
    QTest::newRow("user variable: local range on the object named like the group")
        << "Hybrid" << "" << "myvar" << QStringList{"5000 [Pa]", "6000 [Pa]"} << "Local" << false << "Conservative"
        << false << "Pressure";
    // The plot has both a Conservative (-1 to 1) and a Hybrid (2 to 3) entry for myvar. Having no
    // hybrid values, myvar forces Conservative, so -1000 is expected and not 2000, although the
    // user had chosen Hybrid.
    QTest::newRow("user variable: local range on the object path")
        << "Hybrid" << "/CONTOUR:plot" << "myvar" << QStringList{"-1000 [Pa]", "1000 [Pa]"} << "Local" << false
        << "Conservative" << false << "Pressure";
    // Tied has hybrid values, so the choice stays Hybrid and free. Its one local entry is
    // Conservative, 7 to 8, and is shown all the same.
    QTest::newRow("tied variable: any boundary entry when none for the choice")
        << "Hybrid" << "" << "Tied" << QStringList{"7 [Pa]", "8 [Pa]"} << "Local" << false << "Hybrid" << true
        << "Pressure";
    // An object without local ranges gives "unknown"; it does not bring "Global" back.
    QTest::newRow("no local range on the object") << "Hybrid" << "/CONTOUR:bare" << "myvar"
                                                  << QStringList{"unknown", "unknown"} << "Local" << false
                                                  << "Conservative" << false << "Pressure";
}

void tst_VariableParamWgtGroup::variableChange()
{
    QFETCH(QString, boundaryBefore);
    QFETCH(QString, objectPath);
    QFETCH(QString, variable);
    QFETCH(QStringList, range);
    QFETCH(QString, rangeType);
    QFETCH(bool, globalOffered);
    QFETCH(QString, boundary);
    QFETCH(bool, boundaryFree);
    QFETCH(QString, valueListQuantity);

    Group group;
    // The earlier choice and the object path are set before the variable, so that setVariable()
    // alone has to bring about everything checked below.
    group.boundary()->setValue(boundaryBefore);
    group.widget.setObjectPath(objectPath);
    // Created after the set-up, so it records only what the change of variable emits.
    QSignalSpy rangeTypes(&group.widget, &VariableParamWgtGroup::rangeTypeChanged);
    group.widget.setVariable(variable);
    QCOMPARE(group.widget.getVariable(), variable);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    QCOMPARE((QStringList{shown(group.widget, "Min Display"), shown(group.widget, "Max Display")}), range);
    QCOMPARE(group.rangeType()->getValue(), rangeType);
    QCOMPARE(group.rangeType()->getValueList().contains(QStringLiteral("Global")), globalOffered);
    QCOMPARE(group.boundary()->getValue(), boundary);
    QCOMPARE(group.boundary()->isEnabled(), boundaryFree);
    QCOMPARE(group.valueList()->quantityType(), valueListQuantity);
    QVERIFY(!rangeTypes.isEmpty());
    QCOMPARE(rangeTypes.last().at(0).toString(), rangeType);
    QCOMPARE(shownRows(group.widget), (QStringList{"Min Display", "Max Display"}));
    // The shown range is no parameter of the object.
    QVERIFY2(!group.widget.getState().contains(QStringLiteral("Display")), qPrintable(group.widget.getState()));
}

// Separates a range type the group had to fall back to, which is dropped as soon as possible, from
// one the user chose, which is kept.
void tst_VariableParamWgtGroup::rangeTypeIsRemembered()
{
    Group group;
    group.widget.setVariable(QStringLiteral("Pressure"));
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("Global"));

    group.widget.setVariable(QStringLiteral("myvar")); // offers no "Global"
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("Local"));
    // "Local" was only forced by myvar, so the "Global" from before returns once it is offered
    // again.
    group.widget.setVariable(QStringLiteral("Temperature"));
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("Global"));

    // "User Specified" is offered for both kinds of variable, so it must survive the change to
    // myvar and back.
    group.chooseRangeType(QStringLiteral("User Specified"));
    QCOMPARE(shownRows(group.widget), (QStringList{"Min", "Max"}));
    group.widget.setVariable(QStringLiteral("myvar"));
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("User Specified"));
    group.widget.setVariable(QStringLiteral("Pressure"));
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("User Specified"));

    // A local type chosen for a user variable stays with the next global one.
    group.widget.setVariable(QStringLiteral("myvar"));
    group.chooseRangeType(QStringLiteral("Local"));
    QCOMPARE(shown(group.widget, "Min Display"), QStringLiteral("5000 [Pa]"));
    // Wall Flux does offer "Global", yet "Local" stays, because this time it was clicked and not
    // forced.
    group.widget.setVariable(QStringLiteral("Wall Flux"));
    QCOMPARE(group.rangeType()->getValue(), QStringLiteral("Local"));
    // No local range for it on this object.
    QCOMPARE(shown(group.widget, "Min Display"), QStringLiteral("unknown"));
    QVERIFY(group.widget.getState().contains(QStringLiteral("Range = Local\n")));
}

// The user's boundary choice has to survive variables that force another value. In this test
// button 0 is "Hybrid" and button 1 is "Conservative".
void tst_VariableParamWgtGroup::boundaryChoiceComesBack()
{
    Group group;
    group.widget.setVariable(QStringLiteral("Pressure"));
    QTest::mouseClick(group.boundary()->button(1), Qt::LeftButton); // the user's "Conservative"
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Conservative"));
    QCOMPARE(shown(group.widget, "Min Display"), QStringLiteral("1000 [Pa]"));
    QTest::mouseClick(group.boundary()->button(0), Qt::LeftButton); // the range follows the choice
    QCOMPARE(shown(group.widget, "Min Display"), QStringLiteral("1500 [Pa]"));
    QTest::mouseClick(group.boundary()->button(1), Qt::LeftButton);

    // Wall Flux forces Hybrid and Temperature forces Conservative. Several forced variables in a
    // row must not replace the held choice with a value the user never picked.
    group.widget.setVariable(QStringLiteral("Wall Flux"));
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Hybrid"));
    QVERIFY(!group.boundary()->isEnabled());
    group.widget.setVariable(QStringLiteral("Temperature"));
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Conservative"));
    // Ending on a variable that forces Hybrid matters: after Temperature the value would be
    // Conservative anyway, and the check that the choice is given back would prove nothing.
    group.widget.setVariable(QStringLiteral("Wall Flux"));
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Hybrid"));

    group.widget.setVariable(QStringLiteral("Pressure"));
    QVERIFY(group.boundary()->isEnabled());
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Conservative")); // given back
    QCOMPARE(shown(group.widget, "Min Display"), QStringLiteral("1000 [Pa]"));

    // Left alone by the next free variable: nothing is held any more.
    QTest::mouseClick(group.boundary()->button(0), Qt::LeftButton);
    // Tied leaves the choice free, so Hybrid must stay. Were the earlier Conservative still held,
    // it would come back here.
    group.widget.setVariable(QStringLiteral("Tied"));
    QCOMPARE(group.boundary()->getValue(), QStringLiteral("Hybrid"));

    // Disabling the choice from outside lasts until the next variable is set.
    group.widget.enableVarType(false);
    QVERIFY(!group.boundary()->isEnabled());
    group.widget.setVariable(QStringLiteral("Pressure"));
    QVERIFY(group.boundary()->isEnabled()); // the variable decides again
    group.widget.showVarType(false);
    QVERIFY(group.boundary()->isHidden());
}

void tst_VariableParamWgtGroup::rowsPerRangeType_data()
{
    QTest::addColumn<QString>("rangeType");
    QTest::addColumn<QStringList>("rows");

    // "Global" and "Local" show the same read-only rows and differ only in where the numbers come
    // from.
    QTest::newRow("Global") << "Global" << QStringList{"Min Display", "Max Display"};
    QTest::newRow("Local") << "Local" << QStringList{"Min Display", "Max Display"};
    QTest::newRow("User Specified") << "User Specified" << QStringList{"Min", "Max"};
    QTest::newRow("Value List") << "Value List" << QStringList{"Value List"};
}

void tst_VariableParamWgtGroup::rowsPerRangeType()
{
    QFETCH(QString, rangeType);
    QFETCH(QStringList, rows);

    Group group;
    // Pressure offers all four range types, so one variable serves every case.
    group.widget.setVariable(QStringLiteral("Pressure"));
    QSignalSpy changes(&group.widget, &VariableParamWgtGroup::rangeTypeChanged);
    group.chooseRangeType(rangeType);
    QCOMPARE(shownRows(group.widget), rows);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toString(), rangeType);
    QVERIFY(group.widget.getState().contains(QStringLiteral("Range = ") + rangeType + '\n'));
}

// A value list typed for a variable with units of its own carries those
// units, not the previous variable's.
void tst_VariableParamWgtGroup::valueListTakesTheVariablesUnits()
{
    Group group;
    group.widget.setVariable(QStringLiteral("Pressure"));
    group.chooseRangeType(QStringLiteral("Value List"));
    // Only bare numbers are typed; the unit in the value below is added when the list is read.
    QTest::keyClicks(group.valueList()->findChild<QLineEdit*>(), QStringLiteral("20, 30"));
    QCOMPARE(group.valueList()->getValue(), QStringLiteral("20 [Pa],30 [Pa]"));
    // The text is kept and gets the new unit without conversion: 20 [Pa] becomes 20 [C].
    group.widget.setVariable(QStringLiteral("Temperature"));
    QCOMPARE(group.valueList()->getValue(), QStringLiteral("20 [C],30 [C]"));
    // The variable's own unit is dropped from the text, while a different one stays: 300 [C] is
    // shown as 300, but 20 [K] in full.
    group.valueList()->setValue(QStringLiteral("300 [C],20 [K]"));
    QCOMPARE(group.valueList()->findChild<QLineEdit*>()->text(), QStringLiteral("300,20 [K]"));
    group.widget.setVariable(QStringLiteral("Blank")); // no units at all
    // With no unit to add, the value is the text as it stands.
    QCOMPARE(group.valueList()->getValue(), QStringLiteral("300,20 [K]"));
}

void tst_VariableParamWgtGroup::userChoosesTheVariable()
{
    Group group;
    group.widget.setVariable(QStringLiteral("Pressure"));
    // Goes through the variable combo itself, where the other tests call setVariable(). The result
    // is polled for, since the choice is taken only after the pop-up has closed.
    chooseFromCombo(row<VariableParamWgt>(group.widget, "Variable")->findChild<QComboBox*>(), QStringLiteral("myvar"));
    QTRY_COMPARE(group.rangeType()->getValue(), QStringLiteral("Local"));
    QCOMPARE(shown(group.widget, "Max Display"), QStringLiteral("6000 [Pa]"));

    // A group of the edited object takes its path for local ranges; the rows keep theirs.
    group.widget.setObjectPath(QStringLiteral("/CONTOUR:plot"));
    // Has the range read again for the same variable, now from the plot, whose Conservative
    // maximum of 1 kPa gives 1000 Pa.
    group.widget.updateRange(QString());
    QCOMPARE(shown(group.widget, "Max Display"), QStringLiteral("1000 [Pa]"));
    QCOMPARE(row<ParamWgt>(group.widget, "Min")->getParentPath(), QString());
}

ZEL_TEST_MAIN(tst_VariableParamWgtGroup)
#include "tst_VariableParamWgtGroup.moc"
