/*
 * Joins a spin box with a button that drops down a vertical slider. A press of the button opens
 * the popup on the box's range and value, and what the slider reports goes back through setValue.
 * Keys, steps and the loss of the focus pass through m_edit, while validate and fixup put the text
 * to IntegerText first. Both constructors end in setUp, which makes the edit, button and popup
 * that other methods use without a check.
 */
#include <zel/SpinBoxSlider.h>

#include <zel/SliderPopup.h>

#include "numeric/IntegerEdit.h"
#include "numeric/RefusedNumber.h"
#include "numeric/IntegerText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

SpinBoxSlider::SpinBoxSlider(QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    setUp();
}

SpinBoxSlider::SpinBoxSlider(int minimum, int maximum, int step, QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setSingleStep(step);
    setObjectName(QString::fromLatin1(name));
    setUp();
}

SpinBoxSlider::~SpinBoxSlider() = default;

void SpinBoxSlider::setUp()
{
    m_edit = std::make_unique<zel::IntegerEdit>(*this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_sliderButton = new QPushButton(this);
    // A press must leave the focus, and so the edit under way, in the field.
    m_sliderButton->setFocusPolicy(Qt::NoFocus);
    m_sliderButton->setAutoDefault(false);
    m_sliderButton->setAutoRepeat(false);
    connect(m_sliderButton, &QPushButton::pressed, this, &SpinBoxSlider::popupSlider);

    m_popup = new SliderPopup(this, "slider");
    connect(m_popup, &SliderPopup::valueChanged, this, &QSpinBox::setValue);

    interpretText();
    m_popup->hide();
    m_sliderButton->hide();
}

void SpinBoxSlider::setSliderPosition(SliderPosition position)
{
    m_sliderPosition = position;
}

void SpinBoxSlider::setSliderVisibility(bool visible)
{
    m_sliderVisible = visible;
}

void SpinBoxSlider::setArrowVisibility(bool visible)
{
    m_arrowsVisible = visible;
}

void SpinBoxSlider::setLeaveEventSignificant(bool significant)
{
    m_leaveEventSignificant = significant;
}

void SpinBoxSlider::setSliderEnabled(bool enabled)
{
    m_sliderButton->setEnabled(enabled);
}

void SpinBoxSlider::setInterpret(bool interpret)
{
    m_interpret = interpret;
}

QPushButton* SpinBoxSlider::getSliderButton() const
{
    return m_sliderButton;
}

QLineEdit* SpinBoxSlider::getEditor() const
{
    return lineEdit();
}

void SpinBoxSlider::popupSlider()
{
    // Runs on pressed, not clicked, so the mouse button is still down and the drag starts at once;
    // the popup sends the push button its release on closing. With a range of 0 to 100, value 30
    // puts the slider at 70.
    m_popup->popup(m_sliderButton, minimum(), maximum(), value());
}

QValidator::State SpinBoxSlider::validate(QString& text, int& pos) const
{
    return zel::IntegerText::validate(text, pos, [this](QString& whole, int& wholePos) {
        return QSpinBox::validate(whole, wholePos);
    });
}

void SpinBoxSlider::fixup(QString& text) const
{
    // A refused text is left as typed: the spin box then keeps its value.
    if (zel::IntegerText::fixup(text, minimum(), maximum()))
        QSpinBox::fixup(text);
}

void SpinBoxSlider::stepBy(int steps)
{
    if (m_edit->stepArrives())
        QSpinBox::stepBy(steps);
}

QAbstractSpinBox::StepEnabled SpinBoxSlider::stepEnabled() const
{
    // The spin box judges by the value it holds: at its maximum it would refuse a step up even
    // when a smaller number has been typed.
    if (m_edit->awaitsReading())
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

void SpinBoxSlider::keyPressEvent(QKeyEvent* event)
{
    const bool ending = m_edit->keyArrives(*event);
    QSpinBox::keyPressEvent(event);
    if (ending)
        m_edit->end();
}

void SpinBoxSlider::interpretText()
{
    // The base method is not virtual, so this gate holds only for calls through this class, not
    // for the spin box's own readings.
    if (m_interpret)
        QSpinBox::interpretText();
}

void SpinBoxSlider::textChanged()
{
    m_textChanged = true;
}

void SpinBoxSlider::emitEditCompleted()
{
    if (m_textChanged)
        interpretText();
    emit editComplete();
}

void SpinBoxSlider::focusOutEvent(QFocusEvent* event)
{
    // Another window's activation or a pop-up of the box leaves the typed
    // text as it is: the spin box would put its value's text back.
    if (!zel::focusLossEndsEdit(*event)) {
        zel::keepTextThroughFocusLoss(*lineEdit(), event);
        QWidget::focusOutEvent(event);
        return;
    }
    // Comes before the base handling, which may read the text and emits editingFinished.
    m_edit->end();
    QSpinBox::focusOutEvent(event);
}
