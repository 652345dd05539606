#pragma once

#include <zel/KSLPath.h>

namespace zel {

// Judges names proposed for new objects, given as the full path the object
// would take. Implemented by callers that know better than the engine's
// lists which names may be used.
class NameValidatorIF
{
public:
    virtual ~NameValidatorIF() = default;
    // Whether an object may bear this path at all.
    virtual bool isValidPath(const KSLPath& path) const = 0;
    // Whether no object holds the path yet.
    virtual bool isPathAvailable(const KSLPath& path) const = 0;
};

} // namespace zel
