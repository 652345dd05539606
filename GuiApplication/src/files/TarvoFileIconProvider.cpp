/*
 * Chooses a file's icon from its name. The constructor fills two tables, one keyed by upper-case
 * suffix and one by whole name, and icon() consults them through tableIcon(). Folders and names
 * without a match fall back to Qt's provider. The pointers passed between the helpers refer to
 * icons owned by this object, and icon() copies from them at once.
 */
#include <zel/TarvoFileIconProvider.h>

#include "core/StoreImages.h"

#include <QFileInfo>

#include <initializer_list>

namespace {

struct IconKeys
{
    const char* icon;
    std::initializer_list<const char*> keys;
};

// Upper-case suffixes by icon name.
const IconKeys s_suffixKeys[] = {
    {"xmlfile", {"XML"}},
    {"htmlfile", {"HTM", "HTML"}},
    {"csvfile", {"CSV"}},
    {"animfile", {"CAN"}},
    {"sessionfile", {"VOM", "QAM"}},
    {"statefile", {"VOW", "QAW"}},
    {"cgnsfile", {"CGS", "CGNS"}},
    {"orvexneutfile", {"OVNEUT"}},
    {"brisafile", {"PWEN", "WEN"}},
    {"brisacasefile", {"GYL", "JOR"}},
    {"holvanefile",
     {"WKRB", "TLQB", "KZPV", "KZQH", "UJW", "KZFY", "ZFY", "ZPV", "ZQH", "KZWT", "ZWT", "UJX", "YOE"}},
    {"resfile",
     {"RSO", "BCF", "GRD", "DUMP", "DMP", "RES.ERR", "TRN", "BAK", "MRES", "MDEF", "DEF", "GTM", "TARVO", "RES"}},
};

// Whole file names, case-sensitive.
const IconKeys s_nameKeys[] = {
    {"resfile", {"name.lun", "rso", "bcf", "grd", "res"}},
};

void fill(std::map<QString, QIcon>& table, const IconKeys& entry)
{
    // One icon is fetched per entry and shared by its keys; emplace keeps the first icon if a key
    // is repeated.
    const QIcon icon = zel::StoreImages::icon(QString::fromLatin1(entry.icon));
    for (const char* key : entry.keys)
        table.emplace(QString::fromLatin1(key), icon);
}

const QIcon* find(const std::map<QString, QIcon>& table, const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

TarvoFileIconProvider::TarvoFileIconProvider()
    : m_brisaCaseIcon(zel::StoreImages::icon(QStringLiteral("brisacasefile")))
    , m_brisaIcon(zel::StoreImages::icon(QStringLiteral("brisafile")))
{
    for (const IconKeys& entry : s_suffixKeys)
        fill(m_suffixIcons, entry);
    for (const IconKeys& entry : s_nameKeys)
        fill(m_nameIcons, entry);
}

TarvoFileIconProvider::~TarvoFileIconProvider() = default;

QIcon TarvoFileIconProvider::icon(const QFileInfo& info) const
{
    // Tested first, so a folder called run.res keeps its folder icon.
    if (info.isDir())
        return QFileIconProvider::icon(info);
    if (const QIcon* icon = tableIcon(info))
        return *icon;
    // An existing regular file without a match gets the generic file icon.
    if (info.exists() && info.isFile())
        return QFileIconProvider::icon(QFileIconProvider::File);
    return QFileIconProvider::icon(info);
}

const QIcon* TarvoFileIconProvider::tableIcon(const QFileInfo& info) const
{
    const QString completeSuffix = info.completeSuffix().toUpper();
    if (const QIcon* icon = find(m_suffixIcons, info.suffix().toUpper()))
        return icon;
    // Catches two-part suffixes: run.res.err has the suffix ERR, which is no key, but RES.ERR is
    // one.
    if (const QIcon* icon = find(m_suffixIcons, completeSuffix))
        return icon;
    // A bare name such as rso has no suffix, so only this case-sensitive lookup finds it.
    if (const QIcon* icon = find(m_nameIcons, info.fileName()))
        return icon;
    // Covers endings after the suffix: a.jor.5 gives JOR.5 and matches, while a.b.jor.5 gives
    // B.JOR.5 and does not.
    if (startsWithAny(completeSuffix, {"JOR.", "GYL."}))
        return &m_brisaCaseIcon;
    if (startsWithAny(completeSuffix, {"PWEN.", "WEN."}))
        return &m_brisaIcon;
    return nullptr;
}
