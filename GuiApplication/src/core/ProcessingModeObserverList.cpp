/*
 * Tells observers, in the order of their registration, when processing mode is entered or left.
 * Only plain pointers are kept, so an observer must outlive its use here; one registered twice is
 * told twice.
 */
#include <zel/ProcessingModeObserverList.h>

namespace zel {

void ProcessingModeObserverList::registerObserver(ProcessingModeObserver* observer)
{
    m_observers.push_back(observer);
}

void ProcessingModeObserverList::enterProcessingMode()
{
    for (ProcessingModeObserver* observer : m_observers)
        observer->enterProcessingMode();
}

void ProcessingModeObserverList::exitProcessingMode()
{
    for (ProcessingModeObserver* observer : m_observers)
        observer->exitProcessingMode();
}

} // namespace zel
