/*
 * Shows a context menu for a fixed selection and runs the chosen action on it. The menu is filled
 * once, when it is about to show or when checkIsEmpty asks, by a MenuSource that calls back into
 * insertAction, insertSubMenu and their add forms. The table of entries links each menu entry to
 * its action and name, and runAction looks the triggered entry up there. A sub-menu is another
 * TreeMenu with the same source, filled when it opens itself.
 */
#include <zel/TreeMenu.h>

#include "trees/ExternalPath.h"

#include <zel/MenuSource.h>
#include <zel/PathContextAction.h>
#include <zel/StringConversions.h>
#include <zel/ToggleablePathContextAction.h>

#include <QAction>
#include <QMenu>

namespace zel {

TreeMenu::TreeMenu(const std::string& menuName, ::TreeView* view, const std::vector<KSLPath>& selection,
                   MenuSource* source, QWidget* parent, const char* name)
    : TreeMenu(menuName, view, std::make_shared<const std::vector<KSLPath>>(selection), source, parent, name)
{
}

TreeMenu::TreeMenu(const std::string& menuName, ::TreeView* view, std::vector<KSLPath>&& selection,
                   MenuSource* source, QWidget* parent, const char* name)
    : TreeMenu(menuName, view, std::make_shared<const std::vector<KSLPath>>(std::move(selection)), source, parent,
               name)
{
}

// The source is kept as a plain pointer and first used when the menu fills, so it must live at
// least until then, and for sub-menus until they have opened. The parent is given to the menu
// widget, not to this object.
TreeMenu::TreeMenu(const std::string& menuName, ::TreeView* view, Selection selection, MenuSource* source,
                   QWidget* parent, const char* name)
    : m_menu(new QMenu(parent))
    , m_menuName(menuName)
    , m_source(source)
    , m_view(view)
    , m_selection(std::move(selection))
{
    if (name)
        m_menu->setObjectName(QString::fromLatin1(name));
    connect(m_menu, &QMenu::aboutToShow, this, &TreeMenu::fillInMenu);
    connect(m_menu, &QMenu::triggered, this, &TreeMenu::runAction);
}

// Sub-menu widgets are children of this menu widget and go with it.
TreeMenu::~TreeMenu()
{
    // The parent widget may have deleted the menu widget already; the guarded pointer is then null
    // and the delete does nothing.
    delete m_menu.data();
}

void TreeMenu::exec(const QPoint& globalPos)
{
    m_menu->exec(globalPos);
}

// Fills the menu so that a caller can decide not to show it. Disabled entries and sub-menu entries
// count, so a menu with nothing but greyed entries is not empty.
bool TreeMenu::checkIsEmpty()
{
    fillInMenu();
    return m_menu->actions().isEmpty();
}

void TreeMenu::fillInMenu()
{
    if (m_filled || !m_source)
        return;
    // Set before the source runs, so a call to checkIsEmpty from within the fill does not start a
    // second one.
    m_filled = true;
    std::vector<KSLPath> extra;
    m_source->fill(this, m_menuName, *m_selection, extra);
}

void TreeMenu::insertAction(const std::string& name, QIcon icon, const std::string&,
                            refcnt_ptr<PathContextAction> action, const std::string& before)
{
    auto* entry = new QAction(icon, MakeQString(name), m_menu);
    // An entry without an action is shown but disabled. The test is made once, which is enough
    // because the selection does not change during the menu's life.
    entry->setEnabled(action && action->isApplicable(*m_selection));
    if (auto* toggleable = dynamic_cast<ToggleablePathContextAction*>(action.get())) {
        entry->setCheckable(true);
        entry->setChecked(toggleable->isOn(*m_selection));
    }
    // Looked up before the new entry joins the table, so an entry cannot be placed before itself.
    // A null result appends the entry at the end.
    QAction* const next = entryNamed(before);
    m_entries.emplace(entry, std::make_pair(std::move(action), name));
    m_menu->insertAction(next, entry);
}

void TreeMenu::insertSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                             const std::string&, const std::string& before, const std::vector<KSLPath>& selection)
{
    // A source mostly hands this menu's selection on: a whole model's paths are not copied again.
    Selection shared = &selection == m_selection.get() ? m_selection
                                                       : std::make_shared<const std::vector<KSLPath>>(selection);
    auto* subMenu = new TreeMenu(subMenuName, m_view, std::move(shared), m_source, m_menu, "submenu");
    // The constructor gave only the menu widget a parent; this makes the sub-menu object go with
    // this one. By then its widget has gone with m_menu, which its destructor allows for.
    subMenu->setParent(this);
    QAction* const entry = m_menu->insertMenu(entryNamed(before), subMenu->menu());
    entry->setText(MakeQString(text));
    if (!icon.isNull())
        entry->setIcon(icon);
}

void TreeMenu::addAction(const std::string& name, QIcon icon, const std::string& tip,
                         refcnt_ptr<PathContextAction> action)
{
    insertAction(name, icon, tip, std::move(action), std::string());
}

void TreeMenu::addSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                          const std::string& further, const std::vector<KSLPath>& selection)
{
    insertSubMenu(subMenuName, text, icon, further, std::string(), selection);
}

void TreeMenu::addSeparator()
{
    m_menu->addSeparator();
}

// Reads the check mark of the entry, not the state of the action. Qt flips the mark before it
// reports the trigger, so an action that asks while it runs gets the new state.
bool TreeMenu::isToggleableActionOn(PathContextAction* action)
{
    for (const auto& [entry, actionAndName] : m_entries) {
        if (actionAndName.first.get() == action)
            return entry->isChecked();
    }
    return false;
}

void TreeMenu::setToggleableActionOn(refcnt_ptr<PathContextAction> action, bool on)
{
    for (const auto& [entry, actionAndName] : m_entries) {
        // Setting the mark does not trigger the entry, so the action is not run by this.
        if (actionAndName.first == action)
            entry->setChecked(on);
    }
}

// Separators, sub-menu entries and the entries of sub-menus are not in the
// table: each sub-menu runs its own entries.
void TreeMenu::runAction(QAction* entry)
{
    const auto found = m_entries.find(entry);
    if (found == m_entries.end() || !found->second.first)
        return;
    // The run may close the menu and take this object with it.
    const refcnt_ptr<PathContextAction> action = found->second.first;
    const Selection selection = m_selection;
    runForUser(*action, *selection, m_menu);
}

KSLPath TreeMenu::intToExtObjectPath(const KSLPath& path) const
{
    return externalPathOf(m_view, path);
}

// Finds action entries only: the name of a sub-menu gives null, and the new entry then goes to the
// end. Names may repeat, since the table is keyed by entry, and which of them is found follows the
// table's order, not the menu's.
QAction* TreeMenu::entryNamed(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& [entry, actionAndName] : m_entries) {
        if (actionAndName.second == name)
            return entry;
    }
    return nullptr;
}

} // namespace zel
