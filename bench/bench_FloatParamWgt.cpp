// Float rows over the stand-in engine's cache, with the model asking for values
// shown in preferred units: a panel of 500 rows built, filled from a
// ParamCollection and read back; and one edit opened and completed (stack
// built, value typed, stack deleted).
#include "BenchEngine.h"

#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/LineDisplayWgt.h>
#include <zel/ParamPanel.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

constexpr int c_rows = 500;
const QString c_object = QStringLiteral("/PART:Plate");
const char* const c_quantities[] = {"Length", "Pressure", "Temperature", "Velocity"};
// Runs parallel to c_quantities: both are indexed with i % 4, so a row's quantity fits the unit of
// its value in the model.
const char* const c_units[] = {"mm", "kPa", "C", "km hr^-1"};

QByteArray model()
{
    QByteArray text = "[KSL]\nUNIT SYSTEM:\n  Preferred Units System = SI\n  Update Units to Preferred = true\nEND\n"
                      "PART:Plate\n";
    // Both %1 markers take the row number: i = 5 gives "Value 5 = 5.5 [kPa]", as 5 % 4 selects the
    // second unit.
    for (int i = 0; i < c_rows; ++i)
        text += QStringLiteral("  Value %1 = %1.5 [%2]\n").arg(i).arg(QLatin1String(c_units[i % 4])).toUtf8();
    text += "END\n";
    return text;
}

RemoteEngineInterface* engine = nullptr; // one per process, connected once
std::unique_ptr<BenchEngine> process;

// Starts the engine process and connects on the first call; later calls return the same interface.
// The process comes first because the connection needs its port.
RemoteEngineInterface& engineApi()
{
    if (!engine) {
        process = std::make_unique<BenchEngine>(model());
        engine = new RemoteEngineInterface(nullptr);
        engine->initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process->port, 10)));
    }
    return *engine;
}

ParamCollection collectionFromEngine()
{
    return engineApi().getParameters(c_object, EngineInterface::Cache, false);
}

void BM_FloatPanelBuildFillCollect(benchmark::State& state)
{
    const ParamCollection values = collectionFromEngine();
    const auto object = values.find(c_object);
    // Without a value for each row the panel would be timed on less work than the benchmark
    // claims, so it stops here.
    if (object == values.end() || object->second.size() < c_rows) {
        state.SkipWithError("the engine did not give the object's values");
        return;
    }
    int collected = 0;
    for (auto _ : state) {
        // Built inside the loop, so each pass times a new panel, its destruction included.
        ParamPanel panel(nullptr, "panel", c_object);
        for (int i = 0; i < c_rows; ++i) {
            auto* row = new FloatParamWgt(true, &panel, nullptr, c_object, true, true, false,
                                          QLatin1String(c_quantities[i % 4]));
            // The same names as in model(), so that the values in the collection have a row to go
            // to.
            row->setName(QStringLiteral("Value %1").arg(i));
            panel.addParamWgt(row, true);
        }
        panel.setState(values);
        ParamCollection out;
        QStringList deleted;
        panel.getState(out, deleted);
        // If the panel wrote nothing for the object, operator[] adds an empty entry and the
        // counter shows 0 instead of 500.
        collected = static_cast<int>(out[c_object].size());
    }
    state.counters["rows collected"] = collected;
}
BENCHMARK(BM_FloatPanelBuildFillCollect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloatEditOpenAndComplete(benchmark::State& state)
{
    // Called only for its side effect: the engine is connected before the row is created, and
    // outside the timed loop.
    engineApi();
    QWidget window;
    auto* row = new FloatParamWgt(true, &window, "Value 0", c_object, true, true, false, QStringLiteral("Length"));
    auto* outside = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(row);
    layout->addWidget(outside);
    window.show();
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    // Activation arrives through events, so they are processed until the window is active or 5
    // seconds have passed. In an inactive window setFocus would not deliver the focus changes that
    // open and complete the edit.
    while (QApplication::activeWindow() != &window && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (QApplication::activeWindow() != &window) {
        state.SkipWithError("the window did not become active");
        return;
    }
    row->setValue(QStringLiteral("1.5 [mm]"));
    // Focus must start outside the row: setting it on a display that already has it sends no focus
    // event, and the first pass would open no edit.
    outside->setFocus(Qt::OtherFocusReason); // the window gave the row's display the focus
    int next = 0;
    for (auto _ : state) {
        row->display()->setFocus(Qt::TabFocusReason); // as a Tab into the row
        // Looked up without processing events in between, so the stack has to be built while the
        // focus change is handled.
        auto* stack = row->findChild<FloatWgtStackBase*>();
        if (!stack) {
            state.SkipWithError("the edit did not open");
            return;
        }
        // The number rises with each pass, so no edit types the same text as the one before.
        stack->getValueEditor()->setText(QString::number(++next));
        outside->setFocus(Qt::OtherFocusReason);
        // Deferred deletions normally wait for the event loop, which does not run here. Delivering
        // them by hand puts the stack's deletion into the timed pass and keeps the next findChild
        // from meeting an old stack.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (row->findChild<FloatWgtStackBase*>()) {
            state.SkipWithError("the stack outlived its edit");
            return;
        }
    }
    state.counters["last value"] = row->getFloatValue();
}
BENCHMARK(BM_FloatEditOpenAndComplete)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    // Set before any application object is created in this function, since Qt reads it at that
    // point; a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runEngineBenchmarks(argc, argv, "bench_FloatParamWgt", [] {
#ifdef ZEL_ENGINE_EXE
        // Still null if no benchmark that connects was run, for example because of a filter. The
        // quit request is sent while the process object exists; only then is that object
        // destroyed.
        if (engine)
            engine->sendQuit();
        process.reset();
#endif
    });
}
