#pragma once

#include <zel/FloatValueEditorBase.h>

// A float editor whose text shows a number t while its value is the power-law
// transform of t: offset + scale * (t - offset)^(1/exponent) above the offset,
// t itself at or below it. Its slider moves linearly in the transformed value.
class ZELGUIAPPLICATION_EXPORT FloatValuePowEditor : public FloatValueEditorBase
{
    Q_OBJECT

public:
    FloatValuePowEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange, float exponent,
                        float offset, float scale);

    QString getValue() const override; // the number as typed, untransformed

public Q_SLOTS:
    void setValue(const QString& p_val) override;
    void setValue(float p_val) override;
    void sliderValueChange(int p_value) override;

protected:
    void setRange(float min, float max) override;
    float getFloatValue() const override;

private:
    float transform(float typed) const;
    float inverse(float value) const;

    zel::validators::DoubleValidator* m_validator;
    float m_exponent;
    float m_offset;
    float m_scale;
};
