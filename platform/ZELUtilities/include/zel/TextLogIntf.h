#pragma once

#include <string>

namespace zel {

// Anything that can receive log lines as UTF-8 text.
class TextLogIntf
{
public:
    virtual ~TextLogIntf() = default;
    virtual void addText(const std::string& text) = 0;
};

} // namespace zel
