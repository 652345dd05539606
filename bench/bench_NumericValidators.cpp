#include <zel/DoubleValidator.h>
#include <zel/FloatListEditor.h>
#include <zel/ListValidator.h>
#include <zel/MultValidator.h>

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

using zel::validators::DoubleValidator;
using zel::validators::ListValidator;
using zel::validators::MultValidator;

namespace {

// A typed list of n items, every fourth one a run ("3*1.5").
QString typedList(int items)
{
    QStringList list;
    for (int i = 0; i < items; ++i)
        list << (i % 4 == 3 ? QStringLiteral("3*%1.5").arg(i % 97) : QStringLiteral("%1.25e-3").arg(i % 1000));
    return list.join(QLatin1String(", "));
}

// A list of n numbers in which runs of 1 to 4 equal values follow each other.
QString numbersWithRuns(int items)
{
    QStringList list;
    for (int i = 0; list.size() < items; ++i) {
        for (int copy = 0; copy <= i % 4 && list.size() < items; ++copy)
            list << QString::number(i * 0.5);
    }
    return list.join(QLatin1String(", "));
}

// One keystroke's validation of a typed list of 10,000 items through the list,
// mult and double validators, as the list editor does.
void BM_ValidateTypedList(benchmark::State& state)
{
    DoubleValidator number(nullptr, "double validator");
    MultValidator counted(number, nullptr, "multi validator");
    ListValidator list(counted, nullptr, "list", QLatin1Char(','));
    const QString text = typedList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QString copy = text;
        int pos = copy.size();
        benchmark::DoNotOptimize(list.validate(copy, pos));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValidateTypedList)->Arg(10000)->Unit(benchmark::kMillisecond);

// Setting 100,000 numbers (runs compacted) into the list editor and reading
// them back expanded.
void BM_ListEditorSetAndGet(benchmark::State& state)
{
    FloatListEditor editor(nullptr, "list", true, false);
    const QString numbers = numbersWithRuns(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editor.setValue(numbers);
        benchmark::DoNotOptimize(editor.getValue());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListEditorSetAndGet)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
