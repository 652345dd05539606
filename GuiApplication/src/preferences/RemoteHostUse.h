#pragma once

#include <functional>

// Whether the application works with the engine on a remote host, for the
// areas below the configuration store that knows it. The store registers how
// it answers while it exists.
namespace zel::RemoteHostUse {

using Source = std::function<bool()>;

void setSource(Source source); // an empty function: no store
bool inUse(); // false without a store

} // namespace zel::RemoteHostUse
