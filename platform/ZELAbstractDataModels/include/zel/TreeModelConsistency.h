#pragma once

#include <string>
#include <vector>

namespace zel {

class TreeAndLeafReadModel;

// The problems of a tree model, one text each, empty when it has none: a
// listed child that does not name its lister as parent, one the model says
// does not exist, one listed twice, and a disagreement between the child
// list and hasChildObjects. Walks the whole model.
std::vector<std::string> testTreeModelConsistency(const TreeAndLeafReadModel& model);

} // namespace zel
