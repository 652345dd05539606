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

// The peer fell silent in the middle of a read for longer than the caller
// allowed. The read cannot be resumed, so the connection is closed.
class socketTimeout : public socketError
{
public:
    using socketError::socketError;
};

} // namespace zel
