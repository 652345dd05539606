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
        showKSLRefusal(QString::fromStdString(refusal.text()));
        return false;
    }
    return true;
}

} // namespace zel
