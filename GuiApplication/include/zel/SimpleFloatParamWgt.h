#pragma once

#include <zel/SimpleParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

class FloatValueEditorBase;
class QLabel;

// The compact row of one float parameter without units: a caption and a float
// editor seven characters wide, optionally with a slider over the editor's
// lower edge while it has the focus. Its value is the number alone.
class ZELGUIAPPLICATION_EXPORT SimpleFloatParamWgt : public SimpleParamWgt
{
    Q_OBJECT

public:
    explicit SimpleFloatParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                                 QString objectPath = QString(), bool withSlider = true);
    ~SimpleFloatParamWgt() override;

    // A number given as text is reported as that text; one written by the
    // slider has at most 6 significant digits.
    QString getValue() const override;
    virtual float getFloatValue() const;

    void setLabel(const QString& text);
    void setRange(float minimum, float maximum); // the editor clips to it

protected:
    bool doSetValue(const QString& value) override; // a text that is no number sets 0

private Q_SLOTS:
    void editorFloatChanged();

private:
    QLabel* m_label;
    FloatValueEditorBase* m_editor;
};
