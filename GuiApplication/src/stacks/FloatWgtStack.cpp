/*
 * Holds one float for editing and gives it back as text with its units in brackets. Incoming text
 * goes either straight into the value editor or through the base class, which splits off units or
 * falls back to an expression.
 */
#include <zel/FloatWgtStack.h>

#include <zel/ComboBoxWgt.h>
#include <zel/FloatValueEditor.h>
#include <zel/FloatValuePowEditor.h>
#include <zel/GuiUnitSystemHandler.h>

FloatWgtStack::FloatWgtStack(QWidget* parent, const char* name)
    : FloatWgtStackBase(parent, name),
      m_valueEditor(new FloatValueEditor(getValueUnitWgt(), "", false, true))
{
    setUpEditor();
}

FloatWgtStack::FloatWgtStack(QWidget* parent, const char* name, float exponent, float offset, float scale)
    : FloatWgtStackBase(parent, name),
      m_valueEditor(new FloatValuePowEditor(getValueUnitWgt(), "", false, true, exponent, offset, scale))
{
    setUpEditor();
}

void FloatWgtStack::setUpEditor()
{
    m_valueEditor->setFocusPolicy(Qt::StrongFocus);
    placeValueEditor(m_valueEditor);
}

QString FloatWgtStack::getValue()
{
    const QString number = m_valueEditor->getValue();
    const QString units = getUnits();
    // Units join only a non-empty number: 5 with mm gives "5 [mm]", while an empty field stays
    // empty.
    if (!showsUnits() || number.isEmpty() || units.isEmpty())
        return number;
    return number + QStringLiteral(" [") + units + QLatin1Char(']');
}

void FloatWgtStack::setValue(const QString& text)
{
    bool isNumber = false;
    // A bare number leaves the units and range as they are; toFloat ignores surrounding blanks, so
    // they are trimmed before display.
    text.toFloat(&isNumber);
    if (isNumber) {
        m_valueEditor->setValue(text.trimmed());
        return;
    }
    setValuesOrExpression(text);
}

void FloatWgtStack::setPickedValue(float value, const QString& units)
{
    QString pickedUnits = units;
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    if (!getQuantityType().startsWith(QLatin1String("__DYNAMIC__")))
        service.convertValueToPreferredUnits(getQuantityType(), value, pickedUnits, true);
    ComboBoxWgt* combo = unitsCombo();
    if (showsUnits() && combo->count() > 0 && combo->findText(pickedUnits) < 0) {
        float converted = value;
        service.convertValue(QString::number(value, 'g', 6) + QStringLiteral(" [") + pickedUnits + QLatin1Char(']'),
                             combo->currentText(), converted);
        // An unchanged number is read as no conversion, so the pick keeps its own units and
        // setUnits adds them to the list.
        if (converted != value) {
            value = converted;
            pickedUnits = combo->currentText();
        }
    }
    m_valueEditor->setValue(QString::number(value, 'g', 6));
    setUnits(pickedUnits);
    updateRange();
}
