#pragma once

#include <zel/NameValidatorIF.h>
#include <zel/ZELGuiApplicationExport.h>

// Judges the name of a host input parameter to bind to: a new name or that of
// an existing input parameter, but neither an output parameter's name nor an
// expression that is not an input parameter. For float rows it also refuses
// the input parameters that carry no expression.
class ZELGUIAPPLICATION_EXPORT ParameterNameValidator : public zel::NameValidatorIF
{
public:
    bool isValidPath(const zel::KSLPath& path) const override;
    bool isPathAvailable(const zel::KSLPath& path) const override;

    void setExpressionsOnly(bool only) { m_expressionsOnly = only; }

private:
    bool m_expressionsOnly = false;
};
