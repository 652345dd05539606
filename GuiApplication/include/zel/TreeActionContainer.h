#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QIcon>

#include <string>
#include <vector>

namespace zel {

class PathContextAction;

// What a menu source fills: a tree menu or a tree toolbar.
class ZELGUIAPPLICATION_EXPORT TreeActionContainer
{
public:
    virtual ~TreeActionContainer() = default;

    // In a menu the name is the entry's text and the tip is not shown; in a
    // toolbar the name is the button's key and the tip its tool tip.
    virtual void addAction(const std::string& name, QIcon icon, const std::string& tip,
                           refcnt_ptr<PathContextAction> action) = 0;
    // A nested menu showing text and icon, filled from the same source with
    // subMenuName and selection when it is shown; further is not read here.
    virtual void addSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                            const std::string& further, const std::vector<KSLPath>& selection) = 0;
    virtual void addSeparator() = 0;
    // Whether the entry for the action is checked; false when there is none.
    virtual bool isToggleableActionOn(PathContextAction* action) = 0;
    virtual void setToggleableActionOn(refcnt_ptr<PathContextAction> action, bool on) = 0;
};

} // namespace zel
