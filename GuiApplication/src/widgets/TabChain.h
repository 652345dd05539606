#pragma once

#include <QList>

class QWidget;

namespace zel {
namespace TabChain {

// The widgets under root that Tab can reach, in the order the layouts show
// them: rows top to bottom, each row left to right, stacked and tabbed pages
// in their index order. Children outside any layout (a group box's title
// check box) come before their parent's laid-out widgets. Other windows
// (pop-ups, dialogs) are left out.
QList<QWidget*> shownOrder(QWidget* root);

// Puts each widget right after the one before it in the focus chain; the
// first keeps its place, so what followed it now follows the last.
void link(const QList<QWidget*>& widgets);

// Tab and Shift+Tab then walk root's widgets in the order shown.
void follow(QWidget* root);

} // namespace TabChain
} // namespace zel
