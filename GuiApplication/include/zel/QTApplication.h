#pragma once

#include <zel/BasicApplication.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QStringList>

class QApplication;

namespace zel {

// Base of every application object of the family: starts Qt with the
// library's message handling around the application's body, loads
// translations, and reports unexpected errors in the fatal dialog.
class ZELGUIAPPLICATION_EXPORT QTApplication : public BasicApplication
{
public:
    QTApplication() = default;

    const char* debugSleepEnvVar() override;

    // Installs the message handler, creates the QApplication, runs the body and
    // returns its exit code. An error that escapes an event handler is reported
    // through unexpectedError, once, and ends the application with a non-zero
    // code at whatever stage it is: the event loops running then end (modal
    // boxes' too), and so does every one that starts afterwards, the main loop
    // included when the report came before it ran.
    int exec(int argc, char** argv) override;

    void unexpectedError(const std::string& text) override;

    // Requires the given translation packages and then the framework's own,
    // and installs Qt's own translation for the translation manager's locale.
    // The application argument is not used.
    void initInternationalization(QApplication* application, const QStringList& packages);
};

} // namespace zel
