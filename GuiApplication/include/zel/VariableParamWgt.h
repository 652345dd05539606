#pragma once

#include <zel/FullParamWgt.h>

#include <QFlags>
#include <QStringList>

#include <functional>
#include <set>

class ComboParamWgt;
class QComboBox;

// The labelled row whose value names one of the engine's variables (or, with
// multiple selection, several joined with ","). The combo lists the addition
// list, then the basic variables (user level "1") and the user variables of
// the selected types that pass the related-object filter; a "More Variables"
// button offers every variable of those types.
class ZELGUIAPPLICATION_EXPORT VariableParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    enum VariableSelectionFlag {
        SelectVector = 1,     // "VECTOR VARIABLE"
        SelectScalar = 2,     // "SCALAR VARIABLE"
        SelectUserScalar = 4, // "USER SCALAR VARIABLE"
        SelectUserVector = 8, // "USER VECTOR VARIABLE"
    };
    // All four bits admit every object of the category "variable", whatever its type.
    Q_DECLARE_FLAGS(VariableSelection, VariableSelectionFlag)

    explicit VariableParamWgt(QWidget* parent = nullptr, const char* name = nullptr,
                              const QStringList& additionList = QStringList(),
                              VariableSelection selection = VariableSelection(0xF), bool editable = false,
                              bool moreVariablesButton = true, QString defaultValue = QString(),
                              bool multipleSelection = false, QString relatedObjects = QStringLiteral("_NONE_"));
    ~VariableParamWgt() override;

    // Empty while an activation rule holds values and the activating combo shows none of them.
    QString getValue() const override;

    void setSelectionFilter(VariableSelection selection);
    void setAdditionList(const QStringList& additionList);
    // This widget's value counts only while the combo's value is one of the values.
    void setActivationRule(ComboParamWgt* combo, const QStringList& values);

    // The object whose "Variable Description" describes the variable of this name.
    virtual QString lookupObjectName(const QString& variable) const;

public Q_SLOTS:
    void setRelatedObject(QString p_object); // object names joined with ","

protected Q_SLOTS:
    void variableValueChange(QString p_variable);
    void setActivationString(QString p_value);

protected:
    bool doSetValue(const QString& value) override;
    // Adds to names the engine variables to list for the value.
    virtual void addVarsToInsert(const ParamMap& relatedObjects, bool valueInAdditionList, const QString& value,
                                 std::set<QString>& names);
    // True when the variable at the path is tied to no object or to one of the related objects.
    bool isRelatedObject(const ParamMap& relatedObjects, const QString& path) const;
    bool admitsType(const QString& type) const;
    using Candidate = std::function<bool(const QString& type, const QString& name, const QString& path)>;
    // Inserts the name of each engine variable that is a candidate and passes the related-object filter.
    void insertVariables(const ParamMap& relatedObjects, const Candidate& candidate, std::set<QString>& names) const;
    const QStringList& additionList() const { return m_additionList; }
    QComboBox* combo() const { return m_combo; }

private Q_SLOTS:
    void selectOtherVars();

private:
    void rebuild();
    QStringList otherVariables(const std::set<std::pair<QString, QString>>& variables);
    void chooseFromDialog(const QString& choice, const std::set<std::pair<QString, QString>>& variables);

    QComboBox* m_combo;
    QStringList m_additionList;
    VariableSelection m_selection;
    bool m_editable;
    QString m_defaultValue;
    bool m_multipleSelection;
    QStringList m_relatedObjects;
    QString m_activationText;
    QStringList m_activationValues;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VariableParamWgt::VariableSelection)
