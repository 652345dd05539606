// The demo's window over the stand-in engine with a generated model of about
// 20,000 or 100,000 objects besides the demo's, in the hierarchical mode with
// the whole generated case selected, so that every branch of the tree is
// loaded. Timed: the deletion of one boundary, from the command until the
// window has repainted after the engine's update (every view of the window
// follows it).
#include "DemoConfigStore.h"
#include "DemoEngineInterface.h"
#include "DemoMainWindow.h"
#include "ObjectTreeView.h"
#include "WidgetBenchMain.h"

#include <zel/KSLObjectTree.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Runs the event loop until done() holds; false when the engine went away first.
template <typename Done>
bool waitUntil(Done done, const QProcess& process)
{
    while (!done()) {
        if (process.state() == QProcess::NotRunning)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The demo's store, engine API and window, the window shown and the demo's
// objects sent, as the application starts them.
struct Demo
{
    explicit Demo(int objects)
    {
        engineProcess.start(QStringLiteral(ZEL_ENGINE_EXE),
                            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--generate"),
                             QString::number(objects), QStringLiteral("--model"),
                             QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.model")});
        QByteArray line;
        while (!line.contains('\n') && engineProcess.waitForReadyRead(60000))
            line += engineProcess.readAllStandardOutput();
        const auto port = static_cast<unsigned short>(line.mid(5).trimmed().toUInt());
        engine->initialize(new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", port, 10)));
        window.attachEngine(engine.get());
        window.resize(1200, 900);
        window.show();
        QFile model(QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.ksl"));
        model.open(QIODevice::ReadOnly);
        engine->sendKSL(QString::fromUtf8(model.readAll()));
        ready = waitUntil([this] { return engine->isIdle() && window.objectTree()->exists(zel::KSLPath(c_case)); },
                          engineProcess);
    }
    ~Demo()
    {
        engine->sendQuit();
        engineProcess.waitForFinished(5000);
    }

    // Every generated object gets its item: the hierarchical selection of their case.
    void loadEveryBranch()
    {
        ObjectTreeView* tree = window.objectTree();
        tree->setSelectionMode(TreeView::HierarchicalSelectionMode);
        tree->setSelected({zel::KSLPath(c_case)});
        window.repaint();
    }

    static constexpr const char* c_case = "/CASE:Generated";
    QProcess engineProcess;
    std::unique_ptr<DemoConfigStore> store{new DemoConfigStore};
    std::unique_ptr<DemoEngineInterface> engine{new DemoEngineInterface(store.get())};
    DemoMainWindow window;
    bool ready = false;
};

void BM_Demo_DeleteOneWithEveryBranchLoaded(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    Demo demo(objects);
    if (!demo.ready) {
        state.SkipWithError("the engine did not start");
        return;
    }
    demo.loadEveryBranch();
    ObjectTreeView* tree = demo.window.objectTree();
    const int domains = objects / 2001;
    int deleted = 0;
    for (auto _ : state) {
        const QString path = QStringLiteral("/CASE:Generated/DOMAIN:d%1/BOUNDARY:b%2").arg(deleted % domains).arg(deleted / domains);
        ++deleted;
        bool updated = false;
        const QMetaObject::Connection connection = QObject::connect(
            demo.engine.get(), &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
        demo.engine->sendKSL(QStringLiteral("> delete ") + path);
        const bool answered = waitUntil([&updated] { return updated; }, demo.engineProcess);
        QObject::disconnect(connection);
        demo.window.repaint();
        if (!answered || tree->view()->find(path, false)) {
            state.SkipWithError("the object was not deleted");
            return;
        }
    }
    state.counters["items"] = tree->view()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size();
}
BENCHMARK(BM_Demo_DeleteOneWithEveryBranchLoaded)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The demo window makes its own configuration store.
int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, false);
}
