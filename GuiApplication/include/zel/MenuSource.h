#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <string>
#include <vector>

namespace zel {

class TreeActionContainer;

// Supplied by the applications: puts the actions, sub-menus and separators of
// a named menu for a selection into a container, in display order. The tree
// view's context menu has the empty name; extra comes empty and is not read.
class ZELGUIAPPLICATION_EXPORT MenuSource
{
public:
    virtual ~MenuSource() = default;

    virtual void fill(TreeActionContainer* container, const std::string& menuName,
                      const std::vector<KSLPath>& selection, std::vector<KSLPath>& extra) = 0;
};

} // namespace zel
