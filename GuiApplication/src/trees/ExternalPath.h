#pragma once

#include <zel/KSLPath.h>

class TreeView;

namespace zel {

// The external path of the view's model for an internal path. When the model
// does not give exactly one, the expectation is reported and the first path
// given is the result, or the empty path when there is none.
KSLPath externalPathOf(const ::TreeView* view, const KSLPath& path);

} // namespace zel
