#include <zel/FloatParamWgtBase.h>

#include <zel/ComboBoxWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/IsUpdateUnitsToPreferred.h>
#include <zel/KSLValueRefusal.h>
#include <zel/LineDisplayWgt.h>
#include <zel/MainWindowServices.h>
#include <zel/ParameterNameSelector.h>
#include <zel/QXParameterizationUtils.h>
#include <zel/QXParameterSelector.h>
#include <zel/SingleLineExpressionEditor.h>
#include <zel/StringConversions.h>
#include <zel/ValexSelector.h>
#include <zel/ValuesWithUnits.h>

#include "numeric/RefusedNumber.h"
#include "widgets/TabChain.h"

#include <QApplication>

#include <cfloat>

namespace {

const QString c_expressionType = QStringLiteral("Expression");

zel::GuiUnitSystemHandler& unitService()
{
    return zel::GuiUnitSystemHandler::instance();
}

QString largestFloatText()
{
    return QString::number(FLT_MAX, 'g', 6);
}

// The numbers and common units of a value text; false for anything else (an
// expression, a host parameter name).
bool splitNumbers(const QString& value, QString& numbers, QString& units)
{
    std::string values;
    std::string valueUnits;
    if (splitValuesAndUnits(zel::MakeStdString(value), values, valueUnits)) {
        numbers = zel::MakeQString(values);
        units = zel::MakeQString(valueUnits);
        return true;
    }
    bool isNumber = false;
    value.toFloat(&isNumber);
    numbers = isNumber ? value : QString();
    units.clear();
    return isNumber;
}

bool isNumberText(const QString& value)
{
    QString numbers;
    QString units;
    return splitNumbers(value, numbers, units);
}

// Each number as written, followed by its units: "1 [m], 2 [m]".
QString withUnits(const QString& numbers, const QString& units)
{
    if (units.isEmpty())
        return numbers;
    QStringList items = numbers.split(QLatin1Char(','));
    for (QString& item : items)
        item += QStringLiteral(" [") + units + QLatin1Char(']');
    // The numbers read as numbers, so the list carries them.
    const auto list = zel::makeKSLList(items, QStringLiteral("number"));
    return list ? zel::qText(*list) : numbers;
}

bool sameDimension(const QString& units, const QString& reference)
{
    return !units.isEmpty() && unitService().getBaseUnitsFromUnits(units) == unitService().getBaseUnitsFromUnits(reference);
}

// A value's units fixed against a quantity type or a list of units, its
// numbers left alone: units of the right dimension stay, any other units or
// none give way to the preferred unit or the list's first entry.
QString normaliseValue(const QString& value, const QString& quantityType, const QStringList& unitsList)
{
    QString numbers;
    QString units;
    if (value.isEmpty() || !splitNumbers(value, numbers, units))
        return value;
    if (!quantityType.isEmpty()) {
        const bool keep = !units.isEmpty()
                          && unitService().getBaseUnitsFromUnits(units) == unitService().getBaseUnitsFromQuantity(quantityType);
        return withUnits(numbers, keep ? units : unitService().getPreferredUnitFor(quantityType));
    }
    if (unitsList.isEmpty())
        return numbers;
    return withUnits(numbers, sameDimension(units, unitsList.front()) ? units : unitsList.front());
}

} // namespace

FloatParamWgtBase::FloatParamWgtBase(QWidget* parent, const char* name, QString objectPath, QString quantityType,
                                     QWidget* popupParent, bool valexEnabled, bool showUnits, bool defaultBlank,
                                     bool sliderEnabled, bool unusedFlag, bool clipToRange)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_quantityType(std::move(quantityType))
    , m_popupParent(popupParent)
    , m_fixedAsExpression(m_quantityType == c_expressionType)
    , m_showUnits(showUnits)
    , m_valexEnabled(valexEnabled)
    , m_defaultBlank(defaultBlank)
    , m_sliderEnabled(sliderEnabled)
    , m_unusedFlag(unusedFlag)
    , m_clipToRange(clipToRange)
{
    setRange(-FLT_MAX, FLT_MAX, QString());
    setExtensionHeight(25);
    // Showing a value never sends the strict change: this row sends it when
    // an edit ends or a binding changes.
    disconnect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitStrictValueChanged()));
    m_display = new LineDisplayWgt(this, "Float Wgt Display");
    m_display->setReadOnly(true);
    setEditor(m_display);
    m_display->setFocusPolicy(Qt::StrongFocus);
    m_display->show();
    setEditOnFocus(true);
    if (m_quantityType.isEmpty())
        m_quantityType = QStringLiteral("Dimensionless");
}

FloatParamWgtBase::~FloatParamWgtBase() = default;

void FloatParamWgtBase::setRange(const QString& min, const QString& max)
{
    m_minValue = min;
    m_maxValue = max;
}

void FloatParamWgtBase::setRange(float min, float max, const QString& units)
{
    const QString suffix = units.isEmpty() ? QString() : QStringLiteral(" [") + units + QLatin1Char(']');
    setRange(QString::number(min, 'g', 6) + suffix, QString::number(max, 'g', 6) + suffix);
}

void FloatParamWgtBase::setRangeAndUnits(float min, float max, const QString& units)
{
    m_units = units;
    setRange(min, max, units);
}

void FloatParamWgtBase::setUnits(const QString& units)
{
    m_units = units;
}

void FloatParamWgtBase::setQuantityType(const QString& quantityType)
{
    m_quantityType = quantityType;
    m_value = m_setValue;
    m_unitsList.clear();
    if (!m_fixedAsExpression && !m_defaultBlank) {
        if (m_setValue.isEmpty())
            m_value = emptyValueDefault();
        m_value = normalised(m_value);
    }
    setDisplayValue();
}

void FloatParamWgtBase::setUnitsList(const QStringList& unitsList)
{
    setQuantityType(QString());
    m_unitsList = unitsList;
    m_value = m_setValue;
    if (!m_fixedAsExpression && !m_defaultBlank && !unitsList.isEmpty())
        m_value = normalised(m_value);
    setDisplayValue();
}

void FloatParamWgtBase::enableParameterization()
{
    const MainWindowServices* window = MainWindowServices::instance();
    if (!window || !window->hasExternalComms() || m_paramSelector)
        return;
    m_paramSelector = new QXParameterSelector(this, "QX param selector");
    setExtension(m_paramSelector);
    connect(m_paramSelector, &QXParameterSelector::selectorChanged, this, &FloatParamWgtBase::setParameterization);
}

QString FloatParamWgtBase::getValue() const
{
    // Collecting the value ends the edit that may be running, but not while
    // the engine's values are being shown: only the user ends an edit, and
    // until then the row's value is the one kept behind the typed text.
    if (!(typingUnderWay() && zel::FollowingEngine::active()))
        const_cast<FloatParamWgtBase*>(this)->finishEdit(false);
    return m_value;
}

bool FloatParamWgtBase::typingUnderWay() const
{
    if (!hasStack())
        return false;
    auto* stack = const_cast<FloatParamWgtBase*>(this)->getStack();
    return zel::editUnderWayIn(*stack);
}

void FloatParamWgtBase::getState(ParamMap& map)
{
    m_qxParameterName.clear();
    ParamWgt::getState(map);
}

bool FloatParamWgtBase::setEditOnFocus(bool on)
{
    const bool previous = m_editOnFocus;
    if (on != previous) {
        if (on)
            connect(m_display, &LineDisplayWgt::editDisplay, this, &FloatParamWgtBase::editFloatValue);
        else
            disconnect(m_display, &LineDisplayWgt::editDisplay, this, &FloatParamWgtBase::editFloatValue);
        m_editOnFocus = on;
    }
    return previous;
}

QString FloatParamWgtBase::getStackValue()
{
    FloatWgtStackBase* stack = getStack();
    // Without a selector the stack itself shows which editor holds the value:
    // an expression must not come back as the empty number editor's text.
    const bool expression = m_valexSelector ? m_valexSelector->isChecked()
                                            : stack->expressionEditor()->isVisibleTo(stack);
    return expression ? stack->getExpression() : stack->getValue();
}

// --- Values and display ------------------------------------------------------

QString FloatParamWgtBase::emptyValueDefault() const
{
    // The default range has no lower bound to start from.
    if (m_minValue.contains(largestFloatText()))
        return QStringLiteral("0.0");
    return m_minValue;
}

QString FloatParamWgtBase::normalised(const QString& value) const
{
    return normaliseValue(value, m_quantityType, m_unitsList);
}

bool FloatParamWgtBase::doSetValue(const QString& value)
{
    if (typingUnderWay())
        return followValue(value);
    // A bound row keeps showing its host parameter whatever arrives for its object.
    const bool bound = !m_qxParameterName.isEmpty() && m_qxParameterPath == getObjectPath();
    const QString text = bound ? m_qxParameterName : value;
    m_display->clear();
    if (!text.isEmpty()) {
        m_setValue = text;
    } else if (m_fixedAsExpression || m_defaultBlank) {
        m_setValue.clear();
        m_value.clear();
        return false;
    } else {
        m_setValue = emptyValueDefault();
    }
    if (!m_fixedAsExpression && !m_defaultBlank)
        m_setValue = normalised(m_setValue);
    m_value = m_setValue;
    return setDisplayValue();
}

// A value from outside while the user types in the editor: the row and its
// display take it, and the editor keeps what the user typed, with the value
// as what a refusal of the text gives way to.
bool FloatParamWgtBase::followValue(const QString& value)
{
    const bool bound = !m_qxParameterName.isEmpty() && m_qxParameterPath == getObjectPath();
    QString text = bound ? m_qxParameterName : value;
    if (text.isEmpty())
        text = m_fixedAsExpression || m_defaultBlank ? QString() : emptyValueDefault();
    if (!m_fixedAsExpression && !m_defaultBlank)
        text = normalised(text);
    m_setValue = text;
    m_value = text;
    m_display->clear();
    setDisplayValue();
    FloatWgtStackBase* stack = getStack();
    zel::followBehindEdits(*stack, [stack, text] { stack->setValue(text); });
    return true;
}

QString FloatParamWgtBase::unitsSuffix(const QString& units) const
{
    return units.isEmpty() ? QString() : QStringLiteral(" [") + units + QLatin1Char(']');
}

bool FloatParamWgtBase::setDisplayValue()
{
    QString numbers;
    QString units;
    QString unitsText;
    if (splitNumbers(m_value, numbers, units)) {
        if (!m_quantityType.isEmpty() && isUpdateUnitsToPreferred()) {
            std::string converted;
            std::string preferred;
            if (convertValuesToPreferredUnits(zel::MakeStdString(m_quantityType), zel::MakeStdString(numbers),
                                              zel::MakeStdString(units), converted, preferred)) {
                numbers = zel::MakeQString(converted);
                unitsText = units.isEmpty() ? QString() : unitsSuffix(zel::MakeQString(preferred));
            } else {
                numbers = m_value;
            }
        } else if (!m_quantityType.isEmpty()) {
            unitsText = unitsSuffix(units);
        } else if (!m_unitsList.isEmpty()) {
            unitsText = unitsSuffix(sameDimension(units, m_unitsList.front()) ? units : m_unitsList.front());
        }
        if (m_paramSelector)
            m_paramSelector->setToValue(); // ends a binding whose name gave way to a number
    } else {
        numbers = m_value;
        if (m_paramSelector) {
            bool found = false;
            const QString parameterValue = QXParameterizationUtils::getQXParameterValue(m_value, found);
            disconnect(m_paramSelector, &QXParameterSelector::selectorChanged, this,
                       &FloatParamWgtBase::setParameterization);
            if (found) {
                m_paramSelector->setToParameter();
                setEditOnFocus(false);
                m_parameterized = true;
                if (!parameterValue.isEmpty())
                    unitsText = QStringLiteral(" = ") + parameterValue;
            } else {
                m_paramSelector->setToValue();
                m_parameterized = false;
                setEditOnFocus(true);
            }
            connect(m_paramSelector, &QXParameterSelector::selectorChanged, this,
                    &FloatParamWgtBase::setParameterization);
        }
    }
    const QString text =
        numbers.isEmpty() ? QString() : zel::MakeQString(formatValue(zel::MakeStdString(numbers))) + unitsText;
    m_display->setText(text);
    m_display->setCursorPosition(0);
    emit valueChanged(text);
    return true;
}

// --- Editing -----------------------------------------------------------------

void FloatParamWgtBase::editFloatValue()
{
    if (focusWidget() != m_display)
        return;
    FloatWgtStackBase* stack = getStack();
    if (m_valexEnabled)
        readyValexSelector();
    stack->initEdit(m_quantityType, m_units, m_unitsList, m_minValue, m_maxValue, m_popupParent, m_showUnits,
                    m_leaveEventSignificant, m_sliderEnabled, m_clipToRange, m_defaultBlank,
                    m_valexEnabled ? m_valexSelector : nullptr, m_fixedAsExpression);
    // Made on first use, the parts would otherwise sit at the end of the
    // window's focus chain: Tab from them would skip the rows below.
    zel::TabChain::link({m_display, stack->getValueEditor(), stack->unitsCombo(), stack->expressionEditor(),
                         m_valexEnabled ? m_valexSelector : nullptr});
    showDisplayEditor(false);
    stack->connectEditSignals();
}

void FloatParamWgtBase::readyValexSelector()
{
    if (!m_valexSelector) {
        m_valexSelector = new ValexSelector(this, nullptr);
        connect(m_valexSelector, &ValexSelector::tabbedOut, this, &FloatParamWgtBase::setFocusToNext);
        m_valexSelector->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        if (m_fixedAsExpression) {
            m_valexSelector->setToExpression();
            connect(m_valexSelector, &ValexSelector::valexChanged, this, &FloatParamWgtBase::setValexToExpression);
        } else {
            connect(m_valexSelector, &ValexSelector::valexChanged, this, &FloatParamWgtBase::changeSelection);
        }
    }
    setExtension(m_valexSelector);
    m_valexSelector->setFocusPolicy(Qt::StrongFocus);
    m_valexSelector->show();
}

void FloatParamWgtBase::showDisplayEditor(bool showDisplay)
{
    if (showDisplay) {
        setEditor(m_display);
        m_display->show();
        setEditOnFocus(!m_parameterized);
        if (m_valexSelector)
            m_valexSelector->hide();
        if (m_paramSelector) {
            setExtension(m_paramSelector);
            m_paramSelector->show();
        }
        return;
    }
    FloatWgtStackBase* stack = getStack();
    setEditOnFocus(false);
    setEditor(stack);
    setEditValue(m_value);
    stack->show();
    stack->setEnabled(true);
    if (m_paramSelector)
        m_paramSelector->hide();
    // The focus moves before the display goes, which would hand it on by Tab.
    // Shift+Tab into the row lands on its last part, so that it walks back
    // through the parts as Tab walks forward.
    QWidget* last = m_display->enteredBackward() ? lastEditPart() : nullptr;
    if (last)
        last->setFocus(Qt::BacktabFocusReason);
    else if (stack->expressionEditor()->isVisibleTo(stack))
        stack->setFocusToExpression();
    else
        stack->setFocusToValue();
    m_display->hide();
    connect(stack, &FloatWgtStackBase::backTabbedOut, this, &FloatParamWgtBase::setFocusToPrev, Qt::UniqueConnection);
    connect(stack, &FloatWgtStackBase::floatEditComplete, this, &FloatParamWgtBase::displayFloatValue,
            Qt::UniqueConnection);
}

bool FloatParamWgtBase::setEditValue(const QString& value)
{
    FloatWgtStackBase* stack = getStack();
    if (m_fixedAsExpression) {
        changeSelection(ValexSelector::Expression);
        stack->setExpression(value);
        return true;
    }
    const bool isNumber = isNumberText(value);
    changeSelection(isNumber ? ValexSelector::Value : ValexSelector::Expression);
    if (m_valexSelector)
        m_valexSelector->setState(isNumber ? ValexSelector::Value : ValexSelector::Expression);
    if (!value.isEmpty())
        stack->setValue(value);
    return true;
}

void FloatParamWgtBase::changeSelection(int p_sel)
{
    if (!hasStack())
        return;
    FloatWgtStackBase* stack = getStack();
    if (p_sel == ValexSelector::Expression) {
        stack->showExpressionEditor(true);
        stack->setFocusToExpression();
    } else if (!m_fixedAsExpression) {
        stack->showExpressionEditor(false);
        stack->setFocusToValue();
    }
}

void FloatParamWgtBase::setValexToExpression()
{
    if (m_valexSelector && !m_valexSelector->isChecked())
        m_valexSelector->setToExpression();
}

void FloatParamWgtBase::displayFloatValue()
{
    finishEdit(true);
}

void FloatParamWgtBase::finishEdit(bool announce)
{
    if (!hasStack())
        return;
    FloatWgtStackBase* stack = getStack();
    // An edit that the focus left through the units list or the selector
    // ends here; a refused number gives way to the row's value, whatever
    // units the list shows.
    FloatValueEditorBase* editor = stack->getValueEditor();
    if (editor->editUnderWay())
        editor->endEdit();
    const bool refused = editor->showsRefusal() && editor->isVisibleTo(stack);
    const QString value = refused ? m_value : getStackValue();
    QWidget* focus = QApplication::focusWidget();
    const bool focusInEdit = focus && (stack->isAncestorOf(focus) || focus == m_valexSelector);
    disconnect(stack, nullptr, this, nullptr);
    if (m_valexSelector)
        disconnect(m_valexSelector, nullptr, stack, nullptr);
    stack->breakSignalSlotConnections();
    // The editor goes with the stack: a text it refused is corrected in the
    // edit the display opens again.
    zel::refocusRefusalOn(*stack->getValueEditor(), *m_display);
    // Released before the value is shown, so that a listener asking for the
    // value meanwhile finds the edit over.
    releaseStack();
    doSetValue(value);
    m_display->show();
    // Hiding a part that holds the focus would pass it on by Tab, which opens
    // the next edit; the display takes it without.
    if (focusInEdit)
        m_display->setFocus(Qt::OtherFocusReason);
    showDisplayEditor(true);
    stack->hide();
    if (announce)
        emitStrictValueChanged();
    valueChange(m_value);
}

// --- Focus -------------------------------------------------------------------

// The units combo or the value/expression selector when either follows the
// editor; null when the editor itself is the last part.
QWidget* FloatParamWgtBase::lastEditPart()
{
    if (m_valexEnabled && m_valexSelector && m_valexSelector->isVisibleTo(this))
        return m_valexSelector;
    FloatWgtStackBase* stack = getStack();
    QWidget* units = stack->unitsCombo();
    if (stack->getValueUnitWgt()->isVisibleTo(stack) && units->isVisibleTo(stack))
        return units;
    return nullptr;
}

void FloatParamWgtBase::setFocusToNext()
{
    if (m_nextFocusWgt)
        m_nextFocusWgt->setFocus(Qt::TabFocusReason);
}

void FloatParamWgtBase::setFocusToPrev()
{
    if (m_prevFocusWgt)
        m_prevFocusWgt->setFocus(Qt::BacktabFocusReason);
}

// --- Host parameters ---------------------------------------------------------

void FloatParamWgtBase::setParameterization(int p_val)
{
    // The selector announces every setting, its own after a change included:
    // only a change of the binding does something.
    if (p_val == QXParameterizationUtils::ParameterMode && !m_parameterized)
        bindToHostParameter();
    else if (p_val != QXParameterizationUtils::ParameterMode && m_parameterized)
        unbindHostParameter();
}

void FloatParamWgtBase::bindToHostParameter()
{
    ParameterNameSelector selector("Parameter name selector");
    const QString objectPath = getObjectPath();
    const QString suggestion = ParameterNameSelector::suggestedName(objectPath);
    if (!selector.selectName(suggestion, getName(), m_quantityType, selector.floatVarType(), nullptr)) {
        m_parameterized = false;
        m_paramSelector->setToValue();
        return;
    }
    const QString name = selector.getParameterName();
    // The name goes into the engine's blocks: one they cannot carry binds nothing.
    if (zel::refuseKSLValue(name, QStringLiteral("host parameter name"))) {
        m_parameterized = false;
        m_paramSelector->setToValue();
        return;
    }
    const QString shown = QXParameterizationUtils::parameterizeKSLParameter(name, m_value);
    m_qxParameterName = name;
    m_qxParameterPath = objectPath;
    m_display->setText(shown);
    m_display->setCursorPosition(0);
    m_value = name;
    m_setValue = name;
    setEditOnFocus(false);
    m_parameterized = true;
    emitStrictValueChanged();
    valueChange(m_value);
    m_paramSelector->setToParameter();
}

void FloatParamWgtBase::unbindHostParameter()
{
    m_qxParameterName.clear();
    m_value = QXParameterizationUtils::unparameterizeKSLParameter(getObjectPath(), getName(), m_value);
    m_setValue = m_value;
    m_display->setText(m_value);
    m_display->setCursorPosition(0);
    setEditOnFocus(true);
    m_parameterized = false;
    emitStrictValueChanged();
    valueChange(m_value);
}
