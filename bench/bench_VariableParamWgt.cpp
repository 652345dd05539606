// A variable row over a large model: the rebuild on every value an editor
// shows, and the "More Variables" dialog opening over all the variables.
// The stand-in engine holds 20,000 objects, 2,000 of them variables (a
// quarter at user level "1", every tenth tied to an object the rows are
// related to, so the dialog offers all 2,000).
#include "BenchEngine.h"

#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/VariableParamWgt.h>
#include <zel/ZELProtocol.h>

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

constexpr int c_objects = 20000;
constexpr int c_variables = 2000;

const char* const c_types[] = {"SCALAR VARIABLE", "VECTOR VARIABLE", "USER SCALAR VARIABLE", "USER VECTOR VARIABLE"};

QByteArray model()
{
    QByteArray text = "[CATEGORIES]\n"
                      "variable;SCALAR VARIABLE,VECTOR VARIABLE,USER SCALAR VARIABLE,USER VECTOR VARIABLE\n"
                      "[KSL]\n";
    for (int i = 0; i < c_variables; ++i) {
        text += QStringLiteral("%1:Variable %2\n  User Level = %3\n  Variable Description = Quantity %2\n")
                    .arg(QLatin1String(c_types[i % 4]))
                    .arg(i)
                    .arg(i % 4 == 1 ? 1 : 2)
                    .toUtf8();
        if (i % 10 == 0)
            text += "  Related Object = Part 7,Part 8\n";
        text += "END\n";
    }
    for (int i = 0; i < c_objects - c_variables; ++i)
        text += QStringLiteral("PART:Part %1\n  Size = %1\nEND\n").arg(i).toUtf8();
    return text;
}

RemoteEngineInterface* engine = nullptr; // one per process, connected once
std::unique_ptr<BenchEngine> process;

RemoteEngineInterface& engineApi()
{
    if (!engine) {
        process = std::make_unique<BenchEngine>(model());
        engine = new RemoteEngineInterface(nullptr);
        engine->initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process->port, 10)));
        engine->getParamForAllObjects(QStringLiteral("User Level")); // loads the cache
    }
    return *engine;
}

void BM_VariableRowRebuild(benchmark::State& state)
{
    engineApi();
    VariableParamWgt row(nullptr, "Variable", {}, VariableParamWgt::VariableSelection(0xF), false, true, QString(),
                         false, QStringLiteral("Part 8"));
    int next = 0;
    for (auto _ : state) {
        row.setValue(QStringLiteral("Variable %1").arg(next));
        next = (next + 4) % c_variables; // basic variables
    }
    state.counters["listed"] = row.findChild<QObject*>(QStringLiteral("Variable Combo"))->property("count").toInt();
}
BENCHMARK(BM_VariableRowRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the button's click to the dialog shown with every variable and closed again.
void BM_MoreVariablesDialogOpen(benchmark::State& state)
{
    engineApi();
    VariableParamWgt row(nullptr, "Variable", {}, VariableParamWgt::VariableSelection(0xF), false, true, QString(),
                         false, QStringLiteral("Part 8"));
    row.setValue(QStringLiteral("Variable 1"));
    auto* button = row.findChild<QPushButton*>(QStringLiteral("More Variables"));
    int shown = 0;
    int offered = 0;
    for (auto _ : state) {
        QTimer::singleShot(0, [&shown, &offered] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                offered = dialog->findChild<QListView*>()->model()->rowCount();
                dialog->reject();
            }
        });
        button->click();
    }
    if (shown != state.iterations())
        state.SkipWithError("the dialog did not open every time");
    state.counters["offered"] = offered;
}
BENCHMARK(BM_MoreVariablesDialogOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, "bench_VariableParamWgt", [] {
#ifdef ZEL_ENGINE_EXE
        if (engine)
            engine->sendQuit();
        process.reset();
#endif
    });
}
