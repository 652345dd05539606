#include <zel/KSLObjectTree.h>

#include "trees/ItemsByPath.h"
#include "trees/KSLTreeItemDelegate.h"

#include <zel/ExpectImpl.h>
#include <zel/FullNameValidator.h>
#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StateManager.h>
#include <zel/StringConversions.h>
#include <zel/TreeSelectionSentry.h>
#include <zel/ZELAssert.h>

#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QMessageBox>
#include <QSet>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace zel {

namespace {
const QChar c_separator = QLatin1Char(':');

KSLPath pathOf(const QString& text)
{
    return KSLPath(text.toStdString());
}

QString textOf(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The size of the path's parent object; the root is its own parent.
std::size_t parentDepth(const KSLPath& path)
{
    return path.isRoot() ? 0 : path.size() - 1;
}

// Whether the first count components of both paths are equal, without
// building the shorter paths.
bool samePrefix(const KSLPath& one, const KSLPath& other, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (one.typeView(i) != other.typeView(i) || one.nameView(i) != other.nameView(i))
            return false;
    }
    return true;
}

bool reportMissing(const QString& path)
{
    return ExpectImpl::expectFail("KSLObjectTree::find(QString) -\nObject Does not exist.\nFull Path : "
                                      + path.toStdString(),
                                  __FILE__, __LINE__);
}
} // namespace

QString KSLObjectTree::completeState()
{
    return QStringLiteral("complete");
}

QString KSLObjectTree::paramType()
{
    return QStringLiteral("PARAM");
}

KSLObjectTree::KSLObjectTree(QWidget* parent, const char* name)
    : QTreeWidget(parent)
    , m_unselected(std::make_unique<ItemsByPath>())
    , m_items(std::make_unique<ItemsByPath>())
{
    setObjectName(QString::fromLatin1(name));
    setColumnCount(2);
    setHeaderLabels({tr("Name"), tr("Value")});
    m_delegate = new KSLTreeItemDelegate(this);
    setItemDelegate(m_delegate);
    setColumnHidden(m_valueColumn, true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    header()->hide();
    // The tree toggles a double-clicked branch itself.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setMouseTracking(true); // so that hovering reports the object under the pointer
    m_stateManager = new StateManager(this, "Tree State Manager", completeState());
    m_completeState = m_stateManager->getState(completeState());

    connect(this, &QTreeWidget::itemExpanded, this, &KSLObjectTree::branchToggled);
    connect(this, &QTreeWidget::itemCollapsed, this, &KSLObjectTree::branchToggled);
    connect(this, &QTreeWidget::itemEntered, this, &KSLObjectTree::handleOnItem);
    connect(this, &QAbstractItemView::viewportEntered, this, &KSLObjectTree::handleOffItem);
    connect(this, &QTreeWidget::itemChanged, this, &KSLObjectTree::itemToggled);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &KSLObjectTree::itemsSelected);
}

KSLObjectTree::~KSLObjectTree()
{
    // The items go first, while the bookkeeping they report to is still whole;
    // nothing is told of it: a subclass's slots are gone already.
    const QSignalBlocker quiet(this);
    clear();
}

// The add step: the items of the path's components from first on, below
// parent (null: the top level). A missing item is appended; an existing one
// moves to position when one is given (not negative).
KSLTreeItem* KSLObjectTree::addAlong(const KSLPath& path, std::size_t first, KSLTreeItem* parent, int position)
{
    KSLTreeItem* item = nullptr;
    for (std::size_t k = first; k < path.size(); ++k) {
        const QString text = textOf(k + 1 == path.size() ? path.getFullPath() : path.getSubPath(0, k + 1));
        item = m_items->find(text);
        if (!item)
            item = newItem(parent, text, typeText(path.getType(k)), textOf(path.getName(k)), true);
        else if (position >= 0)
            place(item, parent, position);
        parent = item;
    }
    return item;
}

// The item is found by its path before it joins anything.
KSLTreeItem* KSLObjectTree::newItem(KSLTreeItem* parent, const QString& path, const QString& type, const QString& name,
                                    bool mayWait)
{
    auto* item = new KSLTreeItem(KSLTreeItem::Detached{this}, KSLTreeItem::Key(type, name), path, m_completeState, false,
                                 QIcon(), c_separator, KSLTreeItem::TypeAndName);
    m_items->insert(item);
    if (mayWait && parent && m_insertionBatches > 0 && parent->treeWidget() == this) {
        if (m_waiting.empty() || m_waiting.back().first != parent)
            m_waiting.emplace_back(parent, QList<QTreeWidgetItem*>());
        m_waiting.back().second.append(item);
    } else if (parent) {
        parent->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    return item;
}

// Siblings are made one after the other: the last waiting item is usually the one asked for.
QTreeWidgetItem* KSLObjectTree::parentOf(const QTreeWidgetItem* item) const
{
    if (item->parent() || item->treeWidget() || m_waiting.empty())
        return item->parent();
    for (auto waiting = m_waiting.rbegin(); waiting != m_waiting.rend(); ++waiting) {
        if (!waiting->second.isEmpty() && waiting->second.last() == item)
            return waiting->first;
    }
    for (const auto& [parent, children] : m_waiting) {
        if (children.contains(const_cast<QTreeWidgetItem*>(item)))
            return parent;
    }
    return nullptr;
}

bool KSLObjectTree::waitsToJoin(const QTreeWidgetItem* item) const
{
    return m_insertionBatches > 0 && item && !item->treeWidget();
}

// A new item is closed: closing one that waits costs nothing.
void KSLObjectTree::setItemExpanded(QTreeWidgetItem* item, bool open)
{
    if (!waitsToJoin(item)) {
        item->setExpanded(open);
    } else if (open) {
        m_expandWhenJoined.push_back(item);
    } else if (!m_expandWhenJoined.empty()) {
        m_expandWhenJoined.erase(std::remove(m_expandWhenJoined.begin(), m_expandWhenJoined.end(), item),
                                 m_expandWhenJoined.end());
    }
}

// A waiting item's texts were not measured: their columns are, once all have
// joined, when one of them joined rows the view lays out. Items that join
// closed branches change no width: the view measures the rows it shows.
void KSLObjectTree::joinWaiting()
{
    const std::vector<KSLTreeItem*> made = std::exchange(m_unselectedLater, {});
    m_unselected->reserve(m_unselected->size() + made.size());
    for (KSLTreeItem* item : made) {
        if (item->flags() & Qt::ItemIsSelectable)
            m_unselected->insert(item);
    }
    const auto waiting = std::exchange(m_waiting, {});
    bool laidOut = false;
    for (const auto& [parent, children] : waiting) {
        parent->addChildren(children);
        laidOut = laidOut || childrenShow(parent);
    }
    const std::vector<QTreeWidgetItem*> opening = std::exchange(m_expandWhenJoined, {});
    for (QTreeWidgetItem* item : opening)
        item->setExpanded(true);
    laidOut = laidOut || !opening.empty();
    for (int column : {m_nameColumn, m_valueColumn}) {
        if (std::exchange(m_waitingTextShown[column], false))
            setColumnHidden(column, false);
        if (std::exchange(m_waitingTextChanged[column], false) && laidOut)
            columnTextChanged(column);
    }
}

bool KSLObjectTree::childrenShow(const QTreeWidgetItem* item) const
{
    for (; item; item = item->parent()) {
        if (!item->isExpanded())
            return false;
    }
    return true;
}

void KSLObjectTree::textChangedWhileWaiting(int column, bool shown)
{
    if (m_insertionBatches == 0 || column < 0 || column > 1)
        return;
    m_waitingTextChanged[column] = true;
    m_waitingTextShown[column] = m_waitingTextShown[column] || shown;
}

QString KSLObjectTree::typeText(const std::string& type)
{
    const auto [at, added] = m_typeTexts.try_emplace(type);
    if (added)
        at->second = textOf(type);
    return at->second;
}

void KSLObjectTree::place(QTreeWidgetItem* item, KSLTreeItem* parent, int position)
{
    joinWaiting();
    if (parent) {
        parent->QTreeWidgetItem::takeChild(parent->indexOfChild(item));
        parent->QTreeWidgetItem::insertChild(position, item);
    } else {
        takeTopLevelItem(indexOfTopLevelItem(item));
        insertTopLevelItem(position, item);
    }
}

KSLTreeItem* KSLObjectTree::addObject(const QString& path, const QString& root)
{
    const KSLPath objectPath = pathOf(path);
    const KSLPath rootPath = pathOf(root);
    if (rootPath.size() != 0 && !objectPath.isParent(rootPath))
        return m_lastAdded = nullptr;
    return m_lastAdded = addAlong(objectPath, rootPath.size(), nullptr, -1);
}

KSLTreeItem* KSLObjectTree::addObjectAfter(const QString& path, const QString& after)
{
    return m_lastAdded = addAfter(pathOf(path), pathOf(after), after, nullptr);
}

// Siblings are added one after the other, as a rule: after is then the
// object added last, whose item is at hand.
KSLTreeItem* KSLObjectTree::addObjectAfter(const KSLPath& path, const KSLPath& after)
{
    if (m_lastAdded && IsSameText(m_lastAdded->getPath(), after.getFullPath()))
        return m_lastAdded = addAfter(path, after, m_lastAdded->getPath(), m_lastAdded);
    return m_lastAdded = addAfter(path, after, textOf(after.getFullPath()), nullptr);
}

KSLTreeItem* KSLObjectTree::addAfter(const KSLPath& objectPath, const KSLPath& afterPath, const QString& afterText,
                                     KSLTreeItem* afterItem)
{
    const std::size_t parentSize = parentDepth(objectPath);
    const bool underAfter = parentSize == afterPath.size() && samePrefix(objectPath, afterPath, parentSize);
    if (!underAfter && !(parentSize == parentDepth(afterPath) && samePrefix(objectPath, afterPath, parentSize)))
        ZELAssertImpl::assertFail("path.getParentObject() == after || path.getParentObject() == after.getParentObject()",
                                  __FILE__, __LINE__);
    if (!afterItem)
        afterItem = find(afterText, true);
    if (!afterItem || objectPath.size() == 0)
        return nullptr;
    const std::size_t last = objectPath.size() - 1;
    if (underAfter)
        return addAlong(objectPath, last, afterItem, 0);
    // The parent's item holds the sibling's: it is found without building
    // its path. Only an existing item moves to after's position; a new one
    // is appended. Finding that position is a linear search, which siblings
    // added one by one would repeat for every sibling.
    const QString objectText = textOf(objectPath.getFullPath());
    KSLTreeItem* parentItem = nullptr;
    if (objectPath.size() > 1) {
        parentItem = dynamic_cast<KSLTreeItem*>(parentOf(afterItem));
        if (!parentItem || parentItem->getPath() != objectText.leftRef(objectText.lastIndexOf(QLatin1Char('/'))))
            parentItem = find(textOf(objectPath.getSubPath(0, parentSize)), true);
        if (!parentItem)
            return nullptr;
    }
    KSLTreeItem* item = m_items->find(objectText);
    if (!item)
        return newItem(parentItem, objectText, typeText(objectPath.getType(last)), textOf(objectPath.getName(last)),
                       true);
    joinWaiting(); // after's row is known once it has joined
    place(item, parentItem, parentItem ? parentItem->indexOfChild(afterItem) : indexOfTopLevelItem(afterItem));
    return item;
}

KSLTreeItem* KSLObjectTree::addParam(const QString& parameterPath, const QString& value)
{
    const int slash = parameterPath.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || slash + 1 == parameterPath.size())
        return nullptr;
    // Objects of a kind have rows of the same names: a name like the last
    // row's shares its text.
    if (m_lastRowName != parameterPath.midRef(slash + 1))
        m_lastRowName = parameterPath.mid(slash + 1);
    const QString name = m_lastRowName;
    // Rows are added to objects that have their items already, as a rule,
    // usually to the one added last: those are found without parsing the path.
    KSLTreeItem* object = m_lastAdded && m_lastAdded->getPath() == parameterPath.leftRef(slash)
                              ? m_lastAdded
                              : m_items->find(parameterPath.left(slash));
    if (!object)
        object = addObject(parameterPath.left(slash), QString());
    if (!object)
        return nullptr;

    // The row's path is the text given, when that names the object as its item does.
    const QString path = object->getPath() == parameterPath.leftRef(slash)
                             ? parameterPath
                             : object->getPath() + QLatin1Char('/') + name;
    if (KSLTreeItem* item = m_items->find(path)) {
        item->setText(name);
        item->setText(m_valueColumn, value);
        return item;
    }
    return newRow(object, path, name, value);
}

// Made with its texts, as setting them on a new item would leave it: the
// columns shown, and measured again where they hold text. It is found by its
// path before it joins its object, as a new object's item.
KSLTreeItem* KSLObjectTree::newRow(KSLTreeItem* object, const QString& path, const QString& name, const QString& value)
{
    auto* row = new KSLTreeItem(KSLTreeItem::Detached{this}, KSLTreeItem::Key(paramType(), name), path,
                                m_completeState, c_separator, value);
    m_items->insert(row);
    object->addChild(row);
    for (const int column : {m_nameColumn, m_valueColumn}) {
        if (!row->treeWidget()) {
            textChangedWhileWaiting(column, true);
            continue;
        }
        if (!(column == m_nameColumn ? name : value).isEmpty())
            columnTextChanged(column);
        setColumnHidden(column, false);
    }
    return row;
}

KSLTreeItem* KSLObjectTree::find(const QString& path, bool report) const
{
    if (KSLTreeItem* item = m_items->find(path))
        return item;
    if (report)
        reportMissing(path);
    return nullptr;
}

KSLTreeItem* KSLObjectTree::getClosestItem(const QString& path) const
{
    for (KSLPath candidate = pathOf(path); !candidate.isRoot(); candidate = candidate.getParentObject()) {
        if (KSLTreeItem* item = find(textOf(candidate.getFullPath()), false))
            return item;
    }
    return nullptr;
}

void KSLObjectTree::deleteItem(const QString& path)
{
    KSLTreeItem* item = find(path, true);
    if (!item)
        return;
    joinWaiting(); // so that a waiting item goes with its parent, or from its parent's row

    m_lastAdded = nullptr;
    forgetBelow(item);
    forgetPath(item->getPath());
    forgetSavedSelection(item);
    const bool ignored = ignoreItemChangedSignal(true);
    m_deleting = item;
    delete item; // its children with it
    m_deleting = nullptr;
    ignoreItemChangedSignal(ignored);
}

void KSLObjectTree::deleteItem(QTreeWidgetItem* item)
{
    if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item); treeItem && find(treeItem->getPath(), false) == treeItem) {
        deleteItem(treeItem->getPath());
        return;
    }
    joinWaiting();
    m_lastAdded = nullptr;
    forgetSavedSelection(item);
    delete item;
}

void KSLObjectTree::forgetBelow(const QTreeWidgetItem* item)
{
    QList<const QTreeWidgetItem*> pending{item};
    while (!pending.isEmpty()) {
        const QTreeWidgetItem* next = pending.takeLast();
        for (int child = 0; child < next->childCount(); ++child) {
            const QTreeWidgetItem* descendant = next->child(child);
            auto* treeItem = dynamic_cast<const KSLTreeItem*>(descendant);
            if (treeItem && find(treeItem->getPath(), false) == treeItem)
                forgetPath(treeItem->getPath());
            pending << descendant;
        }
    }
}

void KSLObjectTree::forgetPath(const QString& path)
{
    keepSelectionBefore();
    m_selected.erase(path);
    m_unselected->remove(path);
    if (m_lastSelected == path)
        m_lastSelected.clear();
    m_items->remove(path);
}

// A registered sentry must not select a deleted item again.
void KSLObjectTree::forgetSavedSelection(const QTreeWidgetItem* item)
{
    m_sentrySelection.erase(std::remove_if(m_sentrySelection.begin(), m_sentrySelection.end(),
                                           [item](const QTreeWidgetItem* saved) {
                                               for (; saved; saved = saved->parent()) {
                                                   if (saved == item)
                                                       return true;
                                               }
                                               return false;
                                           }),
                            m_sentrySelection.end());
}

void KSLObjectTree::clear()
{
    joinWaiting(); // the waiting items go too
    m_lastAdded = nullptr;
    const bool ignored = ignoreItemChangedSignal(true);
    QTreeWidget::clear();
    ignoreItemChangedSignal(ignored);
    m_items->clear();
    std::set<QString> leaving;
    leaving.swap(m_selected);
    keepSelectionBefore(&leaving);
    m_unselected->clear();
    m_lastSelected.clear();
    m_sentrySelection.clear();
}

void KSLObjectTree::setStateFormat(const QString& state, const QColor& colour, bool bold, bool italic)
{
    m_stateManager->setState(state, colour, bold, italic);
}

bool KSLObjectTree::setObjectState(const QString& path, const QString& state)
{
    KSLTreeItem* item = getClosestItem(path);
    if (!item)
        return false;
    StateManager::ObjectState* objectState = m_stateManager->getState(state);
    if (!objectState) {
        return ExpectImpl::expectFail("KSLObjectTree::setObjectState -\nDisplay state does not exist.\nState : "
                                          + state.toStdString(),
                                      __FILE__, __LINE__);
    }
    item->setState(objectState);
    return true;
}

bool KSLObjectTree::makeCheckable(const QString& path, bool on)
{
    KSLTreeItem* item = find(path, true);
    if (!item)
        return false;
    item->setCheckable(on);
    return true;
}

// Until the layout runs, the view drops each row's insertion and data change
// notice instead of finding the row among those shown.
void KSLObjectTree::layOutLater()
{
    scheduleDelayedItemsLayout();
}

void KSLObjectTree::setSubtreeSelected(const QString& path, bool on)
{
    setSubtreesSelected(QStringList{path}, on);
}

// Breadth first from all of them at once: the items of one level that follow
// each other in the tree follow each other in the list too, each with the
// row the walk found it at. Only selected items can be deselected: those are
// taken from the view's selection, which after a click that replaces a large
// selection is far smaller than the subtrees it leaves.
void KSLObjectTree::setSubtreesSelected(const QStringList& paths, bool on)
{
    std::vector<ItemRow> items;
    for (const QString& path : paths) {
        if (KSLTreeItem* item = find(path, true))
            items.push_back({item, -1});
    }
    if (items.empty())
        return;
    if (!on) {
        selectRows(selectedRowsBelow(items), false);
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QTreeWidgetItem* parent = items[i].item;
        const int count = parent->childCount();
        for (int child = 0; child < count; ++child)
            items.push_back({parent->child(child), child});
    }
    selectRows(items, on);
}

// The rows of the view's selection that are one of the tops or lie below
// one, each with its row. A range's rows share their parent, so one walk up
// from the parent decides for all of them; a range that does not lie below
// a top is only asked for the tops among its rows, so that deselecting a
// small subtree costs no visit of every selected row. Rows a range spans
// without being selected are left to selectRows, which passes over them.
std::vector<KSLObjectTree::ItemRow> KSLObjectTree::selectedRowsBelow(const std::vector<ItemRow>& tops) const
{
    QSet<const QTreeWidgetItem*> topItems;
    QHash<const QTreeWidgetItem*, std::vector<ItemRow>> topsByParent; // the top level under null
    for (const ItemRow& top : tops) {
        if (topItems.contains(top.item))
            continue;
        topItems.insert(top.item);
        const int row = rowOf(top.item);
        if (row >= 0)
            topsByParent[top.item->parent()].push_back({top.item, row});
    }
    std::vector<ItemRow> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        QTreeWidgetItem* parent = range.parent().isValid() ? itemFromIndex(range.parent()) : nullptr;
        bool below = false;
        for (const QTreeWidgetItem* above = parent; above && !below; above = above->parent())
            below = topItems.contains(above);
        if (!below) {
            const auto siblings = topsByParent.constFind(parent);
            if (siblings == topsByParent.constEnd())
                continue;
            for (const ItemRow& top : *siblings) {
                if (top.row >= range.top() && top.row <= range.bottom())
                    rows.push_back(top);
            }
            continue;
        }
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (QTreeWidgetItem* item = parent ? parent->child(row) : topLevelItem(row))
                rows.push_back({item, row});
        }
    }
    return rows;
}

void KSLObjectTree::setParentsSelected(const QString& path, bool on)
{
    setParentsSelected(QStringList{path}, on);
}

// Each item once, however many of the paths share it.
void KSLObjectTree::setParentsSelected(const QStringList& paths, bool on)
{
    QList<QTreeWidgetItem*> items;
    QSet<QTreeWidgetItem*> taken;
    for (const QString& path : paths) {
        for (QTreeWidgetItem* ancestor = find(path, true); ancestor && !taken.contains(ancestor);
             ancestor = ancestor->parent()) {
            taken.insert(ancestor);
            items << ancestor;
        }
    }
    if (!items.isEmpty())
        selectThroughView(items, on);
}

// Each item's row: the rows of one parent's children come in order, so the
// row after the last item's is tried first. Asking the view instead searches
// the parent's children for each item that joined the tree with its siblings
// in one insertion.
void KSLObjectTree::selectThroughView(const QList<QTreeWidgetItem*>& items, bool on)
{
    std::vector<ItemRow> rows;
    rows.reserve(static_cast<std::size_t>(items.size()));
    const QTreeWidgetItem* previousParent = nullptr;
    int previousRow = -1;
    for (QTreeWidgetItem* item : items) {
        if (item->treeWidget() != this)
            continue;
        const QTreeWidgetItem* above = item->parent();
        int row = previousRow >= 0 && above == previousParent ? previousRow + 1 : 0;
        if ((above ? above->child(row) : topLevelItem(row)) != item)
            row = rowOf(item);
        previousParent = above;
        previousRow = row;
        rows.push_back({item, row});
    }
    selectRows(rows, on);
}

// One selection change for all of them, so the selected set is rebuilt once.
// Siblings that follow each other become one range of whole rows: Qt merges
// selections range by range, so ten thousand single rows would cost it
// quadratic time, and so would its widening of ranges to rows. Rows that
// cannot be selected stay out of a selection, where they would show nothing
// and split the runs; a deselection takes them along when they are selected,
// so that none is left selected to show once it can be, and passes over the
// rows that are not, which would split its runs as well. A row not known
// (negative) is asked of the view; the indexes are made once per run.
void KSLObjectTree::selectRows(const std::vector<ItemRow>& rows, bool on)
{
    const int lastColumn = columnCount() - 1;
    QItemSelection selection;
    const QTreeWidgetItem* runParent = nullptr;
    QModelIndex runParentIndex;
    int first = -1;
    int last = -1;
    const auto addRun = [&] {
        if (first >= 0)
            selection.append(QItemSelectionRange(model()->index(first, 0, runParentIndex),
                                                 model()->index(last, lastColumn, runParentIndex)));
    };
    for (const auto& [item, known] : rows) {
        if (item->treeWidget() != this)
            continue;
        if (on ? !(item->flags() & Qt::ItemIsSelectable) : !item->isSelected())
            continue;
        const QTreeWidgetItem* above = item->parent();
        const int row = known >= 0 ? known : rowOf(item);
        if (first >= 0 && above == runParent && row == last + 1) {
            last = row;
            continue;
        }
        addRun();
        runParent = above;
        runParentIndex = above ? indexFromItem(above) : QModelIndex();
        first = last = row;
    }
    addRun();
    selectionModel()->select(selection, on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool KSLObjectTree::isAllChildrenSelected(const QString& path)
{
    KSLTreeItem* item = find(path, true);
    if (!item)
        return false;
    // Rows that cannot be selected (parameter rows, for one) do not hold the object back.
    for (int child = 0; child < item->childCount(); ++child) {
        const QTreeWidgetItem* row = item->child(child);
        if ((row->flags() & Qt::ItemIsSelectable) && !row->isSelected())
            return false;
    }
    return true;
}

void KSLObjectTree::sortObjectsChildren(const QString& path)
{
    if (KSLTreeItem* item = find(path, false))
        item->sortChildren(m_nameColumn, Qt::AscendingOrder);
}

const std::set<QString>& KSLObjectTree::getUnselected() const
{
    m_unselectedInOrder.clear();
    m_unselected->forEach([this](const KSLTreeItem* item) { m_unselectedInOrder.insert(item->getPath()); });
    for (const KSLTreeItem* item : m_unselectedLater) {
        if (item->flags() & Qt::ItemIsSelectable)
            m_unselectedInOrder.insert(item->getPath());
    }
    return m_unselectedInOrder;
}

const QString& KSLObjectTree::lastSelected() const
{
    if (selectionMode() == QAbstractItemView::MultiSelection) {
        QMessageBox::critical(nullptr, QStringLiteral("Fatal Error"),
                              QStringLiteral("Developer Note: This function returns invalid values under MultiSelect mode!"),
                              QMessageBox::Ok);
    }
    return m_lastSelected;
}

void KSLObjectTree::itemSelected(KSLTreeItem* item, bool on)
{
    keepSelectionBefore();
    if (on) {
        m_selected.insert(item->getPath());
        m_unselected->remove(item->getPath());
        m_lastSelected = item->getPath();
    } else {
        m_unselected->insert(item);
        m_selected.erase(item->getPath());
        m_lastSelected.clear();
    }
}

// The selected set holds items the view shows selected: an item that is not
// (a new one, for one) is not looked for there. During an insertion batch a
// new item's path joins the unselected set when the item joins the tree, if
// it can be selected then: a row made unselectable at once is not entered
// and taken out again.
void KSLObjectTree::addSelectable(KSLTreeItem* item, bool on)
{
    const bool heldBack = m_insertionBatches > 0 && !item->treeWidget();
    const bool heldLast = heldBack && !m_unselectedLater.empty() && m_unselectedLater.back() == item;
    if (on) {
        if (!heldBack)
            m_unselected->insert(item);
        else if (!heldLast)
            m_unselectedLater.push_back(item);
        return;
    }
    if (heldLast)
        m_unselectedLater.pop_back(); // a row made unselectable as it is made takes no room in the set
    else
        m_unselected->remove(item->getPath());
    if (item->isSelected()) {
        keepSelectionBefore();
        m_selected.erase(item->getPath());
    }
    if (m_lastSelected == item->getPath())
        m_lastSelected.clear();
}

// The view reports each change before the items' signal: the selected set
// follows what changed, not the whole selection, unless a row of the change
// is one whose path is unknown.
void KSLObjectTree::itemsSelected()
{
    if (std::exchange(m_selectionFollowed, false))
        return;
    std::set<QString> leaving;
    leaving.swap(m_selected);
    keepSelectionBefore(&leaving);
    for (QTreeWidgetItem* item : selectedItems()) {
        if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item))
            m_selected.insert(treeItem->getPath());
    }
}

// As selectedItems(), hidden rows and rows that cannot be selected are no
// selected items, though a range may span them. An item on its way
// out (it is a tree item no more) was forgotten when deleteItem took it.
//
// Siblings come in their rows' order, which is mostly their texts' order
// too, or nearly (b1, b10, b11 ... b2): each new path is offered the place
// after the one before it, where the set takes it without a search.
bool KSLObjectTree::followSelection(const QItemSelection& ranges, bool on)
{
    if (!ranges.isEmpty())
        keepSelectionBefore();
    auto next = m_selected.end();
    for (const QItemSelectionRange& range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            QTreeWidgetItem* item = itemFromIndex(model()->index(row, 0, range.parent()));
            if (!item)
                return false;
            if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item)) {
                const Qt::ItemFlags selectable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
                if (!on)
                    m_selected.erase(treeItem->getPath());
                else if (!item->isHidden() && (item->flags() & selectable) == selectable)
                    next = std::next(m_selected.insert(next, treeItem->getPath()));
                continue;
            }
            bool leaving = false;
            for (const QTreeWidgetItem* above = item; above && !leaving; above = above->parent())
                leaving = above == m_deleting;
            if (!leaving)
                return false;
        }
    }
    return true;
}

// A change that takes out most of the selection leaves less to read again
// than to take out: the set is then rebuilt.
void KSLObjectTree::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    std::size_t leaving = 0;
    for (const QItemSelectionRange& range : deselected)
        leaving += static_cast<std::size_t>(range.height());
    m_selectionFollowed = leaving <= m_selected.size() / 2 && followSelection(deselected, false)
                          && followSelection(selected, true);
    QTreeWidget::selectionChanged(selected, deselected);
    m_selectionChanged = true;
}

void KSLObjectTree::clearSelection()
{
    QTreeWidget::clearSelection();
    const std::set<QString> stillSelected = m_selected; // setSelected(false) changes the set
    for (const QString& path : stillSelected) {
        if (KSLTreeItem* item = find(path, true))
            item->setSelected(false);
    }
    if (!stillSelected.empty())
        emit itemSelectionChanged();
}

void KSLObjectTree::registerSelectionSentry(TreeSelectionSentry* sentry)
{
    if (m_sentry)
        return; // only the outermost guard counts
    m_selectionChanged = false;
    m_sentry = sentry;
    m_sentrySelection = selectedItems();
}

void KSLObjectTree::deregisterSelectionSentry(TreeSelectionSentry* sentry)
{
    if (sentry != m_sentry)
        return;
    m_sentry = nullptr;
    const QList<QTreeWidgetItem*> saved = std::exchange(m_sentrySelection, {});
    if (!m_selectionChanged)
        return;
    clearSelection();
    QList<QTreeWidgetItem*> inView;
    for (QTreeWidgetItem* item : saved) {
        if (item->treeWidget())
            inView << item;
    }
    selectThroughView(inView, true);
}

void KSLObjectTree::recursivelyOpenOrClose(KSLTreeItem* item, bool open)
{
    for (QTreeWidgetItem* node = item; node; node = node->parent())
        node->setExpanded(open);
}

void KSLObjectTree::dirtyTree()
{
    viewport()->update();
}

void KSLObjectTree::lazyAddChildren(KSLTreeItem* item)
{
    if (!m_lazyAdder)
        return;
    const ColumnFitBatch batch(this);
    m_lazyAdder->lazyAddItemChildren(item);
}

void KSLObjectTree::lazyUpdateItem(KSLTreeItem* item)
{
    if (m_lazyAdder)
        m_lazyAdder->lazyUpdateItem(item);
}

bool KSLObjectTree::ignoreItemChangedSignal(bool ignore)
{
    return std::exchange(m_ignoreItemChanged, ignore);
}

void KSLObjectTree::itemToggled(QTreeWidgetItem* item, int)
{
    if (m_ignoreItemChanged)
        return;
    if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item))
        treeItem->stateChange(item->checkState(m_nameColumn) == Qt::Checked);
}

void KSLObjectTree::emitStateChange(KSLTreeItem* item)
{
    emit stateChanged(item);
}

void KSLObjectTree::addChild(KSLTreeItem* item)
{
    addTopLevelItem(item);
}

void KSLObjectTree::insertChild(int index, KSLTreeItem* item)
{
    insertTopLevelItem(index, item);
}

QTreeWidgetItem* KSLObjectTree::takeChild(int index)
{
    return takeTopLevelItem(index);
}

int KSLObjectTree::rowOf(const QTreeWidgetItem* item) const
{
    // The model remembers each item's last row, so this is no list search.
    return item && item->treeWidget() == this ? indexFromItem(item).row() : -1;
}

void KSLObjectTree::renameItem(const QString& path, const QString& nameFormat, const NameValidatorIF* validator)
{
    if (m_selected.size() != 1)
        return;
    // One edit at a time: the open editor keeps its object and the user's typing.
    if (state() == EditingState)
        return;
    KSLTreeItem* item = find(*m_selected.begin(), true);
    if (!item)
        return;
    const KSLPath selectedPath = pathOf(item->getPath());
    // A singleton is known by its type alone: it has no name to change.
    if (selectedPath.isSingleton() || pathOf(path).isSingleton())
        return;
    m_renameType = textOf(selectedPath.getLastType());
    m_renameValidator = validator;
    m_renamePath = path;
    m_delegate->setNameFormat(nameFormat);

    // Only the edit needs the flag; quietly, as a flag change is no user's toggle.
    const bool ignored = ignoreItemChangedSignal(true);
    const Qt::ItemFlags flags = item->flags();
    item->setFlags(flags | Qt::ItemIsEditable);
    m_renameOpen = true;
    editItem(item, m_nameColumn);
    item->setFlags(flags);
    ignoreItemChangedSignal(ignored);
}

void KSLObjectTree::setAlteredName(const QString& name)
{
    m_alteredName = name;
}

// Return and the focus loss that closing brings both end the edit; it is judged once.
void KSLObjectTree::editorClosed()
{
    if (!std::exchange(m_renameOpen, false))
        return;
    const QString name = m_alteredName.trimmed();
    if (name.isEmpty() || name == renamedName())
        return;
    // Return keeps the editor open on such a text; the focus leaving it
    // drops what deleting left behind, which is no name.
    if (!m_delegate->fitsNameFormat(name))
        return;
    if (NameTypeDialog::refuseTypeName(name, m_renameType, this))
        return;
    if (checkAlteredName(name)) {
        emit itemRenamed(textOf(pathOf(m_renamePath).getFullPath()), name);
        return;
    }
    QMessageBox::critical(this, QUserMsg("Error"),
                          QUserMsg("Object '%1' already exists\nor it is a reserved name.\nPlease use a different name.")
                              .arg(name.toStdString()),
                          QMessageBox::Ok);
}

bool KSLObjectTree::checkAlteredName(const QString& name) const
{
    if (name.isEmpty() || name == renamedName())
        return false;
    if (!m_renameValidator)
        return true;
    const FullNameValidator validator(m_renameValidator, textOf(pathOf(m_renamePath).getParentPath()), QString());
    return validator.isObjectNameAvailable(name, m_renameType);
}

QString KSLObjectTree::renamedName() const
{
    return textOf(pathOf(m_renamePath).getLastName());
}

bool KSLObjectTree::endsRename(const QString& text) const
{
    const QString name = text.trimmed();
    return name.isEmpty() || name == renamedName() || m_delegate->fitsNameFormat(name);
}

QTreeWidgetItem* KSLObjectTree::firstItem() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

QTreeWidgetItem* KSLObjectTree::lastItem() const
{
    QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    while (item && item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

} // namespace zel
