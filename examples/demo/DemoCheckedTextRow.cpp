#include "DemoCheckedTextRow.h"

#include <zel/QUserMsg.h>
#include <zel/RefusedEdit.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

DemoCheckedTextRow::DemoCheckedTextRow(QWidget* parent, const QString& objectPath, Check check)
    : StringParamWgt(parent, nullptr, objectPath)
    , m_check(check)
{
}

QString DemoCheckedTextRow::getValue() const
{
    const QString text = StringParamWgt::getValue();
    return text == m_taken || m_check(text).isEmpty() ? text : m_taken;
}

bool DemoCheckedTextRow::doSetValue(const QString& value)
{
    m_taken = value; // what the engine holds is not the user's to refuse
    return StringParamWgt::doSetValue(value);
}

bool DemoCheckedTextRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && !m_refusing) {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool confirmed = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        // Another window's activation or a pop-up of the field leaves the
        // text being typed unjudged.
        const auto* focus = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event) : nullptr;
        const bool left = focus && focus->reason() != Qt::ActiveWindowFocusReason
                          && focus->reason() != Qt::PopupFocusReason;
        if (confirmed || left) {
            const QString text = lineEdit()->text();
            const QString reason = text == m_taken ? QString() : m_check(text);
            if (reason.isEmpty())
                m_taken = text;
            else
                refuse(reason);
        }
    }
    return StringParamWgt::eventFilter(watched, event);
}

// The message comes as the library's rows tell a refusal: after the event
// that ended the edit, and not at all when that event drops it (a click on
// Reset or Defaults, another object).
void DemoCheckedTextRow::refuse(const QString& reason)
{
    lineEdit()->setText(m_taken);
    zel::tellRefusedEdit(*lineEdit(), [this, reason] {
        m_refusing = true;
        QMessageBox box(QMessageBox::Warning, zel::QUserMsg("Invalid Value"), reason, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("refusedValueBox"));
        box.exec();
        m_refusing = false;
    });
}
