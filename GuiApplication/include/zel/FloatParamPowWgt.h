#pragma once

#include <zel/FloatParamWgtBase.h>

// The float row of one number edited through a power-law view of the value:
// the row stores the number t as typed, while its editor's slider follows
// offset + scale * (t - offset)^(1/exponent). The defaults are the identity.
class ZELGUIAPPLICATION_EXPORT FloatParamPowWgt : public FloatParamWgtBase
{
    Q_OBJECT

public:
    explicit FloatParamPowWgt(bool valexEnabled = false, QWidget* parent = nullptr, const char* name = nullptr,
                              QString objectPath = QString(), bool showUnits = true, bool sliderEnabled = true,
                              bool unusedFlag = false, QString quantityType = QString(), bool clipToRange = false,
                              bool defaultBlank = false, QWidget* popupParent = nullptr, float exponent = 1.0f,
                              float offset = 0.0f, float scale = 1.0f);
    FloatParamPowWgt(bool valexEnabled, QWidget* parent, bool showUnits);

    // As FloatParamWgt's.
    float getFloatValue() const;
    double getDoubleValue() const;

protected:
    bool hasStack() const override { return m_stack != nullptr; }
    FloatWgtStackBase* getStack() override;
    void releaseStack() override;
    std::string formatValue(const std::string& numbers) override { return numbers; }

private:
    FloatWgtStackBase* m_stack = nullptr;
    float m_exponent;
    float m_offset;
    float m_scale;
};
