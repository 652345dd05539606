#pragma once

#include <zel/FloatWgtStackBase.h>

// The editor stack of a row holding a list of numbers with common units.
class ZELGUIAPPLICATION_EXPORT FloatListWgtStack : public FloatWgtStackBase
{
    Q_OBJECT

public:
    FloatListWgtStack(QWidget* parent, const char* name, bool defaultBlank);

    // The expanded list, each number with " [units]" when units are shown;
    // empty when an item is not a number.
    QString getValue() override;
    void setValue(const QString& text) override;
    FloatValueEditorBase* getValueEditor() const override { return m_valueEditor; }

private:
    FloatValueEditorBase* m_valueEditor;
};
