/*
 * A line edit that announces finished text through stringChange, on Enter or on losing the focus.
 * m_lastText holds the text last announced, and Enter stays silent while the text still equals it.
 */
#include <zel/LineEditWgt.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

LineEditWgt::LineEditWgt(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
}

LineEditWgt::~LineEditWgt() = default;

void LineEditWgt::keyPressEvent(QKeyEvent* event)
{
    // The line edit handles the key first, so the comparison below sees the resulting text.
    QLineEdit::keyPressEvent(event);
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    if (text() == m_lastText)
        return;
    m_lastText = text();
    emit stringChange(m_lastText);
}

void LineEditWgt::focusInEvent(QFocusEvent* event)
{
    emit gainFocus();
    QLineEdit::focusInEvent(event);
}

void LineEditWgt::focusOutEvent(QFocusEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // With a validator the text is fixed up and announced even if unchanged; without one,
        // leaving announces nothing.
        if (const QValidator* check = validator()) {
            QString fixed = text();
            check->fixup(fixed);
            setText(fixed);
            m_lastText = fixed;
            emit stringChange(fixed);
        }
        if (event->reason() != Qt::PopupFocusReason)
            emit loseFocus(event);
    }
    QLineEdit::focusOutEvent(event);
}
