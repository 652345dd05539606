/*
 * Couples a variable combo with the rows that choose, show and edit its range. A new variable goes
 * through updateRange to setRangeFromVariable, which sets the units, settles the boundary choice,
 * asks the engine for the global range, offers the fitting range types and last puts the local
 * range in place if that type is chosen. That order matters, since the range query uses the
 * boundary choice and the display uses the quantity type. A new range type goes through
 * setRangeType, which switches the visible rows and reads the ranges again. Two remembered texts
 * bring the user's range type and boundary choice back after variables that did not allow them.
 */
#include <zel/VariableParamWgtGroup.h>

#include <zel/ColourMapParamWgt.h>
#include <zel/ComboParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/InternalParamWgt.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/ValueListParamWgt.h>
#include <zel/VariableParamWgt.h>

#include <cmath>

namespace {

const QString c_global = QStringLiteral("Global");
const QString c_local = QStringLiteral("Local");
const QString c_userSpecified = QStringLiteral("User Specified");
const QString c_valueList = QStringLiteral("Value List");
const QString c_hybrid = QStringLiteral("Hybrid");
const QString c_conservative = QStringLiteral("Conservative");
const QString c_unknown = QStringLiteral("unknown");

// The engine marks a range it has not got with the largest float; a text
// with 6 significant digits reads as a little less than that.
bool isNoRangeMark(float value)
{
    // The mark arrives as "3.40282e+38", which still lies above this bound; fabs catches the
    // negative mark as well.
    return std::fabs(value) >= 3.4e38f;
}

QString rangeText(float value, const QString& units)
{
    // 1.5 with the units "m" gives "1.5 [m]", and without units "1.5".
    const QString number = QString::number(double(value), 'g', 6);
    return units.isEmpty() ? number : number + QLatin1String(" [") + units + QLatin1Char(']');
}

template <typename Row>
Row* labelled(Row* row, const char* label)
{
    row->setLabel(zel::QUserMsg(label));
    return row;
}

} // namespace

VariableParamWgtGroup::VariableParamWgtGroup(bool rollable, const char* variableName, const char* rangeName,
                                             QWidget* parent, const char* groupName, bool multipleSelection,
                                             bool valueLists, QString relatedObjects, bool colourScale,
                                             bool colourMap, const QString& defaultVariable)
    : ParamWgtGroup(rollable, parent, groupName, QString())
    , m_groupName(QLatin1String(groupName))
{
    m_variable = labelled(new VariableParamWgt(this, variableName, QStringList(),
                                               VariableParamWgt::VariableSelection(0xF), false, true,
                                               defaultVariable, multipleSelection, std::move(relatedObjects)),
                          "Variable");
    connect(m_variable, qOverload<const QString&>(&ParamWgt::valueChanged), this,
            &VariableParamWgtGroup::updateRange);

    m_rangeTypes = QStringList{c_global, c_local, c_userSpecified};
    // Offered for variables without a global range.
    m_localRangeTypes = QStringList{c_local, c_userSpecified};
    if (valueLists) {
        m_rangeTypes << c_valueList;
        m_localRangeTypes << c_valueList;
    }

    m_rangeType = labelled(new ComboParamWgt(false, this, rangeName, QString(), false), "Range");
    m_rangeType->setValueList(m_rangeTypes);
    // Connected ahead of rangeTypeChanged, so the rows have already been switched when that one
    // runs.
    connect(m_rangeType, qOverload<const QString&>(&ParamWgt::valueChanged), this,
            &VariableParamWgtGroup::setRangeType);
    connect(m_rangeType, qOverload<const QString&>(&ParamWgt::valueChanged), this,
            &VariableParamWgtGroup::rangeTypeChanged);

    m_min = labelled(new FloatParamWgt(true, this, "Min", QString(), true, true, false, QString(), false, false,
                                       nullptr),
                     "Min");
    m_max = labelled(new FloatParamWgt(true, this, "Max", QString(), true, true, false, QString(), false, false,
                                       nullptr),
                     "Max");
    // These two carry the same labels as the entry rows above; setRangeType shows one pair at a
    // time.
    m_minDisplay = labelled(new InternalParamWgt(this, "Min Display", QString()), "Min");
    m_maxDisplay = labelled(new InternalParamWgt(this, "Max Display", QString()), "Max");
    if (valueLists)
        m_valueList = labelled(new ValueListParamWgt(this, "Value List", QString(), true), "Value List");

    m_boundaryData = new RadioButtonParamWgt(QStringList{c_hybrid, c_conservative}, this,
                                             "Colour Variable Boundary Values", QString(), false, false);
    m_boundaryData->setLabel(zel::QUserMsg("Boundary Data"));
    m_boundaryData->setButtonLabel(0, zel::QUserMsg("Hybrid"));
    m_boundaryData->setButtonLabel(1, zel::QUserMsg("Conservative"));
    connect(m_boundaryData, qOverload<const QString&>(&ParamWgt::valueChanged), this,
            &VariableParamWgtGroup::varTypeChange);

    if (colourScale) {
        m_colourScale = labelled(new ComboParamWgt(false, this, "Colour Scale", QString(), false), "Color Scale");
        m_colourScale->setValuePairList({{zel::QUserMsg("Linear"), QStringLiteral("Linear")},
                                         {zel::QUserMsg("Logarithmic"), QStringLiteral("Logarithmic")}});
    }
    if (colourMap)
        m_colourMap = labelled(new ColourMapParamWgt(this, "Colour Map"), "Color Map");

    // Rows are added in this order. The optional ones that were not made are null and are skipped.
    for (ParamWgt* row : std::initializer_list<ParamWgt*>{m_variable, m_rangeType, m_min, m_max, m_minDisplay,
                                                          m_maxDisplay, m_valueList, m_boundaryData,
                                                          m_colourScale, m_colourMap}) {
        if (row)
            addParamWgt(row, true);
    }
}

VariableParamWgtGroup::~VariableParamWgtGroup() = default;

// --- Public slots ----------------------------------------------------------------------

void VariableParamWgtGroup::enableVariable(bool p_isEnabled)
{
    if (m_variable)
        m_variable->setEnabled(p_isEnabled);
}

void VariableParamWgtGroup::enableVarType(bool p_isEnabled)
{
    if (m_boundaryData)
        m_boundaryData->setEnabled(p_isEnabled);
}

void VariableParamWgtGroup::showVarType(bool p_show)
{
    if (m_boundaryData)
        m_boundaryData->setVisible(p_show);
}

void VariableParamWgtGroup::setVariable(QString p_var)
{
    // An empty name is ignored and the current variable stays.
    if (!p_var.isEmpty() && m_variable)
        m_variable->setValue(p_var);
}

QString VariableParamWgtGroup::getVariable()
{
    return m_variable ? m_variable->getValue() : QString();
}

void VariableParamWgtGroup::updateRange(QString)
{
    setRangeFromVariable(getVariable());
}

void VariableParamWgtGroup::setRelatedObject(QString p_obj)
{
    if (m_variable)
        m_variable->setRelatedObject(std::move(p_obj));
}

// --- Units -----------------------------------------------------------------------------

void VariableParamWgtGroup::setQuantityType(const QString& quantityType)
{
    m_quantityType = quantityType;
    for (FloatParamWgt* row : {m_min.data(), m_max.data()}) {
        if (row) {
            // Units that setUnitsList gave the row for an earlier variable are dropped before the
            // new quantity type is set.
            row->setUnitsList(QStringList());
            row->setQuantityType(quantityType);
        }
    }
    if (m_valueList)
        m_valueList->setQuantityType(quantityType);
}

// The value list takes the units as a quantity of their own, so that its
// items never keep the units of the previous variable.
void VariableParamWgtGroup::setUnitsList(const QStringList& unitsList)
{
    // A variable that brings its own units has no quantity type, and the conversions in setRange
    // must not use the previous one.
    m_quantityType.clear();
    for (FloatParamWgt* row : {m_min.data(), m_max.data()}) {
        if (row)
            row->setUnitsList(unitsList);
    }
    // The units "m" become the quantity "__DYNAMIC__m". ValueListParamWgt knows the prefix and
    // shows items in other units as they came instead of converting them.
    if (m_valueList)
        m_valueList->setQuantityType(unitsList.isEmpty() ? QString()
                                                          : QStringLiteral("__DYNAMIC__") + unitsList.first());
}

// --- Ranges ----------------------------------------------------------------------------

void VariableParamWgtGroup::setRange(const QString& min, const QString& max)
{
    // The entry rows take the limits as given, the display rows get them converted for
    // m_quantityType. The units of the variable therefore have to be set before its range.
    for (FloatParamWgt* row : {m_min.data(), m_max.data()}) {
        if (row)
            row->setRange(min, max);
    }
    zel::GuiUnitSystemHandler& units = zel::GuiUnitSystemHandler::instance();
    QString shownMin;
    QString shownMax;
    units.convertValueToPreferredUnits(m_quantityType, min, shownMin, false);
    units.convertValueToPreferredUnits(m_quantityType, max, shownMax, false);
    showRange(shownMin, shownMax);
}

void VariableParamWgtGroup::setRange(float min, float max, const QString& units)
{
    setRange(rangeText(min, units), rangeText(max, units));
}

void VariableParamWgtGroup::setUnknownRange(const QString& units)
{
    // This also writes zeros into the display rows, so "unknown" has to be written after it.
    setRange(0.0f, 0.0f, units);
    showRange(c_unknown, c_unknown);
}

void VariableParamWgtGroup::showRange(const QString& min, const QString& max)
{
    if (m_minDisplay)
        m_minDisplay->setValue(min);
    if (m_maxDisplay)
        m_maxDisplay->setValue(max);
}

QString VariableParamWgtGroup::boundaryValue() const
{
    return m_boundaryData ? m_boundaryData->getValue() : QString();
}

// The variable's global range in its preferred units; false when the engine has none.
bool VariableParamWgtGroup::updateRangeWidgets(const QString& variable)
{
    // The answer depends on the boundary choice, which is why updateBoundaryData runs before this
    // method on a change of variable.
    const std::pair<QString, QString> range =
        RemoteEngineInterface::derivedInstance()->getVariableRange(variable, boundaryValue());
    float min = 0.0f;
    float max = 0.0f;
    QString minUnits;
    QString maxUnits;
    if (range.first.isEmpty() || range.second.isEmpty()
        || !zel::GuiUnitSystemHandler::convertToValueAndUnits(range.first, min, minUnits)
        || !zel::GuiUnitSystemHandler::convertToValueAndUnits(range.second, max, maxUnits)) {
        setUnknownRange(QString());
        return false;
    }
    // Only a range with the mark at both ends counts as absent; with one real end it is shown.
    if (isNoRangeMark(min) && isNoRangeMark(max)) {
        setUnknownRange(QString());
        return false;
    }
    zel::GuiUnitSystemHandler& units = zel::GuiUnitSystemHandler::instance();
    units.convertToPreferredUnits(variable, min, minUnits);
    units.convertToPreferredUnits(variable, max, maxUnits);
    setRange(rangeText(min, minUnits), rangeText(max, maxUnits));
    return true;
}

// The variable's range on the edited object (or, without one, on the object
// named like the group), for the boundary choice or else for any.
void VariableParamWgtGroup::updateLocalRange(const QString& rangeType)
{
    // For the other types nothing happens, so callers can run this after updateRangeWidgets
    // without a check: a local range then replaces the global one in the display rows.
    if (rangeType != c_local)
        return;
    const QString object = m_objectPath.isEmpty() ? m_groupName : m_objectPath;
    const QString variable = getVariable();
    RemoteEngineInterface* engine = RemoteEngineInterface::derivedInstance();
    QString min;
    QString max;
    QString units;
    const bool found = engine->getLocalRangeForVariable(object, variable, boundaryValue(), min, max, units)
                       || engine->getLocalRangeForVariable(object, variable, QString(), min, max, units);
    if (!found) {
        setUnknownRange(units);
        return;
    }
    float minValue = min.toFloat();
    float maxValue = max.toFloat();
    // A conversion changes the number and its units in place, so each end needs its own copy. With
    // a shared one, the second number would be read in units that are already converted.
    QString minUnits = units;
    QString maxUnits = units;
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    service.convertToPreferredUnits(variable, minValue, minUnits);
    service.convertToPreferredUnits(variable, maxValue, maxUnits);
    // Only the display rows change here; the entry rows keep the limits that updateRangeWidgets
    // set.
    showRange(rangeText(minValue, minUnits), rangeText(maxValue, maxUnits));
}

void VariableParamWgtGroup::setRangeType(QString p_mode)
{
    // This also runs for range types that the group sets itself, which is why offerRangeTypes puts
    // the remembered type back afterwards.
    m_rememberedRangeType = p_mode;
    // Hiding all five first means that each branch below names only the rows it needs.
    for (ParamWgt* row : std::initializer_list<ParamWgt*>{m_min, m_max, m_minDisplay, m_maxDisplay, m_valueList}) {
        if (row)
            row->hide();
    }
    if (p_mode == c_global || p_mode == c_local) {
        m_minDisplay->show();
        m_maxDisplay->show();
    } else if (p_mode == c_userSpecified) {
        m_min->show();
        m_max->show();
    } else if (m_valueList) {
        m_valueList->show();
    }
    // The global range is written first, because a local one has to end on top of it.
    updateRangeWidgets(getVariable());
    updateLocalRange(m_rangeType->getValue());
}

// --- Variable change -------------------------------------------------------------------

void VariableParamWgtGroup::setRangeFromVariable(QString p_variable)
{
    // Without a variable the rows keep the range they show.
    if (p_variable.isEmpty())
        return;
    zel::GuiUnitSystemHandler& units = zel::GuiUnitSystemHandler::instance();
    const QString quantityType = zel::GuiUnitSystemHandler::getQuantityTypeForVariable(p_variable);
    // There are three cases: a known quantity type, a variable with units of its own, and one with
    // neither. The last clears the quantity type so that nothing is left from the variable before.
    if (!quantityType.isEmpty()) {
        setQuantityType(quantityType);
    } else {
        const QString userUnits = units.getUserUnitsForVariable(p_variable);
        if (!userUnits.isEmpty())
            setUnitsList(QStringList{userUnits});
        else
            setQuantityType(QString());
    }
    const bool globalCandidate = isGlobalCandidate(p_variable);
    updateBoundaryData(p_variable);
    const bool hasGlobalRange = updateRangeWidgets(p_variable);
    // A candidate is offered "Global" even when the engine gave no range; the display then reads
    // "unknown".
    offerRangeTypes(hasGlobalRange || globalCandidate);
    // This comes last, because offerRangeTypes may just have switched the type to "Local".
    updateLocalRange(m_rangeType->getValue());
}

// A variable has a global range unless it is a user variable or tied to objects.
bool VariableParamWgtGroup::isGlobalCandidate(const QString& variable) const
{
    EngineInterface* engine = RemoteEngineInterface::derivedInstance();
    for (const auto& [type, name] : engine->getObjectsByCategory(QStringLiteral("user-variable"))) {
        Q_UNUSED(type);
        if (name == variable)
            return false;
    }
    return engine->getObjectParamValue(variable, QStringLiteral("Related Object")).isEmpty();
}

// Hybrid values that exist only on boundaries force "Hybrid"; no hybrid
// values force "Conservative"; the user's own choice comes back with the
// first variable that leaves it free.
void VariableParamWgtGroup::updateBoundaryData(const QString& variable)
{
    if (!m_boundaryData)
        return;
    EngineInterface* engine = RemoteEngineInterface::derivedInstance();
    const bool hasHybrid =
        QStringUtils::isTrue(engine->getObjectParamValue(variable, QStringLiteral("Has Hybrid Values")));
    const bool boundaryOnly =
        QStringUtils::isTrue(engine->getObjectParamValue(variable, QStringLiteral("Boundary Only")));
    if (hasHybrid && !boundaryOnly) {
        m_boundaryData->setEnabled(true);
        if (!m_savedBoundaryChoice.isEmpty()) {
            // Copied and cleared first, so the choice is restored once and does not override what
            // the user picks later.
            const QString saved = m_savedBoundaryChoice;
            m_savedBoundaryChoice.clear();
            forceBoundaryData(saved);
        }
        return;
    }
    m_boundaryData->setEnabled(false);
    // Saved only by the first variable that forces a value. If the user had "Hybrid" and two
    // variables without hybrid values follow, the second finds "Hybrid" already saved and does not
    // replace it with the forced "Conservative".
    if (m_savedBoundaryChoice.isEmpty())
        m_savedBoundaryChoice = m_boundaryData->getValue();
    const QString forced = hasHybrid ? c_hybrid : c_conservative;
    if (m_boundaryData->getValue() != forced)
        forceBoundaryData(forced);
}

// The change the group makes itself does not start another variable change:
// the running one goes on with the new value.
void VariableParamWgtGroup::forceBoundaryData(const QString& value)
{
    // Setting the value can call varTypeChange before setValue returns, so the flag has to be up
    // around the call.
    m_forcingBoundary = true;
    m_boundaryData->setValue(value);
    m_forcingBoundary = false;
}

void VariableParamWgtGroup::offerRangeTypes(bool global)
{
    // A copy, because setting a value below can run setRangeType, which overwrites the member.
    const QString remembered = m_rememberedRangeType.isEmpty() ? c_global : m_rememberedRangeType;
    if (global) {
        // Nothing remembered yet: the first variable sets "Global", so that the rows follow it.
        m_rangeType->setValueList(m_rangeTypes);
        if (m_rememberedRangeType.isEmpty() || m_rangeType->getValue() != remembered)
            m_rangeType->setValue(remembered);
        return;
    }
    m_rangeType->setValueList(m_localRangeTypes);
    // If "Global" is remembered and the variable has only local ranges, the row goes to "Local"
    // and setRangeType would remember that. The next variable with a global range then finds
    // "Global" remembered and returns to it. A "Local" that the user chose is remembered as such
    // and stays.
    if (remembered == c_global) {
        m_rangeType->setValue(c_local);
        m_rememberedRangeType = c_global; // so that "Global" comes back with a variable that has it
    } else {
        // The other types are in both lists, so they carry over from one variable to the next.
        m_rangeType->setValue(remembered);
    }
}

void VariableParamWgtGroup::varTypeChange(QString)
{
    // A boundary choice by the user runs the whole variable change again. One made by
    // forceBoundaryData does not, since setRangeFromVariable is already running and would start
    // itself a second time.
    if (!m_forcingBoundary)
        setRangeFromVariable(getVariable());
}
