/*
 * Converts object paths, parameter states and path lists between full paths and paths relative to
 * one object, by plain string prefix work. relativeTo and the two rootedOn overloads run their
 * entries through relativeKey and rootedKey, so a key at or below the object survives the round
 * trip. A key outside it does not: relativeKey leaves it whole and rootedKey then puts objectPath
 * in front.
 */
#include "ObjectKeys.h"

#include <zel/KSLPath.h>
#include <zel/StringConversions.h>

namespace ObjectKeys {

QString rooted(const QString& objectPath)
{
    if (objectPath.isEmpty() || objectPath.startsWith(QLatin1Char('/')))
        return objectPath;
    return QLatin1Char('/') + objectPath;
}

// Only a key below the object is cut: a sibling ".../D2" of ".../D" is not one.
QString relativeKey(const QString& key, const QString& objectPath)
{
    if (key == objectPath)
        return QString();
    if (key.startsWith(objectPath + QLatin1Char('/')))
        return key.mid(objectPath.size());
    // The slash stays in a cut key: with "/A:1", "/A:1/B:2" gives "/B:2", which rootedKey can
    // append unchanged.
    return key;
}

ParamCollection relativeTo(const ParamCollection& state, const QString& objectPath)
{
    ParamCollection relative;
    for (const auto& [key, parameters] : state)
        relative[relativeKey(key, objectPath)] = parameters;
    return relative;
}

QString rootedKey(const QString& key, const QString& objectPath)
{
    if (!key.isEmpty() && !key.startsWith(QLatin1Char('/')))
        return objectPath + QLatin1Char('/') + key;
    return objectPath + key;
}

ParamCollection rootedOn(const ParamCollection& state, const QString& objectPath)
{
    ParamCollection full;
    for (const auto& [key, parameters] : state) {
        // "CHILD:x" and "/CHILD:x" reach the same full key, so parameters are merged by name
        // instead of replacing the whole map.
        ParamMap& target = full[rootedKey(key, objectPath)];
        for (const auto& [name, value] : parameters)
            target[name] = value;
    }
    return full;
}

QStringList rootedOn(const QStringList& paths, const QString& objectPath)
{
    QStringList full;
    for (const QString& path : paths)
        full << rootedKey(path, objectPath);
    return full;
}

QString parentPathOf(const zel::KSLPath& path)
{
    const zel::KSLPath parent = path.getParentObject();
    return parent.isRoot() ? QString() : zel::MakeQString(parent.getFullPath());
}

} // namespace ObjectKeys
