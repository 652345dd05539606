#include <zel/TreeView.h>

#include <zel/BoolFromEnvironment.h>
#include <zel/DebugUtils.h>
#include <zel/DialogWindow.h>
#include <zel/ExpectImpl.h>
#include <zel/KSLEditor.h>
#include <zel/KSLObjectTree.h>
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
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

using zel::KSLPath;

const std::string TreeView::c_nonEdit = "nonEdit";
const std::string TreeView::c_different = "different";

namespace {

const char* const c_visibility = "Visibility";

QString text(const KSLPath& path)
{
    return zel::MakeQString(path.getFullPath());
}

// Without building the parent's path: children are checked one by one.
bool isChildOf(const KSLPath& child, const KSLPath& parent)
{
    return child.size() == parent.size() + 1 && child.isParent(parent);
}

// Orders the descendants of one object, which share every component above
// depth, by their component at depth alone.
bool componentBefore(const KSLPath& one, const KSLPath& other, std::size_t depth)
{
    if (const int order = one.typeView(depth).compare(other.typeView(depth)))
        return order < 0;
    return one.nameView(depth).compare(other.nameView(depth)) < 0;
}

// Orders paths that share their first depth components by the others, as
// their full order does.
bool orderedBelow(const KSLPath& one, const KSLPath& other, std::size_t depth)
{
    const std::size_t common = std::min(one.size(), other.size());
    for (std::size_t i = depth; i < common; ++i) {
        if (const int order = one.typeView(i).compare(other.typeView(i)))
            return order < 0;
        if (const int order = one.nameView(i).compare(other.nameView(i)))
            return order < 0;
    }
    return one.size() < other.size();
}

// The first eight bytes of the text as a number that orders as the bytes do
// (missing bytes count as zero): equal leads leave the order to the texts.
std::uint64_t leadOf(std::string_view text)
{
    unsigned char bytes[8] = {};
    std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
    std::uint64_t lead = 0;
    for (const unsigned char byte : bytes)
        lead = lead << 8 | byte;
    return lead;
}

// Sorts paths that lie below object. The components below it order them, and
// the ones above, equal in all, are not compared again. The first component
// below it decides nearly always: it is read once per path, the paths'
// positions are sorted by it, and each path is then moved once to its place.
void sortBelow(const KSLPath& object, std::vector<KSLPath>::iterator first, std::vector<KSLPath>::iterator last)
{
    struct Key
    {
        std::uint64_t typeLead;
        std::uint64_t nameLead;
        std::string_view type;
        std::string_view name;
        std::ptrdiff_t at;
    };
    const std::size_t depth = object.size();
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(last - first));
    for (auto path = first; path != last; ++path) {
        const std::string_view type = path->typeView(depth);
        const std::string_view name = path->nameView(depth);
        keys.push_back({leadOf(type), leadOf(name), type, name, path - first});
    }
    // Siblings mostly share their type and differ early in their names: the
    // leads decide without reading the texts, and so do equal leads of texts
    // no longer than a lead, by their lengths.
    const auto order = [](std::uint64_t oneLead, std::uint64_t otherLead, std::string_view one,
                          std::string_view other) {
        if (oneLead != otherLead)
            return oneLead < otherLead ? -1 : 1;
        if (one.size() <= sizeof oneLead && other.size() <= sizeof otherLead)
            return one.size() == other.size() ? 0 : one.size() < other.size() ? -1 : 1;
        return one.compare(other);
    };
    const auto before = [&first, depth, &order](const Key& one, const Key& other) {
        if (const int types = order(one.typeLead, other.typeLead, one.type, other.type))
            return types < 0;
        if (const int names = order(one.nameLead, other.nameLead, one.name, other.name))
            return names < 0;
        return orderedBelow(first[one.at], first[other.at], depth + 1);
    };
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    std::sort(keys.begin(), keys.end(), before);
    std::vector<KSLPath> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys)
        sorted.push_back(std::move(first[key.at]));
    std::move(sorted.begin(), sorted.end(), first);
}

// Whether shown, a descendant of parent, is its child that component names,
// by the text alone: the child's path text is the parent's with "/" and the
// component added, as the component parses into the same type and name.
bool isChildNamed(const KSLPath& shown, const KSLPath& parent, const std::string& component)
{
    if (shown.size() != parent.size() + 1 || component.empty())
        return false;
    const std::string& text = shown.getFullPath();
    const std::size_t prefix = parent.isRoot() ? 1 : parent.getFullPath().size() + 1;
    return text.size() == prefix + component.size() && text.compare(prefix, component.size(), component) == 0
           && shown.typeView(shown.size() - 1).find(':') == std::string_view::npos;
}

void reportExpectation(const char* expression)
{
    zel::ExpectImpl::expectFail(expression, __FILE__, __LINE__);
}

// Only children that name parent as their parent object can be placed below it.
void dropStrayChildren(zel::TreeAndLeafReadModel::PathVector& children, const KSLPath& parent)
{
    const auto stray = [&parent](const KSLPath& child) {
        if (isChildOf(child, parent))
            return false;
        reportExpectation("it->getParentObject() == p_path");
        return true;
    };
    children.erase(std::remove_if(children.begin(), children.end(), stray), children.end());
}

} // namespace

// What a walk of the model met: the shown paths it found again (by their
// index in the sorted shown list) and the paths that were not shown before.
struct TreeView::Walk
{
    explicit Walk(std::size_t shownCount)
        : met(shownCount, false)
    {
    }

    void meet(std::size_t shownIndex)
    {
        if (shownIndex < met.size())
            met[shownIndex] = true;
    }
    void meet(ShownRange range)
    {
        for (std::size_t i = range.first; i < range.last && i < met.size(); ++i)
            met[i] = true;
    }

    // Whether the children of path, or of an object below it, may have
    // changed: always, unless the model named the objects whose children did.
    bool leadsToChange(const KSLPath& path) const
    {
        if (!focused)
            return true;
        const auto at = std::lower_bound(newChildren.begin(), newChildren.end(), path);
        return at != newChildren.end() && (*at == path || at->isParent(path));
    }

    // The shown paths not met again, in sorted order.
    std::vector<KSLPath> unmet(const std::vector<KSLPath>& shown) const
    {
        std::vector<KSLPath> paths;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!met[i])
                paths.push_back(shown[i]);
        }
        return paths;
    }

    // The next shown list, sorted, with a tenth of room to grow: the paths of
    // shown but the removed ones (unmet() as it was, sorted) and whatever
    // came below them meanwhile, and the new ones. The paths are moved, not
    // copied, out of shown; shown may have grown since the walk, when the
    // paths it kept are found by comparison instead of by their index.
    std::vector<KSLPath> nextShown(std::vector<KSLPath>& shown, const std::vector<KSLPath>& removed)
    {
        std::sort(added.begin(), added.end());
        std::vector<KSLPath> paths;
        paths.reserve(shown.size() + shown.size() / 10 + added.size());
        const bool asWalked = shown.size() == met.size();
        auto gone = removed.begin();
        auto fresh = added.begin();
        const KSLPath* dropped = nullptr; // the topmost removed path of the run passed
        for (std::size_t i = 0; i < shown.size(); ++i) {
            KSLPath& path = shown[i];
            if (asWalked) {
                if (!met[i])
                    continue;
            } else {
                for (; gone != removed.end() && *gone < path; ++gone) {
                }
                if (gone != removed.end() && *gone == path) {
                    if (!dropped || !path.isParent(*dropped))
                        dropped = &*gone;
                    ++gone;
                    continue;
                }
                if (dropped && path.isParent(*dropped))
                    continue;
                dropped = nullptr;
            }
            for (; fresh != added.end() && *fresh < path; ++fresh)
                paths.push_back(std::move(*fresh));
            paths.push_back(std::move(path));
        }
        std::move(fresh, added.end(), std::back_inserter(paths));
        return paths;
    }

    std::vector<bool> met;
    std::vector<KSLPath> added; // in no particular order
    bool focused = false; // newChildren holds every object whose children changed
    std::vector<KSLPath> newChildren; // sorted
};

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
    m_walkedAtNotification.reset();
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
    const QScopedValueRollback<bool> told(m_toldByModel, true);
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

    const zel::KSLObjectTree::ColumnFitBatch batch(tree());
    bool guard = takeGuard();
    m_updated.clear();
    Walk walk(m_shown.size());
    focusOnNewChildren(walk);
    Children topLevel;
    readChildren(KSLPath(), topLevel);
    addChildren(KSLPath(), shownBelow(KSLPath()), ItemCursor{nullptr, true}, topLevel, walk, false);
    const std::vector<KSLPath> removed = walk.unmet(m_shown);
    // Usually nothing was added or removed (a parameter changed): the shown
    // list then stays as it is, neither sorted nor copied again.
    const bool changed = !removed.empty() || !walk.added.empty();
    releaseGuard(guard);

    removeItems(removed); // the shown list as it was meanwhile

    guard = !m_updateGuard && takeGuard();
    if (changed)
        m_shown = walk.nextShown(m_shown, removed);
    if (!removed.empty()) {
        keepSelectionAfterRemovals(removed);
        notifySelection(m_lastSelection);
    }
    updateTree();
    releaseGuard(guard);
    m_walkedAtNotification = m_data->notifications();
}

// A view that has followed every notification of its model since it last
// walked the whole of it needs to walk only down to the objects whose
// children the model names as changed, when it names them: every other
// object's subtree stands as the last walk left it.
void TreeView::focusOnNewChildren(Walk& walk) const
{
    const unsigned long long notifications = m_data->notifications();
    if (!m_toldByModel || !m_walkedAtNotification || *m_walkedAtNotification + 1 != notifications
        || !m_data->getObjectsWithNewChildren(walk.newChildren)) {
        walk.newChildren.clear();
        return;
    }
    std::sort(walk.newChildren.begin(), walk.newChildren.end());
    walk.newChildren.erase(std::unique(walk.newChildren.begin(), walk.newChildren.end()), walk.newChildren.end());
    walk.focused = true;
}

// A removed object's subtree goes with its item. Removed objects also leave
// the deferred set, so a later lazy add cannot bring them back. The selection
// the items leave is kept and told once, when all of them have gone, not
// once for each (a selected item leaving changes the view's selection).
void TreeView::removeItems(const std::vector<KSLPath>& removed)
{
    const QScopedValueRollback<bool> removing(m_removingItems, true);
    const KSLPath* deleted = nullptr;
    for (const KSLPath& path : removed) {
        removePathWhoseChildrenNeedToBeAdded(path);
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

TreeView::ShownRange TreeView::shownBelow(const KSLPath& object) const
{
    if (object.isRoot())
        return {0, m_shown.size()};
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), object);
    const auto index = static_cast<std::size_t>(at - m_shown.begin());
    if (at == m_shown.end() || *at != object)
        return {index, index};
    return descendantsFrom(index + 1, m_shown.size(), object);
}

// The descendants of object that follow it directly from first on.
TreeView::ShownRange TreeView::descendantsFrom(std::size_t first, std::size_t last, const KSLPath& object) const
{
    if (first >= last || !m_shown[first].isParent(object))
        return {first, first}; // a leaf, as most are: no search
    const auto begin = m_shown.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = std::partition_point(begin, m_shown.begin() + static_cast<std::ptrdiff_t>(last),
                                          [&object](const KSLPath& shown) { return shown.isParent(object); });
    return {first, static_cast<std::size_t>(end - m_shown.begin())};
}

TreeView::Placement TreeView::addSubTree(const KSLPath& path, bool hasChildren, ShownRange siblings,
                                         std::size_t expected, ItemCursor items, Walk& walk, const KSLPath& after,
                                         int afterIndex, bool addAll, bool moveExisting, bool keepOpenState)
{
    // Siblings that keep their order in the model stand one after the
    // other's subtree in the shown list: the path is looked for there first.
    // Otherwise one search answers both: descendants sort directly after
    // their object, and among its siblings' subtrees, the path's last
    // component decides alone.
    const std::size_t depth = path.size() - 1;
    const std::size_t first = std::min(siblings.first, m_shown.size());
    const std::size_t last = std::min(siblings.last, m_shown.size());
    std::size_t at = expected;
    if (at < first || at >= last || m_shown[at] != path) {
        at = static_cast<std::size_t>(
            std::lower_bound(m_shown.begin() + static_cast<std::ptrdiff_t>(first),
                             m_shown.begin() + static_cast<std::ptrdiff_t>(last), path,
                             [depth](const KSLPath& shown, const KSLPath& key) {
                                 return componentBefore(shown, key, depth);
                             })
            - m_shown.begin());
    }
    const bool existed = at != last && m_shown[at] == path;
    const std::size_t next = at + (existed ? 1 : 0);
    if (existed)
        walk.meet(at);
    const ShownRange below = existed ? descendantsFrom(next, last, path) : ShownRange{next, next};
    // A deferred object had its expand indicator, though no children were shown.
    const bool deferred = !m_deferred.empty() && childrenNeedToBeAdded(path);
    const bool hadChildren = existed && (deferred || below.first != below.last);
    zel::KSLTreeItem* item = nullptr;
    const Placement placed{
        placeItem(path, existed, items, after, afterIndex, hasChildren, moveExisting, &item), !existed, below.last};

    if (!addAll && (existed ? deferred : hasChildren && !m_presentation->openByDefault(path, m_data.get()))) {
        if (!existed) {
            addPathWhoseChildrenNeedToBeAdded(path);
        } else if (!hasChildren) {
            removePathWhoseChildrenNeedToBeAdded(path); // nothing left to wait for
        }
        if (!existed || hadChildren != hasChildren)
            applyOpenState(item, path, hasChildren, !existed);
        return placed;
    }

    if (existed && !deferred && hadChildren == hasChildren && !walk.leadsToChange(path)) {
        walk.meet(below); // nothing below it changed
        return placed;
    }
    if (hasChildren) {
        Children children;
        readChildren(path, children);
        addChildren(path, below, ItemCursor{item, item != nullptr}, children, walk, addAll);
    }
    if (deferred)
        removePathWhoseChildrenNeedToBeAdded(path);

    if ((existed && hadChildren == hasChildren) || keepOpenState)
        return placed;
    applyOpenState(item, path, hasChildren, !existed);
    return placed;
}

// A new item is closed and shows no indicator while it has no children: a
// new leaf that opens by default is the only one to change.
void TreeView::applyOpenState(zel::KSLTreeItem* item, const KSLPath& path, bool hasChildren, bool isNew)
{
    const bool open = m_presentation->openByDefault(path, m_data.get());
    if (!item) {
        setObjectOpenState(text(path), open, hasChildren);
        return;
    }
    if (isNew && !open && !hasChildren && item->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicatorWhenChildless
        && !item->isExpanded())
        return;
    item->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    tree()->setItemExpanded(item, open);
}

// A model that gives whole paths is asked whether each child has children.
void TreeView::readChildren(const KSLPath& parent, Children& children) const
{
    if (m_data->getChildObjects(parent, children.objects))
        return;
    m_data->getChildObjectPaths(parent, children.paths);
    if (!parent.isRoot())
        dropStrayChildren(children.paths, parent);
    children.objects.reserve(children.paths.size());
    for (const KSLPath& child : children.paths)
        children.objects.push_back({std::string(), m_data->hasChildObjects(child)});
}

// Children are placed in the model's order, each after its predecessor. A
// child that stands where the shown list expects it is named by the path
// kept there; only the others' paths are built. The new ones are then moved,
// not copied, into the walk: a wide branch has thousands of them.
void TreeView::addChildren(const KSLPath& parent, ShownRange below, ItemCursor items, Children& children,
                           Walk& walk, bool addAll)
{
    const std::size_t count = children.objects.size();
    const std::size_t shownEnd = std::min(below.last, m_shown.size());
    std::vector<KSLPath> built; // reserved before the first one, so that it never moves
    std::vector<KSLPath*> fresh;
    const KSLPath* previous = &parent;
    int previousIndex = -1;
    std::size_t expected = below.first;
    for (std::size_t i = 0; i < count; ++i) {
        const zel::TreeAndLeafReadModel::ChildObject& child = children.objects[i];
        KSLPath* made = nullptr;
        const KSLPath* path = nullptr;
        if (!children.paths.empty()) {
            path = made = &children.paths[i];
        } else if (expected < shownEnd && isChildNamed(m_shown[expected], parent, child.component)) {
            path = &m_shown[expected];
        } else {
            if (built.empty())
                built.reserve(count - i);
            built.emplace_back(parent, child.component);
            path = made = &built.back();
        }
        const Placement placed = addSubTree(*path, child.hasChildren, below, expected, items, walk, *previous,
                                            previousIndex, addAll, true);
        previousIndex = placed.index;
        if (placed.isNew && made)
            fresh.push_back(made);
        expected = placed.shownEnd;
        previous = path;
    }
    for (KSLPath* path : fresh)
        walk.added.push_back(std::move(*path));
}

// New items are appended by the tree, existing ones stay where they are; an
// item not directly after its predecessor (stale items of removed objects
// passed over) is moved there. An item already there, as after a change
// elsewhere nearly every item is, costs a look at one row; any other one a
// look-up by path and no search, so siblings in the model's order cost no search.
int TreeView::placeItem(const KSLPath& path, bool existed, ItemCursor items, const KSLPath& after, int afterIndex,
                        bool hasChildren, bool moveExisting, zel::KSLTreeItem** placed)
{
    if (existed && moveExisting && items.known) {
        QTreeWidgetItem* there =
            items.parent ? items.parent->child(afterIndex + 1) : tree()->topLevelItem(afterIndex + 1);
        auto* candidate = dynamic_cast<zel::KSLTreeItem*>(there);
        if (candidate && zel::IsSameText(candidate->getPath(), path.getFullPath())) {
            *placed = candidate;
            return afterIndex + 1;
        }
    }
    if (!existed && !addObject(path, after, hasChildren))
        return afterIndex + 1;
    // A new object's item is the one just added, whatever rows came below it.
    zel::KSLTreeItem* item = existed ? nullptr : tree()->lastAddedObject();
    if (!item || !zel::IsSameText(item->getPath(), path.getFullPath()))
        item = tree()->find(text(path), false);
    *placed = item;
    if (!item || tree()->waitsToJoin(item))
        return afterIndex + 1; // it joins after its predecessor, made before it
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
    return addObjectAfter(path, after);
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
    if (!isShown(path)) {
        removePathWhoseChildrenNeedToBeAdded(path); // removed meanwhile
        return;
    }
    addDeferredChildren({path}, force);
}

// Whatever the subtrees of the shown objects still defer, whole: the objects
// themselves or any shown descendant may wait for their children.
void TreeView::addSubtrees(const std::vector<KSLPath>& objects)
{
    if (!m_data || m_deferred.empty())
        return;
    std::vector<KSLPath> deferred;
    for (const KSLPath& object : objects) {
        if (!isShown(object))
            continue;
        if (childrenNeedToBeAdded(object)) {
            deferred.push_back(object);
            continue;
        }
        const ShownRange below = shownBelow(object);
        for (std::size_t i = below.first; i < below.last; ++i) {
            if (childrenNeedToBeAdded(m_shown[i]))
                deferred.push_back(m_shown[i]);
        }
    }
    if (!deferred.empty())
        addDeferredChildren(deferred, true);
}

// One walk for all of them, whose new paths join the shown list in one merge:
// the list is read, not changed, while the walk looks paths up in it. No
// deferred object has shown descendants, so none lies below another.
// addAll: their whole subtrees, not only what opens by default.
void TreeView::addDeferredChildren(const std::vector<KSLPath>& deferred, bool addAll)
{
    const zel::KSLObjectTree::ColumnFitBatch batch(tree());
    // The walk adds new items only, each parent's in the model's order after
    // the rows it has: those of one parent join it in one insertion.
    const zel::KSLObjectTree::InsertionBatch insertion(tree());
    tree()->layOutLater();
    Walk walk(0); // the shown paths met again are of no interest here
    for (const KSLPath& path : deferred) {
        removePathWhoseChildrenNeedToBeAdded(path);
        const std::size_t before = walk.added.size();
        const ShownRange siblings = shownBelow(path.getParentObject());
        addSubTree(path, m_data->hasChildObjects(path), siblings, siblings.first, ItemCursor{nullptr, false}, walk,
                   KSLPath(), -1, addAll, false, true);
        if (walk.added.size() == before)
            reportExpectation("newPathsBegin != addedContents.end()");
        sortBelow(path, walk.added.begin() + static_cast<std::ptrdiff_t>(before), walk.added.end());
    }
    // The objects were given in order as a rule, which leaves their subtrees in order.
    if (!std::is_sorted(walk.added.begin(), walk.added.end()))
        std::sort(walk.added.begin(), walk.added.end());
    const auto middle = m_shown.insert(m_shown.end(), std::make_move_iterator(walk.added.begin()),
                                       std::make_move_iterator(walk.added.end()));
    std::inplace_merge(m_shown.begin(), middle, m_shown.end());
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
// the next resynchronisation; a refused action puts it back at once.
void TreeView::handleCBToggle(QString p_path, bool p_isOn)
{
    if (m_updateGuard)
        return;
    const std::vector<KSLPath> selection{KSLPath(zel::MakeStdString(p_path))};
    const zel::refcnt_ptr<zel::PathContextAction> running = p_isOn ? m_showAction : m_hideAction;
    if (running && running->isApplicable(selection) && !runForUser(*running, selection, this))
        updateCheckbox(selection.front());
}

void TreeView::runAction(const zel::refcnt_ptr<zel::PathContextAction>& action, const std::vector<KSLPath>& selection)
{
    const zel::refcnt_ptr<zel::PathContextAction> running = action; // the action may replace itself
    if (running && running->isApplicable(selection))
        runForUser(*running, selection, this);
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
    const zel::KSLObjectTree::ColumnFitBatch batch(tree());
    for (const KSLPath& path : paths)
        ensureItemAdded(path);
}
