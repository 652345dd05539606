/*
 * Sends picks to the row through its base class and checks what they do to the value, the list of
 * choices, the signals and the text shown. A second test moves the focus into the row by keyboard
 * and reads from a recording handler whether picking was switched on. The store is made before the
 * first test and released after the last, so it exists whenever a row does.
 */
#include "TestMain.h"

// The picking combo: how picked object paths merge into its value and its
// choices, and picking switched on when the row gains the focus.
#include "../params/ParamFixtures.h"

#include <zel/PickingComboParamWgt.h>
#include <zel/ValidatedComboBoxWgt.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class tst_PickingComboParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pickMerge_data();
    void pickMerge();
    void pickingOnFocus_data();
    void pickingOnFocus();

private:
    std::unique_ptr<TestStore> m_store;
};

// The framework's interface, as the application's pick handler holds the row.
void pick(ParamWgt* row, const QString& paths, bool toggle)
{
    // No expected result depends on the point; only the paths and the toggle flag matter to these
    // tests.
    float point[3] = {1.f, 2.f, 3.f};
    row->setPickedValue(point, paths, toggle);
}

void tst_PickingComboParamWgt::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_PickingComboParamWgt::cleanupTestCase()
{
    m_store.reset();
}

void tst_PickingComboParamWgt::pickMerge_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<QString>("value");  // before the pick
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("choices"); // after the pick
    // The number of list updates, one for each path not yet among the choices. It is also the
    // number of new entries on top of the list.
    QTest::addColumn<int>("listSets");

    // Must match the list that pickMerge() gives the row before the pick.
    const QStringList abg{"alpha", "beta", "gamma"};
    // Of "delta,zeta" only delta is used: it becomes the value and goes on top of the choices,
    // while zeta is dropped.
    QTest::newRow("single: only the first path, new on top")
        << false << "alpha" << "delta,zeta" << false << "delta" << QStringList{"delta", "alpha", "beta", "gamma"} << 1;
    QTest::newRow("single: a known path") << false << "alpha" << "beta" << true << "beta" << QStringList{"alpha", "beta", "gamma"} << 0;
    QTest::newRow("multiple: toggled in, in list order")
        << true << "alpha" << "beta" << true << "alpha,beta" << abg << 0;
    // The value follows the list, not the order of picking: alpha is picked after gamma but comes
    // out first.
    QTest::newRow("multiple: toggled in before") << true << "gamma" << "alpha" << true << "alpha,gamma" << abg << 0;
    QTest::newRow("multiple: toggled out") << true << "alpha,beta" << "alpha" << true << "beta" << abg << 0;
    QTest::newRow("multiple: last one toggled out") << true << "beta" << "beta" << true << "" << abg << 0;
    // Zeta enters the list above alpha, so in list order it also precedes beta in the value.
    QTest::newRow("multiple: new path toggled in on top")
        << true << "beta" << "zeta" << true << "zeta,beta" << QStringList{"zeta", "alpha", "beta", "gamma"} << 1;
    QTest::newRow("multiple: picked objects replace the selection")
        << true << "alpha" << "gamma,beta" << false << "beta,gamma" << abg << 0;
    // Toggling works for one path at a time. With two paths the flag has no effect, and alpha is
    // deselected.
    QTest::newRow("multiple: several paths with toggle replace")
        << true << "alpha" << "beta,gamma" << true << "beta,gamma" << abg << 0;
    // Alpha is known and keeps its place; eta and zeta are new, are sorted and go on top. The
    // value in list order is then eta, zeta, alpha. Beta drops out because the pick replaces the
    // selection, and two new paths mean two list updates.
    QTest::newRow("multiple: new paths first, ascending, first on top")
        << true << "beta" << "alpha,zeta,eta" << false << "eta,zeta,alpha"
        << QStringList{"eta", "zeta", "alpha", "beta", "gamma"} << 2;
    QTest::newRow("no path: nothing happens") << true << "alpha" << "" << false << "alpha" << abg << 0;
    QTest::newRow("empty parts name no object") << false << "alpha" << " , " << false << "alpha" << abg << 0;
}

void tst_PickingComboParamWgt::pickMerge()
{
    QFETCH(bool, multiSelect);
    QFETCH(QString, value);
    QFETCH(QString, picked);
    QFETCH(bool, toggle);
    QFETCH(QString, expected);
    QFETCH(QStringList, choices);
    QFETCH(int, listSets);

    QWidget window;
    auto* row = new PickingComboParamWgt(multiSelect, &window, "Parts", QStringLiteral("/VIEW:v"), false, false);
    (new QVBoxLayout(&window))->addWidget(row);
    window.show();
    row->setValueList({"alpha", "beta", "gamma"});
    row->setValue(value);
    auto* combo = row->findChild<ValidatedComboBoxWgt*>();
    // Waits until the start value is shown before the spies are attached, so that a late update of
    // the combo is not counted as an effect of the pick.
    QTRY_COMPARE(combo->currentText(), value);
    QSignalSpy listSet(row, &ComboParamWgt::valueListSet);
    QSignalSpy changed(row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(row, &ParamWgt::stateChanged);

    pick(row, picked, toggle);
    QCOMPARE(row->getValue(), expected);
    QCOMPARE(row->getValueList(), choices);
    QCOMPARE(listSet.count(), listSets);
    // Compares only the new entries at the top of the last list sent. For eta and zeta that is the
    // first two.
    if (listSets > 0)
        QCOMPARE(listSet.last().at(0).toStringList().mid(0, listSets), choices.mid(0, listSets));
    // The signal must come exactly when the value differs: picking nothing from "alpha" leaves it
    // silent.
    QCOMPARE(changed.isEmpty(), expected == value);
    if (!changed.isEmpty())
        QCOMPARE(changed.last().at(0).toString(), expected);
    QCOMPARE(states.count(), expected == value ? 0 : 1); // a pick is the user's choice
    // The state is the label, the value and a line end, such as "Parts = beta". When the last path
    // is toggled out, the state is empty rather than a label without a value.
    if (!states.isEmpty())
        QCOMPARE(states.last().at(0).toString(), expected.isEmpty() ? QString() : "Parts = " + expected + '\n');
    QTRY_COMPARE(combo->currentText(), expected); // shown too
}

void tst_PickingComboParamWgt::pickingOnFocus_data()
{
    QTest::addColumn<bool>("pickOnFocus");
    QTest::newRow("picks on focus") << true;
    QTest::newRow("does not pick on focus") << false;
}

void tst_PickingComboParamWgt::pickingOnFocus()
{
    QFETCH(bool, pickOnFocus);
    // Declared before the window that holds the row, so it is still there when the row is
    // destroyed.
    TestWindow mainWindow;
    auto* handler = new RecordingPickHandler; // the window owns it
    mainWindow.setPickHandler(handler);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* row = new PickingComboParamWgt(false, &window, "Part", QStringLiteral("/VIEW:v"), true, pickOnFocus);
    layout->addWidget(before);
    layout->addWidget(row);
    window.show();
    QVERIFY(zel::test::waitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QLineEdit* text = row->findChild<ValidatedComboBoxWgt*>()->lineEdit();
    // Taken while the focus is still in the other field, as the colour to compare with later.
    const QColor normal = text->palette().color(QPalette::Base);

    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(row->findChild<ValidatedComboBoxWgt*>()->hasFocus());
    if (pickOnFocus) {
        // The order counts: picking is made active first, then the handler is told which row wants
        // it, by the view path followed by the row's label.
        QCOMPARE(handler->calls, (QStringList{"active 1", "notify /VIEW:v/Part 1"}));
        QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));
        pick(row, QStringLiteral("/PART:wall"), false); // what the handler then delivers
        QCOMPARE(row->getValue(), QStringLiteral("/PART:wall"));
    } else {
        // Without the option, gaining the focus must leave both the handler and the background
        // colour untouched.
        QVERIFY(handler->calls.isEmpty());
        QCOMPARE(text->palette().color(QPalette::Base), normal);
    }
}

ZEL_TEST_MAIN(tst_PickingComboParamWgt)
#include "tst_PickingComboParamWgt.moc"
