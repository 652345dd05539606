#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <vector>

class QWidget;

namespace zel {

// An action on a selection of object paths, offered by tree menus, toolbars
// and tree views. Actions are shared through refcnt_ptr handles; the last
// handle deletes the action.
class ZELGUIAPPLICATION_EXPORT PathContextAction
{
public:
    virtual ~PathContextAction() = default;

    // Whether the action can run on the selection (enables its menu entry or button).
    virtual bool isApplicable(const std::vector<KSLPath>& selection) = 0;
    // Carries the action out; dialogs open over parent.
    virtual void run(const std::vector<KSLPath>& selection, QWidget* parent) = 0;
};

// Runs the action on the selection as the user asked for it. An action
// refuses what its command cannot carry (a name the engine brought holding a
// line break, say) itself (zel::showKSLRefusal) before it changes anything;
// the writers take only made values, so nothing is thrown for it. Answers
// false when the action told a refusal, true when it ran to its end.
ZELGUIAPPLICATION_EXPORT bool runForUser(PathContextAction& action, const std::vector<KSLPath>& selection,
                                         QWidget* parent);

} // namespace zel
