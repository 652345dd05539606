#pragma once

#include <QList>

#include <zel/ZELGuiApplicationExport.h>

class QWidget;

namespace zel {
namespace TabChain {

// The widgets under root that Tab can reach, in the order the layouts show
// them: rows top to bottom, each row left to right, stacked and tabbed pages
// in their index order. A child outside any layout (a group's title check box
// or roll button) takes its place by where it is shown; while it is hidden,
// it comes before its parent's laid-out widgets. A widget that lays out others
// is a stop before them if it takes Tab itself (a checkable group box). Other
// windows (pop-ups, dialogs) are left out.
ZELGUIAPPLICATION_TEST_EXPORT QList<QWidget*> shownOrder(QWidget* root);

// Puts each widget right after the one before it in the focus chain; the
// first keeps its place, so what followed it now follows the last.
ZELGUIAPPLICATION_TEST_EXPORT void link(const QList<QWidget*>& widgets);

// Tab and Shift+Tab then walk root's widgets in the order shown, as one part
// of the window: Tab from root's last stop goes on to what follows root in
// the window's focus chain, Shift+Tab from its first stop to what comes
// before root. The widgets that hand their focus to one of root's stops (a
// row to its input) move with that stop, and the scroll areas root shows its
// widgets in are no Tab stops of their own.
ZELGUIAPPLICATION_TEST_EXPORT void follow(QWidget* root);

} // namespace TabChain
} // namespace zel
