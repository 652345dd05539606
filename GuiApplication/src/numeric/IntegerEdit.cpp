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
    editClosed(m_box);
}

IntegerEdit::~IntegerEdit()
{
    editClosed(m_box);
}

bool IntegerEdit::stepArrives()
{
    if (refuseUnreadable()) {
        m_typing = false;
        editClosed(m_box);
        return false;
    }
    // A number not written as the box writes it ("12,5", " 7") becomes the
    // value first; the box would otherwise take it without stepping.
    if (m_typing)
        m_box.interpretText();
    m_typing = false;
    editClosed(m_box);
    return true;
}

void IntegerEdit::follow(int value)
{
    follow([this, value] { m_box.setValue(value); });
}

void IntegerEdit::follow(const std::function<void()>& set)
{
    QLineEdit* edit = text();
    if (!m_typing || !edit) {
        set();
        return;
    }
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blocker(&m_box);
    set();
    m_keptValue = m_box.value();
    // The box reads the typed text again as it reads keys.
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void IntegerEdit::drop()
{
    if (m_typing)
        m_box.setValue(m_keptValue);
    m_typing = false;
    editClosed(m_box);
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
    editOpened(
        m_box, [this] { end(); }, [this] { drop(); }, [this](const std::function<void()>& set) { follow(set); });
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
