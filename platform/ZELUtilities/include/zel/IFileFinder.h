#pragma once

namespace zel {

// Finds the data files of a library; handed to libraries that may read some.
class IFileFinder
{
public:
    virtual ~IFileFinder() = default;
};

} // namespace zel
