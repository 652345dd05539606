// Registers the message dialogs as the boxes the foundation shows.
#include "core/MessageBoxes.h"

#include <zel/DebugErrorDialog.h>
#include <zel/ZELMessageBox.h>

namespace {

void showMessageBox(const QString& title, const QString& text, zel::errorType type)
{
    zel::ZELMessageBox box(nullptr, "ErrorMessage", true);
    box.setWindowTitle(title);
    box.setText(text);
    box.setType(type);
    box.exec();
}

// If the user aborts, exec() throws and the exception passes through here to the caller.
void showDebugError(const QString& title, const QString& text)
{
    zel::DebugErrorDialog dialog(nullptr, "expectation failed");
    dialog.setWindowTitle(title);
    dialog.setText(text);
    dialog.exec();
}

// Exists for its initialiser alone, which registers both functions during static initialisation
// without a call from elsewhere. The value is not read, hence the attribute.
[[maybe_unused]] const bool s_registered = [] {
    zel::MessageBoxes::setPresenter({&showMessageBox, &showDebugError});
    return true;
}();

} // namespace
