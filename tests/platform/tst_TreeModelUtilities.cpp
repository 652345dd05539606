/*
 * Checks the depth-first iterator, the consistency check and the KSL text output against small
 * trees held in a MemoryTreeModel. walk() flattens an iterator range into a list of paths, so a
 * wrong order shows up as a plain list difference. The consistency test builds a model, breaks it
 * in the one way its data row names and looks for that breakage in the reported problems. Every
 * test builds its own models, so no tree state passes between them.
 */
#include "TestMain.h"

#include <zel/TreeAndLeafUtilities.h>
#include <zel/TreeModelConsistency.h>
#include <zel/TreeReadModelIterator.h>

#include <QtTest>

#include "MemoryTreeModel.h"

using zel::TreeReadModelIterator;

namespace {

// A small case, parents before children.
const std::vector<std::string> c_case = {
    "/CASE:c1",
    "/CASE:c1/DOMAIN:d1",
    "/CASE:c1/DOMAIN:d1/BOUNDARY:in",
    "/CASE:c1/DOMAIN:d1/BOUNDARY:out",
    "/CASE:c1/DOMAIN:d2",
    "/CHART:ch1",
};

// Takes the start by value because the loop advances it; the caller's iterator stays where it was.
QStringList walk(TreeReadModelIterator it, const TreeReadModelIterator& end)
{
    QStringList paths;
    for (; it != end; ++it)
        paths << QString::fromStdString(it->getFullPath());
    return paths;
}

QStringList toQStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

// Says no object has children, whatever it lists.
class ChildlessAnswers : public MemoryTreeModel
{
public:
    bool hasChildObjects(const zel::KSLPath&) const override { return false; }
};

} // namespace

class tst_TreeModelUtilities : public QObject
{
    Q_OBJECT

private slots:
    void iteratorWalksDepthFirstInModelOrder();
    void iteratorBoundaries();
    void consistency_data();
    void consistency();
    void treeToKSLWritesBlocks();
};

void tst_TreeModelUtilities::iteratorWalksDepthFirstInModelOrder()
{
    MemoryTreeModel model;
    model.addAll(c_case);
    // Only DOMAIN:d2 is named, and it moves ahead of DOMAIN:d1, which keeps its boundaries. The
    // expected walk thus differs from the insertion order and shows that the iterator follows the
    // model's order.
    model.reorder("/CASE:c1", {"DOMAIN:d2"});
    const QStringList expected = {"/CASE:c1",
                                  "/CASE:c1/DOMAIN:d2",
                                  "/CASE:c1/DOMAIN:d1",
                                  "/CASE:c1/DOMAIN:d1/BOUNDARY:in",
                                  "/CASE:c1/DOMAIN:d1/BOUNDARY:out",
                                  "/CHART:ch1"};
    QCOMPARE(walk(TreeReadModelIterator::begin(model), TreeReadModelIterator::end(model)), expected);

    // Below one object only, the object itself left out.
    QCOMPARE(walk(TreeReadModelIterator::begin(model, zel::KSLPath("/CASE:c1/DOMAIN:d1")),
                  TreeReadModelIterator::end(model)),
             (QStringList{"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));
}

void tst_TreeModelUtilities::iteratorBoundaries()
{
    MemoryTreeModel empty;
    QVERIFY(TreeReadModelIterator::begin(empty) == TreeReadModelIterator::end(empty));

    MemoryTreeModel model;
    model.addAll(c_case);
    // A chart without children gives an empty range, since the start object itself is not part of
    // the walk.
    QVERIFY(TreeReadModelIterator::begin(model, zel::KSLPath("/CHART:ch1")) == TreeReadModelIterator::end(model));

    TreeReadModelIterator first = TreeReadModelIterator::begin(model);
    TreeReadModelIterator second = first;
    QVERIFY(first == second);
    // The postfix form returns the old position: before stays on /CASE:c1 while second moves to
    // its first child. The later ++first brings both level again.
    const TreeReadModelIterator before = second++;
    QVERIFY(before == first);
    QVERIFY(second != first);
    QCOMPARE(second->getFullPath(), std::string("/CASE:c1/DOMAIN:d1"));
    ++first;
    QVERIFY(first == second);
}

void tst_TreeModelUtilities::consistency_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QStringList>("fragments"); // each must appear in the one problem text

    QTest::newRow("sound model") << QString() << QStringList();
    QTest::newRow("listed child that does not exist")
        << "stray" << QStringList{"/CASE:c1/DOMAIN:d9", "does not exist"};
    QTest::newRow("child naming another parent")
        << "misplaced" << QStringList{"/CHART:ch1/BOUNDARY:x", "child of /CASE:c1/DOMAIN:d2", "parent is /CHART:ch1"};
    QTest::newRow("has-children answer against the list")
        << "childless answers" << QStringList{"hasChildObjects of /", "disagrees"};
}

void tst_TreeModelUtilities::consistency()
{
    QFETCH(QString, breakage);
    QFETCH(QStringList, fragments);

    std::unique_ptr<MemoryTreeModel> model;
    if (breakage == QLatin1String("childless answers")) {
        model = std::make_unique<ChildlessAnswers>();
        // A lone chart leaves the root as the one object whose answer contradicts its list. With
        // c_case, /CASE:c1 and its DOMAIN:d1 would contradict theirs too, and the test accepts
        // exactly one problem.
        model->add("/CHART:ch1");
    } else {
        model = std::make_unique<MemoryTreeModel>();
        model->addAll(c_case);
    }
    if (breakage == QLatin1String("stray"))
        model->listStrayChild("/CASE:c1", "/CASE:c1/DOMAIN:d9");
    if (breakage == QLatin1String("misplaced"))
        model->listStrayChild("/CASE:c1/DOMAIN:d2", "/CHART:ch1/BOUNDARY:x");

    const std::vector<std::string> problems = zel::testTreeModelConsistency(*model);
    if (fragments.isEmpty()) {
        QVERIFY(problems.empty());
        return;
    }
    // One breakage has to give one problem, without a second one as a side effect.
    QCOMPARE(problems.size(), std::size_t(1));
    for (const QString& fragment : fragments)
        QVERIFY2(QString::fromStdString(problems.front()).contains(fragment), problems.front().c_str());
}

void tst_TreeModelUtilities::treeToKSLWritesBlocks()
{
    MemoryTreeModel model;
    model.add("/CASE:c1", {{"Title", "First case"}, {"Steps", "3"}});
    model.add("/CASE:c1/DOMAIN:d1", {{"Visibility", "On"}});
    model.add("/UNIT SYSTEM", {{"Name", "SI"}});
    // Steps comes before Title although it is given second. Attributes come before child objects,
    // two more blanks mark each level, and an object without a name keeps the colon after its
    // type.
    const QStringList expected = {"CASE:c1\n",
                                  "  Steps = 3\n",
                                  "  Title = First case\n",
                                  "  DOMAIN:d1\n",
                                  "    Visibility = On\n",
                                  "  END\n",
                                  "END\n",
                                  "UNIT SYSTEM:\n",
                                  "  Name = SI\n",
                                  "END\n"};
    QCOMPARE(toQStringList(zel::TreeAndLeafUtilities::treeToKSL(model)), expected);
    // An empty model gives no lines at all, not one empty line.
    QVERIFY(zel::TreeAndLeafUtilities::treeToKSL(MemoryTreeModel()).empty());
}

ZEL_TEST_APPLESS_MAIN(tst_TreeModelUtilities)
#include "tst_TreeModelUtilities.moc"
