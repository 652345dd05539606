/*
 * A spin box for integers that can share a slider with other editors and keeps half-typed text
 * apart from its value. Keys, steps and focus changes pass through the edit helper, which decides
 * when typing ends and the spin box may act. The slider is tied to the box when it gains the focus
 * and released when the edit ends with the focus leaving.
 */
#include <zel/IntValueEditor.h>

#include <zel/PositionedSlider.h>

#include "numeric/IntegerEdit.h"
#include "numeric/RefusedNumber.h"
#include "numeric/IntegerText.h"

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
    // A step of 0 would leave the arrows without effect, so the spin box keeps its default step of
    // 1.
    if (step != 0)
        setSingleStep(step);
    connectSignals();
}

IntValueEditor::~IntValueEditor() = default;

void IntValueEditor::connectSignals()
{
    // The helper comes first: the step, key and focus handlers use m_edit without a null check.
    m_edit = std::make_unique<zel::IntegerEdit>(*this);
    connect(this, &QAbstractSpinBox::editingFinished, this, &IntValueEditor::returnPress);
    connect(this, &QSpinBox::textChanged, this, &IntValueEditor::textChange);
    // A change of value by arrow or slider also counts as a completed edit.
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &IntValueEditor::editComplete);
}

QValidator::State IntValueEditor::validate(QString& text, int& pos) const
{
    // The spin box's own check is passed in as a callback, so that IntegerText can apply it to a
    // text of its choosing.
    return zel::IntegerText::validate(text, pos, [this](QString& whole, int& wholePos) {
        return QSpinBox::validate(whole, wholePos);
    });
}

void IntValueEditor::fixup(QString& text) const
{
    // A refused text is left as typed: the spin box then keeps its value.
    if (zel::IntegerText::fixup(text, minimum(), maximum()))
        QSpinBox::fixup(text);
}

void IntValueEditor::stepBy(int steps)
{
    // The helper sees the step first and can hold it back.
    if (m_edit->stepArrives())
        QSpinBox::stepBy(steps);
}

QAbstractSpinBox::StepEnabled IntValueEditor::stepEnabled() const
{
    // While typed text waits to be read, the value may be out of date, so both arrows stay enabled
    // even if that value lies at a bound.
    if (m_edit->awaitsReading())
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

void IntValueEditor::keyPressEvent(QKeyEvent* event)
{
    // The helper must see the key before the spin box handles it, but the edit may end only
    // afterwards, when the text reflects that key.
    const bool ending = m_edit->keyArrives(*event);
    QSpinBox::keyPressEvent(event);
    if (ending)
        m_edit->end();
}

void IntValueEditor::followValue(int value)
{
    m_edit->follow(value);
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
    // Blocking the slider's signals keeps its move from coming back through setValue while the
    // text is changing. A text that is no plain integer counts as 0.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(text.toInt());
}

void IntValueEditor::focusInEvent(QFocusEvent* event)
{
    if (sliderTied()) {
        // This drops every receiver of the slider's signals, so an editor that used it before no
        // longer follows it.
        m_slider->disconnect();
        {
            // Taking over the range can clamp the slider's old position; that must not be
            // announced as a new value.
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
    // Another window's activation or a pop-up of the box leaves the typed
    // text as it is: the spin box would put its value's text back.
    if (!zel::focusLossEndsEdit(*event)) {
        zel::keepTextThroughFocusLoss(*lineEdit(), event);
        // Calling QWidget directly skips the spin box's handler, which would replace the typed
        // text.
        QWidget::focusOutEvent(event);
        return;
    }
    // The edit ends before the slider is let go and before the spin box handles the loss of focus.
    m_edit->end();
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
