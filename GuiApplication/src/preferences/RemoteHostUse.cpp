/*
 * Keeps one replaceable callback and answers the query through it, or with false while none is
 * set.
 */
#include "preferences/RemoteHostUse.h"

#include <utility>

namespace zel::RemoteHostUse {

namespace {
Source& source()
{
    static Source registered;
    return registered;
}
} // namespace

void setSource(Source newSource)
{
    source() = std::move(newSource);
}

bool inUse()
{
    return source() && source()();
}

} // namespace zel::RemoteHostUse
