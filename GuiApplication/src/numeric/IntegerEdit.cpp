#include "numeric/IntegerEdit.h"

#include "numeric/IntegerText.h"
#include "numeric/RefusedNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace zel {

IntegerEdit::IntegerEdit(QSpinBox& box)
    : m_box(box)
{
    // A paste from the context menu or a drop edits the text without a key.
    if (QLineEdit* edit = text())
        QObject::connect(edit, &QLineEdit::textEdited, &box, [this] { start(); });
}

bool IntegerEdit::keyArrives(const QKeyEvent& event)
{
    const bool ending = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (ending)
        refuseUnreadable();
    else
        start();
    return ending;
}

void IntegerEdit::end()
{
    refuseUnreadable();
    m_typing = false;
    numberEditClosed(m_box);
}

IntegerEdit::~IntegerEdit()
{
    numberEditClosed(m_box);
}

bool IntegerEdit::stepArrives()
{
    if (refuseUnreadable()) {
        m_typing = false;
        numberEditClosed(m_box);
        return false;
    }
    // A number not written as the box writes it ("12,5", " 7") becomes the
    // value first; the box would otherwise take it without stepping.
    if (m_typing)
        m_box.interpretText();
    m_typing = false;
    numberEditClosed(m_box);
    return true;
}

void IntegerEdit::follow(int value)
{
    QLineEdit* edit = text();
    if (!m_typing || !edit) {
        m_box.setValue(value);
        return;
    }
    m_keptValue = value;
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blocker(&m_box);
    m_box.setValue(value);
    // The box reads the typed text again as it reads keys.
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void IntegerEdit::drop()
{
    if (m_typing)
        m_box.setValue(m_keptValue);
    m_typing = false;
    numberEditClosed(m_box);
}

QLineEdit* IntegerEdit::text() const
{
    return m_box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

bool IntegerEdit::awaitsReading() const
{
    return m_typing && m_box.cleanText() != QString::number(m_box.value());
}

void IntegerEdit::start()
{
    if (m_typing)
        return;
    m_keptValue = m_box.value();
    m_typing = true;
    numberEditOpened(m_box, [this] { end(); }, [this] { drop(); });
}

// True when the text was refused and gave way to the kept value.
bool IntegerEdit::refuseUnreadable()
{
    const QString typed = m_box.text();
    if (!m_typing || !IntegerText::refuses(typed))
        return false;
    m_box.setValue(m_keptValue);
    tellRefusedNumber(m_box, typed, QString::number(m_keptValue));
    return true;
}

} // namespace zel
