#pragma once

#include <zel/TreeToolbar.h>

class ObjectTreeView;

// The column of buttons beside the object tree: the entries the tree's menu
// source gives its toolbar, each enabled for the objects selected in the tree
// and run on them.
class DemoTreeToolbar : public zel::TreeToolbar
{
    Q_OBJECT

public:
    DemoTreeToolbar(ObjectTreeView* tree, QWidget* parent);

    // The tree and its toolbar side by side in a new widget under parent.
    static QWidget* besideTree(ObjectTreeView* tree, QWidget* parent);
};
