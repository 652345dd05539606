// The engine link against the stand-in engine process: a blocking query, a
// command with its change request, and the first change request of a large model.
#include "CoreBenchMain.h"

#include "engine/KSLCommandWriter.h"

#include <zel/KSLCache.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
        m_process.waitForFinished(5000);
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
    return KSLCommandWriter::commandText(state, {}, QString());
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

void BM_EngineFirstChangesOfLargeModel(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("large.model"));
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly))
        return state.SkipWithError("cannot write the model file");
    file.write("[KSL]\n" + largeModel(int(state.range(0))).toUtf8());
    file.close();
    Engine engine({QStringLiteral("--model"), model});
    for (auto _ : state) {
        KSLCache cache({});
        const std::string changes = engine.protocol->sendAndBlock("CHNG", "0");
        if (!cache.update(QString::fromStdString(changes)))
            state.SkipWithError("update text refused");
        state.counters["bytes"] = double(changes.size());
    }
}
BENCHMARK(BM_EngineFirstChangesOfLargeModel)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

ZEL_CORE_BENCHMARK_MAIN()
