// Commands through the engine API against the stand-in engine process: a
// thousand small commands submitted at once go through the queue, the engine
// and one cache refresh each, with models of different sizes loaded.
#include "BenchEngine.h"

#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

const int s_commands = 1000;

// The model: `objects` objects.
QByteArray model(int objects)
{
    QByteArray text = "[CATEGORIES]\nvariable;SCALAR VARIABLE\n[KSL]\n";
    for (int i = 0; i < objects; ++i)
        text += QStringLiteral("PART:Part %1\n  Size = %2\nEND\n").arg(i).arg(i).toUtf8();
    return text;
}

RemoteEngineInterface& engineApi()
{
    static RemoteEngineInterface* engine = new RemoteEngineInterface(nullptr); // one per process
    return *engine;
}

// Submits the commands and runs the event loop until the update signal.
void runSeries(RemoteEngineInterface& engine, int first, int count)
{
    bool updated = false;
    const QMetaObject::Connection connection =
        QObject::connect(&engine, &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
    for (int i = first; i < first + count; ++i)
        engine.sendKSL(QStringLiteral("SCALAR VARIABLE:v\n  Value = %1\nEND\n").arg(i));
    while (!updated)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
}

void BM_QueuedCommandsWithCacheRefresh(benchmark::State& state)
{
    BenchEngine process(model(static_cast<int>(state.range(0))));
    RemoteEngineInterface& engine = engineApi();
    engine.initialize(new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process.port, 10)));
    runSeries(engine, 0, 1); // loads the model into the cache
    int next = 1;
    for (auto _ : state) {
        runSeries(engine, next, s_commands);
        next += s_commands;
    }
    state.SetItemsProcessed(state.iterations() * s_commands);
    engine.sendQuit();
}
BENCHMARK(BM_QueuedCommandsWithCacheRefresh)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, "bench_RemoteEngineInterface");
}
