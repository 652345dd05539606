/*
 * Builds the KSL text that creates or modifies engine objects from parallel lists of names and
 * values, and looks up a variable's local range. A creating call checks the list sizes, lays the
 * values over the type's parameters, turns path and parameters into text through objectText and
 * sends it; an empty text means nothing is sent. Generated names come from getUniqueObjectName,
 * which shares m_pendingPaths with namesInUse so that a name can count as taken before the cache
 * shows its object.
 */
#include <zel/RemoteEngineInterface.h>

#include "engine/KSLCommandQueue.h"
#include "engine/QueryAnswers.h"

#include <zel/KSLCache.h>
#include <zel/KSLParamSet.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>

#include <iostream>

namespace {
bool sameSizes(const QStringList& names, const QStringList& values)
{
    if (names.size() == values.size())
        return true;
    std::cerr << "Error - params to set names and values have different sizes" << std::endl;
    return false;
}

// Needs lists of equal size, which callers check with sameSizes. The later of two equal names
// wins: names (a, b, a) with values (1, 2, 3) leave a = 3 and b = 2.
void setValues(ParamMap& parameters, const QStringList& names, const QStringList& values)
{
    for (int i = 0; i < names.size(); ++i)
        parameters[names[i]] = values[i];
}

// The object's text, or nothing when a path, name or value cannot be carried:
// the caller has refused its values before, so that is reported as its fault.
QString objectText(const QString& path, const ParamMap& parameters, const char* function)
{
    const auto madePath = zel::makeKSLValue(path, QStringLiteral("object path"));
    const auto madeParameters = zel::KSLParamSet::make(parameters);
    // A refused path takes precedence over refused parameters, so one report goes out even when
    // both fail.
    const std::string refusal = !madePath ? madePath.refusal() : madeParameters.refusal();
    if (!refusal.empty()) {
        zel::reportUncheckedKSL(QStringLiteral("RemoteEngineInterface::") + QLatin1String(function),
                                QString::fromStdString(refusal));
        return QString();
    }
    return QStringUtils::createKSLFromParamMap(*madePath, *madeParameters);
}
} // namespace

// The names a new object must avoid: those of the objects below the parent
// (of every object without one), and those handed out for objects that are
// still on their way to the engine, which the cache cannot show yet.
std::set<QString> RemoteEngineInterface::namesInUse(const QString& parentPath)
{
    std::set<QString> names;
    const std::vector<QString> existing = parentPath.isEmpty() ? getAllObjectNames() : getObjectsByParent(parentPath);
    for (const QString& item : existing)
        names.insert(parentPath.isEmpty() ? item : QStringUtils::getNameFromPath(item));

    if (!commandPending() && m_commands->empty()) {
        m_pendingPaths.clear(); // every command is done: the cache shows all it created
    } else {
        // Without a cache nothing can be confirmed as created, so every pending path is kept.
        const KSLCache* cache = getKSLQuery(__func__);
        for (auto it = m_pendingPaths.begin(); it != m_pendingPaths.end();)
            it = cache && cache->doesObjectExist(*it) ? m_pendingPaths.erase(it) : std::next(it);
    }
    // The trailing slash keeps out a sibling with a longer name: "/A:x 10/B:y" does not start with
    // "/A:x 1/".
    const QString prefix = parentPath + QLatin1Char('/');
    for (const QString& path : m_pendingPaths) {
        if (parentPath.isEmpty() || path.startsWith(prefix))
            names.insert(QStringUtils::getNameFromPath(path));
    }
    return names;
}

// Reserves the name as well as finding it. The reservation ends when namesInUse finds the object
// in the cache or no command outstanding, so a name that is never used becomes free again.
QString RemoteEngineInterface::getUniqueObjectName(const QString& type, const QString& parentPath)
{
    checkInitialized(__func__);
    const QString name =
        QueryAnswers::firstFreeName(QStringUtils::toTitleCase(type) + QLatin1Char(' '), namesInUse(parentPath));
    m_pendingPaths.insert(parentPath + QLatin1Char('/') + type + QLatin1Char(':') + name);
    return name;
}

// Starts from the parameters the engine gives for the type, so names the caller left out still get
// a value: {a: 1, b: 2} with b set to 5 becomes {a: 1, b: 5}.
ParamMap RemoteEngineInterface::paramsWithValues(const QString& type, const QStringList& names,
                                                 const QStringList& values)
{
    ParamMap parameters = getParamsForObjectType(type);
    setValues(parameters, names, values);
    return parameters;
}

QString RemoteEngineInterface::createNewObjectWithValues(const QString& type, const QStringList& names,
                                                         const QStringList& values, const QString& parentPath)
{
    checkInitialized(__func__);
    if (!sameSizes(names, values))
        return QString();
    const ParamMap parameters = paramsWithValues(type, names, values);
    // Must have the same form as the path getUniqueObjectName records, or the cache lookup would
    // not recognise the object as created. An empty parent gives "/type:name".
    const QString path = parentPath + QLatin1Char('/') + type + QLatin1Char(':') + getUniqueObjectName(type, parentPath);
    const QString text = objectText(path, parameters, __func__);
    if (text.isEmpty())
        return QString();
    sendKSL(text);
    return path;
}

QString RemoteEngineInterface::createNewNamedObjectWithValues(const QString& path, const QStringList& names,
                                                              const QStringList& values)
{
    checkInitialized(__func__);
    if (!sameSizes(names, values))
        return QString();
    const QString text =
        objectText(path, paramsWithValues(QStringUtils::getTypeFromPath(path), names, values), __func__);
    if (text.isEmpty())
        return QString();
    sendKSL(text);
    return path;
}

void RemoteEngineInterface::modifyObjectWithValues(const QString& path, const QStringList& names,
                                                   const QStringList& values)
{
    checkInitialized(__func__);
    if (!sameSizes(names, values) || !doesObjectExist(path))
        return;
    // Starts from an empty map, unlike creation, so the type's own values are not sent over the
    // object's current ones.
    ParamMap parameters;
    setValues(parameters, names, values);
    const QString text = objectText(path, parameters, __func__);
    if (!text.isEmpty())
        sendKSL(text);
}

bool RemoteEngineInterface::getLocalRangeForVariable(const QString& object, const QString& variable,
                                                     const QString& location, QString& min, QString& max,
                                                     QString& units)
{
    checkInitialized(__func__);
    // Either character marks a path: "Plane 1" is looked up by name, "/PLANE:Plane 1" is used as
    // it stands.
    const bool isName = !object.contains(QLatin1Char('/')) && !object.contains(QLatin1Char(':'));
    const QString path = isName ? getObjectPathByName(object, QString()) : object;
    const QString ranges = getObjectParamValueByPath(path, QStringLiteral("Local Variable Ranges"));
    // On a false return units keeps the caller's value.
    if (ranges.isEmpty() || !QueryAnswers::findLocalRange(ranges, variable, location, min, max))
        return false;
    units = getObjectParamValue(variable, QStringLiteral("Base Units")); // the variable's own base units
    return true;
}
