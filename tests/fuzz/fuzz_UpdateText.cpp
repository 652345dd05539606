// The update-text check and the object cache that applies it. A rejected text
// leaves the cache as it was (an empty one as well, which applies a text as
// it reads it); an accepted one applied a second time changes nothing; the
// cache's indexes agree with its tree.
#include "FuzzCheck.h"

#include <zel/KSLCache.h>
#include "engine/KSLUpdateText.h"

#include <QStringList>

#include <algorithm>

namespace {

using Status = KSLQueryInterface::ParamStatus;

const KSLCache::TypesByCategory c_categories{{"Geometry", {"A", "B"}}, {"Solids", {"B"}}};

// A cache that already holds objects, parameters and categories.
const QString c_start = QStringLiteral("5\n[STATE]\nA:a\nx=SX;1\nz=SI;3\nB:\ny=NI;\nEND\nEND\nD:d\nw=SX;4\nEND\n");

bool contains(const std::vector<QString>& paths, const QString& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The tree as text, depth first in path order, checking the indexes on the way.
void dumpObject(const KSLCache& cache, const QString& path, QString& out)
{
    const QString& type = cache.getObjectType(path);
    const QString& name = cache.getObjectName(path);
    FUZZ_CHECK(cache.doesObjectExist(path));
    std::vector<QString> sameType;
    cache.getObjectPathsByType(type, sameType);
    FUZZ_CHECK(contains(sameType, path));
    std::vector<QString> sameName;
    cache.getObjectPathsByName(name, sameName);
    FUZZ_CHECK(contains(sameName, path));
    out += QStringLiteral("[%1] %2 %3\n").arg(path, type, name);
    ParamMap parameters;
    cache.getParameters(path, Status{3, 3}, parameters);
    for (const auto& [parameter, value] : parameters) {
        FUZZ_CHECK(cache.isParamInObject(path, parameter));
        out += QStringLiteral("  %1=%2\n").arg(parameter, value);
    }
    std::vector<QString> children;
    cache.getChildObjectPaths(path, children);
    for (const QString& child : children)
        dumpObject(cache, child, out);
}

QString dump(const KSLCache& cache)
{
    QString out = QStringLiteral("id ") + cache.getLastUpdateID() + QLatin1Char('\n');
    dumpObject(cache, QString(), out);
    for (const auto& [category, types] : c_categories) {
        std::vector<QString> paths;
        cache.getObjectPathsByCategory(category, paths);
        out += category + QLatin1Char(':') + QStringList(paths.begin(), paths.end()).join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    const KSLUpdateText checked(text);
    if (text.contains(QChar(0)))
        FUZZ_CHECK(!checked.isValid()); // a NUL never ends the text early
    if (checked.isValid()) {
        for (const KSLUpdateText::Section& section : checked.sections()) {
            if (section.hasLines)
                FUZZ_CHECK(section.begin >= 0 && section.begin <= section.end && section.end <= text.size());
        }
    } else {
        FUZZ_CHECK(checked.errorText().startsWith(QLatin1String("Malformed update text, line ")));
        FUZZ_CHECK(checked.sections().empty());
    }

    // A cache that holds nothing yet applies the text as it reads it.
    KSLCache first(c_categories);
    const QString empty = dump(first);
    const bool appliedFirst = first.update(text);
    FUZZ_CHECK(appliedFirst == checked.isValid());
    if (!appliedFirst)
        FUZZ_CHECK(dump(first) == empty);

    KSLCache cache(c_categories);
    FUZZ_CHECK(cache.update(c_start));
    const QString before = dump(cache);
    QString error;
    const bool applied = cache.update(text, &error);
    FUZZ_CHECK(applied == checked.isValid());
    if (!applied) {
        FUZZ_CHECK(error == checked.errorText());
        FUZZ_CHECK(dump(cache) == before);
        return 0;
    }
    const QString after = dump(cache);
    FUZZ_CHECK(cache.update(text));
    FUZZ_CHECK(dump(cache) == after);
    const QString firstAfter = dump(first);
    FUZZ_CHECK(first.update(text));
    FUZZ_CHECK(dump(first) == firstAfter);
    return 0;
}
