#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

// The icons and pictures of the application's configuration store, for the
// areas below it. The store registers its sources while it exists.
namespace zel::StoreImages {

using IconSource = std::function<QIcon(const QString& name)>;
using PixmapSource = std::function<const QPixmap*(const QString& name)>;
using TypeIconSource = std::function<QString(const QString& type)>;

void setSources(IconSource icons, PixmapSource pixmaps); // empty functions: no store

QIcon icon(const QString& name); // null icon without a store
const QPixmap* pixmap(const QString& name); // an empty picture without a store; never null

void setTypeIconSource(TypeIconSource types); // an empty function: no store
QString iconNameForType(const QString& type); // the empty name without a store or an icon

} // namespace zel::StoreImages
