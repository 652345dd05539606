/*
 * Forwards icon, picture and type-icon lookups to functions installed at run time. Each function
 * is held in a function-local static, built on first use, so it can be set at any point of
 * start-up; while it is empty, the lookup gives a neutral default.
 */
#include "core/StoreImages.h"

#include <utility>

namespace zel::StoreImages {

namespace {
IconSource& iconSource()
{
    static IconSource source;
    return source;
}

PixmapSource& pixmapSource()
{
    static PixmapSource source;
    return source;
}

TypeIconSource& typeIconSource()
{
    static TypeIconSource source;
    return source;
}
} // namespace

void setSources(IconSource icons, PixmapSource pixmaps)
{
    iconSource() = std::move(icons);
    pixmapSource() = std::move(pixmaps);
}

QIcon icon(const QString& name)
{
    return iconSource() ? iconSource()(name) : QIcon();
}

const QPixmap* pixmap(const QString& name)
{
    // Static, so the address handed out stays valid after the call.
    static const QPixmap none;
    return pixmapSource() ? pixmapSource()(name) : &none;
}

void setTypeIconSource(TypeIconSource types)
{
    typeIconSource() = std::move(types);
}

QString iconNameForType(const QString& type)
{
    return typeIconSource() ? typeIconSource()(type) : QString();
}

} // namespace zel::StoreImages
