/*
 * Tests the page that shows one unit combo per quantity and returns the choices as a
 * comma-separated text of alternating names and units. A typical test builds an editor that skips
 * some quantities, picks a system with setUnitSystem(), then compares the combos and
 * getCustomUnits() with the unit service, a singleton shared by the tests. A custom setting is
 * read only by the next setUnitSystem("Custom"), so the order of those calls matters. The test
 * that changes the units library's declared count runs in a child process, which keeps the change
 * away from the others.
 */
#include "TestMain.h"

#include <zel/ComboParamWgt.h>
#include <zel/DialogWindow.h>
#include <zel/EngineInterface.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/UnitSystemTypes.h>
#include <zel/UnitsSelectionEditor.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"
#include "ModalAnswerer.h"

namespace {

// Registered for the whole process: editors connect to its notify(); it
// records whatever would reach the engine.
class RecordingEngine : public EngineInterface
{
public:
    // Created on the first call and never deleted, so it outlasts every editor connected to it,
    // whatever the order of destruction at exit.
    static RecordingEngine& instance()
    {
        static RecordingEngine* engine = new RecordingEngine;
        return *engine;
    }
    void sendKSL(const QString& text) override { sent << text; }
    using EngineInterface::setParameters;
    // The using-declaration keeps the base's other overloads callable, which this override would
    // otherwise hide. Just the action is recorded, enough for a call to leave a trace in the list.
    void setParameters(const zel::KSLCommandState& command) override
    {
        sent << QStringLiteral("setParameters ") + command.action();
    }
    // Entries in call order, shared by the whole process; a test has to clear it before the action
    // it watches.
    QStringList sent;
};

// The quantities that editors are told to skip. Each must be a name the service knows, because the
// tests get the expected number of combos by subtracting this list's size from the number of all
// names.
const QStringList c_pageQuantities = {"Mass", "Length", "Time", "Temperature",
                                      "Angle", "Pressure", "Force", "Velocity"};

zel::GuiUnitSystemHandler& service()
{
    return zel::GuiUnitSystemHandler::instance();
}

// The lists from getQuantitiesFor() hold units by position, without names, so this index is the
// way to a quantity's unit.
int indexOf(const QString& quantity)
{
    return zel::UnitSystemTypes::instance().quantityIndex(quantity.toStdString());
}

// The combos carry the shortened name as their object name, so the full name must go through the
// same shortening. Gives null for a skipped quantity.
ComboParamWgt* comboOf(const UnitsSelectionEditor& editor, const QString& quantity)
{
    return editor.findChild<ComboParamWgt*>(UnitsSelectionEditor::shortenQuantityName(quantity));
}

// Whether the user can type a unit (a combo made editable once keeps a read-only field).
bool isEditable(ComboParamWgt* combo)
{
    // lineEdit() is null for a combo that is not editable, so a missing field and a read-only one
    // both count as not editable.
    const QLineEdit* field = combo->findChild<QComboBox*>()->lineEdit();
    return field && !field->isReadOnly();
}

// The custom units text as a map from quantity to unit.
QMap<QString, QString> unitsOf(const QString& customUnits)
{
    QMap<QString, QString> units;
    // Empty parts must stay: "Dimensionless,,Power,W" gives four items, and dropping the empty one
    // would make "Power" the unit of Dimensionless.
    const QStringList items = customUnits.split(',', Qt::KeepEmptyParts);
    // Names sit at even positions, units at odd ones. The bound drops a last name without a unit,
    // and an empty text, which splits into one empty item, gives an empty map.
    for (int i = 0; i + 1 < items.size(); i += 2)
        units.insert(items.at(i), items.at(i + 1));
    return units;
}

} // namespace

class tst_UnitsSelectionEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shortensLongNames_data();
    void shortensLongNames();

    void oneComboPerQuantityNotSkipped();
    void namedSystemGivesOneUnitPerCombo_data();
    void namedSystemGivesOneUnitPerCombo();
    void customOffersAllowedUnitsAndGoesBack();
    void customSettingPairsWithUnknownNamesAndMissingUnits();
    void resultFollowsTheQuantityOrder();
    void failingServiceLeavesCombosWithoutUnit();
    void shortAllowedListsAreNotReadPastTheirEnd();
    void acceptingADialogAroundItSendsNothing();
    void okRefusesATypedUnitTheSettingCannotCarry_data();
    void okRefusesATypedUnitTheSettingCannotCarry();
};

// The engine has to exist before the first editor is built, since editors connect to it.
void tst_UnitsSelectionEditor::initTestCase()
{
    RecordingEngine::instance();
}

// A name of up to 25 characters stays as it is. A longer one has words abbreviated one after the
// other until it fits, and is cut to 25 if that is not enough.
void tst_UnitsSelectionEditor::shortensLongNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("short name") << "Mass Flow Rate" << "Mass Flow Rate";
    QTest::newRow("exactly 25 characters") << "Abcdefghij Klmnopqrstuvwx" << "Abcdefghij Klmnopqrstuvwx";
    // 31 characters; "Coeff" saves 6 and gives exactly 25, so "Transfer" is left alone although a
    // later row shows it can be abbreviated.
    QTest::newRow("stops once it fits") << "Heat Transfer Coefficient Total" << "Heat Transfer Coeff Total";
    // The last word is replaced first: 30 characters become 22, and the words before it stay
    // whole.
    QTest::newRow("table order, not word order") << "Volumetric Thermal Expansivity" << "Volumetric Thermal Exp";
    // 36 characters; the three replacements save 4, 4 and 6. Any two would still leave at least
    // 26, so all three are needed to reach 22.
    QTest::newRow("several rows") << "Interphase Mass Transfer Coefficient" << "Intphs Mass Trns Coeff";
    // One replacement takes 29 characters to 25; replacing both occurrences would give 21.
    QTest::newRow("first occurrence only") << "Total Pressure Total Pressure" << "Total Pres Total Pressure";
    // Matching is case-sensitive, so nothing is replaced here and the cut at 25 falls right after
    // "energy".
    QTest::newRow("other letter case is kept") << "turbulence kinetic energy dissipation"
                                               << "turbulence kinetic energy";
    QTest::newRow("cut after the whole table") << "Supercalifragilistic Expialidocious"
                                               << "Supercalifragilistic Expi";
    // Matching ignores word boundaries: "Rate" inside "Ratepayer" becomes "Rt", taking 26
    // characters to 24.
    QTest::newRow("words inside longer words") << "Totality Ratepayer Measure"
                                               << "Totality Rtpayer Measure";
}

void tst_UnitsSelectionEditor::shortensLongNames()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(UnitsSelectionEditor::shortenQuantityName(name), label);
}

void tst_UnitsSelectionEditor::oneComboPerQuantityNotSkipped()
{
    UnitsSelectionEditor editor(c_pageQuantities);
    const QStringList names = service().getAllQuantityTypeNames();
    QCOMPARE(editor.findChildren<ComboParamWgt*>().size(), names.size() - c_pageQuantities.size());
    for (const QString& quantity : c_pageQuantities)
        QVERIFY2(!comboOf(editor, quantity), qPrintable(quantity));

    // "Velocity" is skipped but "Angular Velocity" is not, so skipping goes by the whole name. At
    // 16 characters the label is not shortened and equals the tool tip.
    ComboParamWgt* velocity = comboOf(editor, "Angular Velocity");
    QVERIFY(velocity);
    QCOMPARE(velocity->label(), QStringLiteral("Angular Velocity"));
    QCOMPARE(velocity->toolTip(), QStringLiteral("Angular Velocity"));
    QCOMPARE(velocity->getValueList(), QStringList()); // filled by setUnitSystem
    QCOMPARE(editor.windowTitle(), QStringLiteral("Units Selector"));
    QCOMPARE(editor.getType(), QStringLiteral("Units"));
}

void tst_UnitsSelectionEditor::namedSystemGivesOneUnitPerCombo_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("power");

    QTest::newRow("SI") << "SI" << "kg m^-3" << "W";
    QTest::newRow("CGS") << "CGS" << "g cm^-3" << "erg s^-1";
    QTest::newRow("US Customary") << "US Customary" << "lb ft^-3" << "hp";
}

void tst_UnitsSelectionEditor::namedSystemGivesOneUnitPerCombo()
{
    QFETCH(QString, system);
    QFETCH(QString, density);
    QFETCH(QString, power);

    UnitsSelectionEditor editor(c_pageQuantities);
    editor.setUnitSystem(system);
    // A named system leaves nothing to choose: the list holds the system's one unit and the field
    // takes no typing.
    QCOMPARE(comboOf(editor, "Density")->getValueList(), QStringList{density});
    QCOMPARE(comboOf(editor, "Density")->getValue(), density);
    QVERIFY(!isEditable(comboOf(editor, "Density")));

    const QMap<QString, QString> units = unitsOf(editor.getCustomUnits());
    QCOMPARE(units.value("Density"), density);
    QCOMPARE(units.value("Power"), power);
    QVERIFY(!units.contains("Mass")); // skipped
    // A quantity without a unit in the system keeps an empty unit and a hidden combo.
    QVERIFY(units.contains("Dimensionless"));
    QCOMPARE(units.value("Dimensionless"), QString());
    // The editor is not shown in this test, so isVisible() would be false for every combo;
    // isHidden() tells which ones were hidden themselves.
    QVERIFY(comboOf(editor, "Dimensionless")->isHidden());
    QVERIFY(!comboOf(editor, "Density")->isHidden());
}

void tst_UnitsSelectionEditor::customOffersAllowedUnitsAndGoesBack()
{
    UnitsSelectionEditor editor(c_pageQuantities);
    editor.setUnitSystem("Custom");
    ComboParamWgt* area = comboOf(editor, "Area");
    QVERIFY(isEditable(area));
    QCOMPARE(area->getValueList(), (QStringList{"m^2", "cm^2", "mm^2", "in^2", "ft^2"}));
    // Without a setting the service's custom units count.
    QCOMPARE(area->getValue(), service().getQuantitiesFor("Custom").at(indexOf("Area")));

    // The same combo must lose its choices and its typing here and get both back below, so nothing
    // from one system may linger in the next.
    editor.setUnitSystem("CGS");
    QVERIFY(!isEditable(area));
    QCOMPARE(area->getValueList(), QStringList{"cm^2"});
    QCOMPARE(area->getValue(), QStringLiteral("cm^2"));

    editor.setUnitSystem("Custom");
    QVERIFY(isEditable(area));
    QCOMPARE(area->getValueList().size(), 5);
}

void tst_UnitsSelectionEditor::customSettingPairsWithUnknownNamesAndMissingUnits()
{
    // The setting below splits into Area/mm^2, Bogus/x, Mass/lb, Power/hp and a lone Volume.
    // Unknown and skipped names must be passed over together with their units, or Power would no
    // longer meet hp.
    UnitsSelectionEditor editor(c_pageQuantities);
    // An unknown name, a skipped quantity, and a last name without a unit.
    editor.setCustomUnitsSetting("Area,mm^2,Bogus,x,Mass,lb,Power,hp,Volume");
    editor.setUnitSystem("Custom");

    QCOMPARE(comboOf(editor, "Area")->getValue(), QStringLiteral("mm^2"));
    QCOMPARE(comboOf(editor, "Power")->getValue(), QStringLiteral("hp"));
    QVERIFY(!comboOf(editor, "Area")->isHidden());
    // Quantities the setting does not name have no unit: their combos hide.
    QVERIFY(comboOf(editor, "Volume")->isHidden());
    QVERIFY(comboOf(editor, "Density")->isHidden());
    const QMap<QString, QString> units = unitsOf(editor.getCustomUnits());
    QCOMPARE(units.value("Area"), QStringLiteral("mm^2"));
    QCOMPARE(units.value("Power"), QStringLiteral("hp"));
    // The default "missing" tells an absent name from an empty unit: Volume must be in the text,
    // with nothing after it.
    QCOMPARE(units.value("Volume", "missing"), QString());
    QVERIFY(!units.contains("Bogus"));
    QVERIFY(!units.contains("Mass"));

    // The setting is read only by the next "Custom".
    editor.setCustomUnitsSetting("Area,ft^2");
    QCOMPARE(comboOf(editor, "Area")->getValue(), QStringLiteral("mm^2"));
    editor.setUnitSystem("Custom");
    QCOMPARE(comboOf(editor, "Area")->getValue(), QStringLiteral("ft^2"));
    // A new setting replaces the former one as a whole. Power is not named in it, so it loses its
    // hp.
    QVERIFY(comboOf(editor, "Power")->isHidden());
}

void tst_UnitsSelectionEditor::resultFollowsTheQuantityOrder()
{
    const QStringList names = service().getAllQuantityTypeNames();
    const QStringList si = service().getQuantitiesFor("SI");

    // Skipping the last quantity: the text ends with the last one that has a combo.
    UnitsSelectionEditor withoutLast(QStringList{names.last()});
    withoutLast.setUnitSystem("SI");
    const QString text = withoutLast.getCustomUnits();
    // The last name is skipped, so the one before it closes the text.
    const QString lastShown = names.at(names.size() - 2);
    QVERIFY2(text.endsWith(',' + lastShown + ',' + si.at(indexOf(lastShown))), qPrintable(text));
    QVERIFY2(text.startsWith(names.first() + ','), qPrintable(text));
    // Each remaining quantity gives two items, a name and a unit. split() keeps empty parts by
    // default, so quantities without a unit count as well.
    QCOMPARE(text.split(',').size(), 2 * (names.size() - 1));
    QVERIFY(!text.startsWith(',') && !text.endsWith(",,"));

    // With no combo at all the text is empty, without stray separators.
    UnitsSelectionEditor everythingSkipped(names);
    everythingSkipped.setUnitSystem("SI");
    QCOMPARE(everythingSkipped.getCustomUnits(), QString());
}

// The service answers an empty list for a system it does not know, as it does
// whenever the units library fails: no quantity has a unit then.
void tst_UnitsSelectionEditor::failingServiceLeavesCombosWithoutUnit()
{
    UnitsSelectionEditor editor(c_pageQuantities);
    // Gives the combos units first; otherwise the empty lists checked below could simply be those
    // of a new editor.
    editor.setUnitSystem("SI");
    {
        CerrCapture cerr;
        editor.setUnitSystem("No Such System");
        QVERIFY(cerr.text().find("getQuantitiesFor - Exception Thrown: ") != std::string::npos);
    }
    for (ComboParamWgt* combo : editor.findChildren<ComboParamWgt*>()) {
        QVERIFY2(combo->isHidden(), qPrintable(combo->objectName()));
        QCOMPARE(combo->getValueList(), QStringList());
        QCOMPARE(combo->getValue(), QString());
    }
    const QMap<QString, QString> units = unitsOf(editor.getCustomUnits());
    // The text still names every quantity that has a combo, each with an empty unit, so names and
    // units keep alternating.
    QCOMPARE(units.size(), service().getAllQuantityTypeNames().size() - c_pageQuantities.size());
    for (const QString& unit : units)
        QCOMPARE(unit, QString());
}

// A units library that declares fewer quantity types than it names gives a
// master list shorter than the quantity indexes.
void tst_UnitsSelectionEditor::shortAllowedListsAreNotReadPastTheirEnd()
{
    // The service takes in the declared count when it is built, so the count must be lowered
    // before the first service() call of the process. Other tests may already have made that call
    // here, hence the child.
    ZEL_RUN_IN_CHILD();
    const int count = zel::UnitSystemTypes::instance().getNumQuantityTypes();
    zel::UnitSystemTypes::instance().setDeclaredCountForTesting(count - 3);
    CerrCapture cerr; // the service reports the mismatch when it is built
    const QStringList names = service().getAllQuantityTypeNames();
    QCOMPARE(service().getMasterUnits().size(), count - 3);

    UnitsSelectionEditor editor(QStringList{});
    // Nothing is skipped, so that the last quantity gets a combo: its index lies beyond the master
    // list, which is three entries short.
    editor.setUnitSystem("Custom");
    ComboParamWgt* last = comboOf(editor, names.last());
    QVERIFY(last);
    // No allowed units past the list's end: the combo offers only its current unit.
    const QString unit = service().getQuantitiesFor("Custom").at(indexOf(names.last()));
    QCOMPARE(last->getValueList(), QStringList{unit});
    QCOMPARE(last->getValue(), unit);
    // Length lies within the shortened list and keeps its full choice of units.
    QCOMPARE(comboOf(editor, "Length")->getValueList().size(), 9);
}

void tst_UnitsSelectionEditor::acceptingADialogAroundItSendsNothing()
{
    // The list may hold entries from earlier tests, so it is emptied before the dialog is built.
    RecordingEngine::instance().sent.clear();
    DialogWindow window(nullptr, "More Units - Custom");
    auto* editor = new UnitsSelectionEditor(c_pageQuantities);
    editor->setUnitSystem("Custom");
    window.setWidget(editor);
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Accepting the dialog only closes it; the chosen units stay in the editor and nothing goes to
    // the engine.
    QCOMPARE(RecordingEngine::instance().sent, QStringList());
}

void tst_UnitsSelectionEditor::okRefusesATypedUnitTheSettingCannotCarry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byReturn"); // Return ends the edit and presses OK; else Tab, then a click on OK
    // Compared as a prefix, so the box may say more after it.
    QTest::addColumn<QString>("refusal"); // the start of the box's text; empty when OK is taken

    QTest::newRow("an offered unit") << "mm^2" << false << "";
    // Not among the units offered for Area, yet accepted: typing is not limited to the list.
    QTest::newRow("a unit of the user's own") << "acre" << false << "";
    QTest::newRow("a unit of the user's own, Return") << "acre" << true << "";
    QTest::newRow("two units with a comma")
        << "m^2, cm^2" << false
        << "The custom unit \"m^2, cm^2\" holds \",\", which separates the items of its list";
    QTest::newRow("a unit with the engine's separator")
        << "m^2&cm^2" << false
        << "The custom unit \"m^2&cm^2\" holds \"&\", which separates the items of the setting";
}

// A unit typed into a custom combo is one item of the setting's list, names
// and units alternating: one holding the list's "," would shift every pair
// after it. OK refuses it in a box and the dialog stays open; the setting
// keeps no such unit.
void tst_UnitsSelectionEditor::okRefusesATypedUnitTheSettingCannotCarry()
{
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    QFETCH(QString, refusal);

    DialogWindow window(nullptr, "More Units - Custom");
    auto* editor = new UnitsSelectionEditor(c_pageQuantities);
    editor->setUnitSystem("Custom");
    window.setWidget(editor);
    window.show();
    // Waits for an active window, not just an exposed one, because the field can have keyboard
    // focus only in an active window.
    QVERIFY(zel::test::waitForWindowActive(&window));
    QLineEdit* field = comboOf(*editor, "Area")->findChild<QComboBox*>()->lineEdit();
    field->setFocus();
    // Focus may arrive only once events are processed, so it is polled for before any key is sent.
    QTRY_VERIFY(field->hasFocus());
    // The typed text then replaces the current unit instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, typed);

    // Must be in place before the key or click that triggers the refusal: a modal box holds up the
    // calling code until someone answers it.
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    if (byReturn) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        // Tab moves the focus away and so ends the edit before OK is clicked.
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::mouseClick(window.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    }
    if (refusal.isEmpty()) {
        QTRY_COMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!box.answered());
        // The typed unit arrives unchanged, and the size check shows that it has shifted no other
        // pair.
        QCOMPARE(unitsOf(editor->getCustomUnits()).value("Area"), typed);
        QCOMPARE(unitsOf(editor->getCustomUnits()).size(),
                 service().getAllQuantityTypeNames().size() - c_pageQuantities.size());
        return;
    }
    QVERIFY(box.answered());
    QVERIFY2(box.text().startsWith(refusal), qPrintable(box.text()));
    QVERIFY(window.isVisible());
    // QDialog::Rejected is 0 too, so it takes the visibility check as well to tell a dialog still
    // open from a cancelled one.
    QCOMPARE(window.result(), 0);
    // After a refusal the whole text is empty, not just the Area pair, so a caller gets no partial
    // list.
    QCOMPARE(editor->getCustomUnits(), QString());
}

ZEL_TEST_MAIN(tst_UnitsSelectionEditor)
#include "tst_UnitsSelectionEditor.moc"
