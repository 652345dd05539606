/*
 * Keeps three registered callbacks in function-local statics and calls them anew for each query,
 * so an answer follows the present state of whoever registered them. A callback that is not set
 * counts as an empty answer.
 */
#include "core/HardcopyDefaults.h"

#include <utility>

namespace zel::HardcopyDefaults {

namespace {
NameSource& caseNameSource()
{
    static NameSource source;
    return source;
}
NameSource& appNameSource()
{
    static NameSource source;
    return source;
}
DirSource& saveDirSource()
{
    static DirSource source;
    return source;
}
} // namespace

void setCaseNameSource(NameSource caseName)
{
    caseNameSource() = std::move(caseName);
}

void setStoreSources(NameSource appName, DirSource saveDir)
{
    appNameSource() = std::move(appName);
    saveDirSource() = std::move(saveDir);
}

QString defaultBaseName()
{
    const QString caseName = caseNameSource() ? caseNameSource()() : QString();
    // The callback can be set and still return an empty name, so the text decides and not the
    // presence of the callback.
    if (!caseName.isEmpty())
        return caseName;
    return appNameSource() ? appNameSource()() : QString();
}

QString saveFileDefaultDir(const QString& fileType)
{
    return saveDirSource() ? saveDirSource()(fileType) : QString();
}

} // namespace zel::HardcopyDefaults
