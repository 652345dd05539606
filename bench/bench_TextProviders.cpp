// The text providers over a generated solver log read from the page cache:
// indexing rate and index size, a search that finds nothing, and the lines
// of a file made of one long line without a newline. The log's size in MiB
// comes from ZEL_BENCH_LOG_MIB (1024 unless set).
#include "CoreBenchMain.h"

#include <zel/FileTextProvider.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

// The directory is created on the first call and removed with its files when the static object is
// destroyed at exit, so both generated logs last for the whole run.
QTemporaryDir& directory()
{
    static QTemporaryDir dir;
    return dir;
}

std::int64_t logBytes()
{
    const char* mib = std::getenv("ZEL_BENCH_LOG_MIB");
    // The shift turns MiB into bytes: 1024 << 20 is 1 GiB. Text that atoll cannot read counts as
    // 0, which makes an empty log.
    return std::int64_t(mib ? std::atoll(mib) : 1024) << 20;
}

// Seeded lines of 20 to 200 bytes, as a solver writes them.
const std::string& solverLog()
{
    // The initializer runs once, on the first call. Callers ask for the path before their timed
    // loops, so writing the log is never measured, and all of them read the same file.
    static const std::string path = [] {
        const QString name = directory().filePath(QStringLiteral("solver.log"));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(20, 200);
        QByteArray block;
        std::int64_t written = 0;
        int line = 0;
        while (written < logBytes()) {
            ++line;
            QByteArray text = "iter " + QByteArray::number(line) + " residual 1.0e-" + QByteArray::number(line % 9)
                              + " mass 0.99 momentum ";
            text.append(QByteArray(std::max(0, length(random) - text.size() - 1), 'x'));
            block += text + '\n';
            // The outer loop's count advances only here, in steps of just over 1 MiB, so the log
            // can end up to about one block above the requested size.
            if (block.size() > (1 << 20)) {
                written += file.write(block);
                block.clear();
            }
        }
        file.write(block);
        return name.toStdString();
    }();
    return path;
}

// One update() may index only part of the file, so it is repeated while text is pending. A false
// return also ends the loop.
void indexWhole(FileTextProvider& provider)
{
    while (provider.update() && provider.hasPendingText()) {
    }
}

void BM_IndexSolverLog(benchmark::State& state)
{
    const std::string& path = solverLog();
    std::int64_t lines = 0;
    std::int64_t chunks = 0;
    for (auto _ : state) {
        // A new provider for each pass makes the indexing start from nothing.
        FileTextProvider provider(path);
        indexWhole(provider);
        lines = provider.getLineCount();
        chunks = provider.chunkCount();
    }
    state.SetBytesProcessed(state.iterations() * QFile(QString::fromStdString(path)).size());
    state.counters["lines"] = double(lines);
    state.counters["index bytes per line"] = double(chunks * 8) / double(lines);
}
BENCHMARK(BM_IndexSolverLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest single update(): the event loop waits this long at most.
void BM_IndexSlice(benchmark::State& state)
{
    const std::string& path = solverLog();
    FileTextProvider provider(path);
    for (auto _ : state) {
        // A new provider has no lines yet, so the line count keeps the first pass from resetting
        // it. Once the log is used up, the index is dropped off the clock and slicing starts over.
        if (!provider.hasPendingText() && provider.getLineCount() > 0) {
            state.PauseTiming();
            provider.reset();
            state.ResumeTiming();
        }
        provider.update();
    }
}
BENCHMARK(BM_IndexSlice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchFindingNothing(benchmark::State& state)
{
    const bool caseSensitive = state.range(0) != 0;
    FileTextProvider provider(solverLog());
    // Indexing comes before the loop, so only the search is timed.
    indexWhole(provider);
    for (auto _ : state) {
        // A match would end the search early and make the byte rate below meaningless, so it is
        // reported as an error.
        if (provider.search("no such text", caseSensitive, 0, 0, true) != TextProvider::noMatch())
            state.SkipWithError("found what is not there");
    }
    state.SetBytesProcessed(state.iterations() * provider.bytesIndexed());
}
BENCHMARK(BM_SearchFindingNothing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchBackwardFindingNothing(benchmark::State& state)
{
    FileTextProvider provider(solverLog());
    indexWhole(provider);
    for (auto _ : state) {
        // Starts on the last line and runs towards the first.
        if (provider.search("no such text", true, provider.getLineCount() - 1, -1, false) != TextProvider::noMatch())
            state.SkipWithError("found what is not there");
    }
    state.SetBytesProcessed(state.iterations() * provider.bytesIndexed());
}
BENCHMARK(BM_SearchBackwardFindingNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100 MB line without a newline: indexed and fetched whole.
void BM_OneLongLine(benchmark::State& state)
{
    const QString name = directory().filePath(QStringLiteral("long.log"));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    const QByteArray block(1 << 20, 'y');
    for (int i = 0; i < 100; ++i)
        file.write(block);
    // Closing flushes the buffered bytes, so the provider sees the full 100 MiB.
    file.close();
    for (auto _ : state) {
        FileTextProvider provider(name.toStdString());
        indexWhole(provider);
        // DoNotOptimize keeps the compiler from dropping a fetch whose result is unused.
        benchmark::DoNotOptimize(provider.getText(0, 0));
    }
}
BENCHMARK(BM_OneLongLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

ZEL_CORE_BENCHMARK_MAIN()
