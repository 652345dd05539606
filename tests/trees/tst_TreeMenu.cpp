/*
 * Checks that a TreeMenu gets its entries from a MenuSource when it is asked or shown, and runs
 * the chosen entry's action on the right selection. The test's source adds entries through the
 * TreeActionContainer handed to fill(), where the empty name stands for the top menu and other
 * names for sub-menus. PopupChooser is told what to pick before exec() is called, and the
 * recording actions then tell what ran and with which widget. The last tests cover lifetime: what
 * the menu holds must go with it.
 */
#include "TestMain.h"

#include <zel/MenuSource.h>
#include <zel/ToggleablePathContextAction.h>
#include <zel/TreeMenu.h>

#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <map>

#include "PopupChooser.h"

using zel::KSLPath;
using zel::PathContextAction;
using zel::TreeMenu;
using zel::refcnt_ptr;
using Selection = std::vector<KSLPath>;

namespace {

// One call of an action's run(). The selection is a copy, so it can be compared after the menu has
// dropped its own.
struct Run
{
    Selection selection;
    QWidget* parent;
};

// Answers isApplicable() with a fixed value for any selection and keeps a Run for each call, so a
// test can tell "not run" from "run on the wrong selection".
class RecordingAction : public PathContextAction
{
public:
    explicit RecordingAction(bool applicable = true)
        : applicable(applicable)
    {
    }
    bool isApplicable(const Selection&) override { return applicable; }
    void run(const Selection& selection, QWidget* parent) override { runs.push_back({selection, parent}); }

    bool applicable;
    std::vector<Run> runs;
};

// Its state is fixed at construction; nothing here changes it, not even run(). A check mark that
// differs from it therefore comes from the menu.
class RecordingToggle : public zel::ToggleablePathContextAction
{
public:
    explicit RecordingToggle(bool on)
        : on(on)
    {
    }
    bool isApplicable(const Selection&) override { return true; }
    void run(const Selection&, QWidget*) override { ++runs; }
    bool isOn(const Selection&) override { return on; }

    bool on;
    int runs = 0;
};

// Fills each named menu by its own script and records every call.
class ScriptedSource : public zel::MenuSource
{
public:
    using Script = std::function<void(zel::TreeActionContainer*)>;

    void fill(zel::TreeActionContainer* container, const std::string& menuName, const Selection& selection,
              Selection& extra) override
    {
        // Recorded before the script runs, so a menu without a script still counts as asked.
        calls.push_back({menuName, selection});
        // The source must be handed an empty extra selection. On failure QVERIFY returns from
        // fill(), leaving the menu without the script's entries.
        QVERIFY(extra.empty());
        const auto script = scripts.find(menuName);
        if (script != scripts.end())
            script->second(container);
    }

    std::map<std::string, Script> scripts;
    std::vector<std::pair<std::string, Selection>> calls;
};

// Shows a separator as "|", so one list comparison covers the texts, their order and the
// separators.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Finds the first entry with exactly this text, or null. Callers use the result directly, so they
// must ask for texts they have added.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

const Selection c_selection = {KSLPath("/CASE:c1"), KSLPath("/CHART:ch1")};

} // namespace

class tst_TreeMenu : public QObject
{
    Q_OBJECT

private slots:
    void filledOnceWhenAskedOrShown();
    void entriesFollowTheirActions();
    void entriesGoBeforeTheNamedOne();
    void choosingAnEntryRunsItsAction();
    void subMenuFilledWhenOpenedAndRunsItsOwnEntries();
    void subMenuHandedTheMenusSelectionRunsOnIt();
    void menuWidgetAndHandlesGoWithTheMenu();
    void interfacesDeleteThroughTheirBase();
};

void tst_TreeMenu::filledOnceWhenAskedOrShown()
{
    QWidget parent;
    ScriptedSource source;
    {
        TreeMenu menu("", nullptr, c_selection, &source, &parent);
        // Asking is enough to fill the menu: the source is called once here, with the empty name
        // and the menu's selection, though the menu is never shown.
        QVERIFY(menu.checkIsEmpty());
        QCOMPARE(source.calls.size(), std::size_t(1));
        QCOMPARE(source.calls.front().first, std::string());
        QVERIFY(source.calls.front().second == c_selection);
    }

    source.calls.clear();
    source.scripts[""] = [](zel::TreeActionContainer* c) { c->addSeparator(); }; // a separator is an entry
    TreeMenu menu("", nullptr, c_selection, &source, &parent);
    QVERIFY(!menu.checkIsEmpty());
    // No entry has this text, so nothing is run; the popup only has to open and close. The choice
    // is set up first because the checks after exec() expect the popup to be over.
    PopupChooser::choose({"nothing there"});
    menu.exec(parent.mapToGlobal(QPoint(0, 0)));
    // Still one call: the fill made by checkIsEmpty() is used again by exec().
    QCOMPARE(source.calls.size(), std::size_t(1));
}

void tst_TreeMenu::entriesFollowTheirActions()
{
    QWidget parent;
    auto applicable = refcnt_ptr<PathContextAction>(new RecordingAction(true));
    auto notApplicable = refcnt_ptr<PathContextAction>(new RecordingAction(false));
    auto on = refcnt_ptr<PathContextAction>(new RecordingToggle(true));
    auto off = refcnt_ptr<PathContextAction>(new RecordingToggle(false));
    ScriptedSource source;
    source.scripts[""] = [&](zel::TreeActionContainer* c) {
        c->addAction("Edit", QIcon(), "tip", applicable);
        c->addAction("Delete", QIcon(), "", notApplicable);
        c->addAction("Visible", QIcon(), "", on);
        c->addAction("Locked", QIcon(), "", off);
    };
    TreeMenu menu("", nullptr, c_selection, &source, &parent);
    QVERIFY(!menu.checkIsEmpty());
    QCOMPARE(entryTexts(menu.menu()), (QStringList{"Edit", "Delete", "Visible", "Locked"}));
    QVERIFY(entry(menu.menu(), "Edit")->isEnabled());
    QVERIFY(!entry(menu.menu(), "Edit")->isCheckable());
    // An action that isn't applicable stays in the menu, greyed out, rather than being left out.
    QVERIFY(!entry(menu.menu(), "Delete")->isEnabled());
    QVERIFY(entry(menu.menu(), "Visible")->isCheckable());
    QVERIFY(entry(menu.menu(), "Visible")->isChecked());
    QVERIFY(entry(menu.menu(), "Locked")->isCheckable());
    QVERIFY(!entry(menu.menu(), "Locked")->isChecked());

    QVERIFY(menu.isToggleableActionOn(on.get()));
    // Changes the entry, not the action: the toggle's own isOn() goes on answering true, yet the
    // menu now says off. "Locked" must stay untouched by it, and "Visible" by the change to
    // "Locked" below.
    menu.setToggleableActionOn(on, false);
    QVERIFY(!entry(menu.menu(), "Visible")->isChecked());
    QVERIFY(!menu.isToggleableActionOn(on.get()));
    QVERIFY(!entry(menu.menu(), "Locked")->isChecked());
    menu.setToggleableActionOn(off, true);
    QVERIFY(entry(menu.menu(), "Locked")->isChecked());
    QVERIFY(!entry(menu.menu(), "Visible")->isChecked());

    // An action the menu has no entry for counts as off. It sits on the stack, so it is passed by
    // plain address and must not be put in a refcnt_ptr, which would delete it.
    RecordingAction stranger;
    QVERIFY(!menu.isToggleableActionOn(&stranger));
}

void tst_TreeMenu::entriesGoBeforeTheNamedOne()
{
    QWidget parent;
    auto action = refcnt_ptr<PathContextAction>(new RecordingAction);
    ScriptedSource source;
    source.scripts[""] = [&](zel::TreeActionContainer* c) {
        // The insert calls are made on TreeMenu itself, so the script needs the concrete type
        // behind the container it is given.
        auto* treeMenu = dynamic_cast<TreeMenu*>(c);
        QVERIFY(treeMenu);
        c->addAction("Edit", QIcon(), "", action);
        c->addAction("Delete", QIcon(), "", action);
        // Goes directly before "Delete", giving Edit, Copy, Delete. The next call names an entry
        // that doesn't exist and so appends: Edit, Copy, Delete, Last.
        treeMenu->insertAction("Copy", QIcon(), "", action, "Delete");
        treeMenu->insertAction("Last", QIcon(), "", action, "no such entry");
        treeMenu->insertSubMenu("more", "More", QIcon(), "", "Edit", c_selection);
        c->addSeparator();
        // Inserted after "More" was already put before "Edit", so it lands between them: More,
        // First, Edit. Of several entries put before the same one, the latest is nearest to it.
        treeMenu->insertAction("First", QIcon(), "", action, "Edit");
    };
    TreeMenu menu("", nullptr, c_selection, &source, &parent);
    QVERIFY(!menu.checkIsEmpty());
    QCOMPARE(entryTexts(menu.menu()), (QStringList{"More", "First", "Edit", "Copy", "Delete", "Last", "|"}));
}

void tst_TreeMenu::choosingAnEntryRunsItsAction()
{
    QWidget parent;
    // A plain pointer for reading the record. The handle made in the script takes ownership, and
    // the menu keeps the action alive, so the pointer is good as long as the menu exists.
    auto* edit = new RecordingAction;
    ScriptedSource source;
    source.scripts[""] = [&](zel::TreeActionContainer* c) {
        c->addAction("Edit", QIcon(), "", refcnt_ptr<PathContextAction>(edit));
        c->addAction("Delete", QIcon(), "", refcnt_ptr<PathContextAction>(new RecordingAction));
    };
    TreeMenu menu("", nullptr, c_selection, &source, &parent);
    PopupChooser::choose({"Edit"});
    menu.exec(parent.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(edit->runs.size(), std::size_t(1));
    QVERIFY(edit->runs.front().selection == c_selection);
    // The action gets the menu's widget as parent, not the widget the menu was made for.
    QCOMPARE(edit->runs.front().parent, menu.menu());
}

void tst_TreeMenu::subMenuFilledWhenOpenedAndRunsItsOwnEntries()
{
    QWidget parent;
    auto* single = new RecordingAction;
    auto* top = new RecordingAction;
    // Differs from the menu's own selection on purpose, so the checks can tell which of the two
    // the sub-menu was filled with and run on.
    const Selection subSelection = {KSLPath("/CASE:c1/DOMAIN:d1")};
    ScriptedSource source;
    source.scripts[""] = [&](zel::TreeActionContainer* c) {
        c->addAction("Top", QIcon(), "", refcnt_ptr<PathContextAction>(top));
        // "selection" is the name the source is asked with when the sub-menu fills, "Selection"
        // the text that the user and PopupChooser see.
        c->addSubMenu("selection", "Selection", QIcon(), "ignored", subSelection);
    };
    source.scripts["selection"] = [&](zel::TreeActionContainer* c) {
        c->addAction("Single", QIcon(), "", refcnt_ptr<PathContextAction>(single));
    };
    TreeMenu menu("", nullptr, c_selection, &source, &parent);
    QVERIFY(!menu.checkIsEmpty());
    QCOMPARE(source.calls.size(), std::size_t(1)); // the sub-menu waits until it opens

    // Opens the sub-menu first, then picks inside it. Opening causes the second fill, and the
    // choice must run "Single" alone, leaving "Top" without a run.
    PopupChooser::choose({"Selection", "Single"});
    menu.exec(parent.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(source.calls.size(), std::size_t(2));
    QCOMPARE(source.calls.back().first, std::string("selection"));
    QVERIFY(source.calls.back().second == subSelection);
    QCOMPARE(single->runs.size(), std::size_t(1));
    QVERIFY(single->runs.front().selection == subSelection);
    QVERIFY(single->runs.front().parent != menu.menu()); // the sub-menu's own widget
    QVERIFY(top->runs.empty());
}

// A source hands the selection it was given on to a sub-menu, as the demo's
// does: the sub-menu's entries run on it, also when the menu took its
// selection over from a temporary.
void tst_TreeMenu::subMenuHandedTheMenusSelectionRunsOnIt()
{
    QWidget parent;
    auto* single = new RecordingAction;
    // Passes on the very reference it receives, where ScriptedSource's scripts can't see the
    // selection at all. The empty name tells the top menu's fill from the sub-menu's.
    struct PassingSource : zel::MenuSource
    {
        void fill(zel::TreeActionContainer* c, const std::string& menuName, const Selection& selection,
                  Selection&) override
        {
            given.push_back(selection);
            if (menuName.empty())
                c->addSubMenu("selection", "Selection", QIcon(), "", selection);
            else
                c->addAction("Single", QIcon(), "", action);
        }
        refcnt_ptr<PathContextAction> action;
        std::vector<Selection> given;
    } source;
    // Must be set before the menu asks for its entries, as the sub-menu's fill hands this handle
    // on.
    source.action = refcnt_ptr<PathContextAction>(single);
    // The temporary is gone at the end of this statement, before the first fill. A menu that only
    // referred to it would give the source, and later the sub-menu, a dead selection.
    TreeMenu menu("", nullptr, Selection(c_selection), &source, &parent);
    QVERIFY(!menu.checkIsEmpty());
    PopupChooser::choose({"Selection", "Single"});
    menu.exec(parent.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(source.given.size(), std::size_t(2));
    QVERIFY(source.given.front() == c_selection);
    QVERIFY(source.given.back() == c_selection);
    QCOMPARE(single->runs.size(), std::size_t(1));
    QVERIFY(single->runs.front().selection == c_selection);
}

void tst_TreeMenu::menuWidgetAndHandlesGoWithTheMenu()
{
    QWidget parent;
    auto action = refcnt_ptr<PathContextAction>(new RecordingAction);
    ScriptedSource source;
    // Captures the handle by reference, so the script adds nothing to the use count checked below.
    source.scripts[""] = [&](zel::TreeActionContainer* c) {
        c->addAction("Edit", QIcon(), "", action);
        c->addSubMenu("sub", "Sub", QIcon(), "", c_selection);
    };
    auto menu = std::make_unique<TreeMenu>("", nullptr, c_selection, &source, &parent, "dynamic tree popup menu");
    QVERIFY(!menu->checkIsEmpty());
    QPointer<QMenu> widget = menu->menu();
    QCOMPARE(widget->parent(), &parent);
    QCOMPARE(widget->objectName(), QStringLiteral("dynamic tree popup menu"));
    // One reference is the local handle, the other the menu's entry. After reset() the count must
    // be back to 1, or the action would outlive its menu.
    QCOMPARE(action.use_count(), 2L);
    menu.reset();
    // QPointer turns null when the widget is destroyed. The parent is still alive here, so the
    // menu itself must have deleted its widget; the next check covers the sub-menu's widget as
    // well.
    QVERIFY(widget.isNull());
    QVERIFY(parent.findChildren<QMenu*>().isEmpty());
    QCOMPARE(action.use_count(), 1L);
}

// Objects with members of their own, deleted through the interface an owner
// keeps (the address sanitizer reports a delete through a base without a
// virtual destructor).
void tst_TreeMenu::interfacesDeleteThroughTheirBase()
{
    struct Source : zel::MenuSource
    {
        void fill(zel::TreeActionContainer*, const std::string&, const Selection&, Selection&) override {}
        // 100 characters don't fit in the string object itself, so they are allocated separately,
        // and a skipped destructor would leak them.
        std::string owned = std::string(100, 'x');
    };
    struct Toggle : RecordingToggle
    {
        Toggle() : RecordingToggle(true) {}
        std::string owned = std::string(100, 'x');
    };
    std::unique_ptr<zel::MenuSource> source(new Source);
    source.reset();
    std::unique_ptr<PathContextAction> toggle(new Toggle);
    toggle.reset();
    QWidget parent;
    // Neither asked nor shown, so it is never filled, which is why it can do without a source.
    // Deleting it through the container interface must still remove its widget from the parent.
    std::unique_ptr<zel::TreeActionContainer> container(new TreeMenu("", nullptr, {}, nullptr, &parent));
    container.reset();
    QVERIFY(parent.findChildren<QMenu*>().isEmpty());
}

ZEL_TEST_MAIN(tst_TreeMenu)
#include "tst_TreeMenu.moc"
