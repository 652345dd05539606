#include <zel/PathContextAction.h>

#include "core/KSLRefusalsTold.h"

namespace zel {

bool runForUser(PathContextAction& action, const std::vector<KSLPath>& selection, QWidget* parent)
{
    const unsigned refusalsBefore = kslRefusalsTold();
    action.run(selection, parent);
    // An action tells what it refuses itself, and sends nothing then.
    return kslRefusalsTold() == refusalsBefore;
}

} // namespace zel
