#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QIcon>
#include <QPixmap>

#include <string>

namespace zel {

class TreeAndLeafReadModel;

// How each object of a model-driven tree view looks: icon and sticker,
// caption, descriptive text, tip, display state, whether it is selectable and
// whether it opens when first shown. Applications subclass it; the defaults
// show the type's icon and the object's name. It holds no state.
class ZELGUIAPPLICATION_EXPORT TreePresentation
{
public:
    TreePresentation() = default;
    TreePresentation(const TreePresentation&) = default;
    TreePresentation& operator=(const TreePresentation&) = default;
    virtual ~TreePresentation() = default;

    // The process-wide instance that views use when given none; never null.
    static TreePresentation* defaultInstance();

    // The icon of the object's type from the configuration store; null for the
    // root and for types without an icon.
    virtual QIcon icon(const KSLPath& path, const TreeAndLeafReadModel* model);
    // Draws the suspend stickers by the object's "Scheduler Update Mode" and
    // names them in text; false (nothing changed) for any other mode.
    virtual bool addItemSticker(QIcon& icon, std::string& text, const KSLPath& path,
                                const TreeAndLeafReadModel* model) const;
    virtual void addNormalSticker(QIcon& icon, std::string& text) const; // text stays as it is
    // The last name, or the last type, ": " and the last name.
    virtual std::string renderObjName(const KSLPath& path, bool nameOnly, const TreeAndLeafReadModel* model);
    virtual std::string descriptiveText(const KSLPath& path, const TreeAndLeafReadModel* model);
    // The display-state name; empty for none.
    virtual std::string formatCode(const KSLPath& path, const TreeAndLeafReadModel* model);
    virtual bool openByDefault(const KSLPath& path, const TreeAndLeafReadModel* model) const;
    virtual std::string tip(const KSLPath& path, const TreeAndLeafReadModel* model);
    virtual bool isSelectable(const KSLPath& path, const TreeAndLeafReadModel* model) const;

    // The icon's 16 by 16 picture with the sticker drawn unscaled in its
    // lower-left corner, in device pixels. Results are kept per (icon, sticker).
    QIcon combineIcons(const QIcon& icon, const QPixmap& sticker) const;
};

} // namespace zel
