// The object list after an engine update (notify()) with many selectable
// objects, and the new-object dialog shown while many names are in use.
#include "WidgetBenchMain.h"

#include <zel/EngineInterface.h>
#include <zel/KSLObjectSelector.h>
#include <zel/NameTypeDialog.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// An engine that lists `count` contours as selectable, half of them visible,
// and knows their names.
class ManyObjectsEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
    bool categoriesEnabled() const override { return true; }
    std::vector<QString> getObjectPathsByCategory(const QString&) override { return paths; }
    ParamMap getParamForAllObjects(const QString&) override { return visibility; }
    QString getObjectParamValueByPath(const QString& path, const QString&) override
    {
        const auto found = visibility.find(path);
        return found == visibility.end() ? QString() : found->second;
    }
    const std::set<QString>& getTypesByCategory(const QString&) override { return deletable; }
    std::vector<QString> getAllObjectNames() override { return names; }

    void fill(int count)
    {
        paths.clear();
        names.clear();
        visibility.clear();
        for (int i = 0; i < count; ++i) {
            // The first 998 default names are taken: the dialog looks through almost all candidates.
            const QString name = QStringLiteral("Contour %1").arg(i + 1);
            const QString path = QStringLiteral("/CONTOUR:") + name;
            paths.push_back(path);
            names.push_back(name);
            visibility[path] = i % 2 ? QStringLiteral("true") : QStringLiteral("false");
        }
        names.resize(std::min<size_t>(names.size(), 998));
        for (int i = int(names.size()); i < count; ++i)
            names.push_back(QStringLiteral("Object %1").arg(i));
    }

    std::vector<QString> paths;
    std::vector<QString> names;
    ParamMap visibility;
    std::set<QString> deletable{QStringLiteral("CONTOUR")};
};

ManyObjectsEngine& engine(int count)
{
    static ManyObjectsEngine* instance = new ManyObjectsEngine; // one engine interface per process
    if (int(instance->paths.size()) != count)
        instance->fill(count);
    return *instance;
}

// state.range(1): one object's Visibility changes before each update, so
// that the rows are built again; otherwise nothing the list shows changes.
void BM_SelectorRefillOnNotify(benchmark::State& state)
{
    ManyObjectsEngine& e = engine(int(state.range(0)));
    const QString changed = e.paths.front();
    QWidget window;
    auto* selector = new KSLObjectSelector(&window, "Objects");
    window.resize(500, 700);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            QString& value = e.visibility[changed];
            value = value == QStringLiteral("true") ? QStringLiteral("false") : QStringLiteral("true");
            state.ResumeTiming();
        }
        emit e.notify();
        state.PauseTiming();
        QApplication::processEvents(); // painted outside the timing
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(selector);
}
BENCHMARK(BM_SelectorRefillOnNotify)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// From the call until the dialog runs, proposal and placement included.
void BM_NameTypeDialogShown(benchmark::State& state)
{
    engine(int(state.range(0)));
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        const QStringPair chosen =
            NameTypeDialog::getNameType(QStringLiteral("New Object"), QString(), {QStringLiteral("CONTOUR")}, 0,
                                        nullptr, nullptr, "CONTOUR", QString(), nullptr, nullptr, QString(), false,
                                        nullptr, nullptr);
        benchmark::DoNotOptimize(chosen);
    }
}
BENCHMARK(BM_NameTypeDialogShown)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
