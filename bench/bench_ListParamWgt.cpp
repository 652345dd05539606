// Filling a list parameter row as an object selector over a large model does:
// every object a row, some of them selected, with the action buttons following
// the selection.
#include "WidgetBenchMain.h"

#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// rows names, every (rows / selected)-th of them selected.
void makeRows(int rows, int selected, QStringList& names, QStringList& chosen)
{
    const int step = rows / selected;
    for (int row = 0; row < rows; ++row) {
        names << QStringLiteral("/PART:part %1").arg(row);
        if (row % step == 0)
            chosen << names.last();
    }
}

void BM_SetListItems(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QStringList names;
    QStringList chosen;
    makeRows(rows, int(state.range(1)), names, chosen);
    ListParamWgt list(nullptr, "Object List", QString(),
                      ListParamWgt::NewButton | ListParamWgt::EditButton | ListParamWgt::DeleteButton);
    list.getListView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    int selectionSignals = 0; // the old selection cleared, the new one made: two per fill, whatever the rows
    QObject::connect(list.getListView(), &QTreeWidget::itemSelectionChanged,
                     [&selectionSignals] { ++selectionSignals; });
    for (auto _ : state) {
        list.setListItems(names, chosen);
        benchmark::DoNotOptimize(list.hasSelection());
    }
    state.counters["selected"] = double(list.getSelection().size());
    state.counters["selection signals per fill"] = double(selectionSignals) / double(state.iterations());
    state.SetComplexityN(rows);
}
BENCHMARK(BM_SetListItems)
    ->Args({1000, 100})
    ->Args({10000, 1000})
    ->Args({50000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
