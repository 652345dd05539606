#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

namespace zel {

// Supplied by the applications: whether a tree view may update an object's
// item from the model now. A refused item keeps its look until a later paint.
class ZELGUIAPPLICATION_EXPORT TreeModelAvailability
{
public:
    virtual ~TreeModelAvailability() = default;

    virtual bool isAvailable(const KSLPath& path) = 0;
};

} // namespace zel
