/*
 * Passes font reads and change subscriptions on to two functions that setSources() installs
 * together; an empty one gives a default-constructed result.
 */
#include "core/StoreTextFont.h"

#include <utility>

namespace zel::StoreTextFont {

namespace {
FontSource& fontSource()
{
    static FontSource source;
    return source;
}

ChangeConnector& changeConnector()
{
    static ChangeConnector connector;
    return connector;
}
} // namespace

void setSources(FontSource font, ChangeConnector changes)
{
    fontSource() = std::move(font);
    changeConnector() = std::move(changes);
}

QFont font()
{
    return fontSource() ? fontSource()() : QFont();
}

QMetaObject::Connection connectChanges(QObject* receiver, ChangeSlot slot)
{
    // Without a connector the slot is dropped, not kept for one installed later.
    return changeConnector() ? changeConnector()(receiver, std::move(slot)) : QMetaObject::Connection();
}

} // namespace zel::StoreTextFont
