/*
 * A float row whose editor stack also receives an exponent, an offset and a scale. The row only
 * stores these three and passes them on whenever getStack makes a stack.
 */
#include <zel/FloatParamPowWgt.h>

#include <zel/FloatWgtStack.h>

#include "params/FirstNumber.h"

FloatParamPowWgt::FloatParamPowWgt(bool valexEnabled, QWidget* parent, const char* name, QString objectPath,
                                   bool showUnits, bool sliderEnabled, bool unusedFlag, QString quantityType,
                                   bool clipToRange, bool defaultBlank, QWidget* popupParent, float exponent,
                                   float offset, float scale)
    : FloatParamWgtBase(parent, name, std::move(objectPath), std::move(quantityType), popupParent, valexEnabled,
                        showUnits, defaultBlank, sliderEnabled, unusedFlag, clipToRange)
    , m_exponent(exponent)
    , m_offset(offset)
    , m_scale(scale)
{
}

FloatParamPowWgt::FloatParamPowWgt(bool valexEnabled, QWidget* parent, bool showUnits)
    : FloatParamPowWgt(valexEnabled, parent, nullptr, QString(), showUnits)
{
}

// Reading is not passive: the base's getValue may end a running edit first. Units are dropped
// without conversion.
float FloatParamPowWgt::getFloatValue() const
{
    return firstFloatOf(getValue());
}

double FloatParamPowWgt::getDoubleValue() const
{
    return firstDoubleOf(getValue());
}

FloatWgtStackBase* FloatParamPowWgt::getStack()
{
    // Made on demand, once for each edit.
    if (!m_stack)
        m_stack = new FloatWgtStack(this, getName().toLatin1().constData(), m_exponent, m_offset, m_scale);
    return m_stack;
}

void FloatParamPowWgt::releaseStack()
{
    // Deferred, because the base goes on using its pointer to the stack after the release.
    if (m_stack)
        m_stack->deleteLater();
    m_stack = nullptr;
}
