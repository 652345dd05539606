/*
 * Polls from timers, which a modal dialog's own event loop also serves, until the named dialog is
 * active, then acts on it once and stops. When the polls run out first, answered() stays false.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

ModalAnswerer::ModalAnswerer(const QString& dialogName, Action action, int timeoutMs)
    : m_dialogName(dialogName)
    , m_action(std::move(action))
    , m_remainingPolls(timeoutMs / 10)
{
    QTimer::singleShot(0, this, &ModalAnswerer::poll);
}

ModalAnswerer::Action ModalAnswerer::clickButton(const QString& buttonName)
{
    return [buttonName](QWidget* dialog) {
        if (auto* button = dialog->findChild<QAbstractButton*>(buttonName))
            button->click();
    };
}

void ModalAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == m_dialogName && modal->isVisible()) {
        // The state is recorded before the action runs, since the action may close or even delete
        // the dialog.
        m_answered = true;
        m_wasModal = modal->isModal();
        m_windowTitle = modal->windowTitle();
        m_parent = modal->parentWidget();
        if (auto* label = modal->findChild<QTextEdit*>(QStringLiteral("label")))
            m_text = label->toPlainText();
        m_action(modal);
        return;
    }
    // A timeout of 5000 ms gives 500 polls; one below 20 ms still gives one.
    if (--m_remainingPolls > 0)
        QTimer::singleShot(10, this, &ModalAnswerer::poll);
}
