#pragma once

#include <zel/FloatParamWgtBase.h>

// The float row of one number with units, or an expression.
class ZELGUIAPPLICATION_EXPORT FloatParamWgt : public FloatParamWgtBase
{
    Q_OBJECT

public:
    explicit FloatParamWgt(bool valexEnabled = false, QWidget* parent = nullptr, const char* name = nullptr,
                           QString objectPath = QString(), bool showUnits = true, bool sliderEnabled = true,
                           bool unusedFlag = false, QString quantityType = QString(), bool clipToRange = false,
                           bool defaultBlank = false, QWidget* popupParent = nullptr);
    FloatParamWgt(bool valexEnabled, QWidget* parent, bool showUnits);

    // The first number of the value, in the units it carries; 0 for an
    // expression or a host parameter name.
    float getFloatValue() const;
    double getDoubleValue() const;

protected:
    bool hasStack() const override { return m_stack != nullptr; }
    FloatWgtStackBase* getStack() override;
    void releaseStack() override;
    std::string formatValue(const std::string& numbers) override { return numbers; }

private:
    FloatWgtStackBase* m_stack = nullptr;
};
