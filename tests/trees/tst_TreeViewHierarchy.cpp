// The tree view's hierarchical selection driven by real clicks and keys in an
// active window, each result compared with a plain model of the mode's rules
// worked out on the tree model's objects alone.
#include "TestMain.h"

#include <zel/EIKSLTreeController.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/PathContextAction.h>
#include <zel/StandardTreeActionFactory.h>
#include <zel/TreeBranchController.h>
#include <zel/TreePresentation.h>
#include <zel/TreeView.h>
#include <zel/TreeViewObserver.h>

#include <QRandomGenerator>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <map>
#include <set>
#include <utility>

#include "MemoryTreeModel.h"
#include "ParamRowsView.h"

using zel::KSLPath;
using Paths = std::vector<KSLPath>;
using PathSet = std::set<std::string>;

namespace {

// Opens and refuses to select the objects it is told to.
class SetPresentation : public zel::TreePresentation
{
public:
    bool openByDefault(const KSLPath& path, const zel::TreeAndLeafReadModel*) const override
    {
        return open.count(path.getFullPath()) > 0;
    }
    bool isSelectable(const KSLPath& path, const zel::TreeAndLeafReadModel*) const override
    {
        return unselectable.count(path.getFullPath()) == 0;
    }
    PathSet open;
    PathSet unselectable;
};

class SelectionRecorder : public zel::TreeViewObserver
{
public:
    void onTreeViewSelectionChange(const TreeView*, const Paths& selection) override { reports.push_back(selection); }
    void onTreeViewDestroyed(const TreeView*) override {}
    std::vector<Paths> reports;
};

// Parameter rows keep the look they were given, as the demo keeps them:
// they stay out of the selection.
class RowsView : public ParamRowsView
{
public:
    using ParamRowsView::ParamRowsView;

protected:
    void updateObject(const KSLPath& path) override
    {
        const zel::KSLTreeItem* item = tree()->find(QString::fromStdString(path.getFullPath()), false);
        if (item && item->getName().first != zel::KSLObjectTree::paramType())
            ParamRowsView::updateObject(path);
    }
};

// A model shape: objects (parents first; "+" in front: open by default, "!":
// cannot be selected; every object shows a Visibility row, which cannot be
// selected either).
struct Shape
{
    std::vector<std::string> objects;
    PathSet open;
    PathSet unselectable;
};

Shape shapeOf(const QStringList& lines)
{
    Shape shape;
    for (QString line : lines) {
        bool open = false, unselectable = false;
        for (; line.startsWith('+') || line.startsWith('!'); line.remove(0, 1))
            (line.startsWith('+') ? open : unselectable) = true;
        const std::string path = line.toStdString();
        shape.objects.push_back(path);
        if (open)
            shape.open.insert(path);
        if (unselectable)
            shape.unselectable.insert(path);
    }
    return shape;
}

// A wide branch: a case whose first domain (open) and others (closed) have
// children, some of them with children of their own. padded: the children's
// names sort as the model orders them.
QStringList wideShape(int domains, int children, bool padded = false)
{
    QStringList lines{"+/CASE:c"};
    for (int d = 0; d < domains; ++d) {
        const QString domain = QStringLiteral("/CASE:c/DOMAIN:d%1").arg(d);
        lines << (d == 0 ? "+" : "") + domain;
        for (int b = 0; b < children; ++b) {
            const QString boundary = domain + QStringLiteral("/BOUNDARY:b%1").arg(b, padded ? 3 : 0, 10, QChar('0'));
            lines << boundary;
            if (b % 7 == 3)
                lines << boundary + "/PATCH:p";
        }
    }
    lines << "/CHART:ch";
    return lines;
}

// What the hierarchical mode must select, worked out on the objects: the
// previous selection, the selection the user's action leaves in the tree,
// then the mode's rules (deselected subtrees and their ancestors out, selected
// subtrees in, parents whose selectable children are all selected in too).
class PlainModel
{
public:
    explicit PlainModel(const Shape& shape)
        : m_unselectable(shape.unselectable)
    {
        for (const std::string& object : shape.objects) {
            m_objects.insert(object);
            m_children[parentOf(object)].push_back(object);
        }
    }

    // raw: the tree's selection right after the user's action.
    PathSet apply(const PathSet& raw)
    {
        PathSet deselected, selected;
        if (raw.size() == 1) {
            deselected = m_last;
            selected = raw;
        } else {
            std::set_difference(m_last.begin(), m_last.end(), raw.begin(), raw.end(),
                                std::inserter(deselected, deselected.end()));
            std::set_difference(raw.begin(), raw.end(), m_last.begin(), m_last.end(),
                                std::inserter(selected, selected.end()));
        }
        PathSet result = raw;
        for (const std::string& path : deselected) {
            for (const std::string& below : subtree(path))
                result.erase(below);
            for (std::string above = path; !above.empty(); above = parentOf(above))
                result.erase(above);
        }
        std::set<std::string> parents;
        for (const std::string& path : selected) {
            for (const std::string& below : subtree(path))
                result.insert(below);
            parents.insert(parentOf(path));
        }
        for (std::string parent : parents) {
            for (; !parent.empty() && allChildrenIn(parent, result); parent = parentOf(parent))
                result.insert(parent);
        }
        m_last.clear();
        for (const std::string& path : result) {
            if (!m_unselectable.count(path))
                m_last.insert(path);
        }
        return m_last;
    }
    const PathSet& last() const { return m_last; }

    static std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

private:
    std::vector<std::string> subtree(const std::string& path) const
    {
        std::vector<std::string> paths{path};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const auto children = m_children.find(paths[i]);
            if (children != m_children.end())
                paths.insert(paths.end(), children->second.begin(), children->second.end());
        }
        return paths;
    }
    bool allChildrenIn(const std::string& parent, const PathSet& selection) const
    {
        const auto children = m_children.find(parent);
        if (children == m_children.end())
            return true;
        for (const std::string& child : children->second) {
            if (!m_unselectable.count(child) && !selection.count(child))
                return false;
        }
        return true;
    }

    PathSet m_objects;
    PathSet m_unselectable;
    std::map<std::string, std::vector<std::string>> m_children; // "" holds the top level
    PathSet m_last;
};

// A shown, active window with a hierarchical view that shows parameter rows.
struct Fixture
{
    // childObjects: the model answers with each child's component, as the engine model does.
    explicit Fixture(const Shape& shape, bool childObjects = false)
        : model(new MemoryTreeModel)
    {
        model->setAnswersChildObjects(childObjects);
        for (const std::string& object : shape.objects)
            addObject(object);
        presentation.open = shape.open;
        presentation.unselectable = shape.unselectable;
        view = new RowsView(&window, &presentation);
        view->setModel(model);
        view->doUpdateKSL();
        view->setSelectionMode(TreeView::HierarchicalSelectionMode);
        view->attach(&observer);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(400, 600);
        tree = view->tree();
    }
    ~Fixture() { view->detach(&observer); }

    void addObject(const std::string& path) { model->add(path, {{"Visibility", "On"}}); }
    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }
    QTreeWidgetItem* item(const QString& path) const { return tree->find(path, false); }
    // The objects' items depth first by path, each level in the tree's
    // order; an object without its parameter row is marked "(no row)".
    QStringList objectItems() const
    {
        QStringList paths;
        std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                const auto* child = static_cast<const zel::KSLTreeItem*>(parent->child(i));
                if (child->getName().first == zel::KSLObjectTree::paramType())
                    continue;
                const QTreeWidgetItem* row = item(child->getPath() + "/Visibility");
                paths << child->getPath() + (row && row->parent() == child ? "" : " (no row)");
                walk(child);
            }
        };
        walk(tree->invisibleRootItem());
        return paths;
    }
    // The objects the tree shows selected, by their items.
    PathSet shownSelected() const
    {
        PathSet paths;
        for (QTreeWidgetItem* selected : tree->selectedItems())
            paths.insert(static_cast<zel::KSLTreeItem*>(selected)->getPath().toStdString());
        return paths;
    }
    PathSet selected() const
    {
        PathSet paths;
        for (const KSLPath& path : view->getSelected())
            paths.insert(path.getFullPath());
        return paths;
    }
    // Objects whose rows show (every ancestor open) and can be selected.
    PathSet visibleSelectable(const Shape& shape) const
    {
        PathSet paths;
        for (const std::string& object : shape.objects) {
            bool visible = true;
            for (std::string above = PlainModel::parentOf(object); visible && !above.empty();
                 above = PlainModel::parentOf(above)) {
                QTreeWidgetItem* ancestor = item(QString::fromStdString(above));
                visible = ancestor && ancestor->isExpanded();
            }
            if (visible && !shape.unselectable.count(object))
                paths.insert(object);
        }
        return paths;
    }

    // One step: "A" is Ctrl+A, "+path" a Ctrl+click, "path" a click. The
    // selection the tree holds right after Qt's own handling is worked out
    // for the model.
    PathSet act(const QString& step, const Shape& shape, const PathSet& last)
    {
        if (step == "A") {
            const PathSet raw = visibleSelectable(shape);
            QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
            return raw;
        }
        const bool control = step.startsWith('+');
        const QString path = step.mid(control ? 1 : 0);
        QTreeWidgetItem* target = item(path);
        if (!target) {
            qWarning("no item for %s", qPrintable(path));
            return {};
        }
        tree->scrollToItem(target);
        PathSet raw{path.toStdString()};
        if (control) {
            raw = last;
            if (!raw.erase(path.toStdString()))
                raw.insert(path.toStdString());
        }
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                          tree->visualItemRect(target).center());
        return raw;
    }

    QWidget window;
    zel::refcnt_ptr<MemoryTreeModel> model;
    SetPresentation presentation;
    RowsView* view;
    zel::KSLObjectTree* tree;
    SelectionRecorder observer;
};

// The model's objects depth first in its order, below those descend agrees to.
QStringList modelObjects(const MemoryTreeModel& model, const std::function<bool(const KSLPath&)>& descend)
{
    QStringList paths;
    std::function<void(const KSLPath&)> walk = [&](const KSLPath& parent) {
        Paths children;
        model.getChildObjectPaths(parent, children);
        for (const KSLPath& child : children) {
            paths << QString::fromStdString(child.getFullPath());
            if (descend(child))
                walk(child);
        }
    };
    walk(KSLPath());
    return paths;
}

QStringList sortedTexts(const PathSet& paths)
{
    QStringList texts;
    for (const std::string& path : paths)
        texts << QString::fromStdString(path);
    return texts;
}


// The standard factory's actions that need no engine.
class BranchActions : public zel::StandardTreeActionFactory
{
public:
    explicit BranchActions(zel::TreeBranchController* branches)
        : StandardTreeActionFactory(nullptr, nullptr, nullptr, branches)
    {
    }

protected:
    zel::refcnt_ptr<zel::PathContextAction> insertActionImpl(const KSLPath&, bool, bool, zel::NameValidatorIF*,
                                                             const std::string&, const std::string&,
                                                             const std::string&) override
    {
        return nullptr;
    }
    zel::refcnt_ptr<zel::PathContextAction> editActionImpl(bool, const KSLPath&, bool) override { return nullptr; }
};

// Opens and closes one branch at a time on a view laid out after each, as
// plain Qt opens them one by one: the reference for the branch controller,
// which leaves the layout to the end.
class LaidOutBranches : public zel::TreeBranchController
{
public:
    explicit LaidOutBranches(KSLTreeAdaptor* view)
        : TreeBranchController(view)
        , m_view(view)
    {
    }
    void expandBranch(const QString& path) override { open(path, true); }
    void collapseBranch(const QString& path) override { open(path, false); }

private:
    void open(const QString& path, bool on)
    {
        m_view->setOpen(path, on);
        m_view->tree()->visualItemRect(m_view->tree()->topLevelItem(0)); // the rows are laid out now
    }
    KSLTreeAdaptor* m_view;
};

QString pathOf(const QTreeWidgetItem* item)
{
    return static_cast<const zel::KSLTreeItem*>(item)->getPath();
}

// The open items, depth first, collapsed branches included.
QStringList openItems(QTreeWidget* tree)
{
    QStringList open;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->isExpanded())
            open << pathOf(*it);
    }
    return open;
}

// The rows the view shows, top to bottom, from its layout.
QStringList shownRows(QTreeWidget* tree)
{
    QStringList rows;
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item))
        rows << pathOf(item);
    return rows;
}

} // namespace

class tst_TreeViewHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void selectionFollowsTheRules_data();
    void selectionFollowsTheRules();
    void wideSelectionsChangeTheTreeOnce();
    void everyLoadedBranchFollowsTheModel_data();
    void everyLoadedBranchFollowsTheModel();
    void lazilyAddedBranchesFollowTheModel_data();
    void lazilyAddedBranchesFollowTheModel();
    void aBranchLoadedWhileRemovedItemsGoIsKept();
    void childrenInAnyOrderStayFoundAfterCtrlA_data();
    void childrenInAnyOrderStayFoundAfterCtrlA();
    void expandAndCollapseAllOverAWideSelection_data();
    void expandAndCollapseAllOverAWideSelection();
    void observersHearTheSelectionLeftAfterRemovals_data();
    void observersHearTheSelectionLeftAfterRemovals();
    void randomChangesShowAsAfterAWholeWalk_data();
    void randomChangesShowAsAfterAWholeWalk();
};

void tst_TreeViewHierarchy::selectionFollowsTheRules_data()
{
    QTest::addColumn<QStringList>("shape");
    QTest::addColumn<QStringList>("steps");

    const QString d0 = "/CASE:c/DOMAIN:d0", d1 = "/CASE:c/DOMAIN:d1";
    const QString b3 = d0 + "/BOUNDARY:b3";
    const QStringList wide = wideShape(3, 40);
    QTest::newRow("Ctrl+A over an open branch, the others closed")
        << wide << QStringList{d0 + "/BOUNDARY:b0", "A"};
    QTest::newRow("a click after Ctrl+A clears the rest")
        << wide << QStringList{"A", d0 + "/BOUNDARY:b1", "+" + d0 + "/BOUNDARY:b2"};
    QTest::newRow("Ctrl+click out of Ctrl+A takes the ancestors along")
        << wide << QStringList{"A", "+" + b3, "+" + b3};
    QTest::newRow("Ctrl+A with everything closed") << wideShape(2, 30).replaceInStrings("+", "") << QStringList{"A"};
    QTest::newRow("Ctrl+A with every branch open")
        << QStringList(wideShape(2, 30)).replaceInStrings(QRegularExpression("^/CASE:c/DOMAIN"), "+/CASE:c/DOMAIN")
        << QStringList{"A", "+" + d1 + "/BOUNDARY:b3/PATCH:p", "A"};

    // An open object whose children wait for their own children.
    const QStringList partly{"+/A:a", "+/A:a/B:b1", "/A:a/B:b1/C:c1", "/A:a/B:b1/C:c1/D:d", "/A:a/B:b2",
                             "/A:a/B:b2/C:c2", "/E:e"};
    QTest::newRow("partly open: a click takes the closed parts below") << partly << QStringList{"/A:a"};
    QTest::newRow("partly open: Ctrl+A") << partly << QStringList{"/E:e", "A"};

    const QStringList nested{"+/A:a",          "+/A:a/B:b",       "+/A:a/B:b/C:c",  "/A:a/B:b/C:c/D:d1",
                             "/A:a/B:b/C:c/D:d2", "+/A:a/B:b/C:x", "/A:a/B:b/C:x/D:d3", "+/A:a/F:f",
                             "/A:a/F:f/G:g",    "+/H:h",           "/H:h/I:i"};
    QTest::newRow("nested: a child then its ancestors")
        << nested << QStringList{"/A:a/B:b/C:c", "+/A:a/B:b", "+/A:a", "+/A:a/F:f/G:g"};
    QTest::newRow("nested: the last children bring the chain")
        << nested << QStringList{"/A:a/B:b/C:c", "+/A:a/B:b/C:x", "+/A:a/F:f", "+/H:h/I:i"};
    QTest::newRow("nested: out and in again")
        << nested << QStringList{"A", "+/A:a/B:b/C:c/D:d1", "+/A:a/B:b/C:c/D:d1", "+/A:a/B:b", "/H:h"};

    const QStringList mixed{"+/A:a",        "+!/A:a/B:b",       "/A:a/B:b/C:c1", "/A:a/B:b/C:c2", "+/A:a/F:f",
                            "!/A:a/F:f/G:g", "/A:a/F:f/G:h",     "!/K:k",         "/K:k/L:l",      "/M:m"};
    QTest::newRow("mixed: rows that cannot be selected")
        << mixed << QStringList{"/A:a/B:b/C:c1", "+/A:a/B:b/C:c2", "+/A:a/F:f/G:h", "A", "+/A:a/F:f/G:h"};
    QTest::newRow("mixed: Ctrl+A then a click") << mixed << QStringList{"A", "/M:m", "+/A:a"};

    // Texts of other objects sort between an object's and its children's.
    const QStringList alike{"+/A:a", "+/A:a/B:b", "/A:a/B:b/C:c", "+/A:a b", "/A:a b/B:b", "+/A:ab", "/A:ab/B:b", "/A:a-"};
    QTest::newRow("names that start alike: Ctrl+A, clicks")
        << alike << QStringList{"A", "/A:ab/B:b", "+/A:a/B:b", "+/A:a b", "/A:a/B:b/C:c"};
}

// Each step is one user action: the tree shows what the plain model selects,
// the view reports the same, and the observers hear of it once.
void tst_TreeViewHierarchy::selectionFollowsTheRules()
{
    QFETCH(QStringList, shape);
    QFETCH(QStringList, steps);
    const Shape objects = shapeOf(shape);
    Fixture f(objects);
    PlainModel plain(objects);
    QVERIFY(f.show());
    for (const QString& step : steps) {
        f.observer.reports.clear();
        const PathSet raw = f.act(step, objects, plain.last());
        const PathSet expected = plain.apply(raw);
        const QByteArray where = "after " + step.toUtf8();
        const QByteArray difference = where + ": " + sortedTexts(f.selected()).join(", ").toUtf8()
                                      + "\nexpected: " + sortedTexts(expected).join(", ").toUtf8();
        QVERIFY2(f.selected() == expected, difference.constData());
        QVERIFY2(f.shownSelected() == expected, where.constData());
        QVERIFY2(f.observer.reports.size() == 1, where.constData());
        PathSet reported;
        for (const KSLPath& path : f.observer.reports.back())
            reported.insert(path.getFullPath());
        QVERIFY2(reported == expected, where.constData());
    }
}

// However many objects Ctrl+A and the click after it take in or leave out,
// the tree's selection changes as often, and each object asks the model for
// its children at most once: no step is repeated per selected object.
void tst_TreeViewHierarchy::wideSelectionsChangeTheTreeOnce()
{
    std::map<int, std::vector<int>> changes; // by width: at Ctrl+A, at the click
    for (const int width : {20, 400}) {
        const Shape objects = shapeOf(wideShape(3, width));
        Fixture f(objects);
        QVERIFY(f.show());
        QSignalSpy spy(f.tree->selectionModel(), &QItemSelectionModel::selectionChanged);
        const int queriesBefore = f.model->childQueries();
        f.act("A", objects, {});
        QVERIFY(f.selected().size() == objects.objects.size());
        QVERIFY2(f.model->childQueries() - queriesBefore <= 3 * width / 7 + 3, "children asked for again");
        changes[width].push_back(spy.count());
        spy.clear();
        f.act("/CASE:c/DOMAIN:d0/BOUNDARY:b1", objects, f.selected());
        QCOMPARE(f.selected().size(), std::size_t(1));
        changes[width].push_back(spy.count());
    }
    QCOMPARE(changes[400], changes[20]);
}

// A change to the model of a view whose every branch is loaded, as Ctrl+A
// leaves it.
using ModelChange = std::function<void(Fixture&)>;
Q_DECLARE_METATYPE(ModelChange)

void tst_TreeViewHierarchy::everyLoadedBranchFollowsTheModel_data()
{
    QTest::addColumn<bool>("padded");
    QTest::addColumn<bool>("childObjects");
    QTest::addColumn<bool>("namesNewChildren");
    QTest::addColumn<ModelChange>("change");

    const auto d0 = [](bool padded, int b) {
        return "/CASE:c/DOMAIN:d0/BOUNDARY:b" + (padded ? QString::number(b).rightJustified(3, '0') : QString::number(b))
                                                     .toStdString();
    };
    for (const bool padded : {false, true}) {
      for (const bool childObjects : {false, true}) {
       for (const bool namesNewChildren : {false, true}) {
        const auto row = [padded, childObjects, namesNewChildren](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString(name) + (padded ? " (names in the model's order)" : "")
                                            + (childObjects ? " (children by component)" : "")
                                            + (namesNewChildren ? " (the model names what changed)" : "")))
                   << padded << childObjects << namesNewChildren;
        };
        row("nothing changed") << ModelChange([](Fixture&) {});
        row("a leaf added") << ModelChange([](Fixture& f) { f.addObject("/CASE:c/DOMAIN:d1/BOUNDARY:new"); });
        row("a branch added with its children") << ModelChange([](Fixture& f) {
            f.addObject("/CASE:c/DOMAIN:dn");
            f.addObject("/CASE:c/DOMAIN:dn/BOUNDARY:x");
        });
        row("a child below a leaf") << ModelChange([d0, padded](Fixture& f) { f.addObject(d0(padded, 4) + "/PATCH:q"); });
        row("a leaf removed") << ModelChange([d0, padded](Fixture& f) { f.model->remove(d0(padded, 5)); });
        row("the first and the last removed") << ModelChange([d0, padded](Fixture& f) {
            f.model->remove(d0(padded, 0));
            f.model->remove(d0(padded, 29));
        });
        row("a branch removed") << ModelChange([](Fixture& f) { f.model->remove("/CASE:c/DOMAIN:d1"); });
        row("renamed in its place") << ModelChange([d0, padded](Fixture& f) {
            std::vector<std::string> names;
            for (int b = 0; b < 30; ++b)
                names.push_back(b == 3 ? "BOUNDARY:r3" : d0(padded, b).substr(d0(padded, b).rfind('/') + 1));
            f.model->remove(d0(padded, 3)); // its child with it
            f.addObject("/CASE:c/DOMAIN:d0/BOUNDARY:r3");
            f.model->reorder("/CASE:c/DOMAIN:d0", names);
        });
        row("reordered") << ModelChange([d0, padded](Fixture& f) {
            std::vector<std::string> names;
            for (int b = 29; b >= 0; --b)
                names.push_back(d0(padded, b).substr(d0(padded, b).rfind('/') + 1));
            f.model->reorder("/CASE:c/DOMAIN:d0", names);
            f.model->reorder("/CASE:c", {"DOMAIN:d2", "DOMAIN:d0"});
        });
        row("moved to another parent") << ModelChange([d0, padded](Fixture& f) {
            f.model->remove(d0(padded, 2));
            f.addObject("/CHART:ch/BOUNDARY:b2");
        });
        // Texts that name the same child differently, or another child with a
        // text of the same length, where each stood.
        row("a singleton, a name with a colon and a type named as itself replaced") << ModelChange([](Fixture& f) {
            const std::string d1 = "/CASE:c/DOMAIN:d1/";
            f.model->remove(d1 + "UNIT SYSTEM");
            f.model->remove(d1 + "BOUNDARY:x:y");
            f.model->remove(d1 + "PATCH");
            f.addObject(d1 + "UNIT:SYSTEM");
            f.addObject(d1 + "BOUNDARY:x_y");
            f.addObject(d1 + "PATCH:PATCHES");
            f.model->reorder("/CASE:c/DOMAIN:d1", {"PATCH:PATCHES", "BOUNDARY:x_y", "UNIT:SYSTEM"});
        });
        row("a name beyond ASCII replaced") << ModelChange([](Fixture& f) {
            f.model->remove("/CASE:c/DOMAIN:d1/BOUNDARY:w\xc3\xa4nd");
            f.addObject("/CASE:c/DOMAIN:d1/BOUNDARY:w\xc3\xb6nd");
        });
        // Two names whose UTF-8 bytes, read one by one as characters, are the
        // other name's characters: each takes the other's place.
        row("names beyond ASCII swapped") << ModelChange([](Fixture& f) {
            f.model->remove("/CASE:c/DOMAIN:d1/BOUNDARY:\xc3\x83\xc2\xa9");
            f.addObject("/CASE:c/DOMAIN:d1/BOUNDARY:\xc3\x83\xc2\xa9");
        });
       }
      }
    }
}

// The resynchronisation passes over the items that stand where they stood:
// whatever changed, the tree holds what a plain walk of the model expects
// (each object with its parameter row and its children in the model's
// order; the children of a new object wait until it is opened), and the
// selection keeps every object that is still there. A model that names the
// objects whose children changed is asked for the children of those and
// of their ancestors alone.
void tst_TreeViewHierarchy::everyLoadedBranchFollowsTheModel()
{
    QFETCH(bool, padded);
    QFETCH(bool, childObjects);
    QFETCH(bool, namesNewChildren);
    QFETCH(ModelChange, change);
    const QStringList odd{"/CASE:c/DOMAIN:d1/UNIT SYSTEM", "/CASE:c/DOMAIN:d1/BOUNDARY:x:y",
                          "/CASE:c/DOMAIN:d1/PATCH", "/CASE:c/DOMAIN:d1/PATCH/PATCH",
                          QString::fromUtf8("/CASE:c/DOMAIN:d1/BOUNDARY:w\xc3\xa4nd"),
                          QString::fromUtf8("/CASE:c/DOMAIN:d1/BOUNDARY:\xc3\x83\xc2\xa9"),
                          QString::fromUtf8("/CASE:c/DOMAIN:d1/BOUNDARY:\xc3\xa9")};
    const Shape objects = shapeOf(wideShape(3, 30, padded) + odd);
    Fixture f(objects, childObjects);
    QVERIFY(f.show());
    f.act("A", objects, {});
    const PathSet before = f.selected();
    QCOMPARE(before.size(), objects.objects.size());
    f.model->setKeepsNewChildren(namesNewChildren);
    f.model->notifyChange(); // what the model was made of is told

    const int queries = f.model->childQueries();
    change(f);
    f.model->notifyChange();
    f.tree->viewport()->repaint();
    if (namesNewChildren)
        QVERIFY2(f.model->childQueries() - queries <= 4, qPrintable(QString::number(f.model->childQueries() - queries)));

    const PathSet old(objects.objects.begin(), objects.objects.end());
    PathSet kept;
    const QStringList expected = modelObjects(*f.model, [&](const KSLPath& object) {
        if (!old.count(object.getFullPath()))
            return false;
        kept.insert(object.getFullPath());
        return true;
    });
    QCOMPARE(f.objectItems(), expected);
    QVERIFY(kept == f.selected());
    QVERIFY(kept == f.shownSelected());

    // Nothing is left behind for the next one.
    f.model->notifyChange();
    QCOMPARE(f.objectItems(), expected);
}

// How the objects below a closed one are added: by opening it, by Ctrl+A,
// or by selecting an object further down.
void tst_TreeViewHierarchy::lazilyAddedBranchesFollowTheModel_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("walked"); // children added, besides those of open objects
    QTest::addColumn<QStringList>("opened"); // besides the objects open by default
    QTest::addColumn<bool>("whole");

    QTest::newRow("opened by the user") << "open" << QStringList{"/A:a"} << QStringList{"/A:a"} << false;
    QTest::newRow("Ctrl+A") << "A" << QStringList() << QStringList() << true;
    QTest::newRow("an object below selected, its subtree with it")
        << "/A:a/B:b2/C:c3" << QStringList{"/A:a", "/A:a/B:b2", "/A:a/B:b2/C:c3"} << QStringList() << false;
}

// Objects added below a closed one, open by default or not, stand where a
// plain walk of the model puts them, each with its parameter row first, at
// the row the view gives them, and open where the presentation or the user
// opened them; the walk adds the children of every open object, and all
// of them after Ctrl+A.
void tst_TreeViewHierarchy::lazilyAddedBranchesFollowTheModel()
{
    QFETCH(QString, step);
    QFETCH(QStringList, walked);
    QFETCH(QStringList, opened);
    QFETCH(bool, whole);
    const Shape objects = shapeOf({"/A:a", "+/A:a/B:b1", "/A:a/B:b1/C:c1", "+/A:a/B:b1/C:c2", "/A:a/B:b1/C:c2/D:d",
                                   "/A:a/B:b1/C:c2/D:e", "/A:a/B:b2", "/A:a/B:b2/C:c3", "/A:a/B:b2/C:c3/D:f",
                                   "+/A:a/B:b2/C:c4", "/A:a/B:b2/C:c4/D:g", "/A:a/B:b3", "/E:e"});
    Fixture f(objects);
    QVERIFY(f.show());
    if (step == "open")
        f.view->setOpen("/A:a", true);
    else if (step == "A")
        f.act(step, objects, {});
    else
        f.view->setSelected({KSLPath(step.toStdString())});
    QVERIFY(f.item("/A:a/B:b1/C:c2/D:d"));

    QStringList open;
    const QStringList expected = modelObjects(*f.model, [&](const KSLPath& object) {
        const QString path = QString::fromStdString(object.getFullPath());
        const bool opens = objects.open.count(object.getFullPath()) || opened.contains(path);
        if (opens)
            open << path;
        return opens || whole || walked.contains(path);
    });
    QCOMPARE(f.objectItems(), expected);
    QStringList shownOpen;
    for (const QString& path : expected) {
        QTreeWidgetItem* item = f.item(path);
        const QTreeWidgetItem* parent = item->parent() ? item->parent() : f.tree->invisibleRootItem();
        QCOMPARE(f.tree->rowOf(item), parent->indexOfChild(item));
        QCOMPARE(f.tree->rowOf(f.item(path + "/Visibility")), 0);
        if (item->isExpanded())
            shownOpen << path;
    }
    QCOMPARE(shownOpen, open);
}

// An observer that, told of the selection a removed item changes, has a
// closed branch loaded: the resynchronisation that removes the item keeps
// the branch's children among its items, so that a later removal of one of
// them takes its item too.
void tst_TreeViewHierarchy::aBranchLoadedWhileRemovedItemsGoIsKept()
{
    const Shape objects = shapeOf(wideShape(3, 10));
    Fixture f(objects);
    QVERIFY(f.show());
    const std::string d2 = "/CASE:c/DOMAIN:d2";
    const QString b5 = "/CASE:c/DOMAIN:d0/BOUNDARY:b5";
    f.act(b5, objects, {});
    QVERIFY(f.selected() == PathSet{b5.toStdString()});
    QVERIFY(!f.item(QString::fromStdString(d2 + "/BOUNDARY:b1")));

    struct Revealer : zel::TreeViewObserver
    {
        void onTreeViewSelectionChange(const TreeView*, const Paths&) override
        {
            if (std::exchange(armed, false))
                view->ensureItemsVisible({KSLPath(path)});
        }
        void onTreeViewDestroyed(const TreeView*) override {}
        TreeView* view;
        std::string path;
        bool armed = true;
    } revealer;
    revealer.view = f.view;
    revealer.path = d2 + "/BOUNDARY:b1";
    f.view->attach(&revealer);
    f.model->remove(b5.toStdString());
    f.model->notifyChange();
    f.view->detach(&revealer);
    QVERIFY(!revealer.armed);
    QVERIFY(!f.item(b5));
    QVERIFY(f.item(QString::fromStdString(d2 + "/BOUNDARY:b1")));

    const auto childrenOfD2 = [&f, &d2] {
        QStringList shown;
        const QTreeWidgetItem* domain = f.item(QString::fromStdString(d2));
        for (int i = 0; domain && i < domain->childCount(); ++i) {
            const auto* child = static_cast<const zel::KSLTreeItem*>(domain->child(i));
            if (child->getName().first != zel::KSLObjectTree::paramType())
                shown << child->getPath();
        }
        Paths children;
        f.model->getChildObjectPaths(KSLPath(d2), children);
        QStringList expected;
        for (const KSLPath& child : children)
            expected << QString::fromStdString(child.getFullPath());
        return std::make_pair(shown, expected);
    };
    f.model->remove(d2 + "/BOUNDARY:b1");
    f.model->notifyChange();
    QVERIFY(!f.item(QString::fromStdString(d2 + "/BOUNDARY:b1")));
    const auto [shown, expected] = childrenOfD2();
    QCOMPARE(shown, expected);
}

void tst_TreeViewHierarchy::childrenInAnyOrderStayFoundAfterCtrlA_data()
{
    QTest::addColumn<bool>("childObjects");
    QTest::newRow("children as paths") << false;
    QTest::newRow("children by component") << true;
}

// A closed branch whose children the model gives in an order unlike their
// paths': names alike in their first bytes or differing only after them, one
// the start of another, non-ASCII bytes, types that start alike. After Ctrl+A
// adds them, updates find every one again: nothing changed keeps every item,
// and a removal takes exactly the removed object's.
void tst_TreeViewHierarchy::childrenInAnyOrderStayFoundAfterCtrlA()
{
    QFETCH(bool, childObjects);
    const QString d = "/CASE:c/DOMAIN:d";
    QStringList lines{"+/CASE:c", d};
    for (const char* child : {"BOUNDARY:boundary-10", "BOUNDARY:boundary-9", "BOUNDARY:boundary-100", "BOUNDARY:b",
                              "BOUNDARY:b\xc3\xa4", "BOUNDARY:bz", "BOUNDARY:B", "PATCH:p2", "BOUNDARY:boundary-1",
                              "PATCH:p1", "BOUNDARY:boundarylongname-b", "BOUNDARY:boundarylongname-a", "BOUND:x",
                              "BOUNDARYX:y", "BOUNDARY:b\x7f", "BOUNDARY:b\xc2\x80", "BOUNDARY:b c", "BOUNDARY:b:c"})
        lines << d + "/" + QString::fromUtf8(child);
    lines << d + "/BOUNDARY:boundary-10/PATCH:q" << d + "/BOUNDARY:b/PATCH:q" << "/CHART:ch";
    const Shape objects = shapeOf(lines);
    Fixture f(objects, childObjects);
    QVERIFY(f.show());
    f.act("A", objects, {});
    const auto everything = [&f] { return modelObjects(*f.model, [](const KSLPath&) { return true; }); };
    QCOMPARE(f.objectItems(), everything());
    // The selection, whose paths the shown list lends it ("b c" and "b:c" sort
    // apart among paths and texts), reads as its texts parsed one by one.
    const std::vector<KSLPath> selected = f.view->getSelected();
    QCOMPARE(selected.size(), f.tree->getSelected().size());
    auto text = f.tree->getSelected().begin();
    for (const KSLPath& path : selected) {
        const KSLPath parsed(text->toStdString());
        QCOMPARE(QString::fromStdString(path.getFullPath()), *text++);
        QCOMPARE(path.size(), parsed.size());
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            QCOMPARE(path.getType(i), parsed.getType(i));
            QCOMPARE(path.getName(i), parsed.getName(i));
        }
    }

    std::map<QString, QTreeWidgetItem*> items;
    for (const QString& path : everything())
        items[path] = f.item(path);
    f.model->notifyChange();
    for (const QString& path : everything())
        QVERIFY2(f.item(path) == items[path], qPrintable(path));

    const QString removed = d + "/BOUNDARY:boundary-100";
    f.model->remove(removed.toStdString());
    f.model->notifyChange();
    QVERIFY(!f.item(removed));
    QCOMPARE(f.objectItems(), everything());
    for (const QString& path : everything())
        QVERIFY2(f.item(path) == items[path], qPrintable(path));
}

void tst_TreeViewHierarchy::expandAndCollapseAllOverAWideSelection_data()
{
    QTest::addColumn<bool>("wholeModel");
    QTest::newRow("the whole model selected, every branch loaded") << true;
    QTest::newRow("closed domains selected, their children not made yet") << false;
}

// Expand all and Collapse all open and close the same branches, tell of
// each in the same order and leave the same rows shown as when each branch
// opens on a view laid out after every one.
void tst_TreeViewHierarchy::expandAndCollapseAllOverAWideSelection()
{
    QFETCH(bool, wholeModel);
    const Shape shape = shapeOf(wideShape(4, 9));
    Fixture fast(shape);
    Fixture plain(shape);
    zel::TreeBranchController fastBranches(fast.view);
    LaidOutBranches plainBranches(plain.view);
    BranchActions fastActions(&fastBranches);
    BranchActions plainActions(&plainBranches);
    Paths selection;
    for (Fixture* f : {&fast, &plain}) {
        QVERIFY(f->show());
        if (wholeModel) {
            f->view->setSelected({KSLPath("/CASE:c")});
        } else {
            f->view->setSelectionMode(TreeView::ExtendedSelectionMode);
            f->view->setSelected({KSLPath("/CASE:c/DOMAIN:d1"), KSLPath("/CASE:c/DOMAIN:d2"), KSLPath("/CHART:ch")});
        }
        selection = f->view->getSelected();
    }
    QCOMPARE(selection.size(), wholeModel ? std::size_t(shape.objects.size() - 1) : std::size_t(3));

    for (const bool expand : {true, false}) {
        QStringList told[2];
        for (int i = 0; i < 2; ++i) {
            Fixture& f = i == 0 ? fast : plain;
            const QMetaObject::Connection telling = QObject::connect(
                f.tree, expand ? &QTreeWidget::itemExpanded : &QTreeWidget::itemCollapsed,
                [&told, i](QTreeWidgetItem* item) { told[i] << pathOf(item); });
            BranchActions& actions = i == 0 ? fastActions : plainActions;
            actions.expandCollapseBranchAction(expand)->run(selection, f.view);
            QObject::disconnect(telling);
        }
        const QString step = expand ? "expand" : "collapse";
        QVERIFY2(!told[1].isEmpty(), qPrintable(step));
        QCOMPARE(told[0], told[1]);
        QCOMPARE(openItems(fast.tree), openItems(plain.tree));
        QCOMPARE(fast.objectItems(), plain.objectItems());
        QCOMPARE(shownRows(fast.tree), shownRows(plain.tree));
        QCOMPARE(fast.view->getSelected(), selection);
    }
}

void tst_TreeViewHierarchy::observersHearTheSelectionLeftAfterRemovals_data()
{
    QTest::addColumn<bool>("hierarchical");
    QTest::newRow("hierarchical") << true;
    QTest::newRow("extended") << false;
}

// The selection told after a resynchronisation that removed selected
// objects, and after the next selection change, reuses the paths it had
// parsed before: each report must still be the tree's selected texts, each
// parsed anew.
void tst_TreeViewHierarchy::observersHearTheSelectionLeftAfterRemovals()
{
    QFETCH(bool, hierarchical);
    const Shape shape = shapeOf(wideShape(3, 6));
    Fixture f(shape);
    QVERIFY(f.show());
    if (!hierarchical)
        f.view->setSelectionMode(TreeView::ExtendedSelectionMode);
    const auto parsedAnew = [&f] {
        Paths paths;
        for (const QString& text : f.tree->getSelected())
            paths.push_back(KSLPath(text.toStdString()));
        return paths;
    };
    f.view->setSelected({KSLPath("/CASE:c/DOMAIN:d0/BOUNDARY:b1"), KSLPath("/CASE:c/DOMAIN:d0/BOUNDARY:b3"),
                         KSLPath("/CASE:c/DOMAIN:d1"), KSLPath("/CHART:ch")});
    const std::size_t before = f.view->getSelected().size();
    QVERIFY(before >= 4);

    f.observer.reports.clear();
    f.model->remove("/CASE:c/DOMAIN:d0/BOUNDARY:b3");
    f.model->remove("/CHART:ch");
    f.model->notifyChange();
    QVERIFY(!f.observer.reports.empty());
    QVERIFY(f.observer.reports.back() == parsedAnew());
    const std::size_t removed = hierarchical ? 3 : 2; // the boundary's patch is selected with it
    QCOMPARE(f.observer.reports.back().size(), before - removed);
    QVERIFY(f.view->getSelected() == parsedAnew());

    // A click on another object: what joins is parsed, what stays is kept.
    f.observer.reports.clear();
    QTreeWidgetItem* other = f.item("/CASE:c/DOMAIN:d0/BOUNDARY:b4");
    QVERIFY(other);
    f.tree->scrollToItem(other);
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.tree->visualItemRect(other).center());
    QVERIFY(!f.observer.reports.empty());
    QVERIFY(f.observer.reports.back() == parsedAnew());
    QCOMPARE(f.observer.reports.back().size(), before - removed + 1);
}

void tst_TreeViewHierarchy::randomChangesShowAsAfterAWholeWalk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("childObjects");
    for (const quint32 seed : {20261216u, 7u, 1234567u})
        for (const bool childObjects : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("seed %1%2").arg(seed).arg(childObjects ? ", children by component" : "")))
                << seed << childObjects;
}

// Two views over models that change alike, one of which names the objects
// whose children changed, the other not, so that its view walks the whole
// of it: after each of many random changes (objects added, below leaves
// and new objects too, removed, moved, children reordered, parameters
// changed; several at once, now and then none), with every branch loaded by
// Ctrl+A now and then, both show the same items in the same order, and the
// same selection. The whole walk is held against a plain walk of the model
// by the tests above.
void tst_TreeViewHierarchy::randomChangesShowAsAfterAWholeWalk()
{
    QFETCH(quint32, seed);
    QFETCH(bool, childObjects);
    const Shape shape = shapeOf(wideShape(3, 12));
    Fixture named(shape, childObjects);
    Fixture whole(shape, childObjects);
    named.model->setKeepsNewChildren(true);
    QVERIFY(named.show());
    QVERIFY(whole.show());
    named.act("A", shape, {});
    whole.act("A", shape, {});
    named.model->notifyChange();
    whole.model->notifyChange();

    QRandomGenerator random(seed);
    int made = 0;
    const auto objects = [&whole] { return modelObjects(*whole.model, [](const KSLPath&) { return true; }); };
    for (int step = 0; step < 40; ++step) {
        const int changes = int(random.bounded(4));
        for (int c = 0; c < changes; ++c) {
            const QStringList all = objects();
            const std::string some = all.isEmpty() ? std::string() : all.at(int(random.bounded(all.size()))).toStdString();
            const std::string parent = some.empty() || random.bounded(4) == 0 ? "/CASE:c" : some;
            const std::string fresh = "/PATCH:n" + std::to_string(++made);
            std::function<void(Fixture&)> change;
            switch (random.bounded(6)) {
            case 0: // a new object, now and then with a child
            case 1:
                change = [&](Fixture& f) {
                    f.addObject(parent + fresh);
                    if (made % 3 == 0)
                        f.addObject(parent + fresh + "/BOUNDARY:x");
                };
                break;
            case 2:
                if (some.empty())
                    continue;
                change = [&](Fixture& f) { f.model->remove(some); };
                break;
            case 3: // moved: gone from one parent, new below another
                if (some.empty() || parent.compare(0, some.size(), some) == 0)
                    continue;
                change = [&](Fixture& f) {
                    f.model->remove(some);
                    f.addObject(parent + some.substr(some.rfind('/')));
                };
                break;
            case 4: { // the children reversed
                Paths children;
                whole.model->getChildObjectPaths(KSLPath(parent), children);
                std::vector<std::string> names;
                for (auto child = children.rbegin(); child != children.rend(); ++child)
                    names.push_back(child->getFullPath().substr(child->getFullPath().rfind('/') + 1));
                change = [&parent, names](Fixture& f) { f.model->reorder(parent, names); };
                break;
            }
            default:
                if (some.empty())
                    continue;
                change = [&](Fixture& f) { f.model->setParameter(some, "Visibility", made % 2 ? "On" : "Off"); };
                break;
            }
            // Below a name already there, the new one would be another object.
            if (whole.model->hasObject(KSLPath(parent + fresh)))
                continue;
            change(named);
            change(whole);
        }
        named.model->notifyChange();
        whole.model->notifyChange();
        if (step % 10 == 9) {
            named.act("A", shape, {});
            whole.act("A", shape, {});
        }
        named.tree->viewport()->repaint();
        whole.tree->viewport()->repaint();
        QCOMPARE(named.objectItems(), whole.objectItems());
        QVERIFY2(named.selected() == whole.selected(), qPrintable(QString("step %1").arg(step)));
        QVERIFY(named.shownSelected() == whole.shownSelected());
    }
}

ZEL_TEST_MAIN(tst_TreeViewHierarchy)
#include "tst_TreeViewHierarchy.moc"
