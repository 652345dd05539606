/*
 * Drives the float editing widgets as a user would, with real focus changes, key presses and
 * clicks in a shown window. StackWindow builds the surroundings an edit needs: the stack, the
 * selector that still belongs to the edit, and a line edit outside it. A test first calls init,
 * then activate, and only then attaches its signal spies, so that set-up is not counted. The
 * data-driven tests cover units, ranges and the choice between value and expression; the others
 * cover when an edit counts as complete.
 */
#include "TestMain.h"
#include "SilentEngine.h"

#include <zel/ComboBoxWgt.h>
#include <zel/FloatListWgtStack.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStack.h>
#include <zel/PositionedSlider.h>
#include <zel/SingleLineExpressionEditor.h>
#include <zel/ValexSelector.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <limits>

namespace {

QStringList comboEntries(const ComboBoxWgt& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

// A window holding a stack, the widget after it in the edit (standing in
// for the row's selector) and a widget outside the edit.
struct StackWindow
{
    // Declared first because the widgets below are created with it as parent while the members are
    // initialised in order. It also owns them, directly or through row, so the raw pointers must
    // not be deleted here.
    QWidget window;
    QWidget* row = new QWidget(&window);
    FloatWgtStack* stack = new FloatWgtStack(row, "stack");
    ValexSelector* next = new ValexSelector(&window, "selector");
    QLineEdit* outside = new QLineEdit(&window);

    // The widgets are created in the order stack, selector, outside, and Tab follows that order.
    // The "tab,tab,tab" path of editCompletion depends on it.
    StackWindow()
    {
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->addWidget(stack);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        layout->addWidget(next);
        layout->addWidget(outside);
        // StrongFocus lets the selector take the focus by Tab as well as by click, which the Tab
        // paths need.
        next->setFocusPolicy(Qt::StrongFocus);
        window.resize(320, 200);
    }

    // Sets a range of 0 to 2 metres and names the selector as the widget that follows in the edit.
    // The edit signals are connected only after initEdit; the initEdit test leaves that step out
    // because it only reads the resulting state.
    void init(const QString& quantityType, bool showSlider = true)
    {
        stack->initEdit(quantityType, QString(), {}, QStringLiteral("0 [m]"), QStringLiteral("2 [m]"), nullptr,
                        true, false, showSlider, true, false, next, false);
        stack->connectEditSignals();
    }

    // hasFocus is true only in the active window, so a test that depends on focus must verify this
    // result before it goes on.
    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // Does not check that the focus has moved. Callers wait for that themselves, because the
    // effect may arrive later.
    bool click(QWidget* widget)
    {
        const QPoint centre = widget->rect().center();
        QTest::mouseMove(widget, centre);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }
};

} // namespace

class tst_FloatStacks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the engine is registered before any stack
    // is created.
    void initTestCase() { SilentEngine::ensureRegistered(); }
    void initEdit_data();
    void initEdit();
    void otherUnitKeepsNumberAndReconvertsRange();
    void setValue_data();
    void setValue();
    void listValue_data();
    void listValue();
    void editCompletion_data();
    void editCompletion();
    void expressionPopupDoesNotComplete();
    void sliderBelongsToStackAgainAfterEdit();
};

void tst_FloatStacks::initEdit_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<bool>("valueShown");

    const float big = std::numeric_limits<float>::max();
    const QStringList lengths{"m", "cm", "mm", "micron", "km", "in", "ft", "yd", "mile"};
    QTest::newRow("ordinary, preferred unit") << "Length" << "" << lengths << "m" << 0.0f << 2.0f << true;
    // The range is given in metres and converted to the chosen unit: 2 [m] becomes 2000 in mm.
    QTest::newRow("ordinary, given unit") << "Length" << "mm" << lengths << "mm" << 0.0f << 2000.0f << true;
    // A speed unit cannot be converted from metres, so the expected maximum stays at the plain
    // number 2. The unit itself is added at the end of the list.
    QTest::newRow("unit outside the list is added")
        << "Length" << "m s^-1" << (lengths + QStringList{"m s^-1"}) << "m s^-1" << 0.0f << 2.0f << true;
    // The text after the __DYNAMIC__ prefix becomes the only unit. The range passed in is not
    // applied: the limits are the largest negative and positive float.
    QTest::newRow("dynamic") << "__DYNAMIC__m s^-1" << "" << QStringList{"m s^-1"} << "m s^-1" << -big << big
                             << true;
    QTest::newRow("special") << "Dimensionless" << "" << QStringList{} << "" << 0.0f << 2.0f << true;
    // The range columns are only fillers in this row, since the test compares them only when the
    // value editor is shown.
    QTest::newRow("expression") << "Expression" << "" << QStringList{} << "" << 0.0f << 2.0f << false;
}

void tst_FloatStacks::initEdit()
{
    QFETCH(QString, quantityType);
    QFETCH(QString, units);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(bool, valueShown);

    StackWindow w;
    w.stack->initEdit(quantityType, units, {}, "0 [m]", "2 [m]", nullptr, true, false, true, true, false, w.next,
                      false);
    // isVisible also depends on the parents, so the window has to be shown before the visibility
    // checks at the end.
    QVERIFY(w.activate());
    QTEST(comboEntries(*w.stack->unitsCombo()), "entries");
    QTEST(w.stack->getUnits(), "selected");
    if (valueShown) {
        QCOMPARE(w.stack->getValueEditor()->getMinValue(), min);
        QCOMPARE(w.stack->getValueEditor()->getMaxValue(), max);
    }
    // Exactly one of the two editors is visible: the expression editor must be hidden whenever the
    // value with its unit is shown.
    QCOMPARE(w.stack->getValueUnitWgt()->isVisible(), valueShown);
    QCOMPARE(w.stack->expressionEditor()->isVisible(), !valueShown);
}

void tst_FloatStacks::otherUnitKeepsNumberAndReconvertsRange()
{
    StackWindow w;
    w.init("Length");
    QVERIFY(w.activate());
    w.stack->setValue("1.5 [m]");
    // Created after setValue so that only the change of unit is counted.
    QSignalSpy changes(w.stack, &FloatWgtStackBase::valueChange);

    ComboBoxWgt* combo = w.stack->unitsCombo();
    combo->setFocus(Qt::TabFocusReason);
    QVERIFY(zel::test::waitFor([&] { return combo->hasFocus(); }));
    QTest::keyClick(combo, Qt::Key_Down); // "m" -> "cm"
    QCOMPARE(combo->currentText(), QStringLiteral("cm"));
    QCOMPARE(changes.count(), 1);
    // The number is kept and only the unit changes: 1.5 [m] becomes 1.5 [cm], not 150 [cm]. The
    // range keeps its physical meaning instead, so the upper limit of 2 m becomes 200.
    QCOMPARE(w.stack->getValue(), QStringLiteral("1.5 [cm]"));
    QCOMPARE(w.stack->getValueEditor()->getMaxValue(), 200.0f);
    QCOMPARE(combo->toolTip(), QStringLiteral("cm"));
}

void tst_FloatStacks::setValue_data()
{
    QTest::addColumn<QString>("quantityType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expression");

    // A float near this size moves in steps of 0.125, so 1234567.89 would turn into 1234567.875.
    // Getting the same text back requires that an untouched value is not rebuilt from the float.
    QTest::newRow("untouched text with units comes back exactly")
        << "Length" << "1234567.89 [mm]" << "1234567.89 [mm]" << "";
    QTest::newRow("plain number keeps the units") << "Length" << "42" << "42 [m]" << "";
    QTest::newRow("unit of the list selected") << "Length" << "3 [ft]" << "3 [ft]" << "";
    QTest::newRow("expression") << "Length" << "2*x + 1" << "" << "2*x + 1";
    // A text goes either to the value or to the expression, and the other getter then returns an
    // empty string. A comma-separated list cannot be a single value and so ends up as an
    // expression.
    QTest::newRow("list is no single value") << "Length" << "1 [m], 2 [s]" << "" << "1 [m], 2 [s]";
    QTest::newRow("without units") << "Dimensionless" << "0.25" << "0.25" << "";
}

void tst_FloatStacks::setValue()
{
    QFETCH(QString, quantityType);
    QFETCH(QString, value);

    StackWindow w;
    w.init(quantityType);
    w.stack->setValue(value);
    QTEST(w.stack->getValue(), "shown");
    QTEST(w.stack->getExpression(), "expression");
}

void tst_FloatStacks::listValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expression");

    // "2*1.5" typed into the editor means two times the entry 1.5. The result repeats it and gives
    // each entry the unit of the value set before.
    QTest::newRow("repeat form expanded, each with units") << "1 [m]" << "2*1.5" << "1.5 [m], 1.5 [m]" << "";
    QTest::newRow("list with common units") << "1 [mm], 2 [mm]" << "" << "1 [mm], 2 [mm]" << "";
    // Only the last entry carries a unit here, so the text is not read as a list of values but
    // kept whole as an expression.
    QTest::newRow("one units part for the list is an expression") << "1, 2 [m]" << "" << "" << "1, 2 [m]";
}

void tst_FloatStacks::listValue()
{
    QFETCH(QString, value);
    QFETCH(QString, typed);

    QWidget window;
    auto* stack = new FloatListWgtStack(&window, "list", false);
    stack->initEdit("Length", "", {}, "0 [m]", "10 [m]", nullptr, true, false, false, false, false, nullptr, false);
    stack->setValue(value);
    if (!typed.isEmpty())
        stack->getValueEditor()->setText(typed);
    if (!value.contains("], "))
        QTEST(stack->getExpression(), "expression");
    if (stack->getExpression().isEmpty())
        QTEST(stack->getValue(), "result");
}

// Where the focus goes from the value editor, and whether that ends the edit.
void tst_FloatStacks::editCompletion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("completions");

    QTest::newRow("tab to the units combo") << "tab" << 0;
    QTest::newRow("tab on to the selector") << "tab,tab" << 0;
    QTest::newRow("click on the slider") << "slider" << 0;
    QTest::newRow("click outside") << "outside" << 1;
    // The edit ends at the first click outside. Going back to the editor and out again without
    // changing anything must not announce a second completion.
    QTest::newRow("click outside, then back and out again") << "outside,value,outside" << 1;
    QTest::newRow("tab through to the outside") << "tab,tab,tab" << 1;
}

void tst_FloatStacks::editCompletion()
{
    QFETCH(QString, path);

    StackWindow w;
    w.init("Length");
    QVERIFY(w.activate());
    QSignalSpy complete(w.stack, &FloatWgtStackBase::floatEditComplete);
    FloatValueEditorBase* editor = w.stack->getValueEditor();
    w.click(editor);
    QVERIFY(zel::test::waitFor([&] { return editor->hasFocus(); }));

    for (const QString& step : path.split(',')) {
        // Remembered before the step, because the wait at the end of the loop looks for any change
        // away from this widget. A step that leaves the focus where it was therefore fails the
        // test.
        QWidget* before = QApplication::focusWidget();
        if (step == "tab") {
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (step == "slider") {
            // The slider need not be visible at the moment the editor gets the focus, and a click
            // on a hidden widget would miss it.
            QVERIFY(zel::test::waitFor([&] { return w.stack->slider()->isVisible(); }));
            w.click(w.stack->slider());
        } else if (step == "outside") {
            w.click(w.outside);
        } else if (step == "value") {
            w.click(editor);
        }
        QVERIFY2(zel::test::waitFor([&] { return QApplication::focusWidget() != before; }), qPrintable(step));
    }
    // Lets pending events run before counting. Without it, a completion posted late could go
    // unnoticed in the rows that expect 0.
    QCoreApplication::processEvents();
    QTEST(complete.count(), "completions");
}

void tst_FloatStacks::expressionPopupDoesNotComplete()
{
    StackWindow w;
    w.init("Expression");
    QVERIFY(w.activate());
    QSignalSpy complete(w.stack, &FloatWgtStackBase::floatEditComplete);
    SingleLineExpressionEditor* editor = w.stack->expressionEditor();
    QSignalSpy popup(editor, &SingleLineExpressionEditor::popupActive);
    w.click(editor);
    QVERIFY(zel::test::waitFor([&] { return editor->hasFocus(); }));

    // While the menu runs, one of its actions opens another window, which
    // takes the focus from the editor; then the menu closes.
    int duringMenu = -1;
    QWidget other;
    // The context menu runs its own event loop inside sendEvent, so this step is queued beforehand
    // and runs while the menu is open. A failed QVERIFY only leaves the lambda; duringMenu then
    // stays at -1 and the comparison with 0 after sendEvent fails.
    QTimer::singleShot(0, [&] {
        QVERIFY(zel::test::waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        other.show();
        other.activateWindow();
        QVERIFY(zel::test::waitForWindowActive(&other));
        QVERIFY(!editor->hasFocus());
        // The focus has already left the editor here. The count must still be 0, because a focus
        // loss during the menu does not end the edit.
        duringMenu = complete.count();
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        other.hide();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, editor->rect().center(),
                                editor->mapToGlobal(editor->rect().center()));
    QApplication::sendEvent(editor, &menuEvent);
    QCOMPARE(duringMenu, 0);
    // One signal when the menu opens, with true, and one when it closes, with false. A missing
    // second one would leave the edit marked as being in a menu.
    QCOMPARE(popup.count(), 2);
    QCOMPARE(popup.at(0).at(0).toBool(), true);
    QCOMPARE(popup.at(1).at(0).toBool(), false);

    // Once it has closed, leaving the editor ends the edit.
    QVERIFY(w.activate());
    w.click(editor);
    QVERIFY2(zel::test::waitFor([&] { return editor->hasFocus(); }),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none")));
    w.click(w.outside);
    QVERIFY(zel::test::waitFor([&] { return complete.count() == 1; }));
}

void tst_FloatStacks::sliderBelongsToStackAgainAfterEdit()
{
    StackWindow w;
    w.init("Length");
    QVERIFY(w.activate());
    // During set-up the slider is moved from the stack to the top-level window. The last line
    // checks that completing the edit gives it back to the stack.
    QCOMPARE(w.stack->slider()->parentWidget(), &w.window);
    QSignalSpy complete(w.stack, &FloatWgtStackBase::floatEditComplete);
    w.click(w.stack->getValueEditor());
    QVERIFY(zel::test::waitFor([&] { return w.stack->getValueEditor()->hasFocus(); }));
    w.click(w.outside);
    // The parent is compared only after the completion has arrived, as the click alone does not
    // guarantee that the edit has ended.
    QVERIFY(zel::test::waitFor([&] { return complete.count() == 1; }));
    QCOMPARE(w.stack->slider()->parentWidget(), w.stack);
}

ZEL_TEST_MAIN(tst_FloatStacks)
#include "tst_FloatStacks.moc"
