// Object editors of 200 parameters against the stand-in engine: building and
// filling one, applying it, re-reading it on the engine API's notify(), and
// the edit controller switching between two such objects.
#include <zel/KSLObjectEditor.h>
#include <zel/ObjectEditControllerBase.h>
#include <zel/ParamPanel.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/StringParamWgt.h>
#include <zel/ZELProtocol.h>

#include "BenchEngine.h"
#include "RecordingWindowServices.h"

#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

#ifdef ZEL_ENGINE_EXE
namespace {

const int s_parameters = 200;

QString parameterName(int i)
{
    return QStringLiteral("Parameter %1").arg(i, 3, 10, QLatin1Char('0'));
}

// The model: two DOMAIN objects of s_parameters parameters each.
QByteArray editorModel()
{
    QByteArray text = "[TYPE DOMAIN]\n";
    for (int i = 0; i < s_parameters; ++i)
        text += QStringLiteral("%1=SX;%2\n").arg(parameterName(i)).arg(i).toUtf8();
    text += "[KSL]\nFLOW:F\n";
    for (const char* domain : {"D1", "D2"}) {
        text += QStringLiteral("  DOMAIN:%1\n").arg(QLatin1String(domain)).toUtf8();
        for (int i = 0; i < s_parameters; ++i)
            text += QStringLiteral("    %1 = %2.5\n").arg(parameterName(i)).arg(i).toUtf8();
        text += "  END\n";
    }
    return text + "END\n";
}

// The engine with the model above, and the engine API connected to it, for the whole run.
class EditorEngine
{
public:
    EditorEngine()
        : m_process(editorModel())
    {
        api = new RemoteEngineInterface(nullptr); // one per process
        api->initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", m_process.port, 10)));
        api->doesObjectExist(QStringLiteral("/FLOW:F")); // loads the cache
    }
    ~EditorEngine() { api->sendQuit(); }

    // Runs the event loop until the cache has followed the command just sent.
    void waitForUpdate()
    {
        bool updated = false;
        const QMetaObject::Connection connection =
            QObject::connect(api, &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
        while (!updated)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(connection);
    }

    RemoteEngineInterface* api = nullptr;

private:
    RecordingWindowServices m_window;
    BenchEngine m_process;
};

std::unique_ptr<EditorEngine> s_engine; // ends before the application object

EditorEngine& engine()
{
    if (!s_engine)
        s_engine = std::make_unique<EditorEngine>();
    return *s_engine;
}

// An editor of DOMAIN objects with one page of a text row per parameter.
KSLObjectEditor* domainEditor(QWidget* parent, const QString& name)
{
    auto* editor = new KSLObjectEditor(parent, "DOMAIN:D1", QStringLiteral("/FLOW:F"));
    auto* panel = new ParamPanel(nullptr, "page");
    panel->setHelpId(QStringLiteral("Domain Editor:Parameters"));
    for (int i = 0; i < s_parameters; ++i)
        panel->addParamWgt(new StringParamWgt(panel, parameterName(i).toLatin1().constData()), true);
    editor->addPanel(panel, QStringLiteral("Parameters"), true);
    editor->updateKSLFrom(name);
    return editor;
}

class DomainController : public ObjectEditControllerBase
{
public:
    KSLObjectEditor* createEditor(const QString&, const QString& name) override
    {
        KSLObjectEditor* editor = domainEditor(getContainer(), name);
        getContainer()->layout()->addWidget(editor);
        return editor;
    }
    bool isEditable(const QString&) override { return true; }
};

void BM_ConstructAndFill(benchmark::State& state)
{
    engine();
    for (auto _ : state)
        delete domainEditor(nullptr, QStringLiteral("D1"));
}
BENCHMARK(BM_ConstructAndFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Apply(benchmark::State& state)
{
    std::unique_ptr<KSLObjectEditor> editor(domainEditor(nullptr, QStringLiteral("D1")));
    for (auto _ : state) {
        editor->acceptAction();
        state.PauseTiming();
        engine().waitForUpdate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RereadOnNotify(benchmark::State& state)
{
    std::unique_ptr<KSLObjectEditor> editor(domainEditor(nullptr, QStringLiteral("D1")));
    for (auto _ : state)
        emit engine().api->notify();
}
BENCHMARK(BM_RereadOnNotify)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ControllerSwitch(benchmark::State& state)
{
    engine();
    QWidget container;
    new QVBoxLayout(&container);
    DomainController controller;
    controller.init(&container);
    bool first = true;
    for (auto _ : state) {
        controller.editExistingObject(first ? QStringLiteral("/FLOW:F/DOMAIN:D1") : QStringLiteral("/FLOW:F/DOMAIN:D2"));
        first = !first;
    }
}
BENCHMARK(BM_ControllerSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, "bench_KSLObjectEditor", [] {
#ifdef ZEL_ENGINE_EXE
        s_engine.reset();
#endif
    });
}
