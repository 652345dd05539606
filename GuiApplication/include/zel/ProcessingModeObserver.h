#pragma once

#include <zel/ZELGuiApplicationExport.h>

namespace zel {

// Told when the computation engine starts and stops processing a command.
class ZELGUIAPPLICATION_EXPORT ProcessingModeObserver
{
public:
    virtual void enterProcessingMode() = 0;
    virtual void exitProcessingMode() = 0;

protected:
    ~ProcessingModeObserver() = default; // observers are never deleted through this face
};

} // namespace zel
