/*
 * Builds one set of actions for the object tree in the constructor, then hands them out by menu
 * name in fill, so the context menu and the toolbar share the same instances. An action pairs a
 * test on the selected paths with a run on them. The tests are small predicates that build on each
 * other: areObjects, then haveVisibility, then areVisible. The factory supplies the standard
 * actions, some wrapped here to narrow when they apply or to put off their run. Lambdas capture
 * this object or the tree by plain pointer, so both must outlive the use of the actions.
 */
#include "DemoTreeMenuSource.h"

#include "DemoTreeActions.h"
#include "ObjectTreeView.h"

#include <zel/ConfigStoreBase.h>
#include <zel/KSLValueRefusal.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/TreeActionContainer.h>
#include <zel/TreeAndLeafReadModel.h>

#include <algorithm>

const char* const DemoTreeMenuSource::c_selectionMenu = "Selection";
const char* const DemoTreeMenuSource::c_toolbarMenu = "Tree Tools";

namespace {

// The same parameter name serves to test, read and write the state, so the three cannot drift
// apart.
const char* const c_visibility = "Visibility";

QString textOf(const zel::KSLPath& path)
{
    return QString::fromStdString(path.getFullPath());
}

} // namespace

// The factory is given the address of m_branches, so m_branches must stay declared before
// m_factory in the class: members are built in that order and destroyed in reverse.
DemoTreeMenuSource::DemoTreeMenuSource(ObjectTreeView* tree, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                                       ObjectRenamerIF* renamer)
    : m_tree(tree)
    , m_branches(tree)
    , m_factory(tree, std::move(model), renamer, &m_branches)
{
    const auto oneObject = [this](const Paths& selection) { return isOneObject(selection); };
    const auto oneNamedObject = [this](const Paths& selection) { return isOneNamedObject(selection); };
    // Applies to any selection, even an empty one, and only raises a signal on the tree; the
    // dialog is up to whoever is connected.
    m_new = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [](const Paths&) { return true; }, [this](const Paths&, QWidget*) { emit m_tree->newObjectRequested(); }));
    m_edit = m_factory.editAction(false);
    // The test has made sure of exactly one path, so front() is valid in the run. The path is
    // mapped to its object because isOneObject does not ask that the path itself be an object.
    m_commandEdit = zel::refcnt_ptr<zel::PathContextAction>(
        new DemoPathAction(oneObject, [this](const Paths& selection, QWidget*) {
            emit m_tree->commandEditRequested(m_tree->objectPathOf(selection.front()));
        }));
    // The new state is worked out when the action runs. With one object On and one Off, areVisible
    // is false, so the first run sets both On; the next finds both On and sets both Off.
    m_visible = zel::refcnt_ptr<zel::PathContextAction>(new DemoToggleAction(
        [this](const Paths& selection) { return haveVisibility(selection); },
        [this](const Paths& selection) { return areVisible(selection); },
        [this](const Paths& selection, QWidget*) { setVisible(selection, !areVisible(selection)); }));
    // One validator for every type: the selection given the factory only picks the type.
    m_renameInPlace = m_factory.renameAction({}, true);
    // Wraps m_renameInPlace for its test only. The run goes to the tree by a queued call instead,
    // while renameInPlaceAction() hands out the unwrapped action, which runs at once.
    m_rename = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [this, oneNamedObject](const Paths& selection) {
            return oneNamedObject(selection) && m_renameInPlace->isApplicable(selection);
        },
        [this](const Paths& selection, QWidget*) {
            // Once the menu has closed: it would take the focus back from the name editor.
            const QString path = textOf(selection.front());
            // The path is captured by value, as the selection may be gone by the time the event
            // loop makes the call. With the tree as context object, Qt drops the call if the tree
            // is destroyed first.
            QMetaObject::invokeMethod(m_tree, [tree = m_tree, path] { tree->renameInPlace(path); }, Qt::QueuedConnection);
        }));
    m_renameByDialog = afterMenu(m_factory.renameAction({}, false), oneNamedObject);
    m_copy = m_factory.copyAction();
    m_paste = m_factory.pasteAction(true);
    m_duplicate = m_factory.duplicateAction({}, true);
    // A parameter row stands for its object here; only the Delete key on the row deletes nothing (ObjectTreeView).
    const zel::refcnt_ptr<zel::PathContextAction> remove = m_factory.deleteAction();
    // The test is areObjects alone; the factory action's own isApplicable is not asked. The lambda
    // holds a counted reference, which keeps that action alive after the local variable goes.
    m_delete = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [this](const Paths& selection) { return areObjects(selection); },
        [remove](const Paths& selection, QWidget* parent) { remove->run(selection, parent); }));
    m_expand = m_factory.expandCollapseBranchAction(true);
    m_collapse = m_factory.expandCollapseBranchAction(false);
    // Unlike Visible, these two take exactly one path and set a fixed state, so running Show on a
    // visible object leaves it visible instead of toggling it.
    const auto oneWithVisibility = [this](const Paths& selection) {
        return selection.size() == 1 && haveVisibility(selection);
    };
    m_show = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        oneWithVisibility, [this](const Paths& selection, QWidget*) { setVisible(selection, true); }));
    m_hide = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        oneWithVisibility, [this](const Paths& selection, QWidget*) { setVisible(selection, false); }));
    m_single = selectionModeAction(TreeView::SingleSelectionMode);
    m_extended = selectionModeAction(TreeView::ExtendedSelectionMode);
    m_hierarchical = selectionModeAction(TreeView::HierarchicalSelectionMode);
}

// Both tests must pass: the caller's narrower one first, then the action's own. They are checked
// when the entry is offered, not again when the queued call runs.
zel::refcnt_ptr<zel::PathContextAction> DemoTreeMenuSource::afterMenu(zel::refcnt_ptr<zel::PathContextAction> action,
                                                                      DemoPathAction::Test applicable) const
{
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [action, applicable](const Paths& selection) { return applicable(selection) && action->isApplicable(selection); },
        [tree = m_tree, action](const Paths& selection, QWidget*) {
            // Selection and action are captured by value: the copy outlives the menu's own list,
            // and the counted reference keeps the action alive until the call. The tree is passed
            // as parent in place of the widget the menu gave.
            QMetaObject::invokeMethod(tree, [tree, action, selection] { action->run(selection, tree); },
                                      Qt::QueuedConnection);
        }));
}

zel::refcnt_ptr<zel::PathContextAction> DemoTreeMenuSource::selectionModeAction(int mode) const
{
    // The cast is unchecked, so callers must pass one of TreeView's SelectionMode values.
    const auto selectionMode = TreeView::SelectionMode(mode);
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoToggleAction(
        [](const Paths&) { return true; },
        [this, selectionMode](const Paths&) { return m_tree->selectionMode() == selectionMode; },
        [this, selectionMode](const Paths&, QWidget*) { m_tree->setSelectionMode(selectionMode); }));
}

// Called with the name of the menu to fill. The order of the addAction calls is the order of the
// entries, and the last argument is left untouched.
void DemoTreeMenuSource::fill(zel::TreeActionContainer* container, const std::string& menuName,
                              const std::vector<zel::KSLPath>& selection, std::vector<zel::KSLPath>&)
{
    if (menuName == c_selectionMenu) {
        container->addAction("Single", QIcon(), "One object at a time", m_single);
        container->addAction("Extended", QIcon(), "Any objects", m_extended);
        container->addAction("Hierarchical", QIcon(), "An object with all its descendants", m_hierarchical);
        return;
    }
    ConfigStoreBase* store = ConfigStoreBase::baseInstance();
    if (menuName == c_toolbarMenu) {
        // These are the actions of the context menu again, plus New, so a change to one of their
        // tests shows in both places.
        container->addAction("New", store->getIcon(QStringLiteral("new.xpm")),
                             "Names a new object and opens it in its editor", m_new);
        container->addAction("Copy", store->getIcon(QStringLiteral("copy.xpm")), "Remembers the object for Paste",
                             m_copy);
        container->addAction("Paste", store->getIcon(QStringLiteral("paste.xpm")),
                             "Copies the remembered object under this one", m_paste);
        container->addAction("Duplicate", store->getIcon(QStringLiteral("Duplicate.xpm")),
                             "Copies the object beside itself", m_duplicate);
        container->addAction("Delete", store->getIcon(QStringLiteral("trash.xpm")), "Deletes the objects", m_delete);
        return;
    }
    // The unnamed menu is the context menu itself. A name this source does not know gets no
    // entries, rather than a second copy of that menu.
    if (!menuName.empty())
        return;
    container->addAction("Edit", store->getIcon(QStringLiteral("edit.xpm")), "Opens the object's editor", m_edit);
    container->addAction("Edit in Command Editor", QIcon(), "Shows the object's KSL in the Command Editor",
                         m_commandEdit);
    container->addAction("Visible", QIcon(), "Shows or hides the objects", m_visible);
    container->addAction("Rename", QIcon(), "Renames the object in place", m_rename);
    container->addAction("Rename...", QIcon(), "Renames the object in a dialog", m_renameByDialog);
    container->addSeparator();
    container->addAction("Copy", QIcon(), "Remembers the object for Paste", m_copy);
    container->addAction("Paste", QIcon(), "Copies the remembered object under this one", m_paste);
    container->addAction("Duplicate", QIcon(), "Copies the object beside itself", m_duplicate);
    container->addAction("Delete", QIcon(), "Deletes the objects", m_delete);
    container->addSeparator();
    container->addAction("Expand", QIcon(), "Opens the objects and their children", m_expand);
    container->addAction("Collapse", QIcon(), "Closes the objects and their children", m_collapse);
    container->addSeparator();
    // The sub-menu carries the name that the first branch above compares with; its entries are
    // added there, not here.
    container->addSubMenu(c_selectionMenu, "Selection", QIcon(), "", selection);
}

bool DemoTreeMenuSource::isOneObject(const Paths& selection) const
{
    // The size is checked first, so front() is never called on an empty selection.
    return selection.size() == 1 && !m_tree->objectPathOf(selection.front()).isEmpty();
}

bool DemoTreeMenuSource::isOneNamedObject(const Paths& selection) const
{
    // Stricter than isOneObject: the path must itself exist in the tree, so one that merely maps
    // to an object fails. A singleton is known by its type alone and has no name to change.
    return isOneObject(selection) && m_tree->exists(selection.front()) && !selection.front().isSingleton();
}

bool DemoTreeMenuSource::areObjects(const Paths& selection) const
{
    // all_of is true for an empty range, so without the first check an empty selection would count
    // as objects and enable Delete.
    return !selection.empty()
           && std::all_of(selection.begin(), selection.end(), [this](const zel::KSLPath& path) { return m_tree->exists(path); });
}

bool DemoTreeMenuSource::haveVisibility(const Paths& selection) const
{
    const auto model = m_tree->model();
    // areObjects comes first, so an empty selection gives false and the model is asked only about
    // paths the tree has.
    return areObjects(selection) && std::all_of(selection.begin(), selection.end(), [&model](const zel::KSLPath& path) {
               return model->hasParameter(path, c_visibility);
           });
}

bool DemoTreeMenuSource::areVisible(const Paths& selection) const
{
    const auto model = m_tree->model();
    return haveVisibility(selection) && std::all_of(selection.begin(), selection.end(), [&model](const zel::KSLPath& path) {
               // Only the exact text "On" counts as visible. One object with another value makes
               // the whole selection not visible, which is what lets the toggle turn a mixed
               // selection on.
               return model->getParameterValue(path, c_visibility) == "On";
           });
}

// One command for all of them.
void DemoTreeMenuSource::setVisible(const Paths& selection, bool on) const
{
    // One entry for each path: two objects switched off give two entries, each with Visibility set
    // to "Off". A path that comes twice writes the same entry again.
    ParamCollection state;
    for (const zel::KSLPath& path : selection)
        state[textOf(path)][QString::fromLatin1(c_visibility)] = on ? QStringLiteral("On") : QStringLiteral("Off");
    const auto command = zel::KSLCommandState::make(std::move(state), {});
    // The command may be dereferenced only after this check. A refusal covers the whole selection:
    // nothing is sent, so no object changes on its own.
    if (!zel::refuseKSL(command))
        m_tree->engine()->setParameters(*command);
}
