/*
 * Tests TreeView against an in-memory model, from the first filling to changes of the model,
 * painting, keys, menus and selection. A change of the model shows once notifyChange is called,
 * and texts, icons and check boxes follow at the next paint, so most tests go through change,
 * update and paint in that order. Children of a closed object may be held back without items of
 * their own; many tests turn on when those items appear. Fixture ties window, model, presentation
 * and view together, records the reports to observers and keeps Qt's model tester on the tree
 * throughout. A recording presentation and recording actions stand at the ends, so a test can
 * compare what was shown or run.
 */
#include "TestMain.h"

#include <zel/DialogWindow.h>
#include <zel/KSLEditor.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/MenuSource.h>
#include <zel/ObjectRenamerIF.h>
#include <zel/PathContextAction.h>
#include <zel/TreeActionContainer.h>
#include <zel/TreeBranchController.h>
#include <zel/TreeAndLeafUtilities.h>
#include <zel/TreeModelAvailability.h>
#include <zel/TreeMenu.h>
#include <zel/TreeModelChange.h>
#include <zel/TreePresentation.h>
#include <zel/TreeView.h>
#include <zel/TreeViewObserver.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <map>
#include <set>

#include "CerrCapture.h"
#include "MemoryTreeModel.h"
#include "ParamRowsView.h"
#include "PopupChooser.h"

using zel::KSLPath;
using zel::refcnt_ptr;
using Paths = std::vector<KSLPath>;

// Lets the selection mode be a column of a data table, where values travel as QVariant.
Q_DECLARE_METATYPE(TreeView::SelectionMode)

namespace {

// The small case, parents before children.
const std::vector<std::string> c_case = {
    "/CASE:c1",
    "/CASE:c1/DOMAIN:d1",
    "/CASE:c1/DOMAIN:d1/BOUNDARY:in",
    "/CASE:c1/DOMAIN:d1/BOUNDARY:out",
    "/CASE:c1/DOMAIN:d2",
    "/CHART:ch1",
};

// Together with texts below this lets the tests write and compare paths as plain strings; a failed
// comparison then prints readable text.
Paths paths(const QStringList& texts)
{
    Paths out;
    for (const QString& text : texts)
        out.emplace_back(text.toStdString());
    return out;
}

QStringList texts(const Paths& list)
{
    QStringList out;
    for (const KSLPath& path : list)
        out << QString::fromStdString(path.getFullPath());
    return out;
}

// QTreeWidget's model gives the cells of every column the item's children;
// Qt's contract (and the model tester) wants them under column 0 only.
class ColumnZeroParents : public QIdentityProxyModel
{
public:
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? 0 : QIdentityProxyModel::rowCount(parent);
    }
    bool hasChildren(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? false : QIdentityProxyModel::hasChildren(parent);
    }
};

// Opens the objects it is told to, and answers the rest from fixed tables.
class TablePresentation : public zel::TreePresentation
{
public:
    // Only domains have an icon, and the caption depends on it: an object with an icon shows its
    // name alone, one without shows type and name.
    QIcon icon(const KSLPath& path, const zel::TreeAndLeafReadModel*) override
    {
        if (path.getLastType() != "DOMAIN")
            return QIcon();
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        // Made at the first call, when the application needed for a pixmap exists, and shared
        // afterwards, so every domain carries the same icon.
        static const QIcon domainIcon(picture);
        return domainIcon;
    }
    bool openByDefault(const KSLPath& path, const zel::TreeAndLeafReadModel*) const override
    {
        // Objects not listed start closed, and their children are then held back until something
        // needs them.
        return open.count(path.getFullPath()) > 0;
    }
    std::string tip(const KSLPath& path, const zel::TreeAndLeafReadModel*) override { return value(tips, path); }
    std::string formatCode(const KSLPath& path, const zel::TreeAndLeafReadModel*) override
    {
        return value(states, path);
    }
    std::string descriptiveText(const KSLPath& path, const zel::TreeAndLeafReadModel*) override
    {
        return value(descriptions, path);
    }
    bool isSelectable(const KSLPath& path, const zel::TreeAndLeafReadModel*) const override
    {
        return unselectable.count(path.getFullPath()) == 0;
    }

    std::set<std::string> open;
    std::set<std::string> unselectable;
    std::map<std::string, std::string> tips, states, descriptions;

private:
    // An object without an entry gives an empty text, which the view takes as no tip, no state or
    // no description.
    static std::string value(const std::map<std::string, std::string>& table, const KSLPath& path)
    {
        const auto found = table.find(path.getFullPath());
        return found == table.end() ? std::string() : found->second;
    }
};

class RecordingAction : public zel::PathContextAction
{
public:
    // Ignores the selection and answers with a flag, so a test can turn the action off between two
    // identical gestures.
    bool isApplicable(const Paths&) override { return applicable; }
    void run(const Paths& selection, QWidget* parent) override
    {
        runs.push_back(selection);
        parents.push_back(parent);
    }
    bool applicable = true;
    std::vector<Paths> runs;
    std::vector<QWidget*> parents;
};

class SelectionRecorder : public zel::TreeViewObserver
{
public:
    void onTreeViewSelectionChange(const TreeView* origin, const Paths& selection) override
    {
        // Returns on failure, so a report without an origin would also be missing from the list.
        QVERIFY(origin);
        reports.push_back(selection);
    }
    void onTreeViewDestroyed(const TreeView* origin) override { destroyed.push_back(origin); }
    std::vector<Paths> reports;
    std::vector<const TreeView*> destroyed;
};

// Opens up the protected parts the tests look at.
class ExposedView : public TreeView
{
public:
    using TreeView::TreeView;
    using TreeView::someItemsNotAdded;
};

// A shown, active window with a view over an in-memory model holding the small case.
struct Fixture
{
    // Objects are listed parents first. The second argument names those that start open; by
    // default that is the case alone, which leaves the domain d1 closed with its two boundaries
    // held back.
    explicit Fixture(const std::vector<std::string>& objects = c_case, std::set<std::string> open = {"/CASE:c1"})
        : model(new MemoryTreeModel)
    {
        model->addAll(objects);
        // Has to come before the view is made, because the view fills its tree on construction and
        // asks the presentation then which objects are open.
        presentation.open = std::move(open);
        statusBar = new QStatusBar(&window);
        view = new ExposedView(model, &presentation, statusBar, &window, "view");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(statusBar);
        window.resize(400, 500);
        tree = view->findChild<zel::KSLObjectTree*>();
        // The tester is put on once the tree is filled. From here on it fails the running test
        // whenever a change breaks the rules of Qt's item models.
        columnZero.setSourceModel(tree->model());
        tester = std::make_unique<QAbstractItemModelTester>(&columnZero,
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Attached after the first filling, so the recorder starts with an empty list.
        view->attach(&observer);
    }
    // The recorder is a later member than the window and is destroyed before it. The window
    // deletes the view, which tells its observers of its end, so it must have let go of the
    // recorder by then.
    ~Fixture() { view->detach(&observer); }

    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }
    void update() { model->notifyChange(); }
    // repaint draws at once, unlike update, so the presentation has been applied when it returns.
    void paint() { tree->viewport()->repaint(); }
    // Null for an object whose item is still held back, even when the model has it.
    zel::KSLTreeItem* item(const char* path) const { return tree->find(QString::fromLatin1(path), false); }
    QPoint centreOf(const char* path) const { return tree->visualItemRect(item(path)).center(); }
    void click(const char* path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, centreOf(path));
    }
    // The items depth first, one blank of indentation per level, "+" for an open item.
    QStringList shape() const
    {
        QStringList lines;
        // A std::function because the lambda calls itself; it catches its own name by reference.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            auto* treeItem = static_cast<zel::KSLTreeItem*>(item);
            // The last path component, so "/CASE:c1/DOMAIN:d1" at depth 1 and open becomes "
            // DOMAIN:d1+". A held back branch looks like a leaf here; the tests ask for its
            // indicator or for someItemsNotAdded.
            lines << QString(depth, ' ') + treeItem->getPath().section('/', -1) + (item->isExpanded() ? "+" : "");
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    QWidget window;
    refcnt_ptr<MemoryTreeModel> model;
    TablePresentation presentation;
    QStatusBar* statusBar;
    ExposedView* view;
    zel::KSLObjectTree* tree;
    ColumnZeroParents columnZero;
    // After the proxy it watches, and so destroyed before it.
    std::unique_ptr<QAbstractItemModelTester> tester;
    SelectionRecorder observer;
};

} // namespace

class tst_TreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstResynchronisation();
    void treeDataShownAsKSLCannotBeSent();
    void userOpeningADeferredBranchOpensItOnce();
    void removedObjectsGoWithTheirSubtrees();
    void removedDeferredBranchLeavesNoGhost();
    void orderFollowsTheModel();
    void wideBranchesKeepTheirOrder();
    void childrenAppearingAndVanishing();
    void successiveChangesBuildOnEachOther();
    void paintingAppliesThePresentation();
    void availabilityHoldsUpdates();
    void checkBoxesRunShowAndHide();
    void keysRunTheirActions_data();
    void keysRunTheirActions();
    void rightClickShowsTheSourcesMenu();
    void viewWithoutSourceShowsNoMenu();
    void menuKeyOpensTheCurrentItemsMenu_data();
    void menuKeyOpensTheCurrentItemsMenu();
    void renamesReachTheRenamer();
    void statusBarShowsTips();
    void selectionModes_data();
    void selectionModes();
    void hierarchicalDeleteHandsOverPickedObjects();
    void switchingModesTellsObservers();
    void setSelectedAddsDeferredItems();
    void foreignNotificationChangesNothing();
    void strictChecksReportAndGoOn();
    void modelAndViewLifetimes();
    void menuConvertsPathsThroughTheViewsModel();
    void wideChangesFitTheNameColumnOnce_data();
    void wideChangesFitTheNameColumnOnce();
};

void tst_TreeView::initTestCase()
{
    qputenv("ZEL_STRICT_TREE_CHECKS", "1"); // read once, at the first resynchronisation
}

void tst_TreeView::firstResynchronisation()
{
    Fixture f;
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1", " DOMAIN:d2", "CHART:ch1"}));
    zel::KSLTreeItem* d1 = f.item("/CASE:c1/DOMAIN:d1");
    // The sign to open d1 is shown although it has no child items yet: that is what a held back
    // branch looks like to the user.
    QCOMPARE(d1->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QCOMPARE(d1->childCount(), 0);
    QVERIFY(f.view->someItemsNotAdded());
    // Answered from the model and not from the items, since the boundary has no item at this
    // point.
    QVERIFY(f.view->exists(KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:in")));
    QVERIFY(!f.view->exists(KSLPath("/CASE:c9")));
    QVERIFY(f.observer.reports.empty());

    // Nothing changed: nothing moves, nobody is told.
    f.update();
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1", " DOMAIN:d2", "CHART:ch1"}));
    QVERIFY(f.observer.reports.empty());
}

// The model as KSL in a modal window over the view; its editor cannot send it.
void tst_TreeView::treeDataShownAsKSLCannotBeSent()
{
    Fixture f;
    f.model->setParameter("/CHART:ch1", "Title", "Flow");
    f.view->viewTreeDataAsKSL();
    auto* window = f.view->findChild<DialogWindow*>();
    QVERIFY(window);
    QVERIFY(window->isVisible() && window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("tree data dialog"));
    auto* editor = window->findChild<KSLEditor*>(QStringLiteral("temp editor for tree data"));
    QVERIFY(editor);
    // The window shows data to read; the disabled button is what keeps it from being processed.
    QVERIFY(!editor->findChild<QPushButton*>(QStringLiteral("Process"))->isEnabled());
    // Built from the same utility over the same model, so the test follows changes of the text
    // format. The title checked below makes sure that the parameter really is in it.
    QString expected;
    for (const std::string& line : zel::TreeAndLeafUtilities::treeToKSL(*f.model))
        expected += QString::fromStdString(line);
    QVERIFY(expected.contains(QStringLiteral("Title = Flow")));
    QCOMPARE(editor->findChild<QTextEdit*>()->toPlainText(), expected);
    window->close();
    // The window deletes itself through the event loop after closing, hence the waiting.
    QTRY_VERIFY(!f.view->findChild<DialogWindow*>());
}

void tst_TreeView::userOpeningADeferredBranchOpensItOnce()
{
    Fixture f;
    QVERIFY(f.show());
    // Makes d1 current without opening it, so the Right key is what adds the children.
    f.view->setCurrentItem("/CASE:c1/DOMAIN:d1");
    QTest::keyClick(f.tree, Qt::Key_Right);
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1+", "  BOUNDARY:in", "  BOUNDARY:out", " DOMAIN:d2",
                                     "CHART:ch1"}));
    // d1 was the one branch held back, so nothing is left to add.
    QVERIFY(!f.view->someItemsNotAdded());

    // It stays as the user left it across resynchronisations.
    f.update();
    QVERIFY(f.item("/CASE:c1/DOMAIN:d1")->isExpanded());
    QTest::keyClick(f.tree, Qt::Key_Left);
    f.update();
    QVERIFY(!f.item("/CASE:c1/DOMAIN:d1")->isExpanded());
    // Closing hides the children but keeps their items; the branch does not go back to being held
    // back.
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1")->childCount(), 2);
}

void tst_TreeView::removedObjectsGoWithTheirSubtrees()
{
    // Both branches start open, so the boundary has an item that can be selected and then lost.
    Fixture f(c_case, {"/CASE:c1", "/CASE:c1/DOMAIN:d1"});
    QVERIFY(f.show());
    f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    // One object inside the branch to be removed and one outside: the first must leave the
    // selection and the second must stay.
    f.view->setSelected(paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CHART:ch1"}));
    f.observer.reports.clear();

    f.model->remove("/CASE:c1/DOMAIN:d1");
    f.update();
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d2", "CHART:ch1"}));
    QVERIFY(!f.tree->find("/CASE:c1/DOMAIN:d1/BOUNDARY:in", false));
    QVERIFY(!f.observer.reports.empty());
    // The last report counts, as a removal may give more than one.
    QCOMPARE(texts(f.observer.reports.back()), QStringList{"/CHART:ch1"});
    QCOMPARE(texts(f.view->getSelected()), QStringList{"/CHART:ch1"});
}

// An application selects below a deferred object the model has dropped: no
// item comes back for it.
void tst_TreeView::removedDeferredBranchLeavesNoGhost()
{
    Fixture f;
    f.model->remove("/CASE:c1/DOMAIN:d1");
    f.update();
    // The branch was never opened, so its entry among the held back ones has to go with the
    // object; otherwise a later selection could still try to add its children.
    QVERIFY(!f.view->someItemsNotAdded());
    // Takes up whatever is written about unknown objects; the text itself is not checked.
    CerrCapture reports;
    f.view->setSelected(paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:in"}));
    f.view->ensureItemsVisible(paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d2", "CHART:ch1"}));
    QVERIFY(f.view->getSelected().empty());
    QCOMPARE(texts(f.observer.reports.back()), QStringList{"/CASE:c1/DOMAIN:d1/BOUNDARY:in"}); // as given
}

void tst_TreeView::orderFollowsTheModel()
{
    Fixture f(c_case, {"/CASE:c1", "/CASE:c1/DOMAIN:d1"});
    f.view->setSelected(paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
    // The objects named come first and the others follow in their former order, so this puts the
    // chart before the case.
    f.model->reorder("/", {"CHART:ch1"});
    f.model->reorder("/CASE:c1", {"DOMAIN:d2"});
    f.model->reorder("/CASE:c1/DOMAIN:d1", {"BOUNDARY:out"});
    f.update();
    QCOMPARE(f.shape(), (QStringList{"CHART:ch1", "CASE:c1+", " DOMAIN:d2", " DOMAIN:d1+", "  BOUNDARY:out",
                                     "  BOUNDARY:in"}));
    // The selected item is moved twice, with its parent and among its siblings, and must still be
    // selected afterwards.
    QCOMPARE(texts(f.view->getSelected()), QStringList{"/CASE:c1/DOMAIN:d1/BOUNDARY:out"});
}

// Removing, inserting and moving single children among many siblings.
void tst_TreeView::wideBranchesKeepTheirOrder()
{
    std::vector<std::string> objects = {"/CASE:c1"};
    // Gives b1000 to b1199, enough siblings that an order repaired one step at a time would show
    // its mistakes.
    for (int i = 0; i < 200; ++i)
        objects.push_back("/CASE:c1/BOUNDARY:b" + std::to_string(1000 + i));
    Fixture f(objects);
    // Removing, adding and moving are put into one update on purpose of coverage: the positions of
    // the siblings shift while the children are matched with the model.
    f.model->remove("/CASE:c1/BOUNDARY:b1050");
    f.model->remove("/CASE:c1/BOUNDARY:b1051");
    f.model->add("/CASE:c1/BOUNDARY:new");
    f.model->reorder("/CASE:c1", {"BOUNDARY:b1199", "BOUNDARY:b1000", "BOUNDARY:b1001", "BOUNDARY:new"});
    f.update();

    Paths expected;
    f.model->getChildObjectPaths(KSLPath("/CASE:c1"), expected);
    // Checks the model before the view: three objects are put in front of the new one, so it must
    // be at index 3. Without this a model that ignored the reordering would let the comparison
    // below pass.
    QCOMPARE(QString::fromStdString(expected.at(3).getFullPath()), QStringLiteral("/CASE:c1/BOUNDARY:new"));
    QStringList shown;
    for (const QString& child : f.view->getChildren("/CASE:c1"))
        shown << child;
    QCOMPARE(shown, texts(expected));
}

void tst_TreeView::childrenAppearingAndVanishing()
{
    Fixture f;
    // A leaf gets a child: its item comes at once, under the closed leaf.
    f.model->add("/CHART:ch1/CURVE:k");
    f.update();
    QCOMPARE(f.item("/CHART:ch1")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QVERIFY(!f.item("/CHART:ch1")->isExpanded());
    QVERIFY(f.item("/CHART:ch1/CURVE:k"));

    // A deferred object loses its children: no indicator; they come back as items when it has some again.
    f.model->remove("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    f.model->remove("/CASE:c1/DOMAIN:d1/BOUNDARY:out");
    f.update();
    // The policy goes back to Qt's default, in which the sign depends on real child items; d1 has
    // none.
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    f.model->add("/CASE:c1/DOMAIN:d1/BOUNDARY:back");
    f.update();
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QVERIFY(f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:back"));
}

// Each resynchronisation starts from what the previous ones and the user's
// openings left: the objects they added can be removed again and come back.
void tst_TreeView::successiveChangesBuildOnEachOther()
{
    Fixture f;
    f.model->add("/CHART:ch1/CURVE:k");
    f.model->add("/CHART:ch2");
    f.update();
    // Adds the boundaries by way of the user's route and not by an update. The removal of one of
    // them below works only if the view noted them as present.
    f.view->setOpen(QStringLiteral("/CASE:c1/DOMAIN:d1"), true);
    f.model->remove("/CHART:ch1/CURVE:k");
    f.model->remove("/CHART:ch2");
    f.model->remove("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    f.update();
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1+", "  BOUNDARY:out", " DOMAIN:d2", "CHART:ch1"}));
    QVERIFY(!f.item("/CHART:ch2"));

    f.model->add("/CHART:ch2");
    f.model->add("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    f.update();
    // Objects that come back are appended by the model, so "in" now follows "out" and ch2 follows
    // ch1.
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1+", "  BOUNDARY:out", "  BOUNDARY:in", " DOMAIN:d2",
                                     "CHART:ch1", "CHART:ch2"}));
    f.update();
    // An update without a change must not add the returned objects a second time.
    QCOMPARE(f.shape().size(), 7);
}

void tst_TreeView::paintingAppliesThePresentation()
{
    Fixture f;
    // Filled in before the window is shown, so the first paint already finds these values.
    f.presentation.tips["/CASE:c1/DOMAIN:d2"] = "the second domain";
    f.presentation.states["/CASE:c1/DOMAIN:d2"] = TreeView::c_nonEdit;
    f.presentation.descriptions["/CASE:c1"] = "main case";
    f.presentation.unselectable.insert("/CHART:ch1");
    f.model->setParameter("/CASE:c1/DOMAIN:d1", "Scheduler Update Mode", "Suspended");
    f.model->setParameter("/CHART:ch1", "Visibility", "On");
    // In small letters here and as "Off" further down: both spellings clear the check box.
    f.model->setParameter("/CASE:c1/DOMAIN:d2", "Visibility", "off");
    QVERIFY(f.show());
    f.paint();

    // Trimmed because the shown text may have blanks around it.
    QCOMPARE(f.item("/CASE:c1")->text(0).trimmed(), QStringLiteral("CASE: c1")); // no icon: type and name
    QCOMPARE(f.item("/CASE:c1")->text(1), QStringLiteral("main case"));
    // The sticker's text is appended in brackets. The domain has an icon, so the name stands
    // without its type.
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1")->text(0).trimmed(), QStringLiteral("d1 (Suspended)"));
    QVERIFY(!f.item("/CASE:c1/DOMAIN:d1")->icon().isNull());
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d2")->text(0).trimmed(), QStringLiteral("d2"));
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d2")->getToolTipMsg(), QStringLiteral("the second domain"));
    QCOMPARE(f.view->getObjectState("/CASE:c1/DOMAIN:d2"), QStringLiteral("nonEdit"));
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d2")->checkState(0), Qt::Unchecked);
    QCOMPARE(f.item("/CHART:ch1")->checkState(0), Qt::Checked);
    // The flag is taken from this one item; the case, which is not listed as unselectable, keeps
    // it.
    QVERIFY(!(f.item("/CHART:ch1")->flags() & Qt::ItemIsSelectable));
    QVERIFY(f.item("/CASE:c1")->flags() & Qt::ItemIsSelectable);

    // Each resynchronisation brings the model's changes at the next paint.
    f.model->setParameter("/CHART:ch1", "Visibility", "Off");
    f.model->setParameter("/CASE:c1/DOMAIN:d1", "Scheduler Update Mode", "Parent Suspended");
    // A state already shown is replaced, not just set once, which needs the update and the paint
    // that follow.
    f.presentation.states["/CASE:c1/DOMAIN:d2"] = TreeView::c_different;
    f.update();
    f.paint();
    QCOMPARE(f.item("/CHART:ch1")->checkState(0), Qt::Unchecked);
    QCOMPARE(f.item("/CASE:c1/DOMAIN:d1")->text(0).trimmed(), QStringLiteral("d1 (Parent suspended)"));
    QCOMPARE(f.view->getObjectState("/CASE:c1/DOMAIN:d2"), QStringLiteral("different"));
}

void tst_TreeView::availabilityHoldsUpdates()
{
    // Holds back charts until it is opened and lets all other types through.
    struct Gate : zel::TreeModelAvailability
    {
        bool isAvailable(const KSLPath& path) override { return open || path.getLastType() != "CHART"; }
        bool open = false;
    } gate;
    Fixture f;
    f.model->setParameter("/CHART:ch1", "Visibility", "On");
    f.view->registerTreeModelAvailability(&gate);
    QVERIFY(f.show());
    f.paint();
    QCOMPARE(f.item("/CASE:c1")->text(0).trimmed(), QStringLiteral("CASE: c1"));
    // The chart has a Visibility but no check box yet, because its presentation has not been
    // applied. The case above was painted as usual, so one unavailable object does not stop the
    // others.
    QVERIFY(!(f.item("/CHART:ch1")->flags() & Qt::ItemIsUserCheckable));
    gate.open = true;
    // Painting is enough: the item was left marked as not done, and no update of the model is
    // needed to catch up.
    f.paint();
    QCOMPARE(f.item("/CHART:ch1")->checkState(0), Qt::Checked);
    // Takes the gate out before the test ends. It is also declared before the fixture, so it
    // outlives the view.
    f.view->registerTreeModelAvailability(nullptr);
}

void tst_TreeView::checkBoxesRunShowAndHide()
{
    Fixture f;
    f.model->setParameter("/CHART:ch1", "Visibility", "On");
    QVERIFY(f.show());
    // The check box exists only after a paint, so without this the key would have nothing to
    // switch.
    f.paint();
    f.view->setCurrentItem("/CHART:ch1");
    QTest::keyClick(f.tree, Qt::Key_Space); // no actions yet: nothing runs, nothing breaks
    QCOMPARE(f.item("/CHART:ch1")->checkState(0), Qt::Unchecked);

    auto* show = new RecordingAction;
    auto* hide = new RecordingAction;
    f.view->setShowHideActions(refcnt_ptr<zel::PathContextAction>(show), refcnt_ptr<zel::PathContextAction>(hide));
    // The box was cleared by the key press above, so this press checks it and runs show; the next
    // one clears it and runs hide.
    QTest::keyClick(f.tree, Qt::Key_Space);
    QCOMPARE(show->runs.size(), std::size_t(1));
    QCOMPARE(texts(show->runs.front()), QStringList{"/CHART:ch1"});
    QCOMPARE(show->parents.front(), static_cast<QWidget*>(f.view));
    QTest::keyClick(f.tree, Qt::Key_Space);
    QCOMPARE(hide->runs.size(), std::size_t(1));
    QCOMPARE(texts(hide->runs.front()), QStringList{"/CHART:ch1"});

    // The view's own check boxes run nothing.
    f.model->setParameter("/CHART:ch1", "Visibility", "On");
    f.update();
    f.paint();
    QCOMPARE(f.item("/CHART:ch1")->checkState(0), Qt::Checked);
    QCOMPARE(show->runs.size(), std::size_t(1));
    QCOMPARE(hide->runs.size(), std::size_t(1));

    hide->applicable = false; // not applicable: not run
    // The box was checked by the update, so this press clears it and would run hide.
    QTest::keyClick(f.tree, Qt::Key_Space);
    QCOMPARE(hide->runs.size(), std::size_t(1));
}

void tst_TreeView::keysRunTheirActions_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("action");

    QTest::newRow("double click") << "double click" << "default";
    QTest::newRow("Return") << "Return" << "default";
    QTest::newRow("Delete") << "Delete" << "delete";
    QTest::newRow("Ctrl+Up") << "Ctrl+Up" << "up";
    QTest::newRow("Ctrl+Down") << "Ctrl+Down" << "down";
    // The empty action name matches none of the four, so the loop below expects no run at all.
    QTest::newRow("Ctrl+D runs none") << "Ctrl+D" << "";
}

void tst_TreeView::keysRunTheirActions()
{
    QFETCH(QString, gesture);
    QFETCH(QString, action);
    Fixture f;
    std::map<QString, RecordingAction*> actions;
    for (const char* name : {"default", "delete", "up", "down"})
        actions[name] = new RecordingAction;
    f.view->setDefaultAction(refcnt_ptr<zel::PathContextAction>(actions["default"]));
    f.view->setDeleteAction(refcnt_ptr<zel::PathContextAction>(actions["delete"]));
    f.view->setMoveUpAction(refcnt_ptr<zel::PathContextAction>(actions["up"]));
    f.view->setMoveDownAction(refcnt_ptr<zel::PathContextAction>(actions["down"]));
    QVERIFY(f.show());
    // Makes d2 both current and selected, since the keys act on the selection.
    f.click("/CASE:c1/DOMAIN:d2");
    // Kept to show that a gesture only runs its action: neither the double click nor Ctrl with an
    // arrow may open or move items by itself.
    const QStringList shapeBefore = f.shape();

    auto perform = [&] {
        if (gesture == "double click")
            QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf("/CASE:c1/DOMAIN:d2"));
        else if (gesture == "Return")
            QTest::keyClick(f.tree, Qt::Key_Return);
        else if (gesture == "Delete")
            QTest::keyClick(f.tree, Qt::Key_Delete);
        else if (gesture == "Ctrl+Up")
            QTest::keyClick(f.tree, Qt::Key_Up, Qt::ControlModifier);
        else if (gesture == "Ctrl+Down")
            QTest::keyClick(f.tree, Qt::Key_Down, Qt::ControlModifier);
        else
            QTest::keyClick(f.view, Qt::Key_D, Qt::ControlModifier);
    };
    perform();
    for (const auto& [name, recorder] : actions) {
        // Checked for all four actions, so one that runs along with the right one is found too.
        // Where a run is expected, this also guards the front() below.
        QCOMPARE(recorder->runs.size(), std::size_t(name == action ? 1 : 0));
        if (name == action) {
            QCOMPARE(texts(recorder->runs.front()), QStringList{"/CASE:c1/DOMAIN:d2"});
            QCOMPARE(recorder->parents.front(), static_cast<QWidget*>(f.view));
        }
    }
    QCOMPARE(f.shape(), shapeBefore);

    // The map has no recorder under an empty name; the lookup below would insert a null pointer
    // and then use it.
    if (action.isEmpty())
        return;
    actions[action]->applicable = false;
    perform();
    // Still the run from the first time: the key reached the view, but the action no longer
    // applied.
    QCOMPARE(actions[action]->runs.size(), std::size_t(1));
}

namespace {
// Fills two levels. The top menu comes with an empty name and gets an entry and a sub-menu; the
// sub-menu's own name comes back in a second call, which adds the inner entry.
class EditSource : public zel::MenuSource
{
public:
    void fill(zel::TreeActionContainer* container, const std::string& menuName, const Paths& selection,
              Paths&) override
    {
        names.push_back(menuName);
        if (menuName.empty()) {
            container->addAction("Edit", QIcon(), "", edit);
            container->addSubMenu("Selection", "Selection", QIcon(), "", selection);
        } else {
            container->addAction("Hierarchical", QIcon(), "", hierarchical);
        }
    }
    refcnt_ptr<RecordingAction> edit{new RecordingAction};
    refcnt_ptr<RecordingAction> hierarchical{new RecordingAction};
    std::vector<std::string> names;
};
} // namespace

void tst_TreeView::rightClickShowsTheSourcesMenu()
{
    Fixture f;
    EditSource source, second;
    f.view->setTreeMenuSource(&source);
    CerrCapture reports;
    // The first source stays in place. The complaint carries the failed condition, and the second
    // source must not be asked later on.
    f.view->setTreeMenuSource(&second);
    QVERIFY(QString::fromStdString(reports.text()).contains("! m_menuSource"));
    QVERIFY(f.show());
    f.click("/CASE:c1/DOMAIN:d2");

    // Prepared before the click, because the choice has to be ready when the menu opens.
    PopupChooser::choose({"Selection", "Hierarchical"});
    QTest::mouseClick(f.tree->viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf("/CASE:c1/DOMAIN:d2"));
    QTRY_COMPARE(source.hierarchical->runs.size(), std::size_t(1));
    QCOMPARE(texts(source.hierarchical->runs.front()), QStringList{"/CASE:c1/DOMAIN:d2"});
    // Two calls in this order: the top menu, then the sub-menu on the way to the chosen entry.
    QCOMPARE(source.names, (std::vector<std::string>{"", "Selection"}));
    QVERIFY(second.names.empty());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.view->findChildren<QMenu*>().isEmpty()); // each menu goes when it closes

    // Once more, to show that the view can open a new menu after the first is gone.
    PopupChooser::choose({"Edit"});
    QTest::mouseClick(f.tree->viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf("/CASE:c1/DOMAIN:d2"));
    QTRY_COMPARE(source.edit->runs.size(), std::size_t(1));
}

void tst_TreeView::menuKeyOpensTheCurrentItemsMenu_data()
{
    // Key and modifiers are stored as plain numbers and turned back into Qt's types at the key
    // press.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("deselected"); // the current item is not selected when the key comes
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Menu key on a current item not selected") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
}

// The keyboard opens the menu a right click on the current item opens, at its
// row, and the entry chosen acts on that item.
void tst_TreeView::menuKeyOpensTheCurrentItemsMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, deselected);

    Fixture f;
    EditSource source;
    f.view->setTreeMenuSource(&source);
    QVERIFY(f.show());
    f.click("/CASE:c1");
    // Moves the current item from the case to its first child, so the menu must follow the
    // keyboard and not the last mouse click.
    QTest::keyClick(f.tree, Qt::Key_Down);
    QCOMPARE(texts(f.view->getSelected()), QStringList{"/CASE:c1/DOMAIN:d1"});
    if (deselected) {
        // Takes d1 out of the selection but leaves it the current item.
        f.click("/CASE:c1/DOMAIN:d1", Qt::ControlModifier);
        QVERIFY(f.view->getSelected().empty());
    }
    // Measured before the key press, in screen coordinates, because the menu reports its position
    // that way.
    const QRect row = f.tree->visualItemRect(f.item("/CASE:c1/DOMAIN:d1"));
    const QRect rowOnScreen(f.tree->viewport()->mapToGlobal(row.topLeft()), row.size());

    QPoint menuAt(-1, -1);
    QObject polls; // its end stops the polling
    // Asks every 10 ms until the menu is visible, notes where it is and clicks Edit. If there is
    // no such entry it closes the menu, so the test fails at the count of runs instead of hanging
    // in an open menu.
    std::function<void()> chooseEdit = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            QTimer::singleShot(10, &polls, chooseEdit);
            return;
        }
        menuAt = menu->pos();
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Edit")) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    };
    // Started before the key press, which may not return while the menu is open.
    QTimer::singleShot(0, &polls, chooseEdit);
    QTest::keyClick(f.tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QTRY_COMPARE(source.edit->runs.size(), std::size_t(1));
    QCOMPARE(texts(source.edit->runs.front()), QStringList{"/CASE:c1/DOMAIN:d1"});
    // bottom() is the last pixel line inside a QRect, so one more is the line just below it. A row
    // from 100 with a height of 20 ends at 119, and the menu may start anywhere from 100 to 120.
    QVERIFY2(rowOnScreen.top() <= menuAt.y() && menuAt.y() <= rowOnScreen.bottom() + 1,
             qPrintable(QStringLiteral("menu at %1, row from %2 to %3")
                            .arg(menuAt.y())
                            .arg(rowOnScreen.top())
                            .arg(rowOnScreen.bottom())));
    // Also holds for the row that began without a selection: opening the menu selects the current
    // item, so the action has something to act on.
    QCOMPARE(texts(f.view->getSelected()), QStringList{"/CASE:c1/DOMAIN:d1"});
}

void tst_TreeView::viewWithoutSourceShowsNoMenu()
{
    Fixture f;
    QVERIFY(f.show());
    bool popupSeen = false;
    QTimer closer;
    // Closes any popup it finds, so that an unexpected menu fails the test at the end instead of
    // blocking it.
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupSeen = true;
            popup->close();
        }
    });
    closer.start(10);
    QTest::mouseClick(f.tree->viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf("/CASE:c1"));
    // An ordinary click after the right click: it can select the case only if no menu has taken
    // the mouse.
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf("/CASE:c1"));
    QCOMPARE(texts(f.view->getSelected()), QStringList{"/CASE:c1"}); // events flow on: nothing modal ran
    QVERIFY(!popupSeen);
}

void tst_TreeView::renamesReachTheRenamer()
{
    struct Renamer : ObjectRenamerIF
    {
        void rename(const KSLPath& path, const QString& newName) override
        {
            renames << QString::fromStdString(path.getFullPath()) + " -> " + newName;
        }
        // Declared before the fixture and so alive for as long as the view may call them.
        QStringList renames;
    } first, second;
    Fixture f;
    // No renamer is set, so the signal must be harmless and leave no trace in either list.
    emit f.view->itemRenamed("/CASE:c1", "nobody listens");
    f.view->setObjectRenamer(&first);
    emit f.view->itemRenamed("/CASE:c1/DOMAIN:d1", "inlet");
    // Replaces the first. The two lists hold one rename each, so the first hears nothing further
    // and the second is not told of the past; a null renamer then ends it.
    f.view->setObjectRenamer(&second);
    emit f.view->itemRenamed("/CHART:ch1", "plot");
    f.view->setObjectRenamer(nullptr);
    emit f.view->itemRenamed("/CHART:ch1", "again");
    QCOMPARE(first.renames, QStringList{"/CASE:c1/DOMAIN:d1 -> inlet"});
    QCOMPARE(second.renames, QStringList{"/CHART:ch1 -> plot"});
}

void tst_TreeView::statusBarShowsTips()
{
    Fixture f;
    f.presentation.tips["/CHART:ch1"] = "a chart";
    QVERIFY(f.show());
    QTest::mouseMove(f.tree->viewport(), f.centreOf("/CHART:ch1"));
    // Waits, as the tip comes by way of events that follow the mouse move.
    QTRY_COMPARE(f.statusBar->currentMessage(), QStringLiteral("a chart"));
    QTest::mouseMove(f.tree->viewport(), f.centreOf("/CASE:c1")); // no tip: cleared
    QTRY_COMPARE(f.statusBar->currentMessage(), QString());
}

void tst_TreeView::selectionModes_data()
{
    QTest::addColumn<TreeView::SelectionMode>("mode");
    QTest::addColumn<QStringList>("clicks"); // a leading "+" is a Ctrl+click
    QTest::addColumn<QStringList>("selected");

    const auto single = TreeView::SingleSelectionMode;
    const auto extended = TreeView::ExtendedSelectionMode;
    const auto hierarchical = TreeView::HierarchicalSelectionMode;
    const QString c1 = "/CASE:c1", d1 = "/CASE:c1/DOMAIN:d1", d2 = "/CASE:c1/DOMAIN:d2";
    const QString in = d1 + "/BOUNDARY:in", out = d1 + "/BOUNDARY:out", ch1 = "/CHART:ch1";

    // In single mode Ctrl makes no difference: d2 replaces d1.
    QTest::newRow("single: the last click") << single << QStringList{d1, "+" + d2} << QStringList{d2};
    QTest::newRow("extended: both") << extended << QStringList{d1, "+" + d2} << QStringList{d1, d2};
    QTest::newRow("extended: no subtree") << extended << QStringList{d1} << QStringList{d1};
    QTest::newRow("hierarchical: a parent brings its subtree")
        << hierarchical << QStringList{d1} << QStringList{d1, in, out};
    QTest::newRow("hierarchical: the top brings everything below")
        << hierarchical << QStringList{c1} << QStringList{c1, d1, in, out, d2};
    // With both boundaries selected d1 is complete and joins them. The case stays out because d2
    // is not selected.
    QTest::newRow("hierarchical: the last child brings its parent")
        << hierarchical << QStringList{in, "+" + out} << QStringList{d1, in, out};
    // d2 comes first, then the boundaries one by one. The last of them completes d1, and d1 with
    // d2 completes the case, so the step upwards is repeated.
    QTest::newRow("hierarchical: up to the top")
        << hierarchical << QStringList{d2, "+" + in, "+" + out} << QStringList{c1, d1, in, out, d2};
    // The first click selects all five. Taking "in" away makes d1 incomplete and with it the case,
    // which leaves "out" and d2.
    QTest::newRow("hierarchical: a deselected child takes its ancestors along")
        << hierarchical << QStringList{c1, "+" + in} << QStringList{out, d2};
    QTest::newRow("hierarchical: one click clears the rest")
        << hierarchical << QStringList{c1, ch1} << QStringList{ch1};
}

// Real clicks; the observers hear each click once, with the final selection.
void tst_TreeView::selectionModes()
{
    QFETCH(TreeView::SelectionMode, mode);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, selected);
    // Every object has an item that is shown, so each row of the table can be clicked.
    Fixture f(c_case, {"/CASE:c1", "/CASE:c1/DOMAIN:d1"});
    f.view->setSelectionMode(mode);
    QVERIFY(f.show());
    for (const QString& click : clicks) {
        // A "+" is cut off and becomes the Ctrl key; the rest is the path.
        const bool control = click.startsWith('+');
        const QByteArray path = click.mid(control ? 1 : 0).toLatin1();
        // Cleared before each click, so the count below is that of one click.
        f.observer.reports.clear();
        f.click(path.constData(), control ? Qt::ControlModifier : Qt::NoModifier);
        // Checked for the mode in which a click changes several items at once: they must be told
        // of in one report and not item by item.
        if (mode == TreeView::HierarchicalSelectionMode)
            QCOMPARE(f.observer.reports.size(), std::size_t(1));
    }
    QStringList expected = selected;
    // The table lists objects in the order that reads best; the view gives them sorted by path.
    expected.sort();
    QCOMPARE(texts(f.view->getSelected()), expected);
    QVERIFY(!f.observer.reports.empty());
    QCOMPARE(texts(f.observer.reports.back()), expected);
}

// Clicking the one leaf of a chain of only children selects the chain; the
// Delete key deletes the leaf, not the chain.
void tst_TreeView::hierarchicalDeleteHandsOverPickedObjects()
{
    // Each of A and B has one child, so picking C completes B and then A. D keeps the chain from
    // being the whole tree.
    Fixture f({"/A:a", "/A:a/B:b", "/A:a/B:b/C:c", "/D:d"}, {"/A:a", "/A:a/B:b"});
    auto* remove = new RecordingAction;
    f.view->setDeleteAction(refcnt_ptr<zel::PathContextAction>(remove));
    f.view->setSelectionMode(TreeView::HierarchicalSelectionMode);
    QVERIFY(f.show());
    f.click("/A:a/B:b/C:c");
    // The selection and the report hold all three, while the Delete key below hands over C alone:
    // the view must remember what was picked apart from what is selected.
    QCOMPARE(texts(f.view->getSelected()), (QStringList{"/A:a", "/A:a/B:b", "/A:a/B:b/C:c"}));
    QCOMPARE(texts(f.observer.reports.back()), (QStringList{"/A:a", "/A:a/B:b", "/A:a/B:b/C:c"}));
    QTest::keyClick(f.tree, Qt::Key_Delete);
    QCOMPARE(remove->runs.size(), std::size_t(1));
    QCOMPARE(texts(remove->runs.front()), QStringList{"/A:a/B:b/C:c"});

    // A picked parent is deleted with its subtree; picking the top picks it.
    f.click("/A:a");
    QTest::keyClick(f.tree, Qt::Key_Delete);
    QCOMPARE(texts(remove->runs.back()), (QStringList{"/A:a", "/A:a/B:b", "/A:a/B:b/C:c"}));

    // In the other modes the selection is what the user picked anyway.
    f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    f.click("/A:a/B:b/C:c");
    QTest::keyClick(f.tree, Qt::Key_Delete);
    QCOMPARE(texts(remove->runs.back()), QStringList{"/A:a/B:b/C:c"});
}

void tst_TreeView::switchingModesTellsObservers()
{
    Fixture f(c_case, {"/CASE:c1", "/CASE:c1/DOMAIN:d1"});
    f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    f.view->setSelected(paths({"/CASE:c1/DOMAIN:d1"}));
    f.observer.reports.clear();
    // The mode is already set, so nothing changes and nobody is told.
    f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    QVERIFY(f.observer.reports.empty());

    // The selected domain now brings its boundaries along. Observers would otherwise still believe
    // in the smaller selection, so the switch sends one report.
    f.view->setSelectionMode(TreeView::HierarchicalSelectionMode);
    QCOMPARE(f.observer.reports.size(), std::size_t(1));
    QCOMPARE(texts(f.observer.reports.front()),
             (QStringList{"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));

    f.observer.reports.clear();
    f.view->setSelectionMode(TreeView::SingleSelectionMode);
    // Going back to single selection is silent, although the mode of the tree below the view does
    // change.
    QVERIFY(f.observer.reports.empty());
    QCOMPARE(f.tree->selectionMode(), QAbstractItemView::SingleSelection);
}

void tst_TreeView::setSelectedAddsDeferredItems()
{
    // Nothing starts open, so the domain and its boundary, two levels down, are both held back.
    Fixture f({"/CASE:c1", "/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CHART:ch1"}, {});
    QCOMPARE(f.shape(), (QStringList{"CASE:c1", "CHART:ch1"}));
    f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    // A held back object, one the model does not know and one already shown.
    const Paths wanted = paths({"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c9", "/CHART:ch1"});
    f.view->setSelected(wanted);
    // The items on the way, down to the boundary, were added because the selection needed them.
    QVERIFY(f.item("/CASE:c1/DOMAIN:d1/BOUNDARY:in"));
    QCOMPARE(texts(f.view->getSelected()), (QStringList{"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CHART:ch1"}));
    // The observers get the list as it was passed in, with the unknown case, while getSelected
    // names only objects that have an item.
    QCOMPARE(texts(f.observer.reports.back()), texts(wanted));

    QVERIFY(!f.view->isAllChildrenSelected(KSLPath("/CASE:c1")));
    // The boundary below the domain is no longer selected, so the answer concerns the direct
    // children only, and the domain is the only one.
    f.view->setSelected(paths({"/CASE:c1/DOMAIN:d1"}));
    QVERIFY(f.view->isAllChildrenSelected(KSLPath("/CASE:c1")));
}

void tst_TreeView::foreignNotificationChangesNothing()
{
    Fixture f;
    MemoryTreeModel other;
    // Would appear as a new item at the top if the view took this model for its own.
    other.add("/OTHER:o");
    CerrCapture reports;
    f.view->onTreeModelUpdate(&other, zel::TreeModelChange());
    QVERIFY(QString::fromStdString(reports.text()).contains("m_data == p_source"));
    QCOMPARE(f.shape(), (QStringList{"CASE:c1+", " DOMAIN:d1", " DOMAIN:d2", "CHART:ch1"}));
}

void tst_TreeView::strictChecksReportAndGoOn()
{
    Fixture f;
    // The case now names a child that is not an object of the model, the kind of contradiction the
    // check looks for.
    f.model->listStrayChild("/CASE:c1", "/CASE:c1/DOMAIN:ghost");
    // A sound change in the same update. Its item at the end shows that the update was carried
    // through after the complaint.
    f.model->add("/CHART:ch2");
    CerrCapture reports;
    f.update();
    const QString report = QString::fromStdString(reports.text());
    QVERIFY(report.contains("Tree consistency check failed:\n\n"));
    QVERIFY(report.contains("/CASE:c1/DOMAIN:ghost"));
    QVERIFY(f.item("/CHART:ch2"));
}

void tst_TreeView::modelAndViewLifetimes()
{
    SelectionRecorder first, second;
    refcnt_ptr<MemoryTreeModel> handle(new MemoryTreeModel);
    {
        TreeView view(handle);
        QCOMPARE(view.model().get(), static_cast<const zel::TreeAndLeafReadModel*>(handle.get()));
        // One count for the handle here and one for the view.
        QCOMPARE(handle.use_count(), 2L);
        view.attach(&first);
        view.attach(&second);
        // Attaching twice counts once, and detaching removes the observer altogether. The first
        // one is therefore told of the view's end a single time, as checked below.
        view.attach(&first);
        view.detach(&first);
        view.attach(&first);
        view.setModel(nullptr);
        // Letting go of the model gives its count back at once and not only when the view ends.
        QCOMPARE(handle.use_count(), 1L);
        handle->notifyChange(); // no longer attached
        // Set again so that the view still has a model to detach from when it is destroyed at the
        // end of the block.
        view.setModel(handle);
    }
    QCOMPARE(first.destroyed.size(), std::size_t(1));
    QCOMPARE(second.destroyed.size(), std::size_t(1));
    QCOMPARE(handle.use_count(), 1L);
    handle->notifyChange(); // the view detached itself

    // A model reported gone leaves the view without one.
    auto* raw = new MemoryTreeModel;
    raw->addAll(c_case);
    TreeView view{refcnt_ptr<zel::TreeAndLeafReadModel>(raw)};
    QVERIFY(view.exists(KSLPath("/CASE:c1")));
    // Called by hand in place of the model. The view must forget the pointer, so the questions
    // below are answered without a model.
    view.onTreeModelDestroyed(raw);
    QVERIFY(!view.model());
    QVERIFY(!view.exists(KSLPath("/CASE:c1")));
}

void tst_TreeView::menuConvertsPathsThroughTheViewsModel()
{
    // External paths carry an "EXT" component on top.
    struct PrefixingModel : MemoryTreeModel
    {
        void intToExtObjectPaths(PathVector::const_iterator first, PathVector::const_iterator last,
                                 PathInserter out) const override
        {
            // In silent mode the loop ends at once and nothing is written, as if the model could
            // not convert the path.
            for (; first != last && !silent; ++first)
                *out++ = KSLPath("/EXT" + first->getFullPath());
        }
        bool silent = false;
    };
    auto* model = new PrefixingModel;
    model->addAll(c_case);
    TreeView view{refcnt_ptr<zel::TreeAndLeafReadModel>(model)};
    // The menu has no model of its own and reaches one through the view it is given.
    zel::TreeMenu menu("", &view, {}, nullptr, &view);
    QCOMPARE(menu.intToExtObjectPath(KSLPath("/CHART:ch1")).getFullPath(), std::string("/EXT/CHART:ch1"));
    model->silent = true;
    CerrCapture reports;
    // One path in must give one path out. An empty result is reported and answered with the root
    // path.
    QVERIFY(menu.intToExtObjectPath(KSLPath("/CHART:ch1")).isRoot());
    QVERIFY(QString::fromStdString(reports.text()).contains("vext.size() == 1"));
}

void tst_TreeView::wideChangesFitTheNameColumnOnce_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("opening a branch") << "open";
    QTest::newRow("resynchronisation") << "resync";
    QTest::newRow("opening every child") << "children";
}

// Rows added in one go, each wider than the last, widen the name column once:
// measured after every row, a wide branch would cost the square of its rows.
void tst_TreeView::wideChangesFitTheNameColumnOnce()
{
    QFETCH(QString, change);
    const int rows = 30;
    // Two more letters for each row: the first name ends in 2 of them and the last of 30 in 60, so
    // every row would widen the column if it were measured by itself.
    const auto boundary = [](int i) { return "/BOUNDARY:b" + std::string(std::size_t(i + 1) * 2, 'w'); };
    refcnt_ptr<MemoryTreeModel> model(new MemoryTreeModel);
    model->add("/CASE:c1", {{"Visibility", "On"}}); // a value column: the name column does not stretch
    TablePresentation presentation;
    presentation.open = {"/CASE:c1"};
    if (change == QLatin1String("children")) {
        for (int i = 0; i < rows; ++i) {
            // Here each domain has one child of growing width, so opening all of them is thirty
            // openings and not one.
            const std::string domain = "/CASE:c1/DOMAIN:d" + std::to_string(i);
            model->add(domain);
            model->add(domain + boundary(i), {{"Visibility", "On"}});
        }
    } else {
        model->add("/CASE:c1/DOMAIN:d1");
        if (change == QLatin1String("open")) {
            // The rows are in the model from the start, but d1 is closed and holds them back until
            // it is opened.
            for (int i = 0; i < rows; ++i)
                model->add("/CASE:c1/DOMAIN:d1" + boundary(i), {{"Visibility", "On"}});
        } else {
            // d1 is open but empty, so rows added to the model later become items during the
            // update.
            presentation.open.insert("/CASE:c1/DOMAIN:d1");
        }
    }

    // Declared after the presentation, so the window and the view inside it are gone before the
    // presentation they ask.
    QWidget window;
    auto* view = new ParamRowsView(&window, &presentation);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.resize(400, 600);
    view->setModel(model);
    view->doUpdateKSL();
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));
    zel::KSLObjectTree* tree = view->tree();
    // Visibility values are applied by painting, and the second column must be there before the
    // width is noted. Otherwise its appearance would count as part of the change.
    tree->viewport()->repaint();
    QVERIFY(!tree->isColumnHidden(1));
    const int before = tree->columnWidth(0);

    // Starts listening only now, so resizing from the filling and the first paint is left out.
    QSignalSpy resized(tree->header(), &QHeaderView::sectionResized);
    if (change == QLatin1String("open")) {
        view->setOpen(QStringLiteral("/CASE:c1/DOMAIN:d1"), true);
    } else if (change == QLatin1String("resync")) {
        for (int i = 0; i < rows; ++i)
            model->add("/CASE:c1/DOMAIN:d1" + boundary(i), {{"Visibility", "On"}});
        // All thirty rows are announced by one notification, so they arrive in a single update.
        model->notifyChange();
    } else {
        zel::TreeBranchController(view).expandChildren(QStringLiteral("/CASE:c1"), true);
    }
    const std::string widest = (change == QLatin1String("children") ? "/CASE:c1/DOMAIN:d" + std::to_string(rows - 1)
                                                                     : std::string("/CASE:c1/DOMAIN:d1"))
                               + boundary(rows - 1);
    // The last and widest row must exist; without it a change that added nothing would look like a
    // problem of the column.
    QVERIFY(tree->find(QString::fromStdString(widest), false));
    int nameColumnResizes = 0;
    for (const QList<QVariant>& signal : resized)
        nameColumnResizes += signal.at(0).toInt() == 0 ? 1 : 0;
    QCOMPARE(nameColumnResizes, 1);
    // One resize alone could also be a narrowing, so the width is compared too.
    QVERIFY(tree->columnWidth(0) > before);
}

ZEL_TEST_MAIN(tst_TreeView)
#include "tst_TreeView.moc"
