/*
 * Fills in the base editor's pure virtual text access and overrides its range and number handling,
 * inheriting focus and slider behaviour.
 */
#pragma once

#include <zel/FloatValueEditorBase.h>

// The plain float editor.
class ZELGUIAPPLICATION_EXPORT FloatValueEditor : public FloatValueEditorBase
{
    Q_OBJECT

public:
    FloatValueEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange);

    QString getValue() const override;

public Q_SLOTS:
    // Both overloads are declared here because overriding only one would hide the other in this
    // class.
    void setValue(const QString& p_val) override;
    void setValue(float p_val) override;

protected:
    void setRange(float min, float max) override;
    float getFloatValue() const override;

private:
    zel::validators::DoubleValidator* m_validator;
};
