#pragma once

namespace zel {

// How many refusals showKSLRefusal has told so far: whoever runs an action
// learns from it, without an exception, that the action refused what it
// would have sent.
unsigned kslRefusalsTold();

} // namespace zel
