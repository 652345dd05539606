/*
 * Drives a TreeToolbar beside a real TreeView with simulated clicks and checks which buttons it
 * shows, when they are enabled and what a press runs. A scripted source or direct calls add the
 * actions; a click in the tree makes the view report its selection, and the toolbar then asks each
 * action whether it applies. A press works from the view's selection at that moment, not from the
 * last report. The actions record their runs, and the toolkit's complaints are read from the
 * captured error output. Two tests destroy the view or the toolbar first, since either may outlive
 * the other.
 */
#include "TestMain.h"

#include <zel/Error.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/MenuSource.h>
#include <zel/NamedToolButton.h>
#include <zel/PathContextAction.h>
#include <zel/ToggleablePathContextAction.h>
#include <zel/TreeToolbar.h>
#include <zel/TreeView.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "CerrCapture.h"
#include "MemoryTreeModel.h"

using zel::KSLPath;
using zel::PathContextAction;
using zel::TreeToolbar;
using zel::refcnt_ptr;
using Paths = std::vector<KSLPath>;

namespace {

// Parents come before their children, the order in which the model is given them.
const std::vector<std::string> c_case = {
    "/CASE:c1", "/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d2", "/CHART:ch1",
};

// One call of an action: the selection it was handed and the widget it was told to use as parent.
struct Run
{
    Paths selection;
    QWidget* parent;
};

// Applies where its rule says; records every run.
class RecordingAction : public PathContextAction
{
public:
    using Rule = std::function<bool(const Paths&)>;

    explicit RecordingAction(Rule rule = [](const Paths&) { return true; })
        : rule(std::move(rule))
    {
    }
    bool isApplicable(const Paths& selection) override { return rule(selection); }
    void run(const Paths& selection, QWidget* parent) override { runs.push_back({selection, parent}); }

    Rule rule;
    std::vector<Run> runs;
};

class Toggle : public zel::ToggleablePathContextAction
{
public:
    bool isApplicable(const Paths&) override { return true; }
    void run(const Paths&, QWidget*) override {}
    bool isOn(const Paths&) override { return true; }
};

// Puts a raw action into a counted handle. Tests keep the raw pointer beside it to read the
// recorded runs, which works as long as some handle, as a rule the toolbar's, is alive.
refcnt_ptr<PathContextAction> share(PathContextAction* action)
{
    return refcnt_ptr<PathContextAction>(action);
}

// Fills every menu with its script and records each call.
class ScriptedSource : public zel::MenuSource
{
public:
    using Script = std::function<void(zel::TreeActionContainer*)>;

    void fill(zel::TreeActionContainer* container, const std::string& menuName, const Paths& selection,
              Paths& extra) override
    {
        calls.push_back({menuName, selection});
        // Outside a test function a failed QVERIFY still returns at once, so the script would not
        // run and the menu would stay empty.
        QVERIFY(extra.empty());
        // A source without a script is allowed: it records the call and adds nothing.
        if (script)
            script(container);
    }

    Script script;
    std::vector<std::pair<std::string, Paths>> calls;
};

// Opens the protected tree to the tests.
class ExposedView : public TreeView
{
public:
    using TreeView::TreeView;
    using TreeView::tree;
};

// A shown window: a view over the small case in extended selection mode,
// its toolbar to the right.
struct Fixture
{
    // The view and the toolbar are children of the window, which deletes them. Deleting one of
    // them earlier in a test is fine, as Qt then takes it off the window's list of children.
    Fixture()
        : model(new MemoryTreeModel)
    {
        model->addAll(c_case);
        view = new ExposedView(model, nullptr, nullptr, &window, "view");
        // Needed for the Ctrl+clicks in the tests: in single selection a second object would
        // replace the first and the actions that want several could not be told apart.
        view->setSelectionMode(TreeView::ExtendedSelectionMode);
        toolbar = new TreeToolbar(view, nullptr, &window, "toolbar");
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(toolbar);
        window.resize(400, 300);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }
    QPoint centreOf(const char* path) const
    {
        zel::KSLObjectTree* tree = view->tree();
        // Scrolls and opens as needed first, because an item that is not laid out has an empty
        // rectangle and the click would land in the wrong place.
        view->ensureItemsVisible({KSLPath(path)});
        return tree->visualItemRect(tree->find(QString::fromLatin1(path), false)).center();
    }
    void click(const char* path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view->tree()->viewport(), Qt::LeftButton, modifiers, centreOf(path));
    }
    // The buttons top to bottom.
    std::vector<zel::NamedToolButton*> buttons() const
    {
        // Buttons just added have no valid position until the layout has run, and the sort below
        // relies on their positions.
        toolbar->layout()->activate();
        auto list = toolbar->findChildren<zel::NamedToolButton*>();
        std::vector<zel::NamedToolButton*> sorted(list.begin(), list.end());
        // findChildren follows the order of creation, which differs from the order on screen once
        // an entry is inserted before another one.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
        return sorted;
    }
    QStringList tips() const
    {
        QStringList out;
        for (const QWidget* button : buttons())
            out << button->toolTip();
        return out;
    }
    QAbstractButton* button(const QString& tip) const
    {
        for (zel::NamedToolButton* button : buttons()) {
            if (button->toolTip() == tip)
                return button;
        }
        // Reached when no button carries the tip. Callers use the result without a check, so a
        // misspelt tip ends in a crash rather than a failed comparison.
        return nullptr;
    }
    // The tips of the enabled buttons, top to bottom.
    QStringList enabled() const
    {
        QStringList out;
        for (const QWidget* button : buttons()) {
            if (button->isEnabled())
                out << button->toolTip();
        }
        return out;
    }

    // Declared first and so destroyed last: the handle on the model below goes before the window
    // takes the view down.
    QWidget window;
    refcnt_ptr<MemoryTreeModel> model;
    ExposedView* view;
    TreeToolbar* toolbar;
};

bool isChart(const KSLPath& path)
{
    return path.getLastType() == "CHART";
}

// New always, Delete on anything, Rename on one object, Plot on charts only.
struct Actions
{
    RecordingAction* newObject = new RecordingAction;
    RecordingAction* remove = new RecordingAction([](const Paths& s) { return !s.empty(); });
    RecordingAction* rename = new RecordingAction([](const Paths& s) { return s.size() == 1; });
    // The check for an empty selection is needed because all_of is true for an empty range, which
    // would enable Plot with nothing selected.
    RecordingAction* plot = new RecordingAction(
        [](const Paths& s) { return !s.empty() && std::all_of(s.begin(), s.end(), isChart); });

    // Hands the actions over to handles, so it is called once for each Actions object; the raw
    // members stay for reading the runs.
    void addTo(zel::TreeActionContainer* c) const
    {
        c->addAction("New", QIcon(), "Makes an object", share(newObject));
        c->addAction("Delete", QIcon(), "", share(remove));
        c->addAction("Rename", QIcon(), "Renames it", share(rename));
        c->addAction("Plot", QIcon(), "Plots the charts", share(plot));
    }
};

} // namespace

class tst_TreeToolbar : public QObject
{
    Q_OBJECT

private slots:
    void filledOnceWithNoSelection();
    void enablingFollowsTheReportedSelection();
    void pressRunsOnTheViewsSelectionAtThatMoment();
    void refusedEntriesChangeNothing_data();
    void refusedEntriesChangeNothing();
    void insertionBeforeAnEntry();
    void takenNameKeepsItsFirstButtonAndAction();
    void actionByName();
    void viewDestroyedFirst();
    void toolbarDestroyedFirst();
};

void tst_TreeToolbar::filledOnceWithNoSelection()
{
    Fixture f;
    Actions actions;
    ScriptedSource source;
    // Captures by reference, so the actions have to be declared before the toolbar is filled and
    // live through the call.
    source.script = [&](zel::TreeActionContainer* c) { actions.addTo(c); };
    f.toolbar->fillFromSource("tree tools", &source);
    QVERIFY(f.show());

    QCOMPARE(source.calls.size(), std::size_t(1));
    QCOMPARE(source.calls.front().first, std::string("tree tools"));
    // The source is asked with an empty selection, before the user has picked anything; it cannot
    // decide on entries by what is selected.
    QVERIFY(source.calls.front().second.empty());
    // The tip, or the name without one.
    QCOMPARE(f.tips(), (QStringList{"Makes an object", "Delete", "Renames it", "Plots the charts"}));
    QCOMPARE(f.enabled(), QStringList{"Makes an object"}); // applicability to no selection
    for (zel::NamedToolButton* button : f.buttons()) {
        QCOMPARE(button->objectName(), QStringLiteral("toolbar button"));
        QCOMPARE(button->size(), QSize(25, 28));
        QVERIFY(button->autoRaise());
    }
    // The tree's header is hidden: the first button is level with its first row.
    QCOMPARE(f.buttons().front()->geometry().top(), 3);

    f.click("/CHART:ch1");
    QCOMPARE(source.calls.size(), std::size_t(1)); // selections do not ask the source again
}

void tst_TreeToolbar::enablingFollowsTheReportedSelection()
{
    Fixture f;
    Actions actions;
    ScriptedSource source;
    source.script = [&](zel::TreeActionContainer* c) { actions.addTo(c); };
    f.toolbar->fillFromSource("tools", &source);
    QVERIFY(f.show());

    // The selection goes from one case, to a case and a chart, to the chart alone. Rename drops
    // out at two objects and comes back at one; Plot stays off while the case is among them, since
    // its rule wants charts only.
    f.click("/CASE:c1");
    QCOMPARE(f.enabled(), (QStringList{"Makes an object", "Delete", "Renames it"}));
    f.click("/CHART:ch1", Qt::ControlModifier);
    QCOMPARE(f.enabled(), (QStringList{"Makes an object", "Delete"}));
    f.click("/CASE:c1", Qt::ControlModifier);
    QCOMPARE(f.enabled(), (QStringList{"Makes an object", "Delete", "Renames it", "Plots the charts"}));
    // A selection cleared by the program reaches the toolbar by the same report as a click.
    f.view->setSelected({});
    QCOMPARE(f.enabled(), QStringList{"Makes an object"});

    // A report from a view the toolbar does not follow is an inconsistency; it still counts.
    CerrCapture reports;
    // The origin is null and thus not the followed view. The check complains with its own
    // condition as text, yet the list passed in is still used for enabling.
    f.toolbar->onTreeViewSelectionChange(nullptr, {KSLPath("/CASE:c1")});
    QVERIFY(QString::fromStdString(reports.text()).contains("p_origin == m_tree"));
    QCOMPARE(f.enabled(), (QStringList{"Makes an object", "Delete", "Renames it"}));
}

void tst_TreeToolbar::pressRunsOnTheViewsSelectionAtThatMoment()
{
    Fixture f;
    Actions actions;
    ScriptedSource source;
    source.script = [&](zel::TreeActionContainer* c) { actions.addTo(c); };
    f.toolbar->fillFromSource("tools", &source);
    QVERIFY(f.show());

    f.click("/CASE:c1/DOMAIN:d2");
    QTest::mouseClick(f.button("Renames it"), Qt::LeftButton);
    QCOMPARE(actions.rename->runs.size(), std::size_t(1));
    QCOMPARE(actions.rename->runs.front().selection, Paths{KSLPath("/CASE:c1/DOMAIN:d2")});
    // The action gets the toolbar as its parent widget, not the view or the button.
    QCOMPARE(actions.rename->runs.front().parent, f.toolbar);

    // The selection grows without a report: the press still takes it as it is.
    {
        const QSignalBlocker quiet(f.view);
        // Named through the base class because this overload takes one path and a flag and adds to
        // the selection, while the view's own setSelected takes a whole list and replaces it.
        f.view->KSLTreeAdaptor::setSelected(QStringLiteral("/CHART:ch1"), true);
    }
    // Still enabled from the last report, which held the domain alone. The press below must
    // nevertheless hand over two objects.
    QVERIFY(f.button("Delete")->isEnabled());
    QTest::mouseClick(f.button("Delete"), Qt::LeftButton);
    QCOMPARE(actions.remove->runs.size(), std::size_t(1));
    QCOMPARE(actions.remove->runs.front().selection, (Paths{KSLPath("/CASE:c1/DOMAIN:d2"), KSLPath("/CHART:ch1")}));
    QCOMPARE(actions.remove->runs.front().parent, f.toolbar);

    // A disabled button runs nothing.
    QVERIFY(!f.button("Plots the charts")->isEnabled());
    QTest::mouseClick(f.button("Plots the charts"), Qt::LeftButton);
    QVERIFY(actions.plot->runs.empty());
    QVERIFY(actions.newObject->runs.empty());
}

void tst_TreeToolbar::refusedEntriesChangeNothing_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("report");
    // The number picks the branch of the switch in the script and the text is what the toolbar
    // must then complain with.
    QTest::newRow("sub-menu") << 0 << "No submenus in toolbars";
    QTest::newRow("separator") << 1 << "No separators in toolbars";
    QTest::newRow("toggle") << 2 << "No toggleable actions in toolbars";
}

// A source written for menus adds what a toolbar cannot show; the plain
// actions around it still get their buttons, in order.
void tst_TreeToolbar::refusedEntriesChangeNothing()
{
    QFETCH(int, entry);
    QFETCH(QString, report);
    Fixture f;
    // Kept as a handle, since the script passes it twice and the end of the test compares it with
    // what the toolbar stored.
    auto toggle = share(new Toggle);
    ScriptedSource source;
    source.script = [&](zel::TreeActionContainer* c) {
        c->addAction("Before", QIcon(), "", share(new RecordingAction));
        c->addAction("Toggle", QIcon(), "", toggle); // a plain button: only the toggling is refused
        switch (entry) {
        case 0:
            c->addSubMenu("more", "More", QIcon(), "", {KSLPath("/CASE:c1")});
            break;
        case 1:
            c->addSeparator();
            break;
        default:
            // The action is already in the toolbar as a plain button at this point; only the
            // request to set its state is turned down.
            c->setToggleableActionOn(toggle, false);
            break;
        }
        c->addAction("After", QIcon(), "", share(new RecordingAction));
    };
    // Set up before the filling, because the complaint is written while the source's script runs.
    CerrCapture reports;
    f.toolbar->fillFromSource("tools", &source);
    QVERIFY(f.show());

    QVERIFY(QString::fromStdString(reports.text()).contains(report));
    QCOMPARE(source.calls.size(), std::size_t(1)); // a sub-menu is never filled
    QCOMPARE(f.tips(), (QStringList{"Before", "Toggle", "After"}));
    QVERIFY(f.toolbar->findChildren<QMenu*>().isEmpty());
    // Holds although the Toggle class says it is on: the toolbar does not ask the action for its
    // state.
    QVERIFY(!f.toolbar->isToggleableActionOn(toggle.get()));
    QCOMPARE(f.toolbar->action("Toggle"), toggle);
}

void tst_TreeToolbar::insertionBeforeAnEntry()
{
    Fixture f;
    auto* first = new RecordingAction;
    f.toolbar->addAction("A", QIcon(), "", share(first));
    f.toolbar->addAction("B", QIcon(), "", share(new RecordingAction));
    // The order grows step by step: A, B; then C before B gives A, C, B; then D before A gives D,
    // A, C, B. E names an unknown entry and goes to the end, and F before E gives D, A, C, B, F,
    // E.
    f.toolbar->insertAction("C", QIcon(), "", share(new RecordingAction), "B");
    f.toolbar->insertAction("D", QIcon(), "", share(new RecordingAction), "A");
    {
        // Has a block of its own so that the second capture below starts empty and can show that
        // the next insertion is silent.
        CerrCapture reports;
        f.toolbar->insertAction("E", QIcon(), "", share(new RecordingAction), "no such button");
        QVERIFY(QString::fromStdString(reports.text()).contains("precedingAction != m_actionInfoMap.end()"));
    }
    CerrCapture reports;
    // Works because E was entered under its name even though the entry it was to precede did not
    // exist.
    f.toolbar->insertAction("F", QIcon(), "", share(new RecordingAction), "E");
    QVERIFY(reports.text().empty());
    QVERIFY(f.show());
    QCOMPARE(f.tips(), (QStringList{"D", "A", "C", "B", "F", "E"}));

    // The buttons run their own actions.
    QTest::mouseClick(f.button("A"), Qt::LeftButton);
    QCOMPARE(first->runs.size(), std::size_t(1));
}

// The first entry under a name stays the only one: its button follows the
// selection and runs its action.
void tst_TreeToolbar::takenNameKeepsItsFirstButtonAndAction()
{
    Fixture f;
    // Applies to exactly one object, while the second applies to anything. The button's state
    // therefore tells which of the two the toolbar follows.
    auto* first = new RecordingAction([](const Paths& s) { return s.size() == 1; });
    auto* second = new RecordingAction;
    const refcnt_ptr<PathContextAction> secondHandle = share(second);
    f.toolbar->addAction("Edit", QIcon(), "Edits", share(first));
    CerrCapture reports;
    f.toolbar->addAction("Edit", QIcon(), "Edits too", secondHandle);
    QVERIFY(QString::fromStdString(reports.text()).contains("insertResult.second"));
    QVERIFY(f.show());

    QCOMPARE(f.tips(), QStringList{"Edits"});
    // Only the test's own handle is left, so the toolbar did not keep the refused action.
    QCOMPARE(secondHandle.use_count(), 1L);
    // Nothing is selected and the first action wants one object. An enabled button here would mean
    // that the second action had replaced it.
    QVERIFY(!f.button("Edits")->isEnabled());
    f.click("/CHART:ch1");
    QVERIFY(f.button("Edits")->isEnabled());
    QTest::mouseClick(f.button("Edits"), Qt::LeftButton);
    QCOMPARE(first->runs.size(), std::size_t(1));
    QVERIFY(second->runs.empty());
}

void tst_TreeToolbar::actionByName()
{
    Fixture f;
    auto action = share(new RecordingAction);
    f.toolbar->addAction("Copy", QIcon(), "", action);
    QCOMPARE(f.toolbar->action("Copy"), action);
    try {
        f.toolbar->action("Paste");
        // Returns from the test when no exception came, so a silent result for an unknown name
        // counts as a failure.
        QFAIL("an unknown name gave an action");
    } catch (const zel::data::notFound& error) {
        QCOMPARE(error.className(), std::string("TreeToolbar"));
        QCOMPARE(error.functionName(), std::string("action"));
        QCOMPARE(error.text(), std::string("action not found"));
        QCOMPARE(error.kind(), 4);
    }
}

// The buttons stay, but there is no selection to run on any more.
void tst_TreeToolbar::viewDestroyedFirst()
{
    Fixture f;
    auto* action = new RecordingAction;
    f.toolbar->addAction("New", QIcon(), "", share(action));
    QVERIFY(f.show());
    QTest::mouseClick(f.button("New"), Qt::LeftButton);
    QCOMPARE(action->runs.size(), std::size_t(1));

    // Captures from before the deletion on, as neither the view's end nor the press after it may
    // raise a complaint.
    CerrCapture reports;
    delete f.view;
    QTest::mouseClick(f.button("New"), Qt::LeftButton);
    // Still the one run from before: New applies to any selection, so it is the missing view that
    // stops the press and not the action's rule.
    QCOMPARE(action->runs.size(), std::size_t(1));
    QVERIFY(reports.text().empty());
    // Without a view there is no model to convert the path with, and the answer is the root path
    // instead of a failure.
    QVERIFY(f.toolbar->intToExtObjectPath(KSLPath("/CASE:c1")).isRoot());
}

// The view must not tell a destroyed toolbar of its selection (the address
// sanitizer reports a call into the freed toolbar).
void tst_TreeToolbar::toolbarDestroyedFirst()
{
    Fixture f;
    f.toolbar->addAction("Delete", QIcon(), "", share(new RecordingAction));
    QVERIFY(f.show());
    // f.toolbar dangles after the deletion, so the end of the toolbar is checked through a guarded
    // pointer, which Qt clears.
    QPointer<TreeToolbar> toolbar = f.toolbar;
    delete f.toolbar;
    QVERIFY(toolbar.isNull());
    // The user's route and the program's route both lead to a report, and each must leave out the
    // toolbar that is gone.
    f.click("/CASE:c1");
    f.view->setSelected({KSLPath("/CHART:ch1")});
    QCOMPARE(f.view->getSelected(), Paths{KSLPath("/CHART:ch1")});
}

ZEL_TEST_MAIN(tst_TreeToolbar)
#include "tst_TreeToolbar.moc"
