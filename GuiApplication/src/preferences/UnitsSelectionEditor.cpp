/*
 * Lets the user see the unit of each physical quantity for a chosen unit system, or pick the units
 * one by one for the custom system. The combos, the units of a system and the allowed units are
 * all indexed by the number the units library gives a quantity, not by the order of the names. A
 * named system pins each combo to a single unit, while the custom one opens it for editing. The
 * choices are read back as a flat list of quantity names and units, which is checked before the
 * editor may apply.
 */
#include <zel/UnitsSelectionEditor.h>

#include <zel/ComboParamWgt.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgtGroup.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/UnitSystemTypes.h>

#include <utility>

namespace {

constexpr int c_maxLabelLength = 25;
constexpr int c_labelWidth = 14;
const QString c_custom = QStringLiteral("Custom");

// Long words of quantity names and their short forms, in the order they are tried.
const std::pair<const char*, const char*> c_wordTable[] = {
    {"Angular", "Ang"},        {"Capacity", "Cap"},      {"Coefficient", "Coeff"}, {"Concentration", "Conc"},
    {"Conductivity", "Cond"},  {"Diffusivity", "Diffus"}, {"Energy", "Eng"},       {"Epsilon", "Eps"},
    {"Expansivity", "Exp"},    {"Fraction", "Frac"},      {"Intensity", "Inten"},  {"Interphase", "Intphs"},
    {"Inverse", "Inv"},        {"Kinematic", "Kin"},      {"Length", "Len"},       {"Linear", "Lin"},
    {"Molecular", "Mol"},      {"Momentum", "Mom"},       {"Pressure", "Pres"},    {"Quadratic", "Quad"},
    {"Radiative", "Rad"},      {"Rate", "Rt"},            {"Relative", "Rel"},     {"Source", "Src"},
    {"Specific", "Spec"},      {"Surface", "Surf"},       {"Temperature", "Temp"}, {"Thermal", "Therm"},
    {"Total", "Ttl"},          {"Transfer", "Trns"},      {"Variance", "Var"},     {"Viscosity", "Visc"},
    {"Volumetric", "Volm"},
};

// The index the units library gives a quantity name; -1 for an unknown one.
int quantityIndex(const QString& name)
{
    return zel::UnitSystemTypes::instance().quantityIndex(zel::MakeStdString(name));
}

// The entry of a per-quantity list; empty where the list is too short (the
// units service answers empty lists when the units library fails).
QString entryAt(const QStringList& list, int index)
{
    return list.value(index);
}

} // namespace

UnitsSelectionEditor::UnitsSelectionEditor(const QStringList& quantitiesToSkip, QWidget* parent, const char* name)
    : KSLObjectEditor(parent, name, QString(), false, QString(), false, false, Qt::WindowFlags(), false)
    , m_quantitiesToSkip(quantitiesToSkip)
{
    disableApplyState(); // a dialog accepted around the editor sends nothing
    setType(QStringLiteral("Units"));
    setWindowTitle(zel::QUserMsg("Units Selector"));

    auto* panel = new ParamPanel(this, nullptr, QString(), true);
    panel->setHelpId(QStringLiteral("Units Editor:Quantity Types"));
    addPanel(panel, zel::QUserMsg("Quantity Types"), true);
    auto* group = new ParamWgtGroup(false, panel, nullptr, QString());
    panel->addParamWgt(group, true);

    const QStringList names = zel::GuiUnitSystemHandler::instance().getAllQuantityTypeNames();
    // There is one slot for each known quantity, including those left out below, whose slots stay
    // null. Code that walks the combos therefore has to test each for null.
    m_unitCombos.resize(static_cast<std::size_t>(names.size()));
    for (const QString& quantity : names) {
        const int index = quantityIndex(quantity);
        // The index comes from the units library and the vector is sized by the number of names,
        // so an index outside that range has no slot.
        if (m_quantitiesToSkip.contains(quantity) || index < 0 || index >= names.size())
            continue;
        const QString label = shortenQuantityName(quantity);
        auto* combo = new ComboParamWgt(false, group, label.toUtf8().constData(), QString(), false);
        combo->setLabelWidth(c_labelWidth);
        // The label may be shortened or cut, so the full quantity name stays readable in the tool
        // tip.
        combo->setToolTip(quantity);
        combo->setLabel(zel::QUserMsg(zel::MakeStdString(label)));
        group->addParamWgt(combo, true);
        m_unitCombos[static_cast<std::size_t>(index)] = combo;
    }
}

UnitsSelectionEditor::~UnitsSelectionEditor()
{
    // A combo already destroyed elsewhere leaves a null QPointer behind, and deleting null does
    // nothing, so no combo is deleted twice.
    for (const QPointer<ComboParamWgt>& combo : m_unitCombos)
        delete combo.data();
}

// Names of up to 25 characters are kept as they are. Longer ones have table words replaced in
// table order, and the work stops as soon as the name fits. "Thermal Expansion Coefficient" has 29
// characters; "Coefficient" becomes "Coeff", which gives 23, so "Thermal" is never tried.
QString UnitsSelectionEditor::shortenQuantityName(const QString& name)
{
    QString shortened = name;
    if (shortened.size() <= c_maxLabelLength)
        return shortened;
    for (const auto& [longWord, shortForm] : c_wordTable) {
        const QString word = QLatin1String(longWord);
        // Only the first occurrence of a word is replaced, and the match respects case but not
        // word boundaries.
        const int at = shortened.indexOf(word, 0, Qt::CaseSensitive);
        if (at >= 0)
            shortened.replace(at, word.size(), QLatin1String(shortForm));
        if (shortened.size() <= c_maxLabelLength)
            return shortened;
    }
    // The whole table was not enough, so the rest is cut off at the limit.
    return shortened.left(c_maxLabelLength);
}

// Only stores the text. The combos change at the next setUnitSystem() call with "Custom", so the
// setting has to be given before that call.
void UnitsSelectionEditor::setCustomUnitsSetting(const QString& text)
{
    m_customUnitsSetting = text;
}

void UnitsSelectionEditor::setUnitSystem(const QString& system)
{
    if (system == c_custom) {
        setCustomChoices();
        return;
    }
    const QStringList units = zel::GuiUnitSystemHandler::instance().getQuantitiesFor(system);
    for (std::size_t index = 0; index < m_unitCombos.size(); ++index) {
        if (ComboParamWgt* combo = m_unitCombos[index])
            setSingleUnitChoice(combo, entryAt(units, int(index)));
    }
}

// The stored setting takes precedence over the custom units of the service. With a stored setting,
// a quantity it does not name ends up without a unit and its combo is hidden.
void UnitsSelectionEditor::setCustomChoices()
{
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    const QStringList allowed = service.getMasterUnits();
    QStringList current;
    if (m_customUnitsSetting.isEmpty()) {
        current = service.getQuantitiesFor(c_custom);
    } else {
        // One empty entry for each combo makes the assignment by index below valid.
        for (std::size_t i = 0; i < m_unitCombos.size(); ++i)
            current << QString();
        // Pairs of a quantity name and its unit; a last name without a unit
        // and names that are no quantity types are passed over.
        const QStringList items = m_customUnitsSetting.split(QLatin1Char(','), Qt::KeepEmptyParts);
        // With "Length,m,Time" the step at 0 reads the pair "Length" and "m"; at 2 the condition 3
        // < 3 fails, so "Time" is dropped. If a quantity occurs twice, the later unit wins.
        for (int i = 0; i + 1 < items.size(); i += 2) {
            const int index = quantityIndex(items.at(i));
            if (index >= 0 && index < current.size())
                current[index] = items.at(i + 1);
        }
    }

    for (std::size_t index = 0; index < m_unitCombos.size(); ++index) {
        ComboParamWgt* combo = m_unitCombos[index];
        if (!combo)
            continue;
        const QString units = entryAt(allowed, int(index));
        const QString unit = entryAt(current, int(index));
        combo->makeEditable(true);
        // Splitting an empty string with KeepEmptyParts would give one blank choice, so an empty
        // entry is turned into an empty list instead.
        combo->setValueList(units.isEmpty() ? QStringList() : units.split(QLatin1Char(','), Qt::KeepEmptyParts));
        combo->setValue(unit);
        combo->setHidden(unit.isEmpty());
    }
}

// The single unit is both the only choice and the current value, so the combo just displays it.
// Without a unit the combo is emptied and hidden, so that no value of the previous system remains.
void UnitsSelectionEditor::setSingleUnitChoice(ComboParamWgt* combo, const QString& unit)
{
    combo->makeEditable(false);
    combo->setValueList(unit.isEmpty() ? QStringList() : QStringList{unit});
    combo->setValue(unit);
    combo->setHidden(unit.isEmpty());
}

// Builds the list as name, unit, name, unit, the same pairing that setCustomChoices() reads. A
// quantity without a combo still gets an empty unit, because a missing item would shift all later
// pairs.
zel::KSLMade<zel::KSLList> UnitsSelectionEditor::makeCustomUnits() const
{
    QStringList items;
    for (const QString& quantity : zel::GuiUnitSystemHandler::instance().getAllQuantityTypeNames()) {
        if (m_quantitiesToSkip.contains(quantity))
            continue;
        const ComboParamWgt* combo = comboFor(quantity);
        items << quantity << (combo ? combo->getValue() : QString());
    }
    // The engine is sent the setting with "&" between its items.
    for (const QString& item : qAsConst(items)) {
        if (item.contains(QLatin1Char('&')))
            return zel::KSLMade<zel::KSLList>::refused(
                "The custom unit " + zel::StringUtilities::quoted(item.toStdString())
                + " holds \"&\", which separates the items of the setting sent to the engine: it would be read as "
                  "more than one.");
    }
    return zel::makeKSLList(items, QStringLiteral("custom unit"));
}

// A refused list gives an empty text, the same as no setting at all; the reason for the refusal is
// not passed on here.
QString UnitsSelectionEditor::getCustomUnits() const
{
    const auto units = makeCustomUnits();
    return units ? zel::qCompactText(*units) : QString();
}

// The list is built on trial, and the base class is asked only if it was not refused.
bool UnitsSelectionEditor::isReadyToApply()
{
    return !zel::refuseKSL(makeCustomUnits()) && KSLObjectEditor::isReadyToApply();
}

// Null for a name the units library does not know, an index beyond the combos and a quantity that
// was skipped in the constructor.
ComboParamWgt* UnitsSelectionEditor::comboFor(const QString& quantity) const
{
    const int index = quantityIndex(quantity);
    if (index < 0 || std::size_t(index) >= m_unitCombos.size())
        return nullptr;
    return m_unitCombos[std::size_t(index)];
}
