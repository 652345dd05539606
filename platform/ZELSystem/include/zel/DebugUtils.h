#pragma once

#include <functional>
#include <string>

namespace zel::DebugUtils {

// Stops in an attached debugger; does nothing when none is attached.
void DebugBreak(const std::string& text);

// Walks the calling stack, one text line per frame. This platform has no
// walker: it reports failure without producing a frame.
using StackFrameCallback = std::function<void(const std::string& frameLine)>;
bool walkStack(const StackFrameCallback& callback);

} // namespace zel::DebugUtils
