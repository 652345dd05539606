/*
 * Runs grid, row, column and stack groups through one shared data-driven test of their state, then
 * gives the grid, row and stack tests of their own for placement. The helper addRows() fills a
 * group with the same three rows, and s_flat is the text that such a group must report, so the two
 * have to change together. The test store is created before the first test function and released
 * after the last one. Checks on geometry come after the widget has been shown and exposed.
 */
#include "TestMain.h"

// Layout groups: they only arrange their children, so their state is that of
// a flat container; the grid's cells and attached widgets, the row's
// extension column and tight form, the stack's hidden pages.
#include "ParamFixtures.h"

#include <zel/GridParamWgtGroup.h>
#include <zel/HorizontalParamWgtGroup.h>
#include <zel/ParamPanel.h>
#include <zel/StackParamWgtGroup.h>
#include <zel/VerticalParamWgtGroup.h>

#include <QGridLayout>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Three rows, added out of path order: B = 2, C = 3, A = 1.
QList<TextRow*> addRows(ParamWgtContainer* group)
{
    // The list keeps insertion order, not path order: rows[0] is B, rows[1] is C and rows[2] is A.
    // The tests below index it that way.
    QList<TextRow*> rows;
    for (const char* name : {"B", "C", "A"}) {
        auto* row = new TextRow(nullptr, name, "/OBJ:o");
        // The value is the letter's place in the alphabet, so "C" gives 67 - 65 + 1 = 3.
        row->setValue(QString::number(name[0] - 'A' + 1));
        group->addParamWgt(row, true);
        rows << row;
    }
    return rows;
}

// Sorted by path and not by insertion, with a newline after the last line too.
const QString s_flat = QStringLiteral("A = 1\nB = 2\nC = 3\n");

using MakeGroup = std::function<ParamWgtContainer*()>;

} // namespace

// Lets a test data column carry a factory. The macro specialises a Qt template, so it has to stand
// at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(MakeGroup)

class tst_LayoutGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stateOfAFlatContainer_data();
    void stateOfAFlatContainer();
    void gridCells();
    void gridStartsAtTheFirstCell();
    void attachedWidgetIsIndexedNotPlaced();
    void rowExtensionColumnAndTightForm();
    void stackShowsOnePageAndReportsAll();

private:
    // One store serves all the test functions, from initTestCase() to cleanupTestCase().
    std::unique_ptr<TestStore> m_store;
};

void tst_LayoutGroups::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_LayoutGroups::cleanupTestCase()
{
    m_store.reset();
}

void tst_LayoutGroups::stateOfAFlatContainer_data()
{
    // The column holds factories instead of widgets, so a group is built only when its row runs,
    // and no two rows share one.
    QTest::addColumn<MakeGroup>("make");
    // The explicit MakeGroup is needed: a bare lambda has a type of its own, which would not match
    // the column's type.
    QTest::newRow("grid") << MakeGroup([] { return new GridParamWgtGroup; });
    QTest::newRow("row") << MakeGroup([] { return new HorizontalParamWgtGroup(nullptr, nullptr, true); });
    QTest::newRow("tight row") << MakeGroup([] { return new HorizontalParamWgtGroup(nullptr, nullptr, false, true); });
    QTest::newRow("column") << MakeGroup([] { return new VerticalParamWgtGroup(nullptr, nullptr, true); });
    QTest::newRow("stack") << MakeGroup([] { return new StackParamWgtGroup(nullptr, nullptr, 3); });
}

// Children's lines in path order, setState reaching every child, and the
// children's changes passed on, inside a panel as on their own.
void tst_LayoutGroups::stateOfAFlatContainer()
{
    QFETCH(MakeGroup, make);
    ParamPanel panel(nullptr, "panel", "/OBJ:o");
    ParamWgtContainer* group = make();
    // The group is filled before it joins the panel, so the panel has to report rows that were
    // there already.
    const QList<TextRow*> rows = addRows(group);
    panel.addParamWgt(group, true);
    panel.show();

    // The group contributes no path; the object path in the collection below comes from the rows
    // themselves.
    QCOMPARE(group->getParentPath(), QString());
    QCOMPARE(group->getState(), s_flat);
    QCOMPARE(panel.getState(), s_flat);
    ParamMap map;
    panel.getState(map);
    QCOMPARE(map, (ParamMap{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    ParamCollection collection;
    QStringList deleted;
    group->getState(collection, deleted);
    QCOMPARE(collection, (ParamCollection{{"/OBJ:o", map}}));

    // B is missing from this map and must keep its 2, because setting a state changes only the
    // parameters it names.
    panel.setState(ParamMap{{"C", "30"}, {"A", "10"}});
    QCOMPARE(panel.getState(), QStringLiteral("A = 10\nB = 2\nC = 30\n"));
    QVERIFY(group->hasParam("B"));
    QVERIFY(!group->hasParam("D"));

    QSignalSpy states(&panel, &ParamWgt::stateChanged);
    // rows[0] is B, which still holds "2", so typing "0" makes it "20". The change passes through
    // the group to the panel, must arrive once, and carries only B's line.
    QTest::keyClicks(rows[0]->edit(), "0");
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("B = 20\n"));
}

void tst_LayoutGroups::gridCells()
{
    GridParamWgtGroup grid;
    // The names run against the cells: A goes to the right and B to the left, so path order and
    // cell order can be told apart.
    auto* right = new TextRow(nullptr, "A", "/OBJ:o");
    auto* left = new TextRow(nullptr, "B", "/OBJ:o");
    grid.addParamWgtToCell(left, 0, 0);
    grid.addParamWgtToCell(right, 0, 1);
    auto* wide = new QWidget;
    grid.addWidgetToCell(wide, 1, 0, 1, 2);
    grid.resize(400, 100);
    grid.show();
    // The positions compared below are settled only once the window has been laid out and shown.
    QVERIFY(zel::test::waitForWindowExposed(&grid));

    QCOMPARE(left->y(), right->y());
    QVERIFY(left->x() < right->x());
    QCOMPARE(grid.getState(), QString()); // both empty
    left->setValue("2");
    right->setValue("1");
    QCOMPARE(grid.getState(), QStringLiteral("A = 1\nB = 2\n")); // path order, whatever the cells
    QCOMPARE(wide->parentWidget(), &grid);
    const auto* layout = grid.findChild<QGridLayout*>();
    int row, column, rowSpan, columnSpan;
    layout->getItemPosition(layout->indexOf(wide), &row, &column, &rowSpan, &columnSpan);
    // Row 1, column 0, one row high and two columns wide: the plain widget lies under both text
    // rows.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({1, 0, 1, 2}));
}

// Added without a cell set first, children go to the first cell instead of
// wherever uninitialised numbers would put them.
void tst_LayoutGroups::gridStartsAtTheFirstCell()
{
    GridParamWgtGroup grid;
    auto* row = new TextRow(nullptr, "A", "/OBJ:o");
    grid.addParamWgt(row, true);
    const auto* layout = grid.findChild<QGridLayout*>();
    // A grid layout grows to hold its furthest cell, so a child placed in row 5 would make this
    // count 6.
    QCOMPARE(layout->rowCount(), 1);
    QCOMPARE(layout->columnCount(), 1);
    int r, c, rs, cs;
    layout->getItemPosition(layout->indexOf(row), &r, &c, &rs, &cs);
    QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({0, 0, 1, 1}));
}

void tst_LayoutGroups::attachedWidgetIsIndexedNotPlaced()
{
    // Declared before the grid and therefore destroyed after it, so the attached row, owned by
    // this widget, outlives the grid that indexes it.
    QWidget elsewhere;
    GridParamWgtGroup grid;
    auto* attached = new TextRow(&elsewhere, "Far", "/OBJ:o");
    attached->setValue("x");
    grid.attachParamWgt(attached);
    QCOMPARE(attached->parentWidget(), &elsewhere);
    // An index of -1 means that the layout does not hold the widget, although its state is
    // reported below.
    QCOMPARE(grid.findChild<QGridLayout*>()->indexOf(attached), -1);
    QCOMPARE(grid.getState(), QStringLiteral("Far = x\n"));

    QSignalSpy states(&grid, &ParamWgt::stateChanged);
    QTest::keyClicks(attached->edit(), "y");
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Far = xy\n"));

    // The next child goes into the grid again.
    auto* placed = new TextRow(nullptr, "Near", "/OBJ:o");
    grid.addParamWgtToCell(placed, 0, 0);
    QVERIFY(grid.findChild<QGridLayout*>()->indexOf(placed) >= 0);
}

void tst_LayoutGroups::rowExtensionColumnAndTightForm()
{
    HorizontalParamWgtGroup spaced(nullptr, nullptr, true);
    addRows(&spaced);
    spaced.resize(600, 60);
    spaced.show();
    QVERIFY(zel::test::waitForWindowExposed(&spaced));
    // value(0) gives null for an empty list, which the next check turns into a test failure.
    const auto* outer = spaced.findChildren<QHBoxLayout*>().value(0);
    QVERIFY(outer);
    // The extension column is the last item of the row: a widget 25 pixels wide whose own layout
    // starts empty.
    QWidget* spacer = outer->itemAt(outer->count() - 1)->widget();
    QVERIFY(spacer && spacer->layout());
    QCOMPARE(spacer->width(), 25);
    QCOMPARE(spacer->layout()->count(), 0);
    QCOMPARE(outer->contentsMargins(), QMargins(2, 2, 2, 2));

    HorizontalParamWgtGroup tight(nullptr, nullptr, false, true);
    const QList<TextRow*> rows = addRows(&tight);
    tight.resize(600, 60);
    tight.show();
    QVERIFY(zel::test::waitForWindowExposed(&tight));
    // Side by side in insertion order, touching, the rows' own layouts tight too.
    QCOMPARE(rows[0]->geometry().right() + 1, rows[1]->geometry().left());
    // QRect::right() is left + width - 1, hence the + 1: a row at 0 that is 200 wide has its right
    // edge at 199, and its neighbour starts at 200.
    QCOMPARE(rows[1]->geometry().right() + 1, rows[2]->geometry().left());
    // The first row starts in the group's own corner, so no layout in between adds a margin.
    QCOMPARE(rows[0]->mapTo(&tight, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(rows[0]->layout()->contentsMargins(), QMargins());
    QCOMPARE(rows[0]->layout()->spacing(), 0);
}

void tst_LayoutGroups::stackShowsOnePageAndReportsAll()
{
    StackParamWgtGroup stack;
    const QList<TextRow*> rows = addRows(&stack);
    stack.show();
    QVERIFY(zel::test::waitForWindowExposed(&stack));
    auto* pages = stack.findChild<QStackedWidget*>();
    QCOMPARE(pages->count(), 3);
    // The page added first is on top, whatever its path.
    QCOMPARE(pages->currentWidget(), rows[0]);
    QVERIFY(!rows[1]->isVisible());
    QCOMPARE(stack.getState(), s_flat); // hidden pages too

    stack.setTopParamWgt(rows[2]);
    QCOMPARE(pages->currentWidget(), rows[2]);
    TextRow stranger(nullptr, "D", "/OBJ:o");
    // A widget that is not a page of the stack leaves the current page as it was.
    stack.setTopParamWgt(&stranger);
    QCOMPARE(pages->currentWidget(), rows[2]);

    // rows[1] is C, so its page and its line both disappear. The test then deletes the row itself.
    stack.removeParamWgt(rows[1]);
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->indexOf(rows[1]), -1);
    QCOMPARE(stack.getState(), QStringLiteral("A = 1\nB = 2\n"));
    delete rows[1];
}

ZEL_TEST_MAIN(tst_LayoutGroups)
#include "tst_LayoutGroups.moc"
