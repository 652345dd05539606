// Cost of a panel of parameter rows: build, fill from a ParamCollection and
// collect the state, and how collecting grows with the number of rows.
#include "WidgetBenchMain.h"

#include <zel/FullParamWgt.h>
#include <zel/ParamPanel.h>

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int c_rowsPerObject = 10;

// A plain text row, as the basic value widgets will be.
class TextRow : public FullParamWgt
{
public:
    TextRow(QWidget* parent, const char* name, const QString& objectPath)
        : FullParamWgt(parent, name, objectPath)
        , m_edit(new QLineEdit(this))
    {
        setEditor(m_edit);
    }
    QString getValue() const override { return m_edit->text(); }

protected:
    bool doSetValue(const QString& value) override
    {
        m_edit->setText(value);
        return true;
    }

private:
    QLineEdit* m_edit;
};

QString objectPath(int row)
{
    return QStringLiteral("/ASSEMBLY:main/PART:p%1").arg(row / c_rowsPerObject);
}

QByteArray rowName(int row)
{
    return "Parameter " + QByteArray::number(row % c_rowsPerObject);
}

ParamCollection valuesFor(int rows)
{
    ParamCollection values;
    for (int row = 0; row < rows; ++row)
        values[objectPath(row)][QString::fromLatin1(rowName(row))] = QString::number(row * 0.25, 'g', 6) + " [m]";
    return values;
}

std::unique_ptr<ParamPanel> buildPanel(int rows)
{
    auto panel = std::make_unique<ParamPanel>();
    for (int row = 0; row < rows; ++row) {
        auto* widget = new TextRow(panel.get(), rowName(row).constData(), objectPath(row));
        panel->addParamWgt(widget, true);
    }
    return panel;
}

// The whole cycle an editor goes through when it opens a page.
void BM_BuildFillCollect(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const ParamCollection values = valuesFor(rows);
    for (auto _ : state) {
        auto panel = buildPanel(rows);
        panel->setState(values);
        QString text = panel->getState();
        benchmark::DoNotOptimize(text);
        // An editor returns to the event loop after opening a page; without
        // it Qt's posted events pile up and every destroyed widget scans them.
        QCoreApplication::sendPostedEvents();
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_BuildFillCollect)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GetStateText(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto panel = buildPanel(rows);
    panel->setState(valuesFor(rows));
    for (auto _ : state) {
        QString text = panel->getState();
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_GetStateText)->RangeMultiplier(4)->Range(125, 8000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_GetStateCollection(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto panel = buildPanel(rows);
    panel->setState(valuesFor(rows));
    for (auto _ : state) {
        ParamCollection collection;
        QStringList deleted;
        panel->getState(collection, deleted);
        benchmark::DoNotOptimize(collection);
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_GetStateCollection)->RangeMultiplier(4)->Range(125, 8000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
