#include "trees/KSLTreeItemDelegate.h"

#include <zel/KSLObjectTree.h>

#include <algorithm>

namespace {
const int c_minimumRowHeight = 18;
} // namespace

KSLTreeItemDelegate::KSLTreeItemDelegate(zel::KSLObjectTree* tree)
    : QItemDelegate(tree)
{
}

QSize KSLTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), c_minimumRowHeight));
    return size;
}
