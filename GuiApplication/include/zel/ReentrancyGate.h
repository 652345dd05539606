#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <deque>
#include <functional>

// Serialises work that can be entered again while it runs: a wait inside it
// that processes events (a query to a busy engine, a modal box) can deliver
// a click or an engine update that asks for more work of the same kind.
// Such work is kept, in order, and run once the running work is done, by
// the call that started it; work that supersedes drops what was kept before
// it (a later selection makes an earlier one that was never shown moot).
// Built on ReentrancyGuard, over a flag of its own.
class ZELGUIAPPLICATION_EXPORT ReentrancyGate
{
public:
    using Work = std::function<void()>;
    enum class Kept
    {
        Queued, // run after what was kept before it
        Supersedes // drops what was kept before it
    };

    ReentrancyGate() = default;
    ReentrancyGate(const ReentrancyGate&) = delete;
    ReentrancyGate& operator=(const ReentrancyGate&) = delete;

    // Runs work now, or keeps it when work of this gate is already running.
    // An exception leaving any work drops what was kept and passes on.
    void run(Work work, Kept kept = Kept::Queued);

    bool isBusy() const { return m_busy; } // work runs (or waits) now
    bool hasKept() const { return !m_kept.empty(); }

private:
    bool m_busy = false;
    std::deque<Work> m_kept;
};
