#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QTreeWidget>
#include <QVector>

class ListWidgetItem;

// A multi-column tree widget used as a flat list: it keeps one text alignment
// per column for the rows made for it, and reports right clicks and the
// Delete key as signals instead of acting on them.
class ZELGUIAPPLICATION_EXPORT ListWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListWidget(QWidget* parent);

    // Applies to rows made or assimilated afterwards; existing rows keep theirs.
    void setColumnAlignment(int column, Qt::AlignmentFlag alignment);
    void assimilateItem(ListWidgetItem* item); // gives the row the alignments set so far
    using QTreeView::scrollTo; // the index form stays callable beside the row form
    void scrollTo(QTreeWidgetItem* item);
    QTreeWidgetItem* selectedItem() const; // the first selected row, or null

Q_SIGNALS:
    void rightClicked(QTreeWidgetItem* item, const QPoint& pos); // item: null over empty space; pos: viewport
    void deletePressed(); // whatever modifiers are held

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QVector<int> m_alignments; // per column; -1: none set
};
