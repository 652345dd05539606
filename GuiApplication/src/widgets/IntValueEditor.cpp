#include <zel/IntValueEditor.h>

#include <zel/PositionedSlider.h>

#include "numeric/IntegerText.h"
#include "numeric/RefusedNumber.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

IntValueEditor::IntValueEditor(QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    connectSignals();
}

IntValueEditor::IntValueEditor(int minimum, int maximum, int step, QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    setRange(minimum, maximum);
    if (step != 0)
        setSingleStep(step);
    connectSignals();
}

IntValueEditor::~IntValueEditor() = default;

void IntValueEditor::connectSignals()
{
    connect(this, &QAbstractSpinBox::editingFinished, this, &IntValueEditor::returnPress);
    connect(this, &QSpinBox::textChanged, this, &IntValueEditor::textChange);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &IntValueEditor::editComplete);
}

QValidator::State IntValueEditor::validate(QString& text, int& pos) const
{
    return zel::IntegerText::validate(text, pos, minimum(), maximum(), [this](QString& whole, int& wholePos) {
        return QSpinBox::validate(whole, wholePos);
    });
}

void IntValueEditor::fixup(QString& text) const
{
    // A refused text is left as typed: the spin box then keeps its value.
    if (zel::IntegerText::fixup(text, minimum(), maximum()))
        QSpinBox::fixup(text);
}

// The value follows the keys as they are typed ("1" on the way to "1,2,3"):
// a refused text puts back the value from before the first key.
void IntValueEditor::refuseUnreadable()
{
    const QString typed = lineEdit()->text();
    if (!m_typing || !zel::IntegerText::refuses(typed))
        return;
    setValue(m_keptValue);
    zel::tellRefusedNumber(typed, QString::number(m_keptValue));
}

void IntValueEditor::keyPressEvent(QKeyEvent* event)
{
    const bool ending = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (ending) {
        refuseUnreadable();
    } else if (!m_typing) {
        m_keptValue = value();
        m_typing = true;
    }
    QSpinBox::keyPressEvent(event);
    if (ending)
        m_typing = false;
}

QString IntValueEditor::getValue() const
{
    return text();
}

void IntValueEditor::setSliderWidget(PositionedSlider* slider)
{
    m_slider = slider;
}

void IntValueEditor::setSliderEnabled(bool enabled)
{
    m_sliderEnabled = enabled;
}

void IntValueEditor::setLeaveEventSignificant(bool significant)
{
    m_leaveEventSignificant = significant;
}

bool IntValueEditor::sliderTied() const
{
    return m_slider && m_sliderEnabled;
}

void IntValueEditor::returnPress()
{
    // The value is announced again, even unchanged, so the end of an edit always reaches the row.
    emit valueChanged(value());
    emit editComplete();
}

void IntValueEditor::textChange(const QString& text)
{
    if (!m_slider)
        return;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(text.toInt());
}

void IntValueEditor::focusInEvent(QFocusEvent* event)
{
    if (sliderTied()) {
        m_slider->disconnect();
        {
            const QSignalBlocker blocker(m_slider);
            m_slider->setRange(minimum(), maximum());
            m_slider->setValue(value());
            m_slider->setSingleStep(singleStep());
            m_slider->setPageStep(singleStep());
        }
        connect(m_slider, &QAbstractSlider::valueChanged, this, &QSpinBox::setValue);
        m_slider->show();
        m_slider->raise();
    }
    QSpinBox::focusInEvent(event);
}

void IntValueEditor::focusOutEvent(QFocusEvent* event)
{
    refuseUnreadable();
    m_typing = false;
    if (sliderTied()) {
        m_slider->disconnect();
        m_slider->hide();
    }
    QSpinBox::focusOutEvent(event);
}

void IntValueEditor::leaveEvent(QEvent* event)
{
    if (m_leaveEventSignificant)
        emit editComplete();
    QSpinBox::leaveEvent(event);
}

void IntValueEditor::paintEvent(QPaintEvent* event)
{
    // A disabled box shows no selection.
    if (!isEnabled() && lineEdit()->hasSelectedText())
        lineEdit()->deselect();
    QSpinBox::paintEvent(event);
}
