#pragma once

namespace zel {

// What changed in a tree model. It carries no detail: an observer compares its
// whole picture with the model, or the parts that the model names when asked
// (TreeAndLeafReadModel::getObjectsWithNewChildren).
class TreeModelChange
{
};

} // namespace zel
