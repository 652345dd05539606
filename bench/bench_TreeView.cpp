// The model-driven tree view over a model of about 100,000 objects (one case;
// 45 domains of 2,000 boundaries and one of 10,000) and over one of about
// 10,000 (the 10,000-boundary domain alone): through the engine model over
// the stand-in engine's cache, and through an in-memory model that isolates
// the view. Timed: the first screen, opening the wide branch, the
// resynchronisation after a one-object change (all collapsed, with the wide
// branch open, and with every branch loaded, as a hierarchical selection of
// the whole model leaves it), a parameter applied through the engine until
// the tree has repainted, and the hierarchical selection of the wide branch. Also:
// opening a branch of 2,000 or 10,000 children that each show a parameter
// row, as the demo shows its objects' parameters; and in the hierarchical
// mode, Ctrl+A over an open branch of 2,000 children, alone or among 20,000
// or 100,000 objects whose other branches are closed (their subtrees are
// added to be selected), and the click that clears it; beside them, what a
// plain QTreeWidget takes to add and select the same items and to clear them.
#include "BenchEngine.h"
#include "MemoryTreeModel.h"
#include "ParamRowsView.h"
#include "WidgetBenchMain.h"

#include <zel/EIKSLTreeController.h>
#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLObjectTree.h>
#include <zel/MenuSource.h>
#include <zel/PathContextAction.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/SearchBar.h>
#include <zel/StandardTreeActionFactory.h>
#include <zel/TreeActionContainer.h>
#include <zel/TreeBranchController.h>
#include <zel/TreeModelChange.h>
#include <zel/TreeView.h>
#include <zel/ZELProtocol.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const c_wideDomain = "/CASE:c1/DOMAIN:wide";
const int c_wideBranch = 10000;

int domainsOf2000(int objects)
{
    return objects >= 100000 ? 45 : 0;
}

std::string boundaryName(int i)
{
    return "BOUNDARY:b" + std::to_string(i);
}

// Paints what is on screen now.
void paint(TreeView& view)
{
    auto* tree = view.findChild<zel::KSLObjectTree*>();
    tree->viewport()->repaint();
}

// Gives the heap that a run freed back to the system, so that every run of
// the hierarchical selections and of their plain references makes its items
// in new pages, as the first selection in a new window does: without it, a
// run whose items fit into what the allocator kept from the run before pays
// less than one that does not, whatever the two cost.
void startFromFreshMemory()
{
    malloc_trim(0);
}

// What a run adds to the heap and to the resident memory, measured around
// the timed part of each run and averaged over the runs: both per object
// selected, in bytes, as the benchmarks' counters "heap/object" and
// "rss/object". The heap counts what the allocator handed out; the resident
// memory also what it keeps around the small blocks and the pages touched.
class MemoryGrowth
{
public:
    void begin()
    {
        m_heap = heapInUse();
        m_rss = residentBytes();
    }
    void end()
    {
        m_heapAdded += static_cast<double>(heapInUse()) - static_cast<double>(m_heap);
        m_rssAdded += static_cast<double>(residentBytes()) - static_cast<double>(m_rss);
        ++m_runs;
    }
    void report(benchmark::State& state, double objects) const
    {
        if (m_runs == 0 || objects <= 0)
            return;
        state.counters["heap/object"] = m_heapAdded / m_runs / objects;
        state.counters["rss/object"] = m_rssAdded / m_runs / objects;
    }

private:
    static std::size_t heapInUse()
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
    static std::size_t residentBytes()
    {
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        std::size_t resident = 0;
        statm >> pages >> resident;
        return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    }

    std::size_t m_heap = 0;
    std::size_t m_rss = 0;
    double m_heapAdded = 0;
    double m_rssAdded = 0;
    int m_runs = 0;
};

struct ShownView
{
    explicit ShownView(zel::refcnt_ptr<zel::TreeAndLeafReadModel> model)
        : view(new TreeView(std::move(model), nullptr, nullptr, &window))
    {
        window.resize(400, 800);
        view->resize(400, 800);
        window.show();
        paint(*view);
    }
    void openWideBranch()
    {
        view->setOpen(QStringLiteral("/CASE:c1"), true);
        view->setOpen(QString::fromLatin1(c_wideDomain), true);
        paint(*view);
    }

    // The whole model's items, as a hierarchical selection of its top object adds them.
    void loadEveryBranch()
    {
        view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        view->setSelected({zel::KSLPath("/CASE:c1")});
        paint(*view);
    }
    bool everyBranchLoaded(const zel::TreeAndLeafReadModel& model) const
    {
        std::size_t objects = 0;
        std::vector<zel::KSLPath> pending{zel::KSLPath()};
        while (!pending.empty()) {
            const zel::KSLPath next = pending.back();
            pending.pop_back();
            zel::TreeAndLeafReadModel::PathVector children;
            model.getChildObjectPaths(next, children);
            objects += children.size();
            pending.insert(pending.end(), children.begin(), children.end());
        }
        return std::size_t(view->findChild<zel::KSLObjectTree*>()->findItems(
                   QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size()) == objects;
    }

    QWidget window;
    TreeView* view;
};

// In-memory model.

// It gives each object's children by their components, as the engine model
// does: the view's work is timed, not the copying of whole paths.
zel::refcnt_ptr<MemoryTreeModel> memoryModel(int objects)
{
    zel::refcnt_ptr<MemoryTreeModel> model(new MemoryTreeModel);
    model->setAnswersChildObjects(true);
    model->add("/CASE:c1");
    for (int d = 0; d < domainsOf2000(objects); ++d) {
        const std::string domain = "/CASE:c1/DOMAIN:d" + std::to_string(d);
        model->add(domain);
        for (int b = 0; b < 2000; ++b)
            model->add(domain + "/" + boundaryName(b));
    }
    model->add(c_wideDomain);
    for (int b = 0; b < c_wideBranch; ++b)
        model->add(std::string(c_wideDomain) + "/" + boundaryName(b), {{"Visibility", "On"}});
    return model;
}

zel::refcnt_ptr<MemoryTreeModel> handleOf(int objects)
{
    static std::map<int, zel::refcnt_ptr<MemoryTreeModel>> models;
    auto& model = models[objects];
    if (!model)
        model = memoryModel(objects);
    return model;
}

void BM_Memory_FirstScreen(benchmark::State& state)
{
    auto model = handleOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ShownView shown(model);
}
BENCHMARK(BM_Memory_FirstScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memory_OpenWideBranch(benchmark::State& state)
{
    auto model = handleOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownView>(model);
        shown->view->setOpen(QStringLiteral("/CASE:c1"), true);
        paint(*shown->view);
        state.ResumeTiming();
        shown->view->setOpen(QString::fromLatin1(c_wideDomain), true);
        paint(*shown->view);
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Memory_OpenWideBranch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resynchronisation and the repaint after each change of one boundary's Visibility.
void timeResyncAfterOneChange(benchmark::State& state, MemoryTreeModel& model, ShownView& shown)
{
    const std::string changed = std::string(c_wideDomain) + "/" + boundaryName(5);
    int value = 0;
    for (auto _ : state) {
        model.setParameter(changed, "Visibility", ++value % 2 ? "Off" : "On");
        model.notifyChange();
        paint(*shown.view);
    }
}

// state.range(1): the wide branch open.
void BM_Memory_ResyncAfterOneChange(benchmark::State& state)
{
    auto model = handleOf(static_cast<int>(state.range(0)));
    ShownView shown(model);
    if (state.range(1))
        shown.openWideBranch();
    timeResyncAfterOneChange(state, *model, shown);
}
BENCHMARK(BM_Memory_ResyncAfterOneChange)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every branch loaded, as a hierarchical selection of the whole model leaves
// it: the resynchronisation after a one-object change walks every item.
void BM_Memory_ResyncEveryBranchLoaded(benchmark::State& state)
{
    auto model = handleOf(static_cast<int>(state.range(0)));
    ShownView shown(model);
    shown.loadEveryBranch();
    timeResyncAfterOneChange(state, *model, shown);
    if (!shown.everyBranchLoaded(*model))
        state.SkipWithError("not every object has its item");
}
BENCHMARK(BM_Memory_ResyncEveryBranchLoaded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memory_HierarchicalSelectWideBranch(benchmark::State& state)
{
    auto model = handleOf(static_cast<int>(state.range(0)));
    const std::vector<zel::KSLPath> wide{zel::KSLPath(c_wideDomain)};
    bool selected = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownView>(model);
        shown->view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        state.ResumeTiming();
        shown->view->setSelected(wide);
        paint(*shown->view);
        state.PauseTiming();
        selected = selected && shown->view->getSelected().size() > std::size_t(c_wideBranch);
        shown.reset();
        state.ResumeTiming();
    }
    if (!selected)
        state.SkipWithError("the branch was not selected");
}
BENCHMARK(BM_Memory_HierarchicalSelectWideBranch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const c_paramBranch = "/CASE:c1/DOMAIN:rows";

zel::refcnt_ptr<MemoryTreeModel> paramRowsModel(int children)
{
    static std::map<int, zel::refcnt_ptr<MemoryTreeModel>> models;
    auto& model = models[children];
    if (!model) {
        model = zel::refcnt_ptr<MemoryTreeModel>(new MemoryTreeModel);
        model->add("/CASE:c1");
        model->add(c_paramBranch);
        for (int b = 0; b < children; ++b)
            model->add(std::string(c_paramBranch) + "/" + boundaryName(b), {{"Visibility", "On"}});
    }
    return model;
}

void BM_Memory_OpenBranchWithParamRows(benchmark::State& state)
{
    auto model = paramRowsModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QWidget>();
        auto* view = new ParamRowsView(window.get());
        view->setModel(model);
        view->doUpdateKSL();
        window->resize(400, 800);
        view->resize(400, 800);
        window->show();
        view->setOpen(QStringLiteral("/CASE:c1"), true);
        paint(*view);
        state.ResumeTiming();
        view->setOpen(QString::fromLatin1(c_paramBranch), true);
        paint(*view);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Memory_OpenBranchWithParamRows)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Domains of 2,000 boundaries, each boundary with its Visibility row, as the
// demo's generated model shows them.
zel::refcnt_ptr<MemoryTreeModel> generatedModel(int objects)
{
    static std::map<int, zel::refcnt_ptr<MemoryTreeModel>> models;
    auto& model = models[objects];
    if (!model) {
        model = zel::refcnt_ptr<MemoryTreeModel>(new MemoryTreeModel);
        model->add("/CASE:Generated");
        for (int d = 0; d < objects / 2001; ++d) {
            const std::string domain = "/CASE:Generated/DOMAIN:d" + std::to_string(d);
            model->add(domain);
            for (int b = 0; b < 2000; ++b)
                model->add(domain + "/" + boundaryName(b), {{"Visibility", b % 2 ? "Off" : "On"}});
        }
    }
    return model;
}

// The generated model in the hierarchical mode, its first domain open and
// its first boundary clicked, in an active window.
struct GeneratedSelection
{
    explicit GeneratedSelection(int objects)
    {
        view = new ParamRowsView(&window);
        view->setModel(generatedModel(objects));
        view->doUpdateKSL();
        view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        window.resize(400, 800);
        view->resize(400, 800);
        window.show();
        window.activateWindow();
        view->setOpen(QStringLiteral("/CASE:Generated"), true);
        view->setOpen(QStringLiteral("/CASE:Generated/DOMAIN:d0"), true);
        tree = view->tree();
        paint(*view);
        click("/CASE:Generated/DOMAIN:d0/BOUNDARY:b0");
    }
    void click(const char* path)
    {
        const QPoint at = tree->visualItemRect(tree->find(QString::fromLatin1(path), false)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        paint(*view);
    }
    void selectAll()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(tree, &press);
        paint(*view);
    }

    QWidget window;
    ParamRowsView* view;
    zel::KSLObjectTree* tree;
};

void BM_Memory_HierarchicalSelectAll(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    std::size_t selected = 0;
    MemoryGrowth growth;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<GeneratedSelection>(objects);
        growth.begin();
        state.ResumeTiming();
        shown->selectAll();
        state.PauseTiming();
        growth.end();
        selected = shown->view->getSelected().size();
        shown.reset();
        startFromFreshMemory();
        state.ResumeTiming();
    }
    if (selected != std::size_t(1 + objects / 2001 * 2001))
        state.SkipWithError("Ctrl+A did not select every object");
    growth.report(state, static_cast<double>(selected));
}
BENCHMARK(BM_Memory_HierarchicalSelectAll)->Arg(2001)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on one boundary after Ctrl+A: everything else leaves the selection.
void BM_Memory_HierarchicalClickAfterSelectAll(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    std::size_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<GeneratedSelection>(objects);
        shown->selectAll();
        state.ResumeTiming();
        shown->click("/CASE:Generated/DOMAIN:d0/BOUNDARY:b1");
        state.PauseTiming();
        selected = shown->view->getSelected().size();
        shown.reset();
        startFromFreshMemory();
        state.ResumeTiming();
    }
    if (selected != 1)
        state.SkipWithError("the click did not leave one object selected");
}
BENCHMARK(BM_Memory_HierarchicalClickAfterSelectAll)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What adding and selecting the same items costs a plain QTreeWidget: the
// reference for the two benchmarks above. The boundaries and their rows of
// the generated model are made as the view makes them (two columns, texts
// given), added to their closed domains, selected a domain's children at a
// time as the hierarchical selection selects them, and the selected items
// counted; the click then clears the selection of all but one.
struct PlainSelection
{
    explicit PlainSelection(int objects)
    {
        tree = new QTreeWidget(&window);
        tree->setColumnCount(2);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        root = new QTreeWidgetItem(tree, QStringList{QStringLiteral("CASE : Generated")});
        for (int d = 0; d < objects / 2001; ++d)
            new QTreeWidgetItem(root, QStringList{QStringLiteral("DOMAIN : d%1").arg(d)});
        window.resize(400, 800);
        tree->resize(400, 800);
        window.show();
        window.activateWindow();
        root->setExpanded(true);
        if (root->childCount() > 0)
            root->child(0)->setExpanded(true);
        tree->viewport()->repaint();
    }
    void addAndSelectAll()
    {
        QItemSelection all;
        all.select(tree->model()->index(0, 0), tree->model()->index(0, 1));
        const QModelIndex rootIndex = tree->model()->index(0, 0);
        for (int d = 0; d < root->childCount(); ++d) {
            QList<QTreeWidgetItem*> boundaries;
            boundaries.reserve(2000);
            for (int b = 0; b < 2000; ++b) {
                auto* boundary = new QTreeWidgetItem(QStringList{QStringLiteral("BOUNDARY : b%1").arg(b), QString()});
                auto* row = new QTreeWidgetItem(boundary, QStringList{QStringLiteral("Visibility"),
                                                                      b % 2 ? QStringLiteral("Off") : QStringLiteral("On")});
                row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
                boundaries.append(boundary);
            }
            root->child(d)->addChildren(boundaries);
            const QModelIndex domain = tree->model()->index(d, 0, rootIndex);
            all.select(domain, tree->model()->index(d, 1, rootIndex));
            all.select(tree->model()->index(0, 0, domain), tree->model()->index(1999, 1, domain));
        }
        tree->selectionModel()->select(all, QItemSelectionModel::Select);
        selected = tree->selectedItems().size();
        tree->viewport()->repaint();
    }
    void click(int boundary)
    {
        QTreeWidgetItem* item = root->child(0)->child(boundary);
        const QPoint at = tree->visualItemRect(item).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        selected = tree->selectedItems().size();
        tree->viewport()->repaint();
    }

    QWidget window;
    QTreeWidget* tree;
    QTreeWidgetItem* root;
    int selected = 0;
};

void BM_Qt_AddAndSelectTheSameItems(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    MemoryGrowth growth;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<PlainSelection>(objects);
        growth.begin();
        state.ResumeTiming();
        shown->addAndSelectAll();
        state.PauseTiming();
        growth.end();
        const bool all = shown->selected == 1 + objects / 2001 * 2001;
        shown.reset();
        startFromFreshMemory();
        state.ResumeTiming();
        if (!all) {
            state.SkipWithError("not every item was selected");
            return;
        }
    }
    growth.report(state, 1 + objects / 2001 * 2001);
}
BENCHMARK(BM_Qt_AddAndSelectTheSameItems)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Qt_ClickAfterSelectingTheSameItems(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<PlainSelection>(objects);
        shown->addAndSelectAll();
        state.ResumeTiming();
        shown->click(1);
        state.PauseTiming();
        const bool one = shown->selected == 1;
        shown.reset();
        startFromFreshMemory();
        state.ResumeTiming();
        if (!one) {
            state.SkipWithError("the click did not leave one item selected");
            return;
        }
    }
}
BENCHMARK(BM_Qt_ClickAfterSelectingTheSameItems)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------------------
// Actions with the whole generated model selected in the hierarchical mode
// (Ctrl+A, so that every branch is loaded): Expand all and Collapse all run
// by the standard action on that selection, a Visible box clicked, one object
// deleted by the model, a right click that opens the menu on the selection,
// and a key in the find bar that matches nothing. Each is timed until the
// tree has repainted; the plain QTreeWidget given the same items opening and
// closing every branch stands beside Expand all and Collapse all.

// The actions of the standard factory that need no engine.
class BranchActions : public zel::StandardTreeActionFactory
{
public:
    explicit BranchActions(zel::TreeBranchController* branches)
        : StandardTreeActionFactory(nullptr, nullptr, nullptr, branches)
    {
    }

protected:
    zel::refcnt_ptr<zel::PathContextAction> insertActionImpl(const zel::KSLPath&, bool, bool, zel::NameValidatorIF*,
                                                             const std::string&, const std::string&,
                                                             const std::string&) override
    {
        return nullptr;
    }
    zel::refcnt_ptr<zel::PathContextAction> editActionImpl(bool, const zel::KSLPath&, bool) override { return nullptr; }
};

// Sets an object's Visibility in the model, as the engine's answer would, and notifies.
class SetVisibility : public zel::PathContextAction
{
public:
    SetVisibility(MemoryTreeModel* model, bool on)
        : m_model(model)
        , m_on(on)
    {
    }
    bool isApplicable(const std::vector<zel::KSLPath>& selection) override { return selection.size() == 1; }
    void run(const std::vector<zel::KSLPath>& selection, QWidget*) override
    {
        m_model->setParameter(selection.front().getFullPath(), "Visibility", m_on ? "On" : "Off");
        m_model->notifyChange();
    }

private:
    MemoryTreeModel* m_model;
    bool m_on;
};

// Whether every selected object has a parameter row: an entry that looks at the whole selection.
class AllHaveVisibility : public zel::PathContextAction
{
public:
    explicit AllHaveVisibility(const MemoryTreeModel* model)
        : m_model(model)
    {
    }
    bool isApplicable(const std::vector<zel::KSLPath>& selection) override
    {
        return std::all_of(selection.begin(), selection.end(),
                           [this](const zel::KSLPath& path) { return m_model->hasObject(path); });
    }
    void run(const std::vector<zel::KSLPath>&, QWidget*) override {}

private:
    const MemoryTreeModel* m_model;
};

class BenchMenu : public zel::MenuSource
{
public:
    BenchMenu(zel::refcnt_ptr<zel::PathContextAction> expand, zel::refcnt_ptr<zel::PathContextAction> collapse,
              zel::refcnt_ptr<zel::PathContextAction> visible)
        : m_expand(std::move(expand))
        , m_collapse(std::move(collapse))
        , m_visible(std::move(visible))
    {
    }
    void fill(zel::TreeActionContainer* container, const std::string& menuName, const std::vector<zel::KSLPath>&,
              std::vector<zel::KSLPath>&) override
    {
        if (!menuName.empty())
            return;
        container->addAction("Visible", QIcon(), "Shows or hides the objects", m_visible);
        container->addSeparator();
        container->addAction("Expand", QIcon(), "Opens the objects and their children", m_expand);
        container->addAction("Collapse", QIcon(), "Closes the objects and their children", m_collapse);
    }

private:
    zel::refcnt_ptr<zel::PathContextAction> m_expand;
    zel::refcnt_ptr<zel::PathContextAction> m_collapse;
    zel::refcnt_ptr<zel::PathContextAction> m_visible;
};

// A model of its own, which the deletions may change, with the whole model
// selected by Ctrl+A in an active window. As the engine model, it names the
// objects whose children changed since it last told its observers.
struct WholeModelSelected
{
    explicit WholeModelSelected(int objects)
        : model(freshGeneratedModel(objects))
        , branches(nullptr)
        , factory(&branches)
    {
        model->setKeepsNewChildren(true);
        view = new ParamRowsView(&window);
        branches = zel::TreeBranchController(view);
        expand = factory.expandCollapseBranchAction(true);
        collapse = factory.expandCollapseBranchAction(false);
        menu = std::make_unique<BenchMenu>(expand, collapse,
                                           zel::refcnt_ptr<zel::PathContextAction>(new AllHaveVisibility(model.get())));
        view->setTreeMenuSource(menu.get());
        view->setShowHideActions(zel::refcnt_ptr<zel::PathContextAction>(new SetVisibility(model.get(), true)),
                                 zel::refcnt_ptr<zel::PathContextAction>(new SetVisibility(model.get(), false)));
        view->setModel(model);
        view->doUpdateKSL();
        view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        window.resize(400, 800);
        view->resize(400, 800);
        window.show();
        window.activateWindow();
        // Painted rows get their look (and their boxes) only in an exposed window.
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        view->setOpen(QStringLiteral("/CASE:Generated"), true);
        view->setOpen(QStringLiteral("/CASE:Generated/DOMAIN:d0"), true);
        tree = view->tree();
        paint(*view);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(tree, &press);
        paint(*view);
        selection = view->getSelected();
    }
    // The generated model's objects and values.
    static zel::refcnt_ptr<MemoryTreeModel> freshGeneratedModel(int objects)
    {
        zel::refcnt_ptr<MemoryTreeModel> copy(new MemoryTreeModel);
        copy->add("/CASE:Generated");
        for (int d = 0; d < objects / 2001; ++d) {
            const std::string domain = "/CASE:Generated/DOMAIN:d" + std::to_string(d);
            copy->add(domain);
            for (int b = 0; b < 2000; ++b)
                copy->add(domain + "/" + boundaryName(b), {{"Visibility", b % 2 ? "Off" : "On"}});
        }
        return copy;
    }
    bool wholeModelSelected() const { return selection.size() == view->getSelected().size(); }
    void run(zel::PathContextAction& action)
    {
        action.run(selection, view);
        paint(*view);
    }
    void clickBox(const char* path)
    {
        QTreeWidgetItem* item = tree->find(QString::fromLatin1(path), true);
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualItemRect(item);
        option.rect.setRight(tree->header()->sectionViewportPosition(0) + tree->header()->sectionSize(0) - 1);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QPoint at = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree).center();
        sendClick(at, Qt::LeftButton);
    }
    // The menu closes as soon as its event loop runs.
    void rightClick(const char* path)
    {
        const QPoint at = tree->visualItemRect(tree->find(QString::fromLatin1(path), true)).center();
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        sendClick(at, Qt::RightButton);
    }
    void sendClick(QPoint at, Qt::MouseButton button)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        paint(*view);
    }

    QWidget window;
    zel::refcnt_ptr<MemoryTreeModel> model;
    zel::TreeBranchController branches;
    BranchActions factory;
    zel::refcnt_ptr<zel::PathContextAction> expand;
    zel::refcnt_ptr<zel::PathContextAction> collapse;
    std::unique_ptr<BenchMenu> menu;
    ParamRowsView* view = nullptr;
    zel::KSLObjectTree* tree = nullptr;
    std::vector<zel::KSLPath> selection;
};

int shownRows(QTreeView* tree)
{
    int rows = 0;
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
        ++rows;
    return rows;
}

void BM_Memory_HierarchicalExpandAll(benchmark::State& state)
{
    WholeModelSelected shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        shown.run(*shown.expand);
        state.PauseTiming();
        shown.run(*shown.collapse);
        state.ResumeTiming();
    }
    shown.run(*shown.expand);
    state.counters["rows"] = shownRows(shown.tree);
    if (!shown.wholeModelSelected())
        state.SkipWithError("the selection changed");
}
BENCHMARK(BM_Memory_HierarchicalExpandAll)->Arg(20000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memory_HierarchicalCollapseAll(benchmark::State& state)
{
    WholeModelSelected shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shown.run(*shown.expand);
        state.ResumeTiming();
        shown.run(*shown.collapse);
    }
    state.counters["rows"] = shownRows(shown.tree);
    if (!shown.wholeModelSelected())
        state.SkipWithError("the selection changed");
}
BENCHMARK(BM_Memory_HierarchicalCollapseAll)->Arg(20000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The box of a boundary in the open domain, clicked on and off in turn: the
// click also makes that boundary the selection, the show or hide action
// changes the model and the view resynchronises; Ctrl+A selects the whole
// model again between the runs.
void BM_Memory_HierarchicalVisibleClick(benchmark::State& state)
{
    WholeModelSelected shown(static_cast<int>(state.range(0)));
    bool toggled = true;
    for (auto _ : state) {
        const std::string before = shown.model->getParameterValue(
            zel::KSLPath("/CASE:Generated/DOMAIN:d0/BOUNDARY:b2"), "Visibility");
        shown.clickBox("/CASE:Generated/DOMAIN:d0/BOUNDARY:b2");
        state.PauseTiming();
        toggled = toggled
                  && before != shown.model->getParameterValue(zel::KSLPath("/CASE:Generated/DOMAIN:d0/BOUNDARY:b2"),
                                                              "Visibility");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(shown.tree, &press);
        paint(*shown.view);
        state.ResumeTiming();
    }
    if (!toggled)
        state.SkipWithError("the box did not change the model");
}
BENCHMARK(BM_Memory_HierarchicalVisibleClick)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One boundary deleted from the model while the whole model is selected.
void BM_Memory_HierarchicalDeleteOne(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    WholeModelSelected shown(objects);
    const int domains = objects / 2001;
    int deleted = 0;
    for (auto _ : state) {
        const std::string path = "/CASE:Generated/DOMAIN:d" + std::to_string(deleted % domains) + "/"
                                 + boundaryName(1000 + deleted / domains);
        ++deleted;
        shown.model->remove(path);
        shown.model->notifyChange();
        paint(*shown.view);
        if (shown.tree->find(QString::fromStdString(path), false)) {
            state.SkipWithError("the object's item stayed");
            return;
        }
    }
    if (shown.view->getSelected().size() + std::size_t(deleted) != shown.selection.size())
        state.SkipWithError("the selection lost more than the deleted objects");
}
BENCHMARK(BM_Memory_HierarchicalDeleteOne)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A right click on the selected case: the menu is made for the whole
// selection, shown and closed.
void BM_Memory_HierarchicalRightClick(benchmark::State& state)
{
    WholeModelSelected shown(static_cast<int>(state.range(0)));
    shown.rightClick("/CASE:Generated"); // the first menu of the process makes what every menu shares
    for (auto _ : state)
        shown.rightClick("/CASE:Generated");
    if (!shown.wholeModelSelected())
        state.SkipWithError("the selection changed");
}
BENCHMARK(BM_Memory_HierarchicalRightClick)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keys typed into the find bar after the first, none of which leaves a match:
// each searches every loaded item.
void BM_Memory_HierarchicalFindKey(benchmark::State& state)
{
    WholeModelSelected shown(static_cast<int>(state.range(0)));
    auto* bar = shown.view->findChild<zel::SearchBar*>();
    auto* edit = bar ? bar->findChild<QLineEdit*>() : nullptr;
    if (!edit) {
        state.SkipWithError("no find bar");
        return;
    }
    QKeyEvent open(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
    QApplication::sendEvent(shown.tree, &open);
    bar->show();
    // The first key also clears the whole selection, as the click that clears it does.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(edit, &first);
    paint(*shown.view);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(edit, &press);
        paint(*shown.view);
    }
    if (shown.tree->currentItem() && shown.tree->currentItem()->isSelected())
        state.SkipWithError("something matched");
}
BENCHMARK(BM_Memory_HierarchicalFindKey)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain reference: a QTreeWidget with the same items, every one
// selected, opening and closing every branch the same way, one item at a time.
void BM_Qt_ExpandAllTheSameItems(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto shown = std::make_unique<PlainSelection>(objects);
    shown->addAndSelectAll();
    const QList<QTreeWidgetItem*> selected = shown->tree->selectedItems();
    for (auto _ : state) {
        for (QTreeWidgetItem* item : selected) {
            for (int c = 0; c < item->childCount(); ++c)
                item->child(c)->setExpanded(true);
            item->setExpanded(true);
        }
        shown->tree->viewport()->repaint();
        state.PauseTiming();
        for (QTreeWidgetItem* item : selected)
            item->setExpanded(false);
        shown->tree->viewport()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Qt_ExpandAllTheSameItems)->Arg(20000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();


#ifdef ZEL_ENGINE_EXE

// Engine model over the stand-in engine.

QByteArray engineModel(int objects)
{
    QByteArray text = "[KSL]\nCASE:c1\n";
    for (int d = 0; d < domainsOf2000(objects); ++d) {
        text += "  DOMAIN:d" + QByteArray::number(d) + "\n";
        for (int b = 0; b < 2000; ++b)
            text += "    BOUNDARY:b" + QByteArray::number(b) + "\n    END\n";
        text += "  END\n";
    }
    text += "  DOMAIN:wide\n";
    for (int b = 0; b < c_wideBranch; ++b)
        text += "    BOUNDARY:b" + QByteArray::number(b) + "\n      Visibility = On\n    END\n";
    text += "  END\nEND\n";
    return text;
}

RemoteEngineInterface& engineApi()
{
    static RemoteEngineInterface* engine = new RemoteEngineInterface(nullptr); // one per process
    return *engine;
}

// Sends the command and runs the event loop until the engine API has told the
// trees (the tree model notifies its views from that signal).
void sendAndWait(const QString& command)
{
    RemoteEngineInterface& engine = engineApi();
    bool updated = false;
    const QMetaObject::Connection connection =
        QObject::connect(&engine, &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
    engine.sendKSL(command);
    while (!updated)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
}

// One engine with the model loaded and the cache filled, for one benchmark run.
struct EngineModel
{
    explicit EngineModel(int objects)
        : process(engineModel(objects))
    {
        engineApi().initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", process.port, 10)));
        sendAndWait(QStringLiteral("CHART:warm\nEND\n")); // loads the model into the cache
        model = zel::EITreeAndLeafModel::create(&engineApi());
    }
    ~EngineModel()
    {
        model = {};
        engineApi().sendQuit();
    }

    BenchEngine process;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> model;
};

void BM_Engine_FirstScreen(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ShownView shown(engine.model);
}
BENCHMARK(BM_Engine_FirstScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Engine_OpenWideBranch(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownView>(engine.model);
        shown->view->setOpen(QStringLiteral("/CASE:c1"), true);
        paint(*shown->view);
        state.ResumeTiming();
        shown->view->setOpen(QString::fromLatin1(c_wideDomain), true);
        paint(*shown->view);
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Engine_OpenWideBranch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resynchronisation alone, as the engine model's notification starts it,
// after each change of one boundary's Visibility.
void timeResyncAfterOneChange(benchmark::State& state, EngineModel& engine, ShownView& shown)
{
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engineApi().sendKSL(QStringLiteral("CASE:c1\n  DOMAIN:wide\n    BOUNDARY:b5\n      Visibility = %1\n"
                                           "    END\n  END\nEND\n")
                                .arg(++value % 2 ? "Off" : "On"));
        bool updated = false;
        const QMetaObject::Connection connection = QObject::connect(
            &engineApi(), &RemoteEngineInterface::updateObjectLists, [&updated] { updated = true; });
        // The view resynchronises inside the signal: block it until the timing resumes.
        shown.view->setModel(nullptr);
        while (!updated)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(connection);
        shown.view->setModel(engine.model);
        state.ResumeTiming();
        engine.model->notify(zel::TreeModelChange());
        paint(*shown.view);
    }
}

void BM_Engine_ResyncAfterOneChange(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    ShownView shown(engine.model);
    if (state.range(1))
        shown.openWideBranch();
    timeResyncAfterOneChange(state, engine, shown);
}
BENCHMARK(BM_Engine_ResyncAfterOneChange)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with every branch loaded, as a hierarchical selection of the whole
// model leaves it.
void BM_Engine_ResyncEveryBranchLoaded(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    ShownView shown(engine.model);
    shown.loadEveryBranch();
    timeResyncAfterOneChange(state, engine, shown);
    if (!shown.everyBranchLoaded(*engine.model))
        state.SkipWithError("not every object has its item");
}
BENCHMARK(BM_Engine_ResyncEveryBranchLoaded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// End to end: the command sent, the engine's update read into the cache, the
// notification, the resynchronisation and the repaint of the open branch.
void BM_Engine_ParameterAppliedUntilRepainted(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    ShownView shown(engine.model);
    shown.openWideBranch();
    int value = 0;
    for (auto _ : state) {
        sendAndWait(QStringLiteral("CASE:c1\n  DOMAIN:wide\n    BOUNDARY:b5\n      Visibility = %1\n    END\n  END\nEND\n")
                        .arg(++value % 2 ? "Off" : "On"));
        paint(*shown.view);
    }
}
BENCHMARK(BM_Engine_ParameterAppliedUntilRepainted)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Engine_HierarchicalSelectWideBranch(benchmark::State& state)
{
    EngineModel engine(static_cast<int>(state.range(0)));
    const std::vector<zel::KSLPath> wide{zel::KSLPath(c_wideDomain)};
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownView>(engine.model);
        shown->view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        state.ResumeTiming();
        shown->view->setSelected(wide);
        paint(*shown->view);
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Engine_HierarchicalSelectWideBranch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

ZEL_WIDGET_BENCHMARK_MAIN()
