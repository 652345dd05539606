#include "DemoNumberRows.h"

#include <zel/FloatListEditor.h>
#include <zel/FloatValueEditor.h>
#include <zel/PositionedSlider.h>
#include <zel/SpinBoxSlider.h>

#include <QPushButton>
#include <QSignalBlocker>

DemoEditorRow::DemoEditorRow(QWidget* parent, const QString& objectPath)
    : FullParamWgt(parent, nullptr, objectPath)
{
}

void DemoEditorRow::followEdits(FloatValueEditorBase* editor)
{
    setEditor(editor);
    connect(editor, &QLineEdit::textEdited, this, QOverload<const QString&>::of(&DemoEditorRow::valueChange));
    connect(editor, &FloatValueEditorBase::valueChanged, this, QOverload<float>::of(&DemoEditorRow::valueChange));
    connect(editor, &FloatValueEditorBase::editComplete, this, &ParamWgt::emitValueChange);
}

DemoFloatRow::DemoFloatRow(QWidget* parent, const QString& objectPath, float minimum, float maximum)
    : DemoEditorRow(parent, objectPath)
    , m_editor(new FloatValueEditor(this, "value", false, false))
{
    m_editor->setMinValue(minimum);
    m_editor->setMaxValue(maximum);
    m_editor->setLeaveEventSignificant(false);
    m_slider = new PositionedSlider(this, "slider");
    m_slider->hide();
    m_slider->setAnchorWidget(m_editor);
    m_editor->setSliderWidget(m_slider);
    connect(m_editor, &LineEditWgt::gainFocus, this, &DemoFloatRow::liftSlider);
    followEdits(m_editor);
    connect(m_editor, &FloatValueEditorBase::sliderReleased, this, &ParamWgt::emitValueChange);
}

DemoFloatRow::~DemoFloatRow()
{
    delete m_slider;
}

// The editor has just shown its slider: move it into the window, on top.
void DemoFloatRow::liftSlider()
{
    if (!m_slider || m_slider->isHidden())
        return;
    if (m_slider->parentWidget() != window()) {
        m_slider->setParent(window());
        m_slider->show(); // places itself again at the editor
    }
    m_slider->raise();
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
    : DemoEditorRow(parent, objectPath)
    , m_editor(new FloatListEditor(this, "list", true, false))
{
    followEdits(m_editor);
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
    if (!ok)
        return false;
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(number);
    return true;
}
