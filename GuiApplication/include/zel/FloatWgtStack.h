#pragma once

#include <zel/FloatWgtStackBase.h>

// The editor stack of a row holding one number, with a plain or a power-law
// value editor.
class ZELGUIAPPLICATION_EXPORT FloatWgtStack : public FloatWgtStackBase
{
    Q_OBJECT

public:
    FloatWgtStack(QWidget* parent, const char* name);
    FloatWgtStack(QWidget* parent, const char* name, float exponent, float offset, float scale);

    // The number as typed, with " [units]" when units are shown.
    QString getValue() override;
    // A number keeps the units; numbers with units select them (converted to
    // the preferred units only when the model asks for it); anything else is
    // an expression. The number's text is kept as given.
    void setValue(const QString& text) override;
    void setPickedValue(float value, const QString& units) override;
    FloatValueEditorBase* getValueEditor() const override { return m_valueEditor; }

private:
    void setUpEditor();

    FloatValueEditorBase* m_valueEditor;
};
