#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <functional>

class QWidget;

namespace zel {

// For an application's own row that judges the text typed into its field
// where the user ends the edit (Tab, Return, a click elsewhere): its refusal,
// told as the library's rows tell theirs. tell (the row's message box) runs
// once the event that ended the edit is handled and the mouse button is up,
// one message at a time, and the focus then goes back to the field; a click
// whose button drops the text (Cancel, Reset, Defaults), another page or
// another object shown meanwhile leave it untold.
ZELGUIAPPLICATION_EXPORT void tellRefusedEdit(QWidget& field, std::function<void()> tell);

} // namespace zel
