#pragma once

#include <string>
#include <vector>

namespace zel {

class TreeAndLeafReadModel;

namespace TreeAndLeafUtilities {

// The whole model as KSL text, one line each, each with its line end, so
// the lines join into the text as they are: per object a "TYPE:name"
// header ("TYPE:" for a singleton), its parameters as "name = value", its
// children, then "END", two blanks of indentation per level.
std::vector<std::string> treeToKSL(const TreeAndLeafReadModel& model);

} // namespace TreeAndLeafUtilities

} // namespace zel
