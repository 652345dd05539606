// The demo's window over the stand-in engine with a generated model of about
// 20,000 or 100,000 objects besides the demo's, in the hierarchical mode with
// the whole generated case selected, so that every branch of the tree is
// loaded. Timed: the deletion of one boundary, from the command until the
// window has repainted after the engine's update (every view of the window
// follows it); and Ctrl+A in the hierarchical mode on the tree as the
// window starts, until the window has repainted, with the heap and the
// resident memory it adds per object selected; and after that Ctrl+A, the
// find bar opened with Ctrl+F and its first key, which matches nothing.
#include "DemoConfigStore.h"
#include "DemoEngineInterface.h"
#include "DemoMainWindow.h"
#include "ObjectTreeView.h"
#include "WidgetBenchMain.h"

#include <zel/KSLObjectTree.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/SearchBar.h>
#include <zel/ZELProtocol.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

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

    // The first domain opened and its first boundary clicked, as the user starts a selection.
    void clickFirstBoundary()
    {
        ObjectTreeView* tree = window.objectTree();
        tree->itemForPath(QString::fromLatin1(c_case))->setExpanded(true);
        tree->itemForPath(QStringLiteral("/CASE:Generated/DOMAIN:d0"))->setExpanded(true);
        QTreeWidgetItem* item = tree->itemForPath(QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:b0"));
        tree->view()->scrollToItem(item);
        const QPoint at = tree->view()->visualItemRect(item).center();
        QWidget* viewport = tree->view()->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        window.repaint();
    }

    // Ctrl+A as the user types it in the hierarchical mode, one boundary selected first.
    void selectAll()
    {
        ObjectTreeView* tree = window.objectTree();
        clickFirstBoundary(); // before the mode changes, which would select the first object's subtree
        tree->setSelectionMode(TreeView::HierarchicalSelectionMode);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(tree->view(), &press);
        window.repaint();
    }

    int itemCount() const
    {
        return window.objectTree()->view()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size();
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

// What the heap and the resident memory hold now, in bytes.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Ctrl+A as the user types it on the tree of a new window in the
// hierarchical mode, with one boundary selected and every branch closed but
// its domain's, the heap given back to the system first.
void BM_Demo_HierarchicalSelectAll(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    double heapAdded = 0;
    double rssAdded = 0;
    std::size_t selected = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto demo = std::make_unique<Demo>(objects);
        if (!demo->ready) {
            state.SkipWithError("the engine did not start");
            return;
        }
        ObjectTreeView* tree = demo->window.objectTree();
        demo->clickFirstBoundary(); // before the mode changes, which would select the first object's subtree
        tree->setSelectionMode(TreeView::HierarchicalSelectionMode);
        demo->window.repaint();
        malloc_trim(0);
        const std::size_t heap = heapInUse();
        const std::size_t rss = residentBytes();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(tree->view(), &press);
        demo->window.repaint();
        state.PauseTiming();
        heapAdded += static_cast<double>(heapInUse()) - static_cast<double>(heap);
        rssAdded += static_cast<double>(residentBytes()) - static_cast<double>(rss);
        ++runs;
        selected = tree->getSelected().size();
        demo.reset();
        state.ResumeTiming();
    }
    if (selected < std::size_t(objects)) {
        state.SkipWithError(("Ctrl+A selected " + std::to_string(selected) + " objects").c_str());
        return;
    }
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["heap/object"] = heapAdded / runs / static_cast<double>(selected);
    state.counters["rss/object"] = rssAdded / runs / static_cast<double>(selected);
}
BENCHMARK(BM_Demo_HierarchicalSelectAll)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+F on the tree after Ctrl+A has loaded every branch, and a first key
// that matches no name: the walk passes every item, and the parameter rows
// that wait for their objects to show stay waiting. Each run in a new window.
void BM_Demo_FindKeyAfterSelectAll(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    int items = 0;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto demo = std::make_unique<Demo>(objects);
        ObjectTreeView* tree = demo->window.objectTree();
        auto* bar = tree->findChild<zel::SearchBar*>(QStringLiteral("SearchBar"));
        auto* edit = bar ? bar->findChild<QLineEdit*>() : nullptr;
        if (!demo->ready || !edit) {
            state.SkipWithError(demo->ready ? "no find bar" : "the engine did not start");
            return;
        }
        demo->selectAll();
        const int before = demo->itemCount();
        state.ResumeTiming();
        QKeyEvent open(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
        QApplication::sendEvent(tree->view(), &open);
        demo->window.repaint();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(edit, &key);
        demo->window.repaint();
        state.PauseTiming();
        items = demo->itemCount();
        made += items - before;
        const bool opened = bar->isVisible() && edit->text() == QStringLiteral("q");
        demo.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("Ctrl+F did not open the find bar for the key");
            return;
        }
    }
    state.counters["items"] = items;
    if (made != 0)
        state.SkipWithError(("the find made " + std::to_string(made) + " items").c_str());
}
BENCHMARK(BM_Demo_FindKeyAfterSelectAll)->Arg(20000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The demo window makes its own configuration store.
int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, false);
}
