/*
 * Drives KSLTreeAdaptor through its calls and through simulated keys and clicks, then compares
 * paths, captions, check marks, selection and emitted signals with the expected values. Each test
 * builds its own tree, usually a Fixture filled from c_case, so one test's moves and deletions
 * cannot reach the next. Tests that depend on focus or visibility show the window and wait for it
 * to become active before they send input. Tests of failing lookups open a CerrCapture just around
 * the calls in question and look for the path, or for silence, in its text.
 */
#include "TestMain.h"

#include <zel/KSLTreeAdaptor.h>
#include <zel/KSLTreeItem.h>
#include <zel/SearchBar.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "CerrCapture.h"
#include "RecordingWindowServices.h"

using zel::KSLObjectTree;
using zel::KSLTreeItem;

namespace {
// Parents before children.
const QStringList c_case = {
    QStringLiteral("/CASE:c1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:out"),
    QStringLiteral("/CASE:c1/DOMAIN:d2"),
    QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"),
    QStringLiteral("/CASE:c1/DOMAIN:d3"),
    QStringLiteral("/CHART:ch1"),
    QStringLiteral("/CHART:ch2"),
};

// The adaptor is abstract; this one records what the base tells it.
class Adaptor : public KSLTreeAdaptor
{
public:
    using KSLTreeAdaptor::KSLTreeAdaptor;
    using KSLTreeAdaptor::tree;

    // One entry per updateWidgetState call, oldest first. Tests clear it before a step so that
    // what remains belongs to that step.
    QList<bool> widgetStates;

protected:
    void doUpdateKSL() override {}
    bool updateWidgetState(bool noneSelected) override
    {
        widgetStates << noneSelected;
        return true;
    }
};

// Paths by the tree's own lazy calls, with what the lazy filler adds.
class PathAdder : public zel::KSLTreeWgtLazyAdder
{
public:
    // The using lines below keep the base class's other overloads of the two names visible; the
    // overrides alone would hide them.
    virtual ~PathAdder() = default;
    using zel::KSLTreeWgtLazyAdder::lazyAddItemChildren;
    using zel::KSLTreeWgtLazyAdder::lazyUpdateItem;
    // Only records the path and adds no children, so the tree keeps the items it was filled with.
    // A path may be recorded more than once, which is why the test asks with contains().
    void lazyAddItemChildren(const QString& path) override { opened << path; }
    void lazyUpdateItem(const QString& path) override { updated << path; }
    QStringList opened;
    QStringList updated;
};

// QTreeWidget's model gives the cells of every column the item's children;
// the model tester wants them under column 0 only.
class ColumnZeroParents : public QIdentityProxyModel
{
public:
    // The invalid root index has column -1, so it passes the test along with column 0 and keeps
    // its top-level rows. Only cells in column 1 and beyond are answered with 0.
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? 0 : QIdentityProxyModel::rowCount(parent);
    }
    // Has to agree with rowCount(), because the model tester compares the two answers for the same
    // index.
    bool hasChildren(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? false : QIdentityProxyModel::hasChildren(parent);
    }
};

struct Fixture
{
    // Calls addObject in list order, so a custom list must also name a parent before its children.
    explicit Fixture(const QStringList& paths = c_case)
    {
        // The window is the adaptor's parent and deletes it, so the fixture has no destructor and
        // the pointer must not be deleted by a test.
        adaptor = new Adaptor(&window, "adaptor");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(adaptor);
        window.resize(400, 500);
        for (const QString& path : paths)
            adaptor->addObject(path, QString());
    }

    // Returns false if the window did not become active. Callers check the result, since without
    // an active window the focus tests would fail for an unrelated reason.
    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    KSLObjectTree* tree() const { return adaptor->tree(); }
    // The tests dereference the result at once, so pass only paths that are in the tree.
    KSLTreeItem* item(const QString& path) const { return tree()->find(path, false); }
    // Depends on the bar's object name; renaming it in the adaptor makes this lookup return null.
    zel::SearchBar* searchBar() const { return adaptor->findChild<zel::SearchBar*>(QStringLiteral("SearchBar")); }
    // Copies the list out, because getChildren returns a reference to a buffer that its next call
    // overwrites.
    QStringList children(const QString& path) const
    {
        const std::vector<QString>& list = adaptor->getChildren(path);
        return QStringList(list.begin(), list.end());
    }

    QWidget window;
    Adaptor* adaptor;
};

} // namespace

class tst_KSLTreeAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void headerRowShowsTheTitle();
    void pathNavigation();
    void captionsAreTrimmedAndNeverEmpty();
    void checkBoxesAreQuietUnlessClicked();
    void propertiesShowWhatTheCallerSaysNow();
    // Qt Test pairs this slot with moves() by the _data suffix and runs moves() once per row, so
    // the two names must change together.
    void moves_data();
    void moves();
    void movesKeepExpansionSelectionAndCurrent();
    void movesKeepTheModelConsistent();
    void movesInPlaceAndAcrossParents();
    void findKeys();
    void closingTheFindBarGivesTheKeysBackToTheTree();
    void searchStartsAtTheCurrentItem();
    void lazyAdderGetsPaths();
    void selectionReachesUpdateWidgetState();
    void sorting();
    void keysSentToTheTree();
    void destroyedAdaptorHearsNothingMore();
};

void tst_KSLTreeAdaptor::headerRowShowsTheTitle()
{
    Fixture f;
    QVERIFY(f.show());
    auto* row = f.adaptor->findChild<QWidget*>(QStringLiteral("headerRow"));
    auto* title = f.adaptor->findChild<QLabel*>(QStringLiteral("headerTitle"));
    QVERIFY(row && title);
    QVERIFY(!row->isVisible());
    QVERIFY(!f.searchBar()->isVisible());

    f.adaptor->setTreeLabelText(QStringLiteral("Objects"));
    QVERIFY(row->isVisible());
    // The title is wrapped in bold markup after a non-breaking space, so it only displays properly
    // while the label's format is rich text.
    QCOMPARE(title->text(), QStringLiteral("<b>&nbsp;Objects</b>"));
    QCOMPARE(title->textFormat(), Qt::RichText);
    // QRect::bottom() is the last pixel row inside the rectangle, so a header directly on top of
    // the tree has a bottom one less than the tree's top.
    QVERIFY(row->geometry().bottom() <= f.tree()->geometry().top()); // above the tree

    f.adaptor->setTreeLabelText(QString());
    QVERIFY(!row->isVisible());
    // Clearing the title must leave no text at all, not the bold markup around nothing.
    QVERIFY(title->text().isEmpty());
}

void tst_KSLTreeAdaptor::pathNavigation()
{
    Fixture f;
    Adaptor* a = f.adaptor;
    // The empty path and "/" both stand for the root, so either one starts a walk over the top
    // level.
    QCOMPARE(a->firstChild(QString()), QStringLiteral("/CASE:c1"));
    QCOMPARE(a->firstChild(QStringLiteral("/")), QStringLiteral("/CASE:c1"));
    QCOMPARE(a->firstChild(QStringLiteral("/CASE:c1")), QStringLiteral("/CASE:c1/DOMAIN:d1"));
    QCOMPARE(a->nextSibling(QStringLiteral("/CASE:c1/DOMAIN:d1")), QStringLiteral("/CASE:c1/DOMAIN:d2"));
    QCOMPARE(a->nextSibling(QStringLiteral("/CASE:c1/DOMAIN:d3")), QString());
    QCOMPARE(a->nextSibling(QStringLiteral("/CHART:ch1")), QStringLiteral("/CHART:ch2"));
    QCOMPARE(a->getParent(QStringLiteral("/CASE:c1/DOMAIN:d2")), QStringLiteral("/CASE:c1"));
    // The parent of a top-level object is the empty path, not "/". As firstChild accepts the empty
    // path, its result can be passed straight on to find the first top-level object.
    QCOMPARE(a->getParent(QStringLiteral("/CHART:ch1")), QString());
    // The name is the last path segment split at its colon: DOMAIN:d2 gives the pair DOMAIN and
    // d2.
    QCOMPARE(a->getName(QStringLiteral("/CASE:c1/DOMAIN:d2")),
             std::make_pair(QStringLiteral("DOMAIN"), QStringLiteral("d2")));

    QCOMPARE(f.children(QStringLiteral("/CASE:c1")),
             QStringList({"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d2", "/CASE:c1/DOMAIN:d3"}));
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CASE:c1", "/CHART:ch1", "/CHART:ch2"}));
    QVERIFY(f.children(QStringLiteral("/CHART:ch1")).isEmpty());
    // The buffer is refilled, not appended to.
    const std::vector<QString>& first = a->getChildren(QStringLiteral("/CASE:c1/DOMAIN:d1"));
    const std::vector<QString>& second = a->getChildren(QStringLiteral("/CASE:c1/DOMAIN:d1"));
    // Equal addresses mean that a reference kept from an earlier call shows the later call's
    // result. The size would be 4 instead of 2 if the second call had appended.
    QCOMPARE(&first, &second);
    QCOMPARE(second.size(), std::size_t(2));

    // Quiet lookups give their failure result without a report, strict ones report.
    {
        // The capture ends with its block, so the reports expected from the strict calls further
        // down cannot mix with the silence checked here.
        CerrCapture capture;
        QCOMPARE(a->firstChild(QStringLiteral("/CASE:none")), QString());
        QCOMPARE(a->nextSibling(QStringLiteral("/CASE:none")), QString());
        QVERIFY(!a->exists(QStringLiteral("/CASE:none")));
        QVERIFY(!a->setSelected(QStringLiteral("/CASE:none"), true));
        QVERIFY(f.children(QStringLiteral("/CASE:none")).isEmpty());
        QCOMPARE(a->getObjectState(QStringLiteral("/CASE:none")), QString());
        QCOMPARE(capture.text(), std::string());
    }
    {
        CerrCapture capture;
        QCOMPARE(a->getName(QStringLiteral("/CASE:none")), std::make_pair(QString(), QString()));
        QVERIFY(!a->setOpen(QStringLiteral("/CASE:none"), true));
        QVERIFY(capture.text().find("/CASE:none") != std::string::npos);
    }

    a->setCurrentItem(QStringLiteral("/CHART:ch2"));
    QCOMPARE(a->currentItem(), QStringLiteral("/CHART:ch2"));
    // An unknown path clears the current item; it does not leave ch2 current.
    a->setCurrentItem(QStringLiteral("/CHART:none"));
    QCOMPARE(a->currentItem(), QString());
}

void tst_KSLTreeAdaptor::captionsAreTrimmedAndNeverEmpty()
{
    Fixture f;
    const QString path = QStringLiteral("/CHART:ch1");
    QVERIFY(f.adaptor->setCaption(path, QStringLiteral("  Pressure chart  ")));
    QCOMPARE(f.item(path)->text(), QStringLiteral("Pressure chart"));
    // An empty caption is refused with false, and the earlier text stays.
    QVERIFY(!f.adaptor->setCaption(path, QString()));
    QCOMPARE(f.item(path)->text(), QStringLiteral("Pressure chart"));
}

void tst_KSLTreeAdaptor::checkBoxesAreQuietUnlessClicked()
{
    Fixture f;
    QVERIFY(f.show());
    const QString path = QStringLiteral("/CHART:ch1");
    // Created before the setters run, so that the count of 0 further down covers them all.
    QSignalSpy toggled(f.adaptor, QOverload<QString, bool>::of(&KSLTreeAdaptor::stateChanged));

    QVERIFY(f.adaptor->setCheckable(path, true));
    // Being checkable does not give the item a check state yet. Views draw a box only for a valid
    // CheckStateRole value, which setCheckbox supplies.
    QVERIFY(!f.item(path)->data(0, Qt::CheckStateRole).isValid()); // no box yet
    QVERIFY(f.adaptor->setCheckbox(path, true));
    QVERIFY(f.adaptor->isChecked(path));
    // Leaves the box off, so the click below has to turn it on and report true.
    QVERIFY(f.adaptor->setCheckbox(path, false));
    QVERIFY(!f.adaptor->isChecked(path));
    QCOMPARE(toggled.count(), 0);

    // The user's click on the box is reported with the new state.
    KSLObjectTree* tree = f.tree();
    // Asks the style where it draws the box instead of guessing an offset. The style needs the
    // row's rectangle and the HasCheckIndicator flag to place it, and since visualItemRect works
    // in viewport coordinates, the click must go to the viewport and not to the tree.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(f.item(path));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QTRY_COMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toString(), path);
    QCOMPARE(toggled.at(0).at(1).toBool(), true);
    QVERIFY(f.adaptor->isChecked(path));

    // Not checkable any more: the box goes, quietly.
    QVERIFY(f.adaptor->setCheckable(path, false));
    QVERIFY(!f.item(path)->data(0, Qt::CheckStateRole).isValid());
    QCOMPARE(toggled.count(), 1);
}

void tst_KSLTreeAdaptor::propertiesShowWhatTheCallerSaysNow()
{
    Fixture f;
    Adaptor* a = f.adaptor;
    const QString path = QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    a->setStateFormat(QStringLiteral("nonEdit"), Qt::magenta, true, false);
    QSignalSpy toggled(a, QOverload<QString, bool>::of(&KSLTreeAdaptor::stateChanged));

    QVERIFY(a->setObjectProperties(path, true, true, QStringLiteral("Inlet"), QIcon(), QStringLiteral("nonEdit"),
                                   QStringLiteral("the inlet"), QStringLiteral("velocity"), true));
    KSLTreeItem* item = f.item(path);
    QCOMPARE(item->text(), QStringLiteral("Inlet"));
    QCOMPARE(item->getState(), QStringLiteral("nonEdit"));
    QCOMPARE(item->getToolTipMsg(), QStringLiteral("the inlet"));
    // The base class is named because KSLTreeItem's own text(), which takes no column, hides the
    // QTreeWidgetItem version.
    QCOMPARE(item->QTreeWidgetItem::text(1), QStringLiteral("velocity"));
    QVERIFY(item->isCheckable());
    // The call was made on the boundary, yet both objects above it must be open afterwards, or it
    // would stay out of sight.
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1")));
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d1")));
    // Gives the item a box that is on, so that the next call really has one to remove and could
    // wrongly report the change.
    a->setCheckbox(path, true);

    // Empty texts: the caption stays, the state and value column go back, the tip follows.
    QVERIFY(a->setObjectProperties(path, true, false, QString(), QIcon(), QString(), QString(), QString(), false));
    QCOMPARE(item->text(), QStringLiteral("Inlet"));
    // An empty state name falls back to completeState() and does not keep nonEdit.
    QCOMPARE(item->getState(), KSLObjectTree::completeState());
    QCOMPARE(item->QTreeWidgetItem::text(1), QString());
    QCOMPARE(item->getToolTipMsg(), QString());
    QVERIFY(!item->isCheckable());
    QVERIFY(!item->data(0, Qt::CheckStateRole).isValid());
    QCOMPARE(toggled.count(), 0);

    CerrCapture capture;
    QVERIFY(!a->setObjectProperties(QStringLiteral("/CASE:none"), true, false, QString(), QIcon(), QString(),
                                    QString(), QString(), false));
    QVERIFY(capture.text().find("/CASE:none") != std::string::npos);
}

// The column "after" has two meanings. If it names the object's own parent, "/" for the top level,
// the object becomes the first child; if it names a sibling, the object goes right behind it. The
// column "parent" says whose children are compared with "order".
void tst_KSLTreeAdaptor::moves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("top level first") << "/CHART:ch2" << "/" << "/"
                                     << QStringList({"/CHART:ch2", "/CASE:c1", "/CHART:ch1"});
    QTest::newRow("top level after a sibling") << "/CASE:c1" << "/CHART:ch2" << "/"
                                               << QStringList({"/CHART:ch1", "/CHART:ch2", "/CASE:c1"});
    QTest::newRow("child first under its parent")
        << "/CASE:c1/DOMAIN:d3" << "/CASE:c1" << "/CASE:c1"
        << QStringList({"/CASE:c1/DOMAIN:d3", "/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d2"});
    // Taking d1 out shifts d2 from row 1 to row 0, so d1 belongs in row 1. A target row of 2,
    // counted before the removal, would give d2, d3, d1.
    QTest::newRow("child after a later sibling")
        << "/CASE:c1/DOMAIN:d1" << "/CASE:c1/DOMAIN:d2" << "/CASE:c1"
        << QStringList({"/CASE:c1/DOMAIN:d2", "/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d3"});
    // The opposite case: d3 comes from behind d1, so nothing in front of the target shifts and row
    // 1 is right both before and after the removal.
    QTest::newRow("child after an earlier sibling")
        << "/CASE:c1/DOMAIN:d3" << "/CASE:c1/DOMAIN:d1" << "/CASE:c1"
        << QStringList({"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d3", "/CASE:c1/DOMAIN:d2"});
}

void tst_KSLTreeAdaptor::moves()
{
    QFETCH(QString, path);
    QFETCH(QString, after);
    QFETCH(QString, parent);
    QFETCH(QStringList, order);
    Fixture f;
    f.adaptor->moveObject(path, after);
    QCOMPARE(f.children(parent), order);
    QVERIFY(f.adaptor->exists(path));
    // A move changes the order only. The object must still be found under its old path and report
    // that same path itself.
    QCOMPARE(f.tree()->find(path, false)->getPath(), path);
}

// A QTreeWidget drops the expansion and selection of rows that are taken out, so a move done by
// removing and inserting has to restore them for the whole subtree.
void tst_KSLTreeAdaptor::movesKeepExpansionSelectionAndCurrent()
{
    Fixture f;
    QVERIFY(f.show());
    Adaptor* a = f.adaptor;
    // Needed to hold two selected items at once; in single selection the second would replace the
    // first.
    f.tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    a->setOpen(QStringLiteral("/CASE:c1"), true);
    a->setOpen(QStringLiteral("/CASE:c1/DOMAIN:d2"), true);
    a->setOpen(QStringLiteral("/CASE:c1/DOMAIN:d1"), false);
    // Comes before the setSelected calls, because making an item current can replace the selection
    // in Qt.
    a->setCurrentItem(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"));
    a->setSelected(QStringLiteral("/CHART:ch1"), true);
    a->setSelected(QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"), true);
    const std::set<QString> selected = a->getSelected();
    QCOMPARE(selected.size(), std::size_t(2));

    // The current and selected item, wall, is a child of the object being moved, so restoring the
    // state of d2 alone would not be enough.
    a->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d2"), QStringLiteral("/CASE:c1"));
    QCOMPARE(a->firstChild(QStringLiteral("/CASE:c1")), QStringLiteral("/CASE:c1/DOMAIN:d2"));
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d2")));
    QVERIFY(!a->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d1")));
    QCOMPARE(a->getSelected(), selected);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"));

    // A top-level object carries its open descendants along, and the selection stays.
    a->setCurrentItem(QStringLiteral("/CASE:c1"));
    a->setSelected(QStringLiteral("/CASE:c1"), true);
    // Read again, since the setCurrentItem call just above may have changed the selection.
    const std::set<QString> selectedNow = a->getSelected();
    a->moveObject(QStringLiteral("/CASE:c1"), QStringLiteral("/CHART:ch2"));
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CHART:ch1", "/CHART:ch2", "/CASE:c1"}));
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1")));
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d2")));
    QVERIFY(!a->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d1")));
    QCOMPARE(a->getSelected(), selectedNow);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1"));
}

void tst_KSLTreeAdaptor::movesKeepTheModelConsistent()
{
    Fixture f;
    ColumnZeroParents checked;
    checked.setSourceModel(f.tree()->model());
    // The tester checks the model on its change signals, so it must exist before the first move.
    // The QtTest mode turns a violation into a test failure.
    QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.adaptor->setOpen(QStringLiteral("/CASE:c1"), true);
    f.adaptor->setOpen(QStringLiteral("/CASE:c1/DOMAIN:d1"), true);
    // The four moves form two round trips: d1 goes last and back to first, then c1 goes behind ch1
    // and back to first. The final order therefore equals the starting one.
    f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d1"), QStringLiteral("/CASE:c1/DOMAIN:d3"));
    f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d1"), QStringLiteral("/CASE:c1"));
    f.adaptor->moveObject(QStringLiteral("/CASE:c1"), QStringLiteral("/CHART:ch1"));
    f.adaptor->moveObject(QStringLiteral("/CASE:c1"), QStringLiteral("/"));
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CASE:c1", "/CHART:ch1", "/CHART:ch2"}));
    QVERIFY(f.adaptor->isOpen(QStringLiteral("/CASE:c1/DOMAIN:d1")));
}

void tst_KSLTreeAdaptor::movesInPlaceAndAcrossParents()
{
    Fixture f;
    // Taking a row out emits this signal even if the row returns to the same place, so it exposes
    // a move that the final order would hide.
    QSignalSpy removed(f.tree()->model(), &QAbstractItemModel::rowsAboutToBeRemoved);
    {
        CerrCapture capture;
        // Six requests for a place already held: c1 is first, ch1 follows c1, d1 is first under
        // c1, d2 follows d1, out follows in, and d3 is named as its own predecessor. None may
        // report an error.
        f.adaptor->moveObject(QStringLiteral("/CASE:c1"), QStringLiteral("/"));
        f.adaptor->moveObject(QStringLiteral("/CHART:ch1"), QStringLiteral("/CASE:c1"));
        f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d1"), QStringLiteral("/CASE:c1"));
        f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d2"), QStringLiteral("/CASE:c1/DOMAIN:d1"));
        f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:out"),
                              QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));
        f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d3"), QStringLiteral("/CASE:c1/DOMAIN:d3"));
        QCOMPARE(capture.text(), std::string());
    }
    QCOMPARE(removed.count(), 0); // nothing taken out and put back

    CerrCapture capture;
    // Neither target is the object's parent or sibling: "in" belongs to d1, and ch1 is at the top
    // level. Both moves must be refused with a report, leaving the tree as it was.
    f.adaptor->moveObject(QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"), QStringLiteral("/CASE:c1/DOMAIN:d2"));
    f.adaptor->moveObject(QStringLiteral("/CHART:ch1"), QStringLiteral("/CASE:c1/DOMAIN:d2"));
    QCOMPARE(removed.count(), 0);
    const std::string report = capture.text();
    std::size_t reports = 0;
    // Restarting one character past each hit counts every occurrence once. The check below asks
    // for at least two, so a refusal may print the text more than once.
    for (std::size_t at = report.find("Attempt to move tree item to parent."); at != std::string::npos;
         at = report.find("Attempt to move tree item to parent.", at + 1))
        ++reports;
    QVERIFY(reports >= 2);
    QCOMPARE(f.children(QStringLiteral("/CASE:c1/DOMAIN:d1")),
             QStringList({"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
}

void tst_KSLTreeAdaptor::findKeys()
{
    // Declared before the fixture and so destroyed after it, which keeps it available while the
    // widgets are being torn down.
    RecordingWindowServices services;
    Fixture f;
    QVERIFY(f.show());
    Adaptor* a = f.adaptor;
    zel::SearchBar* bar = f.searchBar();
    f.tree()->setFocus();
    QVERIFY(f.tree()->hasFocus());
    const QString current = a->currentItem();

    // Ctrl+F in the tree reaches the adaptor: the bar opens with the focus, nothing is searched.
    QTest::keyClick(f.tree(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    // The focus goes to a widget inside the bar, not to the bar itself, and may arrive only after
    // events are processed.
    QTRY_VERIFY(bar->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(a->currentItem(), current);

    // Typing searches forward for names containing the text, case aside.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BOUNDARY"));
    QTRY_COMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));
    QCOMPARE(a->getSelected(), std::set<QString>({QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in")}));

    // F3, Shift+F3 and Ctrl+F again on the adaptor: next, previous, next.
    QTest::keyClick(a, Qt::Key_F3);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:out"));
    QTest::keyClick(a, Qt::Key_F3);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"));
    QTest::keyClick(a, Qt::Key_F3); // wraps around
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));
    QTest::keyClick(a, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"));
    QTest::keyClick(a, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));

    // Escape hides the bar; "/" on the adaptor itself opens it again.
    QTest::keyClick(a, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QTest::keyClick(a, Qt::Key_Slash);
    QVERIFY(bar->isVisible());
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));
}

// Ctrl+F, a search, Escape: the arrow keys move through the tree again.
void tst_KSLTreeAdaptor::closingTheFindBarGivesTheKeysBackToTheTree()
{
    RecordingWindowServices services;
    Fixture f;
    QVERIFY(f.show());
    f.tree()->setFocus();
    QTRY_VERIFY(f.tree()->hasFocus());
    QTest::keyClick(f.tree(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(f.searchBar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BOUNDARY"));
    QTRY_COMPARE(f.adaptor->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));

    // Sent to the widget that has the focus inside the bar, as a user's key would be, whereas
    // findKeys() sends Escape to the adaptor directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.searchBar()->isVisible());
    // The focus widget is looked up again after the bar closed. If the focus had not returned to
    // the tree, Down would go elsewhere and the current item would stay on "in".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.adaptor->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:out"));
}

void tst_KSLTreeAdaptor::searchStartsAtTheCurrentItem()
{
    RecordingWindowServices services;
    Fixture f;
    QVERIFY(f.show());
    Adaptor* a = f.adaptor;
    a->setCurrentItem(QStringLiteral("/CHART:ch1"));
    QTest::keyClick(a, Qt::Key_F, Qt::ControlModifier);
    auto* text = f.searchBar()->findChild<QComboBox*>();
    QVERIFY(text);
    // The current item matches itself; the next search moves on.
    QTest::keyClicks(text->lineEdit(), QStringLiteral("ch"));
    QTRY_COMPARE(a->currentItem(), QStringLiteral("/CHART:ch1"));
    QTest::keyClick(a, Qt::Key_F3);
    QCOMPARE(a->currentItem(), QStringLiteral("/CHART:ch2"));

    // No match: the selection is cleared and the status bar says so.
    QTest::keyClicks(text->lineEdit(), QStringLiteral("zz"));
    QTRY_VERIFY(services.statusMessages.contains(QStringLiteral("No match found")));
    QVERIFY(a->getSelected().empty());
}

void tst_KSLTreeAdaptor::lazyAdderGetsPaths()
{
    Fixture f;
    PathAdder adder;
    f.adaptor->setLazyAdder(&adder);
    QVERIFY(f.show());
    f.adaptor->setOpen(QStringLiteral("/CASE:c1"), true);
    QVERIFY(adder.opened.contains(QStringLiteral("/CASE:c1")));
    f.adaptor->updateTree();
    QTRY_VERIFY(adder.updated.contains(QStringLiteral("/CHART:ch2")));
}

void tst_KSLTreeAdaptor::selectionReachesUpdateWidgetState()
{
    Fixture f;
    Adaptor* a = f.adaptor;
    QSignalSpy valid(a, &KSLTreeAdaptor::validSelection);
    // Both signals write into one list, which shows their order; two separate spies would give
    // only counts.
    QStringList order;
    connect(a, &KSLTreeAdaptor::selectionChanged, this, [&order] { order << QStringLiteral("selection"); });
    connect(a, &KSLTreeAdaptor::validSelection, this, [&order] { order << QStringLiteral("valid"); });

    QVERIFY(a->setSelected(QStringLiteral("/CHART:ch1"), true));
    // Only the first two entries are compared, so further notifications may follow.
    QCOMPARE(order.mid(0, 2), QStringList({"selection", "valid"}));
    // With an item selected the signal carries false, like the noneSelected argument and unlike
    // the true that updateWidgetState returns here.
    QCOMPARE(valid.last().at(0).toBool(), false);
    QCOMPARE(a->widgetStates.last(), false);

    a->widgetStates.clear();
    // While ch1 is still selected, deleting ch2 must not bring a report of false. Once ch1 is
    // gone, a report can only say that nothing is selected.
    a->deleteItem(QStringLiteral("/CHART:ch2"));
    a->deleteItem(QStringLiteral("/CHART:ch1"));
    QVERIFY(!a->widgetStates.contains(false));
    a->widgetStates.clear();
    a->deleteItem(QStringLiteral("/CASE:c1"));
    QCOMPARE(a->widgetStates.last(), true); // the tree is empty

    a->widgetStates.clear();
    a->clearTree();
    // Clearing a tree that is already empty still reports, and exactly once.
    QCOMPARE(a->widgetStates, QList<bool>({true}));
}

void tst_KSLTreeAdaptor::sorting()
{
    // Inserted as b, c, a, which is neither ascending nor descending, so both sorted results below
    // differ from the insertion order.
    Fixture f({QStringLiteral("/CHART:b"), QStringLiteral("/CHART:c"), QStringLiteral("/CHART:a")});
    // A false first argument keeps sorting on; the second chooses the direction, false for
    // descending and true for ascending.
    f.adaptor->disableSorting(false, false);
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CHART:c", "/CHART:b", "/CHART:a"}));
    f.adaptor->disableSorting(false, true);
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CHART:a", "/CHART:b", "/CHART:c"}));
    // With sorting off the existing order stays and new objects are appended: "0" ends up last,
    // although ascending order would put it before "a".
    f.adaptor->disableSorting(true, true);
    f.adaptor->addObject(QStringLiteral("/CHART:0"), QString());
    QCOMPARE(f.children(QStringLiteral("/")), QStringList({"/CHART:a", "/CHART:b", "/CHART:c", "/CHART:0"}));
}

// The adaptor's key helpers act as the user's keys on the tree would.
void tst_KSLTreeAdaptor::keysSentToTheTree()
{
    Fixture f;
    QVERIFY(f.show());
    Adaptor* a = f.adaptor;
    a->setCurrentItem(QStringLiteral("/CASE:c1"));
    // False expands and true collapses. In keyUpOrDown below, false moves down and true moves up.
    a->collapseOrExpandCurrent(false);
    QVERIFY(a->isOpen(QStringLiteral("/CASE:c1")));
    // Down reaches d1 only because c1 was just opened; with c1 closed the next visible row would
    // be ch1.
    a->keyUpOrDown(false);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1/DOMAIN:d1"));
    a->keyUpOrDown(true);
    QCOMPARE(a->currentItem(), QStringLiteral("/CASE:c1"));
    a->collapseOrExpandCurrent(true);
    QVERIFY(!a->isOpen(QStringLiteral("/CASE:c1")));

    // Space toggles the current item's box: a user toggle, so it is reported.
    QSignalSpy toggled(a, QOverload<QString, bool>::of(&KSLTreeAdaptor::stateChanged));
    a->setCheckable(QStringLiteral("/CHART:ch1"), true);
    // Gives the item a box that is off, without a signal, so the single report counted below comes
    // from toggleCurrent().
    a->setCheckbox(QStringLiteral("/CHART:ch1"), false);
    a->setCurrentItem(QStringLiteral("/CHART:ch1"));
    a->toggleCurrent();
    QCOMPARE(toggled.count(), 1);
    QVERIFY(a->isChecked(QStringLiteral("/CHART:ch1")));

    // An indicator before any child is there, for a branch filled when opened.
    QVERIFY(a->setObjectOpenState(QStringLiteral("/CHART:ch2"), false, true));
    QCOMPARE(f.item(QStringLiteral("/CHART:ch2"))->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QCOMPARE(a->headerHeight(), 0); // the tree's column header is hidden
}

// Deleting an adaptor window whose tree has the focus: the focus loss and selection
// changes on the way out stop at the adaptor once its destructor runs.
void tst_KSLTreeAdaptor::destroyedAdaptorHearsNothingMore()
{
    // Lives on the test's stack, outside the adaptor, so it can still be written and read while
    // the adaptor is being destroyed and afterwards.
    struct Recorded
    {
        bool adaptorGone = false;
        int reportsAfter = 0;
    } recorded;
    class Closing : public Adaptor
    {
    public:
        Closing(QWidget* parent, Recorded& recorded) : Adaptor(parent, "closing"), m_recorded(recorded) {}
        // A derived destructor's body runs before the base destructors, so the flag is set before
        // KSLTreeAdaptor's own destructor starts. Signals sent from then on are the ones counted.
        ~Closing() override { m_recorded.adaptorGone = true; }

    private:
        Recorded& m_recorded;
    };

    // A window of its own, as a dialog's tree is: closing it takes the focus away.
    auto* adaptor = new Closing(nullptr, recorded);
    for (const QString& path : c_case)
        adaptor->addObject(path, QString());
    // Takes no arguments, which lets the same lambda be connected to signals with different
    // parameters.
    const auto count = [&recorded] {
        if (recorded.adaptorGone)
            ++recorded.reportsAfter;
    };
    // The test object is the context for the connections and outlives the adaptor, so they do not
    // end early on the receiver's side and hide a late signal.
    connect(adaptor, QOverload<bool>::of(&KSLTreeAdaptor::focusChanged), this, count);
    connect(adaptor, QOverload<QString>::of(&KSLTreeAdaptor::focusChanged), this, count);
    connect(adaptor, &KSLTreeAdaptor::selectionChanged, this, count);
    adaptor->show();
    adaptor->activateWindow();
    QVERIFY(zel::test::waitForWindowActive(adaptor));
    // Selection, current item and focus are all set up so that the destruction has something to
    // take away; a tree without them could pass without testing anything.
    adaptor->setSelected(QStringLiteral("/CHART:ch1"), true);
    adaptor->setCurrentItem(QStringLiteral("/CHART:ch1"));
    adaptor->tree()->setFocus();
    QTRY_VERIFY(adaptor->tree()->hasFocus());

    // Deleted directly and not with deleteLater(), so the destructors have finished when the count
    // is read.
    delete adaptor;
    QVERIFY(recorded.adaptorGone);
    QCOMPARE(recorded.reportsAfter, 0);
}

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below; without that
// its meta-object would be missing at link time.
ZEL_TEST_MAIN(tst_KSLTreeAdaptor)

#include "tst_KSLTreeAdaptor.moc"
