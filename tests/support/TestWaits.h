#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <algorithm>

// Waits for a condition while the events run, looking at it after every
// round of events and every few milliseconds between them.
//
// Qt's own waits look less often: QTest::qWaitFor sleeps 10 ms after each
// round of events before it looks again (so a condition that the round met
// still costs the sleep), and the QTRY_* macros look once per full
// qWait(50). A program with hundreds of such waits spent seconds idle, on
// a slot of the suite's parallel run. The time-outs stay the same.
namespace zel::test {

constexpr int c_lookEveryMs = 5;

// As QTest::qWaitFor: true once the predicate holds, false when the time-out passes first.
template<class Predicate>
[[nodiscard]] bool waitFor(Predicate predicate, int timeoutMs = 5000)
{
    if (predicate())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    do {
        // One pass over the events at a time, as Qt's own wait: with a time
        // limit, processEvents would keep going while events post new ones.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (predicate())
            return true;
        const qint64 remaining = deadline.remainingTime();
        if (remaining > 0)
            QTest::qSleep(int(std::min<qint64>(c_lookEveryMs, remaining)));
    } while (!deadline.hasExpired());
    return predicate();
}

// As QTest::qWaitForWindowActive and qWaitForWindowExposed.
[[nodiscard]] inline bool waitForWindowActive(QWindow* window, int timeoutMs = 5000)
{
    return waitFor([&] { return window->isActive(); }, timeoutMs);
}

[[nodiscard]] inline bool waitForWindowActive(QWidget* widget, int timeoutMs = 5000)
{
    QWindow* window = widget->window()->windowHandle();
    return window && waitForWindowActive(window, timeoutMs);
}

[[nodiscard]] inline bool waitForWindowExposed(QWindow* window, int timeoutMs = 5000)
{
    return waitFor([&] { return window->isExposed(); }, timeoutMs);
}

[[nodiscard]] inline bool waitForWindowExposed(QWidget* widget, int timeoutMs = 5000)
{
    QWindow* window = widget->window()->windowHandle();
    return window && waitForWindowExposed(window, timeoutMs);
}

} // namespace zel::test

// The QTRY_* macros with the same look: qt_test_i stays the milliseconds
// waited, which Qt's report of a too short time-out reads.
#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                                      \
    static_cast<void>(step); /* Qt's step: this loop looks every c_lookEveryMs */                                     \
    if (!(expr)) {                                                                                                     \
        QTest::qWait(0);                                                                                               \
    }                                                                                                                  \
    int qt_test_i = 0;                                                                                                 \
    QElapsedTimer qt_test_clock;                                                                                       \
    qt_test_clock.start();                                                                                             \
    for (; qt_test_i < (timeoutValue) && !(expr); qt_test_i = int(qt_test_clock.elapsed())) {                         \
        QTest::qWait(zel::test::c_lookEveryMs);                                                                        \
    }
