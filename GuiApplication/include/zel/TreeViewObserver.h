#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <vector>

class TreeView;

namespace zel {

// Told of a tree view's selection changes and of its destruction.
class ZELGUIAPPLICATION_EXPORT TreeViewObserver
{
public:
    virtual ~TreeViewObserver() = default;

    virtual void onTreeViewSelectionChange(const TreeView* origin, const std::vector<KSLPath>& selection) = 0;
    // Called from the view's destructor: the view can no longer be asked anything.
    virtual void onTreeViewDestroyed(const TreeView* origin) = 0;
};

} // namespace zel
