#pragma once

#include <zel/ProcessingModeObserver.h>
#include <zel/ZELGuiApplicationExport.h>

#include <vector>

namespace zel {

// One observer that passes each notification on to every observer registered
// with it, in registration order. It does not own them.
class ZELGUIAPPLICATION_EXPORT ProcessingModeObserverList final : public ProcessingModeObserver
{
public:
    ProcessingModeObserverList() = default;
    ~ProcessingModeObserverList() = default;

    // No check for null or duplicates: registered twice, an observer is told twice.
    void registerObserver(ProcessingModeObserver* observer);

    void enterProcessingMode() override;
    void exitProcessingMode() override;

private:
    std::vector<ProcessingModeObserver*> m_observers;
};

} // namespace zel
