#include "preferences/OptionStyles.h"

#include <QStyleFactory>

#include <utility>
#include <vector>

namespace zel::OptionStyles {

namespace {

struct Entry
{
    const char* name;
    std::vector<const char*> keys; // any of them offers the entry
};

KeySource& keySource()
{
    static KeySource source;
    return source;
}

} // namespace

QStringList entriesFor(const QStringList& styleKeys)
{
    static const Entry entries[] = {
        {"Windows", {"WindowsVista", "WindowsXP"}},
        {"Windows Classic", {"Windows"}},
        {"Motif", {"Motif"}},
        {"SGI", {"SGI"}},
        {"Platinum", {"Platinum"}},
        {"CDE", {"CDE"}},
        {"Plastique", {"Plastique"}},
        {"Cleanlooks", {"Cleanlooks"}},
    };
    QStringList offered;
    for (const Entry& entry : entries) {
        for (const char* key : entry.keys) {
            if (styleKeys.contains(QLatin1String(key), Qt::CaseSensitive)) {
                offered << QLatin1String(entry.name);
                break;
            }
        }
    }
    return offered;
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
