#pragma once

#include <zel/FloatParamWgtBase.h>

// The float row of a list of numbers with common units, shown with runs of
// equal numbers compacted ("3*1, 2 [m]").
class ZELGUIAPPLICATION_EXPORT FloatListParamWgt : public FloatParamWgtBase
{
    Q_OBJECT

public:
    explicit FloatListParamWgt(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString(),
                               QString quantityType = QString(), bool showUnits = true, bool valexEnabled = false,
                               bool defaultBlank = false);

protected:
    bool hasStack() const override { return m_stack != nullptr; }
    FloatWgtStackBase* getStack() override;
    void releaseStack() override;
    std::string formatValue(const std::string& numbers) override;

private:
    FloatWgtStackBase* m_stack = nullptr;
    bool m_stackDefaultBlank;
};
