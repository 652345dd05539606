#include "preferences/OptionStyles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <utility>
#include <vector>

namespace zel::OptionStyles {

namespace {

struct Entry
{
    const char* name;
    std::vector<const char*> keys; // any of them offers the entry
};

const Entry c_entries[] = {
    {"Windows", {"WindowsVista", "WindowsXP"}},
    {"Windows Classic", {"Windows"}},
    {"Motif", {"Motif"}},
    {"SGI", {"SGI"}},
    {"Platinum", {"Platinum"}},
    {"CDE", {"CDE"}},
    {"Plastique", {"Plastique"}},
    {"Cleanlooks", {"Cleanlooks"}},
};

KeySource& keySource()
{
    static KeySource source;
    return source;
}

// The first of the entry's keys that is there, in the entry's order; null when none is.
const char* presentKey(const Entry& entry, const QStringList& styleKeys)
{
    for (const char* key : entry.keys) {
        if (styleKeys.contains(QLatin1String(key), Qt::CaseSensitive))
            return key;
    }
    return nullptr;
}

// The entries of the fixed list whose keys are there.
QStringList fixedEntriesFor(const QStringList& styleKeys)
{
    QStringList offered;
    for (const Entry& entry : c_entries) {
        if (presentKey(entry, styleKeys))
            offered << QLatin1String(entry.name);
    }
    return offered;
}

} // namespace

QStringList entriesFor(const QStringList& styleKeys, const QString& startStyle)
{
    QStringList offered = fixedEntriesFor(styleKeys);
    const QString start = entryForStyle(startStyle, styleKeys);
    if (!start.isEmpty() && !offered.contains(start))
        offered.prepend(start);
    return offered;
}

QString keyFor(const QString& name, const QStringList& styleKeys)
{
    if (name == QLatin1String("Motif Plus"))
        return QStringLiteral("Motif"); // a name stored settings may still hold
    for (const Entry& entry : c_entries) {
        if (name != QLatin1String(entry.name))
            continue;
        if (const char* key = presentKey(entry, styleKeys))
            return QLatin1String(key);
        break;
    }
    return name;
}

QString entryForStyle(const QString& style, const QStringList& styleKeys)
{
    if (style.isEmpty())
        return QString();
    // Qt names a style after its key in lower case ("fusion").
    const auto key = std::find_if(styleKeys.cbegin(), styleKeys.cend(), [&style](const QString& candidate) {
        return candidate.compare(style, Qt::CaseInsensitive) == 0;
    });
    if (key == styleKeys.cend())
        return QString();
    for (const QString& entry : fixedEntriesFor(styleKeys)) {
        if (keyFor(entry, styleKeys) == *key)
            return entry;
    }
    return *key;
}

QString startStyle()
{
    static const QString style = QApplication::style()->objectName();
    return style;
}

QString startEntry()
{
    return entryForStyle(startStyle(), keys());
}

void setKeySource(KeySource source)
{
    keySource() = std::move(source);
}

QStringList keys()
{
    return keySource() ? keySource()() : QStyleFactory::keys();
}

} // namespace zel::OptionStyles
