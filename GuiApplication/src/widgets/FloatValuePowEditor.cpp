/*
 * Edits a number whose power-law transform is what the slider follows. The text holds the number
 * as typed; transform leads from it to the slider's scale and inverse leads back, so the two must
 * stay exact opposites.
 */
#include <zel/FloatValuePowEditor.h>

#include <zel/DoubleValidator.h>

#include "engine/ProgressReport.h"

#include <cmath>

FloatValuePowEditor::FloatValuePowEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange,
                                         float exponent, float offset, float scale)
    : FloatValueEditorBase(parent, name, defaultBlank, clipToRange)
    , m_exponent(exponent)
    , m_offset(offset)
    , m_scale(scale)
{
    setSliderEnabled(true);
    m_validator = installDoubleValidator();
}

QString FloatValuePowEditor::getValue() const
{
    return typedText();
}

void FloatValuePowEditor::setValue(const QString& p_val)
{
    showValueText(p_val, transform(static_cast<float>(zel::leadingNumber(p_val))));
}

void FloatValuePowEditor::setValue(float p_val)
{
    showValueText(QString::number(p_val, 'g', 6), transform(p_val));
}

// The slider moves linearly in the transformed value; the text shows the
// number whose transform that is.
void FloatValuePowEditor::sliderValueChange(int p_value)
{
    setValue(inverse(getSliderFloatVal(p_value)));
}

void FloatValuePowEditor::setRange(float, float)
{
    applyValidatorRange(*m_validator);
}

float FloatValuePowEditor::getFloatValue() const
{
    // The base places the slider by this value, so its bounds are on the transformed scale too.
    return transform(typedText().toFloat());
}

float FloatValuePowEditor::transform(float typed) const
{
    // At or below the offset the number passes unchanged, which keeps negative bases out of the
    // power.
    if (typed <= m_offset)
        return typed;
    // With exponent 2, offset 0 and scale 10, a typed 9 becomes 10 * 3 = 30.
    return static_cast<float>(m_offset + m_scale * std::pow(static_cast<double>(typed) - m_offset, 1.0 / m_exponent));
}

float FloatValuePowEditor::inverse(float value) const
{
    if (value <= m_offset)
        return value;
    // The same figures backwards: 30 / 10 = 3, and 3 squared is 9.
    return static_cast<float>(m_offset + std::pow((static_cast<double>(value) - m_offset) / m_scale, m_exponent));
}
