/*
 * A tree widget that keeps one alignment per column and reports the Delete key and context menu
 * requests as signals. Alignments are only stored when set; assimilateItem copies them to an item,
 * so rows assimilated earlier keep what they had.
 */
#include <zel/ListWidget.h>

#include <zel/ListWidgetItem.h>

#include <QContextMenuEvent>
#include <QKeyEvent>

ListWidget::ListWidget(QWidget* parent)
    : QTreeWidget(parent)
{
}

void ListWidget::setColumnAlignment(int column, Qt::AlignmentFlag alignment)
{
    if (column < 0)
        return;
    // Fills the gap with -1, which assimilateItem skips as not set. With one entry stored, column
    // 3 inserts three more, making four.
    if (column >= m_alignments.size())
        m_alignments.insert(m_alignments.size(), column + 1 - m_alignments.size(), -1);
    m_alignments[column] = alignment;
}

void ListWidget::assimilateItem(ListWidgetItem* item)
{
    if (!item)
        return;
    const int columns = qMin(columnCount(), m_alignments.size());
    for (int column = 0; column < columns; ++column) {
        if (m_alignments.at(column) > 0)
            item->setTextAlignment(column, m_alignments.at(column));
    }
}

void ListWidget::scrollTo(QTreeWidgetItem* item)
{
    scrollToItem(item, QAbstractItemView::EnsureVisible);
}

QTreeWidgetItem* ListWidget::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// The signal carries a null item when the point lies on no row, so receivers have to check it.
void ListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is relative to the viewport, as itemAt expects.
    emit rightClicked(itemAt(event->pos()), event->pos());
    event->accept();
}
