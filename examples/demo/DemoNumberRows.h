#pragma once

#include <zel/FullParamWgt.h>

class SpinBoxSlider;

// An integer in a spin box whose slider button pops up a slider.
class DemoSpinRow : public FullParamWgt
{
    Q_OBJECT

public:
    DemoSpinRow(QWidget* parent, const QString& objectPath, int minimum, int maximum);

    QString getValue() const override;
    SpinBoxSlider* spinBox() const { return m_spin; }

protected:
    bool doSetValue(const QString& value) override;

private:
    SpinBoxSlider* m_spin;
};
