#pragma once

#include <string>

namespace zel {

// Judges names proposed for new objects, given as full object paths.
class NameValidatorIF
{
public:
    virtual ~NameValidatorIF() = default;
    // Whether the path is well formed.
    virtual bool isValidPath(const std::string& path) const = 0;
    // Whether an object may take the path.
    virtual bool isPathAvailable(const std::string& path) const = 0;
};

} // namespace zel
