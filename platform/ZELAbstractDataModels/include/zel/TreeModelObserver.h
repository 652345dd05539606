#pragma once

namespace zel {

class TreeAndLeafReadModel;
class TreeModelChange;

// Told of the changes of the tree models it is attached to.
class TreeModelObserver
{
public:
    virtual ~TreeModelObserver() = default;

    virtual void onTreeModelUpdate(const TreeAndLeafReadModel* source, const TreeModelChange& change) = 0;
    // The source is being destroyed: it can no longer be asked anything.
    virtual void onTreeModelDestroyed(const TreeAndLeafReadModel* source) = 0;
};

} // namespace zel
