#pragma once

namespace zel {

// Icon value of a message window.
enum errorType : int {
    ErrorTypeNone = 0,
    ErrorTypeFatal = 1,
    ErrorTypeError = 4,
    ErrorTypeWarning = 8,
    ErrorTypeInformation = 16,
    ErrorTypeCritical = 32,
};

} // namespace zel
