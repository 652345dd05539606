// The engine's object tree as a tree model over 100,000 objects cached from
// the stand-in engine process: listing an object's direct children must not
// depend on the size of the rest of the model. Building a name validator over
// every object name of that cache is measured alongside.
#include "BenchEngine.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/FullNameValidator.h>
#include <zel/KSLPath.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

const int s_groups = 50;
const int s_childrenPerGroup = 2000; // 100,000 objects below the groups

// The groups under the root, each with its children of one parameter.
QByteArray model()
{
    QByteArray text = "[KSL]\n";
    for (int g = 0; g < s_groups; ++g) {
        text += QStringLiteral("GROUP:group %1\n").arg(g).toUtf8();
        for (int i = 0; i < s_childrenPerGroup; ++i)
            text += QStringLiteral("  ITEM:item %1\n    Size = %2\n  END\n").arg(i).arg(g * s_childrenPerGroup + i).toUtf8();
        text += "END\n";
    }
    return text;
}

RemoteEngineInterface* s_engine = nullptr;

// The engine API with the model cached, one per process as in an application.
RemoteEngineInterface& cachedEngine()
{
    if (s_engine)
        return *s_engine;
    static BenchEngine* process = new BenchEngine(model());
    s_engine = new RemoteEngineInterface(nullptr);
    s_engine->initialize(new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process->port, 10)));
    bool updated = false;
    const QMetaObject::Connection connection =
        QObject::connect(s_engine, &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
    s_engine->sendKSL(QStringLiteral("MARKER:m\n  Value = 1\nEND\n")); // the first change request loads the model
    while (!updated)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
    return *s_engine;
}

void listChildren(benchmark::State& state, const zel::KSLPath& parent, size_t expected)
{
    const zel::refcnt_ptr<zel::EITreeAndLeafModel> model = zel::EITreeAndLeafModel::create(&cachedEngine());
    for (auto _ : state) {
        zel::TreeAndLeafReadModel::PathVector children;
        model->getChildObjectPaths(parent, children);
        if (children.size() != expected)
            return state.SkipWithError("unexpected number of children");
        benchmark::DoNotOptimize(children);
    }
}

void BM_ChildPathsOfA2000ChildObject(benchmark::State& state)
{
    listChildren(state, zel::KSLPath("/GROUP:group 17"), s_childrenPerGroup);
}
BENCHMARK(BM_ChildPathsOfA2000ChildObject)->Unit(benchmark::kMillisecond);

void BM_ChildPathsOfTheRoot(benchmark::State& state)
{
    listChildren(state, zel::KSLPath("/"), s_groups + 1); // the groups and the marker
}
BENCHMARK(BM_ChildPathsOfTheRoot)->Unit(benchmark::kMillisecond);

// Categories are on: every object name of the cache is read into the validator.
void BM_FullNameValidatorOverTheCache(benchmark::State& state)
{
    cachedEngine();
    for (auto _ : state) {
        FullNameValidator validator(nullptr, QStringLiteral("/GROUP:group 17"), QStringLiteral("ITEM"));
        if (validator.isObjectNameAvailable(QStringLiteral("item 5"), QStringLiteral("ITEM")))
            return state.SkipWithError("a cached name counts as free");
    }
}
BENCHMARK(BM_FullNameValidatorOverTheCache)->Unit(benchmark::kMillisecond);

} // namespace
#endif

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, "bench_EITreeAndLeafModel", [] {
#ifdef ZEL_ENGINE_EXE
        if (s_engine)
            s_engine->sendQuit();
#endif
    });
}
