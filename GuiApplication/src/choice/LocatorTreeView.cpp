/*
 * Walks the item model from the top down just before the tree is shown and applies each row's own
 * sort and expand flags. A row added while the tree is visible is arranged at the next show.
 */
#include "LocatorTreeView.h"

#include <zel/LocatorSelectionDialogItem.h>

#include <QStandardItemModel>

namespace {

void arrange(QTreeView* view, QStandardItem* item)
{
    auto* row = dynamic_cast<LocatorSelectionDialogItem*>(item);
    if (!row || !row->hasChildren())
        return; // rows of other classes and all below them are left alone
    if (row->displaySorted())
        row->sortChildren(0, Qt::AscendingOrder);
    // This collapses as well as expands, so a row the user opened or closed goes back to its flag
    // at the next show.
    view->setExpanded(row->index(), row->expand());
    for (int child = 0; child < row->rowCount(); ++child)
        arrange(view, row->child(child, 0));
}

} // namespace

LocatorTreeView::LocatorTreeView(QWidget* parent)
    : QTreeView(parent)
{
}

void LocatorTreeView::showEvent(QShowEvent* event)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(this->model())) {
        for (int row = 0; row < model->rowCount(); ++row)
            arrange(this, model->item(row, 0));
    }
    QTreeView::showEvent(event);
}
