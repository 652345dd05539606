/*
 * Routes message boxes and debug-error boxes to functions registered at run time. Each function is
 * tested by itself, so one can be registered without the other; whichever is missing is replaced
 * by a line on standard error.
 */
#include "core/MessageBoxes.h"

#include <zel/StringConversions.h>

#include <iostream>

namespace zel::MessageBoxes {

namespace {
// A function-local static: the dialogs register from their own static initialiser.
Presenter& registered()
{
    static Presenter presenter;
    return presenter;
}

void printMessage(const QString& title, const QString& text)
{
    std::cerr << MakeStdString(title) << ": " << MakeStdString(text) << std::endl;
}
} // namespace

void setPresenter(const Presenter& presenter)
{
    // Replaces both functions at once: a null member brings back printing for its kind of message.
    registered() = presenter;
}

void showMessageBox(const QString& title, const QString& text, errorType type)
{
    if (registered().messageBox)
        registered().messageBox(title, text, type);
    else
        printMessage(title, text);
}

void showDebugError(const QString& title, const QString& text)
{
    if (registered().debugError)
        registered().debugError(title, text);
    else
        printMessage(title, text);
}

} // namespace zel::MessageBoxes
