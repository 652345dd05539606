/*
 * A line that asks for its editor through editDisplay, on a left click or when Tab or Shift+Tab
 * reaches it.
 */
#include <zel/LineDisplayWgt.h>

#include <QFocusEvent>
#include <QMouseEvent>

LineDisplayWgt::LineDisplayWgt(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
}

void LineDisplayWgt::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit editDisplay();
    QLineEdit::mouseReleaseEvent(event);
}

void LineDisplayWgt::focusInEvent(QFocusEvent* event)
{
    // Set before the signal, so that a receiver can already tell the direction.
    m_enteredBackward = event->reason() == Qt::BacktabFocusReason;
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        emit editDisplay();
    QLineEdit::focusInEvent(event);
}
