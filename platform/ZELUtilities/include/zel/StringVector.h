#pragma once

#include <string>
#include <vector>

namespace zel {

// Lines of text as UTF-8 byte strings, one line each; a line keeps its own line end, if any.
using StringVector = std::vector<std::string>;

} // namespace zel
