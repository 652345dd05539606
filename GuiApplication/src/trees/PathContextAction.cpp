#include <zel/PathContextAction.h>

#include <zel/Error.h>
#include <zel/KSLValueRefusal.h>

#include "core/KSLRefusalsTold.h"

#include <QString>

namespace zel {

bool runForUser(PathContextAction& action, const std::vector<KSLPath>& selection, QWidget* parent)
{
    const unsigned refusalsBefore = kslRefusalsTold();
    try {
        action.run(selection, parent);
        // An action tells what it refuses itself, and sends nothing then.
        return kslRefusalsTold() == refusalsBefore;
    } catch (const data::refusedValue& refusal) {
        // The actions refuse what they cannot send before they change anything:
        // a writer's refusal is their fault.
        reportUncheckedKSL(QStringLiteral("PathContextAction::run"), QString::fromStdString(refusal.text()));
        return false;
    }
}

} // namespace zel
