#pragma once

#include <zel/ErrorType.h>

#include <QString>

// The message dialogs live above the foundation: they register here, when the
// library loads, how a message box and a debug-error box are shown, so the
// message handler and the engine link can show them without including them.
namespace zel::MessageBoxes {

struct Presenter {
    void (*messageBox)(const QString& title, const QString& text, errorType type) = nullptr;
    // Abort in the debug-error box throws ExpectException to the caller.
    void (*debugError)(const QString& title, const QString& text) = nullptr;
};

void setPresenter(const Presenter& presenter);

// Modal; without a registered presenter the text goes to standard error.
void showMessageBox(const QString& title, const QString& text, errorType type);
void showDebugError(const QString& title, const QString& text);

} // namespace zel::MessageBoxes
