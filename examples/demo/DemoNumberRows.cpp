/*
 * An integer parameter row built around a spin box and its slider button. User edits leave through
 * the spin box's signal, while values from outside arrive as text in doSetValue.
 */
#include "DemoNumberRows.h"

#include <zel/SpinBoxSlider.h>

#include <QPushButton>
#include <QSignalBlocker>

DemoSpinRow::DemoSpinRow(QWidget* parent, const QString& objectPath, int minimum, int maximum)
    : FullParamWgt(parent, nullptr, objectPath)
    , m_spin(new SpinBoxSlider(minimum, maximum, 1, this, "spin"))
{
    setEditor(m_spin);
    QPushButton* button = m_spin->getSliderButton();
    button->setText(QStringLiteral("\u2195"));
    button->setFixedWidth(24);
    setExtension(button);
    button->show();
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, QOverload<int>::of(&DemoSpinRow::valueChange));
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &ParamWgt::emitValueChange);
}

QString DemoSpinRow::getValue() const
{
    return QString::number(m_spin->value());
}

bool DemoSpinRow::doSetValue(const QString& value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    // Text that is no integer, such as "2.5" or an empty string, is refused and leaves the spin
    // box as it was.
    if (!ok)
        return false;
    // Keeps a value set from code from being reported as a user's edit.
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(number);
    return true;
}
