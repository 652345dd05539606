#include <zel/TreeView.h>

#include <zel/BoolFromEnvironment.h>
#include <zel/DebugUtils.h>
#include <zel/DialogWindow.h>
#include <zel/ExpectImpl.h>
#include <zel/KSLEditor.h>
#include <zel/MenuSource.h>
#include <zel/ObjectRenamerIF.h>
#include <zel/PathContextAction.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeAndLeafUtilities.h>
#include <zel/TreeMenu.h>
#include <zel/TreeModelAvailability.h>
#include <zel/TreeModelConsistency.h>
#include <zel/TreePresentation.h>
#include <zel/TreeReadModelIterator.h>
#include <zel/TreeViewObserver.h>

#include <QKeyEvent>
#include <QStatusBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <iterator>

using zel::KSLPath;

const std::string TreeView::c_nonEdit = "nonEdit";
const std::string TreeView::c_different = "different";

namespace {

const char* const c_visibility = "Visibility";

QString text(const KSLPath& path)
{
    return zel::MakeQString(path.getFullPath());
}

void reportExpectation(const char* expression)
{
    zel::ExpectImpl::expectFail(expression, __FILE__, __LINE__);
}

} // namespace

TreeView::TreeView(zel::refcnt_ptr<zel::TreeAndLeafReadModel> model, zel::TreePresentation* presentation,
                   QStatusBar* statusBar, QWidget* parent, const char* name)
    : KSLTreeAdaptor(parent, name)
    , m_data(std::move(model))
    , m_presentation(presentation ? presentation : zel::TreePresentation::defaultInstance())
    , m_statusBar(statusBar)
{
    setStateFormat(zel::MakeQString(c_nonEdit), QColor(Qt::black), true, false);
    setStateFormat(zel::MakeQString(c_different), QColor(Qt::magenta), true, false);
    setLazyAdder(this);
    disableSorting(true, true);
    if (m_data) {
        m_data->attach(this);
        doUpdateKSL();
    }

    connect(this, &KSLTreeAdaptor::rightButtonClicked, this, &TreeView::showPopup);
    connect(this, &KSLTreeAdaptor::selectionChanged, this, &TreeView::fixAndNotifySelection);
    connect(this, &KSLTreeAdaptor::mouseOverObject, this, &TreeView::onMouseOverObject);
    connect(this, &KSLTreeAdaptor::mouseOverNothing, this, &TreeView::onMouseOverNothing);
    connect(this, &KSLTreeAdaptor::editObjectPressed, this, &TreeView::handleDoubleClick);
    connect(this, &KSLTreeAdaptor::deleteObjectPressed, this, &TreeView::handleDelete);
    connect(this, &KSLTreeAdaptor::moveUpObjectPressed, this, &TreeView::handleMoveUp);
    connect(this, &KSLTreeAdaptor::moveDownObjectPressed, this, &TreeView::handleMoveDown);
    connect(this, qOverload<QString, bool>(&KSLTreeAdaptor::stateChanged), this, &TreeView::handleCBToggle);
}

// The tree outlives this part of the object: it must neither call back as
// lazy adder nor reach these slots while the adaptor takes it down.
TreeView::~TreeView()
{
    try {
        for (zel::TreeViewObserver* observer : std::vector<zel::TreeViewObserver*>(m_observers))
            observer->onTreeViewDestroyed(this);
    } catch (...) {
    }
    setLazyAdder(nullptr);
    disconnect(this, nullptr, this, nullptr);
    if (tree())
        tree()->disconnect(this); // a focused tree loses the focus while the widget goes
    if (m_data)
        m_data->detach(this);
}

zel::refcnt_ptr<const zel::TreeAndLeafReadModel> TreeView::model() const
{
    return m_data;
}

void TreeView::setModel(zel::refcnt_ptr<zel::TreeAndLeafReadModel> model)
{
    if (m_data)
        m_data->detach(this);
    m_data = std::move(model);
    if (m_data)
        m_data->attach(this);
}

bool TreeView::exists(const KSLPath& path) const
{
    return m_data && m_data->hasObject(path);
}

void TreeView::onTreeModelUpdate(const zel::TreeAndLeafReadModel* source, const zel::TreeModelChange&)
{
    if (m_data.get() != source) {
        reportExpectation("m_data == p_source");
        return;
    }
    doUpdateKSL();
}

void TreeView::onTreeModelDestroyed(const zel::TreeAndLeafReadModel*)
{
    setModel(nullptr);
}

bool TreeView::takeGuard()
{
    if (m_updateGuard) {
        reportExpectation("guard");
        return false;
    }
    m_updateGuard = true;
    return true;
}

void TreeView::releaseGuard(bool owned)
{
    if (owned)
        m_updateGuard = false;
}

void TreeView::doUpdateKSL()
{
    if (!m_data)
        return;
    static const zel::BoolFromEnvironment s_strictChecks("ZEL_STRICT_TREE_CHECKS");
    if (s_strictChecks) {
        const std::vector<std::string> problems = zel::testTreeModelConsistency(*m_data);
        if (!problems.empty()) {
            std::string report = "Tree consistency check failed:\n\n";
            for (const std::string& problem : problems)
                report += problem + "\n";
            zel::ExpectImpl::expectFail(report, __FILE__, __LINE__);
        }
    }

    bool guard = takeGuard();
    m_updated.clear();
    std::vector<KSLPath> shown;
    shown.reserve(m_shown.size() + m_shown.size() / 10);
    zel::TreeAndLeafReadModel::PathVector topLevel;
    m_data->getChildObjectPaths(KSLPath(), topLevel);
    const KSLPath root;
    const KSLPath* previous = &root;
    int previousIndex = -1;
    for (const KSLPath& child : topLevel) {
        previousIndex = addSubTree(child, shown, *previous, previousIndex, false, true);
        previous = &child;
    }
    std::sort(shown.begin(), shown.end());
    std::vector<KSLPath> removed;
    std::set_difference(m_shown.begin(), m_shown.end(), shown.begin(), shown.end(), std::back_inserter(removed));
    releaseGuard(guard);

    removeItems(removed);

    guard = !m_updateGuard && takeGuard();
    m_shown = std::move(shown);
    if (!removed.empty())
        notifySelection(getSelected());
    updateTree();
    releaseGuard(guard);
}

// A removed object's subtree goes with its item. Removed objects also leave
// the deferred set, so a later lazy add cannot bring them back.
void TreeView::removeItems(const std::vector<KSLPath>& removed)
{
    const KSLPath* deleted = nullptr;
    for (const KSLPath& path : removed) {
        m_deferred.erase(path);
        if (deleted && path.isParent(*deleted))
            continue;
        deleteItem(text(path));
        deleted = &path;
    }
}

bool TreeView::isShown(const KSLPath& path) const
{
    return std::binary_search(m_shown.begin(), m_shown.end(), path);
}

bool TreeView::shouldChildrenBeAdded(const KSLPath& path, bool existed, bool hasChildren, bool addAll) const
{
    if (addAll)
        return true;
    if (existed)
        return !childrenNeedToBeAdded(path);
    return !hasChildren || m_presentation->openByDefault(path, m_data.get());
}

int TreeView::addSubTree(const KSLPath& path, std::vector<KSLPath>& visited, const KSLPath& after, int afterIndex,
                         bool addAll, bool moveExisting, bool keepOpenState)
{
    visited.push_back(path);
    // One search answers both: descendants sort directly after their object.
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), path);
    const bool existed = at != m_shown.end() && *at == path;
    const auto next = existed ? at + 1 : at;
    // A deferred object had its expand indicator, though no children were shown.
    const bool hadChildren =
        existed && (childrenNeedToBeAdded(path) || (next != m_shown.end() && next->isParent(path)));
    const bool hasChildren = m_data->hasChildObjects(path);
    const int index = placeItem(path, existed, after, afterIndex, hasChildren, moveExisting);

    if (!shouldChildrenBeAdded(path, existed, hasChildren, addAll)) {
        if (!existed) {
            addPathWhoseChildrenNeedToBeAdded(path);
        } else if (!hasChildren) {
            removePathWhoseChildrenNeedToBeAdded(path); // nothing left to wait for
        }
        if (!existed || hadChildren != hasChildren)
            setObjectOpenState(text(path), m_presentation->openByDefault(path, m_data.get()), hasChildren);
        return index;
    }

    if (hasChildren) {
        zel::TreeAndLeafReadModel::PathVector children;
        m_data->getChildObjectPaths(path, children);
        const KSLPath* previous = &path;
        int previousIndex = -1;
        for (const KSLPath& child : children) {
            if (child.getParentObject() != path) {
                reportExpectation("it->getParentObject() == p_path");
                continue;
            }
            previousIndex = addSubTree(child, visited, *previous, previousIndex, addAll, true);
            previous = &child;
        }
    }
    removePathWhoseChildrenNeedToBeAdded(path);

    if ((existed && hadChildren == hasChildren) || keepOpenState)
        return index;
    setObjectOpenState(text(path), m_presentation->openByDefault(path, m_data.get()), hasChildren);
    return index;
}

// New items are appended by the tree, existing ones stay where they are; an
// item not directly after its predecessor (stale items of removed objects
// passed over) is moved there. The check costs O(1) per item, so siblings in
// the model's order cost no search.
int TreeView::placeItem(const KSLPath& path, bool existed, const KSLPath& after, int afterIndex, bool hasChildren,
                        bool moveExisting)
{
    if (!existed && !addObject(path, after, hasChildren))
        return afterIndex + 1;
    zel::KSLTreeItem* item = tree()->find(text(path), false);
    if (!item)
        return afterIndex + 1;
    if (existed && !moveExisting)
        return -1; // only the lazily filled object itself: its siblings are not walked

    QTreeWidgetItem* parent = item->parent();
    auto childAt = [&](int i) { return parent ? parent->child(i) : tree()->topLevelItem(i); };
    int index = afterIndex + 1;
    for (QTreeWidgetItem* there = childAt(index); there && there != item; there = childAt(++index)) {
        auto* stale = dynamic_cast<zel::KSLTreeItem*>(there);
        if (!stale || m_data->hasObject(KSLPath(zel::MakeStdString(stale->getPath()))))
            break; // an object of the model that belongs further down
    }
    if (childAt(index) == item)
        return index;
    moveObject(text(path), after.isRoot() ? QStringLiteral("/") : text(after));
    return parent ? parent->indexOfChild(item) : tree()->indexOfTopLevelItem(item);
}

bool TreeView::addObject(const KSLPath& path, const KSLPath& after, bool)
{
    if (path.isRoot())
        return false;
    if (after.isRoot())
        return KSLTreeAdaptor::addObject(text(path), QString());
    return addObjectAfter(text(path), text(after));
}

void TreeView::lazyAddItemChildren(const QString& path)
{
    lazyAddItemChildren(KSLPath(zel::MakeStdString(path)), false);
}

void TreeView::lazyUpdateItem(const QString& path)
{
    lazyUpdateItem(KSLPath(zel::MakeStdString(path)));
}

// The object keeps its open state: opened by the user, it stays open.
void TreeView::lazyAddItemChildren(const KSLPath& path, bool force)
{
    if (!m_data || !childrenNeedToBeAdded(path))
        return;
    removePathWhoseChildrenNeedToBeAdded(path);
    if (!isShown(path))
        return; // removed meanwhile
    std::vector<KSLPath> added;
    addSubTree(path, added, KSLPath(), -1, force, false, true);
    std::sort(added.begin(), added.end());
    auto newPathsBegin = added.begin();
    if (newPathsBegin != added.end() && *newPathsBegin == path)
        ++newPathsBegin;
    if (newPathsBegin == added.end()) {
        reportExpectation("newPathsBegin != addedContents.end()");
        return;
    }
    const auto at = std::upper_bound(m_shown.begin(), m_shown.end(), path);
    m_shown.insert(at, newPathsBegin, added.end());
}

void TreeView::lazyUpdateItem(const KSLPath& path)
{
    if (!m_data || (m_availability && !m_availability->isAvailable(path)))
        return;
    if (m_updated.count(path) == 0)
        updateObject(path);
}

void TreeView::updateObject(const KSLPath& path)
{
    const zel::TreeAndLeafReadModel* model = m_data.get();
    QIcon icon = m_presentation->icon(path, model);
    std::string stickerText;
    if (!icon.isNull() && !m_presentation->addItemSticker(icon, stickerText, path, model))
        m_presentation->addNormalSticker(icon, stickerText);
    const bool checkable = model->hasParameter(path, c_visibility);
    std::string caption = m_presentation->renderObjName(path, !icon.isNull(), model);
    const std::string descriptiveText = m_presentation->descriptiveText(path, model);
    if (!stickerText.empty())
        caption += " (" + stickerText + ")";
    setObjectProperties(text(path), m_presentation->isSelectable(path, model), checkable, zel::MakeQString(caption),
                        icon, zel::MakeQString(m_presentation->formatCode(path, model)),
                        zel::MakeQString(m_presentation->tip(path, model)), zel::MakeQString(descriptiveText), false);
    if (checkable)
        updateCheckbox(path);
    m_updated.insert(path);
}

void TreeView::updateCheckbox(KSLPath p_path)
{
    const bool guard = takeGuard();
    if (m_data && m_data->hasParameter(p_path, c_visibility))
        setCheckbox(text(p_path), zel::StringUtilities::stringToBool(m_data->getParameterValue(p_path, c_visibility)));
    releaseGuard(guard);
}

// The box keeps what the user made of it until the model says otherwise at
// the next resynchronisation.
void TreeView::handleCBToggle(QString p_path, bool p_isOn)
{
    if (m_updateGuard)
        return;
    runAction(p_isOn ? m_showAction : m_hideAction, {KSLPath(zel::MakeStdString(p_path))});
}

void TreeView::runAction(const zel::refcnt_ptr<zel::PathContextAction>& action, const std::vector<KSLPath>& selection)
{
    const zel::refcnt_ptr<zel::PathContextAction> running = action; // the action may replace itself
    if (running && running->isApplicable(selection))
        running->run(selection, this);
}

void TreeView::handleDoubleClick()
{
    if (m_defaultAction)
        runAction(m_defaultAction, getSelected());
}

// In the hierarchical mode only what the user picked is deleted, not the
// objects selected because all their children are.
void TreeView::handleDelete()
{
    if (m_deleteAction)
        runAction(m_deleteAction, pickedSelection());
}

void TreeView::handleMoveUp()
{
    if (m_moveUpAction)
        runAction(m_moveUpAction, getSelected());
}

void TreeView::handleMoveDown()
{
    if (m_moveDownAction)
        runAction(m_moveDownAction, getSelected());
}

void TreeView::keyPressEvent(QKeyEvent* p_e)
{
    if (p_e->key() == Qt::Key_D && (p_e->modifiers() & Qt::ControlModifier))
        dumpTreeData();
    KSLTreeAdaptor::keyPressEvent(p_e);
}

void TreeView::dumpTreeData()
{
    if (!m_data)
        return;
    const auto end = zel::TreeReadModelIterator::end(*m_data);
    for (auto it = zel::TreeReadModelIterator::begin(*m_data); it != end; ++it) {
    }
}

void TreeView::viewTreeDataAsKSL()
{
    zel::DebugUtils::DebugBreak("");
    zel::StringVector lines;
    if (m_data)
        lines = zel::TreeAndLeafUtilities::treeToKSL(*m_data);
    auto* window = new DialogWindow(this, QStringLiteral("tree data dialog"), true);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* editor = new KSLEditor(nullptr, "temp editor for tree data", false, nullptr);
    window->setWidget(editor);
    editor->setProcessEnabled(false);
    editor->setText(std::move(lines));
    window->show();
}

void TreeView::onMouseOverObject(QString p_object)
{
    if (!m_statusBar || !m_data)
        return;
    const std::string tip = m_presentation->tip(KSLPath(zel::MakeStdString(p_object)), m_data.get());
    if (tip.empty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(zel::MakeQString(tip));
}

void TreeView::onMouseOverNothing()
{
    if (m_statusBar)
        m_statusBar->clearMessage();
}

void TreeView::showPopup(QTreeWidgetItem*, QPoint p_pos, int)
{
    if (!m_menuSource)
        return;
    zel::TreeMenu menu("", this, getSelected(), m_menuSource, this, "dynamic tree popup menu");
    if (!menu.checkIsEmpty())
        menu.exec(p_pos);
}

void TreeView::setDefaultAction(zel::refcnt_ptr<zel::PathContextAction> action)
{
    m_defaultAction = std::move(action);
}

void TreeView::setDeleteAction(zel::refcnt_ptr<zel::PathContextAction> action)
{
    m_deleteAction = std::move(action);
}

void TreeView::setMoveUpAction(zel::refcnt_ptr<zel::PathContextAction> action)
{
    m_moveUpAction = std::move(action);
}

void TreeView::setMoveDownAction(zel::refcnt_ptr<zel::PathContextAction> action)
{
    m_moveDownAction = std::move(action);
}

void TreeView::setShowHideActions(zel::refcnt_ptr<zel::PathContextAction> show,
                                  zel::refcnt_ptr<zel::PathContextAction> hide)
{
    m_showAction = std::move(show);
    m_hideAction = std::move(hide);
}

void TreeView::setTreeMenuSource(zel::MenuSource* source)
{
    if (m_menuSource) {
        reportExpectation("! m_menuSource");
        return;
    }
    m_menuSource = source;
}

void TreeView::setObjectRenamer(ObjectRenamerIF* renamer)
{
    if (m_renamer)
        disconnect(this, &KSLTreeAdaptor::itemRenamed, this, &TreeView::informObjectRenamer);
    m_renamer = renamer;
    if (m_renamer)
        connect(this, &KSLTreeAdaptor::itemRenamed, this, &TreeView::informObjectRenamer);
}

void TreeView::informObjectRenamer(QString before, QString after)
{
    if (m_renamer)
        m_renamer->rename(KSLPath(zel::MakeStdString(before)), after);
}

void TreeView::registerTreeModelAvailability(zel::TreeModelAvailability* availability)
{
    m_availability = availability;
}

void TreeView::attach(zel::TreeViewObserver* observer)
{
    m_observers.push_back(observer);
}

void TreeView::detach(zel::TreeViewObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TreeView::notifySelection(const std::vector<KSLPath>& selection)
{
    for (zel::TreeViewObserver* observer : std::vector<zel::TreeViewObserver*>(m_observers))
        observer->onTreeViewSelectionChange(this, selection);
}

void TreeView::ensureItemAdded(const KSLPath& path)
{
    if (m_deferred.empty() || path.isRoot())
        return;
    for (std::size_t i = 0; i < path.size(); ++i)
        lazyAddItemChildren(path.getSubObject(0, i), false);
}

void TreeView::ensureItemsAdded(const std::vector<KSLPath>& paths)
{
    for (const KSLPath& path : paths)
        ensureItemAdded(path);
}
