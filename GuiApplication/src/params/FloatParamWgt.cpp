/*
 * The plain float row: it supplies FloatParamWgtBase with a number editor for each edit and reads
 * its value as a float or a double.
 */
#include <zel/FloatParamWgt.h>

#include <zel/FloatWgtStack.h>

#include "params/FirstNumber.h"

FloatParamWgt::FloatParamWgt(bool valexEnabled, QWidget* parent, const char* name, QString objectPath,
                             bool showUnits, bool sliderEnabled, bool unusedFlag, QString quantityType,
                             bool clipToRange, bool defaultBlank, QWidget* popupParent)
    : FloatParamWgtBase(parent, name, std::move(objectPath), std::move(quantityType), popupParent, valexEnabled,
                        showUnits, defaultBlank, sliderEnabled, unusedFlag, clipToRange)
{
}

FloatParamWgt::FloatParamWgt(bool valexEnabled, QWidget* parent, bool showUnits)
    : FloatParamWgt(valexEnabled, parent, nullptr, QString(), showUnits)
{
}

// May end a running edit, as the base's getValue does; a text without a leading number gives 0.
float FloatParamWgt::getFloatValue() const
{
    return firstFloatOf(getValue());
}

double FloatParamWgt::getDoubleValue() const
{
    return firstDoubleOf(getValue());
}

FloatWgtStackBase* FloatParamWgt::getStack()
{
    if (!m_stack)
        m_stack = new FloatWgtStack(this, getName().toLatin1().constData());
    return m_stack;
}

void FloatParamWgt::releaseStack()
{
    if (m_stack)
        m_stack->deleteLater();
    // Cleared so that the next getStack makes a new stack instead of returning the one awaiting
    // deletion.
    m_stack = nullptr;
}
