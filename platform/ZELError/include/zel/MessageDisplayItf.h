#pragma once

#include <string>

namespace zel {

// Something that can show a message to the user.
class MessageDisplayItf
{
public:
    enum Severity : int { Fatal = 0, Error = 1, Warning = 2, Information = 3 };

    virtual ~MessageDisplayItf() = default;
    virtual void displayMessage(const std::string& text, Severity severity, const std::string& title) = 0;
    virtual bool isDeletable() const = 0;
};

} // namespace zel
