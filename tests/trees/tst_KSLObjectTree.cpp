/*
 * Drives the object tree widget through its own calls and through simulated mouse and keyboard
 * input, and checks items, selection sets, signals and column widths. Fixture builds a tree in a
 * window from a list of paths; tests that send input or depend on painting call its show first.
 * Several small lazy adders play the part of the code that fills such a tree when it is painted,
 * opened or searched. The larger tests take random or scripted steps and compare the outcome with
 * a plain set, a walk over the items or a second tree treated more simply. Their random generators
 * have fixed seeds, so a failure repeats.
 */
#include "TestMain.h"

#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/Pattern.h>
#include <zel/TreeSelectionSentry.h>

#include <QAbstractItemModelTester>
#include <QHelpEvent>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "CerrCapture.h"
#include "ChildRun.h"
#include "EventSync.h"
#include "ModalAnswerer.h"
#include "RecordingWindowServices.h"

using zel::KSLObjectTree;
using zel::KSLTreeItem;

// Lets QSignalSpy store the pointer in a QVariant, from which the tests read it back with value().
Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace {
// The start of what find writes to the error output when it is told to report. The path follows
// without a gap, so tests append it here to look for the whole report.
const char* const c_missingReport = "KSLObjectTree::find(QString) -\nObject Does not exist.\nFull Path : ";

// The objects of a small case, parents before children.
const QStringList c_case = {
    QStringLiteral("/CASE:c1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:out"),
    QStringLiteral("/CASE:c1/DOMAIN:d2"),
    QStringLiteral("/CHART:ch1"),
};

// Records the status messages with their times.
class StatusRecorder : public RecordingWindowServices
{
public:
    // The base class records the text and this override the time, so entry i of timeouts belongs
    // to entry i of statusMessages.
    void showStatusMessage(const QString& text, int timeoutMs) override
    {
        RecordingWindowServices::showStatusMessage(text, timeoutMs);
        timeouts << timeoutMs;
    }
    QList<int> timeouts;
};

// Counts how often each column is measured for its width.
class CountingTree : public KSLObjectTree
{
public:
    using KSLObjectTree::KSLObjectTree;
    using KSLObjectTree::indexFromItem;
    // Adds counting to the hook that gives a column's wanted width. fits calls the base version by
    // name so that a check does not change the count.
    int sizeHintForColumn(int column) const override
    {
        // Keeps the index within the two counters; another column would be measured but not
        // counted.
        if (column == 0 || column == 1)
            ++measured[column];
        return KSLObjectTree::sizeHintForColumn(column);
    }
    // Whether the column is as wide as its shown texts want, measured without counting.
    bool fits(int column) const { return columnWidth(column) >= KSLObjectTree::sizeHintForColumn(column); }

    // Mutable because sizeHintForColumn is const. A test sets both to zero just before the part it
    // wants to count.
    mutable int measured[2] = {0, 0};
};

// A shown, active window holding the tree.
struct Fixture
{
    // Fills the tree without showing the window, which is enough for tests that use neither input
    // events nor painting. addObject makes missing parents itself, so a list may also hold only
    // the deepest paths.
    explicit Fixture(const QStringList& paths = c_case)
    {
        // The window is the parent and deletes the tree, so the plain pointer in the fixture needs
        // no clean-up.
        tree = new CountingTree(&window, "tree");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tree);
        window.resize(400, 400);
        for (const QString& path : paths)
            tree->addObject(path, QString());
    }

    // Returns whether the window became active. Callers check this first, because key presses and
    // focus changes depend on it.
    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // A quiet look-up: a missing path gives null and no report, so tests can use it for absence as
    // well.
    KSLTreeItem* item(const char* path) const { return tree->find(QString::fromLatin1(path), false); }
    // In viewport coordinates. The item has to be in an open branch, since a row that is not laid
    // out has an empty rectangle.
    QPoint centreOf(const QTreeWidgetItem* item) const { return tree->visualItemRect(item).center(); }
    void click(const QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Item views take their mouse events on the viewport, not on the widget around it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, centreOf(item));
    }

    QWidget window;
    CountingTree* tree;
};

// Gives the same type as getSelected and getUnselected, so the order in which a test writes the
// paths does not matter.
std::set<QString> paths(std::initializer_list<const char*> texts)
{
    std::set<QString> set;
    for (const char* text : texts)
        set.insert(QString::fromLatin1(text));
    return set;
}

// Direct children only, in view order, by the text of the name column.
QStringList childLabels(const QTreeWidgetItem* parent)
{
    QStringList labels;
    for (int i = 0; i < parent->childCount(); ++i)
        labels << parent->child(i)->text(0);
    return labels;
}

// QTreeWidget's model gives the cells of every column the item's children;
// Qt's contract (and the model tester) wants them under column 0 only. This
// view of the model follows the contract and passes every change through.
class ColumnZeroParents : public QIdentityProxyModel
{
public:
    int rowCount(const QModelIndex& parent) const override
    {
        // The invalid index that stands for the root has column -1 and so passes on to the source
        // model. Only cells of column 1 and beyond are said to have no rows.
        return parent.column() > 0 ? 0 : QIdentityProxyModel::rowCount(parent);
    }
    bool hasChildren(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? false : QIdentityProxyModel::hasChildren(parent);
    }
};

// Records what the lazy hooks are asked for.
class RecordingAdder : public zel::KSLObjectTree_LazyAdder
{
public:
    virtual ~RecordingAdder() = default;
    void lazyAddItemChildren(KSLTreeItem* item) override { children << item->getPath(); }
    // Can also write a value while the tree is painting, which is how a test makes a column change
    // at that moment. With textToSet empty it only records.
    void lazyUpdateItem(KSLTreeItem* item) override
    {
        updated << item->getPath();
        if (!textToSet.isEmpty())
            item->setText(1, textToSet);
    }
    QStringList children;
    QStringList updated;
    QString textToSet;
};

// Fills an opened object as a model-driven tree does: many child objects, each
// with a parameter row, and parameter rows of the object itself. The last
// names and values are the widest.
void addRows(KSLObjectTree* tree, const QString& path)
{
    // Gives the object 150 parameters and 150 child objects with one parameter each, 450 items in
    // all. Only the last of each kind is wide, so a width taken earlier in the loop would be too
    // small at the end.
    for (int i = 0; i < 150; ++i) {
        const QString wide = i == 149 ? QStringLiteral(" and the widest of them all") : QString();
        tree->addParam(path + QStringLiteral("/Parameter %1").arg(i) + wide, QStringLiteral("value %1").arg(i) + wide);
        const QString child = path + QStringLiteral("/BOUNDARY:b%1").arg(i) + wide;
        tree->addObject(child, QString());
        // This row lies in a closed child, so it adds to the tree without being a row that shows.
        tree->addParam(child + QStringLiteral("/Visibility"), QStringLiteral("On"));
    }
}

// Runs the filling when asked for an item's children.
class FillingAdder : public zel::KSLObjectTree_LazyAdder
{
public:
    explicit FillingAdder(std::function<void()> fill)
        : m_fill(std::move(fill))
    {
    }
    virtual ~FillingAdder() = default;
    // The item is not used: the filling carries its tree and object in its captures.
    void lazyAddItemChildren(KSLTreeItem*) override { m_fill(); }
    void lazyUpdateItem(KSLTreeItem*) override {}

private:
    std::function<void()> m_fill;
};

// Puts the item in the given display state when its row is painted, as a
// model-driven tree does.
class StateSetter : public zel::KSLObjectTree_LazyAdder
{
public:
    virtual ~StateSetter() = default;
    void lazyAddItemChildren(KSLTreeItem*) override {}
    void lazyUpdateItem(KSLTreeItem* item) override
    {
        // Comparing with the present state first means that a repaint brought about by the change
        // does not set the state again.
        if (item->getPath() == path && item->getState() != state)
            static_cast<KSLObjectTree*>(item->treeWidget())->setObjectState(path, state);
    }
    QString path;
    QString state;
};
} // namespace

// Holds each object's parameter rows back, as a filler that makes rows only
// when they can show does, and makes an object's rows (first under it, in
// the order given) when the find walk offers the object and a name matches.
class HoldingAdder : public zel::KSLObjectTree_LazyAdder
{
public:
    virtual ~HoldingAdder() = default;
    void lazyAddItemChildren(KSLTreeItem*) override {}
    void lazyUpdateItem(KSLTreeItem*) override {}
    // Leaves early when the object has no held rows, when they were made before, or when no held
    // name matches. One matching name makes the whole set of the object's rows, not just the
    // matching one.
    void lazyAddMatchingRows(KSLTreeItem* item, const zel::Pattern& pattern) override
    {
        const auto held = rows.find(item->getPath());
        if (held == rows.end() || made.count(held->first) > 0)
            return;
        if (std::none_of(held->second.begin(), held->second.end(),
                         [&pattern](const QString& name) { return pattern.match(name); }))
            return;
        // The search may offer the same object again; this entry keeps its rows from being made
        // twice.
        made.insert(held->first);
        makeRows(tree, held->first, held->second);
    }
    // The object's rows as the filler makes them.
    static void makeRows(KSLObjectTree* tree, const QString& object, const QStringList& names)
    {
        KSLTreeItem* item = tree->find(object, true);
        for (int i = 0; i < names.size(); ++i) {
            KSLTreeItem* row = tree->addParam(object + QLatin1Char('/') + names.at(i), QStringLiteral("v"));
            row->setSelectable(false);
            // addParam puts the new row behind the existing children, so it is taken out and put
            // in at place i. With a child b0 and the names Visibility and Colour, the order
            // becomes Visibility, b0 and then Visibility, Colour, b0.
            item->insertChild(i, item->takeChild(item->indexOfChild(row)));
        }
    }

    // Must be set before a search can offer an object with held rows, since makeRows works on it.
    KSLObjectTree* tree = nullptr;
    std::map<QString, QStringList> rows; // by object
    // Objects whose rows exist by now. The search test compares it before and after a pattern to
    // see which rows that pattern made.
    std::set<QString> made;
};

class tst_KSLObjectTree : public QObject
{
    Q_OBJECT

private slots:
    // Registers the pointer type at run time under its name, so that signal spies can copy such an
    // argument.
    void initTestCase() { qRegisterMetaType<QTreeWidgetItem*>(); }
    void constructedEmpty();
    void addObjectMakesItemsAlongThePath();
    void addObjectBelowARoot_data();
    void addObjectBelowARoot();
    void addObjectAfter_data();
    void addObjectAfter();
    void addObjectAfterUnrelatedPathsIsFatal();
    void addParamShowsTheValue();
    void addParamWithoutObjectOrName_data();
    void addParamWithoutObjectOrName();
    void findReportsMissingPathsOnlyWhenAsked();
    void closestItem_data();
    void closestItem();
    void deleteItemForgetsTheWholeBranch();
    void itemsAreFoundByPathThroughAddsAndDeletes();
    void clearForgetsEverything();
    void userClickAndOwnSelectionKeepDifferentBooks();
    void clearSelectionDeselectsEverything();
    void selectedSetFollowsTheView();
    void subtreeAndParentsSelection();
    void subtreeDeselectionTakesTheSelectedItemsBelowOnly();
    void sentryRestoresTheSelectionAfterAMove();
    void searchFindsAndWraps_data();
    void searchFindsAndWraps();
    void searchWithoutMatchSaysSo();
    void searchMakesHeldRowsWhereTheyMatch();
    void keys_data();
    void keys();
    void releaseInTheShiftedRanges_data();
    void releaseInTheShiftedRanges();
    void branchClickKeepsTheSelection();
    void branchOpenedAtTheReleaseKeepsTheSelection();
    void dragDeselectsItemsOfClosedBranches();
    void doubleClickTogglesOnce();
    void rightButtonAndHover();
    void focusChanges();
    void checkBoxToggleIsAStateChange();
    void displayStates();
    void undefinedDisplayStateIsRefused();
    void toolTipShowsTheItemsMessage();
    void paintingAsksTheLazyAdderAndDefersResizes();
    void batchMeasuresEachChangedColumnOnce_data();
    void batchMeasuresEachChangedColumnOnce();
    void boldNameFitsItsColumn_data();
    void boldNameFitsItsColumn();
    void rowsAreAtLeast18PixelsHigh();
    void walkingSortingAndOpening();
    void lastSelectedWarnsInMultiSelection();
    void modelStaysConsistent();
    void insertionBatchEndsAsItemsAddedOneByOne_data();
    void insertionBatchEndsAsItemsAddedOneByOne();
};

// The selected set follows each change the view makes, as the selected
// items show it: selections of ranges that span rows which cannot be
// selected, a user's clicks, deletions through the tree and of a row of
// another kind, moves, and large deselections.
void tst_KSLObjectTree::selectedSetFollowsTheView()
{
    QStringList objects = c_case;
    // The number is padded to two digits, so 3 gives b03, and sorting by text agrees with the
    // order in the view.
    for (int i = 0; i < 40; ++i)
        objects << QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:b%1").arg(i, 2, 10, QChar('0'));
    Fixture f(objects);
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This parameter row cannot be selected and lies in the middle of the boundaries, so a range
    // that runs across it is broken at this row.
    f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:b03/Visibility"), QStringLiteral("On"))->setSelectable(false);
    f.tree->expandAll();
    QVERIFY(f.show());
    // Reads the paths back from the view's own selected items. The cast leaves out rows that are
    // not KSLTreeItems, which have no path.
    const auto shown = [&f] {
        std::set<QString> paths;
        for (QTreeWidgetItem* item : f.tree->selectedItems()) {
            if (auto* object = dynamic_cast<KSLTreeItem*>(item))
                paths.insert(object->getPath());
        }
        return paths;
    };
    // Compares the tree's set with the view after each action. A failing QVERIFY2 returns from
    // this lambda only, so the following steps still run while the test is marked as failed.
    const auto step = [&](const char* what, const std::function<void()>& action) {
        action();
        QVERIFY2(f.tree->getSelected() == shown(), what);
    };

    step("Ctrl+A", [&] { QTest::keyClick(f.tree, Qt::Key_A, Qt::ControlModifier); });
    QVERIFY(!f.tree->getSelected().count(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:b03/Visibility")));
    step("a selected branch deleted", [&] { f.tree->deleteItem(QStringLiteral("/CASE:c1/DOMAIN:d1")); });
    // A plain QTreeWidgetItem below b05: the tree's set must cope with a selected row for which it
    // has no path.
    auto* foreign = new QTreeWidgetItem(f.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b05"), QStringList{"foreign"});
    step("a row of another kind selected", [&] { foreign->setSelected(true); });
    // Deleted directly and not through deleteItem. The item's destructor takes it out of the tree,
    // so the view's selection changes without a call to the tree.
    step("the row deleted", [&] { delete foreign; });
    step("a Ctrl+click out", [&] { f.click(f.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b07"), Qt::ControlModifier); });
    step("a selected item moved", [&] {
        // A move takes the item out of the tree and puts it back, and taking it out removes it
        // from the view's selection.
        f.tree->addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:b09"),
                               QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:b20"));
    });
    step("a click on one", [&] { f.click(f.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b11")); });
    // Selects from b11 to b30. As b09 now stands directly behind b20, the range holds 21
    // boundaries and not 20.
    step("a Shift+click over many", [&] { f.click(f.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b30"), Qt::ShiftModifier); });
    // The click on b11 and the range after it left only items below d2 selected, so deselecting
    // that branch must empty the set.
    step("a subtree deselected", [&] { f.tree->setSubtreeSelected(QStringLiteral("/CASE:c1/DOMAIN:d2"), false); });
    QVERIFY(f.tree->getSelected().empty());
}

void tst_KSLObjectTree::constructedEmpty()
{
    KSLObjectTree tree(nullptr, "objects");
    QCOMPARE(tree.objectName(), QStringLiteral("objects"));
    QCOMPARE(tree.columnCount(), 2);
    // The value column stays hidden until there is a value to show; addParamShowsTheValue checks
    // the other half.
    QVERIFY(tree.isColumnHidden(1));
    QVERIFY(tree.isHeaderHidden());
    // Without mouse tracking Qt sends move events only while a button is held, and hovering could
    // not be reported.
    QVERIFY(tree.hasMouseTracking());
    QVERIFY(!tree.firstItem());
    QVERIFY(!tree.lastItem());
    QVERIFY(tree.findChild<QWidget*>(QStringLiteral("Tree State Manager")));
}

void tst_KSLObjectTree::addObjectMakesItemsAlongThePath()
{
    Fixture f{QStringList()};
    KSLTreeItem* item = f.tree->addObject(QStringLiteral("/CASE:c1/DOMAIN:Fluid 1"), QString());
    QVERIFY(item);
    // A single call for a two-part path makes the missing case as well as the domain.
    QCOMPARE(f.tree->topLevelItemCount(), 1);
    auto* top = static_cast<KSLTreeItem*>(f.tree->topLevelItem(0));
    QCOMPARE(top->getName(), KSLTreeItem::Key(QStringLiteral("CASE"), QStringLiteral("c1")));
    QCOMPARE(top->text(0), QStringLiteral("CASE : c1"));
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(top->child(0), item);
    QCOMPARE(item->getName(), KSLTreeItem::Key(QStringLiteral("DOMAIN"), QStringLiteral("Fluid 1")));
    QCOMPARE(item->text(0), QStringLiteral("DOMAIN : Fluid 1"));
    QCOMPARE(item->getPath(), QStringLiteral("/CASE:c1/DOMAIN:Fluid 1"));
    QCOMPARE(f.item("/CASE:c1"), top);
    QCOMPARE(f.item("/CASE:c1/DOMAIN:Fluid 1"), item);
    // New items start in the unselected set, and that includes parents made on the way.
    QCOMPARE(f.tree->getUnselected(), paths({"/CASE:c1", "/CASE:c1/DOMAIN:Fluid 1"}));

    // Adding again finds the same items; a singleton is labelled by its type.
    QCOMPARE(f.tree->addObject(QStringLiteral("/CASE:c1/DOMAIN:Fluid 1"), QString()), item);
    KSLTreeItem* units = f.tree->addObject(QStringLiteral("/UNIT SYSTEM"), QString());
    // With no name to show, the label ends at the colon.
    QCOMPARE(units->text(0), QStringLiteral("UNIT SYSTEM :"));
    QCOMPARE(f.tree->topLevelItemCount(), 2);
}

// With a root given, the items made start below it: the part of the path up to the root gets no
// item. A path that is not strictly below the root adds nothing.
void tst_KSLObjectTree::addObjectBelowARoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("topLevelLabel"); // empty: nothing added

    QTest::newRow("child of the root") << "/CASE:c1" << "/CASE:c1/DOMAIN:d1" << "DOMAIN : d1";
    QTest::newRow("grandchild of the root") << "/CASE:c1" << "/CASE:c1/DOMAIN:d1/BOUNDARY:in" << "DOMAIN : d1";
    QTest::newRow("two-component root") << "/CASE:c1/DOMAIN:d1" << "/CASE:c1/DOMAIN:d1/BOUNDARY:in"
                                        << "BOUNDARY : in";
    QTest::newRow("outside the root") << "/CASE:c1" << "/CHART:ch1" << "";
    QTest::newRow("the root itself") << "/CASE:c1" << "/CASE:c1" << "";
    // "/CASE:c10" begins with the text "/CASE:c1" but is another object, so a comparison of the
    // leading characters alone would accept it.
    QTest::newRow("name sharing the root's start") << "/CASE:c1" << "/CASE:c10/DOMAIN:d1" << "";
}

void tst_KSLObjectTree::addObjectBelowARoot()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, topLevelLabel);

    Fixture f{QStringList()};
    KSLTreeItem* item = f.tree->addObject(path, root);
    if (topLevelLabel.isEmpty()) {
        QVERIFY(!item);
        QCOMPARE(f.tree->topLevelItemCount(), 0);
        // A refused path must leave no trace in the sets either, not just no item.
        QVERIFY(f.tree->getUnselected().empty());
        return;
    }
    QVERIFY(item);
    // The item answers with its full path although the tree shows only the part below the root.
    QCOMPARE(item->getPath(), path);
    QCOMPARE(f.tree->topLevelItemCount(), 1);
    QCOMPARE(f.tree->topLevelItem(0)->text(0), topLevelLabel);
    // Looking for the root finds nothing, since no item was made for it.
    QVERIFY(!f.tree->find(root, false));
}

void tst_KSLObjectTree::addObjectAfter_data()
{
    // The expected orders come from a parent with the children a, b and c. Each row names the item
    // to place and the item it is placed after.
    QTest::addColumn<QStringList>("before"); // children of /CASE:c1, or the top level for "/"
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("order");

    const QStringList abc = {QStringLiteral("A:a"), QStringLiteral("A:b"), QStringLiteral("A:c")};
    QTest::newRow("new item is appended") << abc << "/CASE:c1" << "/CASE:c1/A:n" << "/CASE:c1/A:a"
                                          << QStringList{"A : a", "A : b", "A : c", "A : n"};
    QTest::newRow("new item under its parent as after is appended")
        << abc << "/CASE:c1" << "/CASE:c1/A:n" << "/CASE:c1" << QStringList{"A : a", "A : b", "A : c", "A : n"};
    QTest::newRow("parent as after moves to the first place")
        << abc << "/CASE:c1" << "/CASE:c1/A:c" << "/CASE:c1" << QStringList{"A : c", "A : a", "A : b"};
    // The result depends on the direction of the move: a placed after b gives b, a, c, while in
    // the next row c placed after a gives c, a, b.
    QTest::newRow("earlier sibling lands directly after")
        << abc << "/CASE:c1" << "/CASE:c1/A:a" << "/CASE:c1/A:b" << QStringList{"A : b", "A : a", "A : c"};
    QTest::newRow("later sibling lands directly before")
        << abc << "/CASE:c1" << "/CASE:c1/A:c" << "/CASE:c1/A:a" << QStringList{"A : c", "A : a", "A : b"};
    QTest::newRow("after itself stays") << abc << "/CASE:c1" << "/CASE:c1/A:b" << "/CASE:c1/A:b"
                                        << QStringList{"A : a", "A : b", "A : c"};
    QTest::newRow("top level, later lands before") << abc << "/" << "/A:c" << "/A:a"
                                                   << QStringList{"A : c", "A : a", "A : b"};
}

void tst_KSLObjectTree::addObjectAfter()
{
    QFETCH(QStringList, before);
    QFETCH(QString, parent);
    QFETCH(QString, path);
    QFETCH(QString, after);
    QFETCH(QStringList, order);

    Fixture f{QStringList()};
    // At the top level the prefix is empty, so the paths come out as /A:a and not as //A:a.
    const QString prefix = parent == QLatin1String("/") ? QString() : parent;
    if (!prefix.isEmpty())
        f.tree->addObject(prefix, QString());
    for (const QString& component : before)
        f.tree->addObject(prefix + QLatin1Char('/') + component, QString());

    KSLTreeItem* item = f.tree->addObjectAfter(path, after);
    QVERIFY(item);
    QCOMPARE(item->getPath(), path);
    QStringList labels;
    if (prefix.isEmpty()) {
        for (int i = 0; i < f.tree->topLevelItemCount(); ++i)
            labels << f.tree->topLevelItem(i)->text(0);
    } else {
        labels = childLabels(f.tree->find(prefix, false));
    }
    QCOMPARE(labels, order);
}

void tst_KSLObjectTree::addObjectAfterUnrelatedPathsIsFatal()
{
    // The block runs in a child process, because a failed assertion ends the process it happens
    // in. /CHART:ch1 is neither the parent of the boundary nor a child of the same parent, so
    // neither half of the condition holds.
    ZEL_VERIFY_CHILD_DIES(
        {
            Fixture f;
            f.tree->addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"), QStringLiteral("/CHART:ch1"));
        },
        "ASSERTION FAILED: path.getParentObject() == after || path.getParentObject() == after.getParentObject() (");
}

void tst_KSLObjectTree::addParamShowsTheValue()
{
    Fixture f{QStringList()};
    QVERIFY(f.tree->isColumnHidden(1));
    // The tree is empty, so this one call also has to make the case and the domain above the
    // parameter.
    KSLTreeItem* param = f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d1/Visibility"), QStringLiteral("On"));
    QVERIFY(param);
    KSLTreeItem* object = f.item("/CASE:c1/DOMAIN:d1");
    QVERIFY(object);
    QCOMPARE(param->parent(), object);
    // A parameter row carries PARAM as its type, although its path ends in the bare name.
    QCOMPARE(param->getName(), KSLTreeItem::Key(QStringLiteral("PARAM"), QStringLiteral("Visibility")));
    QCOMPARE(param->getPath(), QStringLiteral("/CASE:c1/DOMAIN:d1/Visibility"));
    QCOMPARE(param->text(0), QStringLiteral("Visibility"));
    QCOMPARE(param->text(1), QStringLiteral("On"));
    QVERIFY(!f.tree->isColumnHidden(1));
    QVERIFY(!param->isCheckable());
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1/Visibility"), param);

    // A second call for the same path changes the value of the row that is there; the child count
    // checked below stays 1.
    QCOMPARE(f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d1/Visibility"), QStringLiteral("Off")), param);
    QCOMPARE(param->text(1), QStringLiteral("Off"));
    QCOMPARE(param->text(0), QStringLiteral("Visibility"));
    QCOMPARE(object->childCount(), 1);
}

// A parameter path needs an object before its last slash and a name after it; each row lacks at
// least one of them.
void tst_KSLObjectTree::addParamWithoutObjectOrName_data()
{
    QTest::addColumn<QString>("parameterPath");
    QTest::newRow("empty") << "";
    QTest::newRow("no slash") << "Visibility";
    QTest::newRow("slash first only") << "/Visibility";
    QTest::newRow("no name") << "/CASE:c1/";
}

void tst_KSLObjectTree::addParamWithoutObjectOrName()
{
    QFETCH(QString, parameterPath);
    Fixture f{QStringList()};
    QVERIFY(!f.tree->addParam(parameterPath, QStringLiteral("On")));
    // Refused before anything is made: "/CASE:c1/" must not leave an item for the case behind.
    QCOMPARE(f.tree->topLevelItemCount(), 0);
}

void tst_KSLObjectTree::findReportsMissingPathsOnlyWhenAsked()
{
    Fixture f;
    CerrCapture capture;
    QVERIFY(!f.tree->find(QStringLiteral("/CASE:c9"), false));
    QCOMPARE(capture.text(), std::string());
    QVERIFY(!f.tree->find(QStringLiteral("/CASE:c9"), true));
    // The report has to contain the path asked for, directly after its fixed text.
    QVERIFY(capture.text().find(std::string(c_missingReport) + "/CASE:c9") != std::string::npos);
    // The text as given: no normalisation.
    QVERIFY(!f.tree->find(QStringLiteral("/CASE:c1/"), false));
    QVERIFY(f.tree->find(QStringLiteral("/CASE:c1"), false));
}

void tst_KSLObjectTree::closestItem_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("closest"); // empty: none

    QTest::newRow("existing") << "/CASE:c1/DOMAIN:d1" << "/CASE:c1/DOMAIN:d1";
    // Neither the wall nor the part below it exists, so the look-up goes up two steps to d1.
    QTest::newRow("below an existing object") << "/CASE:c1/DOMAIN:d1/BOUNDARY:wall/X:y" << "/CASE:c1/DOMAIN:d1";
    // The doubled slash and the one at the end are tidied first, unlike in find, which takes the
    // text as given.
    QTest::newRow("not normalised") << "/CASE:c1//DOMAIN:d2/" << "/CASE:c1/DOMAIN:d2";
    QTest::newRow("no existing ancestor") << "/CASE:c2/DOMAIN:d1" << "";
    QTest::newRow("root") << "/" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_KSLObjectTree::closestItem()
{
    QFETCH(QString, path);
    QFETCH(QString, closest);

    Fixture f;
    KSLTreeItem* item = f.tree->getClosestItem(path);
    // A missing item becomes an empty string, so that one comparison covers the rows with and
    // without a result.
    QCOMPARE(item ? item->getPath() : QString(), closest);
}

void tst_KSLObjectTree::deleteItemForgetsTheWholeBranch()
{
    // Both extra names begin with c1. In a sorted set the space of "c1 b" comes before the slash
    // of c1's children, and the 0 of "c10" comes after it. So the branch of c1 does not follow
    // directly on its own path.
    Fixture f(c_case + QStringList{QStringLiteral("/CASE:c1 b"), QStringLiteral("/CASE:c10/DOMAIN:d1")});
    f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in/Location"), QStringLiteral("x"));
    f.tree->expandAll();
    f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:out")->setSelected(true);
    f.item("/CASE:c10/DOMAIN:d1")->setSelected(true);
    f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:in")->setSelected(true); // the last selected

    CerrCapture capture;
    f.tree->deleteItem(QStringLiteral("/CASE:c1"));
    QCOMPARE(capture.text(), std::string());
    // The first five entries of c_case are the case, its domains and the boundaries. The added
    // parameter goes with them.
    const QStringList gone = c_case.mid(0, 5) << QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in/Location");
    for (const QString& path : gone) {
        QVERIFY2(!f.tree->find(path, false), qPrintable(path));
        QVERIFY(!f.tree->getSelected().count(path));
        QVERIFY(!f.tree->getUnselected().count(path));
    }
    // The item selected last was inside the deleted branch, so its path must not be handed out any
    // more.
    QCOMPARE(f.tree->lastSelected(), QString());
    // Names that only begin alike stay.
    QVERIFY(f.item("/CASE:c1 b"));
    QVERIFY(f.item("/CASE:c10/DOMAIN:d1"));
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c10/DOMAIN:d1"}));
    // The item for c10 exists because it was made as the parent of its domain, and it was never
    // selected.
    QCOMPARE(f.tree->getUnselected(), paths({"/CHART:ch1", "/CASE:c1 b", "/CASE:c10"}));
    QCOMPARE(f.tree->topLevelItemCount(), 3);

    // A second deletion finds nothing: it is reported and leaves the rest as it is.
    f.tree->deleteItem(QStringLiteral("/CASE:c1"));
    QVERIFY(capture.text().find(std::string(c_missingReport) + "/CASE:c1") != std::string::npos);
}

// Thousands of items added, given rows, and deleted a branch at a time, in a
// random order, with clears between: after each step every path the plain
// set holds finds its own item, and every other path finds none; none being
// selected, every one of them is in the unselected set, and only they. The
// process's hash seed changes on the way.
void tst_KSLObjectTree::itemsAreFoundByPathThroughAddsAndDeletes()
{
    // Gives the process a random hash seed again at the end of the scope, also when a failed check
    // leaves the test early.
    struct RandomSeedAgain
    {
        ~RandomSeedAgain() { qSetGlobalQHashSeed(-1); }
    } seedAgain;
    QWidget window;
    auto* tree = new KSLObjectTree(&window);
    std::set<QString> present;
    // Holds every path ever tried, so check also asks for deleted ones. It is not emptied between
    // the rounds.
    QStringList known;
    QRandomGenerator random(20261216);
    // One case out of 3 with up to two domains out of 12 below it gives 3 * (1 + 12 + 144) = 471
    // different paths. With 9000 steps the same paths are added and deleted again and again.
    const auto pathOf = [&random] {
        QString path = QStringLiteral("/CASE:c%1").arg(random.bounded(3));
        for (int depth = random.bounded(3); depth-- > 0;)
            path += QStringLiteral("/DOMAIN:d%1").arg(random.bounded(12));
        return path;
    };
    // Returns the first path for which tree and set disagree, or an empty string when there is
    // none.
    const auto check = [&] {
        for (const QString& path : known) {
            const KSLTreeItem* item = tree->find(path, false);
            // A path in the set needs an item that names the same path; a path outside it must
            // give null.
            if (present.count(path) ? !item || item->getPath() != path : item != nullptr)
                return path;
        }
        return QString();
    };
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 3000; ++step) {
            const QString path = pathOf();
            known << path << path + QStringLiteral("/Visibility");
            // A quarter of the steps delete, a quarter add a parameter and half add an object, so
            // the tree tends to fill up between deletions.
            switch (random.bounded(4)) {
            case 0:
                if (present.count(path)) {
                    tree->deleteItem(path);
                    // Walks the paths that begin with the same text but removes only the object
                    // and what follows a slash. When d1 is deleted, d10 is met in this range and
                    // kept. The length is valid for at(), since a longer text is certain once the
                    // two differ.
                    for (auto at = present.lower_bound(path); at != present.end() && at->startsWith(path);) {
                        if (*at == path || at->at(path.size()) == QLatin1Char('/'))
                            at = present.erase(at);
                        else
                            ++at;
                    }
                }
                break;
            case 1:
                // Asked only for objects that exist: addParam would otherwise make the object and
                // its parents, which the set would then lack.
                if (present.count(path) && tree->addParam(path + QStringLiteral("/Visibility"), QStringLiteral("On")))
                    present.insert(path + QStringLiteral("/Visibility"));
                break;
            default:
                tree->addObject(path, QString());
                // addObject makes missing parents too, so the path is shortened at its last slash
                // until nothing is left and every stage is entered.
                for (QString above = path; !above.isEmpty(); above = above.left(above.lastIndexOf(QLatin1Char('/'))))
                    present.insert(above);
            }
            // The tree is full of items here, so a look-up that mixed hash values from before and
            // after the change would miss some of them.
            if (round == 1 && step == 1500)
                qSetGlobalQHashSeed(0); // what a test or a caller may do meanwhile changes nothing
            // Checking goes through the whole growing list of paths, so it is done at every 500th
            // step and once more after the round.
            if (step % 500 == 0) {
                const QString wrong = check();
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                QVERIFY(tree->getUnselected() == present);
            }
        }
        const QString wrong = check();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(tree->getUnselected() == present);
        tree->clear();
        present.clear();
        // With the set empty, check now demands that no path tried so far finds an item.
        QCOMPARE(check(), QString());
        QVERIFY(tree->getUnselected().empty());
    }
}

void tst_KSLObjectTree::clearForgetsEverything()
{
    Fixture f;
    f.item("/CHART:ch1")->setSelected(true);
    f.tree->clear();
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    QVERIFY(f.tree->getSelected().empty());
    QVERIFY(f.tree->getUnselected().empty());
    QCOMPARE(f.tree->lastSelected(), QString());
    QVERIFY(!f.item("/CHART:ch1"));
    // A path from before the clear can be added again, which fails if an old entry for it
    // remained.
    QVERIFY(f.tree->addObject(QStringLiteral("/CHART:ch1"), QString()));
}

void tst_KSLObjectTree::userClickAndOwnSelectionKeepDifferentBooks()
{
    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    KSLTreeItem* c1 = f.item("/CASE:c1");
    // A click changes the view's selection and with it the selected set. The unselected set and
    // the last selected path follow only the item's own setSelected, as the lines below show.
    f.click(chart);
    QVERIFY(chart->isSelected());
    QCOMPARE(f.tree->getSelected(), paths({"/CHART:ch1"}));
    QVERIFY(f.tree->getUnselected().count(QStringLiteral("/CHART:ch1")));
    QCOMPARE(f.tree->lastSelected(), QString());

    // Through the item's own call the path leaves the unselected set and becomes the last selected
    // one.
    c1->setSelected(true);
    QVERIFY(!f.tree->getUnselected().count(QStringLiteral("/CASE:c1")));
    QCOMPARE(f.tree->lastSelected(), QStringLiteral("/CASE:c1"));
    c1->setSelected(false);
    QVERIFY(f.tree->getUnselected().count(QStringLiteral("/CASE:c1")));
    // Deselecting the last selected item leaves none in its place; the chart clicked earlier does
    // not move up.
    QCOMPARE(f.tree->lastSelected(), QString());
}

void tst_KSLObjectTree::clearSelectionDeselectsEverything()
{
    Fixture f;
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    f.item("/CASE:c1")->setSelected(true);
    f.item("/CHART:ch1")->setSelected(true);
    QCOMPARE(f.tree->getSelected().size(), 2u);
    // Has to empty both the tree's own set and the view's selection, which are checked one after
    // the other.
    f.tree->clearSelection();
    QVERIFY(f.tree->getSelected().empty());
    QVERIFY(f.tree->selectedItems().isEmpty());
}

void tst_KSLObjectTree::subtreeAndParentsSelection()
{
    Fixture f;
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QSignalSpy changes(f.tree, &QTreeWidget::itemSelectionChanged);
    f.tree->setSubtreeSelected(QStringLiteral("/CASE:c1/DOMAIN:d1"), true);
    QCOMPARE(changes.count(), 1); // one change for the whole branch
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d1/BOUNDARY:in",
                                           "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
    QVERIFY(f.tree->isAllChildrenSelected(QStringLiteral("/CASE:c1/DOMAIN:d1")));
    // Its child d1 is selected but d2 is not, and one such child is enough for a no.
    QVERIFY(!f.tree->isAllChildrenSelected(QStringLiteral("/CASE:c1")));
    QVERIFY(f.tree->isAllChildrenSelected(QStringLiteral("/CHART:ch1"))); // no children

    // Works upwards from the boundary: the item itself, d1 and the case are deselected, while the
    // neighbouring out keeps its selection.
    f.tree->setParentsSelected(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"), false);
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
    // The same walk upwards with true takes in the case as well as d2.
    f.tree->setParentsSelected(QStringLiteral("/CASE:c1/DOMAIN:d2"), true);
    QCOMPARE(f.tree->getSelected(),
             paths({"/CASE:c1", "/CASE:c1/DOMAIN:d2", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));

    CerrCapture capture;
    QVERIFY(!f.tree->isAllChildrenSelected(QStringLiteral("/CASE:c9")));
    // An unknown path is reported and selects nothing.
    f.tree->setSubtreeSelected(QStringLiteral("/CASE:c9"), true);
    QVERIFY(capture.text().find(c_missingReport) != std::string::npos);
}

// Deselecting subtrees reads the selected rows from the view's selection:
// whatever shape the selection has (single cells of either column, runs of
// rows across rows that cannot be selected, hidden rows, items selected one
// by one), exactly the selected items at or below the paths leave it, as a
// walk of every item finds them.
void tst_KSLObjectTree::subtreeDeselectionTakesTheSelectedItemsBelowOnly()
{
    // Four domains with six boundaries each make 28 objects. With the case, the chart and the 12
    // parameter rows added below, the tree holds 42 items.
    QStringList objects;
    for (int d = 0; d < 4; ++d) {
        const QString domain = QStringLiteral("/CASE:c1/DOMAIN:d%1").arg(d);
        objects << domain;
        for (int b = 0; b < 6; ++b)
            objects << domain + QStringLiteral("/BOUNDARY:b%1").arg(b);
    }
    Fixture f(QStringList{QStringLiteral("/CASE:c1"), QStringLiteral("/CHART:ch1")} + objects);
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int d = 0; d < 4; ++d) {
        // Boundaries 0, 2 and 4 get a parameter row that cannot be selected, so rows of both kinds
        // mix in the tree.
        for (int b = 0; b < 6; b += 2) {
            const QString row = QStringLiteral("/CASE:c1/DOMAIN:d%1/BOUNDARY:b%2/Visibility").arg(d).arg(b);
            f.tree->addParam(row, QStringLiteral("On"))->setSelectable(false);
        }
    }
    // The pointers stay valid for all rounds, because the loop changes selection and visibility
    // but neither adds nor deletes items.
    std::vector<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(f.tree); *it; ++it)
        all.push_back(*it);
    // Climbs from the item to the top level. An item counts as below itself, as it does for the
    // call under test.
    const auto isBelow = [](const QTreeWidgetItem* item, const QTreeWidgetItem* top) {
        for (; item; item = item->parent()) {
            if (item == top)
                return true;
        }
        return false;
    };

    QRandomGenerator random(20261216);
    for (int round = 0; round < 200; ++round) {
        f.tree->clearSelection();
        // Hides about one item in eight, chosen anew in each round.
        for (QTreeWidgetItem* item : all)
            item->setHidden(random.bounded(8) == 0);
        // One to five selections add up in a round; the upper bound 6 is not included.
        for (int pick = random.bounded(1, 6); pick-- > 0;) {
            QTreeWidgetItem* item = all[random.bounded(static_cast<int>(all.size()))];
            const QModelIndex index = f.tree->indexFromItem(item, random.bounded(2));
            switch (random.bounded(3)) {
            case 0: // one cell
                // Without the Rows flag this selects the one cell only, which may be in the value
                // column.
                f.tree->selectionModel()->select(index, QItemSelectionModel::Select);
                break;
            case 1: { // a run of whole rows from the item on among its siblings
                // A run of one to four rows, cut off at the last sibling so that the range stays
                // within the parent.
                const int last = std::min(index.row() + random.bounded(4), f.tree->model()->rowCount(index.parent()) - 1);
                f.tree->selectionModel()->select(
                    QItemSelection(index.sibling(index.row(), 0), index.sibling(last, 1)), QItemSelectionModel::Select);
                break;
            }
            default:
                static_cast<KSLTreeItem*>(item)->setSelected(true);
            }
        }
        std::vector<QTreeWidgetItem*> tops;
        QStringList topPaths;
        // Picks one or two tops. The second may equal the first or lie below it, so overlapping
        // subtrees are covered.
        for (int pick = random.bounded(1, 3); pick-- > 0;) {
            tops.push_back(all[random.bounded(static_cast<int>(all.size()))]);
            topPaths << static_cast<KSLTreeItem*>(tops.back())->getPath();
        }
        // The selected set loses the paths at or below the tops, and only those.
        std::set<QString> expectedPaths;
        // This expectation goes by the text of the paths and the next one by the parents of the
        // items, so the two check each other.
        for (const QString& path : f.tree->getSelected()) {
            if (std::none_of(topPaths.begin(), topPaths.end(), [&](const QString& top) {
                    return path == top || path.startsWith(top + QLatin1Char('/'));
                }))
                expectedPaths.insert(path);
        }
        // A row that cannot be selected keeps Qt's selected mark whatever the
        // selection does: only the others show what the selection holds.
        const auto isSelected = [](const QTreeWidgetItem* item) {
            return (item->flags() & Qt::ItemIsSelectable) && item->isSelected();
        };
        std::set<const QTreeWidgetItem*> expected;
        for (QTreeWidgetItem* item : all) {
            if (isSelected(item)
                && std::none_of(tops.begin(), tops.end(), [&](const QTreeWidgetItem* top) { return isBelow(item, top); }))
                expected.insert(item);
        }

        // Takes the whole list in one call, unlike setSubtreeSelected, which takes one path.
        f.tree->setSubtreesSelected(topPaths, false);
        std::set<const QTreeWidgetItem*> selected;
        for (QTreeWidgetItem* item : all) {
            if (isSelected(item))
                selected.insert(item);
        }
        // The seed is fixed, so the round number is enough to find the failing selection again.
        QVERIFY2(selected == expected, qPrintable(QStringLiteral("round %1: %2 selected, %3 expected")
                                                      .arg(round)
                                                      .arg(selected.size())
                                                      .arg(expected.size())));
        QCOMPARE(f.tree->getSelected(), expectedPaths);
    }
}

void tst_KSLObjectTree::sentryRestoresTheSelectionAfterAMove()
{
    Fixture f;
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KSLTreeItem* d2 = f.item("/CASE:c1/DOMAIN:d2");
    KSLTreeItem* chart = f.item("/CHART:ch1");
    // Calls the Qt version directly and so passes by the item's own setSelected, as a user's
    // selection does.
    d2->QTreeWidgetItem::setSelected(true);
    chart->QTreeWidgetItem::setSelected(true);
    {
        // The inner block ends while this guard is still alive, which separates the effect of the
        // two.
        zel::TreeSelectionSentry sentry(f.tree);
        {
            zel::TreeSelectionSentry inner(f.tree); // ignored: only the outermost counts
            f.tree->addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d2"), QStringLiteral("/CASE:c1"));
        }
        // The inner guard has ended by now and d2 is still deselected: restoring is left to the
        // outer one.
        QVERIFY(!d2->isSelected()); // taken out and put back
        QVERIFY(chart->isSelected());
    }
    // The move itself must stay; only the selection is put back.
    QCOMPARE(f.item("/CASE:c1")->child(0), d2);
    QVERIFY(d2->isSelected());
    QVERIFY(chart->isSelected());
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c1/DOMAIN:d2", "/CHART:ch1"}));

    // A guard around nothing that changes the selection leaves it alone.
    f.tree->clearSelection();
    chart->QTreeWidgetItem::setSelected(true);
    { zel::TreeSelectionSentry sentry(f.tree); }
    QCOMPARE(f.tree->getSelected(), paths({"/CHART:ch1"}));
}

void tst_KSLObjectTree::searchFindsAndWraps_data()
{
    // Patterns are matched against the whole label without regard to case: "case*" finds "CASE :
    // c1". That label has no d, so "*d*" first stops at "DOMAIN : d1".
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start"); // empty: no start item
    QTest::addColumn<QString>("found");

    QTest::newRow("forward from nothing") << "*d*" << int(KSLObjectTree::Forward) << "" << "/CASE:c1/DOMAIN:d1";
    // The branch is closed at the start. The test then wants the found row inside the viewport, so
    // the search has to open it.
    QTest::newRow("forward into a collapsed branch")
        << "*out*" << int(KSLObjectTree::Forward) << "" << "/CASE:c1/DOMAIN:d1/BOUNDARY:out";
    QTest::newRow("forward from the last wraps to the first")
        << "case*" << int(KSLObjectTree::Forward) << "/CHART:ch1" << "/CASE:c1";
    // The start item is looked at first. Going on to the next match therefore means passing in the
    // item after the current one.
    QTest::newRow("forward from the start item itself") << "*d*" << int(KSLObjectTree::Forward)
                                                        << "/CASE:c1/DOMAIN:d2" << "/CASE:c1/DOMAIN:d2";
    QTest::newRow("backward from nothing") << "*d*" << int(KSLObjectTree::Backward) << "" << "/CASE:c1/DOMAIN:d2";
    QTest::newRow("backward from the first wraps to the last")
        << "*chart*" << int(KSLObjectTree::Backward) << "/CASE:c1" << "/CHART:ch1";
    QTest::newRow("backward through a branch") << "*: in" << int(KSLObjectTree::Backward) << "/CASE:c1/DOMAIN:d2"
                                               << "/CASE:c1/DOMAIN:d1/BOUNDARY:in";
    // "BOUNDARY : in" has both pieces in this order; "BOUNDARY : out" has no "in" and is passed
    // over.
    QTest::newRow("find text with a star") << "*bound*in*" << int(KSLObjectTree::Forward) << ""
                                           << "/CASE:c1/DOMAIN:d1/BOUNDARY:in";
}

void tst_KSLObjectTree::searchFindsAndWraps()
{
    QFETCH(QString, pattern);
    QFETCH(int, type);
    QFETCH(QString, start);
    QFETCH(QString, found);

    Fixture f;
    QVERIFY(f.show());
    f.item("/CHART:ch1")->setSelected(true); // cleared by the search
    QVERIFY(f.tree->search(zel::Pattern(pattern), KSLObjectTree::SearchType(type),
                           start.isEmpty() ? nullptr : f.tree->find(start, false)));
    KSLTreeItem* item = f.tree->find(found, false);
    QVERIFY(item->isSelected());
    QCOMPARE(f.tree->currentItem(), item);
    QCOMPARE(f.tree->getSelected(), std::set<QString>{found});
    // The found row must have been scrolled into view, not merely selected.
    QVERIFY(f.tree->viewport()->rect().contains(f.tree->visualItemRect(item)));
}

void tst_KSLObjectTree::searchWithoutMatchSaysSo()
{
    StatusRecorder window;
    // Runs once without a start item, since the look-up of an empty path gives null, and once from
    // the middle of the tree.
    for (const auto& start : {QString(), QStringLiteral("/CASE:c1/DOMAIN:d1")}) {
        Fixture f;
        f.item("/CHART:ch1")->setSelected(true);
        window.statusMessages.clear();
        window.timeouts.clear();
        QVERIFY(!f.tree->search(zel::Pattern(QStringLiteral("*nothing*")), KSLObjectTree::Forward,
                                f.tree->find(start, false)));
        QCOMPARE(window.statusMessages, QStringList{QStringLiteral("No match found")});
        QCOMPARE(window.timeouts, QList<int>{1000});
        // The chart was selected before: a search without a match also clears the selection.
        QVERIFY(f.tree->getSelected().empty());
    }
    // A start item of another tree is no start: the walk would never come back to it.
    Fixture other;
    Fixture f;
    window.statusMessages.clear();
    QVERIFY(!f.tree->search(zel::Pattern(QStringLiteral("*nothing*")), KSLObjectTree::Forward,
                            other.item("/CASE:c1")));
    QCOMPARE(window.statusMessages, QStringList{QStringLiteral("No match found")});
    // With the foreign start ignored, the backward search begins at the end of this tree and comes
    // up to the case.
    QVERIFY(f.tree->search(zel::Pattern(QStringLiteral("case*")), KSLObjectTree::Backward, other.item("/CHART:ch1")));
    QCOMPARE(f.tree->currentItem(), f.item("/CASE:c1"));

    Fixture empty{QStringList()};
    // Even a pattern that matches any text has nothing to find in an empty tree, and the search
    // must come to an end.
    QVERIFY(!empty.tree->search(zel::Pattern(QStringLiteral("*")), KSLObjectTree::Backward, nullptr));
    // One message came from the search with the foreign start and one from the empty tree; the
    // successful search between them added none.
    QCOMPARE(window.statusMessages.size(), 2);
}

// Random trees whose objects hold their parameter rows back, searched
// forward and backward from random items, step after step as F3 and
// Shift+F3 go on from the current item, against the same tree with every
// row made: the same items are found in the same order, and only objects
// with a row of a matching name have their rows made.
void tst_KSLObjectTree::searchMakesHeldRowsWhereTheyMatch()
{
    const QStringList names = {QStringLiteral("Visibility"), QStringLiteral("Colour"),
                               QStringLiteral("Mean Temperature")};
    // "*vis*", "*temp*" and "*o*" each match one of the three row names, the last one Colour.
    // "*b1*" matches only a boundary's label.
    const QStringList patterns = {QStringLiteral("*vis*"), QStringLiteral("*temp*"), QStringLiteral("*b1*"),
                                  QStringLiteral("*o*"), QStringLiteral("*nothing*")};
    QRandomGenerator random(20261216);
    for (int round = 0; round < 12; ++round) {
        QStringList objects;
        std::map<QString, QStringList> rows;
        // The limit is drawn anew at every turn. The first domain is always made, and more than
        // three cannot come about.
        for (int d = 0; d < 1 + int(random.bounded(3)); ++d) {
            const QString domain = QStringLiteral("/CASE:c1/DOMAIN:d%1").arg(d);
            objects << domain;
            for (int b = 0; b < int(random.bounded(5)); ++b)
                objects << domain + QStringLiteral("/BOUNDARY:b%1").arg(b);
        }
        objects.prepend(QStringLiteral("/CASE:c1"));
        objects << QStringLiteral("/CHART:ch1");
        for (const QString& object : objects) {
            QStringList held;
            for (const QString& name : names) {
                // Each object holds back each name with a chance of one half; an object left with
                // none gets no entry.
                if (random.bounded(2) == 0)
                    held << name;
            }
            if (!held.isEmpty())
                rows[object] = held;
        }
        HoldingAdder adder; // outlives the tree it fills
        Fixture lazy(objects);
        Fixture plain(objects);
        adder.tree = lazy.tree;
        adder.rows = rows;
        lazy.tree->setLazyAdder(&adder);
        // The comparison tree gets its rows at once through the same function, so both trees order
        // them alike.
        for (const auto& [object, held] : rows)
            HoldingAdder::makeRows(plain.tree, object, held);

        for (const QString& text : patterns) {
            const zel::Pattern pattern(text);
            // A snapshot, since rows made by earlier patterns remain and must not be blamed on
            // this one.
            const std::set<QString> madeBefore = adder.made;
            for (const KSLObjectTree::SearchType type : {KSLObjectTree::Forward, KSLObjectTree::Backward}) {
                const QString start = objects.at(int(random.bounded(objects.size())));
                const QString context = QStringLiteral("round %1, %2 %3 from %4")
                                            .arg(round)
                                            .arg(text)
                                            .arg(type == KSLObjectTree::Forward ? "forward" : "backward")
                                            .arg(start);
                // Both trees start from the same item, otherwise their results could not be
                // compared step by step.
                for (Fixture* f : {&lazy, &plain})
                    f->tree->setCurrentItem(f->tree->find(start, true));
                for (int step = 0; step < 6; ++step) {
                    QStringList found;
                    for (Fixture* f : {&lazy, &plain}) {
                        // Search begins with its start item, so going on from the current one
                        // means starting at its neighbour in the search direction. On the lazy
                        // tree finding that neighbour may have to make rows first.
                        QTreeWidgetItem* from = f->tree->searchNeighbour(f->tree->currentItem(), pattern, type);
                        f->tree->search(pattern, type, from);
                        const auto* current = dynamic_cast<const KSLTreeItem*>(f->tree->currentItem());
                        found << (current ? current->getPath() : QString());
                    }
                    QVERIFY2(found.at(0) == found.at(1),
                             qPrintable(context + QStringLiteral(", step %1: ").arg(step) + found.join(" and ")));
                }
            }
            // Only a matching name makes rows: "*b1*" and "*nothing*" make none.
            for (const QString& object : adder.made) {
                // Only rows made since the snapshot are looked at, and among each object's held
                // names at least one must match this pattern.
                if (madeBefore.count(object) == 0) {
                    const QStringList& held = rows[object];
                    QVERIFY2(std::any_of(held.begin(), held.end(), [&pattern](const QString& name) { return pattern.match(name); }),
                             qPrintable(text + QStringLiteral(" made the rows of ") + object));
                }
            }
        }
        lazy.tree->setLazyAdder(nullptr);
    }
}

void tst_KSLObjectTree::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("signal"); // empty: none, the view moves instead

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "returnPressed";
    // The keypad's Enter arrives with the keypad modifier set, and that must not stop it from
    // counting as Return.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "returnPressed";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "deletePressed";
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "deletePressed";
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << "moveUpPressed";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "moveDownPressed";
    // With Shift held as well this is no longer the tree's own key and goes on to the view.
    QTest::newRow("Ctrl+Shift+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier | Qt::ShiftModifier) << "";
    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << "";
}

void tst_KSLObjectTree::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, signal);

    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    // The chart is the last shown row, so the two Up keys that reach the view have a row to move
    // to.
    f.tree->setCurrentItem(chart);
    f.tree->setFocus();
    QSignalSpy returns(f.tree, &KSLObjectTree::returnPressed);
    QSignalSpy deletes(f.tree, &KSLObjectTree::deletePressed);
    QSignalSpy ups(f.tree, &KSLObjectTree::moveUpPressed);
    QSignalSpy downs(f.tree, &KSLObjectTree::moveDownPressed);

    QTest::keyClick(f.tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // All four signals are checked for each key, so one that sends a second signal fails as well.
    QCOMPARE(returns.count(), signal == QLatin1String("returnPressed") ? 1 : 0);
    QCOMPARE(deletes.count(), signal == QLatin1String("deletePressed") ? 1 : 0);
    QCOMPARE(ups.count(), signal == QLatin1String("moveUpPressed") ? 1 : 0);
    QCOMPARE(downs.count(), signal == QLatin1String("moveDownPressed") ? 1 : 0);
    if (!returns.isEmpty())
        QCOMPARE(returns.at(0).at(0).value<QTreeWidgetItem*>(), chart);
    // A key the tree turns into a signal does not reach the view; the others move the current item.
    QCOMPARE(f.tree->currentItem() == chart, !signal.isEmpty());
}

// The release point is moved back by 6 pixels in certain ranges. The rows take one point inside
// each of two ranges and two points, 54 and 60, that stay where they are.
void tst_KSLObjectTree::releaseInTheShiftedRanges_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("clicked"); // a click in the name column, where the press was

    QTest::newRow("57 counts as 51") << 57 << true;
    QTest::newRow("77 counts as 71") << 77 << true;
    QTest::newRow("54 stays") << 54 << false;
    QTest::newRow("60 stays") << 60 << false;
}

void tst_KSLObjectTree::releaseInTheShiftedRanges()
{
    QFETCH(int, x);
    QFETCH(bool, clicked);

    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    chart->setText(1, QStringLiteral("value")); // shows the value column
    // For 57 the name column ends at 54, so the release is in the value column unless it is moved
    // back to 51. For 77 the border is 74 and the result 71.
    const int nameWidth = x >= 70 ? 74 : 54; // the release point lies in the value column
    f.tree->setColumnWidth(0, nameWidth);
    const int y = f.centreOf(chart).y();
    QSignalSpy clicks(f.tree, &QTreeWidget::itemClicked);
    // The press is 3 pixels left of the border, at 51 or 71, which is where a shifted release
    // lands.
    QTest::mousePress(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(nameWidth - 3, y));
    QTest::mouseRelease(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    // Qt reports a click only when press and release hit the same cell, so the count tells whether
    // the release was moved back.
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
    if (clicked)
        QCOMPARE(clicks.at(0).at(1).toInt(), 0);
}

void tst_KSLObjectTree::branchClickKeepsTheSelection()
{
    Fixture f;
    QVERIFY(f.show());
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KSLTreeItem* chart = f.item("/CHART:ch1");
    KSLTreeItem* c1 = f.item("/CASE:c1");
    f.click(chart);
    const QRect row = f.tree->visualItemRect(c1);
    // Half an indentation from the left edge is the branch indicator of a top-level row, not its
    // text.
    const QPoint indicator(f.tree->indentation() / 2, row.center().y());
    QVERIFY(!c1->isExpanded());
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    QVERIFY(c1->isExpanded());
    // In extended selection a plain click on the row itself would replace the selection; one on
    // the indicator must only open the branch.
    QVERIFY(chart->isSelected());
    QCOMPARE(f.tree->getSelected(), paths({"/CHART:ch1"}));
}

// Where the style opens a branch at the release, a slot that replaces the
// selection as the branch opens does not lose the selection made before.
void tst_KSLObjectTree::branchOpenedAtTheReleaseKeepsTheSelection()
{
    class OpensAtRelease : public QProxyStyle
    {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override
        {
            // Tells the view to open branches when the button is released; the other hints stay
            // those of the base style.
            if (hint == SH_ListViewExpand_SelectMouseType)
                return QEvent::MouseButtonRelease;
            return QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    Fixture f;
    OpensAtRelease style;
    f.tree->setStyle(&style);
    QVERIFY(f.show());
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KSLTreeItem* chart = f.item("/CHART:ch1");
    KSLTreeItem* c1 = f.item("/CASE:c1");
    f.click(chart);
    // The slot replaces the selection with the first child of the opened branch while the release
    // is still being handled.
    QObject::connect(f.tree, &QTreeWidget::itemExpanded, f.tree, [&f](QTreeWidgetItem* opened) {
        f.tree->selectionModel()->select(f.tree->indexFromItem(opened->child(0)),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    const QPoint indicator(f.tree->indentation() / 2, f.tree->visualItemRect(c1).center().y());
    QTest::mousePress(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    // Shows that the style is in effect; had the branch opened at the press, the test would not
    // cover the release.
    QVERIFY(!c1->isExpanded());
    QTest::mouseRelease(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    QVERIFY(c1->isExpanded());
    // d1 comes from the slot, and the chart is the earlier selection that must be added back to
    // it.
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c1/DOMAIN:d1", "/CHART:ch1"}));
    QVERIFY(chart->isSelected());

    // A release that opens nothing keeps what it selected.
    f.click(chart);
    QCOMPARE(f.tree->getSelected(), paths({"/CHART:ch1"}));
}

// A drag never leaves items of closed branches selected, whatever selects
// them while it goes on; the rows it passes over stay selected.
void tst_KSLObjectTree::dragDeselectsItemsOfClosedBranches()
{
    Fixture f;
    QVERIFY(f.show());
    f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KSLTreeItem* c1 = f.item("/CASE:c1");
    KSLTreeItem* d2 = f.item("/CASE:c1/DOMAIN:d2");
    KSLTreeItem* hidden = f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    c1->setExpanded(true);
    bool selectedHidden = false;
    // Selects a boundary in the closed d1 once the drag has reached d2. The exchange lets this
    // happen once, because selecting it sends the same signal again.
    QObject::connect(f.tree, &QTreeWidget::itemSelectionChanged, f.tree, [d2, hidden, &selectedHidden] {
        if (d2->isSelected() && !std::exchange(selectedHidden, true))
            hidden->setSelected(true);
    });
    QTest::mousePress(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(c1));
    // Built by hand so that it carries the left button as held, which makes the view treat the
    // move as a drag.
    QMouseEvent move(QEvent::MouseMove, f.centreOf(d2), f.tree->viewport()->mapToGlobal(f.centreOf(d2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.tree->viewport(), &move);
    QTest::mouseRelease(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(d2));
    // Without this the next check could pass just because the slot never ran.
    QVERIFY(selectedHidden);
    QVERIFY(!hidden->isSelected());
    // d1 is closed, so the drag passes over the rows of the case, d1 and d2, and those three
    // remain.
    QCOMPARE(f.tree->getSelected(), paths({"/CASE:c1", "/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d2"}));
}

void tst_KSLObjectTree::doubleClickTogglesOnce()
{
    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* c1 = f.item("/CASE:c1");
    // If the view and the tree each toggled the branch, it would end up as it began.
    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(c1));
    QVERIFY(c1->isExpanded());
    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(c1));
    QVERIFY(!c1->isExpanded());

    // Without children only an item that always shows its indicator opens (to be filled lazily).
    KSLTreeItem* chart = f.item("/CHART:ch1");
    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(chart));
    QVERIFY(!chart->isExpanded());
    // The indicator promises children that are not there yet, so opening such an item has a
    // purpose even while it is empty.
    chart->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(chart));
    QVERIFY(chart->isExpanded());
}

void tst_KSLObjectTree::rightButtonAndHover()
{
    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    QSignalSpy rightClicks(f.tree, &KSLObjectTree::rightButtonClicked);
    QTest::mouseClick(f.tree->viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf(chart));
    QCOMPARE(rightClicks.count(), 1);
    QCOMPARE(rightClicks.at(0).at(0).value<QTreeWidgetItem*>(), chart);
    // The position is handed out in screen coordinates, ready for placing a menu.
    QCOMPARE(rightClicks.at(0).at(1).toPoint(), f.tree->viewport()->mapToGlobal(f.centreOf(chart)));
    QCOMPARE(rightClicks.at(0).at(2).toInt(), 0);

    QSignalSpy overObject(f.tree, &KSLObjectTree::mouseOverObject);
    QSignalSpy overNothing(f.tree, &KSLObjectTree::mouseOverNothing);
    // Sent to the native window and not to the viewport, so the event takes Qt's usual way down to
    // the widget under the pointer. The point has to be mapped to the window for that.
    const auto moveTo = [&f](const QPoint& inViewport) {
        QTest::mouseMove(f.window.windowHandle(), f.tree->viewport()->mapTo(&f.window, inViewport));
    };
    moveTo(f.centreOf(f.item("/CASE:c1")));
    QTRY_COMPARE(overObject.count(), 1);
    QCOMPARE(overObject.at(0).at(0).toString(), QStringLiteral("/CASE:c1"));
    // Only two rows show in the closed tree, so the lower edge of the viewport is empty space.
    moveTo(QPoint(10, f.tree->viewport()->height() - 5)); // below the rows
    QTRY_VERIFY(!overNothing.isEmpty());
}

void tst_KSLObjectTree::focusChanges()
{
    Fixture f;
    auto* other = new QLineEdit(&f.window);
    f.window.layout()->addWidget(other);
    QVERIFY(f.show());
    // The line edit takes the focus first, so that the click on the tree is a real change of
    // focus.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QSignalSpy focus(f.tree, &KSLObjectTree::focusChanged);
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(f.item("/CASE:c1")));
    QTRY_COMPARE(focus.count(), 1);
    QCOMPARE(focus.at(0).at(0).toBool(), true);
    QTest::keyClick(f.tree, Qt::Key_Tab);
    QTRY_COMPARE(focus.count(), 2);
    QCOMPARE(focus.at(1).at(0).toBool(), false);
}

void tst_KSLObjectTree::checkBoxToggleIsAStateChange()
{
    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    QVERIFY(f.tree->makeCheckable(QStringLiteral("/CHART:ch1"), true));
    {
        // The call returns the previous setting, which is put back afterwards. The start value is
        // set in between without being handled as a toggle.
        const bool wasIgnored = f.tree->ignoreItemChangedSignal(true);
        chart->QTreeWidgetItem::setCheckState(0, Qt::Unchecked);
        f.tree->ignoreItemChangedSignal(wasIgnored);
    }
    QSignalSpy changes(f.tree, &KSLObjectTree::stateChanged);
    f.tree->setCurrentItem(chart);
    f.tree->setFocus();
    // Space toggles the check box of the current item, so the change comes from the view as it
    // would from a user.
    QTest::keyClick(f.tree, Qt::Key_Space);
    QCOMPARE(chart->checkState(0), Qt::Checked);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<KSLTreeItem*>(), chart);

    // Qt sends its item-changed signal for text and icon too. Only a change of the check box may
    // come out as stateChanged, so the count stays 1.
    chart->setText(QStringLiteral("Chart"));
    chart->setDescriptiveText(QStringLiteral("on"));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    chart->setIcon(QIcon(pixmap));
    QCOMPARE(changes.count(), 1);

    // A plain item's toggle is not reported.
    KSLTreeItem* c1 = f.item("/CASE:c1");
    // The case was never made checkable through the tree, which is what sets it apart from the
    // chart.
    c1->QTreeWidgetItem::setCheckState(0, Qt::Checked);
    QCOMPARE(changes.count(), 1);

    CerrCapture capture;
    QVERIFY(!f.tree->makeCheckable(QStringLiteral("/CASE:c9"), true));
    QVERIFY(capture.text().find(c_missingReport) != std::string::npos);
}

void tst_KSLObjectTree::displayStates()
{
    Fixture f;
    // The format has to be defined before an item can take the state; the true makes the name
    // bold, as the font check below shows.
    f.tree->setStateFormat(QStringLiteral("changed"), QColor(255, 0, 0), true, false);
    // The closest item takes the state.
    QVERIFY(f.tree->setObjectState(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in/X:y"), QStringLiteral("changed")));
    KSLTreeItem* in = f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    QCOMPARE(in->getState(), QStringLiteral("changed"));
    QCOMPARE(in->font(0).weight(), int(QFont::Bold));
    // No item lies at or above this path, so there is nothing that could take the state.
    QVERIFY(!f.tree->setObjectState(QStringLiteral("/CASE:c9"), QStringLiteral("changed")));

    // Going back to the complete state must also take back the bold font.
    QVERIFY(f.tree->setObjectState(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"), KSLObjectTree::completeState()));
    QCOMPARE(in->getState(), QStringLiteral("complete"));
    QCOMPARE(in->font(0).weight(), int(QFont::Normal));
}

void tst_KSLObjectTree::undefinedDisplayStateIsRefused()
{
    Fixture f;
    KSLTreeItem* chart = f.item("/CHART:ch1");
    CerrCapture capture;
    QVERIFY(!f.tree->setObjectState(QStringLiteral("/CHART:ch1"), QStringLiteral("never defined")));
    // A refused state leaves the item as it was, and complete is what it has from the start.
    QCOMPARE(chart->getState(), QStringLiteral("complete"));
    QVERIFY(capture.text().find("never defined") != std::string::npos);
    QVERIFY(capture.text().find("Expectation failed") != std::string::npos);
}

void tst_KSLObjectTree::toolTipShowsTheItemsMessage()
{
    Fixture f;
    QVERIFY(f.show());
    KSLTreeItem* chart = f.item("/CHART:ch1");
    chart->setToolTipMsg(QStringLiteral("Chart of the residuals"));
    const QPoint local = f.centreOf(chart);
    // The event is sent by hand, so the test does not have to wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, local, f.tree->viewport()->mapToGlobal(local));
    QApplication::sendEvent(f.tree->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Chart of the residuals"));
    // The first tip must be gone before the second event, or its text would be read as the answer
    // to that one.
    QToolTip::hideText();
    QTRY_COMPARE(QToolTip::text(), QString());

    const QPoint other = f.centreOf(f.item("/CASE:c1")); // no message: no tip of ours
    QHelpEvent plain(QEvent::ToolTip, other, f.tree->viewport()->mapToGlobal(other));
    QApplication::sendEvent(f.tree->viewport(), &plain);
    flushPostedEvents();
    QCOMPARE(QToolTip::text(), QString());
}

void tst_KSLObjectTree::paintingAsksTheLazyAdderAndDefersResizes()
{
    Fixture f;
    RecordingAdder adder;
    f.tree->setLazyAdder(&adder);
    QVERIFY(f.show());
    QTRY_VERIFY(adder.updated.contains(QStringLiteral("/CHART:ch1")));
    // d1 lies in a closed branch. Asking only for painted rows is what keeps a large tree cheap to
    // show.
    QVERIFY(!adder.updated.contains(QStringLiteral("/CASE:c1/DOMAIN:d1"))); // not shown, not asked

    adder.updated.clear();
    adder.textToSet = QStringLiteral("a value text wide enough to widen its column");
    // Asks for a fresh round of painting, in which the adder now writes a wide value into each
    // item it is given.
    f.tree->dirtyTree();
    QTRY_VERIFY(adder.updated.contains(QStringLiteral("/CASE:c1")));
    QVERIFY(!f.tree->isColumnHidden(1));
    // The width may follow only after the paint is over, so it is waited for and not read at once.
    QTRY_VERIFY(f.tree->columnWidth(1) >= f.tree->fontMetrics().horizontalAdvance(adder.textToSet));

    f.tree->lazyAddChildren(f.item("/CASE:c1"));
    QCOMPARE(adder.children, QStringList{QStringLiteral("/CASE:c1")});
    // Without an adder the call does nothing. Taking it out is also needed here, since the adder
    // is destroyed before the tree.
    f.tree->setLazyAdder(nullptr);
    f.tree->lazyAddChildren(f.item("/CASE:c1"));
    QCOMPARE(adder.children.size(), 1);
}

void tst_KSLObjectTree::batchMeasuresEachChangedColumnOnce_data()
{
    QTest::addColumn<bool>("lazily"); // through the tree's own lazy expansion, else through nested batches
    QTest::addColumn<bool>("narrowed"); // the batch also narrows the widest texts shown before it

    QTest::newRow("lazy expansion") << true << false;
    QTest::newRow("nested batches") << false << false;
    QTest::newRow("lazy expansion, texts narrowed") << true << true;
    QTest::newRow("nested batches, texts narrowed") << false << true;
}

// Rows added in one go cost one measurement per column, not one per row; the
// widths are then those of a tree that measured after every change.
void tst_KSLObjectTree::batchMeasuresEachChangedColumnOnce()
{
    QFETCH(bool, lazily);
    QFETCH(bool, narrowed);
    const QString opened = QStringLiteral("/CASE:c1");
    const QString wide = opened + QStringLiteral("/A parameter name far wider than any other row of this tree");
    const auto prepare = [&](Fixture& f) {
        KSLTreeItem* item = f.item("/CASE:c1");
        // Lets the case be opened while it has no children, so that the rows added later show at
        // once and count for the widths.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->setExpanded(true);
        f.tree->addParam(wide, QStringLiteral("a value far wider than any other row's value text"));
        return f.show();
    };
    const auto fill = [&](Fixture& f) {
        // Shortens the row that was widest in both columns. The columns must then shrink to the
        // new widest texts and not merely grow.
        if (narrowed) {
            f.tree->addParam(wide, QStringLiteral("v"));
            f.tree->find(wide, false)->setText(QStringLiteral("narrow"));
        }
        addRows(f.tree, opened);
    };

    Fixture plain(QStringList{opened});
    QVERIFY(prepare(plain));
    fill(plain); // measured after every change

    Fixture batched(QStringList{opened});
    QVERIFY(prepare(batched));
    // Lets measurements left over from showing the window finish, so that they do not count
    // against the batch.
    flushPostedEvents();
    const int widthBefore = batched.tree->columnWidth(0);
    batched.tree->measured[0] = batched.tree->measured[1] = 0;
    if (lazily) {
        // Lives only in this block and is therefore taken out of the tree again before the block
        // ends.
        FillingAdder adder([&] { fill(batched); });
        batched.tree->setLazyAdder(&adder);
        batched.tree->lazyAddChildren(batched.item("/CASE:c1"));
        batched.tree->setLazyAdder(nullptr);
    } else {
        // The batch ends when this object is destroyed, so the counts are still zero inside the
        // block and 1 after it.
        const KSLObjectTree::ColumnFitBatch outer(batched.tree);
        {
            const KSLObjectTree::ColumnFitBatch inner(batched.tree);
            fill(batched);
        }
        QCOMPARE(batched.tree->measured[0], 0); // only the outermost batch measures
        QCOMPARE(batched.tree->measured[1], 0);
    }
    // One measurement serves the 450 items that addRows makes.
    QCOMPARE(batched.tree->measured[0], 1);
    QCOMPARE(batched.tree->measured[1], 1);
    QVERIFY(batched.tree->fits(0));
    QVERIFY(batched.tree->fits(1));
    QCOMPARE(batched.tree->columnWidth(0), plain.tree->columnWidth(0));
    QCOMPARE(batched.tree->columnWidth(1), plain.tree->columnWidth(1));
    // Without narrowing, the long row from before is still the widest and the width stays. With it
    // the column has to become smaller.
    QCOMPARE(batched.tree->columnWidth(0) < widthBefore, narrowed);
}

void tst_KSLObjectTree::boldNameFitsItsColumn_data()
{
    QTest::addColumn<bool>("whilePainting"); // as a model-driven tree sets states, else at once

    QTest::newRow("at once") << false;
    QTest::newRow("while painting") << true;
}

// A bold name is wider: its column grows with it.
void tst_KSLObjectTree::boldNameFitsItsColumn()
{
    QFETCH(bool, whilePainting);
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    // The chart has the longest name, so it decides the width of the column and its bold form must
    // widen it.
    Fixture f({QStringLiteral("/CASE:c1"), chart});
    // A value column: the name column is no longer the last one, which stretches.
    f.tree->addParam(QStringLiteral("/CASE:c1/Visibility"), QStringLiteral("On"));
    f.tree->setStateFormat(QStringLiteral("changed"), QColor(Qt::black), true, false);
    QVERIFY(f.show());
    QVERIFY(f.tree->fits(0));
    // Taken while the name is still plain, as the measure for the growth checked at the end.
    const int plainWidth = f.tree->columnWidth(0);

    StateSetter setter;
    if (whilePainting) {
        setter.path = chart;
        setter.state = QStringLiteral("changed");
        f.tree->setLazyAdder(&setter);
        // Repainting is what makes the setter act, so the state is waited for and not read at
        // once.
        f.tree->dirtyTree();
        QTRY_COMPARE(f.tree->find(chart, false)->getState(), QStringLiteral("changed"));
    } else {
        QVERIFY(f.tree->setObjectState(chart, QStringLiteral("changed")));
    }
    QVERIFY(f.tree->find(chart, false)->font(0).bold());
    if (whilePainting)
        QTRY_VERIFY(f.tree->fits(0)); // once the paint is over
    else
        QVERIFY(f.tree->fits(0));
    QVERIFY(f.tree->columnWidth(0) > plainWidth);
    // The setter was declared after the fixture and goes first, so the tree must let go of it
    // here.
    f.tree->setLazyAdder(nullptr);
}

void tst_KSLObjectTree::rowsAreAtLeast18PixelsHigh()
{
    Fixture f;
    QFont tiny = f.tree->font();
    // A font of 6 pixels would by itself give rows lower than the minimum, so the height has to
    // come from the tree.
    tiny.setPixelSize(6);
    f.tree->setFont(tiny);
    QVERIFY(f.show());
    QVERIFY(f.tree->visualItemRect(f.item("/CASE:c1")).height() >= 18);
}

void tst_KSLObjectTree::walkingSortingAndOpening()
{
    Fixture f({QStringLiteral("/CASE:c1/DOMAIN:zeta"), QStringLiteral("/CASE:c1/DOMAIN:alpha"),
               QStringLiteral("/CASE:c1/DOMAIN:alpha/BOUNDARY:in"), QStringLiteral("/CASE:c1/BC:mid")});
    QCOMPARE(f.tree->firstItem(), f.item("/CASE:c1"));
    QCOMPARE(f.tree->lastItem(), f.item("/CASE:c1/BC:mid")); // collapsed branches count

    // Sorts the direct children by label, which puts BC before DOMAIN and alpha before zeta. The
    // last item changes from mid to zeta with it.
    f.tree->sortObjectsChildren(QStringLiteral("/CASE:c1"));
    QCOMPARE(childLabels(f.item("/CASE:c1")), (QStringList{"BC : mid", "DOMAIN : alpha", "DOMAIN : zeta"}));
    QCOMPARE(f.tree->lastItem(), f.item("/CASE:c1/DOMAIN:zeta"));
    CerrCapture capture;
    f.tree->sortObjectsChildren(QStringLiteral("/CASE:c9")); // a quiet look-up
    QCOMPARE(capture.text(), std::string());

    KSLTreeItem* in = f.item("/CASE:c1/DOMAIN:alpha/BOUNDARY:in");
    // Works from the item up to the top level: opening at the boundary opens alpha and the case.
    f.tree->recursivelyOpenOrClose(in, true);
    QVERIFY(f.item("/CASE:c1")->isExpanded());
    QVERIFY(f.item("/CASE:c1/DOMAIN:alpha")->isExpanded());
    f.tree->recursivelyOpenOrClose(f.item("/CASE:c1/DOMAIN:alpha"), false);
    // Closing goes the same way: it was asked for alpha and also closes the case above it.
    QVERIFY(!f.item("/CASE:c1")->isExpanded());
}

void tst_KSLObjectTree::lastSelectedWarnsInMultiSelection()
{
    Fixture f;
    f.item("/CHART:ch1")->setSelected(true);
    QCOMPARE(f.tree->lastSelected(), QStringLiteral("/CHART:ch1")); // no box in single selection

    f.tree->setSelectionMode(QAbstractItemView::MultiSelection);
    QString title;
    QString text;
    // The box is modal and lastSelected does not return until it is closed, so the answerer has to
    // be in place before the call.
    ModalAnswerer answerer(QString(), [&title, &text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The value is still returned after the box has been closed.
    QCOMPARE(f.tree->lastSelected(), QStringLiteral("/CHART:ch1"));
    QVERIFY(answerer.answered());
    QCOMPARE(title, QStringLiteral("Fatal Error"));
    QCOMPARE(text, QStringLiteral("Developer Note: This function returns invalid values under MultiSelect mode!"));
}

void tst_KSLObjectTree::modelStaysConsistent()
{
    Fixture f{QStringList()};
    ColumnZeroParents checked;
    checked.setSourceModel(f.tree->model());
    // The tester checks the model's rules as changes come in and turns a breach into a failure of
    // this test. It watches the proxy, as the tree's own model would fail on the cells of column
    // 1.
    QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString& path : c_case)
        f.tree->addObject(path, QString());
    f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d1/Visibility"), QStringLiteral("On"));
    // Moves and deletions follow the plain additions, because taking rows out is where announced
    // and real rows can drift apart.
    f.tree->addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d2"), QStringLiteral("/CASE:c1"));
    f.tree->addObjectAfter(QStringLiteral("/CHART:ch1"), QStringLiteral("/CASE:c1"));
    f.tree->deleteItem(QStringLiteral("/CASE:c1/DOMAIN:d1"));
    f.tree->clear();
    QCOMPARE(f.tree->topLevelItemCount(), 0);
}

// What a tree holds, item by item depth first: its place, texts, state and
// the row the view gives it; then the shown columns and the selection sets.
QStringList treeState(const KSLObjectTree& tree)
{
    QStringList lines;
    // A std::function and not a plain lambda, so that the walk can call itself by name for the
    // next level.
    std::function<void(const QTreeWidgetItem*, const QString&)> walk = [&](const QTreeWidgetItem* parent,
                                                                           const QString& indent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            const QTreeWidgetItem* child = parent->child(i);
            // States are written only where they differ from the usual, and the row only where
            // rowOf disagrees with the place among the siblings. A mismatch therefore stands out
            // in the compared lists.
            lines << indent + child->text(0) + " | " + child->text(1) + (child->isExpanded() ? " open" : "")
                         + (child->isSelected() ? " selected" : "")
                         + ((child->flags() & Qt::ItemIsSelectable) ? "" : " unselectable")
                         + (tree.rowOf(child) == i ? "" : QStringLiteral(" row %1").arg(tree.rowOf(child)));
            walk(child, indent + "  ");
        }
    };
    walk(tree.invisibleRootItem(), QString());
    lines << QStringLiteral("value column %1").arg(tree.isColumnHidden(1) ? "hidden" : "shown");
    // The sets are sorted, so two trees with the same paths give the same joined line whatever the
    // order of adding.
    for (const std::set<QString>* set : {&tree.getSelected(), &tree.getUnselected()}) {
        QStringList texts;
        for (const QString& path : *set)
            texts << path;
        lines << texts.join(", ");
    }
    return lines;
}

using TreeSteps = std::function<void(KSLObjectTree&)>;
// Allows a function to be a column of the test data, so each row can carry its own steps.
Q_DECLARE_METATYPE(TreeSteps)

void tst_KSLObjectTree::insertionBatchEndsAsItemsAddedOneByOne_data()
{
    QTest::addColumn<TreeSteps>("steps");

    const QString d2 = QStringLiteral("/CASE:c1/DOMAIN:d2");
    // The names b0, b1 and so on are free in the prepared tree, where d2 has only its Visibility
    // row and the boundary old.
    const auto child = [d2](int i) { return d2 + QStringLiteral("/BOUNDARY:b%1").arg(i); };
    // Children of d2 after its row, each with a row of its own; b1 with
    // children and opened, b2 opened and closed again.
    const auto addChildren = [d2, child](KSLObjectTree& tree, int count) {
        for (int i = 0; i < count; ++i) {
            // The first child is placed after the parent itself and each further one after the
            // child before it.
            tree.addObjectAfter(child(i), i == 0 ? d2 : child(i - 1));
            tree.addParam(child(i) + "/Visibility", i % 2 ? "Off" : "On")->setSelectable(false);
        }
        // Uses b1 and b2, which exist only from three children on; the row that adds two children
        // stops before this.
        if (count > 2) {
            tree.addObjectAfter(child(1) + "/PATCH:p1", child(1));
            tree.addObjectAfter(child(1) + "/PATCH:p2", child(1) + "/PATCH:p1");
            tree.setItemExpanded(tree.find(child(1), false), true);
            tree.setItemExpanded(tree.find(child(2), false), true);
            tree.setItemExpanded(tree.find(child(2), false), false);
        }
    };
    QTest::newRow("children after the rows their parent has") << TreeSteps([=](KSLObjectTree& tree) {
        addChildren(tree, 5);
    });
    // The widths fit the shown rows, whether the new ones show or wait in a closed branch.
    QTest::newRow("long names in a closed branch") << TreeSteps([=](KSLObjectTree& tree) {
        // d2 is closed here, so the long texts do not show and must not widen the columns.
        tree.addObjectAfter(d2 + "/BOUNDARY:a much longer name than any other", d2);
        tree.addParam(d2 + "/BOUNDARY:a much longer name than any other/Name", "a much longer value than any other");
    });
    QTest::newRow("long names in an open branch") << TreeSteps([=](KSLObjectTree& tree) {
        tree.setItemExpanded(tree.find(QStringLiteral("/CASE:c1"), false), true);
        tree.setItemExpanded(tree.find(d2, false), true);
        tree.addObjectAfter(d2 + "/BOUNDARY:a much longer name than any other", d2);
        tree.addParam(d2 + "/BOUNDARY:a much longer name than any other/Name", "a much longer value than any other");
        tree.setItemExpanded(tree.find(d2 + "/BOUNDARY:a much longer name than any other", false), true);
    });
    QTest::newRow("values in a hidden column") << TreeSteps([=](KSLObjectTree& tree) {
        // Takes away the present value and hides the column, so the outcome depends on what the
        // values added during the batch do to it.
        tree.deleteItem(d2 + "/Visibility");
        tree.setColumnHidden(1, true);
        addChildren(tree, 2);
    });
    QTest::newRow("an item of the tree placed among new ones") << TreeSteps([=](KSLObjectTree& tree) {
        addChildren(tree, 3);
        // Here an item already in the tree is placed after one that may still be waiting, and in
        // the next step a new one after it.
        tree.addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:old"), child(2));
        tree.addObjectAfter(child(3), QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:old"));
    });
    QTest::newRow("a new item deleted") << TreeSteps([=](KSLObjectTree& tree) {
        addChildren(tree, 4);
        // b1 has children of its own and is open, so a whole waiting branch is dropped and not
        // just a single row.
        tree.deleteItem(child(1));
        tree.addObjectAfter(child(4), child(3));
    });
    QTest::newRow("the parent of new items deleted") << TreeSteps([=](KSLObjectTree& tree) {
        addChildren(tree, 4);
        // The waiting children lose their parent before they could join it and must vanish with
        // it.
        tree.deleteItem(d2);
    });
    QTest::newRow("cleared") << TreeSteps([=](KSLObjectTree& tree) {
        addChildren(tree, 3);
        tree.clear();
        // After the clear the case and d2 have to be made again, still inside the batch.
        tree.addObject(child(7), QString());
    });
}

// Items made during a batch wait outside the tree and join it at its end:
// the tree is then what the same steps without a batch leave, rows, open
// branches, shown columns and selection sets included, its columns are as
// wide as the rows shown want, and the view's model stays consistent throughout.
void tst_KSLObjectTree::insertionBatchEndsAsItemsAddedOneByOne()
{
    QFETCH(TreeSteps, steps);
    const auto prepare = [](Fixture& f) {
        f.tree->addParam(QStringLiteral("/CASE:c1/DOMAIN:d2/Visibility"), QStringLiteral("On"))->setSelectable(false);
        f.tree->addObject(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:old"), QString());
        f.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A selected item outside the changed branch, which the joining of the new items must
        // leave selected.
        f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:in")->setSelected(true);
        return f.show();
    };
    // Runs the steps without a batch and gives the state the batched tree has to reach.
    Fixture plain;
    QVERIFY(prepare(plain));
    steps(*plain.tree);

    Fixture batched;
    QVERIFY(prepare(batched));
    ColumnZeroParents checked;
    checked.setSourceModel(batched.tree->model());
    QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(batched.tree->model(), &QAbstractItemModel::rowsInserted);
    {
        const KSLObjectTree::InsertionBatch batch(batched.tree);
        // The new domain can already be found by its path while it is still waiting. Deleting it
        // right away must leave nothing that joins later.
        batched.tree->addObjectAfter(QStringLiteral("/CASE:c1/DOMAIN:d3"), QStringLiteral("/CASE:c1/DOMAIN:d2"));
        QVERIFY(batched.tree->waitsToJoin(batched.item("/CASE:c1/DOMAIN:d3")));
        batched.tree->deleteItem(QStringLiteral("/CASE:c1/DOMAIN:d3"));
        {
            // Its end must not let the items join, since the outer batch is still open.
            const KSLObjectTree::InsertionBatch inner(batched.tree);
            steps(*batched.tree);
        }
        // Some of the step lists make no b0 or delete it again, and then there is nothing to check
        // here.
        if (KSLTreeItem* item = batched.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b0"))
            QVERIFY(item->treeWidget() || batched.tree->waitsToJoin(item)); // the outer batch ends it
    }
    // Where b0 does not exist the look-up gives null, and that must count as not waiting.
    QVERIFY(!batched.tree->waitsToJoin(batched.item("/CASE:c1/DOMAIN:d2/BOUNDARY:b0")));
    QCOMPARE(treeState(*batched.tree), treeState(*plain.tree));
    for (const int column : {0, 1})
        QVERIFY(batched.tree->isColumnHidden(column) || batched.tree->fits(column));
    // The first row of the data makes 5 boundaries, their 5 parameter rows and 2 patches, 12 items
    // that would otherwise be inserted one by one.
    QVERIFY(inserted.count() <= 4); // once per parent, twice after a placed or deleted item
}

ZEL_TEST_MAIN(tst_KSLObjectTree)
#include "tst_KSLObjectTree.moc"
