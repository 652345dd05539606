// The object tree's searching and its answers to keys, the mouse, focus, tool tips and painting.
#include <zel/KSLObjectTree.h>

#include <zel/KSLTreeItem.h>
#include <zel/MainWindowServices.h>
#include <zel/Pattern.h>
#include <zel/QUserMsg.h>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <utility>
#include <vector>

namespace zel {

namespace {
const int c_noMatchMessageMs = 1000;

// Releases strictly inside these x ranges count 6 pixels further left.
bool inShiftedRange(int x)
{
    return (x > 54 && x < 60) || (x > 74 && x < 80) || (x > 94 && x < 100);
}
const int c_releaseShift = 6;

bool hasHiddenAncestor(const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        if (!ancestor->isExpanded() || !ancestor->treeWidget())
            return true;
    }
    return false;
}
} // namespace

// The ancestors of the start are offered at once: the walk is inside their
// subtrees already.
bool KSLObjectTree::search(const Pattern& pattern, SearchType type, QTreeWidgetItem* start)
{
    clearSelection();
    if (start && start->treeWidget() != this)
        start = nullptr; // the walk would never come back to it
    if (start && type == Backward) {
        std::vector<QTreeWidgetItem*> above;
        for (QTreeWidgetItem* ancestor = start->parent(); ancestor; ancestor = ancestor->parent())
            above.push_back(ancestor);
        for (auto ancestor = above.rbegin(); ancestor != above.rend(); ++ancestor)
            offerRows(*ancestor, pattern);
    }
    QTreeWidgetItem* first = start ? start : type == Forward ? firstItem() : lastItemOffered(pattern);
    if (first) {
        // The iterator walks every item depth first, collapsed branches included.
        QTreeWidgetItemIterator it(first);
        QString label; // the objects' labels, made one after the other in its room
        QString text;
        do {
            QTreeWidgetItem* item = *it;
            const auto* treeItem = m_nameColumn == 0 ? dynamic_cast<const KSLTreeItem*>(item) : nullptr;
            const bool made = treeItem && treeItem->writeLabel(label);
            if (!made)
                text = item->text(m_nameColumn);
            if (pattern.match(QStringView(made ? label : text).trimmed())) {
                scrollToItem(item);
                setCurrentItem(item, m_nameColumn, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
            stepSearch(it, pattern, type);
            if (!*it) // wrap around
                it = type == Forward ? QTreeWidgetItemIterator(this) : QTreeWidgetItemIterator(lastItemOffered(pattern));
        } while (*it != first);
    }
    if (MainWindowServices* window = MainWindowServices::instance())
        window->showStatusMessage(QUserMsg("No match found"), c_noMatchMessageMs);
    return false;
}

QTreeWidgetItem* KSLObjectTree::searchNeighbour(QTreeWidgetItem* item, const Pattern& pattern, SearchType type)
{
    if (!item || item->treeWidget() != this)
        return nullptr;
    QTreeWidgetItemIterator it(item);
    stepSearch(it, pattern, type);
    return *it;
}

// Forward, the walk offers each item before it steps below it, and rows
// made then are the item's first children, where the step goes. Backward,
// it steps into a subtree at its last leaf: the items along the way down are
// offered, and where rows were made, the walk goes on at the subtree's last
// leaf as it is now, the iterator's rows having moved.
void KSLObjectTree::stepSearch(QTreeWidgetItemIterator& it, const Pattern& pattern, SearchType type)
{
    QTreeWidgetItem* item = *it;
    if (type == Forward) {
        offerRows(item, pattern);
        ++it;
        return;
    }
    --it;
    QTreeWidgetItem* landed = *it;
    if (!landed || landed == item->parent())
        return;
    std::vector<QTreeWidgetItem*> entered; // from the leaf up to the item's previous sibling
    for (QTreeWidgetItem* node = landed;; node = node->parent()) {
        entered.push_back(node);
        if (node->parent() == item->parent())
            break;
    }
    bool made = false;
    for (auto node = entered.rbegin(); node != entered.rend(); ++node) {
        const int children = (*node)->childCount();
        offerRows(*node, pattern);
        made = made || (*node)->childCount() != children;
    }
    if (made)
        it = QTreeWidgetItemIterator(lastLeafBelow(landed, pattern));
}

void KSLObjectTree::offerRows(QTreeWidgetItem* item, const Pattern& pattern)
{
    if (!m_lazyAdder)
        return;
    if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item))
        m_lazyAdder->lazyAddMatchingRows(treeItem, pattern);
}

QTreeWidgetItem* KSLObjectTree::lastLeafBelow(QTreeWidgetItem* item, const Pattern& pattern)
{
    while (item->childCount() > 0) {
        item = item->child(item->childCount() - 1);
        offerRows(item, pattern);
    }
    return item;
}

QTreeWidgetItem* KSLObjectTree::lastItemOffered(const Pattern& pattern)
{
    if (topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* top = topLevelItem(topLevelItemCount() - 1);
    offerRows(top, pattern);
    return lastLeafBelow(top, pattern);
}

void KSLObjectTree::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->accept();
        openMenuForCurrentItem();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit returnPressed(currentItem());
        break;
    case Qt::Key_Delete:
        emit deletePressed();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) {
            QTreeWidget::keyPressEvent(event);
            return;
        }
        event->key() == Qt::Key_Up ? emit moveUpPressed() : emit moveDownPressed();
        break;
    default:
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The window system's keyboard request (the Menu key under X11) comes
// before the key itself, which then goes to the open menu.
void KSLObjectTree::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    openMenuForCurrentItem();
}

// The menu a right click on the current item would open, at its row: the
// item is selected as that click would select it.
void KSLObjectTree::openMenuForCurrentItem()
{
    QTreeWidgetItem* item = currentItem();
    QPoint at(0, 0);
    if (item) {
        if (!item->isSelected())
            setCurrentItem(item, m_nameColumn, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollToItem(item);
        const QRect row = visualItemRect(item);
        at = QPoint(row.left(), row.center().y());
    }
    emit rightButtonClicked(item, viewport()->mapToGlobal(at), 0);
}

void KSLObjectTree::mousePressEvent(QMouseEvent* event)
{
    m_branchToggled = false;
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(itemAt(event->pos()), event->globalPos(), 0);
}

KSLObjectTree::SelectionBefore::SelectionBefore(KSLObjectTree* tree)
    : m_tree(tree)
    , m_outer(tree->m_selectionBefore)
{
    tree->m_selectionBefore = this;
}

KSLObjectTree::SelectionBefore::~SelectionBefore()
{
    m_tree->m_selectionBefore = m_outer;
}

bool KSLObjectTree::SelectionBefore::differs() const
{
    return m_kept && m_paths != m_tree->m_selected;
}

// Every event under way that has not kept the set yet keeps it now; the
// first takes the leaving contents over, the others copy them.
void KSLObjectTree::keepSelectionBefore(std::set<QString>* leaving)
{
    const std::set<QString>* kept = nullptr;
    for (SelectionBefore* before = m_selectionBefore; before; before = before->m_outer) {
        if (before->m_kept)
            continue;
        before->m_kept = true;
        if (kept)
            before->m_paths = *kept;
        else if (leaving)
            before->m_paths = std::move(*leaving);
        else
            before->m_paths = m_selected;
        kept = &before->m_paths;
    }
}

// A click that opens or closes a branch never loses the selection made before
// it. A release that replaces a large selection hands the old set over
// instead of copying it.
void KSLObjectTree::mouseReleaseEvent(QMouseEvent* event)
{
    const SelectionBefore before(this);
    handleRelease(event);
    if (m_branchToggled && before.differs())
        restoreSelection(before.paths());
    m_branchToggled = false;
}

void KSLObjectTree::handleRelease(QMouseEvent* event)
{
    if (!inShiftedRange(event->pos().x())) {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF shift(c_releaseShift, 0);
    QMouseEvent shifted(event->type(), event->localPos() - shift, event->windowPos() - shift,
                        event->screenPos() - shift, event->button(), event->buttons(), event->modifiers());
    QTreeWidget::mouseReleaseEvent(&shifted);
    event->setAccepted(shifted.isAccepted());
}

void KSLObjectTree::restoreSelection(const std::set<QString>& paths)
{
    for (const QString& path : paths) {
        if (KSLTreeItem* item = find(path, true))
            item->setSelected(true);
    }
    emit itemSelectionChanged();
}

void KSLObjectTree::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton) { // hovering selects nothing
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    const SelectionBefore before(this);
    QTreeWidget::mouseMoveEvent(event);
    if (before.differs())
        deselectHidden(before.paths());
}

// Dragging a selection never selects items hidden in collapsed branches.
void KSLObjectTree::deselectHidden(const std::set<QString>& before)
{
    const std::set<QString> after = m_selected;
    bool deselected = false;
    for (const QString& path : after) {
        if (before.count(path))
            continue;
        KSLTreeItem* item = find(path, false);
        if (item && hasHiddenAncestor(item)) {
            item->setSelected(false);
            deselected = true;
        }
    }
    if (deselected)
        emit itemSelectionChanged();
}

void KSLObjectTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    if (item->isExpanded())
        item->setExpanded(false);
    else if (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
        item->setExpanded(true); // a lazily filled item gets its children on opening
}

void KSLObjectTree::handleOnItem(QTreeWidgetItem* item)
{
    if (auto* treeItem = dynamic_cast<KSLTreeItem*>(item))
        emit mouseOverObject(treeItem->getPath());
    else
        emit mouseOverNothing();
}

void KSLObjectTree::handleOffItem()
{
    emit mouseOverNothing();
}

void KSLObjectTree::leaveEvent(QEvent* event)
{
    emit mouseOverNothing();
    QTreeWidget::leaveEvent(event);
}

void KSLObjectTree::focusInEvent(QFocusEvent* event)
{
    emit focusChanged(true);
    QTreeWidget::focusInEvent(event);
}

void KSLObjectTree::focusOutEvent(QFocusEvent* event)
{
    emit focusChanged(false);
    QTreeWidget::focusOutEvent(event);
}

// Tool tips reach the viewport; an item's own message takes the place of the view's tip.
bool KSLObjectTree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        auto* item = dynamic_cast<KSLTreeItem*>(itemAt(help->pos()));
        if (item && !item->getToolTipMsg().isEmpty()) {
            QToolTip::showText(help->globalPos(), item->getToolTipMsg(), viewport(), visualItemRect(item));
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

// Measuring a column lays out the view's pending rows first: measured after
// every change, rows added one by one would cost the square of their number.
// Lazy updates during a paint must not relayout the view at all.
void KSLObjectTree::columnTextChanged(int column)
{
    if (column < 0 || column > 1)
        return;
    if (m_painting || m_columnFitBatches > 0)
        m_resizePending[column] = true;
    else
        resizeColumnToContents(column);
}

void KSLObjectTree::beginColumnFitBatch()
{
    ++m_columnFitBatches;
}

void KSLObjectTree::endColumnFitBatch()
{
    if (--m_columnFitBatches == 0)
        fitPendingColumns();
}

// A batch that ends during a paint leaves its columns to the paint's end.
void KSLObjectTree::fitPendingColumns()
{
    if (m_painting || m_columnFitBatches > 0)
        return;
    for (int column : {m_nameColumn, m_valueColumn}) {
        if (std::exchange(m_resizePending[column], false))
            resizeColumnToContents(column);
    }
}

void KSLObjectTree::paintEvent(QPaintEvent* event)
{
    m_painting = true;
    QTreeWidget::paintEvent(event);
    m_painting = false;
    fitPendingColumns();
}

void KSLObjectTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_lazyAdder) {
        if (auto* item = dynamic_cast<KSLTreeItem*>(itemFromIndex(index)))
            m_lazyAdder->lazyUpdateItem(item);
    }
    QTreeWidget::drawRow(painter, option, index);
}

void KSLObjectTree::branchToggled(QTreeWidgetItem*)
{
    m_branchToggled = true;
}

} // namespace zel
