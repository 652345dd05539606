// Cost of the KSL object tree with 100,000 objects: filling it, its first
// paint, finding by path, deleting a wide branch, a search that finds nothing
// and clearing a large selection.
#include "WidgetBenchMain.h"

#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/Pattern.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both sizes together give 100 * 1,000 = 100,000 paths; the single-branch benchmarks pass 1 and
// 10,000 instead.
constexpr int c_parents = 100;
constexpr int c_childrenPerParent = 1000;

QString parentPath(int parent)
{
    return QStringLiteral("/DOMAIN:Domain %1").arg(parent);
}

// Lists children only, grouped by parent; a parent occurs just as the prefix of its children's
// paths. With 1,000 children each, entry 2005 is Boundary 5 of Domain 2.
QStringList objectPaths(int parents, int childrenPerParent)
{
    QStringList paths;
    for (int parent = 0; parent < parents; ++parent) {
        for (int child = 0; child < childrenPerParent; ++child)
            paths << parentPath(parent) + QStringLiteral("/BOUNDARY:Boundary %1").arg(child);
    }
    return paths;
}

// The size is set because grab() renders a widget at its current size. Callers that need the
// branches open call expandAll() themselves.
std::unique_ptr<zel::KSLObjectTree> filledTree(const QStringList& paths)
{
    auto tree = std::make_unique<zel::KSLObjectTree>();
    tree->resize(400, 800);
    for (const QString& path : paths)
        tree->addObject(path, QString());
    return tree;
}

void BM_AddObjects(benchmark::State& state)
{
    const QStringList paths = objectPaths(c_parents, c_childrenPerParent);
    for (auto _ : state) {
        auto tree = std::make_unique<zel::KSLObjectTree>();
        for (const QString& path : paths)
            tree->addObject(path, QString());
        // Destroying 100,000 items stays out of the figure; constructing the empty tree is part of
        // it.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(paths.size());
}
BENCHMARK(BM_AddObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPaint(benchmark::State& state)
{
    const QStringList paths = objectPaths(c_parents, c_childrenPerParent);
    for (auto _ : state) {
        // Each pass needs a new tree, since a second grab() of the same one would no longer be a
        // first paint.
        state.PauseTiming();
        auto tree = filledTree(paths);
        tree->expandAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree->grab());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because paused time does not count towards the library's minimum run time, so
// it could otherwise repeat the long untimed setup many times.
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Find(benchmark::State& state)
{
    const QStringList paths = objectPaths(c_parents, c_childrenPerParent);
    auto tree = filledTree(paths);
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->find(paths.at(next), false));
        // 7919 is prime and shares no factor with 100,000, so every path is visited once before
        // any repeats, and successive lookups land in different parents: 0, 7919, ..., 95028, then
        // 102947 % 100000 = 2947.
        next = (next + 7919) % paths.size();
    }
}
BENCHMARK(BM_Find)->Unit(benchmark::kNanosecond);

void BM_DeleteBranch(benchmark::State& state)
{
    const QStringList paths = objectPaths(1, 10000);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = filledTree(paths);
        tree->expandAll();
        state.ResumeTiming();
        // The deletion uses up the branch, so the tree is filled again for each pass, outside the
        // timing.
        tree->deleteItem(parentPath(0));
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteBranch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchWithoutMatch(benchmark::State& state)
{
    auto tree = filledTree(objectPaths(c_parents, c_childrenPerParent));
    // No generated name contains this text, so no match can end the search early.
    const zel::Pattern pattern(QStringLiteral("*no such object*"));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->search(pattern, zel::KSLObjectTree::Forward, nullptr));
}
BENCHMARK(BM_SearchWithoutMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClearSelection(benchmark::State& state)
{
    auto tree = filledTree(objectPaths(1, 10000));
    // Qt's single selection mode would keep one item at most; this mode lets the whole branch be
    // selected.
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->expandAll();
    for (auto _ : state) {
        state.PauseTiming();
        tree->setSubtreeSelected(parentPath(0), true);
        state.ResumeTiming();
        tree->clearSelection();
    }
    // Written out by hand, not measured: 10,000 children plus their parent. It has to follow the
    // arguments of objectPaths() above.
    state.counters["selected"] = 10001;
}
BENCHMARK(BM_ClearSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, false);
}
