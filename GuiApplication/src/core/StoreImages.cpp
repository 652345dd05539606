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
    static const QPixmap none;
    return pixmapSource() ? pixmapSource()(name) : &none;
}

} // namespace zel::StoreImages
