/*
 * Offers a mode as a check box and passes its state changes on to an observer, whose slot is named
 * at construction.
 */
#include <zel/CheckBoxModeControl.h>

#include <QCheckBox>

namespace zel {

CheckBoxModeControl::CheckBoxModeControl(QWidget* parent, const QString& text, const char* observerSlot)
    : m_checkBox(new QCheckBox(text, parent))
    , m_observerSlot(observerSlot)
{
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CheckBoxModeControl::modeChanged);
}

bool CheckBoxModeControl::isSelected() const
{
    return m_checkBox && m_checkBox->isChecked();
}

void CheckBoxModeControl::connectObserver(QObject* observer)
{
    // The slot is known only as a string at run time, which needs the string-based form of
    // connect().
    connect(this, SIGNAL(modeChanged(int)), observer, m_observerSlot);
}

QAbstractButton* CheckBoxModeControl::getWidget() const
{
    return m_checkBox;
}

} // namespace zel
