#pragma once

#include <zel/MessageDisplayItf.h>
#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QObject>
#include <QStringList>

// The process-wide display of messages to the user: modal message boxes, or
// lines on standard error while boxes are switched off.
class ZELGUIAPPLICATION_EXPORT MessageHandler : public QObject, public zel::MessageDisplayItf, zel::NonCopyable
{
    Q_OBJECT

public:
    static MessageHandler* instance();

    // Severity is one of "INTERNAL", "FATAL", "ERROR" (the default for an
    // empty one), "WARNING", "INFORMATION"; an empty title takes the severity's.
    void displayMessage(const QString& text, const QString& severity, const QString& title);
    void displayMessage(const QStringList& lines, const QString& severity, const QString& title);
    // Always shows a box, whatever the visibility setting.
    void displayMessage(const std::string& text, Severity severity, const std::string& title) override;
    bool isDeletable() const override { return false; }

    void setMessageBoxVisibility(bool visible) { m_messageBoxVisible = visible; }

    // Busy actions: each start or change pushes a wait cursor and shows the
    // text in the main window's status bar for 6 s; each stop pops one cursor.
    void startAction(const QString& text);
    void changeAction(const QString& text);
    void stopAction();

private:
    MessageHandler() = default;

    static void showBox(const QString& text, const QString& severity, const QString& title);

    static MessageHandler* m_instance;
    bool m_messageBoxVisible = true;
};
