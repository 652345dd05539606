/*
 * Edits several numbers that share one unit, with splitting and the expression fallback left to
 * FloatWgtStackBase::setValuesOrExpression.
 */
#include <zel/FloatListWgtStack.h>

#include <zel/FloatListEditor.h>
#include <zel/StringConversions.h>
#include <zel/ValuesWithUnits.h>

FloatListWgtStack::FloatListWgtStack(QWidget* parent, const char* name, bool defaultBlank)
    : FloatWgtStackBase(parent, name),
      m_valueEditor(new FloatListEditor(getValueUnitWgt(), "", defaultBlank, false))
{
    placeValueEditor(m_valueEditor);
}

QString FloatListWgtStack::getValue()
{
    const QString numbers = m_valueEditor->getValue();
    const QString units = getUnits();
    if (units.isEmpty())
        return numbers;
    std::string withUnits;
    // A failed join yields a null QString rather than numbers stripped of their units, so the
    // caller gets no value at all.
    if (!addUnitsToValues(zel::MakeStdString(numbers), zel::MakeStdString(units), withUnits))
        return QString();
    return zel::MakeQString(withUnits);
}

void FloatListWgtStack::setValue(const QString& text)
{
    setValuesOrExpression(text);
}
