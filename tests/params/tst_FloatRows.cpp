#include "TestMain.h"

#include <zel/EngineInterface.h>
#include <zel/ComboBoxWgt.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamPowWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/LineDisplayWgt.h>
#include <zel/ParamPanel.h>
#include <zel/SingleLineExpressionEditor.h>
#include <zel/ValexSelector.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// An engine whose "/UNIT SYSTEM" asks, or does not ask, for values shown in
// the preferred units of the SI system; it drops what it is sent.
class UnitSystemEngine : public EngineInterface
{
public:
    // Makes the engine on the first call and does not delete it, so it stays valid for every row
    // and for Updating until the process ends.
    static UnitSystemEngine& instance()
    {
        static UnitSystemEngine* engine = new UnitSystemEngine;
        return *engine;
    }
    void sendKSL(const QString&) override {}
    // One object exists for this engine. A query about another path, or about a parameter not
    // listed below, gets a null string as its answer.
    bool doesObjectExist(const QString& path) override { return path == QLatin1String("/UNIT SYSTEM"); }
    QString getObjectParamValueByPath(const QString& path, const QString& parameter) override
    {
        if (path != QLatin1String("/UNIT SYSTEM"))
            return QString();
        if (parameter == QLatin1String("Update Units to Preferred"))
            return updating ? QStringLiteral("true") : QStringLiteral("false");
        if (parameter == QLatin1String("Preferred Units System"))
            return QStringLiteral("SI");
        return QString();
    }

    // The one piece of state that tests share. It is false at rest, and Updating raises it for the
    // length of a scope.
    bool updating = false;
};

// Scope guard for the engine's flag, so that a check that fails and returns early still resets it.
// It goes back to false and not to the earlier setting, so two guards must not be nested.
struct Updating
{
    explicit Updating(bool on) { UnitSystemEngine::instance().updating = on; }
    ~Updating() { UnitSystemEngine::instance().updating = false; }
};

using StrictSpy = QSignalSpy;

// Gives a spy on the two-argument valueChanged, whose arguments are the parameter path and the
// value. The caller owns the spy. It counts from its creation, so the tests make it after the
// setValue that prepares the row.
StrictSpy* strictSpy(ParamWgt* row)
{
    return new QSignalSpy(row, QOverload<const QString&, const QString&>::of(&ParamWgt::valueChanged));
}

// Searches the whole tree below the row and gives null when no edit is open. Call it afresh after
// an edit ends, because the earlier pointer is then dead.
FloatWgtStackBase* stackOf(const QWidget* row)
{
    return row->findChild<FloatWgtStackBase*>();
}

// A window with a float row and a line edit outside it, active, so that clicks
// and Tab move the keyboard focus as they do for a user.
struct RowWindow
{
    // Must stay the first member: the initialisers below pass its address as the parent, and
    // members are initialised in the order they are declared. As parent it also deletes the two
    // line edits and the row.
    QWidget window;
    // Made before the row, because Qt's Tab order follows the order of creation: one Tab from here
    // reaches the row.
    QLineEdit* before = new QLineEdit(&window);
    FloatParamWgt* row;
    QLineEdit* outside = new QLineEdit(&window);

    // The object path and the name together give the path that the strict signal reports,
    // "/WALL:w/Thickness".
    explicit RowWindow(bool valexEnabled = false, const QString& quantityType = QStringLiteral("Length"))
        : row(new FloatParamWgt(valexEnabled, &window, "Thickness", QStringLiteral("/WALL:w"), true, true, false,
                                quantityType))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(row);
        layout->addWidget(outside);
        window.resize(400, 200);
    }

    // Must succeed before a test relies on focus, since a widget has the keyboard focus only in
    // the active window. False means the wait ran out.
    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    static void click(QWidget* widget)
    {
        // Coordinates are local to the widget. The pointer is moved there first, so that the
        // widget sees the mouse arrive before the press.
        const QPoint centre = widget->rect().center();
        QTest::mouseMove(widget, centre);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
    }

    // Opens an edit with a click on the display; true once the stack has the focus.
    bool openByClick()
    {
        click(row->display());
        // The lambda looks the stack up on each poll, because it may not exist at first. With no
        // focus widget, isAncestorOf gets null and returns false, so the wait goes on.
        return zel::test::waitFor([&] {
            FloatWgtStackBase* stack = stackOf(row);
            return stack && stack->isVisible() && stack->isAncestorOf(QApplication::focusWidget());
        });
    }

    // Ends the edit with a click outside; true once the stack is gone.
    bool closeByClickOutside()
    {
        // The focus moving to the other line edit is what ends the edit. The stack may go only
        // after further events have run, hence the wait.
        click(outside);
        return zel::test::waitFor([&] { return !stackOf(row); });
    }
};

} // namespace

class tst_FloatRows : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test, so the engine exists before any row is made.
    void initTestCase() { UnitSystemEngine::instance(); }
    void normalising_data();
    void normalising();
    void display_data();
    void display();
    void firstNumber_data();
    void firstNumber();
    void listCompaction_data();
    void listCompaction();
    void powerLawRowEditsLikePlainRow();

    void clickOpensAndClickOutsideCompletesOnce();
    void tabIntoDisplayOpensEdit();
    void typedValueKeepsUnitsOfCombo();
    void unitListTakesKeysAsAClick_data();
    void unitListTakesKeysAsAClick();
    void getValueDuringEditClosesWithoutStrictChange();
    void expressionSurvivesEditWithoutSelector();
    void valexSelectorSwitchesToExpression();
    void panelAtRestHoldsNoStack();
};

// Each line gives the settings of a row, the text passed to setValue, the text getValue must then
// return, and whether the one-argument valueChanged must be sent.
void tst_FloatRows::normalising_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QStringList>("unitsList");
    QTest::addColumn<QString>("minimum"); // empty: the default range
    QTest::addColumn<bool>("defaultBlank");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("announced");

    const QStringList none;
    const QStringList lengths{"m", "cm"};
    QTest::newRow("no quantity type, empty value") << "" << none << "" << false << "" << "0.0" << true;
    QTest::newRow("length without units takes the preferred unit") << "Length" << none << "" << false << "5"
                                                                   << "5 [m]" << true;
    QTest::newRow("length units stay") << "Length" << none << "" << false << "5 [mm]" << "5 [mm]" << true;
    // Only the label changes: the number 5 is kept, as there is no conversion from seconds to
    // metres.
    QTest::newRow("units of another dimension are relabelled")
        << "Length" << none << "" << false << "5 [s]" << "5 [m]" << true;
    QTest::newRow("number text kept as written") << "Length" << none << "" << false << "1234567.89 [mm]"
                                                 << "1234567.89 [mm]" << true;
    QTest::newRow("list keeps each item's units") << "Length" << none << "" << false << "1 [mm], 2 [mm]"
                                                  << "1 [mm], 2 [mm]" << true;
    QTest::newRow("list without units") << "Length" << none << "" << false << "1, 2" << "1 [m], 2 [m]" << true;
    QTest::newRow("units list, no units") << "" << lengths << "" << false << "5" << "5 [m]" << true;
    QTest::newRow("units list keeps compatible units") << "" << lengths << "" << false << "5 [cm]" << "5 [cm]"
                                                       << true;
    // The list holds "m" and "cm", but "mm" is a length as well, so it is kept. Only units of
    // another dimension, such as "kg" below, give way to the list's first entry.
    QTest::newRow("units list keeps compatible units outside it")
        << "" << lengths << "" << false << "5 [mm]" << "5 [mm]" << true;
    QTest::newRow("units list, other dimension") << "" << lengths << "" << false << "5 [kg]" << "5 [m]" << true;
    QTest::newRow("expression unchanged") << "Length" << none << "" << false << "2*x" << "2*x" << true;
    QTest::newRow("expression with units unchanged") << "Length" << none << "" << false << "2 [m] * x"
                                                     << "2 [m] * x" << true;
    QTest::newRow("empty value, default range") << "Length" << none << "" << false << "" << "0.0 [m]" << true;
    // With a range set, an empty value becomes the minimum as written, "0 [mm]", and not the "0.0
    // [m]" of the default range.
    QTest::newRow("empty value, minimum with units") << "Length" << none << "0 [mm]" << false << "" << "0 [mm]"
                                                     << true;
    // The minimum goes through the same relabelling as a value: "3 [s]" is stored as "3 [m]".
    QTest::newRow("empty value, minimum of another dimension")
        << "Length" << none << "3 [s]" << false << "" << "3 [m]" << true;
    // The empty text replaces the earlier "7" without a signal, so a listener to valueChanged
    // hears nothing of it.
    QTest::newRow("blank default stays empty") << "Length" << none << "" << true << "" << "" << false;
    // A blank default also turns off the adding of units: "5" stays "5", where the same length row
    // without it stores "5 [m]".
    QTest::newRow("blank default keeps a value as given") << "Length" << none << "" << true << "5" << "5" << true;
    QTest::newRow("fixed expression, number as given") << "Expression" << none << "" << false << "5" << "5"
                                                       << true;
    QTest::newRow("fixed expression, empty") << "Expression" << none << "" << false << "" << "" << false;
}

void tst_FloatRows::normalising()
{
    QFETCH(QString, quantityType);
    QFETCH(QStringList, unitsList);
    QFETCH(QString, minimum);
    QFETCH(bool, defaultBlank);
    QFETCH(QString, value);

    // The units list and the range are set before any value, so that both calls of setValue below
    // are normalised under them.
    FloatParamWgt row(false, nullptr, "Thickness", QString(), true, true, false, quantityType, false, defaultBlank);
    if (!unitsList.isEmpty())
        row.setUnitsList(unitsList);
    if (!minimum.isEmpty())
        row.setRange(minimum, QStringLiteral("10 [m]"));
    row.setValue(QStringLiteral("7")); // something to replace
    // Made after the value "7" was set, so that only the signals of the value under test are
    // counted.
    QSignalSpy announced(&row, QOverload<const QString&>::of(&ParamWgt::valueChanged));
    std::unique_ptr<StrictSpy> strict(strictSpy(&row));
    row.setValue(value);
    // QTEST fetches the expected column by its name, which is why "stored" and "announced" are not
    // fetched above.
    QTEST(row.getValue(), "stored");
    QTEST(!announced.isEmpty(), "announced");
    QCOMPARE(strict->count(), 0); // showing a value is no edit
    // An empty value must also look empty: no "0.0" and no lone units in the display.
    if (row.getValue().isEmpty())
        QCOMPARE(row.display()->text(), QString());
}

// The text shown against the value kept and the state line, with and without
// updating to preferred units.
void tst_FloatRows::display_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QStringList>("unitsList");
    QTest::addColumn<bool>("updating");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    const QStringList none;
    QTest::newRow("length as stored") << "Length" << none << false << "5 [mm]" << "5 [mm]" << "5 [mm]";
    // 5 mm is 0.005 m, so the display converts, while the stored text stays "5 [mm]". Showing
    // preferred units must not alter the data.
    QTest::newRow("length in preferred units") << "Length" << none << true << "5 [mm]" << "0.005 [m]"
                                               << "5 [mm]";
    // Each item is converted, 1 cm to 0.01 and 2 cm to 0.02, and the common units are written
    // once, after the last number.
    QTest::newRow("list in preferred units") << "Length" << none << true << "1 [cm], 2 [cm]" << "0.01,0.02 [m]"
                                             << "1 [cm], 2 [cm]";
    QTest::newRow("expression shown as it is") << "Length" << none << true << "2*x" << "2*x" << "2*x";
    QTest::newRow("no quantity type") << "" << none << false << "" << "0.0" << "0.0";
    // A row that has its units from a list is not converted, even with updating on: "5 [cm]" is
    // shown as stored.
    QTest::newRow("units list, compatible units") << "" << QStringList{"m", "cm"} << true << "5 [cm]" << "5 [cm]"
                                                  << "5 [cm]";
}

void tst_FloatRows::display()
{
    QFETCH(QString, quantityType);
    QFETCH(QStringList, unitsList);
    QFETCH(bool, updating);
    QFETCH(QString, value);
    QFETCH(QString, stored);

    // Declared before the row, so the flag is set when the row is built and is reset only after
    // the row is destroyed.
    const Updating update(updating);
    FloatParamWgt row(false, nullptr, "Thickness", QString(), true, true, false, quantityType);
    if (!unitsList.isEmpty())
        row.setUnitsList(unitsList);
    row.setValue(value);
    QTEST(row.display()->text(), "shown");
    QCOMPARE(row.getValue(), stored);
    // The state line carries the stored text and not the shown one: "Thickness = 5 [mm]" even
    // while the display reads "0.005 [m]".
    QCOMPARE(row.getState(), QStringLiteral("Thickness = ") + stored + QLatin1Char('\n'));
}

// Both getters read the number in front of the units and leave it unconverted, so "2.5 [mm]" gives
// 2.5 and not 0.0025.
void tst_FloatRows::firstNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("floatValue");
    QTest::addColumn<double>("doubleValue");

    QTest::newRow("number") << "2.5" << 2.5f << 2.5;
    QTest::newRow("number with units, not converted") << "2.5 [mm]" << 2.5f << 2.5;
    QTest::newRow("list gives its first number") << "1 [m], 2 [m], 3 [m]" << 1.0f << 1.0;
    QTest::newRow("expression gives 0") << "2*x" << 0.0f << 0.0;
    // The largest float is about 3.4e38, so 1e300 has no float value and that getter gives 0. The
    // double getter still returns the number.
    QTest::newRow("beyond float range, with units") << "1e300 [m]" << 0.0f << 1e300;
    QTest::newRow("double precision kept") << "0.1234567891234 [m]" << 0.12345679f << 0.1234567891234;
}

// Runs the same text through a plain row and a power law row, which must agree on both getters.
void tst_FloatRows::firstNumber()
{
    QFETCH(QString, value);
    QFETCH(float, floatValue);
    QFETCH(double, doubleValue);

    // The last argument is the blank default, under which the plain row keeps the text as given
    // and adds no units.
    FloatParamWgt plain(false, nullptr, "x", QString(), true, true, false, QStringLiteral("Length"), false, true);
    FloatParamPowWgt power(false, nullptr, "x", QString(), true, true, false, QStringLiteral("Length"), false,
                           true);
    plain.setValue(value);
    power.setValue(value);
    // QCOMPARE allows floats and doubles a small relative error, about 1e-12 for doubles. A double
    // that had passed through a float would be off by about 1e-8 and would still fail.
    QCOMPARE(plain.getFloatValue(), floatValue);
    QCOMPARE(plain.getDoubleValue(), doubleValue);
    QCOMPARE(power.getFloatValue(), floatValue);
    QCOMPARE(power.getDoubleValue(), doubleValue);
}

// Runs of equal neighbours are shortened in the display alone; the stored list keeps every item.
void tst_FloatRows::listCompaction_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    // Three equal items become "3*1", the single 2 has no count, and the units follow once at the
    // end.
    QTest::newRow("run then single") << "Length" << "1 [m], 1 [m], 1 [m], 2 [m]" << "3*1, 2 [m]"
                                     << "1 [m], 1 [m], 1 [m], 2 [m]";
    // Only neighbours are joined, so the first and last 0 stay apart. Without units, the stored
    // list is written with bare commas and loses its blanks.
    QTest::newRow("runs inside") << "Dimensionless" << "0, 2, 2, 0.5, 0.5, 0" << "0, 2*2, 2*0.5, 0"
                                 << "0,2,2,0.5,0.5,0";
    QTest::newRow("no runs") << "Length" << "1 [mm], 2 [mm]" << "1, 2 [mm]" << "1 [mm], 2 [mm]";
    QTest::newRow("single") << "Length" << "4" << "4 [m]" << "4 [m]";
}

void tst_FloatRows::listCompaction()
{
    QFETCH(QString, quantityType);
    QFETCH(QString, value);

    FloatListParamWgt row(nullptr, "Profile", QString(), quantityType);
    row.setValue(value);
    QTEST(row.display()->text(), "shown");
    QTEST(row.getValue(), "stored");
}

// Made without arguments, the power law is the identity: an edit gives back
// what was typed, in the units chosen.
void tst_FloatRows::powerLawRowEditsLikePlainRow()
{
    QWidget window;
    auto* row = new FloatParamPowWgt(false, &window, true);
    auto* outside = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(row);
    layout->addWidget(outside);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    row->setValue("2");
    // Setting a value from code must not open an edit.
    QVERIFY(!stackOf(row));

    RowWindow::click(row->display());
    // Polls for both conditions, since the stack appears first and the focus may reach its editor
    // later.
    QTRY_VERIFY(stackOf(row) && stackOf(row)->getValueEditor()->hasFocus());
    // The editor belongs to the stack, so this pointer must not be used after the click outside.
    FloatValueEditorBase* editor = stackOf(row)->getValueEditor();
    QCOMPARE(editor->text(), QStringLiteral("2"));
    editor->selectAll();
    QTest::keyClicks(editor, "9");
    RowWindow::click(outside);
    QTRY_VERIFY(!stackOf(row));
    QCOMPARE(row->getValue(), QStringLiteral("9"));
    QCOMPARE(row->getFloatValue(), 9.0f);
}

void tst_FloatRows::clickOpensAndClickOutsideCompletesOnce()
{
    RowWindow w;
    QVERIFY(w.activate());
    // Nine digits, so that a trip through a float or through six-digit formatting would show up in
    // the text.
    w.row->setValue("1234567.89 [mm]");
    QCOMPARE(w.row->display()->text(), QStringLiteral("1234567.89 [mm]"));
    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));
    QSignalSpy states(w.row, &ParamWgt::stateChanged);

    QVERIFY(w.openByClick());
    QVERIFY(!w.row->display()->isVisible());
    // Opening the edit is no change yet; the strict signal waits for its completion.
    QCOMPARE(strict->count(), 0);
    QVERIFY(w.closeByClickOutside());
    QVERIFY(w.row->display()->isVisible());
    QVERIFY(w.outside->hasFocus());
    // Completion is announced once even though nothing was typed, so a listener cannot take the
    // signal as proof of a new value.
    QCOMPARE(strict->count(), 1);
    QCOMPARE(strict->at(0).at(0).toString(), QStringLiteral("/WALL:w/Thickness"));
    QCOMPARE(strict->at(0).at(1).toString(), QStringLiteral("1234567.89 [mm]")); // untouched: exactly as stored
    QCOMPARE(w.row->getValue(), QStringLiteral("1234567.89 [mm]"));
    // The number of state signals is left open; what counts is that the last one carries the final
    // state.
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).toString(), QStringLiteral("Thickness = 1234567.89 [mm]\n"));

    // The row is at rest again: the next click opens a new edit.
    QVERIFY(w.openByClick());
    QVERIFY(w.closeByClickOutside());
    // The same spy is still counting: one signal for each of the two edits.
    QCOMPARE(strict->count(), 2);
}

void tst_FloatRows::tabIntoDisplayOpensEdit()
{
    RowWindow w;
    QVERIFY(w.activate());
    w.row->setValue("3 [cm]");
    w.before->setFocus();
    // The focus must have arrived before Tab is sent, otherwise the key would not start from this
    // line edit.
    QTRY_VERIFY(w.before->hasFocus());
    QTest::keyClick(w.before, Qt::Key_Tab);
    // Tab lands on the display, which opens the edit and passes the focus on to the number editor.
    QTRY_VERIFY(stackOf(w.row) && stackOf(w.row)->getValueEditor()->hasFocus());
    QCOMPARE(stackOf(w.row)->getValue(), QStringLiteral("3 [cm]"));
    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));
    QVERIFY(w.closeByClickOutside());
    QCOMPARE(strict->count(), 1);
    QCOMPARE(w.row->getValue(), QStringLiteral("3 [cm]"));
}

void tst_FloatRows::typedValueKeepsUnitsOfCombo()
{
    RowWindow w;
    QVERIFY(w.activate());
    w.row->setValue("3 [cm]");
    QVERIFY(w.openByClick());
    FloatValueEditorBase* editor = stackOf(w.row)->getValueEditor();
    // Selects the old number so that the typed one replaces it. The units stand in a combo of
    // their own and keep "cm".
    editor->selectAll();
    QTest::keyClicks(editor, "7.5");
    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));
    QVERIFY(w.closeByClickOutside());
    QCOMPARE(w.row->getValue(), QStringLiteral("7.5 [cm]"));
    QCOMPARE(w.row->display()->text(), QStringLiteral("7.5 [cm]"));
    QCOMPARE(strict->count(), 1);
    QCOMPARE(strict->at(0).at(1).toString(), QStringLiteral("7.5 [cm]"));
}

void tst_FloatRows::unitListTakesKeysAsAClick_data()
{
    QTest::addColumn<QList<int>>("keys"); // pressed in the open list; none: a click on "cm"
    QTest::addColumn<QString>("chosen");
    QTest::newRow("click on the entry") << QList<int>{} << "cm";
    // The list opens on the current entry, "m", and Down moves to "cm". Alt+Down is sent by the
    // test itself and so is not among the keys.
    QTest::newRow("Alt+Down, Down, Return") << QList<int>{Qt::Key_Down, Qt::Key_Return} << "cm";
    // End goes to the last entry and Up to the one before it, which is "yd".
    QTest::newRow("End, Up, Enter") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Enter} << "yd";
    QTest::newRow("End, Home, Down, Return")
        << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Return} << "cm";
}

// The open unit list takes the keys any combo's list takes; Return chooses
// as a click does. The keys go to the window, which hands them on as it
// hands on a user's keys: to the open list, when it has the focus.
void tst_FloatRows::unitListTakesKeysAsAClick()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, chosen);

    RowWindow w;
    QVERIFY(w.activate());
    w.row->setValue("1.5 [m]");
    QVERIFY(w.openByClick());
    ComboBoxWgt* combo = stackOf(w.row)->unitsCombo();
    // The stack is the sender, so the count is checked before the edit is closed.
    QSignalSpy changes(stackOf(w.row), &FloatWgtStackBase::valueChange);
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo->hasFocus());

    // A widget has a window handle only once it has been shown, which activate() has done.
    QWindow* window = w.window.windowHandle();
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
    // Wait for the open list before sending more keys; otherwise they could reach the closed
    // combo, where they would mean something else.
    QTRY_VERIFY(combo->view()->isVisible());
    if (!keys.isEmpty()) {
        for (int key : keys)
            QTest::keyClick(window, Qt::Key(key));
    } else {
        // Entry 1 is "cm". visualRect gives viewport coordinates, so the click goes to the
        // viewport and not to the view.
        const QRect entry = combo->view()->visualRect(combo->model()->index(1, 0));
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    }
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), chosen);
    // Moving through the list changes nothing. End, Up and Enter pass other entries, yet only the
    // choice at the end is announced.
    QCOMPARE(changes.count(), 1);
    QVERIFY(stackOf(w.row)); // choosing a unit does not end the edit
    QTRY_VERIFY(combo->hasFocus());

    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));
    QVERIFY(w.closeByClickOutside());
    QCOMPARE(strict->count(), 1);
    // Choosing a unit relabels the number and does not convert it: 1.5 [m] becomes 1.5 [cm], not
    // 150 [cm].
    QCOMPARE(strict->at(0).at(1).toString(), "1.5 [" + chosen + ']');
    QCOMPARE(w.row->getValue(), "1.5 [" + chosen + ']');
}

void tst_FloatRows::getValueDuringEditClosesWithoutStrictChange()
{
    RowWindow w;
    QVERIFY(w.activate());
    w.row->setValue("3 [cm]");
    QVERIFY(w.openByClick());
    FloatValueEditorBase* editor = stackOf(w.row)->getValueEditor();
    editor->selectAll();
    QTest::keyClicks(editor, "4");
    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));

    // Reading the value has a side effect here: it takes over what was typed and ends the edit.
    QCOMPARE(w.row->getValue(), QStringLiteral("4 [cm]"));
    // The display is back as soon as getValue returns, while the stack itself may take a few more
    // events to go.
    QVERIFY(w.row->display()->isVisible());
    QCOMPARE(w.row->display()->text(), QStringLiteral("4 [cm]"));
    QTRY_VERIFY(!stackOf(w.row));
    // The display took the focus without opening another edit.
    QVERIFY(w.row->display()->hasFocus());
    // The caller already has the value in hand, so closing the edit this way sends no strict
    // signal.
    QCOMPARE(strict->count(), 0);
}

// A row without a value/expression selector shows an expression in the
// stack's expression editor; an untouched edit must give it back, not the
// empty number editor's text.
void tst_FloatRows::expressionSurvivesEditWithoutSelector()
{
    RowWindow w(false);
    QVERIFY(w.activate());
    w.row->setValue("2*x + 1");
    QVERIFY(w.openByClick());
    QCOMPARE(stackOf(w.row)->getExpression(), QStringLiteral("2*x + 1"));
    QVERIFY(w.closeByClickOutside());
    QCOMPARE(w.row->getValue(), QStringLiteral("2*x + 1"));
}

void tst_FloatRows::valexSelectorSwitchesToExpression()
{
    RowWindow w(true);
    QVERIFY(w.activate());
    w.row->setValue("3 [cm]");
    QVERIFY(w.openByClick());
    ValexSelector* selector = w.row->valexSelector();
    QVERIFY(selector && selector->isVisible());
    // A number with units opens the edit in value mode, so the selector starts unchecked.
    QVERIFY(!selector->isChecked());

    std::unique_ptr<StrictSpy> strict(strictSpy(w.row));
    RowWindow::click(selector); // part of the edit: not complete
    // Switching between value and expression happens inside this one stack, so the pointer holds
    // until the click outside.
    FloatWgtStackBase* stack = stackOf(w.row);
    QTRY_VERIFY(stack->expressionEditor()->hasFocus());
    QVERIFY(selector->isChecked());
    QCOMPARE(strict->count(), 0);
    QTest::keyClicks(stack->expressionEditor(), "Depth / 2");
    QVERIFY(w.closeByClickOutside());
    // The switch and the typing together count as one edit.
    QCOMPARE(strict->count(), 1);
    QCOMPARE(w.row->getValue(), QStringLiteral("Depth / 2"));
    QCOMPARE(w.row->display()->text(), QStringLiteral("Depth / 2"));
    // The selector is only hidden when the edit ends, and the next edit shows its mode through the
    // same object.
    QVERIFY(!selector->isVisible());

    // The next edit of the expression opens on the expression editor.
    QVERIFY(w.openByClick());
    QVERIFY(selector->isChecked());
    QVERIFY(stackOf(w.row)->expressionEditor()->hasFocus());
    QVERIFY(w.closeByClickOutside());
    QCOMPARE(w.row->getValue(), QStringLiteral("Depth / 2"));
}

void tst_FloatRows::panelAtRestHoldsNoStack()
{
    ParamPanel panel(nullptr, "panel", QStringLiteral("/WALL:w"));
    ParamMap values;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("Bound %1").arg(i);
        auto* row = new FloatParamWgt(true, &panel, nullptr, QStringLiteral("/WALL:w"), true, true, false,
                                      QStringLiteral("Length"));
        // The panel hands out values by name, so this must match the key used in the map below.
        row->setName(name);
        panel.addParamWgt(row, true);
        values[name] = QString::number(i);
    }
    panel.setState(values);
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));
    // The rows were made with the selector enabled, and still neither it nor the stack exists:
    // both are made when an edit needs them, which keeps a panel of many rows light.
    QVERIFY(panel.findChildren<FloatWgtStackBase*>().isEmpty());
    QVERIFY(panel.findChildren<ValexSelector*>().isEmpty());
    // Each row adds one line that ends in a newline, so 20 rows give 20 of them.
    QCOMPARE(panel.getState().count(QLatin1Char('\n')), 20);
    QVERIFY(panel.getState().contains(QStringLiteral("Bound 7 = 7 [m]\n")));
}

ZEL_TEST_MAIN(tst_FloatRows)
#include "tst_FloatRows.moc"
