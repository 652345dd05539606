/*
 * Checks that a TreeBranchController opens and closes the direct children of a branch, with or
 * without the branch itself, on whatever tree it was given. The same c_case paths fill a plain
 * Adaptor and, for the lazy case, a MemoryTreeModel behind a shown TreeView. The tests call the
 * controller and then compare which paths the tree reports as open. A recording subclass replaces
 * the branch operations to show their order, and a controller without a tree must report an error
 * instead of acting.
 */
#include "TestMain.h"

#include "CerrCapture.h"

#include "MemoryTreeModel.h"

#include <zel/KSLTreeAdaptor.h>
#include <zel/TreeBranchController.h>
#include <zel/TreeView.h>

#include <QtTest>

namespace {

// Parents before children.
const QStringList c_case = {
    QStringLiteral("/CASE:c1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in"),
    QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in/PATCH:p"),
    QStringLiteral("/CASE:c1/DOMAIN:d2"),
    QStringLiteral("/CASE:c1/DOMAIN:d2/BOUNDARY:wall"),
    QStringLiteral("/CASE:c1/DOMAIN:d3"),
    QStringLiteral("/CHART:ch1"),
};

// A tree with no widget behind it: the constructor adds the c_case objects, and the two update
// hooks do nothing, the second answering true. Open and closed are thus plain state that a test
// can set and read back.
class Adaptor : public KSLTreeAdaptor
{
public:
    Adaptor()
    {
        for (const QString& path : c_case)
            addObject(path, QString());
    }

    // Walks c_case rather than the tree, so the result comes in that order. Expected lists must be
    // written in the same order, as QCOMPARE on lists is sensitive to it.
    QStringList openPaths() const
    {
        QStringList open;
        for (const QString& path : c_case) {
            if (isOpen(path))
                open << path;
        }
        return open;
    }

protected:
    void doUpdateKSL() override {}
    bool updateWidgetState(bool) override { return true; }
};

// Records what the controller's own operations call through the virtual slots.
class RecordingController : public zel::TreeBranchController
{
public:
    using zel::TreeBranchController::TreeBranchController;

    // Gives the same two children for any path, so the expected calls don't depend on what the
    // adaptor holds.
    std::vector<QString> getChildren(const QString&) override { return {"/X:one", "/X:two"}; }
    void expandBranch(const QString& path) override { calls << "expand " + path; }
    void collapseBranch(const QString& path) override { calls << "collapse " + path; }

    // In call order; the overrides above don't pass the call on, so the tree itself stays as it
    // was.
    QStringList calls;
};

} // namespace

class tst_TreeBranchController : public QObject
{
    Q_OBJECT

private slots:
    void isParent_data();
    void isParent();
    void childrenOnly_data();
    void childrenOnly();
    void subclassDecidesWhatIsTouched();
    void neverOpenedBranchOfALazyTree_data();
    void neverOpenedBranchOfALazyTree();
    void withoutAdaptor_data();
    void withoutAdaptor();
};

void tst_TreeBranchController::isParent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("parent");
    QTest::newRow("object with children") << "/CASE:c1/DOMAIN:d1" << true;
    QTest::newRow("leaf") << "/CASE:c1/DOMAIN:d3" << false;
    // An unknown path is answered with false, just like a leaf; the result alone can't tell them
    // apart.
    QTest::newRow("unknown") << "/CASE:c9" << false;
}

void tst_TreeBranchController::isParent()
{
    QFETCH(QString, path);
    QFETCH(bool, parent);
    Adaptor adaptor;
    zel::TreeBranchController controller(&adaptor);
    CerrCapture quiet; // an unknown path is reported by the adaptor's lookup
    QCOMPARE(controller.isParent(path), parent);
}

void tst_TreeBranchController::childrenOnly_data()
{
    QTest::addColumn<bool>("expand");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QStringList>("open");

    // Expanding starts from a closed tree, collapsing from one fully open.
    const QString c1 = c_case[0], d1 = c_case[1], in = c_case[2], p = c_case[3], d2 = c_case[4],
                  wall = c_case[5], d3 = c_case[6], ch1 = c_case[7];
    // "/CHART:ch1" lies outside the branch and must keep its starting state: closed, so missing
    // from the two expand rows, and open, so listed in the two collapse rows.
    QTest::newRow("expand children") << true << false << QStringList{d1, d2, d3};
    QTest::newRow("expand children and the path") << true << true << QStringList{c1, d1, d2, d3};
    QTest::newRow("collapse children") << false << false << QStringList{c1, in, p, wall, ch1};
    QTest::newRow("collapse children and the path") << false << true << QStringList{in, p, wall, ch1};
}

// Only the direct children change; grandchildren keep their state.
void tst_TreeBranchController::childrenOnly()
{
    QFETCH(bool, expand);
    QFETCH(bool, withPath);
    QFETCH(QStringList, open);
    Adaptor adaptor;
    // Puts the whole tree in the state opposite to the one asked for, so each path the operation
    // touches shows as a change.
    for (const QString& path : c_case)
        QVERIFY(adaptor.setOpen(path, !expand));
    zel::TreeBranchController controller(&adaptor);
    zel::TreeBranchController copy = controller; // a copy works on the same tree
    if (expand)
        copy.expandChildren(c_case[0], withPath);
    else
        copy.collapseChildren(c_case[0], withPath);
    QCOMPARE(adaptor.openPaths(), open);
}

void tst_TreeBranchController::subclassDecidesWhatIsTouched()
{
    Adaptor adaptor;
    RecordingController controller(&adaptor);
    controller.expandChildren("/P:p", true);
    controller.collapseChildren("/P:p", false);
    // The children come first and the path last. The second call passes false, so no "collapse
    // /P:p" follows.
    QCOMPARE(controller.calls, (QStringList{"expand /X:one", "expand /X:two", "expand /P:p", "collapse /X:one",
                                            "collapse /X:two"}));
    // "/P:p" is not in the tree at all; the controller reached it through the virtual calls alone.
    QVERIFY(adaptor.openPaths().isEmpty());
}

void tst_TreeBranchController::neverOpenedBranchOfALazyTree_data()
{
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QStringList>("open");
    QTest::newRow("children and the path") << true << QStringList{c_case[0], c_case[1], c_case[4], c_case[6]};
    QTest::newRow("children only") << false << QStringList{c_case[1], c_case[4], c_case[6]};
}

// A view makes the items of a branch when it first opens: expanding the
// children of a branch never opened opens it to find them, and leaves it
// closed again when the path itself is not to open.
void tst_TreeBranchController::neverOpenedBranchOfALazyTree()
{
    QFETCH(bool, withPath);
    QFETCH(QStringList, open);
    zel::refcnt_ptr<MemoryTreeModel> model(new MemoryTreeModel);
    for (const QString& path : c_case)
        model->add(path.toStdString());
    TreeView view(model);
    // The view is given a size and really shown, so that it works as it would on screen before the
    // branch is tried.
    view.resize(300, 400);
    view.show();
    QVERIFY(zel::test::waitForWindowExposed(&view));
    QVERIFY(view.getChildren(c_case[0]).empty()); // its items wait for it to open

    zel::TreeBranchController controller(&view);
    // Captures from here on, so complaints from the expansion or from the isOpen calls below make
    // the last check fail.
    CerrCapture errors;
    controller.expandChildren(c_case[0], withPath);
    QStringList opened;
    // The branch and its three direct children, in the order of the expected lists. In the
    // "children only" row the children count as open although their parent is closed again, so
    // they appear open once the branch is opened by hand.
    for (const QString& path : {c_case[0], c_case[1], c_case[4], c_case[6]}) {
        if (view.isOpen(path))
            opened << path;
    }
    QCOMPARE(opened, open);
    QCOMPARE(QString::fromStdString(errors.text()), QString());
}

void tst_TreeBranchController::withoutAdaptor_data()
{
    QTest::addColumn<QString>("operation");
    // The row name doubles as the data that the test branches on. A name added here needs its own
    // branch there, or it falls through to the last else and runs renameObject.
    for (const char* operation : {"isParent", "getChildren", "collapseBranch", "collapseChildren", "expandBranch",
                                  "expandChildren", "renameObject"})
        QTest::newRow(operation) << operation;
}

// A controller made without a tree is a programming error: each operation
// reports it and does nothing.
void tst_TreeBranchController::withoutAdaptor()
{
    QFETCH(QString, operation);
    zel::TreeBranchController controller(nullptr);
    const QString path = c_case[0];
    CerrCapture errors;
    if (operation == "isParent")
        QVERIFY(!controller.isParent(path));
    else if (operation == "getChildren")
        QVERIFY(controller.getChildren(path).empty());
    else if (operation == "collapseBranch")
        controller.collapseBranch(path);
    else if (operation == "collapseChildren")
        controller.collapseChildren(path, true);
    else if (operation == "expandBranch")
        controller.expandBranch(path);
    else if (operation == "expandChildren")
        controller.expandChildren(path, true);
    else
        controller.renameObject(path, QString(), nullptr);
    // The captured text is also the failure message, so a wrong or absent report can be read in
    // the test log.
    QVERIFY2(QString::fromStdString(errors.text()).contains(QStringLiteral("Expectation failed")),
             errors.text().c_str());
}

ZEL_TEST_MAIN(tst_TreeBranchController)

#include "tst_TreeBranchController.moc"
