#pragma once

#include <zel/FloatValueEditorBase.h>

// An editor for a comma-separated list of floats in which a run of equal
// values may be written as a count, "*" and the value ("3*1.5").
class ZELGUIAPPLICATION_EXPORT FloatListEditor : public FloatValueEditorBase
{
    Q_OBJECT

public:
    FloatListEditor(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange);

    using FloatValueEditorBase::setValue;
    QString getValue() const override; // every run expanded, items joined with ", "

Q_SIGNALS:
    void valueChanged(QString& p_value);

public Q_SLOTS:
    // Shows the list with its runs compacted, all of it selected.
    void setValue(const QString& p_value) override;

protected:
    bool refuses(const QString& text) const override;
};
