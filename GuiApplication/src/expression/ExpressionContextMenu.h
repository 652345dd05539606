#pragma once

#include <functional>

class IExpressionPopupEditor;
class QMenu;
class QPoint;
class QWidget;

namespace ExpressionContextMenu {

// Runs an expression editor's context menu at the screen position: the
// registered pop-up provider's vocabulary menus, a separator and the standard
// editing menu as "Edit", with the editor registered as the insertion target
// while it runs; without a provider the standard menu alone. execPopup runs a
// menu modally, announcing it.
void run(QWidget* editor, IExpressionPopupEditor* target, QMenu* standardMenu, const QPoint& globalPos,
         const std::function<void(QMenu*, const QPoint&)>& execPopup);

} // namespace ExpressionContextMenu
