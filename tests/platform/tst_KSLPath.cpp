/*
 * Checks KSLPath, a path of type and name components, in two ways. Small tests with hand-written
 * answers cover parsing, parents, sub-paths, ancestry, sorting and copying. A random test then
 * builds the same paths as KSLPath and as PlainPath, a simple list that works out each answer
 * afresh, and compares them one by one and afterwards in pairs. PlainPath is therefore the
 * reference: a change in the meaning of a path has to be made there too.
 */
#include "TestMain.h"

#include <zel/KSLPath.h>

#include <QtTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Qt Test prints both values of a failed QCOMPARE for QString, which makes mismatches readable.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A path as a plain list of components with its text written from them, as
// paths were kept before they shared one block: the model the shared paths
// must answer as.
class PlainPath
{
public:
    // A component whose name equals its type is a singleton and prints without a colon, so "B" and
    // "B:B" give the same pair and the same text.
    struct Component
    {
        std::string type;
        std::string name;
        bool isSingleton() const { return name == type; }
    };

    PlainPath() = default;
    explicit PlainPath(const std::string& path)
    {
        std::size_t start = 0;
        // The bound is inclusive and still terminates, because start moves to one past each
        // separator. For "/A:x/", start takes 0, 1 and 5; at 5, the text's size, the piece is
        // empty and is skipped, and 6 ends the loop.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            // Dropping empty pieces is what normalises leading, doubled and trailing slashes:
            // "//A:x//B:y/" yields just A:x and B:y.
            if (end > start)
                components.push_back(parse(path.substr(start, end - start)));
            start = end + 1;
        }
    }
    // Slashes aren't looked for here. The random test passes texts that contain them, and such a
    // text stays one component.
    static Component parse(const std::string& component)
    {
        // Only the first colon separates, so "A:x:y" has the name "x:y". "A:" gives an empty name
        // and ":x" an empty type, and neither is a singleton.
        const std::size_t colon = component.find(':');
        if (colon == std::string::npos)
            return {component, component};
        return {component.substr(0, colon), component.substr(colon + 1)};
    }
    std::string fullPath() const { return textOf(0, components.size()); }
    std::string textOf(std::size_t first, std::size_t count) const
    {
        // Both ends are clipped without ever adding first and count, so a huge count can't
        // overflow. With three components, (1, 5) gives begin 1 and end 1 + min(5, 2) = 3, while
        // (9, 1) gives 3 and 3, an empty range.
        const std::size_t begin = std::min(first, components.size());
        const std::size_t end = begin + std::min(count, components.size() - begin);
        std::string text;
        for (std::size_t i = begin; i < end; ++i) {
            text += '/' + components[i].type;
            if (!components[i].isSingleton())
                text += ':' + components[i].name;
        }
        // Each component adds at least its slash, so the text is empty only when no component was
        // selected; that case is written as the root.
        return text.empty() ? "/" : text;
    }
    std::string typePath() const
    {
        std::string text;
        for (const Component& component : components)
            text += '/' + component.type;
        return text.empty() ? "/" : text;
    }
    // Clips exactly as textOf does, so sub(first, count).fullPath() and textOf(first, count)
    // agree.
    PlainPath sub(std::size_t first, std::size_t count) const
    {
        PlainPath path;
        const std::size_t begin = std::min(first, components.size());
        const std::size_t end = begin + std::min(count, components.size() - begin);
        path.components.assign(components.begin() + std::ptrdiff_t(begin), components.begin() + std::ptrdiff_t(end));
        return path;
    }
    bool isParent(const PlainPath& other) const
    {
        // Equal length is refused too, so a path is not its own parent. It also keeps the index
        // below within this path's components.
        if (other.components.size() >= components.size())
            return false;
        for (std::size_t i = 0; i < other.components.size(); ++i) {
            // Whole components are compared, not text prefixes: "/A:x" is no ancestor of
            // "/A:xy/B:y", though its text begins the other one.
            if (components[i].type != other.components[i].type || components[i].name != other.components[i].name)
                return false;
        }
        return true;
    }
    // Orders component by component, type before name, and the first difference decides.
    // "/A:x/B:z" sorts before "/A:x y" because the name "x" is less than "x y", although a space
    // sorts before a slash in plain text.
    bool operator<(const PlainPath& other) const
    {
        const std::size_t common = std::min(components.size(), other.components.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (const int order = components[i].type.compare(other.components[i].type))
                return order < 0;
            if (const int order = components[i].name.compare(other.components[i].name))
                return order < 0;
        }
        // When all shared components agree the shorter path comes first, which places an ancestor
        // before its descendants.
        return components.size() < other.components.size();
    }

    // Public because the random test pushes and pops here directly, including types with a slash
    // or colon that parsing would never produce.
    std::vector<Component> components;
};

// Texts made of pieces that matter to paths: separators, colons, names that
// equal a type, empty parts and UTF-8.
std::string randomText(std::mt19937& random, int pieces)
{
    // The slash is listed three times, so about 3 of 11 pieces are separators and texts often
    // split into several components.
    static const std::vector<std::string> pool = {"/", "/", "/", ":", "A", "B", "AB", " ", "x", "\xc3\xa4", "A:A"};
    std::string text;
    // Both bounds are inclusive, so a count of 0 occurs and the empty text is among the inputs.
    const int count = std::uniform_int_distribution<int>(0, pieces)(random);
    for (int i = 0; i < count; ++i)
        text += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    return text;
}

// Every question the path answers, against the plain model's answer.
void compareWithPlain(const zel::KSLPath& path, const PlainPath& plain)
{
    QCOMPARE(path.getFullPath(), plain.fullPath());
    QCOMPARE(path.size(), plain.components.size());
    QCOMPARE(path.isRoot(), plain.components.empty());
    // Runs one index past the last component on purpose: type and name there must be empty texts,
    // not an error.
    for (std::size_t i = 0; i <= plain.components.size(); ++i) {
        const bool inside = i < plain.components.size();
        QCOMPARE(path.getType(i), inside ? plain.components[i].type : std::string());
        QCOMPARE(path.getName(i), inside ? plain.components[i].name : std::string());
        // The views must give the same characters as the copying getters, past the end as well.
        QCOMPARE(std::string(path.typeView(i)), path.getType(i));
        QCOMPARE(std::string(path.nameView(i)), path.getName(i));
    }
    const bool root = plain.components.empty();
    QCOMPARE(path.getLastType(), root ? std::string() : plain.components.back().type);
    QCOMPARE(path.getLastName(), root ? std::string() : plain.components.back().name);
    QCOMPARE(path.isSingleton(), !root && plain.components.back().isSingleton());
    QCOMPARE(path.getTypePath(), plain.typePath());
    // The root is its own parent. The condition also keeps size() - 1 from wrapping round to a
    // huge unsigned number when there are no components.
    QCOMPARE(path.getParentPath(), plain.sub(0, root ? 0 : plain.components.size() - 1).fullPath());
    QCOMPARE(path.getParentObject().size(), root ? 0 : plain.components.size() - 1);
    // Both loops go one beyond the size, so starts and counts past the end are covered. A path of
    // three components is asked for 5 * 5 = 25 sub-paths.
    for (std::size_t first = 0; first <= plain.components.size() + 1; ++first) {
        for (std::size_t count = 0; count <= plain.components.size() + 1; ++count) {
            QCOMPARE(path.getSubPath(first, count), plain.textOf(first, count));
            const zel::KSLPath sub = path.getSubObject(first, count);
            QCOMPARE(sub.getFullPath(), plain.textOf(first, count));
            // The text alone can't prove the split: one component of type and name "A/B" prints as
            // "/A/B", just like the two components A and B.
            QCOMPARE(sub.size(), plain.sub(first, count).components.size());
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test, and calls a slot whose name ends in _data first to
// fill the table for its partner.
class tst_KSLPath : public QObject
{
    Q_OBJECT

private slots:
    void parsesAndNormalises_data();
    void parsesAndNormalises();
    void componentsAndParents();
    void singletonsAndTypePath();
    void subPathsClipToThePath();
    void isParentMeansAnAncestor_data();
    void isParentMeansAnAncestor();
    void pushAndPop();
    void objectsSortBeforeTheirDescendants();
    void answersAsAPlainListOfComponents();
    void copiesShareAndChangeApart();
};

void tst_KSLPath::parsesAndNormalises_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<int>("size");

    QTest::newRow("empty is the root") << "" << "/" << 0;
    QTest::newRow("slash is the root") << "/" << "/" << 0;
    QTest::newRow("one object") << "/PART:wall" << "/PART:wall" << 1;
    QTest::newRow("nested") << "/A:x/B:y z" << "/A:x/B:y z" << 2;
    QTest::newRow("doubled and trailing slashes") << "//A:x//B:y/" << "/A:x/B:y" << 2;
    QTest::newRow("singleton") << "/UNIT SYSTEM" << "/UNIT SYSTEM" << 1;
    QTest::newRow("name equal to type prints bare") << "/UNIT SYSTEM:UNIT SYSTEM" << "/UNIT SYSTEM" << 1;
    QTest::newRow("colon inside a name") << "/A:x:y" << "/A:x:y" << 1;
    QTest::newRow("UTF-8 name") << QString::fromUtf8("/A:w\xc3\xa4nd") << QString::fromUtf8("/A:w\xc3\xa4nd") << 1;
    QTest::newRow("no leading slash") << "A:x/B:y" << "/A:x/B:y" << 2;
    QTest::newRow("one trailing slash") << "/A:x/" << "/A:x" << 1;
    QTest::newRow("doubled slash inside") << "/A:x//B:y" << "/A:x/B:y" << 2;
    QTest::newRow("repeated singleton below an object") << "/A:x/B:B" << "/A:x/B" << 2;
    // The colon stays because the empty name differs from the type; without it the text would read
    // back as the singleton A.
    QTest::newRow("empty name") << "/A:" << "/A:" << 1;
    QTest::newRow("empty type") << "/:x" << "/:x" << 1;
}

void tst_KSLPath::parsesAndNormalises()
{
    QFETCH(QString, path);
    QFETCH(QString, fullPath);
    QFETCH(int, size);

    const zel::KSLPath parsed(path.toStdString());
    QCOMPARE(text(parsed.getFullPath()), fullPath);
    QCOMPARE(int(parsed.size()), size);
    QCOMPARE(int(parsed.numComponent()), size);
    QCOMPARE(parsed.isRoot(), size == 0);
    // Parsing the normalised text again must change nothing, otherwise a path stored as text would
    // drift each time it is read.
    QCOMPARE(zel::KSLPath(parsed.getFullPath()), parsed);

    // Built as its parent's child from the last component's text, it is the same path.
    if (!parsed.isRoot()) {
        // Takes the text after the last slash, "B:y" for "/A:x/B:y". This works because a parsed
        // component can't contain a slash itself.
        const zel::KSLPath child(parsed.getParentObject(), text(parsed.getFullPath()).section('/', -1).toStdString());
        QCOMPARE(text(child.getFullPath()), fullPath);
        QCOMPARE(int(child.size()), size);
        QCOMPARE(child.getLastType(), parsed.getLastType());
        QCOMPARE(child.getLastName(), parsed.getLastName());
        // Neither may sort before the other, which checks that the order sees them as the same
        // path and not just that their texts match.
        QVERIFY(!(child < parsed) && !(parsed < child));
    }
}

void tst_KSLPath::componentsAndParents()
{
    const zel::KSLPath path("/LIBRARY/MATERIAL:steel/LAYER:top");
    QCOMPARE(text(path.getType(0)), QString("LIBRARY"));
    QCOMPARE(text(path.getName(0)), QString("LIBRARY"));
    QCOMPARE(text(path.getType(1)), QString("MATERIAL"));
    QCOMPARE(text(path.getName(1)), QString("steel"));
    QCOMPARE(text(path.getLastType()), QString("LAYER"));
    QCOMPARE(text(path.getLastName()), QString("top"));
    // An index past the last component answers with an empty text.
    QCOMPARE(text(path.getType(7)), QString());
    QCOMPARE(text(path.getParentPath()), QString("/LIBRARY/MATERIAL:steel"));
    QCOMPARE(text(path.getParentObject().getParentPath()), QString("/LIBRARY"));

    const zel::KSLPath root;
    QCOMPARE(text(root.getLastType()), QString());
    QCOMPARE(text(root.getLastName()), QString());
    QCOMPARE(text(root.getParentPath()), QString("/"));
    QVERIFY(!root.isSingleton());
}

void tst_KSLPath::singletonsAndTypePath()
{
    QVERIFY(zel::KSLPath("/UNIT SYSTEM").isSingleton());
    // Only the last component counts: UNIT:m is no singleton, although the object above it is.
    QVERIFY(!zel::KSLPath("/UNIT SYSTEM/UNIT:m").isSingleton());
    QCOMPARE(text(zel::KSLPath("/A:x/B/C:z").getTypePath()), QString("/A/B/C"));
    QCOMPARE(text(zel::KSLPath("/").getTypePath()), QString("/"));
}

void tst_KSLPath::subPathsClipToThePath()
{
    const zel::KSLPath path("/A:x/B:y/C:z");
    QCOMPARE(text(path.getSubPath(0, 0)), QString("/"));
    QCOMPARE(text(path.getSubPath(0, 2)), QString("/A:x/B:y"));
    // Only two components remain from index 1, so the count of 5 is cut to 2.
    QCOMPARE(text(path.getSubPath(1, 5)), QString("/B:y/C:z"));
    // A start beyond the end gives the root instead of failing.
    QCOMPARE(text(path.getSubPath(9, 1)), QString("/"));
    QCOMPARE(path.getSubObject(0, 1), zel::KSLPath("/A:x"));
}

void tst_KSLPath::isParentMeansAnAncestor_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("isParent");

    QTest::newRow("parent") << "/A:x/B:y" << "/A:x" << true;
    QTest::newRow("grand parent") << "/A:x/B:y/C:z" << "/A:x" << true;
    QTest::newRow("root above all") << "/A:x" << "/" << true;
    QTest::newRow("itself") << "/A:x" << "/A:x" << false;
    QTest::newRow("child") << "/A:x" << "/A:x/B:y" << false;
    QTest::newRow("text prefix only") << "/A:xy/B:y" << "/A:x" << false;
    QTest::newRow("sibling") << "/A:x/B:y" << "/A:z" << false;
}

void tst_KSLPath::isParentMeansAnAncestor()
{
    QFETCH(QString, path);
    QFETCH(QString, other);
    QFETCH(bool, isParent);
    QCOMPARE(zel::KSLPath(path.toStdString()).isParent(zel::KSLPath(other.toStdString())), isParent);
}

void tst_KSLPath::pushAndPop()
{
    zel::KSLPath path;
    // Type and name are equal, so this component prints without a colon in the text checked below.
    path.push_back("PARAMETERIZATION", "PARAMETERIZATION");
    path.push_back("INPUT FIELD", "width");
    QCOMPARE(text(path.getFullPath()), QString("/PARAMETERIZATION/INPUT FIELD:width"));
    // The form with one argument splits its text at the colon into type and name, unlike the calls
    // above, which pass them separately.
    path.push_back("PARAM:depth");
    QCOMPARE(text(path.getLastName()), QString("depth"));
    path.pop_back();
    path.pop_back();
    path.pop_back();
    QVERIFY(path.isRoot());
    // Popping the root must leave it the root, so callers needn't check for it first.
    path.pop_back();
    QCOMPARE(text(path.getFullPath()), QString("/"));
}

void tst_KSLPath::objectsSortBeforeTheirDescendants()
{
    // Plain text order would put "/A:x y" between "/A:x" and "/A:x/B:z".
    std::vector<zel::KSLPath> paths = {zel::KSLPath("/A:x y"), zel::KSLPath("/A:x/B:z"), zel::KSLPath("/B:a"),
                                       zel::KSLPath("/A:x"), zel::KSLPath("/"), zel::KSLPath("/A:x/A:z")};
    std::sort(paths.begin(), paths.end());
    QStringList sorted;
    for (const zel::KSLPath& path : paths)
        sorted << text(path.getFullPath());
    QCOMPARE(sorted, QStringList({"/", "/A:x", "/A:x/A:z", "/A:x/B:z", "/A:x y", "/B:a"}));
    // paths[1] is "/A:x" after the sort. Nothing may be less than itself, a rule std::sort depends
    // on.
    QVERIFY(!(paths[1] < paths[1]));
    QVERIFY(paths[1] <= paths[1]);
}

// Random texts, parsed, built as a parent's child and pushed and popped,
// against the plain model: components, texts, sub-paths, parents, ancestry,
// equality and order between every two of them.
void tst_KSLPath::answersAsAPlainListOfComponents()
{
    // The fixed seed repeats the same texts from run to run with the same standard library, so a
    // reported failure can be reproduced.
    std::mt19937 random(20261216);
    std::vector<zel::KSLPath> paths;
    std::vector<PlainPath> plains;
    for (int round = 0; round < 400; ++round) {
        const std::string text = randomText(random, 12);
        zel::KSLPath path(text);
        PlainPath plain(text);
        compareWithPlain(path, plain);
        // Stops the test after a mismatch in the helper and adds the text that caused it, which
        // the helper's own message lacks.
        if (QTest::currentTestFailed())
            QFAIL(("parsed from \"" + text + "\"").c_str());

        const std::string component = randomText(random, 4);
        // An empty component text is left out, so this test makes no statement about appending
        // one.
        if (!component.empty()) {
            PlainPath child = plain;
            child.components.push_back(PlainPath::parse(component));
            compareWithPlain(zel::KSLPath(path, component), child);
            // Pushing onto a copy leaves path as it was for the steps below, and must give the
            // same child as the constructor with a parent.
            zel::KSLPath pushed = path;
            pushed.push_back(component);
            compareWithPlain(pushed, child);
            // Siblings below, whose texts agree up to their last components.
            paths.push_back(pushed);
            plains.push_back(child);
        }
        // Types and names as they come, a type with a colon or a slash included.
        const std::string type = randomText(random, 3);
        // About a third of the names repeat the type, so that singletons turn up often; two
        // independent draws would seldom agree on a longer text.
        const std::string name = random() % 3 == 0 ? type : randomText(random, 3);
        path.push_back(type, name);
        plain.components.push_back({type, name});
        compareWithPlain(path, plain);
        // The stored copy is taken while the extra component is present. The pop that follows must
        // not alter it, and the pair loop at the end would show it if it did.
        paths.push_back(path);
        plains.push_back(plain);
        path.pop_back();
        plain.components.pop_back();
        // After a push and a pop the path must answer as it did before both.
        compareWithPlain(path, plain);
        if (QTest::currentTestFailed())
            QFAIL(("built on \"" + text + "\" with \"" + component + "\", " + type + ", " + name).c_str());
        paths.push_back(path);
        plains.push_back(plain);
        // Ancestors too, so that some pairs lie above others.
        paths.push_back(path.getSubObject(0, path.size() / 2));
        plains.push_back(plain.sub(0, plain.components.size() / 2));
    }
    // Each round stores three or four paths, so the list holds 1200 to 1600 and the loops visit up
    // to 2.56 million ordered pairs, each path with itself included. More rounds raise the cost
    // with their square.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = 0; j < paths.size(); ++j) {
            const zel::KSLPath& one = paths[i];
            const zel::KSLPath& other = paths[j];
            const std::string pair = "\"" + one.getFullPath() + "\" and \"" + other.getFullPath() + "\"";
            QVERIFY2((one < other) == (plains[i] < plains[j]), pair.c_str());
            QVERIFY2(one.isParent(other) == plains[i].isParent(plains[j]), pair.c_str());
            // Equality is judged by the text, while the order above goes by components. A single
            // component "A/B" therefore equals the path of A and B, and yet one of them sorts
            // before the other.
            QVERIFY2((one == other) == (plains[i].fullPath() == plains[j].fullPath()), pair.c_str());
        }
    }
}

// A copy holds the path it was made from, whatever happens to the original.
void tst_KSLPath::copiesShareAndChangeApart()
{
    zel::KSLPath path("/A:x/B:y");
    const zel::KSLPath copy = path;
    // Not const, unlike copy, because std::move on a const path would only copy it and leave the
    // source unchanged.
    zel::KSLPath moved = copy;
    path.push_back("C", "z");
    QCOMPARE(copy.getFullPath(), std::string("/A:x/B:y"));
    // The second pop goes below the length the copy was made at, so the original is tested both
    // longer and shorter than its copy.
    path.pop_back();
    path.pop_back();
    QCOMPARE(path.getFullPath(), std::string("/A:x"));
    QCOMPARE(copy.getFullPath(), std::string("/A:x/B:y"));
    const zel::KSLPath taken = std::move(moved);
    QVERIFY(moved.isRoot()); // NOLINT(bugprone-use-after-move): a moved path is the root
    QCOMPARE(taken, copy);
    // Assigning gives path two components again, and resetting it to the root afterwards must
    // leave taken untouched.
    path = taken;
    QCOMPARE(path.getLastName(), std::string("y"));
    path = zel::KSLPath();
    QCOMPARE(taken.getFullPath(), std::string("/A:x/B:y"));
}

ZEL_TEST_APPLESS_MAIN(tst_KSLPath)
#include "tst_KSLPath.moc"
