#include "DemoNumberRows.h"

#include <zel/FloatListEditor.h>
#include <zel/FloatValueEditor.h>
#include <zel/PositionedSlider.h>
#include <zel/SpinBoxSlider.h>

#include <QPushButton>
#include <QSignalBlocker>

DemoFloatRow::DemoFloatRow(QWidget* parent, const QString& objectPath, float minimum, float maximum)
    : FullParamWgt(parent, nullptr, objectPath)
    , m_editor(new FloatValueEditor(this, "value", false, false))
{
    setEditor(m_editor);
    m_editor->setMinValue(minimum);
    m_editor->setMaxValue(maximum);
    m_editor->setLeaveEventSignificant(false);
    auto* slider = new PositionedSlider(this, "slider");
    slider->hide();
    slider->setAnchorWidget(m_editor);
    m_editor->setSliderWidget(slider);
    // Shown on focus-in over the editor's lower edge: keep it above the row's other parts.
    connect(m_editor, &LineEditWgt::gainFocus, slider, &QWidget::raise);
    connect(m_editor, &FloatValueEditorBase::editComplete, this, &ParamWgt::emitValueChange);
    connect(m_editor, &FloatValueEditorBase::sliderReleased, this, &ParamWgt::emitValueChange);
}

QString DemoFloatRow::getValue() const
{
    return m_editor->getValue();
}

bool DemoFloatRow::doSetValue(const QString& value)
{
    const QSignalBlocker blocker(m_editor);
    m_editor->setValue(value);
    return true;
}

DemoListRow::DemoListRow(QWidget* parent, const QString& objectPath)
    : FullParamWgt(parent, nullptr, objectPath)
    , m_editor(new FloatListEditor(this, "list", true, false))
{
    setEditor(m_editor);
    connect(m_editor, &FloatValueEditorBase::editComplete, this, &ParamWgt::emitValueChange);
}

QString DemoListRow::getValue() const
{
    return m_editor->getValue();
}

bool DemoListRow::doSetValue(const QString& value)
{
    const QSignalBlocker blocker(m_editor);
    m_editor->setValue(value);
    m_editor->deselect();
    return true;
}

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
    if (!ok)
        return false;
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(number);
    return true;
}
