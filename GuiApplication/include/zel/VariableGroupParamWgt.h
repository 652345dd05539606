#pragma once

#include <zel/VariableParamWgt.h>

// The variable row that lists the variables of one variable group (their
// "Variable Group" parameter) instead of the basic ones.
class ZELGUIAPPLICATION_EXPORT VariableGroupParamWgt : public VariableParamWgt
{
    Q_OBJECT

public:
    explicit VariableGroupParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                                   const QStringList& additionList = QStringList(),
                                   VariableSelection selection = VariableSelection(0xF), bool editable = false,
                                   bool moreVariablesButton = true, QString defaultValue = QString(),
                                   bool multipleSelection = false, QString relatedObjects = QStringLiteral("_NONE_"),
                                   QString groupName = QString());
    ~VariableGroupParamWgt() override;

protected:
    void addVarsToInsert(const ParamMap& relatedObjects, bool valueInAdditionList, const QString& value,
                         std::set<QString>& names) override;

private:
    QString m_groupName;
};
