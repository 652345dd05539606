#include "numeric/IntegerEdit.h"

#include "numeric/IntegerText.h"
#include "numeric/RefusedNumber.h"

#include <QKeyEvent>
#include <QSpinBox>

namespace zel {

bool IntegerEdit::keyArrives(const QKeyEvent& event)
{
    const bool ending = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (ending) {
        refuseUnreadable();
    } else if (!m_typing) {
        m_keptValue = m_box.value();
        m_typing = true;
        numberEditOpened(m_box, [this] { end(); });
    }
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

void IntegerEdit::refuseUnreadable()
{
    const QString typed = m_box.text();
    if (!m_typing || !IntegerText::refuses(typed))
        return;
    m_box.setValue(m_keptValue);
    tellRefusedNumber(m_box, typed, QString::number(m_keptValue));
}

} // namespace zel
