/*
 * Checks the list on its own: rows are built straight into it, then alignments, order and signals
 * are read back. A row is made from a parent, its column texts and the row it follows. The list
 * stores column alignments and gives them to rows as they are made, so the order of setting
 * columns, setting alignments and making rows decides what a row gets. Rows belong to the tree
 * they are put in, so the tests do not delete them.
 */
#include "TestMain.h"

// The flat multi-column list: column alignments given to its rows, the Delete
// key and right clicks reported as signals, and the first selected row.
#include <zel/ListWidget.h>
#include <zel/ListWidgetItem.h>

#include <QSignalSpy>
#include <QtTest>

class tst_ListWidget : public QObject
{
    Q_OBJECT

private slots:
    void alignments_data();
    void alignments();
    void rowsInOrderAfterPrecedingRow();
    void childRowTakesListAlignments();
    void deleteKey_data();
    void deleteKey();
    void rightClicks_data();
    void rightClicks();
    void selectedItemIsFirstSelected();
};

namespace {

int alignmentOf(const QTreeWidgetItem* item, int column)
{
    // A column without an alignment returns an invalid QVariant, which toInt() turns into 0; that
    // is the "none" of the expected lists.
    return item->data(column, Qt::TextAlignmentRole).toInt();
}

QStringList columnTexts(const QTreeWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(0);
    return texts;
}

} // namespace

void tst_ListWidget::alignments_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("alignedColumn");
    QTest::addColumn<QList<int>>("expected"); // per column of the row made afterwards (0: none)

    const int right = Qt::AlignRight;
    QTest::newRow("column 3 of 4 right-aligned") << 4 << 3 << QList<int>{0, 0, 0, right};
    QTest::newRow("column 0 right-aligned") << 4 << 0 << QList<int>{right, 0, 0, 0};
    // Alignment for column 3 is set while the list has columns 0 and 1, so neither of them may
    // change.
    QTest::newRow("beyond the columns: stored, not applied") << 2 << 3 << QList<int>{0, 0};
}

void tst_ListWidget::alignments()
{
    QFETCH(int, columns);
    QFETCH(int, alignedColumn);
    QFETCH(QList<int>, expected);

    ListWidget list(nullptr);
    list.setColumnCount(columns);
    auto* before = new ListWidgetItem(&list, {"a", "b", "c", "d"}, nullptr);
    list.setColumnAlignment(alignedColumn, Qt::AlignRight);
    auto* after = new ListWidgetItem(&list, {"a", "b", "c", "d"}, before);
    for (int column = 0; column < columns; ++column) {
        QCOMPARE(alignmentOf(after, column), expected.at(column));
        QCOMPARE(alignmentOf(before, column), 0); // rows made earlier keep theirs
    }
    // Gives an existing row the alignments stored in the list, which it missed by being made
    // before they were set.
    list.assimilateItem(before);
    for (int column = 0; column < columns; ++column)
        QCOMPARE(alignmentOf(before, column), expected.at(column));

    // A stored entry takes effect once the list has the column.
    list.setColumnCount(4);
    auto* wider = new ListWidgetItem(&list, {"a"}, after);
    QCOMPARE(alignmentOf(wider, alignedColumn), int(Qt::AlignRight));
}

void tst_ListWidget::rowsInOrderAfterPrecedingRow()
{
    ListWidget list(nullptr);
    list.setColumnCount(2);
    // A null predecessor puts a row at the top, any other directly below that row. "second"
    // therefore pushes "last" down, and "top" goes above "first".
    auto* first = new ListWidgetItem(&list, {"first", "1"}, nullptr);
    new ListWidgetItem(&list, {"last", "3"}, first);
    new ListWidgetItem(&list, {"second", "2"}, first);
    new ListWidgetItem(&list, {"top", "0"}, nullptr);
    QCOMPARE(columnTexts(list), (QStringList{"top", "first", "second", "last"}));
    QCOMPARE(list.topLevelItem(2)->text(1), QStringLiteral("2"));

    // The copy carries the column texts but belongs to no list, so it can live on the stack.
    const ListWidgetItem copy(*first);
    QCOMPARE(copy.text(1), QStringLiteral("1"));
}

void tst_ListWidget::childRowTakesListAlignments()
{
    ListWidget list(nullptr);
    list.setColumnCount(2);
    list.setColumnAlignment(1, Qt::AlignHCenter);
    auto* parent = new ListWidgetItem(&list, {"parent", "p"}, nullptr);
    // The child is given just its parent row, yet gets the alignment of the list that row is in.
    auto* child = new ListWidgetItem(parent, {"child", "c"}, nullptr);
    QCOMPARE(child->text(1), QStringLiteral("c"));
    QCOMPARE(alignmentOf(child, 1), int(Qt::AlignHCenter));
    QCOMPARE(alignmentOf(child, 0), 0);

    QTreeWidget plain; // under a plain tree widget a row takes no alignment
    plain.setColumnCount(2);
    // The cast picks the constructor that takes a list and makes a row without one; the plain tree
    // then takes ownership of it.
    auto* plainParent = new ListWidgetItem(static_cast<ListWidget*>(nullptr), {"p"}, nullptr);
    plain.addTopLevelItem(plainParent);
    auto* plainChild = new ListWidgetItem(plainParent, {"c", "d"}, nullptr);
    QCOMPARE(alignmentOf(plainChild, 1), 0);
}

void tst_ListWidget::deleteKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("reported");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << true;
    // Modifiers make no difference: the key alone decides.
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << true;
    QTest::newRow("Backspace is no Delete") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << false;
}

void tst_ListWidget::deleteKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, reported);

    ListWidget list(nullptr);
    new ListWidgetItem(&list, {"a"}, nullptr);
    list.show();
    QVERIFY(zel::test::waitForWindowActive(&list));
    QSignalSpy deleted(&list, &ListWidget::deletePressed);
    QTest::keyClick(&list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(deleted.count(), reported ? 1 : 0);

    // Other keys reach the tree view: Down makes the row current.
    QTest::keyClick(&list, Qt::Key_Down);
    // Shows that the list passes on keys it does not report itself.
    QCOMPARE(list.currentItem(), list.topLevelItem(0));
}

void tst_ListWidget::rightClicks_data()
{
    QTest::addColumn<bool>("overRow");
    QTest::newRow("over a row") << true;
    QTest::newRow("over empty space") << false;
}

void tst_ListWidget::rightClicks()
{
    QFETCH(bool, overRow);

    ListWidget list(nullptr);
    list.resize(200, 200);
    auto* row = new ListWidgetItem(&list, {"a"}, nullptr);
    list.show();
    QVERIFY(zel::test::waitForWindowExposed(&list));
    QList<std::pair<QTreeWidgetItem*, QPoint>> clicks;
    connect(&list, &ListWidget::rightClicked, this,
            [&clicks](QTreeWidgetItem* item, const QPoint& at) { clicks.append({item, at}); });

    // The single row is at the top of a list 200 pixels high, so five pixels above the viewport's
    // lower edge is empty space.
    const QPoint pos = overRow ? list.visualItemRect(row).center() : QPoint(100, list.viewport()->height() - 5);
    // Through the window, as the platform delivers a right click: the press opens the context menu.
    const QPoint inWindow = list.viewport()->mapTo(&list, pos);
    QTest::mouseClick(list.windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    // Checked first, because at(0) needs an entry. One press must give one signal.
    QCOMPARE(clicks.count(), 1);
    // Over empty space the signal is still sent, with a null item, so receivers must check for it.
    QCOMPARE(clicks.at(0).first, overRow ? row : nullptr);
    // The reported point is in viewport coordinates, although the click was sent in window
    // coordinates.
    QCOMPARE(clicks.at(0).second, pos);
    QVERIFY(!QApplication::activePopupWidget()); // the list opens no menu of its own
}

void tst_ListWidget::selectedItemIsFirstSelected()
{
    ListWidget list(nullptr);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // An empty list gives null.
    QVERIFY(!list.selectedItem());
    ListWidgetItem* previous = nullptr;
    // Passing the previous row keeps the order a, b, c; a null predecessor each time would turn it
    // round.
    for (const char* text : {"a", "b", "c"})
        previous = new ListWidgetItem(&list, {QString::fromLatin1(text)}, previous);
    // Selected from the bottom up, so row order and selection order differ. The result is compared
    // with Qt's own first entry, not with a fixed row.
    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(0)->setSelected(true);
    QCOMPARE(list.selectedItem(), list.selectedItems().first());
    QVERIFY(list.selectedItem()->isSelected());
}

ZEL_TEST_MAIN(tst_ListWidget)
#include "tst_ListWidget.moc"
