// Cost of keeping the client-side object cache up to date and of querying it.
#include <zel/KSLCache.h>

#include "FreshProcess.h"
#include "engine/KSLUpdateText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

const KSLCache::TypesByCategory c_categories{{"Geometry", {"Part", "Feature"}}, {"Markers", {"Marker"}}};

constexpr int c_parametersPerObject = 10;
constexpr int c_markers = 10;

struct TreeShape
{
    int assemblies;
    int partsPerAssembly;
    int featuresPerPart;

    int objects() const
    {
        return assemblies * (1 + partsPerAssembly * (1 + featuresPerPart)) + c_markers;
    }
};

// About 1,000, or the given number of objects from 20,000 on, nested three deep.
TreeShape shapeFor(int objects)
{
    return objects >= 20000 ? TreeShape{objects / 1000, 10, 99} : TreeShape{10, 10, 9};
}

void appendParameters(QString& text, int seed)
{
    for (int p = 0; p < c_parametersPerObject; ++p) {
        text += QStringLiteral("Parameter %1=SX;%2\n").arg(p).arg(seed * 0.001 + p, 0, 'g', 6);
    }
}

// A full refresh: the whole tree in one STATE section. Without the reset it
// is an update that names every object and replaces every parameter.
QString fullUpdateText(const TreeShape& shape, bool reset = true)
{
    QString text = reset ? QStringLiteral("1\n[RESET]\n[STATE]\n") : QStringLiteral("2\n[STATE]\n");
    int seed = 0;
    for (int a = 0; a < shape.assemblies; ++a) {
        text += QStringLiteral("Assembly:assembly %1\n").arg(a);
        appendParameters(text, ++seed);
        for (int p = 0; p < shape.partsPerAssembly; ++p) {
            text += QStringLiteral("Part:part %1\n").arg(p);
            appendParameters(text, ++seed);
            for (int f = 0; f < shape.featuresPerPart; ++f) {
                text += QStringLiteral("Feature:feature %1\n").arg(f);
                appendParameters(text, ++seed);
                text += QStringLiteral("END\n");
            }
            text += QStringLiteral("END\n");
        }
        text += QStringLiteral("END\n");
    }
    for (int m = 0; m < c_markers; ++m) {
        text += QStringLiteral("Marker:marker %1\n").arg(m);
        appendParameters(text, ++seed);
        text += QStringLiteral("END\n");
    }
    return text;
}

std::unique_ptr<KSLCache> filledCache(int objects)
{
    auto cache = std::make_unique<KSLCache>(c_categories);
    if (!cache->update(fullUpdateText(shapeFor(objects))))
        std::abort();
    return cache;
}

double megabytesOf(const QString& text)
{
    return text.toUtf8().size() / 1e6;
}

// Repeated fills of fresh caches in one process, whose heap has done it before.
void BM_FullUpdate(benchmark::State& state)
{
    const TreeShape shape = shapeFor(int(state.range(0)));
    const QString text = fullUpdateText(shape);
    // One untimed fill first, so that the figure is not the kernel's first
    // touch of the heap's pages (several times the parse on a virtual machine).
    if (!KSLCache(c_categories).update(text))
        state.SkipWithError("update text refused");
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<KSLCache>(c_categories);
        state.ResumeTiming();
        if (!cache->update(text))
            state.SkipWithError("update text refused");
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
    const double megabytes = megabytesOf(text);
    state.counters["objects"] = shape.objects();
    state.counters["MB"] = megabytes;
    state.counters["MB/s"] = benchmark::Counter(megabytes * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullUpdate)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The first fill of a cache in a new process: the heap and its pages are new,
// as when an application opens a model. Also the memory the fill keeps, and
// the peak of the process's resident size over it, per object.
freshprocess::Figures firstFill(long objects)
{
    const TreeShape shape = shapeFor(int(objects));
    const QString text = fullUpdateText(shape);
    const double megabytes = megabytesOf(text);
    const double residentBefore = freshprocess::statusBytes("VmRSS");
    freshprocess::resetPeak();
    const auto start = std::chrono::steady_clock::now();
    KSLCache cache(c_categories);
    if (!cache.update(text))
        return {};
    const double milliseconds = freshprocess::millisecondsSince(start);
    const double peak = freshprocess::statusBytes("VmHWM") - residentBefore;
    return {{"ms", milliseconds},
            {"MB", megabytes},
            {"objects", shape.objects()},
            {"kept", freshprocess::statusBytes("VmRSS") - residentBefore},
            {"peak", peak}};
}

void BM_FullUpdateFreshProcess(benchmark::State& state)
{
    freshprocess::Figures figures;
    double milliseconds = 0, peak = 0, kept = 0;
    for (auto _ : state) {
        std::string error;
        if (!freshprocess::run("first-fill", long(state.range(0)), figures, error))
            return state.SkipWithError(error.c_str());
        state.SetIterationTime(figures["ms"] / 1e3);
        milliseconds += figures["ms"];
        peak += figures["peak"];
        kept += figures["kept"];
    }
    const double runs = double(state.iterations());
    const double objects = figures["objects"];
    state.counters["objects"] = objects;
    state.counters["MB"] = figures["MB"];
    state.counters["MB/s"] = figures["MB"] * runs / (milliseconds / 1e3);
    freshprocess::reportMemory(state, kept, peak, runs * objects);
}
BENCHMARK(BM_FullUpdateFreshProcess)->Arg(20000)->Arg(100000)->Arg(300000)->Apply(freshprocess::freshProcessRow);

// An update that names every object of a full cache and replaces each of
// their parameters: a large incremental update.
void BM_LargeIncrementalUpdate(benchmark::State& state)
{
    const TreeShape shape = shapeFor(int(state.range(0)));
    auto cache = filledCache(int(state.range(0)));
    const QString text = fullUpdateText(shape, false);
    for (auto _ : state) {
        if (!cache->update(text))
            state.SkipWithError("update text refused");
    }
    const double megabytes = megabytesOf(text);
    state.counters["objects"] = shape.objects();
    state.counters["MB/s"] = benchmark::Counter(megabytes * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargeIncrementalUpdate)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Checking the text alone, the first of the two passes of an update.
void BM_CheckUpdateText(benchmark::State& state)
{
    const QString text = fullUpdateText(shapeFor(100000));
    for (auto _ : state) {
        const KSLUpdateText parsed(text);
        if (!parsed.isValid())
            state.SkipWithError("update text refused");
    }
    const double megabytes = megabytesOf(text);
    state.counters["MB/s"] = benchmark::Counter(megabytes * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckUpdateText)->Unit(benchmark::kMillisecond)->UseRealTime();

// One object's parameter changed: the cost must not grow with the tree.
void BM_IncrementalUpdate(benchmark::State& state)
{
    auto cache = filledCache(int(state.range(0)));
    int id = 2;
    for (auto _ : state) {
        const QString text = QStringLiteral("%1\n[STATE]\nAssembly:assembly 3\nPart:part 4\nFeature:feature 5\n"
                                            "Parameter 7=SX;%1 [m s^-1]\nEND\nEND\nEND")
                                 .arg(id++);
        if (!cache->update(text))
            state.SkipWithError("update text refused");
    }
    state.counters["objects"] = shapeFor(int(state.range(0))).objects();
}
BENCHMARK(BM_IncrementalUpdate)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A type with a few objects among many: the look-up plus the answer only.
void BM_GetObjectPathsByType(benchmark::State& state)
{
    auto cache = filledCache(int(state.range(0)));
    std::vector<QString> paths;
    for (auto _ : state) {
        cache->getObjectPathsByType(QStringLiteral("Marker"), paths);
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["answer"] = double(paths.size());
}
BENCHMARK(BM_GetObjectPathsByType)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

void BM_DoesObjectExist(benchmark::State& state)
{
    auto cache = filledCache(int(state.range(0)));
    const QString present = QStringLiteral("/Assembly:assembly 3/Part:part 4/Feature:feature 5");
    const QString absent = QStringLiteral("/Assembly:assembly 3/Part:part 4/Feature:feature 500");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->doesObjectExist(present));
        benchmark::DoNotOptimize(cache->doesObjectExist(absent));
    }
}
BENCHMARK(BM_DoesObjectExist)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

// A parameter that every object holds, asked for all objects after each
// update of one object's value, as the object list asks for the Visibility
// after every engine update.
void BM_GetParamForAllObjectsAfterUpdate(benchmark::State& state)
{
    auto cache = filledCache(int(state.range(0)));
    std::map<QString, QString> values;
    int id = 2;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = QStringLiteral("%1\n[STATE]\nAssembly:assembly 3\nPart:part 4\nFeature:feature 5\n"
                                            "Parameter 7=SX;%1 [m s^-1]\nEND\nEND\nEND")
                                 .arg(id++);
        if (!cache->update(text))
            state.SkipWithError("update text refused");
        state.ResumeTiming();
        cache->getParamForAllObjects(QStringLiteral("Parameter 7"), values);
    }
    state.counters["answer"] = double(values.size());
}
BENCHMARK(BM_GetParamForAllObjectsAfterUpdate)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    freshprocess::add("first-fill", firstFill);
    return freshprocess::runBenchmarks(argc, argv);
}
