/*
 * Runs work at once when idle. Work that arrives while other work runs is queued, and the outer
 * call runs it in order afterwards instead of nesting it.
 */
#include <zel/ReentrancyGate.h>

#include <zel/ReentrancyGuard.h>

void ReentrancyGate::run(Work work, Kept kept)
{
    ReentrancyGuard running(m_busy);
    if (!running.isTaken()) {
        // The new work replaces all that is still waiting; the work now running goes on.
        if (kept == Kept::Supersedes)
            m_kept.clear();
        m_kept.push_back(std::move(work));
        return;
    }
    try {
        work();
        while (!m_kept.empty()) {
            // Taken out of the queue before it runs, because next() may call run() again and
            // change m_kept.
            const Work next = std::move(m_kept.front());
            m_kept.pop_front();
            next();
        }
    } catch (...) {
        // Waiting work is dropped, so it cannot turn up after some later, unrelated call.
        m_kept.clear();
        throw;
    }
}
