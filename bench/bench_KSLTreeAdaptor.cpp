// Cost of the tree adaptor's path operations over wide branches: listing the
// children of an object, and a move to where the object already is (which a
// resynchronising view asks for every shown object), against the number of
// siblings; a real move beside them.
#include "WidgetBenchMain.h"

#include <zel/KSLTreeAdaptor.h>

#include <memory>

namespace {

const QString c_parent = QStringLiteral("/DOMAIN:Domain");

class Adaptor : public KSLTreeAdaptor
{
protected:
    void doUpdateKSL() override {}
};

QString childPath(int child)
{
    return c_parent + QStringLiteral("/BOUNDARY:Boundary %1").arg(child);
}

std::unique_ptr<Adaptor> adaptorWithChildren(int children)
{
    auto adaptor = std::make_unique<Adaptor>();
    adaptor->resize(400, 800);
    for (int child = 0; child < children; ++child)
        adaptor->addObject(childPath(child), QString());
    adaptor->setOpen(c_parent, true);
    return adaptor;
}

void BM_GetChildren(benchmark::State& state)
{
    const int children = int(state.range(0));
    auto adaptor = adaptorWithChildren(children);
    for (auto _ : state)
        benchmark::DoNotOptimize(adaptor->getChildren(c_parent).size());
    state.counters["children"] = children;
}
BENCHMARK(BM_GetChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every sibling asked to stay after the one before it, as a resynchronisation does.
void BM_MoveInPlace(benchmark::State& state)
{
    const int children = int(state.range(0));
    auto adaptor = adaptorWithChildren(children);
    const int middle = children / 2;
    const QString path = childPath(middle);
    const QString after = childPath(middle - 1);
    adaptor->moveObject(path, after); // the rows are known from here on
    for (auto _ : state)
        adaptor->moveObject(path, after);
    state.counters["siblings"] = children;
}
BENCHMARK(BM_MoveInPlace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_MoveToFront(benchmark::State& state)
{
    const int children = int(state.range(0));
    auto adaptor = adaptorWithChildren(children);
    int child = children - 1;
    for (auto _ : state) {
        adaptor->moveObject(childPath(child), c_parent);
        child = child == 0 ? children - 1 : child - 1;
    }
    state.counters["siblings"] = children;
}
BENCHMARK(BM_MoveToFront)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
