/*
 * Drives a TwoListComboParamWgt row as a user would and compares its drop-down, its merged list
 * and the signals it sends. Each case of choosing() puts the row in a shown window, presses its
 * button and lets a ModalAnswerer run the functor built by answer() inside the dialog; the functor
 * fills a DialogSeen, which is checked once the click has returned. shownChoices() reads the
 * drop-down and getSecondValueList() the merged list, so the two can be told apart. The first list
 * is set before the second, because a different first list discards the second.
 */
#include "TestMain.h"

// The two-list combo: the second list hidden from the drop-down, what its
// locator dialog is given, what an accepted, an empty and a cancelled choice
// do (the dialog answered through real clicks), and a new first list.
#include "ModalAnswerer.h"
#include "TestApplication.h"

#include <zel/ComboParamWgtData.h>
#include <zel/TwoListComboParamWgt.h>
#include <zel/ValidatedComboBoxWgt.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// What the dialog showed when it came up.
struct DialogSeen
{
    QStringList entries;
    QStringList preselected;
    // True only for ExtendedSelection; choosing() expects it to equal the row's multiSelect flag.
    bool extended = false;
};

// Reads the combo box child itself, not the row's getters, so an entry that should stay hidden
// from the drop-down would show up here.
QStringList shownChoices(const TwoListComboParamWgt* row)
{
    auto* combo = row->findChild<ValidatedComboBoxWgt*>();
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Selects the rows with these texts through clicks (Ctrl for every one after
// the first), or clears the selection when there are none, then presses the button.
ModalAnswerer::Action answer(DialogSeen& seen, const QStringList& choose, const QString& button)
{
    // The functor runs later, when the dialog is up: seen is captured by reference and must still
    // be alive then, while the choices and the button name are copied.
    return [&seen, choose, button](QWidget* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("Location"));
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            seen.entries << model->index(row, 0).data().toString();
        // Read before the clicks below replace the selection.
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            seen.preselected << index.data().toString();
        seen.extended = view->selectionMode() == QAbstractItemView::ExtendedSelection;
        if (choose.isEmpty())
            view->clearSelection();
        // A plain click replaces the preselection and Ctrl adds to it: with north and south
        // preselected, the click on east leaves only east, and the Ctrl click on west gives both.
        // Rows are found by their position in seen.entries, so that list has to be filled first.
        for (int i = 0; i < choose.size(); ++i) {
            const QModelIndex index = model->index(seen.entries.indexOf(choose.at(i)), 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              view->visualRect(index).center());
        }
        ModalAnswerer::clickButton(button)(dialog);
    };
}

} // namespace

class tst_TwoListComboParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void secondListHiddenFromDropDown();
    void choosing_data();
    void choosing();
    void newFirstListDropsSecond();

private:
    // Lives from initTestCase() to cleanupTestCase(), so one store serves all the cases.
    std::unique_ptr<TestStore> m_store;
};

void tst_TwoListComboParamWgt::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_TwoListComboParamWgt::cleanupTestCase()
{
    m_store.reset();
}

void tst_TwoListComboParamWgt::secondListHiddenFromDropDown()
{
    TwoListComboParamWgt row(false, nullptr, "Location", QStringLiteral("/PLANE:p"), false, false);
    row.setValueList({"north", "south"});
    // "south" is in both lists; the merged list keeps it once, in its first-list place, which
    // gives four entries and not five.
    row.setSecondValueList({"south", "east", "west"});
    QCOMPARE(shownChoices(&row), (QStringList{"north", "south"}));
    QCOMPARE(row.getSecondValueList(), (QStringList{"north", "south", "east", "west"}));
    row.setSecondValueList({"east", "west"}); // added once only
    QCOMPARE(row.getSecondValueList(), (QStringList{"north", "south", "east", "west"}));

    auto* button = row.findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Select from extended list"));
    // Without a focus policy the button takes no keyboard focus when it is clicked.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    TwoListComboParamWgt multi(true, nullptr, "Locations", QString(), false, false);
    QCOMPARE(multi.findChild<QPushButton*>()->toolTip(), QStringLiteral("Multi-select from extended list"));

    // The composite row of a multiple selection is not offered.
    multi.setValueList({"north", "south"});
    multi.setSecondValueList({"east"});
    // The joined text is in neither list, so the row holds it as an entry of its own, which the
    // merged list must leave out.
    multi.setValue(QStringLiteral("north,south"));
    QTRY_COMPARE(multi.getDisplayValue(), QStringLiteral("north,south"));
    QCOMPARE(multi.getSecondValueList(), (QStringList{"north", "south", "east"}));
}

void tst_TwoListComboParamWgt::choosing_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<QString>("value"); // before
    QTest::addColumn<QStringList>("choose");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("preselected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("taken"); // the choice was taken: selectionChanged

    QTest::newRow("single: east from the second list") << false << "south" << QStringList{"east"} << "ok"
                                                       << QStringList{"south"} << "east" << true;
    QTest::newRow("multiple: two preselected, two chosen")
        << true << "north,south" << QStringList{"east", "west"} << "ok" << QStringList{"north", "south"}
        << "east,west" << true;
    QTest::newRow("cancelled") << false << "south" << QStringList{"east"} << "cancel" << QStringList{"south"}
                               << "south" << false;
    // answer() clears the preselection here, so OK is pressed on an empty selection; the row takes
    // that as no choice and sends no selectionChanged.
    QTest::newRow("OK with nothing chosen") << false << "south" << QStringList{} << "ok" << QStringList{"south"}
                                            << "south" << false;
    // A list holding one empty string is not an empty list: the fifth entry is clicked, so
    // selectionChanged comes although the text stays "south".
    QTest::newRow("an empty entry chosen keeps the text, still taken")
        << false << "south" << QStringList{""} << "ok" << QStringList{"south"} << "south" << true;
}

void tst_TwoListComboParamWgt::choosing()
{
    QFETCH(bool, multiSelect);
    QFETCH(QString, value);
    QFETCH(QStringList, choose);
    QFETCH(QString, button);
    QFETCH(QStringList, preselected);
    QFETCH(QString, expected);
    QFETCH(bool, taken);

    QWidget window;
    auto* row = new TwoListComboParamWgt(multiSelect, &window, "Location", QStringLiteral("/PLANE:p"), false, false);
    row->setLabel(QStringLiteral("Plane location"));
    (new QVBoxLayout(&window))->addWidget(row);
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));
    row->setValueList({"north", "south"});
    row->setSecondValueList({"east", "west", ""});
    row->setValue(value);
    QTRY_COMPARE(row->getDisplayValue(), value);
    // The spies start after the first value has settled, so only what the dialog causes is
    // counted.
    QSignalSpy selections(row, &ComboParamWgt::selectionChanged);
    QSignalSpy changes(row, qOverload<const QString&>(&ParamWgt::valueChanged));

    DialogSeen seen;
    // Has to exist before the click, which returns only when the modal dialog has been closed.
    ModalAnswerer answerer(QStringLiteral("selection dialog"), answer(seen, choose, button));
    QTest::mouseClick(row->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QVERIFY(answerer.wasModal());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Plane location"));
    // The parent is the row and not the window, which is why the search for a leftover dialog at
    // the end looks among the row's children.
    QCOMPARE(answerer.parentSeen(), row);
    QCOMPARE(seen.entries, (QStringList{"north", "south", "east", "west", ""}));
    QCOMPARE(seen.preselected, preselected);
    QCOMPARE(seen.extended, multiSelect);

    QTRY_COMPARE(row->getDisplayValue(), expected);
    QCOMPARE(!selections.isEmpty(), taken);
    QCOMPARE(row->getValue(), expected);
    if (expected != value) {
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().at(0).toString(), expected);
        QCOMPARE(row->getState(), "Location = " + expected + '\n');
        // For "east,west" both names are looked up singly: the joined text alone in the drop-down
        // would not do.
        for (const QString& part : expected.split(','))
            QVERIFY(shownChoices(row).contains(part)); // a value chosen there is offered from then on
    } else {
        // A signal is allowed here, but it must carry the old value.
        QVERIFY(changes.isEmpty() || changes.last().at(0).toString() == value);
    }
    QTRY_VERIFY(row->findChildren<QDialog*>().isEmpty()); // no dialog left behind
}

void tst_TwoListComboParamWgt::newFirstListDropsSecond()
{
    TwoListComboParamWgt row(false, nullptr, "Location", QString(), false, false);
    row.setValueList({"north", "south"});
    row.setSecondValueList({"east"});
    row.setValueList({"north", "south"}); // the same list changes nothing
    QCOMPARE(row.getSecondValueList(), (QStringList{"north", "south", "east"}));
    // Lists are compared by content: the equal one above kept "east", this different one drops it,
    // and a second list set afterwards merges with the new first one.
    row.setValueList({"up", "down"});
    QCOMPARE(row.getSecondValueList(), (QStringList{"up", "down"}));
    row.setSecondValueList({"east"});
    QCOMPARE(row.getSecondValueList(), (QStringList{"up", "down", "east"}));
}

ZEL_TEST_MAIN(tst_TwoListComboParamWgt)
#include "tst_TwoListComboParamWgt.moc"
