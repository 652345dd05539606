#include <zel/PathContextAction.h>

#include <zel/Error.h>
#include <zel/KSLValueRefusal.h>

#include <QString>

namespace zel {

bool runForUser(PathContextAction& action, const std::vector<KSLPath>& selection, QWidget* parent)
{
    try {
        action.run(selection, parent);
    } catch (const data::refusedValue& refusal) {
        // The actions refuse what they cannot send before they change anything:
        // a writer's refusal is their fault.
        reportUncheckedKSL(QStringLiteral("PathContextAction::run"), QString::fromStdString(refusal.text()));
        return false;
    }
    return true;
}

} // namespace zel
