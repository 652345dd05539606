#include <zel/FloatValueEditorBase.h>

#include <zel/DoubleValidator.h>
#include <zel/PositionedSlider.h>

#include "numeric/NumberText.h"
#include "numeric/RefusedNumber.h"
#include "numeric/TypedTextEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr int kDecimals = 10;

// A bound the slider can map: finite and not the unlimited float bound.
bool isSliderBound(float bound)
{
    return std::isfinite(bound) && std::abs(static_cast<double>(bound)) < kFloatMax;
}

} // namespace

FloatValueEditorBase::FloatValueEditorBase(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange)
    : LineEditWgt(parent, name)
    , m_defaultBlank(defaultBlank)
    , m_clipToRange(clipToRange)
{
}

FloatValueEditorBase::FloatValueEditorBase(float min, float max, QWidget* parent, const char* name,
                                           bool defaultBlank, bool clipToRange)
    : LineEditWgt(parent, name)
    , m_minValue(min)
    , m_maxValue(max)
    , m_defaultBlank(defaultBlank)
    , m_clipToRange(clipToRange)
{
}

void FloatValueEditorBase::setMinValue(float min)
{
    m_minValue = min;
    setRange(m_minValue, m_maxValue);
    updateSliderEnabled();
}

void FloatValueEditorBase::setMaxValue(float max)
{
    m_maxValue = max;
    setRange(m_minValue, m_maxValue);
    updateSliderEnabled();
}

float FloatValueEditorBase::getMinValue() const
{
    return m_minValue;
}

float FloatValueEditorBase::getMaxValue() const
{
    return m_maxValue;
}

void FloatValueEditorBase::setSliderWidget(PositionedSlider* slider)
{
    m_slider = slider;
    updateSliderEnabled();
}

void FloatValueEditorBase::setSliderEnabled(bool enabled)
{
    m_sliderEnabled = enabled;
    updateSliderEnabled();
}

void FloatValueEditorBase::setSelectOnFocusIn(bool select)
{
    m_selectOnFocusIn = select;
}

void FloatValueEditorBase::setLeaveEventSignificant(bool significant)
{
    m_leaveEventSignificant = significant;
}

void FloatValueEditorBase::setClipToRange(bool clip)
{
    m_clipToRange = clip;
}

void FloatValueEditorBase::setDefaultBlank(bool blank)
{
    m_defaultBlank = blank;
}

bool FloatValueEditorBase::clipToRange() const
{
    return m_clipToRange;
}

bool FloatValueEditorBase::isLeaveEventSignificant() const
{
    return m_leaveEventSignificant;
}

bool FloatValueEditorBase::isDefaultBlank() const
{
    return m_defaultBlank;
}

QSize FloatValueEditorBase::sizeHint() const
{
    return QSize(-1, -1);
}

void FloatValueEditorBase::setValue(float)
{
    if (sliderUsable())
        handOverSlider();
}

void FloatValueEditorBase::sliderValueChange(int p_value)
{
    setValue(getSliderFloatVal(p_value));
}

void FloatValueEditorBase::regainFocus()
{
    setFocus(Qt::OtherFocusReason);
    end(false);
}

void FloatValueEditorBase::setRange(float, float) {}

float FloatValueEditorBase::getFloatValue() const
{
    return 0.0f;
}

// The mapping is computed in double: over the whole float range the span
// would overflow a float.
float FloatValueEditorBase::getSliderFloatVal(int position) const
{
    if (!m_slider)
        return 0.0f;
    const double positions = static_cast<double>(m_slider->maximum()) - m_slider->minimum();
    if (positions == 0)
        return m_minValue;
    const double span = static_cast<double>(m_maxValue) - m_minValue;
    return static_cast<float>(span * position / positions + m_minValue);
}

int FloatValueEditorBase::getSliderIntVal(float value) const
{
    if (!m_slider)
        return 0;
    const double span = static_cast<double>(m_maxValue) - m_minValue;
    const double positions = static_cast<double>(m_slider->maximum()) - m_slider->minimum();
    if (span == 0 || positions == 0)
        return 0;
    const double position = (value - static_cast<double>(m_minValue)) / span * positions;
    if (!std::isfinite(position))
        return 0;
    return static_cast<int>(std::clamp(position, -positions, positions));
}

zel::validators::DoubleValidator* FloatValueEditorBase::installDoubleValidator()
{
    auto* validator = new zel::validators::DoubleValidator(this, "validator");
    setValidator(validator);
    applyValidatorRange(*validator);
    showMinimumUnlessBlank();
    connectEditFinished();
    connect(this, &QLineEdit::textChanged, this, &FloatValueEditorBase::textChange);
    return validator;
}

void FloatValueEditorBase::applyValidatorRange(zel::validators::DoubleValidator& validator) const
{
    if (m_clipToRange)
        validator.setRange(m_minValue, m_maxValue, kDecimals);
    else
        validator.setRange(-kFloatMax, kFloatMax, kDecimals);
}

void FloatValueEditorBase::showMinimumUnlessBlank()
{
    if (!m_defaultBlank)
        setText(QString::number(m_minValue, 'g', 6));
}

void FloatValueEditorBase::showValueText(const QString& text, float value)
{
    setText(text);
    keepShownText();
    home(false);
    emit valueChanged(value);
    FloatValueEditorBase::setValue(value);
}

void FloatValueEditorBase::connectEditFinished()
{
    connect(this, &LineEditWgt::stringChange, this, &FloatValueEditorBase::editFinished);
}

QString FloatValueEditorBase::typedText() const
{
    // White space at the ends, a pasted tab or line end too, is no part of it.
    const QString typed = text().trimmed();
    const QValidator* check = validator();
    if (!check)
        return typed;
    if (refuses(typed))
        return m_keptText;
    // Only commas and points still wait for the end of the edit; any other
    // text is already as the edit leaves it.
    QString fixed = typed;
    int position = 0;
    if (zel::NumberText::isPlain(typed) || check->validate(fixed, position) != QValidator::Intermediate)
        return typed;
    check->fixup(fixed);
    return fixed;
}

bool FloatValueEditorBase::endTyping()
{
    const QString typed = text();
    if (!refuses(typed))
        return false;
    setText(m_keptText);
    m_showsRefusal = true;
    zel::tellRefusedNumber(*this, typed, m_keptText);
    return true;
}

void FloatValueEditorBase::endEdit()
{
    endTyping();
    m_typing = false;
    zel::editClosed(*this);
}

void FloatValueEditorBase::startEdit()
{
    if (!m_typing) {
        m_keptText = text();
        m_typing = true;
        m_showsRefusal = false;
        m_keysTyped = false;
    }
    zel::editOpened(
        *this, [this] { endEdit(); }, [this] { dropTyping(); },
        [this](const std::function<void()>& set) { followValue(set); });
}

void FloatValueEditorBase::followValue(const std::function<void()>& set)
{
    m_showsRefusal = false;
    if (!m_typing) {
        set();
        return;
    }
    zel::holdTypedText(*this, m_keptText, set);
}

void FloatValueEditorBase::dropTyping()
{
    if (m_typing)
        setText(m_keptText);
    m_typing = false;
    zel::editClosed(*this);
}

void FloatValueEditorBase::setEditParts(std::function<bool(const QWidget*)> isPart)
{
    m_isEditPart = std::move(isPart);
}

void FloatValueEditorBase::keepShownText()
{
    m_keptText = text();
}

// Beyond a float, a number is refused rather than held to the largest float:
// the field could not hold the number typed, whatever its range.
bool FloatValueEditorBase::refuses(const QString& text) const
{
    const auto* number = qobject_cast<const zel::validators::DoubleValidator*>(validator());
    if (!number)
        return false;
    if (number->refuses(text))
        return true;
    const std::optional<QString> read = zel::NumberText::number(text, zel::NumberText::Kind::Float);
    return read && std::abs(QLocale::c().toDouble(*read)) > kFloatMax;
}

void FloatValueEditorBase::keyPressEvent(QKeyEvent* event)
{
    // An edit ended by an action while the focus stayed starts again with the next key.
    if (hasFocus()) {
        startEdit();
        m_keysTyped = true;
    }
    const bool ending = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (ending)
        endTyping();
    else if (!event->text().isEmpty())
        m_showsRefusal = false;
    LineEditWgt::keyPressEvent(event);
    if (ending)
        m_keptText = text();
}

void FloatValueEditorBase::focusInEvent(QFocusEvent* event)
{
    // Only the focus that starts an edit keeps the text: the stacks post a
    // second focus-in, which may arrive after the first keys.
    if (hasFocus())
        startEdit();
    if (sliderUsable()) {
        handOverSlider();
        // Shown again, the slider places itself at its anchor.
        m_slider->hide();
        m_slider->show();
    }
    LineEditWgt::focusInEvent(event);
    // Back from another window or a pop-up, the typed text is as it was
    // left; so it is after keys that came before the stack's second focus-in.
    if (m_selectOnFocusIn && !m_keysTyped && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void FloatValueEditorBase::focusOutEvent(QFocusEvent* event)
{
    // Another window's activation or a pop-up of the field leaves the typed
    // text as it is, for the user to go on with.
    if (!zel::focusLossEndsEdit(*event)) {
        // Without the validator, whose fix-up would rewrite the typed text.
        const QPointer<const QValidator> check = validator();
        setValidator(nullptr);
        QLineEdit::focusOutEvent(event);
        setValidator(check);
        return;
    }
    // A click on the units list or the slider goes on with the edit; Tab
    // there ends the typing.
    const bool inEdit = event->reason() == Qt::MouseFocusReason && m_isEditPart
                        && m_isEditPart(QApplication::focusWidget());
    if (!inEdit)
        endEdit();
    if (m_slider && QApplication::focusWidget() != m_slider) {
        m_slider->disconnect();
        m_slider->hide();
    }
    if (event->reason() == Qt::BacktabFocusReason)
        emit backTabbedOut();
    LineEditWgt::focusOutEvent(event);
}

void FloatValueEditorBase::leaveEvent(QEvent* event)
{
    if (m_leaveEventSignificant)
        emit editComplete();
    LineEditWgt::leaveEvent(event);
}

void FloatValueEditorBase::editFinished()
{
    emit valueChanged(getValue().toFloat()); // 0 when the text is no number
    emit editComplete();
}

void FloatValueEditorBase::textChange(const QString&)
{
    if (!m_slider)
        return;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(getSliderIntVal(getFloatValue()));
}

bool FloatValueEditorBase::sliderUsable() const
{
    return m_slider && m_sliderEnabled && isSliderBound(m_minValue) && isSliderBound(m_maxValue);
}

void FloatValueEditorBase::updateSliderEnabled()
{
    if (m_slider)
        m_slider->setEnabled(sliderUsable());
}

void FloatValueEditorBase::handOverSlider()
{
    m_slider->disconnect();
    m_slider->setValue(getSliderIntVal(getFloatValue()));
    connect(m_slider, &QAbstractSlider::valueChanged, this, &FloatValueEditorBase::sliderValueChange);
    connect(m_slider, &QAbstractSlider::sliderReleased, this, &FloatValueEditorBase::sliderReleased);
    connect(m_slider, &QAbstractSlider::sliderReleased, this, &FloatValueEditorBase::regainFocus);
}
