/*
 * Builds single rows of two kinds, a check box and a set of radio buttons, and checks both what
 * they report and how often they signal. Three signals recur: a value change, the strict change
 * with path and value, and the state as a "name = value" line. The spies are attached just before
 * the step under test or cleared between steps, because the exact counts matter: a new value set
 * by code can signal differently from a click. Tests with mouse clicks or layout checks show the
 * row and wait for its window first, since positions and visibility mean little before that.
 */
#include "TestMain.h"

// Logical and radio-button rows: the texts they accept, what they report, and
// the signals a change sends, from the user (real clicks) or from setValue.
#include "ParamFixtures.h"

#include <zel/RadioButtonParamWgt.h>
#include <zel/SimpleLogicalParamWgt.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QtTest>

namespace {

// Each pair holds the value text the row reports and the label its button shows. The position is
// the button's id, so "GMRES" is button 1.
const RadioButtonParamWgt::Items s_methods{{"CG", "Conjugate gradients (fast)"},
                                          {"GMRES", "Generalised minimal residual"},
                                          {"DIRECT", "Direct solver"}};

} // namespace

class tst_ChoiceRows : public QObject
{
    Q_OBJECT

private slots:
    void logicalTexts_data();
    void logicalTexts();
    void logicalSignals();
    void logicalClickedByTheUser();

    void radioReportsValueTexts();
    void radioClickedByTheUser();
    void radioUnknownValue();
    void radioButtonLabel();
    void radioCaption();
    void radioLayouts_data();
    void radioLayouts();
};

void tst_ChoiceRows::logicalTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");

    for (const char* truth : {"On", "ON", "on", "true", "TRUE", "t", "Yes", "y", "1"})
        QTest::addRow("%s", truth) << truth << true;
    // These texts read as Off rather than being refused, even "2" and "enabled". The quotes in the
    // row name keep the row of the empty text recognisable.
    for (const char* other : {"Off", "false", "no", "0", "2", "enabled", ""})
        QTest::addRow("\"%s\"", other) << other << false;
}

void tst_ChoiceRows::logicalTexts()
{
    QFETCH(QString, value);
    QFETCH(bool, checked);
    // Each text is tried from both starting states. From Off alone, a row that simply ignored
    // "enabled" would pass too; from On it would stay checked and fail.
    for (const bool before : {false, true}) {
        SimpleLogicalParamWgt row(nullptr, "Visible", "/OBJ:o");
        row.setValue(before ? "On" : "Off");
        row.setValue(value);
        QCOMPARE(row.isChecked(), checked);
        // The accepted spelling is not kept: "t" or "1" is reported as "On".
        QCOMPARE(row.getValue(), checked ? QStringLiteral("On") : QStringLiteral("Off"));
        QCOMPARE(row.getState(), QStringLiteral("Visible = %1\n").arg(row.getValue()));
    }
}

void tst_ChoiceRows::logicalSignals()
{
    SimpleLogicalParamWgt row(nullptr, "Visible", "/OBJ:o");
    QCOMPARE(row.checkBox()->objectName(), QStringLiteral("Logical Param Wgt Checkbox"));
    QCOMPARE(row.checkBox()->text(), QStringLiteral("Visible"));
    QCOMPARE(row.checkBox()->focusPolicy(), Qt::StrongFocus);
    // valueChanged has several signatures, so each spy has to name the one it means.
    QSignalSpy toggled(&row, qOverload<bool>(&SimpleLogicalParamWgt::valueChanged));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);

    // The value it has: valueChanged(bool) once all the same, and the strict change with it.
    row.setValue("Off");
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), false);
    QCOMPARE(strict.count(), 1);
    // The box did not change, so no state is sent, although the two value signals are.
    QCOMPARE(states.count(), 0);

    // A new value: the box's toggle and the explicit one.
    toggled.clear();
    strict.clear();
    row.setValue("yes");
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(strict.count(), 2);
    QCOMPARE(strict.at(0).at(0).toString(), QStringLiteral("/OBJ:o/Visible"));
    QCOMPARE(strict.at(0).at(1).toString(), QStringLiteral("On"));
    // One state against two value changes: the unchanged value above brought none with the
    // explicit signal, so this one belongs to the toggle.
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Visible = On\n"));

    // A disabled row sends no strict change.
    strict.clear();
    row.setEnabled(false);
    row.setValue("Off");
    QCOMPARE(strict.count(), 0);

    row.setLabel("Shown");
    QCOMPARE(row.checkBox()->text(), QStringLiteral("Shown"));
}

void tst_ChoiceRows::logicalClickedByTheUser()
{
    SimpleLogicalParamWgt row(nullptr, "Visible", "/OBJ:o");
    row.show();
    QVERIFY(zel::test::waitForWindowExposed(&row));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    QTest::mouseClick(row.checkBox(), Qt::LeftButton);
    QVERIFY(row.isChecked());
    // A click gives one strict change where setValue with a new value gives two, because only the
    // box's toggle takes part.
    QCOMPARE(strict.count(), 1);
    QCOMPARE(states.count(), 1);
    QTest::keyClick(row.checkBox(), Qt::Key_Space);
    QVERIFY(!row.isChecked());
    // The spies were not cleared after the click, so the key press is the second entry, at index
    // 1.
    QCOMPARE(strict.count(), 2);
    QCOMPARE(strict.at(1).at(1).toString(), QStringLiteral("Off"));
}

void tst_ChoiceRows::radioReportsValueTexts()
{
    RadioButtonParamWgt row(s_methods, nullptr, "Method", "/OBJ:o");
    QCOMPARE(row.getValue(), QStringLiteral("CG")); // the first starts checked
    QCOMPARE(row.button(1)->text(), QStringLiteral("Generalised minimal residual"));
    QSignalSpy changed(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    row.setValue("DIRECT");
    QVERIFY(row.button(2)->isChecked());
    QCOMPARE(row.getState(), QStringLiteral("Method = DIRECT\n"));
    // Going from "CG" to "DIRECT" switches one button off and another on, yet counts as one
    // change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(strict.count(), 1);
    row.setValue("direct"); // value texts match exactly
    // "direct" matches no item, and the earlier choice does not stay either: the row is left
    // without a value.
    QCOMPARE(row.getValue(), QString());

    // Built from plain texts, where each one serves as both label and value.
    RadioButtonParamWgt plain(QStringList{"Low", "High"}, nullptr, "Level", "/OBJ:o");
    QCOMPARE(plain.button(1)->text(), QStringLiteral("High"));
    plain.setValue("High");
    QCOMPARE(plain.getState(), QStringLiteral("Level = High\n"));

    RadioButtonParamWgt none(QStringList(), nullptr, "Nothing", "/OBJ:o");
    QCOMPARE(none.getValue(), QString());
    // Without a value the state is empty altogether, not a "Nothing = " line with the value left
    // blank.
    QCOMPARE(none.getState(), QString());
}

void tst_ChoiceRows::radioClickedByTheUser()
{
    RadioButtonParamWgt row(s_methods, nullptr, "Method", "/OBJ:o");
    row.show();
    QVERIFY(zel::test::waitForWindowExposed(&row));
    QSignalSpy changed(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    QTest::mouseClick(row.button(1), Qt::LeftButton);
    QCOMPARE(row.getValue(), QStringLiteral("GMRES"));
    // The click also unchecks "CG"; a count of one shows that the button losing its mark sends
    // nothing of its own.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("GMRES"));
    QCOMPARE(strict.count(), 1);
    QCOMPARE(strict.at(0).at(1).toString(), QStringLiteral("GMRES"));
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Method = GMRES\n"));
}

// A value no button has: no button checked, no value reported, no change announced.
void tst_ChoiceRows::radioUnknownValue()
{
    RadioButtonParamWgt row(s_methods, nullptr, "Method", "/OBJ:o");
    // Moves away from the button that starts checked, so the unknown value has a real choice to
    // clear.
    row.setValue("GMRES");
    QSignalSpy changed(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    row.setValue("MULTIGRID");
    for (int id = 0; id < 3; ++id)
        QVERIFY(!row.button(id)->isChecked());
    QCOMPARE(row.getValue(), QString());
    QCOMPARE(row.getState(), QString());
    // The map form has to agree with the text form: no entry at all, rather than one with an empty
    // value.
    ParamMap map;
    row.getState(map);
    QVERIFY(map.empty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(strict.count(), 0);

    // The buttons stay exclusive.
    row.show();
    QVERIFY(zel::test::waitForWindowExposed(&row));
    // Qt does not let the checked button of an exclusive set simply be unchecked, so clearing them
    // all needs a way around that rule. Two clicks show that the rule holds again: without it,
    // button 0 would stay checked beside button 2.
    QTest::mouseClick(row.button(0), Qt::LeftButton);
    QTest::mouseClick(row.button(2), Qt::LeftButton);
    QVERIFY(!row.button(0)->isChecked());
    QCOMPARE(row.getValue(), QStringLiteral("DIRECT"));
}

void tst_ChoiceRows::radioButtonLabel()
{
    RadioButtonParamWgt row(s_methods, nullptr, "Method", "/OBJ:o");
    row.setButtonLabel(2, "Direct (needs memory)");
    QCOMPARE(row.button(2)->text(), QStringLiteral("Direct (needs memory)"));
    // Valid ids here are 0 to 2; 3 and -1 lie just outside at either end and must change nothing.
    row.setButtonLabel(3, "nothing");
    row.setButtonLabel(-1, "nothing");
    row.setValue("DIRECT");
    QCOMPARE(row.getValue(), QStringLiteral("DIRECT")); // value texts never change
}

void tst_ChoiceRows::radioCaption()
{
    RadioButtonParamWgt unnamed(s_methods, nullptr, nullptr, "/OBJ:o");
    unnamed.show();
    // isVisible is true only if the parents are shown as well, so without this wait the checks for
    // a hidden caption would prove nothing.
    QVERIFY(zel::test::waitForWindowExposed(&unnamed));
    // findChild returns hidden widgets too: with no name given, the caption exists but is not
    // shown.
    QLabel* caption = unnamed.findChild<QLabel*>();
    QVERIFY(caption);
    QVERIFY(!caption->isVisible());
    unnamed.setLabel("Method");
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("Method"));
    unnamed.setLabel(QString());
    QVERIFY(!caption->isVisible());

    RadioButtonParamWgt named(s_methods, nullptr, "Method", "/OBJ:o");
    named.show();
    QVERIFY(zel::test::waitForWindowExposed(&named));
    QVERIFY(named.findChild<QLabel*>()->isVisible());
}

void tst_ChoiceRows::radioLayouts_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("grouped");
    QTest::newRow("row") << false << false;
    QTest::newRow("column") << true << false;
    QTest::newRow("framed row") << false << true;
    QTest::newRow("framed column") << true << true;
}

void tst_ChoiceRows::radioLayouts()
{
    QFETCH(bool, vertical);
    QFETCH(bool, grouped);
    RadioButtonParamWgt row(s_methods, nullptr, "Method", "/OBJ:o", vertical, grouped);
    row.show();
    QVERIFY(zel::test::waitForWindowExposed(&row));
    QCOMPARE(row.layout()->contentsMargins(), QMargins(4, 4, 4, 4));
    QWidget* box = row.findChild<QGroupBox*>();
    QCOMPARE(box != nullptr, grouped);
    QCOMPARE(row.button(0)->parentWidget(), grouped ? box : static_cast<QWidget*>(&row));
    // A framed button's own position is relative to the frame. Mapping its top left corner to the
    // row makes the numbers comparable in all four layouts.
    const QPoint first = row.button(0)->mapTo(&row, QPoint());
    const QPoint second = row.button(1)->mapTo(&row, QPoint());
    // Buttons in a column share x and differ in y; in a row it is the other way round.
    QCOMPARE(first.x() == second.x(), vertical);
    QCOMPARE(first.y() == second.y(), !vertical);
    const QPoint caption = row.findChild<QLabel*>()->mapTo(&row, QPoint());
    // The caption's place is checked only without a frame: above the buttons in a column, to their
    // left in a row.
    QVERIFY(grouped || (vertical ? caption.y() < first.y() : caption.x() < first.x()));
}

ZEL_TEST_MAIN(tst_ChoiceRows)
#include "tst_ChoiceRows.moc"
