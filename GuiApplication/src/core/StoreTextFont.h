#pragma once

#include <QFont>
#include <QMetaObject>

#include <functional>

class QObject;

// The text font of the application's configuration store, for the areas below
// it. The store registers where the font is read and how its changes are
// announced while it exists.
namespace zel::StoreTextFont {

using FontSource = std::function<QFont()>;
using ChangeSlot = std::function<void()>;
// Calls the slot in the receiver's context after each change of the font.
using ChangeConnector = std::function<QMetaObject::Connection(QObject* receiver, ChangeSlot slot)>;

void setSources(FontSource font, ChangeConnector changes); // empty functions: no store

QFont font(); // the application's font without a store
// An invalid connection without a store.
QMetaObject::Connection connectChanges(QObject* receiver, ChangeSlot slot);

} // namespace zel::StoreTextFont
