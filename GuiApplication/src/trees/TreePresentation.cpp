/*
 * Supplies the default look of objects in a tree: an icon chosen by type, a label, and stickers
 * drawn over the icon for suspended objects. The sticker methods pass through combineIcons, which
 * draws a combination once and then takes it from a cache shared by all presentations. The
 * remaining methods give plain defaults such as empty texts, closed branches and selectable
 * objects.
 */
#include <zel/TreePresentation.h>

#include <zel/StringConversions.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/UserMsg.h>

#include "core/StoreImages.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <map>
#include <utility>

namespace zel {

namespace {

const char* const c_updateModeParameter = "Scheduler Update Mode";
const int c_iconSize = 16;

TreePresentation s_defaultInstance;

// Combined icons by (icon, sticker) cache keys. Presentations that make a new
// icon for every call would grow it without end, so it starts afresh when it
// gets large; it is emptied with the application, before Qt's pictures go.
class CombinedIconCache
{
public:
    using Key = std::pair<qint64, qint64>;

    static CombinedIconCache& instance()
    {
        static CombinedIconCache cache;
        return cache;
    }

    // The pointer leads into the map and is good only until the next insert or clear, as an insert
    // may empty the map.
    const QIcon* find(const Key& key) const
    {
        const auto found = m_icons.find(key);
        return found == m_icons.end() ? nullptr : &found->second;
    }

    void insert(const Key& key, const QIcon& icon)
    {
        // With 1000 icons held, the next insert drops them all and leaves just the new one. Icons
        // already handed out are copies and stay usable.
        if (m_icons.size() >= c_maxEntries)
            m_icons.clear();
        // Registered once per application object. Without an application the icon is still stored,
        // and a later insert registers the clean-up.
        if (!m_clearRegistered && QCoreApplication::instance()) {
            m_clearRegistered = true;
            qAddPostRoutine([] { instance().clear(); });
        }
        m_icons.emplace(key, icon);
    }

    void clear()
    {
        m_icons.clear();
        // Qt runs a post routine once, so an application created later must register its own.
        m_clearRegistered = false;
    }

private:
    static constexpr std::size_t c_maxEntries = 1000;

    std::map<Key, QIcon> m_icons;
    bool m_clearRegistered = false;
};

QIcon drawSticker(const QIcon& icon, const QPixmap& sticker)
{
    QImage image = icon.pixmap(c_iconSize, c_iconSize, QIcon::Normal, QIcon::Off).toImage();
    // An icon without a picture becomes a transparent square, so the sticker still shows.
    if (image.isNull()) {
        image = QImage(c_iconSize, c_iconSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    // Positions in device pixels: a high-resolution icon keeps its resolution
    // and the sticker its own size.
    const qreal ratio = image.devicePixelRatio();
    // A 16 unit icon at ratio 2 is 32 pixels high; an 8 pixel sticker is then drawn at y = 32 - 8
    // = 24, in the lower left corner. The ratio put back below makes the result 16 units high
    // again.
    image.setDevicePixelRatio(1);
    QImage stickerImage = sticker.toImage();
    stickerImage.setDevicePixelRatio(1);
    {
        // The inner block ends the painter before the image is changed and converted.
        QPainter painter(&image);
        painter.drawImage(0, image.height() - stickerImage.height(), stickerImage);
    }
    image.setDevicePixelRatio(ratio);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// The instance belongs to this code and lasts as long as the program; callers must not delete it.
TreePresentation* TreePresentation::defaultInstance()
{
    return &s_defaultInstance;
}

QIcon TreePresentation::icon(const KSLPath& path, const TreeAndLeafReadModel*)
{
    if (path.isRoot())
        return QIcon();
    const QString name = StoreImages::iconNameForType(MakeQString(path.getLastType()));
    return name.isEmpty() ? QIcon() : StoreImages::icon(name);
}

// Returns true when it has changed both icon and text; otherwise both are left as they came. The
// model must not be null here, though the other methods ignore it.
bool TreePresentation::addItemSticker(QIcon& icon, std::string& text, const KSLPath& path,
                                      const TreeAndLeafReadModel* model) const
{
    const std::string mode = model->getParameterValue(path, c_updateModeParameter);
    // The comparison is exact, including case and spaces.
    if (mode == "Suspended") {
        icon = combineIcons(icon, *StoreImages::pixmap(QStringLiteral("sticker-suspend.png")));
        text = UserMsg("Suspended").str();
        return true;
    }
    if (mode == "Parent Suspended") {
        icon = combineIcons(icon, *StoreImages::pixmap(QStringLiteral("sticker-parentSuspend.png")));
        text = UserMsg("Parent suspended").str();
        return true;
    }
    return false;
}

void TreePresentation::addNormalSticker(QIcon& icon, std::string&) const
{
    icon = combineIcons(icon, *StoreImages::pixmap(QStringLiteral("normal.xpm")));
}

std::string TreePresentation::renderObjName(const KSLPath& path, bool nameOnly, const TreeAndLeafReadModel*)
{
    if (nameOnly)
        return path.getLastName();
    // An object "run" of type "Operation" gives "Operation: run", or just "run" with nameOnly.
    return path.getLastType() + ": " + path.getLastName();
}

std::string TreePresentation::descriptiveText(const KSLPath&, const TreeAndLeafReadModel*)
{
    return std::string();
}

std::string TreePresentation::formatCode(const KSLPath&, const TreeAndLeafReadModel*)
{
    return std::string();
}

bool TreePresentation::openByDefault(const KSLPath&, const TreeAndLeafReadModel*) const
{
    return false;
}

std::string TreePresentation::tip(const KSLPath&, const TreeAndLeafReadModel*)
{
    return std::string();
}

bool TreePresentation::isSelectable(const KSLPath&, const TreeAndLeafReadModel*) const
{
    return true;
}

QIcon TreePresentation::combineIcons(const QIcon& icon, const QPixmap& sticker) const
{
    CombinedIconCache& cache = CombinedIconCache::instance();
    // Qt gives a changed icon or pixmap a new key, so an outdated combination is not found. Null
    // icons share the key 0, which is fine as they all draw as the same transparent square.
    const CombinedIconCache::Key key(icon.cacheKey(), sticker.cacheKey());
    if (const QIcon* combined = cache.find(key))
        return *combined;
    const QIcon combined = drawSticker(icon, sticker);
    cache.insert(key, combined);
    return combined;
}

} // namespace zel
