/*
 * Adds a column of tool buttons and a popup menu to the tree, both fed from one table of actions
 * keyed by name. insertAction builds an action's menu item and, unless it is popup-only, its
 * button, then enters them in the table. updateWidgetState goes through that table and enables
 * each action by its availability, the selection, and its filter and path check. The standard
 * actions are entered by the constructor when asked for. Duplicating asks for a name, sends a copy
 * command and then announces the new object's path.
 */
#include <zel/KSLTreeWgt.h>

#include "core/StoreImages.h"

#include <zel/Error.h>
#include <zel/KSLPath.h>
#include <zel/KSLValueRefusal.h>
#include <zel/NameParseUtilities.h>
#include <zel/NameTypeDialog.h>
#include <zel/NameValidatorIF.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Each name is both the key in the action table and, once translated, the text of the menu item.
// Callers pass these constants to setAvailability, setActionEnabled and the like.
const char* const KSLTreeWgt::c_NewAction = "New ...";
const char* const KSLTreeWgt::c_EditAction = "Edit ...";
const char* const KSLTreeWgt::c_EditInKSLAction = "Edit In Command Editor";
const char* const KSLTreeWgt::c_DuplicateAction = "Duplicate ...";
const char* const KSLTreeWgt::c_DeleteAction = "Delete";

namespace {

// The standard actions that setStandardAvailability and its filter twin set.
const char* const c_standardNames[] = {KSLTreeWgt::c_NewAction, KSLTreeWgt::c_EditAction,
                                       KSLTreeWgt::c_DuplicateAction, KSLTreeWgt::c_DeleteAction};

// Only what is shown goes through here; the table keeps the untranslated name, so lookups do not
// depend on the language.
QString translated(const QString& text)
{
    return zel::QUserMsg(zel::MakeStdString(text));
}

// Without a validator of the application's, a name is free when the tree has
// no object at its path.
class TreeNameValidator : public zel::NameValidatorIF
{
public:
    // Holds a reference only, so the tree must outlive the validator; duplicateObject keeps one on
    // its stack for the length of the call.
    explicit TreeNameValidator(const KSLTreeAdaptor& tree) : m_tree(tree) {}
    bool isValidPath(const zel::KSLPath&) const override { return true; }
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        return !m_tree.exists(QString::fromStdString(path.getFullPath()));
    }

private:
    const KSLTreeAdaptor& m_tree;
};

} // namespace

KSLTreeWgt::KSLTreeWgt(QWidget* parent, const char* name, bool withActions, bool withDuplicate)
    : KSLTreeAdaptor(parent, name)
{
    // withDuplicate counts only together with withActions. Without the standard actions, tool bar
    // and menu are created when the first action needs them.
    if (withActions)
        addStandardActions(withDuplicate);
    connect(this, &KSLTreeWgt::setPopupItemCheckedSignal, this, &KSLTreeWgt::setPopupItemChecked);
    connect(this, &KSLTreeAdaptor::rightButtonClicked, this, &KSLTreeWgt::showPopup);
    connect(this, &KSLTreeAdaptor::editObjectPressed, this, QOverload<>::of(&KSLTreeWgt::editObject));
    connect(this, &KSLTreeAdaptor::deleteObjectPressed, this, &KSLTreeWgt::deleteObject);
}

KSLTreeWgt::~KSLTreeWgt() = default;

void KSLTreeWgt::addStandardActions(bool withDuplicate)
{
    createToolBar();
    createPopupMenu();
    // The slot travels as text made by SLOT(), because Action stores it as a string and the
    // connection is made later by name. The order of the calls below is the order in the menu and
    // the tool bar.
    const auto standard = [this](const char* name, const char* tip, const char* icon, const char* slot,
                                 ActionAvailability availability, PathCheck check, bool popupOnly) {
        Action action;
        action.name = QString::fromLatin1(name);
        if (tip)
            action.toolTip = QString::fromLatin1(tip);
        action.icon = QString::fromLatin1(icon);
        action.slot = QString::fromLatin1(slot);
        action.availability = availability;
        action.pathCheck = check;
        action.popupOnly = popupOnly;
        addAction(action);
    };
    standard(c_NewAction, "Create New Object", "new.xpm", SLOT(newObject()), Always, nullptr, false);
    standard(c_EditAction, "Edit Selected Object", "edit.xpm", SLOT(editObject()), SingleSelection,
             &KSLTreeWgt::canEditPath, false);
    standard(c_EditInKSLAction, nullptr, "command.xpm", SLOT(editObjectInCommandEditor()), SingleSelection,
             &KSLTreeWgt::canEditPathKSL, true);
    if (withDuplicate)
        standard(c_DuplicateAction, "Duplicate Selected Object", "Duplicate.xpm", SLOT(duplicateObject()),
                 SingleNonSingleton, &KSLTreeWgt::canEditPathKSL, false);
    // Goes to the end of the menu as it stands now, so it has to come between the other actions
    // and "Delete". The tool bar gets no separator.
    addSeperator();
    standard(c_DeleteAction, "Delete Selected Object(s)", "trash.xpm", SLOT(deleteObject()), AnySelection, nullptr,
             false);
}

void KSLTreeWgt::setNameValidator(const zel::NameValidatorIF* validator)
{
    // Only the pointer is kept, so the validator must stay alive while it is set. With null,
    // duplicateObject suggests names by what the tree holds.
    m_validator = validator;
}

void KSLTreeWgt::hideToolBar(bool p_vis)
{
    // True hides and false shows, the reverse of showToolBar. Before the tool bar is created both
    // do nothing.
    if (m_toolBar)
        m_toolBar->setVisible(!p_vis);
}

void KSLTreeWgt::showToolBar(bool p_isVisible)
{
    if (m_toolBar)
        m_toolBar->setVisible(p_isVisible);
}

// A column right of the tree: a spacer as high as the tree's header, so the
// buttons start level with the first row, the buttons, and a stretch.
void KSLTreeWgt::createToolBar()
{
    if (m_toolBar)
        return;
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("ToolBarColumn"));
    // The row's layout takes over the column. A header 24 pixels high gives a spacer of 19; a
    // hidden one would give -5, which is raised to 0.
    getTreeRow()->addLayout(column);
    // A hidden header is 0 pixels high.
    column->addItem(
        new QSpacerItem(0, std::max(headerHeight() - 5, 0), QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_toolBar = new QFrame(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* buttons = new QVBoxLayout(m_toolBar);
    buttons->setSpacing(2);
    // Hidden explicitly, so that showing the parent does not bring it up; showToolBar(true) or
    // hideToolBar(false) does.
    m_toolBar->hide();
    column->addWidget(m_toolBar);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void KSLTreeWgt::createPopupMenu()
{
    if (!m_popupMenu)
        m_popupMenu = new QMenu(this);
}

bool KSLTreeWgt::addSeperator()
{
    if (!m_popupMenu)
        return false;
    m_popupMenu->addSeparator();
    return true;
}

void KSLTreeWgt::addAction(const Action& action)
{
    insertAction(action, QString());
}

// Everything is checked before the table changes, so a refused insert
// leaves no trace and a corrected retry succeeds.
void KSLTreeWgt::insertAction(const Action& action, const QString& before)
{
    // A second action of the same name is reported in a modal box and dropped; the first one stays
    // as it was.
    if (m_actions.count(action.name)) {
        QMessageBox box(QMessageBox::Critical, zel::QUserMsg("Error"),
                        zel::QUserMsg("KSLTreeWgt::insertAction: duplicate action name '%1'")
                            .arg(zel::MakeStdString(action.name)),
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("duplicate action box"));
        box.exec();
        return;
    }
    // Called for its exception alone: an unknown name in before throws here, while no button or
    // menu item has been made yet.
    if (!before.isEmpty())
        findAction(before, "insertAction");

    ActionInfo info;
    if (!action.popupOnly)
        info.toolButton = addToolButton(action, before);
    info.popupItem = addPopupItem(action, before);
    info.availability = action.availability;
    info.filter = action.filter;
    info.pathCheck = action.pathCheck;
    // The entry must exist before setActionEnabled, which looks the name up. An action that is not
    // Always starts disabled and waits for updateWidgetState or setAvailability.
    m_actions.emplace(action.name, info);
    if (action.availability != Always)
        setActionEnabled(action.name, false);
}

// For callers that need the action to exist: the iterator returned is always valid, as an unknown
// name throws. setActionEnabled and the check mark methods do their own lookup and pass over
// unknown names.
KSLTreeWgt::ActionTable::iterator KSLTreeWgt::findAction(const QString& name, const char* function)
{
    const auto found = m_actions.find(name);
    if (found == m_actions.end())
        throw zel::internal::badParam("Action not found", function, zel::MakeStdString(name), 4);
    return found;
}

QAction* KSLTreeWgt::addPopupItem(const Action& action, const QString& before)
{
    createPopupMenu();
    auto* item = new QAction(translated(action.name), this);
    const auto next = before.isEmpty() ? m_actions.end() : m_actions.find(before);
    // Inserting before a null action appends, which is what an empty before leads to.
    m_popupMenu->insertAction(next != m_actions.end() ? next->second.popupItem : nullptr, item);
    // Without a receiver the slot is looked up in this widget. triggered(bool) can feed a slot
    // with or without the bool, but the button's clicked() carries no argument, so an action with
    // a button needs a slot that takes none.
    if (!action.slot.isNull())
        connect(item, SIGNAL(triggered(bool)), action.receiver ? action.receiver : this,
                action.slot.toLatin1().constData());
    if (!action.icon.isEmpty())
        item->setIcon(QIcon(*zel::StoreImages::pixmap(action.icon)));
    item->setCheckable(action.checkable);
    return item;
}

QWidget* KSLTreeWgt::addToolButton(const Action& action, const QString& before)
{
    createToolBar();
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(action.name);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setFixedSize(25, 28);
    button->setAutoRaise(true);

    auto* layout = static_cast<QVBoxLayout*>(m_toolBar->layout());
    // An index of -1 appends. That is also the case when the action named in before is popup-only:
    // the menu item then goes before it, but the button goes to the end.
    const auto next = before.isEmpty() ? m_actions.end() : m_actions.find(before);
    const int index = next != m_actions.end() && next->second.toolButton
                          ? layout->indexOf(next->second.toolButton)
                          : -1;
    layout->insertWidget(index, button);

    button->setToolTip(translated(action.toolTip.isNull() ? action.name : action.toolTip));
    if (!action.disabledIcon.isEmpty()) {
        QIcon icon;
        icon.addPixmap(*zel::StoreImages::pixmap(action.icon), QIcon::Normal);
        icon.addPixmap(*zel::StoreImages::pixmap(action.disabledIcon), QIcon::Disabled);
        button->setIcon(icon);
    } else if (!action.icon.isEmpty()) {
        button->setIcon(QIcon(*zel::StoreImages::pixmap(action.icon)));
    }
    if (!action.slot.isNull())
        connect(button, SIGNAL(clicked()), action.receiver ? action.receiver : this, action.slot.toLatin1().constData());
    // The name is that of a signal of this widget carrying a bool: true disables the button, false
    // enables it.
    if (!action.disableSignal.isNull())
        connect(this, action.disableSignal.toLatin1().constData(), button, SLOT(setDisabled(bool)));
    return button;
}

void KSLTreeWgt::setAvailability(const QString& name, ActionAvailability availability)
{
    // Always and Never take effect at once, since updateWidgetState passes over both. Any other
    // value shows at the next updateWidgetState; until then the action stays as it is.
    findAction(name, "setAvailability")->second.availability = availability;
    if (availability == Always)
        setActionEnabled(name, true);
    else if (availability == Never)
        setActionEnabled(name, false);
}

void KSLTreeWgt::setAvailabilityFilter(const QString& name, AvailabilityFilter filter)
{
    // Asked at the next updateWidgetState, and not at all while the action is Always or Never.
    findAction(name, "setAvailabilityFilter")->second.filter = filter;
}

// Only the standard actions the widget was made with: a widget without
// "Duplicate ..." still gets "Delete" set.
void KSLTreeWgt::setStandardAvailability(ActionAvailability availability)
{
    // "Edit In Command Editor" is not in this list and keeps its own availability. The count test
    // is needed because setAvailability throws for a missing name.
    for (const char* name : c_standardNames) {
        if (m_actions.count(QString::fromLatin1(name)))
            setAvailability(QString::fromLatin1(name), availability);
    }
}

void KSLTreeWgt::setStandardAvailabilityFilter(AvailabilityFilter filter)
{
    for (const char* name : c_standardNames) {
        if (m_actions.count(QString::fromLatin1(name)))
            setAvailabilityFilter(QString::fromLatin1(name), filter);
    }
}

void KSLTreeWgt::setActionEnabled(const QString& p_action, bool p_enabled)
{
    // Button and menu item are switched together so that they agree; a popup-only action has no
    // button.
    const auto found = m_actions.find(p_action);
    if (found == m_actions.end())
        return;
    if (found->second.popupItem)
        found->second.popupItem->setEnabled(p_enabled);
    if (found->second.toolButton)
        found->second.toolButton->setEnabled(p_enabled);
}

void KSLTreeWgt::setPopupItemChecked(const QString& p_name, bool p_checked)
{
    const auto found = m_actions.find(p_name);
    if (m_popupMenu && found != m_actions.end() && found->second.popupItem)
        found->second.popupItem->setChecked(p_checked);
}

bool KSLTreeWgt::isPopupItemChecked(const QString& name) const
{
    const auto found = m_actions.find(name);
    return m_popupMenu && found != m_actions.end() && found->second.popupItem && found->second.popupItem->isChecked();
}

bool KSLTreeWgt::passesChecks(const ActionInfo& info, const QString& path)
{
    // A filter or check that is not set counts as passed. The filter comes first, and when it
    // refuses, the path check is not called.
    return (!info.filter || info.filter(path)) && (!info.pathCheck || (this->*info.pathCheck)(path));
}

bool KSLTreeWgt::isEnabledFor(const ActionInfo& info, bool noneSelected, bool severalSelected)
{
    // Must come before the test for an empty selection: such an action may be enabled with nothing
    // selected, and its checks get an empty path.
    if (info.availability == FiltersOnly)
        return passesChecks(info, QString());
    if (noneSelected)
        return false;
    switch (info.availability) {
    case AnySelection:
        // Without checks the selection need not be walked. Otherwise a single refused path
        // disables the action for the whole selection.
        if (!info.filter && !info.pathCheck)
            return true;
        for (const QString& path : getSelected()) {
            if (!passesChecks(info, path))
                return false;
        }
        return true;
    case SingleNonSingleton: {
        if (severalSelected)
            return false;
        const QString& current = currentItem();
        if (!current.isEmpty()) {
            const std::pair<QString, QString> typeAndName = getName(current);
            // A singleton's type and name are the same, as in ("UNITS", "UNITS"), and it cannot be
            // duplicated. An empty current path skips this test and is left to the checks.
            if (typeAndName.first == typeAndName.second)
                return false;
        }
        return passesChecks(info, current);
    }
    case SingleSelection:
        return !severalSelected && passesChecks(info, currentItem());
    default:
        return false;
    }
}

bool KSLTreeWgt::updateWidgetState(bool p_noneSelected)
{
    // One selected path still counts as single, two are several. The argument is returned
    // unchanged, and nothing else depends on it but the enabling below.
    const bool severalSelected = getSelected().size() > 1;
    for (const auto& [name, info] : m_actions) {
        if (info.availability == Always || info.availability == Never)
            continue;
        setActionEnabled(name, isEnabledFor(info, p_noneSelected, severalSelected));
    }
    return p_noneSelected;
}

QString KSLTreeWgt::treePathToGlobalPath(const QString& path) const
{
    // Here both paths are the same. duplicateObject sends the global path in its command but uses
    // the tree path for exists() and for its signal.
    return path;
}

bool KSLTreeWgt::canEditPath(const QString&)
{
    return true;
}

bool KSLTreeWgt::canEditPathKSL(const QString&)
{
    // Accepts every path; it is the path check of "Edit In Command Editor" and "Duplicate ...",
    // while "Edit ..." uses canEditPath.
    return true;
}

void KSLTreeWgt::showPopup(QTreeWidgetItem*, const QPoint& p_pos, int)
{
    if (m_popupMenu)
        m_popupMenu->exec(p_pos);
}

void KSLTreeWgt::duplicateObject()
{
    if (getSelected().empty())
        return;
    // Of several selected objects only the first is duplicated. The path is copied because the
    // dialog below runs an event loop in which the selection may change.
    const QString source = *getSelected().begin();
    const zel::KSLPath sourcePath(zel::MakeStdString(source));
    // The copy's paths are the items of the action's list: a name the engine
    // brought that the list cannot carry is refused before the dialog asks.
    const auto from = zel::makeKSLList({treePathToGlobalPath(source)}, QStringLiteral("duplicated path"));
    // The singleton test comes first, so a singleton ends the call without refuseKSL being asked.
    // After this line from can be dereferenced.
    if (sourcePath.isSingleton() || zel::refuseKSL(from))
        return;
    const QString sourceName = QString::fromStdString(sourcePath.getLastName());

    const TreeNameValidator treeValidator(*this);
    const zel::KSLPath related = zel::NameParseUtilities::createRelatedObjectName(
        sourcePath, m_validator ? m_validator : &treeValidator);
    const QString type = QString::fromStdString(sourcePath.getLastType());

    bool accepted = false;
    // The dialog opens with the suggested free name and offers the source's type alone. It gets
    // m_validator even when that is null, and not the tree's own validator, so the name typed is
    // tested against the tree further down.
    const QStringPair answer = NameTypeDialog::getNameType(
        zel::QUserMsg("Duplicate %1").arg(zel::MakeStdString(QStringUtils::withVisibleControls(sourceName))),
        QString::fromStdString(related.getLastName()), QStringList{type}, 0, &accepted, this, "duplicate",
        QString(), m_validator, nullptr, QString(), false, nullptr, nullptr);
    const QString name = answer.first;
    if (!accepted || name.isEmpty())
        return;

    // Same parent and same type, only the last name differs: a copy of CURVE "C1" named "C2"
    // becomes CURVE "C2" beside it.
    zel::KSLPath targetPath = sourcePath.getParentObject();
    targetPath.push_back(sourcePath.getLastType(), zel::MakeStdString(name));
    const QString target = QString::fromStdString(targetPath.getFullPath());
    if (exists(target)) {
        QMessageBox box(QMessageBox::Warning, zel::QUserMsg("Already exists"),
                        zel::QUserMsg("Object with name \"%1\" already exists!").arg(zel::MakeStdString(name)),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("already exists box"));
        box.exec();
        return;
    }
    // The typed name has to pass the same test as the source path before it can go into the
    // command.
    const auto to = zel::makeKSLList({treePathToGlobalPath(target)}, QStringLiteral("path of the copy"));
    if (zel::refuseKSL(to))
        return;
    // The command goes out before the signal, so receivers of creatingNewObject get the tree path
    // of an object whose creation has already been requested.
    sendKSL(QStringLiteral("> copy from=") + zel::qText(*from) + QStringLiteral(", to=") + zel::qText(*to));
    emit creatingNewObject(target);
}
