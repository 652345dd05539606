// The tree actions' structural requests: a large delete turned into one
// command (sorted, descendants dropped), and the search for a copy's name
// among many names in use.
#include "CoreBenchMain.h"

#include "trees/CopyNames.h"

#include <zel/EIKSLTreeController.h>
#include <zel/EngineInterface.h>
#include <zel/FullNameValidator.h>
#include <zel/KSLPath.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Keeps the last command's length; names in use come from `names` (categories on).
class RecordingEngine : public EngineInterface
{
public:
    void sendKSL(const QString& text) override { lastLength = text.size(); }
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getAllObjectNames() override { return names; }

    int lastLength = 0;
    std::vector<QString> names;
};

RecordingEngine& engine()
{
    static RecordingEngine* instance = new RecordingEngine; // one engine interface per process
    return *instance;
}

// count paths in random order: half are objects, half lie below one of them.
std::vector<zel::KSLPath> deletionList(int count)
{
    std::vector<zel::KSLPath> paths;
    paths.reserve(size_t(count));
    for (int i = 0; i < count / 2; ++i) {
        const std::string object = "/FLOW:Flow/DOMAIN:Domain " + std::to_string(i);
        paths.emplace_back(object);
        paths.emplace_back(object + "/BOUNDARY:Wall " + std::to_string(i));
    }
    std::shuffle(paths.begin(), paths.end(), std::mt19937(7));
    return paths;
}

void BM_DeleteObjects(benchmark::State& state)
{
    const std::vector<zel::KSLPath> paths = deletionList(int(state.range(0)));
    zel::EIKSLTreeController controller(&engine());
    for (auto _ : state)
        controller.deleteObjects(paths);
    if (engine().lastLength == 0)
        state.SkipWithError("nothing was sent");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteObjects)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every name of the copy sequence below the count is taken: the search asks
// count + 1 candidates. The validator is built each time, as a paste does.
void BM_CopyName(benchmark::State& state)
{
    const int count = int(state.range(0));
    engine().names.clear();
    engine().names.push_back(QStringLiteral("Copy of Contour"));
    for (int i = 2; i <= count; ++i)
        engine().names.push_back(QStringLiteral("Copy %1 of Contour").arg(i));
    for (auto _ : state) {
        FullNameValidator validator(nullptr, QStringLiteral("/FLOW:Flow"), QStringLiteral("CONTOUR"));
        bool found = false;
        const std::string name = zel::getUniqueCopyOfName("Contour", "CONTOUR", &validator, &found);
        if (!found || name != "Copy " + std::to_string(count + 1) + " of Contour")
            state.SkipWithError("wrong copy name");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_CopyName)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

ZEL_CORE_BENCHMARK_MAIN()
