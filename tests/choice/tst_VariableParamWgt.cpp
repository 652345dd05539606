/*
 * Checks VariableParamWgt and VariableGroupParamWgt rows against an engine process that serves the
 * model in s_model. initTestCase() starts the process and then connects the interface fixture to
 * its port; the expected lists follow from the user levels, groups and related objects in that
 * model, so a change there shifts lists and indexes in the tables. The tests set values, filters
 * or rules on a row, read its combo through comboOf() and itemsOf(), and count signals with spies.
 * In the dialog tests a ModalAnswerer is set up before the button is pressed and answers from
 * inside the modal dialog.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include <zel/ComboParamWgt.h>
#include <zel/VariableGroupParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableSelectionDialog.h>

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The variable rows against the stand-in engine: which of the engine's
// variables each row lists, what it selects and reports, and the "More
// Variables" dialog.
namespace {

// Level 1 puts a variable on a row's basic list; Density, Eddy Viscosity and Vorticity lie above
// it. The user variables are listed whatever their level: myScalar has none and myVector has 2.
// Wall Shear and Inlet Flux are tied to objects and need a row that names one of them. PART:wall
// belongs to no variable category and must not turn up in any list.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE,VECTOR VARIABLE,USER SCALAR VARIABLE,USER VECTOR VARIABLE
user-variable;USER SCALAR VARIABLE,USER VECTOR VARIABLE
[KSL]
SCALAR VARIABLE:Pressure
  User Level = 1
  Variable Description = Static pressure
END
SCALAR VARIABLE:Temperature
  User Level = 1
END
SCALAR VARIABLE:Density
  User Level = 2
END
VECTOR VARIABLE:Velocity
  User Level = 1
END
VECTOR VARIABLE:Vorticity
  User Level = 3
END
SCALAR VARIABLE:Wall Shear
  User Level = 1
  Related Object = inlet,wall
END
SCALAR VARIABLE:Inlet Flux
  User Level = 2
  Related Object = inlet
END
SCALAR VARIABLE:Eddy Viscosity
  User Level = 2
  Variable Group = Turbulence
END
SCALAR VARIABLE:Turbulence Kinetic Energy
  User Level = 1
  Variable Group = Turbulence
END
USER SCALAR VARIABLE:myScalar
  Variable Group = Mine
END
USER VECTOR VARIABLE:myVector
  User Level = 2
END
PART:wall
  User Level = 1
END
)";

using Selection = VariableParamWgt::VariableSelection;

QComboBox* comboOf(const QWidget& row)
{
    return row.findChild<QComboBox*>(QStringLiteral("Variable Combo"));
}

QStringList itemsOf(const QWidget& row)
{
    QStringList items;
    const QComboBox* combo = comboOf(row);
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// What a row with default arguments lists: the level 1 variables that are tied to no object, and
// the user variables. The order is alphabetical with capitals first, so myScalar follows Velocity.
// The indexes in the table count from here: Temperature is 1, Velocity is 3, and an entry appended
// at the end is 6.
const QStringList c_basic{"Pressure", "Temperature", "Turbulence Kinetic Energy", "Velocity", "myScalar", "myVector"};

// The row's construction arguments, as a table row gives them.
struct RowArguments
{
    QStringList additionList;
    // Lets scalars, vectors and both kinds of user variables through.
    int selection = 0xF;
    bool editable = false;
    QString defaultValue;
    bool multiple = false;
    // With this text no tied variable is listed: neither Wall Shear nor Inlet Flux is in c_basic.
    QString related = QStringLiteral("_NONE_");
};

} // namespace

// Lets the struct travel in a QVariant, as a column of the test table requires. The macro has to
// stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(RowArguments)

class tst_VariableParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsAndSelects_data();
    void listsAndSelects();
    void groupRowListsItsGroup();
    void settersRebuildWithoutSignals();
    void activationRuleFollowsItsCombo();
    void userChoiceReportsValueAndToolTip();
    void moreVariablesDialog_data();
    void moreVariablesDialog();
    void moreVariablesDialogCancelled();

private:
    // One process serves all the tests; they only read its variables, so they do not depend on
    // each other's order.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_VariableParamWgt::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    // A failure here ends initTestCase() before a fixture is made for a port nobody serves, and
    // QtTest then runs none of the tests.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

void tst_VariableParamWgt::cleanupTestCase()
{
    m_engine.reset();
}

void tst_VariableParamWgt::listsAndSelects_data()
{
    QTest::addColumn<RowArguments>("arguments");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("state"); // the row's state line
    QTest::addColumn<bool>("reported"); // setValue emitted valueChanged

    // Applies a change to a default RowArguments and returns the copy, so a table row names only
    // what differs from the defaults.
    const auto with = [](auto change) {
        RowArguments arguments;
        change(arguments);
        return arguments;
    };
    const RowArguments plain;
    QTest::newRow("basic and user variables, value listed")
        << plain << "Temperature" << c_basic << 1 << "Variable = Temperature\n" << true;
    QTest::newRow("scalars only") << with([](RowArguments& a) { a.selection = VariableParamWgt::SelectScalar; })
                                  << "Pressure" << QStringList{"Pressure", "Temperature", "Turbulence Kinetic Energy"}
                                  << 0 << "Variable = Pressure\n" << true;
    QTest::newRow("vectors and user scalars")
        << with([](RowArguments& a) {
               // The flags combine by OR. myVector stays out because a user vector is neither of
               // the two kinds.
               a.selection = VariableParamWgt::SelectVector | VariableParamWgt::SelectUserScalar;
           })
        << "myScalar" << QStringList{"Velocity", "myScalar"} << 1 << "Variable = myScalar\n" << true;
    // Density has level 2 and is listed only because it is the value. It is sorted in rather than
    // appended, so it lands at index 0, ahead of Pressure.
    QTest::newRow("an advanced variable as value is listed")
        << plain << "Density" << QStringList{"Density"} + c_basic << 0 << "Variable = Density\n" << true;
    // Wall Shear names inlet and wall, and a match with either is enough. It sorts between
    // Velocity and myScalar, at index 4; Inlet Flux, tied to inlet alone, stays out.
    QTest::newRow("tied to the second related object")
        << with([](RowArguments& a) { a.related = "wall"; }) << "Wall Shear"
        << QStringList{"Pressure", "Temperature", "Turbulence Kinetic Energy", "Velocity", "Wall Shear", "myScalar",
                       "myVector"}
        << 4 << "Variable = Wall Shear\n" << true;
    // Unlike an advanced variable, a tied one is not listed for being the value. With no default
    // to fall back on, the index is -1, the state is empty and nothing is reported.
    QTest::newRow("tied variable with no related objects: nothing current")
        << with([](RowArguments& a) { a.related = ""; }) << "Wall Shear" << c_basic << -1 << "" << false;
    // Inlet Flux cannot be listed, so the default at index 3 becomes current, and valueChanged
    // reports Velocity, not the name that was set.
    QTest::newRow("tied variable falls back to the default")
        << with([](RowArguments& a) { a.defaultValue = "Velocity"; }) << "Inlet Flux" << c_basic << 3
        << "Variable = Velocity\n" << true;
    // The addition list goes in front without dropping duplicates: Pressure is at 0 and again at
    // 2, after Zeta, and the row selects the later one. Zeta is listed although the engine does
    // not know it.
    QTest::newRow("in the addition list and basic: the second entry")
        << with([](RowArguments& a) { a.additionList = QStringList{"Pressure", "Zeta"}; }) << "Pressure"
        << QStringList{"Pressure", "Zeta"} + c_basic << 2 << "Variable = Pressure\n" << true;
    // An unknown name is appended behind the sorted entries, at index 6.
    QTest::newRow("unknown name, editable: added")
        << with([](RowArguments& a) { a.editable = true; }) << "Custom" << c_basic + QStringList{"Custom"} << 6
        << "Variable = Custom\n" << true;
    QTest::newRow("unknown name, not editable: nothing current")
        << plain << "Custom" << c_basic << -1 << "" << false;
    // The joined text is added as a single entry although the row is not editable; selecting
    // several names does not depend on that flag.
    QTest::newRow("two names, multiple selection: one entry")
        << with([](RowArguments& a) { a.multiple = true; }) << "Pressure,Velocity"
        << c_basic + QStringList{"Pressure,Velocity"} << 6 << "Variable = Pressure,Velocity\n" << true;
    // The default is shown and enters the state, but no valueChanged is sent, unlike the fallback
    // from a tied variable above.
    QTest::newRow("empty value shows the default, unreported")
        << with([](RowArguments& a) { a.defaultValue = "Velocity"; }) << "" << c_basic << 3
        << "Variable = Velocity\n" << false;
    QTest::newRow("empty value without default: nothing current") << plain << "" << c_basic << -1 << "" << false;
}

void tst_VariableParamWgt::listsAndSelects()
{
    QFETCH(RowArguments, arguments);
    QFETCH(QString, value);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(QString, state);
    QFETCH(bool, reported);

    VariableParamWgt row(nullptr, "Variable", arguments.additionList, Selection(arguments.selection),
                         arguments.editable, true, arguments.defaultValue, arguments.multiple, arguments.related);
    // A new row asks for no variables yet; the list is built by the first setValue(), even one
    // with an empty text.
    QCOMPARE(comboOf(row)->count(), 0); // filled by the first value
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    row.setValue(value);
    QCOMPARE(itemsOf(row), items);
    QCOMPARE(comboOf(row)->currentIndex(), current);
    QCOMPARE(row.getState(), state);
    QCOMPARE(changes.count(), reported ? 1 : 0);
    // The signal has to carry what the row holds now, which differs from the value set when the
    // default steps in.
    if (reported)
        QCOMPARE(changes.first().first().toString(), row.getValue());
}

void tst_VariableParamWgt::groupRowListsItsGroup()
{
    VariableGroupParamWgt row(nullptr, "Variable", {}, Selection(0xF), false, true, QString(), false, "_NONE_",
                              "Turbulence");
    row.setValue(QStringLiteral("Eddy Viscosity"));
    QCOMPARE(itemsOf(row), (QStringList{"Eddy Viscosity", "Turbulence Kinetic Energy"}));
    QCOMPARE(row.getValue(), QStringLiteral("Eddy Viscosity"));
    // Pressure is outside the group and is sorted in between the two members. Eddy Viscosity
    // remains although its level is 2 and it is no longer the value.
    row.setValue(QStringLiteral("Pressure")); // the value itself joins the list
    QCOMPARE(itemsOf(row), (QStringList{"Eddy Viscosity", "Pressure", "Turbulence Kinetic Energy"}));
    QCOMPARE(row.getValue(), QStringLiteral("Pressure"));
}

void tst_VariableParamWgt::settersRebuildWithoutSignals()
{
    VariableParamWgt row(nullptr, "Variable");
    row.setValue(QStringLiteral("Velocity"));
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    comboOf(row)->addItem(QStringLiteral("marker")); // gone once the list is rebuilt

    // The row has this filter already, so nothing may be rebuilt and the marker survives.
    row.setSelectionFilter(Selection(0xF));
    QVERIFY(itemsOf(row).contains("marker"));

    // A different filter rebuilds the list, which removes the marker. myVector is missing because
    // user vectors have a flag of their own.
    row.setSelectionFilter(VariableParamWgt::SelectVector);
    QCOMPARE(itemsOf(row), QStringList{"Velocity"});
    QCOMPARE(row.getValue(), QStringLiteral("Velocity"));

    row.setAdditionList({"Zeta"});
    QCOMPARE(itemsOf(row), (QStringList{"Zeta", "Velocity"}));
    QCOMPARE(row.getValue(), QStringLiteral("Velocity"));

    // The blank after the comma does not matter. Wall Shear matches through inlet; Inlet Flux
    // matches too but has level 2, so it stays out of the list below.
    row.setRelatedObject(QStringLiteral("inlet, outlet"));
    row.setSelectionFilter(VariableParamWgt::SelectScalar);
    // The value itself stays listed; the tied variable joins.
    QCOMPARE(itemsOf(row), (QStringList{"Zeta", "Pressure", "Temperature", "Turbulence Kinetic Energy", "Velocity",
                                        "Wall Shear"}));
    QCOMPARE(row.getValue(), QStringLiteral("Velocity"));
    // The combo was emptied and filled several times, yet the value stayed Velocity, so listeners
    // must hear nothing of it.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(states.count(), 0);
}

void tst_VariableParamWgt::activationRuleFollowsItsCombo()
{
    // Declared before the row, so the combo the rule refers to is destroyed after it.
    ComboParamWgt mode(false, nullptr, "Mode");
    mode.setValueList({"Contour", "Vector"});
    mode.setValue(QStringLiteral("Vector"));
    VariableParamWgt row(nullptr, "Variable");
    row.setActivationRule(nullptr, {"Contour"}); // ignored
    row.setValue(QStringLiteral("Pressure"));
    QCOMPARE(row.getValue(), QStringLiteral("Pressure"));

    // The rule works at once: mode stands at "Vector", which is not in the rule's list, so value
    // and state become empty while the combo goes on showing Pressure.
    row.setActivationRule(&mode, {"Contour"});
    QCOMPARE(comboOf(row)->currentText(), QStringLiteral("Pressure"));
    QCOMPARE(row.getValue(), QString());
    QCOMPARE(row.getState(), QString());

    // Moving the combo to a listed value brings the variable back; nobody sets it again.
    mode.setValue(QStringLiteral("Contour"));
    QCOMPARE(row.getValue(), QStringLiteral("Pressure"));
    mode.setValue(QStringLiteral("Vector"));
    QCOMPARE(row.getValue(), QString());

    // A rebuild while the value is held back keeps the variable shown.
    row.setRelatedObject(QStringLiteral("wall"));
    // The rebuild has to take the variable from the combo, since getValue() is empty while the
    // rule holds it back; relying on that would lose Pressure for good.
    QCOMPARE(comboOf(row)->currentText(), QStringLiteral("Pressure"));
    mode.setValue(QStringLiteral("Contour"));
    QCOMPARE(row.getState(), QStringLiteral("Variable = Pressure\n"));
}

void tst_VariableParamWgt::userChoiceReportsValueAndToolTip()
{
    VariableParamWgt row(nullptr, "Variable");
    row.setValue(QStringLiteral("Temperature"));
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);

    // Goes through the combo's own key handling, from index 1 to 0, so it takes the path of a
    // user's choice and not that of setValue().
    QTest::keyClick(comboOf(row), Qt::Key_Up); // the user moves to the entry above
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), QStringLiteral("Pressure"));
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toString(), QStringLiteral("Variable = Pressure\n"));
    // The tool tip is the name in bold with the engine's Variable Description below it; a variable
    // without a description gets the plain name, as Temperature does next.
    QCOMPARE(comboOf(row)->toolTip(), QStringLiteral("<b>Pressure</b><br>Static pressure"));

    QTest::keyClick(comboOf(row), Qt::Key_Down);
    QCOMPARE(row.getValue(), QStringLiteral("Temperature"));
    QCOMPARE(comboOf(row)->toolTip(), QStringLiteral("Temperature")); // no description
}

void tst_VariableParamWgt::moreVariablesDialog_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("additionList"); // the row's entries ahead of its own list afterwards

    // The dialog ignores the user level, so Vorticity with level 3 is offered as well. The two
    // tied variables are missing because the row names no related object.
    const QStringList all{"Density",  "Eddy Viscosity", "Pressure",  "Temperature", "Turbulence Kinetic Energy",
                          "Velocity", "Vorticity",      "myScalar", "myVector"};
    // Density is neither basic nor a user variable, so the row would not list it by itself and has
    // to remember it.
    QTest::newRow("advanced variable joins the addition list")
        << false << 0xF << "Pressure" << all << "Density" << QStringList{"Density"};
    QTest::newRow("user variable does not") << false << 0xF << "Pressure" << all << "myVector" << QStringList{};
    QTest::newRow("basic variable does not") << false << 0xF << "Pressure" << all << "Velocity" << QStringList{};
    // The row's kind filter still holds in the dialog: no vectors or user variables are offered,
    // but the level 2 scalars are.
    QTest::newRow("scalars offered, user level not consulted")
        << false << int(VariableParamWgt::SelectScalar) << "Pressure"
        << QStringList{"Density", "Eddy Viscosity", "Pressure", "Temperature", "Turbulence Kinetic Energy"}
        << "Eddy Viscosity" << QStringList{"Eddy Viscosity"};
    // The joined text matches no single variable, so it is kept as one entry, with the names in
    // the order they were chosen.
    QTest::newRow("multiple choice joins as one entry")
        << true << 0xF << "Pressure" << all << "Velocity,Pressure" << QStringList{"Velocity,Pressure"};
}

void tst_VariableParamWgt::moreVariablesDialog()
{
    QFETCH(bool, multiple);
    QFETCH(int, selection);
    QFETCH(QString, value);
    QFETCH(QStringList, offered);
    QFETCH(QString, choice);
    QFETCH(QStringList, additionList);

    VariableParamWgt row(nullptr, "Variable", {}, Selection(selection), false, true, QString(), multiple);
    row.setValue(value);
    auto* button = row.findChild<QPushButton*>(QStringLiteral("More Variables"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("More Variables"));
    row.show();
    QVERIFY(zel::test::waitForWindowExposed(&row));
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));

    QStringList shown;
    QString preselected;
    // The functor runs during the click below, while the locals it captures by reference are still
    // alive.
    ModalAnswerer answerer(QStringLiteral("VariableSelectionDialog"), [&](QWidget* widget) {
        auto* dialog = qobject_cast<VariableSelectionDialog*>(widget);
        const auto* view = dialog->findChild<QListView*>(QStringLiteral("All Variables"));
        for (int i = 0; i < view->model()->rowCount(); ++i)
            shown << view->model()->index(i, 0).data().toString();
        // Read before setValue() replaces it: this is the selection the row handed to the dialog.
        preselected = dialog->getValue();
        dialog->setValue(choice);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Variable Selector"));
    QVERIFY(answerer.wasModal());
    QCOMPARE(answerer.parentSeen(), &row);
    QCOMPARE(shown, offered);
    QCOMPARE(preselected, value);
    // Checked without waiting, so the dialog has to be gone when the click returns; a deferred
    // delete could still be pending here.
    QVERIFY(!row.findChild<VariableSelectionDialog*>()); // destroyed after closing

    QCOMPARE(row.getValue(), choice);
    // One choice, one report, even when the choice also puts a new entry on the row's list.
    QCOMPARE(changes.count(), 1);
    const QStringList items = itemsOf(row);
    QCOMPARE(items.mid(0, additionList.size()), additionList);

    // What joined the addition list stays at the top on later values.
    row.setValue(QStringLiteral("Temperature"));
    QCOMPARE(itemsOf(row).mid(0, additionList.size()), additionList);
    // With Temperature set, the choice no longer stays listed for being the value: Density remains
    // because it joined the addition list, myVector because the row's own list holds it.
    QCOMPARE(itemsOf(row).contains(choice), !additionList.isEmpty() || c_basic.contains(choice));
}

void tst_VariableParamWgt::moreVariablesDialogCancelled()
{
    VariableParamWgt row(nullptr, "Variable");
    row.setValue(QStringLiteral("Pressure"));
    const QStringList before = itemsOf(row);
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // The list holds plain C strings, so each pass makes its own QString. Both passes use the same
    // row, so the second also shows that the first left it unchanged.
    for (const QString button : {"cancelButton", "okButton"}) { // OK with nothing selected changes nothing either
        ModalAnswerer answerer(QStringLiteral("VariableSelectionDialog"), [&](QWidget* dialog) {
            // Clears the preselected Pressure, so that OK is pressed with nothing selected.
            qobject_cast<VariableSelectionDialog*>(dialog)->setValue(QString());
            dialog->findChild<QPushButton*>(button)->click();
        });
        // click() triggers the button without a mouse event, so the row need not be shown in this
        // test.
        row.findChild<QPushButton*>(QStringLiteral("More Variables"))->click();
        QVERIFY(answerer.answered());
        QCOMPARE(itemsOf(row), before);
        QCOMPARE(row.getValue(), QStringLiteral("Pressure"));
        QCOMPARE(changes.count(), 0);
    }
}

ZEL_TEST_MAIN(tst_VariableParamWgt)
#include "tst_VariableParamWgt.moc"
