/*
 * Answers questions about the engine's objects and their parameters, mostly from a local cache.
 * The queries get that cache from getKSLQuery, which builds it on first use and may return null;
 * the answer is then empty or false. Once built, the cache is not refreshed by asking, so answers
 * show the state of its last update. Parameter maps are read from the cache for the unit Cache and
 * go through queryParameters for other units. getParameters and getVariableRange are put together
 * from these maps and the object lookups.
 */
#include <zel/RemoteEngineInterface.h>

#include <zel/DirectQXParameterCache.h>
#include <zel/KSLCache.h>
#include <zel/StringConversions.h>

namespace {
// These two filters go to KSLCache::getParameters and differ only in their second value; were they
// equal, the external and internal maps would hold the same entries.
const KSLQueryInterface::ParamStatus s_externalParameters{3, 2};
const KSLQueryInterface::ParamStatus s_internalParameters{3, 1};

// A name that begins with "/" is a path already; otherwise it must name
// exactly one child of the parent.
QString resolveObjectPath(const KSLCache* cache, const QString& name, const QString& parentPath)
{
    // A path is returned as it stands, without a check that the object exists.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    std::vector<QString> paths;
    if (cache)
        cache->getChildObjectPathsByName(parentPath, name, paths);
    // No match and several matches both give an empty path, so the caller cannot tell an unknown
    // name from an ambiguous one.
    return paths.size() == 1 ? paths.front() : QString();
}

ParamMap cachedParameters(const KSLCache* cache, const QString& path, KSLQueryInterface::ParamStatus filter)
{
    ParamMap parameters;
    if (cache)
        cache->getParameters(path, filter, parameters);
    return parameters;
}
} // namespace

// --- objects ---------------------------------------------------------------

const std::set<QString>& RemoteEngineInterface::getCategories()
{
    const KSLCache* cache = getKSLQuery(__func__);
    // m_emptySet is a member, so the returned reference stays valid after the call when there is
    // no cache.
    return cache ? cache->getCategories() : m_emptySet;
}

const std::set<QString>& RemoteEngineInterface::getTypesByCategory(const QString& category)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache ? cache->getTypesByCategory(category) : m_emptySet;
}

bool RemoteEngineInterface::doesObjectExist(const QString& path)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache && cache->doesObjectExist(path);
}

bool RemoteEngineInterface::isParameterKnown(const QString& path, const QString& parameter)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache && cache->isParamInObject(path, parameter);
}

bool RemoteEngineInterface::doesParamExist(const QString& path, const QString& parameter)
{
    return isParameterKnown(path, parameter);
}

bool RemoteEngineInterface::doesObjectExistByName(const QString& name)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache && cache->doesObjectExistByName(QString(), name);
}

// Each child, then what lies below it, in the cache's child order.
void RemoteEngineInterface::appendDescendants(const KSLCache* cache, const QString& path, std::vector<QString>& out)
{
    // The caller has to check the cache for null. For A with children A1 and A2, followed by B,
    // the result is A, A1, A2, B; the start path itself is not added.
    std::vector<QString> children;
    cache->getChildObjectPaths(path, children);
    for (const QString& child : children) {
        out.push_back(child);
        appendDescendants(cache, child, out);
    }
}

// Returns descendants of every depth, without the parent itself; getChildObjectPaths gives the
// direct children only.
std::vector<QString> RemoteEngineInterface::getObjectsByParent(const QString& parentPath)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery(__func__))
        appendDescendants(cache, parentPath, paths);
    return paths;
}

std::vector<QString> RemoteEngineInterface::getChildObjectPaths(const QString& parentPath)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getChildObjectPaths(parentPath, paths);
    return paths;
}

bool RemoteEngineInterface::hasChildObjects(const QString& parentPath)
{
    const KSLCache* cache = getKSLQuery(__func__);
    return cache && cache->hasChildObjects(parentPath);
}

void RemoteEngineInterface::forEachChildObject(const QString& parentPath,
                                               const std::function<void(QStringView, bool)>& visit)
{
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->forEachChildObject(parentPath, visit);
}

std::vector<QString> RemoteEngineInterface::getAllObjectNames()
{
    std::vector<QString> names;
    const KSLCache* cache = getKSLQuery(__func__);
    if (!cache)
        return names;
    std::vector<QString> paths;
    // The empty path starts the walk at the top of the tree. Names are not made unique: objects of
    // the same name under different parents add one entry each.
    appendDescendants(cache, QString(), paths);
    names.reserve(paths.size());
    for (const QString& path : paths)
        names.push_back(cache->getObjectName(path));
    return names;
}

std::vector<QString> RemoteEngineInterface::getObjectsByType(const QString& type)
{
    return getObjectsByTypeAndPath(type, QString());
}

int RemoteEngineInterface::countObjectsByType(const QString& type)
{
    return int(getObjectsByType(type).size());
}

std::vector<QString> RemoteEngineInterface::getObjectPathsByType(const QString& type)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getObjectPathsByType(type, paths);
    return paths;
}

int RemoteEngineInterface::countObjectsByTypeAndPath(const QString& type, const QString& parentPath)
{
    return int(getObjectsByTypeAndPath(type, parentPath).size());
}

std::vector<QString> RemoteEngineInterface::getObjectPathsByCategory(const QString& category)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getObjectPathsByCategory(category, paths);
    return paths;
}

std::set<std::pair<QString, QString>> RemoteEngineInterface::getObjectsByCategory(const QString& category)
{
    // A set of (type, name) pairs: two objects of the same type and name under different parents
    // become one entry, so its size is not the number of objects.
    std::set<std::pair<QString, QString>> objects;
    const KSLCache* cache = getKSLQuery(__func__);
    for (const QString& path : getObjectPathsByCategory(category))
        objects.emplace(cache->getObjectType(path), cache->getObjectName(path));
    return objects;
}

bool RemoteEngineInterface::isObjectInCategory(const QString& path, const QString& category) const
{
    // Building the cache on first use changes no answer, only when it is built.
    const KSLCache* cache = const_cast<RemoteEngineInterface*>(this)->getKSLQuery(__func__);
    return cache && cache->isObjectInCategory(path, category);
}

ParamMap RemoteEngineInterface::getParamForAllObjects(const QString& parameter)
{
    ParamMap values;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getParamForAllObjects(parameter, values);
    return values;
}

QString RemoteEngineInterface::safeGetObjectParamValueByPath(const QString& path, const QString& parameter)
{
    // With a cache the read needs no engine. Without one, building it would need an idle engine,
    // so during processing the answer is an empty string instead of a failed expectation.
    if (!m_cache) {
        checkInitialized(__func__);
        if (isProcessing())
            return QString();
    }
    return getObjectParamValueByPath(path, parameter);
}

QString RemoteEngineInterface::getObjectExternalKSL(const QString& path)
{
    QString text;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getObjectState(path, KSLQueryInterface::External, text);
    return text;
}

std::vector<QString> RemoteEngineInterface::getAllObjectPathsByName(const QString& name)
{
    std::vector<QString> paths;
    if (const KSLCache* cache = getKSLQuery(__func__))
        cache->getObjectPathsByName(name, paths);
    return paths;
}

QString RemoteEngineInterface::getObjectPathByName(const QString& name, const QString& parentPath)
{
    // Empty when the name is unknown or ambiguous under the parent; parentPath plays no part for a
    // name with a leading "/".
    return resolveObjectPath(getKSLQuery(__func__), name, parentPath);
}

bool RemoteEngineInterface::isKSLParamParameterized(const QString& parameterPath, QString& hostParameterName) const
{
    std::string name;
    // Asks the map that refreshHostParameters fills during a cache update, not the cache itself,
    // and does not build the cache. hostParameterName is overwritten even when the result is
    // false.
    const bool parameterized = m_hostParameters->isKSLParamParameterized(zel::MakeStdString(parameterPath), name);
    hostParameterName = zel::MakeQString(name);
    return parameterized;
}

// --- parameter maps --------------------------------------------------------

ParamMap RemoteEngineInterface::getObjectParamsByPath(const QString& path, UnitsType units)
{
    // Other units bypass the cache and go through queryParameters at each call.
    if (units == Cache)
        return cachedParameters(getKSLQuery(__func__), path, s_externalParameters);
    return queryParameters(__func__, QStringLiteral("object parameters by path"), path, units);
}

ParamMap RemoteEngineInterface::getObjectInternalParamsByPath(const QString& path, UnitsType units)
{
    if (units == Cache)
        return cachedParameters(getKSLQuery(__func__), path, s_internalParameters);
    return queryParameters(__func__, QStringLiteral("object internal parameters by path"), path, units);
}

ParamMap RemoteEngineInterface::getObjectParams(const QString& object, UnitsType units)
{
    if (units != Cache)
        return queryParameters(__func__, QStringLiteral("object parameters"), object, units);
    const QString path = resolveObjectPath(getKSLQuery(__func__), object, QString());
    // A name that is unknown or not unique gives an empty map. For other units the object text is
    // passed on unresolved above.
    return path.isEmpty() ? ParamMap() : getObjectParamsByPath(path, Cache);
}

ParamMap RemoteEngineInterface::getObjectInternalParams(const QString& object, UnitsType units)
{
    if (units != Cache)
        return queryParameters(__func__, QStringLiteral("object internal parameters"), object, units);
    const QString path = resolveObjectPath(getKSLQuery(__func__), object, QString());
    return path.isEmpty() ? ParamMap() : getObjectInternalParamsByPath(path, Cache);
}

QString RemoteEngineInterface::getObjectParamValue(const QString& object, const QString& parameter)
{
    // Both maps are built before the loop starts. The external one comes first, so its value wins
    // when a parameter is in both.
    for (const ParamMap& parameters : {getObjectParams(object, Cache), getObjectInternalParams(object, Cache)}) {
        const auto found = parameters.find(parameter);
        if (found != parameters.end())
            return found->second;
    }
    return QString();
}

// The object's external parameters, with its internal ones where no external
// one has the name; with children, those of every descendant too.
ParamCollection RemoteEngineInterface::getParameters(const QString& path, UnitsType units, bool withChildren)
{
    ParamMap merged = getObjectParamsByPath(path, units);
    const ParamMap internal = getObjectInternalParamsByPath(path, units);
    merged.insert(internal.begin(), internal.end()); // insert keeps existing entries
    ParamCollection result;
    if (withChildren) {
        // getObjectsByParent already goes down to every depth, so the inner call passes false;
        // true would visit the deeper objects repeatedly.
        for (const QString& descendant : getObjectsByParent(path)) {
            const ParamCollection below = getParameters(descendant, units, false);
            result.insert(below.begin(), below.end());
        }
    }
    result[path] = merged;
    return result;
}

std::pair<QString, QString> RemoteEngineInterface::getVariableRange(const QString& variable, QString rangeKind)
{
    checkInitialized(__func__);
    QString path = variable;
    if (!variable.contains(QLatin1Char('/'))) {
        // The first parent that holds the name wins, so a scalar variable hides a user variable of
        // the same name. If none does, the bare name stays as the path.
        for (const char* parent : {"/SCALAR VARIABLE:", "/VECTOR VARIABLE:", "/USER SCALAR VARIABLE:",
                                   "/USER VECTOR VARIABLE:"}) {
            if (doesObjectExist(QLatin1String(parent) + variable)) {
                path = QLatin1String(parent) + variable;
                break;
            }
        }
    }
    const ParamMap internal = getObjectInternalParamsByPath(path, Cache);
    bool hybrid = rangeKind == QLatin1String("Hybrid");
    // An empty kind leaves the choice to the object: the hybrid range needs both the boundary
    // setting and a HybridMin entry. A kind that is neither empty nor "Hybrid" selects VarMin and
    // VarMax without looking at the object's setting.
    if (rangeKind.isEmpty()) {
        const ParamMap external = getObjectParamsByPath(path, Cache);
        const auto boundary = external.find(QStringLiteral("Boundary Values"));
        hybrid = boundary != external.end() && boundary->second == QLatin1String("Hybrid") &&
                 internal.count(QStringLiteral("HybridMin")) != 0;
    }
    // A missing bound becomes an empty string, so one or both sides of the returned pair can be
    // empty.
    const auto value = [&internal](const char* name) {
        const auto found = internal.find(QLatin1String(name));
        return found == internal.end() ? QString() : found->second;
    };
    return hybrid ? std::make_pair(value("HybridMin"), value("HybridMax"))
                  : std::make_pair(value("VarMin"), value("VarMax"));
}
