#pragma once

#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QIcon>

#include <map>
#include <string>

namespace zel {

// Fills an icon provider's table of type names (without the trailing ":") to icon names.
class ZELGUIAPPLICATION_EXPORT TypeIconMapInitialiser
{
public:
    virtual void initialise(std::map<std::string, std::string>& typeToIcon) const = 0;

protected:
    ~TypeIconMapInitialiser() = default;
};

// Icons by short name from the image files of one directory, cached for good.
// An icon is the primary image <name>.png (or .xpm), the active image <name>A
// and the larger images <name>32x32 and <name>48x48. All texts are UTF-8.
class ZELGUIAPPLICATION_EXPORT IconProvider : private NonCopyable
{
public:
    explicit IconProvider(const std::string& directory);
    IconProvider(const std::string& directory, const TypeIconMapInitialiser* initialiser);
    ~IconProvider();

    // A name ending in ":" is a type name, mapped through the type table when it has an entry.
    QIcon get(const std::string& name);

private:
    QIcon loadIconSet(const std::string& name) const;

    std::string m_directory;
    std::map<std::string, QIcon> m_iconCache; // also holds the empty icons of missing files
    std::map<std::string, std::string> m_typeToIcon;
};

} // namespace zel
