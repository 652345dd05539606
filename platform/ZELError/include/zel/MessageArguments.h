#pragma once

#include <string>

namespace zel {

// Numbered-argument substitution shared by the message types: the n-th call
// replaces every "%n" in the text by the value; an unused token is reported on
// standard error and the counter still advances.
class MessageArguments
{
public:
    static void apply(std::string& text, int& counter, const std::string& value,
                      bool reportUnused = true);
    static std::string toText(int value);
};

} // namespace zel
