/*
 * Fills panels with a fixed set of text rows and checks what they report, which changes they pass
 * on, and how they lay the rows out. Most state tests pair fill(), which adds the rows, with
 * c_values, which gives them values, and compare the result with text or maps in path order.
 * Moving, removing and deleting rows must keep three things in step: the index behind the state,
 * the signal connections and the layout. The later tests show the panel first, because geometry
 * and scroll bars settle only then.
 */
#include "TestMain.h"

// Containers and panels: state in path order, forwarded changes, moving and
// deleting rows, and the panels' geometry.
#include "ParamFixtures.h"

#include <zel/ParamGridPanel.h>
#include <zel/ParamPanel.h>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The two parts of a row's path, joined by a slash: "/PART:a" and "b" make "/PART:a/b".
struct RowDefinition
{
    const char* object;
    const char* name;
};

// Rows added out of path order on purpose.
const RowDefinition c_rows[] = {{"/PART:b", "Width"}, {"/PART:a", "b"}, {"/PART:a", "a"}, {"/PART:a", "Z"}};

// Returns the rows in the order of c_rows, so at(0) is Width, at(1) is b, at(2) is a and at(3) is
// Z. The tests pick rows by these positions, so reordering the table changes which row they act
// on.
QList<TextRow*> fill(ParamPanel& panel)
{
    QList<TextRow*> rows;
    for (const RowDefinition& row : c_rows) {
        rows << new TextRow(&panel, row.name, QString::fromLatin1(row.object));
        panel.addParamWgt(rows.last(), true);
    }
    return rows;
}

// One value for each row of c_rows, plus "unknown", which no row answers to. It shows that a panel
// passes over parameters it does not have.
const ParamCollection c_values{
    {QStringLiteral("/PART:a"), {{"a", "1"}, {"b", "2"}, {"Z", "3"}, {"unknown", "9"}}},
    {QStringLiteral("/PART:b"), {{"Width", "4 [m]"}}},
};

// Null for a panel built without a scroll view, which fixedPanelForceResize() relies on.
QScrollArea* scrollView(const ParamPanel& panel)
{
    return panel.findChild<QScrollArea*>();
}

} // namespace

class tst_ParamPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stateInPathOrder();
    void nestedContainerLinesAtItsPlace();
    void collectionAndMapForms();
    void everyChildChangeReachesPanel();
    void unregisteredChildTakesNoPart();
    void disabledRowsEmitNoStrictChange();
    void nullStateDeletesEveryParameter();
    void emptyContainer();
    void hasParam_data();
    void hasParam();
    void samePathReplacesInIndex();
    void movingRowBetweenPanels();
    void reinsertingAndReaddingSignalsOnce();
    void removeTakesRowOut();
    void deletedRowsAreSkipped();

    void scrollablePanelGeometry();
    void framedOnceContentOutgrowsView();
    void fixedPanelForceResize();
    void gridPanelCells();

private:
    std::unique_ptr<TestStore> m_store;
};

void tst_ParamPanel::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_ParamPanel::cleanupTestCase()
{
    m_store.reset();
}

void tst_ParamPanel::stateInPathOrder()
{
    ParamPanel panel;
    fill(panel);
    panel.setState(c_values);
    // The order is by character code, so "Z" (90) comes before "a" (97), and all of "/PART:a"
    // comes before "/PART:b". "unknown" gets no line.
    QCOMPARE(panel.getState(), QStringLiteral("Z = 3\na = 1\nb = 2\nWidth = 4 [m]\n"));
}

void tst_ParamPanel::nestedContainerLinesAtItsPlace()
{
    ParamPanel panel;
    fill(panel);
    auto* inner = new ParamPanel(&panel, "inner", QStringLiteral("/PART:a"), false);
    // Its own path, "/PART:c/Depth", would sort after Width. The line must appear where the inner
    // panel sits instead, so a container's lines stay together.
    auto* deep = new TextRow(inner, "Depth", QStringLiteral("/PART:c"));
    inner->addParamWgt(deep, true);
    panel.addParamWgt(inner, true);
    // c_values has nothing for "/PART:c", so the 7 set here has to survive the setState() that
    // follows.
    deep->setValue(QStringLiteral("7"));
    panel.setState(c_values);
    // The inner panel sits at "/PART:a/inner", between "/PART:a/b" and "/PART:b/Width".
    QCOMPARE(panel.getState(), QStringLiteral("Z = 3\na = 1\nb = 2\nDepth = 7\nWidth = 4 [m]\n"));
}

void tst_ParamPanel::collectionAndMapForms()
{
    ParamPanel panel;
    fill(panel);
    panel.setState(c_values);

    ParamCollection collection;
    QStringList deleted;
    panel.getState(collection, deleted);
    ParamCollection expected = c_values;
    // The panel reports only what its rows hold, so the expected collection is the input without
    // the entry no row took.
    expected[QStringLiteral("/PART:a")].erase(QStringLiteral("unknown"));
    QCOMPARE(collection, expected);
    QVERIFY(deleted.isEmpty());

    ParamMap map;
    panel.getState(map);
    // The flat form is keyed by name alone, without the object path: a, b and Z from one object
    // and Width from the other make 4.
    QCOMPARE(map.size(), size_t(4));
    QCOMPARE(map.at(QStringLiteral("Width")), QStringLiteral("4 [m]"));
}

void tst_ParamPanel::everyChildChangeReachesPanel()
{
    ParamPanel panel;
    const QList<TextRow*> rows = fill(panel);
    auto* inner = new ParamPanel(&panel, "inner", QStringLiteral("/PART:a"), false);
    auto* deep = new TextRow(inner, "Depth", QStringLiteral("/PART:c"));
    inner->addParamWgt(deep, true);
    panel.addParamWgt(inner, true);
    QSignalSpy changes(&panel, &ParamWgt::stateChanged);

    for (TextRow* row : rows)
        QTest::keyClicks(row->edit(), QStringLiteral("xy"));
    QTest::keyClicks(deep->edit(), QStringLiteral("5"));

    // One signal for each key typed: 4 rows with 2 keys each, plus 1 key in the nested row, make
    // 9. A change forwarded twice on its way through the inner panel would raise the count.
    QCOMPARE(changes.count(), 2 * rows.size() + 1);
    // rows.at(0) is Width, and its first signal comes after "x" alone, before "y" is typed.
    QCOMPARE(changes.first().at(0).toString(), QStringLiteral("Width = x\n")); // the child's own line
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("Depth = 5\n"));
}

void tst_ParamPanel::unregisteredChildTakesNoPart()
{
    ParamPanel panel;
    auto* row = new TextRow(&panel, "Free", QStringLiteral("/PART:a"));
    // With false the row is only laid out. It is neither indexed for the state nor connected, so
    // the value set in code and the typed key both go unreported.
    panel.addParamWgt(row, false);
    QSignalSpy changes(&panel, &ParamWgt::stateChanged);
    row->setValue(QStringLiteral("1"));
    QTest::keyClicks(row->edit(), QStringLiteral("2"));

    QVERIFY(row->parentWidget() != &panel); // laid out in the panel's content
    // The panel is found as the owner even though it is not the row's direct parent.
    QCOMPARE(ParamWgtContainer::owningContainer(row), &panel);
    QCOMPARE(panel.getState(), QString());
    QCOMPARE(changes.count(), 0);
}

void tst_ParamPanel::disabledRowsEmitNoStrictChange()
{
    ParamPanel panel;
    const QList<TextRow*> rows = fill(panel);
    rows.at(0)->setEnabled(false);
    // valueChanged is overloaded; qOverload picks the form with two strings, the one that must
    // stay silent while a row is disabled.
    QSignalSpy disabledStrict(rows.at(0), qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy enabledStrict(rows.at(1), qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));

    panel.setState(c_values);
    QCOMPARE(disabledStrict.count(), 0);
    // rows.at(1) is b, which goes from empty to "2" and signals once.
    QCOMPARE(enabledStrict.count(), 1);

    panel.setEnabled(false); // a disabled panel disables every row
    panel.setState(ParamCollection{{QStringLiteral("/PART:a"), {{"b", "20"}}}});
    // Still the one signal from before: the value goes from 2 to 20, as the next check shows, but
    // without a strict signal.
    QCOMPARE(enabledStrict.count(), 1);
    QCOMPARE(rows.at(1)->getValue(), QStringLiteral("20"));
}

void tst_ParamPanel::nullStateDeletesEveryParameter()
{
    ParamPanel panel;
    fill(panel);
    panel.setState(c_values);
    // Starts as a full copy of the values, so the test can see which entries getNullState() takes
    // out.
    ParamCollection collection = c_values;
    QStringList deleted;
    panel.getNullState(collection, deleted);

    // The full paths of the four rows, in path order and not in the order the rows were added.
    QCOMPARE(deleted, (QStringList{"/PART:a/Z", "/PART:a/a", "/PART:a/b", "/PART:b/Width"}));
    // No row owns "unknown", so it stays.
    QCOMPARE(collection.at(QStringLiteral("/PART:a")), (ParamMap{{"unknown", "9"}}));
    // An object that loses its last parameter keeps its entry, with an empty map; at() would throw
    // if the entry were gone.
    QVERIFY(collection.at(QStringLiteral("/PART:b")).empty());
}

void tst_ParamPanel::emptyContainer()
{
    ParamPanel panel(nullptr, "panel", QStringLiteral("/PART:a"));
    // The key is the panel's own name. It must come through unchanged, which shows that a
    // container neither writes nor erases an entry for itself.
    ParamMap map{{"panel", "x"}};
    ParamCollection collection;
    QStringList deleted;
    panel.getState(map);
    panel.getState(collection, deleted);
    panel.getNullState(collection, deleted);
    QCOMPARE(panel.getState(), QString());
    QCOMPARE(map, (ParamMap{{"panel", "x"}}));
    QVERIFY(collection.empty());
    QVERIFY(deleted.isEmpty());

    QSignalSpy values(&panel, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&panel, &ParamWgt::stateChanged);
    panel.setValue(QStringLiteral("1")); // a container has no value of its own
    // Counts cannot be negative, so a sum of 0 means that neither signal was sent.
    QCOMPARE(values.count() + states.count(), 0);
}

void tst_ParamPanel::hasParam_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a child's name") << "Width" << true;
    QTest::newRow("no child's name") << "Height" << false;
    QTest::newRow("empty text") << "" << false;
    // A null QString equals an empty one in comparisons but is a separate state, so it gets a row
    // of its own.
    QTest::newRow("null text") << QString() << false;
}

void tst_ParamPanel::hasParam()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    ParamPanel panel;
    fill(panel);
    QCOMPARE(panel.hasParam(name), expected);
}

void tst_ParamPanel::samePathReplacesInIndex()
{
    ParamPanel panel;
    auto* first = new TextRow(&panel, "a", QStringLiteral("/P"));
    auto* second = new TextRow(&panel, "a", QStringLiteral("/P"));
    panel.addParamWgt(first, true);
    panel.addParamWgt(second, true);
    first->setValue(QStringLiteral("1"));
    second->setValue(QStringLiteral("2"));
    // Both rows have the path "/P/a", and the index holds one row for a path: the later one wins,
    // and the first row's 1 is not reported.
    QCOMPARE(panel.getState(), QStringLiteral("a = 2\n"));
}

void tst_ParamPanel::movingRowBetweenPanels()
{
    ParamPanel from;
    ParamPanel to;
    const QList<TextRow*> rows = fill(from);
    from.setState(c_values);
    TextRow* moved = rows.at(1); // "/PART:a/b"
    QSignalSpy fromChanges(&from, &ParamWgt::stateChanged);
    QSignalSpy toChanges(&to, &ParamWgt::stateChanged);

    // Inserting into another panel also takes the row out of its old one, so the caller does not
    // have to remove it first.
    to.insertParamWgt(moved, 0);
    QCOMPARE(ParamWgtContainer::owningContainer(moved), &to);
    QCOMPARE(from.getState(), QStringLiteral("Z = 3\na = 1\nWidth = 4 [m]\n"));
    QCOMPARE(to.getState(), QStringLiteral("b = 2\n"));

    QTest::keyClicks(moved->edit(), QStringLiteral("x"));
    // The old panel's connection must be gone, or one key would be reported by both panels.
    QCOMPARE(fromChanges.count(), 0);
    QCOMPARE(toChanges.count(), 1);

    from.insertParamWgt(moved, 1); // and back again, to a place in the column
    QCOMPARE(to.getState(), QString());
    // The row brings along the "x" typed while it was in the other panel. Its line comes after "a"
    // by path, whatever its place in the column.
    QCOMPARE(from.getState(), QStringLiteral("Z = 3\na = 1\nb = 2x\nWidth = 4 [m]\n"));
    QTest::keyClicks(moved->edit(), QStringLiteral("y"));
    QCOMPARE(fromChanges.count(), 1);
    // Still the 1 from before the move back, so the connection to this panel was cut as well.
    QCOMPARE(toChanges.count(), 1);
}

void tst_ParamPanel::reinsertingAndReaddingSignalsOnce()
{
    ParamPanel panel;
    auto* row = new TextRow(&panel, "a", QStringLiteral("/P"));
    panel.addParamWgt(row, true);
    panel.addParamWgt(row, true);
    panel.insertParamWgt(row, 0); // already here: nothing happens
    QSignalSpy changes(&panel, &ParamWgt::stateChanged);

    QTest::keyClicks(row->edit(), QStringLiteral("x"));
    // Had the second addParamWgt() connected the row again, one key would give 2 signals.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(panel.getState(), QStringLiteral("a = x\n"));
}

void tst_ParamPanel::removeTakesRowOut()
{
    ParamPanel panel;
    const QList<TextRow*> rows = fill(panel);
    panel.setState(c_values);
    QSignalSpy changes(&panel, &ParamWgt::stateChanged);

    // The current path is now "/PART:b/Renamed", so a removal that looked the row up by that path
    // would miss the entry stored under "/PART:b/Width".
    rows.at(0)->setName(QStringLiteral("Renamed")); // indexed under its old path all the same
    panel.removeParamWgt(rows.at(0));
    // Null is accepted and leaves the other rows alone, as the state below shows.
    panel.removeParamWgt(nullptr);
    QTest::keyClicks(rows.at(0)->edit(), QStringLiteral("x"));

    QCOMPARE(changes.count(), 0);
    QCOMPARE(panel.getState(), QStringLiteral("Z = 3\na = 1\nb = 2\n"));
}

void tst_ParamPanel::deletedRowsAreSkipped()
{
    ParamPanel panel;
    const QList<TextRow*> rows = fill(panel);
    panel.setState(c_values);

    // The row is destroyed without a call to removeParamWgt(), so the panel has to cope with an
    // index entry whose widget is gone. The calls that follow go through reading, clearing,
    // setting and looking up.
    delete rows.at(2); // "/PART:a/a"
    QCOMPARE(panel.getState(), QStringLiteral("Z = 3\nb = 2\nWidth = 4 [m]\n"));
    ParamCollection collection;
    QStringList deleted;
    panel.getState(collection, deleted);
    panel.getNullState(collection, deleted);
    panel.setState(c_values);
    QVERIFY(!panel.hasParam(QStringLiteral("a")));
    // Three paths, from the four rows less the deleted one.
    QCOMPARE(deleted.size(), 3);

    // A new row under the freed path takes the place of the destroyed one.
    auto* replacement = new TextRow(&panel, "a", QStringLiteral("/PART:a"));
    panel.addParamWgt(replacement, true);
    // The new row starts empty and takes its 1 from this call, which proves that the path now
    // leads to it.
    panel.setState(c_values);
    QCOMPARE(panel.getState(), QStringLiteral("Z = 3\na = 1\nb = 2\nWidth = 4 [m]\n"));
}

void tst_ParamPanel::scrollablePanelGeometry()
{
    ParamPanel panel;
    const QList<TextRow*> rows = fill(panel);
    panel.resize(400, 400);
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));

    QScrollArea* view = scrollView(panel);
    QVERIFY(view);
    QVERIFY(panel.hasScrollView());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!view->verticalScrollBar()->isVisible());
    // Content that fits needs no scroll bar, and the view then draws no frame either.
    QCOMPARE(view->lineWidth(), 0);

    // The rows gather at the top: margins 5, spacing 3, in the order added.
    QWidget* content = view->widget();
    QCOMPARE(rows.at(0)->geometry().topLeft(), QPoint(5, 5));
    // QRect::bottom() is y + height - 1, so + 1 gives the first free pixel and + 3 the spacing. A
    // first row at y 5 and 24 high has its bottom at 28, and the second starts at 32.
    QCOMPARE(rows.at(1)->y(), rows.at(0)->geometry().bottom() + 1 + 3);
    // A row fills the content's width less the left and right margins, 2 * 5 = 10.
    QCOMPARE(rows.at(0)->width(), content->width() - 10);
    // If the spare height were shared out among the rows, the last one would end near the bottom
    // and not in the upper half.
    QVERIFY(rows.last()->geometry().bottom() < content->height() / 2);
}

void tst_ParamPanel::framedOnceContentOutgrowsView()
{
    ParamPanel panel;
    // Enough rows to overflow: with margins of 5 and a spacing of 3, the 29 gaps and two margins
    // alone take 97 of the 150 pixels.
    for (int i = 0; i < 30; ++i) {
        auto* row = new TextRow(&panel, QByteArray("Row ").append(QByteArray::number(i)).constData(),
                                QStringLiteral("/P"));
        panel.addParamWgt(row, true);
    }
    panel.resize(300, 150);
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));

    QScrollArea* view = scrollView(panel);
    // The scroll bar and the frame follow from layout events, so these checks retry until the
    // state is reached instead of testing once.
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());
    QTRY_COMPARE(view->lineWidth(), 1);

    // Tall enough for all the rows, so the change must also work in reverse: the bar and the frame
    // both go.
    panel.resize(300, 2000);
    QTRY_VERIFY(!view->verticalScrollBar()->isVisible());
    QTRY_COMPARE(view->lineWidth(), 0);
}

void tst_ParamPanel::fixedPanelForceResize()
{
    ParamPanel panel(nullptr, nullptr, QString(), false);
    const QList<TextRow*> rows = fill(panel);
    QVERIFY(!panel.hasScrollView());
    QVERIFY(!scrollView(panel));
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));

    // There is no scroll area to ask for its widget here, so the content is reached as the parent
    // of a row.
    QWidget* content = rows.first()->parentWidget();
    const int fullHeight = content->height();
    rows.at(1)->hide();
    rows.at(2)->hide();
    // Hiding a row posts a layout request. It is handled here, so the size hint read afterwards no
    // longer counts the two hidden rows.
    QCoreApplication::processEvents();
    panel.forceResize();
    QCOMPARE(content->height(), content->sizeHint().height());
    // Guards against a content widget that merely kept its old height, measured with all four rows
    // visible.
    QVERIFY(content->height() < fullHeight);
}

void tst_ParamPanel::gridPanelCells()
{
    ParamGridPanel panel(nullptr, nullptr, QString(), false);
    auto* first = new TextRow(&panel, "a", QStringLiteral("/P"));
    auto* second = new TextRow(&panel, "b", QStringLiteral("/P"));
    auto* attached = new TextRow(&panel, "c", QStringLiteral("/P"));
    auto* placed = new TextRow(&panel, "d", QStringLiteral("/P"));
    panel.addParamWgt(first, true);
    panel.addParamWgt(second, true); // the cell was not changed: (0, 0) again
    panel.attachParamWgt(attached);
    // Row 1, column 2, one row high and two columns wide.
    panel.addParamWgtToCell(placed, 1, 2, 1, 2, Qt::AlignLeft);
    panel.addSeparator();
    // The only row given a value, so the state below is a single line, and it comes from the row
    // that is indexed without being in the grid.
    attached->setValue(QStringLiteral("3"));

    // The grid belongs to the content widget, which is the parent of the rows, so the search
    // starts there.
    auto* grid = first->parentWidget()->findChild<QGridLayout*>();
    QVERIFY(grid);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(first), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column}), QList<int>({0, 0}));
    grid->getItemPosition(grid->indexOf(second), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column}), QList<int>({0, 0}));
    grid->getItemPosition(grid->indexOf(placed), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({1, 2, 1, 2}));
    QCOMPARE(grid->indexOf(attached), -1);
    QCOMPARE(panel.getState(), QStringLiteral("c = 3\n"));

    // The separator goes into the column below the whole grid.
    panel.show();
    QVERIFY(zel::test::waitForWindowExposed(&panel));
    // Only direct children are searched, because QLabel is also a QFrame and a label inside a row
    // could be found instead.
    auto* separator = first->parentWidget()->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(separator);
    QCOMPARE(separator->frameStyle(), int(QFrame::HLine | QFrame::Sunken));
    QCOMPARE(grid->indexOf(separator), -1);
    // Both have the content widget as parent, so their coordinates compare directly. They mean
    // something only after the panel has been shown.
    QVERIFY(separator->y() > placed->geometry().bottom());
}

ZEL_TEST_MAIN(tst_ParamPanel)
#include "tst_ParamPanel.moc"
