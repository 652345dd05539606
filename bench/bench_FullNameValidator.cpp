// Name checks of the new-object and rename paths: building a validator over
// the names in use (read once into a set) and asking it about a name.
#include "CoreBenchMain.h"

#include <zel/EngineInterface.h>
#include <zel/FullNameValidator.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// An engine with categories on that knows `names` object names.
class NamesEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getAllObjectNames() override { return names; }

    std::vector<QString> names;
};

NamesEngine& engine(int count)
{
    static NamesEngine* instance = new NamesEngine; // one engine interface per process
    if (int(instance->names.size()) != count) {
        instance->names.clear();
        instance->names.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            instance->names.push_back(QStringLiteral("Contour %1").arg(i));
    }
    return *instance;
}

const QString c_parent = QStringLiteral("/FLOW:Flow");
const QString c_type = QStringLiteral("CONTOUR");

void BM_FullNameValidatorBuild(benchmark::State& state)
{
    engine(int(state.range(0)));
    for (auto _ : state) {
        FullNameValidator validator(nullptr, c_parent, c_type);
        benchmark::DoNotOptimize(validator);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullNameValidatorBuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Asks about names in use and free names in turn, as the default-name search does.
void BM_FullNameValidatorAsk(benchmark::State& state)
{
    const int count = int(state.range(0));
    engine(count);
    const FullNameValidator validator(nullptr, c_parent, c_type);
    std::vector<QString> asked;
    for (int i = 0; i < 1000; ++i)
        asked.push_back(QStringLiteral("Contour %1").arg(i % 2 ? i * (count / 1000) : count + i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(validator.isObjectNameAvailable(asked[next], c_type));
        next = (next + 1) % asked.size();
    }
}
BENCHMARK(BM_FullNameValidatorAsk)->Arg(100000)->Unit(benchmark::kNanosecond);

} // namespace

ZEL_CORE_BENCHMARK_MAIN()
