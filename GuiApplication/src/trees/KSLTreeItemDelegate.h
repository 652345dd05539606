#pragma once

#include <QItemDelegate>

namespace zel {
class KSLObjectTree;
}

// The item delegate of a KSL object tree: every row at least 18 pixels high.
class KSLTreeItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit KSLTreeItemDelegate(zel::KSLObjectTree* tree);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
