#pragma once

#include <zel/Error.h>

namespace zel {

// A broken connection: the peer vanished, a frame was malformed, or the
// engine reported a state the link cannot go on from.
class socketError : public Error
{
public:
    using Error::Error;
};

} // namespace zel
