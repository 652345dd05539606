#pragma once

#include <zel/ExpressionPopupsDataIF.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QStringList>

#include <map>
#include <set>
#include <utility>
#include <vector>

class RemoteEngineInterface;

// The expression vocabulary read from the engine: named expressions and user
// functions from the object tree, variables by user level, locations, the
// language's constants and built-in functions, and lists the application adds
// through the ...Impl hooks. Each list is cached until invalidateCache; the
// application calls it when the engine's objects change.
class ZELGUIAPPLICATION_EXPORT ExpressionPopupsDataBase : public ExpressionPopupsDataIF
{
public:
    explicit ExpressionPopupsDataBase(RemoteEngineInterface* engine); // not owned
    ExpressionPopupsDataBase(const ExpressionPopupsDataBase&) = default;
    ExpressionPopupsDataBase& operator=(const ExpressionPopupsDataBase&) = default;
    ~ExpressionPopupsDataBase() override;

    void invalidateCache() override;
    std::vector<QString> getAllLocationTypes() const override;
    std::vector<int> getAllVariableLevels() const override;
    int getLocationsCount(const QString& locationType) const override;
    const NameSet& getCases() const override;
    const NameSet& getCommonlyUsedVariables() const override;
    const EntrySet& getAvailableVariables(bool which) const override;
    const EntrySet& getVariables(int userLevel) const override;
    const EntrySet& getExpressionNames(int unused) const override;
    const EntrySet& getLocations(const QString& locationType) const override;
    const EntrySet& getLocatorFuncNames() const override;
    const EntrySet& getHxlFuncNames() const override;
    const EntrySet& getConstants() const override;
    const EntrySet& getUserFunctions() const override;

protected:
    virtual QStringList getAvailableVariablesImpl(bool which) const;
    virtual QStringList getCasesImpl() const;
    virtual QStringList getCommonlyUsedVariablesImpl() const;
    // Function name and number of arguments; by default the engine's built-in functions.
    virtual std::vector<std::pair<QString, int>> getHxlFuncNamesImpl() const;
    // Entries "name:flag"; flag "0" leaves the cursor after the "@".
    virtual QStringList getLocatorFuncNamesImpl() const;
    // Location type and name; by default the objects of the category "has-variable".
    virtual std::set<std::pair<QString, QString>> getLocationsImpl() const;

private:
    void updateCache() const;
    void updateAvailableVariables() const;
    void updateCases() const;
    void updateExpressions() const;
    void updateLocations() const;
    void updateUserFunctions() const;
    void updateVars() const;
    void setLocatorFuncs() const;
    void setHxlFuncs() const;
    void setConstants() const;
    void setCommonlyUsedVariables() const;

    RemoteEngineInterface* m_engine;

    // The engine vocabulary, rebuilt as one group.
    mutable NameSet m_cases;
    mutable EntrySet m_expressions;
    mutable EntrySet m_availableVariablesTrue;
    mutable EntrySet m_availableVariablesFalse;
    mutable std::map<int, EntrySet> m_variablesByLevel;
    mutable std::map<QString, EntrySet> m_locationsByType;
    mutable EntrySet m_userFunctions;
    mutable bool m_engineVocabularyValid = false;
    EntrySet m_emptySet; // for a level or a type without entries

    mutable bool m_locatorFuncsValid = false;
    mutable EntrySet m_locatorFuncs;
    mutable bool m_hxlFuncsValid = false;
    mutable EntrySet m_hxlFuncs;
    mutable bool m_constantsValid = false;
    mutable EntrySet m_constants;
    mutable bool m_commonlyUsedVariablesValid = false;
    mutable NameSet m_commonlyUsedVariables;
};
