#pragma once

namespace zel {

// What changed in a tree model. It carries no detail: an observer compares its
// whole picture with the model.
class TreeModelChange
{
};

} // namespace zel
