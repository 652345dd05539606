/*
 * Fills a toolbar from the tree's own menu source, brings its buttons in line with the current
 * selection, and can lay tree and toolbar out in one row.
 */
#include "DemoTreeToolbar.h"

#include "DemoTreeMenuSource.h"
#include "ObjectTreeView.h"

#include <QHBoxLayout>

DemoTreeToolbar::DemoTreeToolbar(ObjectTreeView* tree, QWidget* parent)
    : zel::TreeToolbar(tree, nullptr, parent, "treeToolbar")
{
    fillFromSource(DemoTreeMenuSource::c_toolbarMenu, tree->menuSource());
    onTreeViewSelectionChange(tree, tree->getSelected()); // the tree may have selected before
}

QWidget* DemoTreeToolbar::besideTree(ObjectTreeView* tree, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The row becomes parent of both, so deleting it deletes the tree too.
    tree->setParent(row);
    layout->addWidget(tree, 1);
    layout->addWidget(new DemoTreeToolbar(tree, row));
    return row;
}
