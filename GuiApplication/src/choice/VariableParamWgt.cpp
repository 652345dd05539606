/*
 * Offers the engine's variables in a combo and builds the list anew around a value whenever the
 * value, a filter or the addition list changes. The centre is doSetValue: it settles which
 * variable to show, has addVarsToInsert collect the names that pass the type and related-object
 * filters, puts them behind the addition list and selects the entry. The "More Variables" button
 * opens a dialog with a wider list, and a choice from it can join the addition list so that later
 * rebuilds keep it. An activation rule can hold the value back without changing what the combo
 * shows.
 */
#include <zel/VariableParamWgt.h>

#include <zel/ComboParamWgt.h>
#include <zel/EngineInterface.h>
#include <zel/PanelComboBox.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/VariableSelectionDialog.h>

#include "core/StoreImages.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

const QString c_category = QStringLiteral("variable");
const QString c_vector = QStringLiteral("VECTOR VARIABLE");
const QString c_scalar = QStringLiteral("SCALAR VARIABLE");
const QString c_userScalar = QStringLiteral("USER SCALAR VARIABLE");
const QString c_userVector = QStringLiteral("USER VECTOR VARIABLE");
const QString c_basicLevel = QStringLiteral("1");
const QString c_relatedObject = QStringLiteral("Related Object");
constexpr int c_allTypes = 0xF;

QString valueOf(const ParamMap& map, const QString& key)
{
    const auto it = map.find(key);
    return it == map.end() ? QString() : it->second;
}

bool isUserVariableType(const QString& type)
{
    return type == c_userScalar || type == c_userVector;
}

} // namespace

VariableParamWgt::VariableParamWgt(QWidget* parent, const char* name, const QStringList& additionList,
                                   VariableSelection selection, bool editable, bool moreVariablesButton,
                                   QString defaultValue, bool multipleSelection, QString relatedObjects)
    : FullParamWgt(parent, name, QString())
    , m_combo(new PanelComboBox(this))
    , m_additionList(additionList)
    , m_selection(selection)
    , m_editable(editable)
    , m_defaultValue(std::move(defaultValue))
    , m_multipleSelection(multipleSelection)
    , m_relatedObjects(QStringUtils::qStringToQStringList(relatedObjects, QLatin1Char(',')))
{
    m_combo->setObjectName(QStringLiteral("Variable Combo"));
    // A multiple selection makes the text editable too, while m_editable stays as given, because
    // doSetValue treats the two cases differently.
    m_combo->setEditable(m_editable || m_multipleSelection);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Qt sends textActivated for a choice by the user and not for setCurrentIndex, so the rebuild
    // in doSetValue starts none of these three connections.
    connect(m_combo, &QComboBox::textActivated, this, qOverload<const QString&>(&ParamWgt::valueChanged));
    connect(m_combo, &QComboBox::textActivated, this, qOverload<const QString&>(&VariableParamWgt::valueChange));
    connect(m_combo, &QComboBox::textActivated, this, &VariableParamWgt::variableValueChange);
    setEditor(m_combo);

    if (moreVariablesButton) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("More Variables"));
        button->setIcon(zel::StoreImages::icon(QStringLiteral("extension.xpm")));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setToolTip(zel::QUserMsg("More Variables"));
        connect(button, &QPushButton::clicked, this, &VariableParamWgt::selectOtherVars);
        setExtension(button);
    }
}

VariableParamWgt::~VariableParamWgt() = default;

QString VariableParamWgt::getValue() const
{
    // With the rule values "A" and "B" and the other combo at "C", the row gives no value although
    // the combo still shows a variable. Without a rule the list is empty and the shown text
    // counts.
    if (!m_activationValues.isEmpty() && !m_activationValues.contains(m_activationText))
        return QString();
    return m_combo->currentText();
}

void VariableParamWgt::setSelectionFilter(VariableSelection selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    rebuild();
}

void VariableParamWgt::setAdditionList(const QStringList& additionList)
{
    m_additionList = additionList;
    rebuild();
}

void VariableParamWgt::setRelatedObject(QString p_object)
{
    m_relatedObjects = QStringUtils::qStringToQStringList(p_object, QLatin1Char(','));
    rebuild();
}

void VariableParamWgt::setActivationRule(ComboParamWgt* combo, const QStringList& values)
{
    if (!combo)
        return;
    m_activationValues = values;
    // Read at once, since the signal connected below tells only of later changes.
    m_activationText = combo->getValue();
    connect(combo, qOverload<const QString&>(&ParamWgt::valueChanged), this, &VariableParamWgt::setActivationString);
}

QString VariableParamWgt::lookupObjectName(const QString& variable) const
{
    return variable;
}

void VariableParamWgt::setActivationString(QString p_value)
{
    // Nothing is rebuilt or announced here; getValue compares the text at its next call.
    m_activationText = std::move(p_value);
}

void VariableParamWgt::variableValueChange(QString p_variable)
{
    const QString description = EngineInterface::instance()->getObjectParamValue(
        lookupObjectName(p_variable), QStringLiteral("Variable Description"));
    m_combo->setToolTip(description.isEmpty()
                            ? p_variable
                            : QLatin1String("<b>") + p_variable + QLatin1String("</b><br>") + description);
}

// Rebuilds around the variable shown, also while an activation rule holds
// the value back, so the row does not lose it before the rule lets it count.
void VariableParamWgt::rebuild()
{
    doSetValue(m_combo->currentText());
}

bool VariableParamWgt::admitsType(const QString& type) const
{
    // With this selection the type is not looked at, so a variable of a type other than the four
    // named ones passes as well.
    if (m_selection == VariableSelection(c_allTypes))
        return true;
    return (type == c_vector && m_selection.testFlag(SelectVector))
           || (type == c_scalar && m_selection.testFlag(SelectScalar))
           || (type == c_userScalar && m_selection.testFlag(SelectUserScalar))
           || (type == c_userVector && m_selection.testFlag(SelectUserVector));
}

bool VariableParamWgt::isRelatedObject(const ParamMap& relatedObjects, const QString& path) const
{
    // A variable without related objects fits any row; one with them needs at least one in
    // m_relatedObjects. "A,B" passes when the row has "B,C", and fails when it has "C" or nothing.
    const QString related = valueOf(relatedObjects, path);
    if (related.isEmpty())
        return true;
    if (m_relatedObjects.isEmpty())
        return false;
    for (const QString& object : QStringUtils::qStringToQStringVector(related, QLatin1Char(','))) {
        if (m_relatedObjects.contains(object))
            return true;
    }
    return false;
}

void VariableParamWgt::insertVariables(const ParamMap& relatedObjects, const Candidate& candidate,
                                       std::set<QString>& names) const
{
    for (const auto& [type, name] : EngineInterface::instance()->getObjectsByCategory(c_category)) {
        // The engine's parameter maps are looked up by path, not by name.
        const QString path = QStringUtils::typeNameToPath(type, name);
        if (candidate(type, name, path) && isRelatedObject(relatedObjects, path))
            names.insert(name);
    }
}

// The basic variables and the user variables of the selected types, and the value itself.
void VariableParamWgt::addVarsToInsert(const ParamMap& relatedObjects, bool valueInAdditionList, const QString& value,
                                       std::set<QString>& names)
{
    const ParamMap userLevels = EngineInterface::instance()->getParamForAllObjects(QStringLiteral("User Level"));
    const bool allTypes = m_selection == VariableSelection(c_allTypes);
    const auto candidate = [&](const QString& type, const QString& name, const QString& path) {
        // User variables pass at any level, the others only at level "1". A scalar at level "2" is
        // therefore left out, unless it is the current value and the addition list does not hold
        // it.
        const bool basic = valueOf(userLevels, path) == c_basicLevel
                           && (allTypes || type == c_vector || type == c_scalar) && admitsType(type);
        const bool user = isUserVariableType(type) && admitsType(type);
        return basic || user || (!valueInAdditionList && name == value);
    };
    insertVariables(relatedObjects, candidate, names);
}

// Returns true when a non-empty value was asked for and an entry is current at the end, even if
// that entry is the default. A default that stands in for an empty value is shown, but the result
// is false.
bool VariableParamWgt::doSetValue(const QString& value)
{
    // The text that rebuild passes in is a copy, so clearing the combo does not change value.
    m_combo->clear();
    QString working = value.isEmpty() && !m_defaultValue.isEmpty() ? m_defaultValue : value;
    const QString path = working.isEmpty()
                             ? QString()
                             : RemoteEngineInterface::derivedInstance()->getObjectPathByName(working, QString());
    const ParamMap relatedObjects = EngineInterface::instance()->getParamForAllObjects(c_relatedObject);
    // A variable tied only to objects that this row does not have gives way to the default.
    if (!isRelatedObject(relatedObjects, path))
        working = m_defaultValue;
    const bool inAdditionList = m_additionList.contains(working);
    std::set<QString> names;
    addVarsToInsert(relatedObjects, inAdditionList, working, names);

    QStringList entries = m_additionList;
    // The extra place is for the value itself. At most one of the two steps below appends, because
    // the first leaves chosen at 0 or above.
    entries.reserve(entries.size() + int(names.size()) + 1);
    for (const QString& name : names)
        entries << name;
    // A name can be in the addition list and among the collected names; the later of the two
    // becomes current.
    int chosen = entries.lastIndexOf(working);
    const bool listed = chosen >= 0;
    // With one addition and two collected names, an unlisted value on an editable row becomes the
    // fourth entry and chosen is 3. On a row that is neither editable nor multiple, chosen stays
    // -1.
    if (m_editable && !value.isEmpty() && !listed) {
        entries << working;
        chosen = entries.size() - 1;
    }
    // A text that names several variables matches no single entry, so it is kept whole as an entry
    // of its own.
    if (chosen < 0 && m_multipleSelection && !value.isEmpty()) {
        entries << value;
        chosen = entries.size() - 1;
    }
    m_combo->addItems(entries);
    // Without a choice no entry is current, so the row writes no value that
    // neither the engine gave nor the user chose.
    m_combo->setCurrentIndex(chosen);
    update();
    return chosen >= 0 && !value.isEmpty();
}

// Every variable of the selected types that passes the related-object filter, sorted.
QStringList VariableParamWgt::otherVariables(const std::set<std::pair<QString, QString>>& variables)
{
    const ParamMap relatedObjects = EngineInterface::instance()->getParamForAllObjects(c_relatedObject);
    QStringList names;
    for (const auto& [type, name] : variables) {
        // The user level is not asked for here, so the dialog also offers variables that the combo
        // leaves out.
        if (admitsType(type) && isRelatedObject(relatedObjects, QStringUtils::typeNameToPath(type, name)))
            names << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

void VariableParamWgt::selectOtherVars()
{
    // Fetched once and handed on, so that the dialog's list and the check in chooseFromDialog rest
    // on the same variables.
    const auto variables = EngineInterface::instance()->getObjectsByCategory(c_category);
    // exec runs its own event loop, in which the parent can be destroyed and take the dialog with
    // it. The QPointer then turns null, and the return below touches no member of this object.
    QPointer<VariableSelectionDialog> dialog = new VariableSelectionDialog(
        otherVariables(variables), getValue(), this, "VariableSelectionDialog", true, m_multipleSelection, QString());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return; // closed with its parent
    const QString choice = dialog->getValue();
    delete dialog;
    if (accepted && !choice.isEmpty())
        chooseFromDialog(choice, variables);
}

// A choice that the combo would not list by itself joins the addition list, so it stays listed.
void VariableParamWgt::chooseFromDialog(const QString& choice, const std::set<std::pair<QString, QString>>& variables)
{
    const QString userLevel = EngineInterface::instance()->getObjectParamValue(choice, QStringLiteral("User Level"));
    const bool userVariable = std::any_of(variables.begin(), variables.end(), [&choice](const auto& variable) {
        return isUserVariableType(variable.first) && variable.second == choice;
    });
    // A single choice at level "1" or of a user type is listed by addVarsToInsert anyway; one at
    // level "2" would be missing after the next rebuild. This has to come before setValue, because
    // doSetValue takes its first entries from the addition list.
    if (!m_additionList.contains(choice) && (m_multipleSelection || (userLevel != c_basicLevel && !userVariable))) {
        m_additionList << choice;
        m_additionList.sort(Qt::CaseSensitive);
    }
    setValue(choice);
    // A value set in code does not send textActivated, so the tooltip is updated here.
    variableValueChange(choice);
}
