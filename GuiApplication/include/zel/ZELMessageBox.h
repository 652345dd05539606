#pragma once

#include <zel/ZELMessageDialog.h>

namespace zel {

// A message window with one OK button.
class ZELGUIAPPLICATION_EXPORT ZELMessageBox : public ZELMessageDialog
{
    Q_OBJECT

public:
    ZELMessageBox(QWidget* parent, const char* name, bool modal = false, Qt::WindowFlags flags = {});

    // Shows a box named "message box" and waits until it is closed.
    static void displayMessage(QWidget* parent, const QString& title, const QString& text, errorType type);
    static void displayMessage(QWidget* parent, const std::string& title, const std::string& text,
                               errorType type);
};

} // namespace zel
