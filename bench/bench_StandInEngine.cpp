// The engine link against the stand-in engine process: a blocking query, a
// command with its change request, and the first change request of a large
// model, with the engine's own part of it apart.
#include "EngineModel.h"
#include "FreshProcess.h"
#include "UpdateTextWriter.h"
#include "engine/KSLCommandWriter.h"

#include <zel/KSLCommandState.h>
#include "engine/KSLUpdateText.h"

#include <zel/KSLCache.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// The engine as a child process on a free loopback port.
class Engine
{
public:
    explicit Engine(const QStringList& arguments = {})
    {
        m_process.start(QStringLiteral(ZEL_ENGINE_EXE), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        QByteArray line;
        while (!line.contains('\n') && m_process.waitForReadyRead(120000)) // a large model loads first
            line += m_process.readAllStandardOutput();
        const unsigned short port = static_cast<unsigned short>(line.mid(5).trimmed().toUInt());
        protocol = std::make_unique<RemoteEngineProtocol>(std::make_unique<zel::ZELProtocol>("127.0.0.1", port, 10));
    }
    ~Engine()
    {
        protocol->sendQuit("XNOW", "");
        protocol.reset();
        m_process.waitForFinished(60000); // a large model takes a while to free
    }
    std::unique_ptr<RemoteEngineProtocol> protocol;

private:
    QProcess m_process;
};

// KSL text for `objects` objects of five parameters each.
QString largeModel(int objects)
{
    ParamCollection state;
    for (int i = 0; i < objects; ++i) {
        ParamMap& map = state[QStringLiteral("/PART:Part %1/VECTOR:v").arg(i)];
        for (int k = 0; k < 5; ++k)
            map[QStringLiteral("Param %1").arg(k)] = QString::number(i * 0.5 + k);
    }
    return KSLCommandWriter::commandText(*zel::KSLCommandState::make(std::move(state), {}));
}

void BM_EngineBlockingQuery(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.protocol->sendAndBlock("QURY", "evaluate expression,1+2*3"));
}
BENCHMARK(BM_EngineBlockingQuery)->UseRealTime();

void BM_EngineCommandAndChanges(benchmark::State& state)
{
    Engine engine;
    KSLCache cache({});
    int i = 0;
    for (auto _ : state) {
        const std::string command = QStringLiteral("A:a\n  x = %1\nEND\n").arg(++i).toStdString();
        engine.protocol->sendAndBlock("SKSL", command); // answered at once when fast
        const std::string changes = engine.protocol->sendAndBlock("CHNG", cache.getLastUpdateID().toStdString());
        if (!cache.update(QString::fromStdString(changes)))
            state.SkipWithError("update text refused");
    }
}
BENCHMARK(BM_EngineCommandAndChanges)->UseRealTime();

// The model file of largeModel(objects), in a directory that lives as long as this.
class LargeModelFile
{
public:
    explicit LargeModelFile(int objects)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write("[KSL]\n" + largeModel(objects).toUtf8());
    }
    QString path() const { return m_dir.filePath(QStringLiteral("large.model")); }

private:
    QTemporaryDir m_dir;
};

// The parts of opening a model: the change request (the engine's answer and
// its transfer), the text's decoding, and the fill of a new cache, with the
// memory the fill keeps and its peak (telling in a fresh process only).
struct FirstChanges
{
    double requestMs = 0;
    double decodeMs = 0;
    double cacheMs = 0;
    double bytes = 0;
    double objects = 0;
    double kept = 0;
    double peak = 0;
    bool ok = false;
};

FirstChanges firstChanges(Engine& engine, std::unique_ptr<KSLCache>& cache)
{
    using freshprocess::millisecondsSince;
    FirstChanges result;
    auto start = std::chrono::steady_clock::now();
    const std::string changes = engine.protocol->sendAndBlock("CHNG", "0");
    result.requestMs = millisecondsSince(start);
    start = std::chrono::steady_clock::now();
    const QString text = KSLUpdateText::fromUtf8(changes.data(), int(changes.size()));
    result.decodeMs = millisecondsSince(start);
    const double residentBefore = freshprocess::statusBytes("VmRSS");
    freshprocess::resetPeak();
    start = std::chrono::steady_clock::now();
    cache = std::make_unique<KSLCache>(KSLCache::TypesByCategory{});
    result.ok = cache->update(text);
    result.cacheMs = millisecondsSince(start);
    result.kept = freshprocess::statusBytes("VmRSS") - residentBefore;
    result.peak = freshprocess::statusBytes("VmHWM") - residentBefore;
    result.bytes = double(changes.size());
    std::vector<QString> paths;
    cache->getObjectPathsByType(QStringLiteral("PART"), paths);
    result.objects = 2.0 * double(paths.size()) + 1; // each part holds one vector; and the root
    return result;
}

void addUp(FirstChanges& sum, const FirstChanges& one)
{
    sum.requestMs += one.requestMs;
    sum.decodeMs += one.decodeMs;
    sum.cacheMs += one.cacheMs;
    sum.bytes += one.bytes;
    sum.objects += one.objects;
    sum.kept += one.kept;
    sum.peak += one.peak;
}

void reportFirstChanges(benchmark::State& state, const FirstChanges& sum)
{
    const double runs = double(state.iterations());
    state.counters["bytes"] = sum.bytes / runs;
    state.counters["objects"] = sum.objects / runs;
    state.counters["request ms"] = sum.requestMs / runs;
    state.counters["decode ms"] = sum.decodeMs / runs;
    state.counters["cache ms"] = sum.cacheMs / runs;
    state.counters["cache MB/s"] = sum.bytes / 1e3 / sum.cacheMs;
}

// Repeated in one process; the time is end to end, without the cache's destruction.
void BM_EngineFirstChangesOfLargeModel(benchmark::State& state)
{
    const LargeModelFile model{int(state.range(0))};
    Engine engine({QStringLiteral("--model"), model.path()});
    FirstChanges sum;
    for (auto _ : state) {
        std::unique_ptr<KSLCache> cache;
        const FirstChanges one = firstChanges(engine, cache);
        if (!one.ok)
            state.SkipWithError("update text refused");
        addUp(sum, one);
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
    reportFirstChanges(state, sum);
}
BENCHMARK(BM_EngineFirstChangesOfLargeModel)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same once in a new process, as when an application opens the model.
freshprocess::Figures firstChangesInFreshProcess(long objects)
{
    const LargeModelFile model{int(objects)};
    Engine engine({QStringLiteral("--model"), model.path()});
    std::unique_ptr<KSLCache> cache;
    const FirstChanges one = firstChanges(engine, cache);
    if (!one.ok)
        return {};
    return {{"request_ms", one.requestMs}, {"decode_ms", one.decodeMs}, {"cache_ms", one.cacheMs},
            {"bytes", one.bytes},          {"objects", one.objects},    {"kept", one.kept},
            {"peak", one.peak}};
}

void BM_EngineFirstChangesFreshProcess(benchmark::State& state)
{
    FirstChanges sum;
    for (auto _ : state) {
        freshprocess::Figures figures;
        std::string error;
        if (!freshprocess::run("first-changes", long(state.range(0)), figures, error))
            return state.SkipWithError(error.c_str());
        const FirstChanges one{figures["request_ms"], figures["decode_ms"], figures["cache_ms"],
                               figures["bytes"],      figures["objects"],   figures["kept"],
                               figures["peak"],       true};
        state.SetIterationTime((one.requestMs + one.decodeMs + one.cacheMs) / 1e3);
        addUp(sum, one);
    }
    reportFirstChanges(state, sum);
    freshprocess::reportMemory(state, sum.kept, sum.peak, sum.objects); // of the cache's fill
}
BENCHMARK(BM_EngineFirstChangesFreshProcess)->Arg(20000)->Arg(100000)->Arg(300000)->Apply(freshprocess::freshProcessRow);

// The engine's own share of the first change request: writing the full state.
void BM_StandInEngineWritesFullState(benchmark::State& state)
{
    zel::engine::EngineModel model;
    if (!model.applyKsl(largeModel(int(state.range(0)))).isEmpty())
        return state.SkipWithError("model text refused");
    model.tree().commit();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = zel::engine::UpdateTextWriter::fullStateUtf8(model.tree()).size();
    state.counters["bytes"] = double(bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StandInEngineWritesFullState)->Arg(20000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    freshprocess::add("first-changes", firstChangesInFreshProcess);
    return freshprocess::runBenchmarks(argc, argv);
}
