#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Answers the next modal dialog with the given object name: once it is the
// active modal widget, the action runs on it (for example, click a button).
// Records what it saw so a test can check the dialog after it closed.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget* dialog)>;

    ModalAnswerer(const QString& dialogName, Action action, int timeoutMs = 5000);

    // Clicks the push button with this object name inside the dialog.
    static Action clickButton(const QString& buttonName);

    bool answered() const { return m_answered; }
    QString windowTitle() const { return m_windowTitle; }
    QString text() const { return m_text; } // plain text of the child named "label", if any
    bool wasModal() const { return m_wasModal; }
    QWidget* parentSeen() const { return m_parent; }

private:
    void poll();

    QString m_dialogName;
    Action m_action;
    int m_remainingPolls;
    bool m_answered = false;
    bool m_wasModal = false;
    QString m_windowTitle;
    QString m_text;
    QWidget* m_parent = nullptr;
};
