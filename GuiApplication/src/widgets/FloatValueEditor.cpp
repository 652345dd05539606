/*
 * Edits a single float as text, with a validator and an optional slider from the base class.
 */
#include <zel/FloatValueEditor.h>

#include <zel/DoubleValidator.h>

#include "engine/ProgressReport.h"

FloatValueEditor::FloatValueEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange)
    : FloatValueEditorBase(parent, name, defaultBlank, clipToRange)
{
    setSliderEnabled(true);
    m_validator = installDoubleValidator();
}

QString FloatValueEditor::getValue() const
{
    return typedText();
}

void FloatValueEditor::setValue(const QString& p_val)
{
    // The number at the start of the text: a units part after it is ignored.
    showValueText(p_val, static_cast<float>(zel::leadingNumber(p_val)));
}

void FloatValueEditor::setValue(float p_val)
{
    // The text keeps six significant digits while the signal carries the full value: 1234567 is
    // shown as 1.23457e+06.
    showValueText(QString::number(p_val, 'g', 6), p_val);
}

void FloatValueEditor::setRange(float, float)
{
    // The arguments can go unused because the base stores the new bounds before it calls this.
    applyValidatorRange(*m_validator);
}

float FloatValueEditor::getFloatValue() const
{
    return typedText().toFloat();
}
