/*
 * Narrows the variable combo to the variables of one group by replacing the step in which the base
 * class collects the names to list.
 */
#include <zel/VariableGroupParamWgt.h>

#include <zel/EngineInterface.h>

VariableGroupParamWgt::VariableGroupParamWgt(QWidget* parent, const char* name, const QStringList& additionList,
                                             VariableSelection selection, bool editable, bool moreVariablesButton,
                                             QString defaultValue, bool multipleSelection, QString relatedObjects,
                                             QString groupName)
    : VariableParamWgt(parent, name, additionList, selection, editable, moreVariablesButton, std::move(defaultValue),
                       multipleSelection, std::move(relatedObjects))
    , m_groupName(std::move(groupName))
{
}

VariableGroupParamWgt::~VariableGroupParamWgt() = default;

// The group's variables, whatever their type or user level, and the value itself.
void VariableGroupParamWgt::addVarsToInsert(const ParamMap& relatedObjects, bool valueInAdditionList,
                                            const QString& value, std::set<QString>& names)
{
    const ParamMap groups = EngineInterface::instance()->getParamForAllObjects(QStringLiteral("Variable Group"));
    const auto candidate = [&](const QString& /*type*/, const QString& name, const QString& path) {
        const auto group = groups.find(path);
        // A variable without a group entry counts as having an empty group name, so an empty
        // m_groupName lists the ungrouped ones. The current value passes by name, but only if the
        // engine knows a variable of that name.
        return (group == groups.end() ? QString() : group->second) == m_groupName
               || (!valueInAdditionList && name == value);
    };
    // The related-object filter is applied in there and holds for the current value too.
    insertVariables(relatedObjects, candidate, names);
}
