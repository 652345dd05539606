#include "DemoTreeMenuSource.h"

#include "DemoTreeActions.h"
#include "ObjectTreeView.h"

#include <zel/ConfigStoreBase.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/TreeActionContainer.h>
#include <zel/TreeAndLeafReadModel.h>

#include <algorithm>

const char* const DemoTreeMenuSource::c_selectionMenu = "Selection";
const char* const DemoTreeMenuSource::c_toolbarMenu = "Tree Tools";

namespace {

const char* const c_visibility = "Visibility";

QString textOf(const zel::KSLPath& path)
{
    return QString::fromStdString(path.getFullPath());
}

} // namespace

DemoTreeMenuSource::DemoTreeMenuSource(ObjectTreeView* tree)
    : m_tree(tree)
{
    const auto oneObject = [this](const Paths& selection) { return isOneObject(selection); };
    m_new = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [](const Paths&) { return true; }, [this](const Paths&, QWidget*) { emit m_tree->newObjectRequested(); }));
    m_edit = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(oneObject, [this](const Paths& selection, QWidget*) {
        emit m_tree->editRequested(m_tree->objectPathOf(selection.front()));
    }));
    m_commandEdit = zel::refcnt_ptr<zel::PathContextAction>(
        new DemoPathAction(oneObject, [this](const Paths& selection, QWidget*) {
            emit m_tree->commandEditRequested(m_tree->objectPathOf(selection.front()));
        }));
    m_visible = zel::refcnt_ptr<zel::PathContextAction>(new DemoToggleAction(
        [this](const Paths& selection) { return haveVisibility(selection); },
        [this](const Paths& selection) { return areVisible(selection); },
        [this](const Paths& selection, QWidget*) { setVisible(selection, !areVisible(selection)); }));
    m_rename = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [this](const Paths& selection) { return isOneObject(selection) && m_tree->exists(selection.front())
                                                && !selection.front().isSingleton(); },
        [this](const Paths& selection, QWidget*) {
            // Once the menu has closed: it would take the focus back from the name editor.
            const QString path = textOf(selection.front());
            QMetaObject::invokeMethod(m_tree, [tree = m_tree, path] { tree->renameInPlace(path); }, Qt::QueuedConnection);
        }));
    // On a parameter row, Delete deletes nothing: the row's object is selected, but it was not chosen.
    m_delete = zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [this](const Paths& selection) { return areObjects(selection) && !m_tree->isParameterRowCurrent(); },
                           [this](const Paths& selection, QWidget*) { deleteObjects(selection); }));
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

zel::refcnt_ptr<zel::PathContextAction> DemoTreeMenuSource::selectionModeAction(int mode) const
{
    const auto selectionMode = TreeView::SelectionMode(mode);
    return zel::refcnt_ptr<zel::PathContextAction>(new DemoToggleAction(
        [](const Paths&) { return true; },
        [this, selectionMode](const Paths&) { return m_tree->selectionMode() == selectionMode; },
        [this, selectionMode](const Paths&, QWidget*) { m_tree->setSelectionMode(selectionMode); }));
}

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
        container->addAction("New", store->getIcon(QStringLiteral("new.xpm")), "New object", m_new);
        container->addAction("Delete", store->getIcon(QStringLiteral("trash.xpm")), "Delete the selected objects",
                             m_delete);
        return;
    }
    if (!menuName.empty())
        return;
    container->addAction("Edit", store->getIcon(QStringLiteral("edit.xpm")), "Opens the object's editor", m_edit);
    container->addAction("Edit in Command Editor", QIcon(), "Shows the object's KSL in the Command Editor",
                         m_commandEdit);
    container->addAction("Visible", QIcon(), "Shows or hides the objects", m_visible);
    container->addAction("Rename", QIcon(), "Renames the object in place", m_rename);
    container->addSeparator();
    container->addSubMenu(c_selectionMenu, "Selection", QIcon(), "", selection);
}

bool DemoTreeMenuSource::isOneObject(const Paths& selection) const
{
    return selection.size() == 1 && !m_tree->objectPathOf(selection.front()).isEmpty();
}

bool DemoTreeMenuSource::areObjects(const Paths& selection) const
{
    return !selection.empty()
           && std::all_of(selection.begin(), selection.end(), [this](const zel::KSLPath& path) { return m_tree->exists(path); });
}

bool DemoTreeMenuSource::haveVisibility(const Paths& selection) const
{
    const auto model = m_tree->model();
    return areObjects(selection) && std::all_of(selection.begin(), selection.end(), [&model](const zel::KSLPath& path) {
               return model->hasParameter(path, c_visibility);
           });
}

bool DemoTreeMenuSource::areVisible(const Paths& selection) const
{
    const auto model = m_tree->model();
    return haveVisibility(selection) && std::all_of(selection.begin(), selection.end(), [&model](const zel::KSLPath& path) {
               return model->getParameterValue(path, c_visibility) == "On";
           });
}

// One command for all of them.
void DemoTreeMenuSource::setVisible(const Paths& selection, bool on) const
{
    ParamCollection state;
    for (const zel::KSLPath& path : selection)
        state[textOf(path)][QString::fromLatin1(c_visibility)] = on ? QStringLiteral("On") : QStringLiteral("Off");
    m_tree->engine()->setParameters(state, {}, QString());
}

// Objects inside another selected one go with it.
void DemoTreeMenuSource::deleteObjects(const Paths& selection) const
{
    Paths sorted = selection;
    std::sort(sorted.begin(), sorted.end());
    QString command;
    const zel::KSLPath* deleted = nullptr;
    for (const zel::KSLPath& path : sorted) {
        if (deleted && (path == *deleted || path.isParent(*deleted)))
            continue;
        command += QStringLiteral("> delete ") + textOf(path) + QLatin1Char('\n');
        deleted = &path;
    }
    m_tree->engine()->sendKSL(command);
}
