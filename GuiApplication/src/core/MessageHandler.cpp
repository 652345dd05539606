/*
 * Shows messages in a box or on standard error, and marks a running action with the wait cursor
 * and a status text. The QString overloads of displayMessage() follow m_messageBoxVisible, while
 * the std::string overload goes straight to showBox(). showBox() settles title and type and hands
 * over to MessageBoxes, which in turn prints when no presenter is registered.
 */
#include <zel/MessageHandler.h>

#include "core/MessageBoxes.h"

#include <zel/MainWindowServices.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QApplication>

#include <iostream>

MessageHandler* MessageHandler::m_instance = nullptr;

MessageHandler* MessageHandler::instance()
{
    if (!m_instance)
        m_instance = new MessageHandler;
    return m_instance;
}

void MessageHandler::displayMessage(const QString& text, const QString& severity, const QString& title)
{
    if (m_messageBoxVisible) {
        showBox(text, severity, title);
        return;
    }
    // On this route the title is not printed, and an empty severity leaves out the prefix: "ERROR"
    // and "no file" give "ERROR: no file".
    if (!severity.isEmpty())
        std::cerr << zel::MakeStdString(severity) << ": ";
    std::cerr << zel::MakeStdString(text) << std::endl;
}

void MessageHandler::displayMessage(const QStringList& lines, const QString& severity, const QString& title)
{
    displayMessage(QStringUtils::qStringListToQString(lines, QChar(0)), severity, title);
}

void MessageHandler::displayMessage(const std::string& text, Severity severity, const std::string& title)
{
    QString word;
    switch (severity) {
    case Fatal: word = QStringLiteral("FATAL"); break;
    case Error: word = QStringLiteral("ERROR"); break;
    case Warning: word = QStringLiteral("WARNING"); break;
    // Any value other than the three above is shown as information.
    default: word = QStringLiteral("INFORMATION"); break;
    }
    showBox(zel::MakeQString(text), word, zel::MakeQString(title));
}

void MessageHandler::showBox(const QString& text, const QString& severity, const QString& title)
{
    // The severity is a key that is compared untranslated. The title is translated each time a box
    // is shown, not when the static table is set up.
    struct Presentation {
        const char* severity;
        const char* title;
        zel::errorType type;
    };
    static const Presentation c_presentations[] = {
        {"INTERNAL", "Severe Error", zel::ErrorTypeFatal},
        {"FATAL", "Severe Error", zel::ErrorTypeFatal},
        {"ERROR", "Error", zel::ErrorTypeError},
        {"WARNING", "Warning", zel::ErrorTypeWarning},
        {"INFORMATION", "Advisory", zel::ErrorTypeInformation},
    };

    // A missing severity counts as an error, so its box gets the title "Error" and the error type.
    const QString word = severity.isEmpty() ? QStringLiteral("ERROR") : severity;
    // These defaults hold for a word that is not in the table: "NOTE" becomes its own title,
    // untranslated, with the information type. The comparison is exact, so "error" in lower case
    // is such a word too.
    QString defaultTitle = word;
    zel::errorType type = zel::ErrorTypeInformation;
    for (const Presentation& presentation : c_presentations) {
        if (word == QLatin1String(presentation.severity)) {
            defaultTitle = zel::QUserMsg(presentation.title);
            type = presentation.type;
            break;
        }
    }

    // A title given by the caller wins over the default, but the type still comes from the
    // severity.
    zel::MessageBoxes::showMessageBox(title.isEmpty() ? defaultTitle : title, text, type);
}

void MessageHandler::startAction(const QString& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Before the main window exists (start-up, tools without a window) only the cursor changes.
    if (MainWindowServices* window = MainWindowServices::instance())
        window->showStatusMessage(text, 6000);
}

void MessageHandler::changeAction(const QString& text)
{
    startAction(text);
}

void MessageHandler::stopAction()
{
    // Touches only the cursor; the status text is left to the window.
    QApplication::restoreOverrideCursor();
}
