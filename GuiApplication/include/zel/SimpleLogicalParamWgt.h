#pragma once

#include <zel/SimpleParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

class QCheckBox;

// The compact row of a logical parameter: one check box, "On" or "Off". The
// strict change follows every change of the box, by the user or by setValue.
class ZELGUIAPPLICATION_EXPORT SimpleLogicalParamWgt : public SimpleParamWgt
{
    Q_OBJECT

public:
    // A given name is also the check box's text.
    explicit SimpleLogicalParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                                   QString objectPath = QString());
    ~SimpleLogicalParamWgt() override;

    QString getValue() const override;
    bool isChecked() const;
    void setLabel(const QString& text);
    QCheckBox* checkBox() const { return m_checkBox; }

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    bool doSetValue(const QString& value) override; // true texts check the box

private:
    QCheckBox* m_checkBox;
};
