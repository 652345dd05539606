// The text viewer over a generated solver log, offscreen: how soon lines show
// after the provider is set, how soon the last page shows, the longest block
// of the event loop while the log is indexed; the same for a 100 MB line
// without a newline; and a log that grows while the viewer shows its end.
// Each run is one timed pass reported as counters. ZEL_BENCH_LOG_MIB sets the
// log's size (1024 unless set), ZEL_BENCH_GROW_S the growing run's length in
// seconds (30 unless set). Save As of the whole log, to a new file and over
// old ones.
#include "WidgetBenchMain.h"

#include <zel/FileTextProvider.h>
#include <zel/TextView.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

QTemporaryDir& directory()
{
    static QTemporaryDir dir;
    return dir;
}

std::int64_t envNumber(const char* name, std::int64_t fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoll(value) : fallback;
}

// Seeded lines of 20 to 200 bytes, as a solver writes them; counts the lines.
class LogWriter
{
public:
    QByteArray block(std::int64_t bytes)
    {
        QByteArray block;
        while (block.size() < bytes) {
            ++m_lines;
            QByteArray text = "iter " + QByteArray::number(qlonglong(m_lines)) + " residual 1.0e-"
                              + QByteArray::number(int(m_lines % 9)) + " mass 0.99 momentum ";
            text.append(QByteArray(std::max(0, m_length(m_random) - text.size() - 1), 'x'));
            block += text + '\n';
        }
        return block;
    }
    std::int64_t lines() const { return m_lines; }

private:
    std::mt19937 m_random{7};
    std::uniform_int_distribution<int> m_length{20, 200};
    std::int64_t m_lines = 0;
};

const std::string& solverLog()
{
    static const std::string path = [] {
        const QString name = directory().filePath(QStringLiteral("solver.log"));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        LogWriter writer;
        const std::int64_t bytes = envNumber("ZEL_BENCH_LOG_MIB", 1024) << 20;
        for (std::int64_t written = 0; written < bytes;)
            written += file.write(writer.block(1 << 20));
        return name.toStdString();
    }();
    return path;
}

double residentMiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// Runs the event loop until done() holds, probing every millisecond; gives the
// longest gap between probes, which is the longest time events waited.
qint64 runUntil(const std::function<bool()>& done, qint64 timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done() || now > timeoutMs * 1000000)
            loop.quit();
    });
    probe.start(1);
    loop.exec();
    return longest;
}

void BM_ViewLargeLog(benchmark::State& state)
{
    const std::string& path = solverLog();
    for (auto _ : state) {
        TextView view;
        view.resize(800, 600);
        view.show();
        auto* provider = new FileTextProvider(path);
        QElapsedTimer clock;
        clock.start();
        view.setTextProvider(provider);
        const double firstLinesMs = double(clock.nsecsElapsed()) / 1e6;
        if (view.getViewBottom() < 0)
            state.SkipWithError("no lines shown after the provider was set");
        const qint64 longestBlock = runUntil(
            [&] { return !provider->hasPendingText() && view.getViewBottom() == view.getLineCount() - 1; }, 60000);
        state.counters["first lines ms"] = firstLinesMs;
        state.counters["last page ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["longest event wait ms"] = double(longestBlock) / 1e6;
        state.counters["lines"] = double(view.getLineCount());
    }
}
BENCHMARK(BM_ViewLargeLog)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100 MB line without a newline: shown in part while it is indexed.
void BM_ViewOneLongLine(benchmark::State& state)
{
    const QString name = directory().filePath(QStringLiteral("long.log"));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    const QByteArray block(1 << 20, 'y');
    for (int i = 0; i < 100; ++i)
        file.write(block);
    file.close();
    for (auto _ : state) {
        TextView view;
        view.resize(800, 600);
        view.show();
        auto* provider = new FileTextProvider(name.toStdString());
        QElapsedTimer clock;
        clock.start();
        view.setTextProvider(provider);
        const double firstLinesMs = double(clock.nsecsElapsed()) / 1e6;
        const qint64 longestBlock = runUntil([&] { return !provider->hasPendingText(); }, 60000);
        state.counters["first lines ms"] = firstLinesMs;
        state.counters["indexed ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["longest event wait ms"] = double(longestBlock) / 1e6;
    }
}
BENCHMARK(BM_ViewOneLongLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The log grows by 1 MiB every 100 ms while the viewer shows its end.
void BM_ViewGrowingLog(benchmark::State& state)
{
    const qint64 runMs = envNumber("ZEL_BENCH_GROW_S", 30) * 1000;
    for (auto _ : state) {
        const QString name = directory().filePath(QStringLiteral("growing.log"));
        QFile file(name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        LogWriter writer;
        file.write(writer.block(1 << 20));
        file.flush();

        TextView view;
        view.resize(800, 600);
        view.show();
        auto* provider = new FileTextProvider(name.toStdString());
        view.setTextProvider(provider);
        runUntil([&] { return view.getLineCount() == writer.lines(); }, 10000);
        const double startMiB = residentMiB();
        const double startIndexMiB = double(provider->chunkCount() * 8) / double(1 << 20);

        QElapsedTimer clock;
        clock.start();
        std::deque<std::pair<std::int64_t, qint64>> unshown; // (line count after an append, its time)
        qint64 longestShow = 0;
        double longestHeldMiB = 0;
        int shown = 0;
        QTimer appender;
        QObject::connect(&appender, &QTimer::timeout, [&] {
            file.write(writer.block(1 << 20));
            file.flush();
            unshown.emplace_back(writer.lines(), clock.nsecsElapsed());
        });
        appender.start(100);
        runUntil(
            [&] {
                const bool atEnd = view.getViewBottom() == view.getLineCount() - 1;
                bool showedOne = false;
                while (atEnd && !unshown.empty() && unshown.front().first <= view.getLineCount()) {
                    longestShow = std::max(longestShow, clock.nsecsElapsed() - unshown.front().second);
                    unshown.pop_front();
                    ++shown;
                    showedOne = true;
                }
                if (showedOne) {
                    const double indexMiB = double(provider->chunkCount() * 8) / double(1 << 20);
                    longestHeldMiB = std::max(longestHeldMiB, residentMiB() - startMiB - (indexMiB - startIndexMiB));
                }
                return clock.elapsed() >= runMs;
            },
            runMs + 10000);
        appender.stop();
        state.counters["longest append shown ms"] = double(longestShow) / 1e6;
        state.counters["memory growth beyond index MiB"] = longestHeldMiB;
        state.counters["appends shown"] = shown;
        state.counters["appends never shown"] = double(unshown.size());
        state.counters["end MiB"] = double(file.size()) / double(1 << 20);
    }
}
BENCHMARK(BM_ViewGrowingLog)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save As of the whole log: to a new file, over an old file of its size, and
// over one with a second name, which is written in place (its old content
// kept aside first).
void BM_SaveLargeLog(benchmark::State& state)
{
    const std::string& path = solverLog();
    TextView view;
    view.resize(800, 600);
    view.show();
    auto* provider = new FileTextProvider(path);
    view.setTextProvider(provider);
    runUntil([&] { return !provider->hasPendingText(); }, 60000);
    const QString target = directory().filePath(QStringLiteral("saved.log"));
    const QString secondName = directory().filePath(QStringLiteral("saved-too.log"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QFile::remove(secondName);
        if (state.range(0) > 0)
            QFile::copy(QString::fromStdString(path), target);
        if (state.range(0) > 1)
            ::link(QFile::encodeName(target).constData(), QFile::encodeName(secondName).constData());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!view.saveTextTo(target))
            state.SkipWithError("the save failed");
        state.counters["save ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["MiB"] = double(QFileInfo(target).size()) / double(1 << 20);
    }
    QFile::remove(target);
    QFile::remove(secondName);
}
BENCHMARK(BM_SaveLargeLog)
    ->ArgName("names of the old file")
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
