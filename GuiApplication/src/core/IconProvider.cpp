/*
 * Loads icons by name from one directory and keeps them in a cache. get() turns the requested name
 * into an icon name, looks in the cache and falls back to loadIconSet(), which combines up to four
 * image files into one QIcon. An optional initialiser fills the map from type names to icon names
 * at construction.
 */
#include <zel/IconProvider.h>

#include <zel/ExpectImpl.h>
#include <zel/ZELFile.h>

namespace zel {

namespace {

// The first existing file of base + ".png", base + ".xpm"; empty when neither exists.
std::string findImage(const std::string& base)
{
    for (const char* extension : {".png", ".xpm"}) {
        const std::string path = base + extension;
        if (ZELFile::exists(path))
            return path;
    }
    return std::string();
}

void addImage(QIcon& icon, const std::string& path, QIcon::Mode mode)
{
    // The empty QSize leaves the size to the image file itself.
    icon.addFile(QString::fromUtf8(path.c_str(), int(path.size())), QSize(), mode, QIcon::Off);
}

} // namespace

IconProvider::IconProvider(const std::string& directory)
    : m_directory(directory)
{
}

IconProvider::IconProvider(const std::string& directory, const TypeIconMapInitialiser* initialiser)
    : m_directory(directory)
{
    // Without an initialiser the map stays empty, which also switches off the colon handling in
    // get().
    if (initialiser)
        initialiser->initialise(m_typeToIcon);
}

IconProvider::~IconProvider() = default;

QIcon IconProvider::get(const std::string& name)
{
    if (name.empty())
        return QIcon();

    std::string iconName = name;
    // A trailing colon marks a type name. With "wall" mapped to "surface", "wall:" gives the icon
    // "surface"; if "wall" is not in the map, the icon is "wall", without the colon.
    if (!m_typeToIcon.empty() && iconName.back() == ':') {
        iconName.pop_back();
        const auto mapped = m_typeToIcon.find(iconName);
        if (mapped != m_typeToIcon.end())
            iconName = mapped->second;
    }

    const auto cached = m_iconCache.find(iconName);
    if (cached != m_iconCache.end())
        return cached->second;
    // An icon left empty because its files are missing is cached as well, provided expectFail()
    // returns, so later requests for that name do not search the directory again.
    return m_iconCache.emplace(iconName, loadIconSet(iconName)).first->second;
}

QIcon IconProvider::loadIconSet(const std::string& name) const
{
    std::string base = m_directory;
    if (base.empty() || (base.back() != '/' && base.back() != '\\'))
        base += '/';
    base += name;

    QIcon icon;
    const std::string primary = findImage(base);
    if (!primary.empty())
        addImage(icon, primary, QIcon::Normal);
    else
        ExpectImpl::expectFail("No primary pixmap exists for " + name + " in " + m_directory,
                               "GuiApplication/src/IconProvider", 157);

    // For the name "open" this is openA.png or openA.xpm. It is optional, so nothing is reported
    // when it is missing.
    const std::string active = findImage(base + "A");
    if (!active.empty())
        addImage(icon, active, QIcon::Active);

    // Further sizes of the normal image, such as open32x32.png, from which QIcon can choose when
    // drawing. These are optional too.
    for (const char* size : {"32x32", "48x48"}) {
        const std::string larger = findImage(base + size);
        if (!larger.empty())
            addImage(icon, larger, QIcon::Normal);
    }
    return icon;
}

} // namespace zel
