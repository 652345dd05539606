#pragma once

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <functional>

// Ways for a test to show that nothing else happened without sleeping a fixed time.

// Delivers the events posted so far and those they post in turn (a few
// rounds), and runs the timers already due.
inline void flushPostedEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The timer below `owner` that `action` starts (null when it starts none), so
// a test can spy on its ticks.
inline QTimer* timerStartedBy(const QObject& owner, const std::function<void()>& action)
{
    QList<QTimer*> active;
    for (QTimer* timer : owner.findChildren<QTimer*>())
        if (timer->isActive())
            active << timer;
    action();
    for (QTimer* timer : owner.findChildren<QTimer*>())
        if (timer->isActive() && !active.contains(timer))
            return timer;
    return nullptr;
}
