/*
 * Supplies the words and insert strings behind the expression menus, read from the engine and from
 * hooks, and caches them. The getters are const, fill the lists at first request and then answer
 * from them. Expressions, variables, locations, cases and user functions share one flag and are
 * refilled together by updateCache; locator functions, HXL functions, constants and commonly used
 * variables each have their own. invalidateCache drops all five flags, after which the next
 * request reads anew. Without an engine, the lists taken from it come out empty. An entry pairs
 * the shown text with an insert string made by encodeInsertString.
 */
#include <zel/ExpressionPopupsDataBase.h>

#include <zel/ExpressionPopupsDataBaseHelper.h>
#include <zel/QStringUtils.h>
#include <zel/RemoteEngineInterface.h>

#include <QHash>

using ExpressionPopupsDataBaseHelper::encodeInsertString;

namespace {

const QString c_hxlLibrary = QStringLiteral("/LIBRARY/HXL");
const int c_shownExpressionLength = 20;

// "name" and n arguments -> "name(,,)" with the cursor after "(".
ExpressionPopupsDataIF::Entry userFunctionEntry(const QString& name, int arguments)
{
    // Offsets count back from the end of the text: "f()" with -1 puts the cursor between the
    // brackets.
    if (arguments <= 0)
        return {name, encodeInsertString(name + QStringLiteral("()"), -1)};
    // For three arguments two commas are written, giving "f(,,)"; -3 steps back over both commas
    // and the closing bracket.
    const QString text = name + QLatin1Char('(') + QString(arguments - 1, QLatin1Char(',')) + QLatin1Char(')');
    return {name, encodeInsertString(text, -arguments)};
}

// The top-level objects by name: the path of the only object of a name, an
// empty path for a name several objects hold. One walk for all variables.
QHash<QString, QString> topLevelPathsByName(RemoteEngineInterface& engine)
{
    const std::vector<QString> children = engine.getChildObjectPaths(QString());
    QHash<QString, QString> paths;
    paths.reserve(static_cast<int>(children.size()));
    for (const QString& path : children) {
        const QString name = QStringUtils::getNameFromPath(path);
        const auto it = paths.find(name);
        // A repeated name is emptied, not removed: with its entry gone, a third object of that
        // name would be inserted as if it were the only one.
        if (it == paths.end())
            paths.insert(name, path);
        else
            it->clear();
    }
    return paths;
}

} // namespace

ExpressionPopupsDataBase::ExpressionPopupsDataBase(RemoteEngineInterface* engine) : m_engine(engine) {}

ExpressionPopupsDataBase::~ExpressionPopupsDataBase() = default;

// Only the flags change here; the lists keep their old content until a getter refills them in
// place. Sets returned by getVariables and getLocations lie inside maps the refill clears, so no
// reference to them may be held across this call and the next request.
void ExpressionPopupsDataBase::invalidateCache()
{
    m_engineVocabularyValid = false;
    m_locatorFuncsValid = false;
    m_hxlFuncsValid = false;
    m_constantsValid = false;
    m_commonlyUsedVariablesValid = false;
}

// --- the engine vocabulary -------------------------------------------------

std::vector<QString> ExpressionPopupsDataBase::getAllLocationTypes() const
{
    updateCache();
    std::vector<QString> types;
    for (const auto& [type, locations] : m_locationsByType)
        types.push_back(type);
    return types;
}

std::vector<int> ExpressionPopupsDataBase::getAllVariableLevels() const
{
    updateCache();
    std::vector<int> levels;
    for (const auto& [level, variables] : m_variablesByLevel)
        levels.push_back(level);
    return levels;
}

int ExpressionPopupsDataBase::getLocationsCount(const QString& locationType) const
{
    updateCache();
    // Uses find, not operator[], which would add an empty type that getAllLocationTypes then
    // reports.
    const auto it = m_locationsByType.find(locationType);
    return it == m_locationsByType.end() ? 0 : static_cast<int>(it->second.size());
}

const ExpressionPopupsDataIF::NameSet& ExpressionPopupsDataBase::getCases() const
{
    updateCache();
    return m_cases;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getAvailableVariables(bool which) const
{
    updateCache();
    return which ? m_availableVariablesTrue : m_availableVariablesFalse;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getVariables(int userLevel) const
{
    updateCache();
    const auto it = m_variablesByLevel.find(userLevel);
    return it == m_variablesByLevel.end() ? m_emptySet : it->second;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getExpressionNames(int) const
{
    updateCache();
    return m_expressions;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getLocations(const QString& locationType) const
{
    updateCache();
    const auto it = m_locationsByType.find(locationType);
    return it == m_locationsByType.end() ? m_emptySet : it->second;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getUserFunctions() const
{
    updateCache();
    return m_userFunctions;
}

// The fill methods only add, hence the clearing first; updateCases alone replaces its whole set.
// The flag goes up last, so an exception on the way leaves the cache invalid and the next getter
// starts over. For the same reason a hook called from here must not use a getter that calls
// updateCache, as that would recurse without end.
void ExpressionPopupsDataBase::updateCache() const
{
    if (m_engineVocabularyValid)
        return;
    m_expressions.clear();
    m_availableVariablesTrue.clear();
    m_availableVariablesFalse.clear();
    m_variablesByLevel.clear();
    m_locationsByType.clear();
    m_userFunctions.clear();
    updateAvailableVariables();
    updateCases();
    updateExpressions();
    updateLocations();
    updateUserFunctions();
    updateVars();
    m_engineVocabularyValid = true;
}

void ExpressionPopupsDataBase::updateAvailableVariables() const
{
    for (const bool which : {true, false}) {
        EntrySet& list = which ? m_availableVariablesTrue : m_availableVariablesFalse;
        // The trailing space separates the name from what is typed next; offset 0 leaves the
        // cursor behind it.
        for (const QString& name : getAvailableVariablesImpl(which))
            list.emplace(name, encodeInsertString(name + QLatin1Char(' '), 0));
    }
}

void ExpressionPopupsDataBase::updateCases() const
{
    const QStringList cases = getCasesImpl();
    m_cases = NameSet(cases.begin(), cases.end());
}

void ExpressionPopupsDataBase::updateExpressions() const
{
    if (!m_engine)
        return;
    const ParamMap expressions =
        m_engine->getObjectParamsByPath(c_hxlLibrary + QStringLiteral("/EXPRESSIONS"), EngineInterface::Cache);
    for (const auto& [name, text] : expressions) {
        // A text of 20 characters is shown whole; of 25 the first 20 and "..." remain. Only the
        // label is shortened, and only the name gets inserted.
        const QString shown =
            text.size() > c_shownExpressionLength ? text.left(c_shownExpressionLength) + QStringLiteral("...") : text;
        m_expressions.emplace(name + QStringLiteral(" = ") + shown, encodeInsertString(name + QLatin1Char(' '), 0));
    }
}

void ExpressionPopupsDataBase::updateLocations() const
{
    for (const auto& [type, name] : getLocationsImpl())
        m_locationsByType[type].emplace(name, encodeInsertString(name + QLatin1Char(' '), 0));
}

void ExpressionPopupsDataBase::updateUserFunctions() const
{
    if (!m_engine)
        return;
    for (const QString& name : m_engine->getObjectsByTypeAndPath(QStringLiteral("FUNCTION"), c_hxlLibrary)) {
        const QString path = c_hxlLibrary + QStringLiteral("/FUNCTION:") + name;
        if (m_engine->getObjectParamValueByPath(path, QStringLiteral("Option")) == QLatin1String("Callback"))
            continue;
        // The number of arguments is the number of comma-separated units: "K,Pa" gives 2 and the
        // text "name(,)".
        const QString units = m_engine->getObjectParamValueByPath(path, QStringLiteral("Argument Units"));
        m_userFunctions.insert(userFunctionEntry(name, QStringUtils::splitValue(units, QLatin1Char(',')).size()));
    }
}

void ExpressionPopupsDataBase::updateVars() const
{
    if (!m_engine)
        return;
    const std::set<std::pair<QString, QString>> variables = m_engine->getObjectsByCategory(QStringLiteral("variable"));
    const ParamMap levels = m_engine->getParamForAllObjects(QStringLiteral("User Level"));
    const QHash<QString, QString> pathsByName = topLevelPathsByName(*m_engine);
    for (const auto& [type, name] : variables) {
        // Levels are keyed by object path. A name starting with "/" is used as the path; any other
        // is looked up among the top-level objects, and an unknown or ambiguous name yields an
        // empty path.
        QString path = name;
        if (!name.startsWith(QLatin1Char('/'))) {
            const auto found = pathsByName.find(name);
            path = found == pathsByName.end() ? QString() : found.value();
        }
        const auto level = levels.find(path);
        // A path without a level, or one whose text is no decimal integer, counts as level 0.
        const int userLevel = level == levels.end() ? 0 : level->second.toInt(nullptr, 10);
        m_variablesByLevel[userLevel].emplace(name, encodeInsertString(name, 0));
    }
}

// --- the separately cached lists -------------------------------------------

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getLocatorFuncNames() const
{
    if (!m_locatorFuncsValid)
        setLocatorFuncs();
    return m_locatorFuncs;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getHxlFuncNames() const
{
    if (!m_hxlFuncsValid)
        setHxlFuncs();
    return m_hxlFuncs;
}

const ExpressionPopupsDataIF::EntrySet& ExpressionPopupsDataBase::getConstants() const
{
    if (!m_constantsValid)
        setConstants();
    return m_constants;
}

const ExpressionPopupsDataIF::NameSet& ExpressionPopupsDataBase::getCommonlyUsedVariables() const
{
    if (!m_commonlyUsedVariablesValid)
        setCommonlyUsedVariables();
    return m_commonlyUsedVariables;
}

// Each refill replaces the list, so that changed or removed entries go.
void ExpressionPopupsDataBase::setLocatorFuncs() const
{
    m_locatorFuncs.clear();
    for (const QString& entry : getLocatorFuncNamesImpl()) {
        // An entry has the form "name:flag". value() returns an empty string for a missing part,
        // so only an explicit "0" leaves the cursor after "@"; otherwise -2 steps back over ")@"
        // to between the brackets.
        const QStringList parts = QStringUtils::splitValue(entry, QLatin1Char(':'));
        const QString name = parts.value(0);
        const QString flag = parts.value(1);
        m_locatorFuncs.emplace(name, encodeInsertString(name + QStringLiteral("()@"),
                                                        flag == QLatin1String("0") ? 0 : -2));
    }
    m_locatorFuncsValid = true;
}

void ExpressionPopupsDataBase::setHxlFuncs() const
{
    m_hxlFuncs.clear();
    // "f(,) " with -3 and "f() " with -2 both place the cursor right after "(". Any argument count
    // other than 2 takes the second form.
    for (const auto& [name, arguments] : getHxlFuncNamesImpl()) {
        m_hxlFuncs.emplace(name, arguments == 2 ? encodeInsertString(name + QStringLiteral("(,) "), -3)
                                                : encodeInsertString(name + QStringLiteral("() "), -2));
    }
    m_hxlFuncsValid = true;
}

void ExpressionPopupsDataBase::setConstants() const
{
    m_constants.clear();
    if (m_engine) {
        for (const auto& [name, value] : m_engine->getExpressionConstants())
            m_constants.emplace(name + QStringLiteral(" = ") + value, encodeInsertString(name, 0));
    }
    // Set without an engine too, so the empty list then stands until invalidateCache.
    m_constantsValid = true;
}

void ExpressionPopupsDataBase::setCommonlyUsedVariables() const
{
    const QStringList names = getCommonlyUsedVariablesImpl();
    m_commonlyUsedVariables = NameSet(names.begin(), names.end());
    m_commonlyUsedVariablesValid = true;
}

// --- hooks -----------------------------------------------------------------

QStringList ExpressionPopupsDataBase::getAvailableVariablesImpl(bool) const
{
    // With both lists empty, ExpressionVocabularyWords::from falls back to the variables by user
    // level.
    return {};
}

QStringList ExpressionPopupsDataBase::getCasesImpl() const
{
    return {};
}

QStringList ExpressionPopupsDataBase::getCommonlyUsedVariablesImpl() const
{
    return {};
}

std::vector<std::pair<QString, int>> ExpressionPopupsDataBase::getHxlFuncNamesImpl() const
{
    return m_engine ? m_engine->getExpressionBuiltInFunctions() : std::vector<std::pair<QString, int>>();
}

QStringList ExpressionPopupsDataBase::getLocatorFuncNamesImpl() const
{
    return {};
}

std::set<std::pair<QString, QString>> ExpressionPopupsDataBase::getLocationsImpl() const
{
    return m_engine ? m_engine->getObjectsByCategory(QStringLiteral("has-variable"))
                    : std::set<std::pair<QString, QString>>();
}
