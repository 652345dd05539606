#pragma once

#include <zel/PathContextAction.h>

namespace zel {

// An action with an on/off state per selection; menus show it checkable.
class ZELGUIAPPLICATION_EXPORT ToggleablePathContextAction : public PathContextAction
{
public:
    virtual bool isOn(const std::vector<KSLPath>& selection) = 0;
};

} // namespace zel
