/*
 * Feeds update texts to a KSLCache and compares what its queries answer with expected text, or
 * with a plain model that takes the same changes. A text is an id line followed by sections that
 * reset, add state or delete. The hand-written cases go through apply() and compare the result of
 * dump(), which walks the tree from the root, whose path is empty. The random cases build text and
 * model together, so the model already holds the expected state when the cache receives the text.
 * The last two tests repeat the merging and ordering rules on trees of 20000 parts.
 */
#include "TestMain.h"

#include <zel/KSLCache.h>

#include <QtTest>

#include <algorithm>
#include <random>

using Status = KSLQueryInterface::ParamStatus;

namespace {

// B stands in two categories and "Empty" holds no type, while C, D and the root's type stand in
// none, so the queries meet shared, empty and missing membership.
const KSLCache::TypesByCategory c_categories{{"Geometry", {"A", "B"}}, {"Solids", {"B"}}, {"Empty", {}}};

// The whole tree as text: one line per object and per parameter, depth first in path order.
void dumpObject(KSLCache& cache, const QString& path, QString& out)
{
    // The three-argument arg() fills all places in one pass, so a percent sign in a path or name
    // would not be taken for a place to fill.
    out += QStringLiteral("[%1] %2 %3\n").arg(path, cache.getObjectType(path), cache.getObjectName(path));
    ParamMap parameters;
    // Both fields of the filter are bit masks: 3 is 1 + 2, so set and not-set parameters of either
    // kind come through.
    cache.getParameters(path, Status{3, 3}, parameters);
    for (const auto& [name, value] : parameters) {
        const Status status = cache.getParamStatus(path, name);
        // The two status numbers are printed side by side: a line "x=SX;1" in an update, with S as
        // 1 and X as 2, comes out as "  x=12;1".
        out += QStringLiteral("  %1=%2%3;%4\n").arg(name).arg(status.setState).arg(status.kind).arg(value);
    }
    std::vector<QString> children;
    cache.getChildObjectPaths(path, children);
    for (const QString& child : children)
        dumpObject(cache, child, out);
}

// The id goes on a line of its own in front of the tree, so a test can tell a changed id from a
// changed tree.
QString dump(KSLCache& cache)
{
    QString out = "id " + cache.getLastUpdateID() + "\n";
    dumpObject(cache, QString(), out);
    return out;
}

// A failed QVERIFY2 returns from this helper and not from the test that called it: the failure is
// recorded with the parser's reason, and the caller goes on with its next check.
void apply(KSLCache& cache, const QString& text)
{
    QString error;
    const bool applied = cache.update(text, &error);
    QVERIFY2(applied, qPrintable(error));
}

std::vector<QString> pathsByType(const KSLCache& cache, const QString& type)
{
    // The list starts with an entry that no answer holds, so a query that added to the list
    // instead of replacing it would fail each exact comparison.
    std::vector<QString> out{"stale"};
    cache.getObjectPathsByType(type, out);
    return out;
}

std::vector<QString> pathsByCategory(const KSLCache& cache, const QString& category)
{
    std::vector<QString> out{"stale"};
    cache.getObjectPathsByCategory(category, out);
    return out;
}


// A plain model of the cache: what every update must leave behind. One
// object stands at a path: a later line whose path meets it, through a "/"
// in a type or name, is that object, wherever it sits.
class ModelCache
{
public:
    // What the model knows of one object. The path is the key in the map, and the parent is stored
    // as well because a path with a "/" inside a name does not tell where the object hangs.
    struct Object
    {
        QString type;
        QString name;
        // By parameter name: the value text and the status as the update line gave them.
        std::map<QString, std::pair<QString, Status>> parameters;
        QString parent; // the path of the object it is a child of; for the root itself
    };

    ModelCache() { clear(); }

    // The root is put back at once, since the other methods count on an entry at the empty path.
    // It is its own parent, which is why childrenOf() has to leave it out.
    void clear()
    {
        objects.clear();
        objects[QString()] = Object{"ROOT", "ROOT", {}, QString()};
    }
    // Finds or adds the object and returns its path. Under "/A:a", type "B" with name "b" gives
    // "/A:a/B:b", while an empty name or the name "B" gives "/A:a/B" with the type as its name. An
    // object already at that path keeps its first type, name and parent.
    QString child(const QString& parent, const QString& type, const QString& name)
    {
        const bool singleton = name.isEmpty() || name == type;
        const QString path = parent + "/" + type + (singleton ? QString() : ":" + name);
        if (!objects.count(path))
            objects[path] = Object{type, singleton ? type : name, {}, parent};
        return path;
    }
    // Erases the object with its subtree, then climbs as long as the parent is left without
    // parameters and children. With only "/A:a/B:b/C:c" in the tree, deleting the last one removes
    // all three in three rounds. The loop ends at the empty path, so the root stays; an absent
    // path changes nothing.
    void deleteObject(QString path)
    {
        while (!path.isEmpty() && objects.count(path)) {
            // Copied before the erase, which destroys the object that holds it.
            const QString parent = objects.at(path).parent;
            eraseSubtree(path);
            if (!objects.at(parent).parameters.empty() || !childrenOf(parent).empty())
                return;
            path = parent;
        }
    }
    // An object goes with its last parameter unless it has children, and deleteObject() then
    // prunes upwards. Nothing happens when the parameter was absent, so an object that never had
    // parameters is not removed by a deletion that misses. For the root, deleteObject() does
    // nothing.
    void deleteParameter(const QString& path, const QString& name)
    {
        if (!objects.count(path) || objects[path].parameters.erase(name) == 0)
            return;
        if (objects[path].parameters.empty() && childrenOf(path).empty())
            deleteObject(path);
    }
    // Compares the stored parent and not the path prefix: with slashes, "/T:a/B" may be a child of
    // the root although its path begins with "/T:a/". The result is in path order because the map
    // is. Each call scans all objects.
    std::vector<QString> childrenOf(const QString& path) const
    {
        std::vector<QString> out;
        for (const auto& [childPath, object] : objects) {
            if (!childPath.isEmpty() && object.parent == path)
                out.push_back(childPath);
        }
        return out;
    }

    std::map<QString, Object> objects; // in path order

private:
    void eraseSubtree(const QString& path)
    {
        // The children come as a separate list, so the recursive erasing does not disturb this
        // loop.
        for (const QString& child : childrenOf(path))
            eraseSubtree(child);
        objects.erase(path);
    }
};

// Random update texts over a few types and names, many objects under one
// parent, parameters in any order, deletions and resets: the cache and the
// model must agree after every update, in every query. With slashes, some
// types and names hold a "/", so that paths under different parents meet.
class RandomUpdates
{
public:
    // The seed fixes the sequence, so a failing seed can be run again. The extra entries make
    // paths meet: type "A/B" without a name gives "/A/B", the same as a "B" without a name under
    // "/A", and "a/B:b" meets the child "B:b" of an object named "a".
    explicit RandomUpdates(unsigned seed, bool slashes = false) : m_random(seed)
    {
        if (slashes) {
            m_types.push_back("A/B");
            m_names.insert(m_names.end(), {"a/B", "a/B:b", "b/C:a"});
        }
    }

    // Writes one update and makes the same changes in the model, in the order in which the
    // sections stand in the text. Kind 0 is a reset with state, 1 to 4 state alone, 5 and 6 state
    // with object deletions, 7 to 9 deletions of both sorts without state. Deletions are drawn
    // after the state is applied, so they can hit objects from the same text.
    QString next(ModelCache& model, int id)
    {
        QString text = QString::number(id);
        const int kind = pick(10);
        if (kind == 0) {
            text += "\n[RESET]";
            model.clear();
        }
        if (kind <= 6)
            text += "\n[STATE]" + state(model);
        if (kind >= 5)
            text += "\n[DEL OBJS]" + deletedObjects(model);
        if (kind >= 7)
            text += "\n[DEL PARAMS]" + deletedParameters(model);
        return text;
    }

private:
    // Gives 0 to count - 1, both included, so count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    // The list must not be empty. The result refers into the list, which holds because the lists
    // do not change after the constructor.
    template<typename T>
    const T& pickOf(const std::vector<T>& items) { return items[std::size_t(pick(int(items.size())))]; }

    // Writes 5 to 64 random steps: open an object, set a parameter or close the innermost object.
    // The model follows step by step.
    QString state(ModelCache& model)
    {
        QString text;
        // The stack of open paths. The root at its bottom is never popped, so a parameter written
        // before any object goes to the root.
        std::vector<QString> open{QString()};
        const int lines = 5 + pick(60);
        for (int i = 0; i < lines; ++i) {
            const int what = pick(10);
            // At most four objects are open below the root. When the stack is full, a step meant
            // to open one falls through and writes a parameter instead.
            if (what < 4 && open.size() < 5) {
                const QString type = pickOf(m_types);
                // One name in three comes from the fixed list, the others from n0 to n39, so one
                // parent collects many children and names come up again, within a text and across
                // updates.
                QString name = pick(3) == 0 ? pickOf(m_names) : "n" + QString::number(pick(40));
                // One object in eight has no name of its own, written either as "B:" or as "B:B".
                // Both must lead to the same path.
                if (pick(8) == 0)
                    name = pick(2) ? QString() : type;
                text += "\n" + type + ":" + name;
                open.push_back(model.child(open.back(), type, name));
            } else if (what < 8) {
                const QString name = pickOf(m_parameters);
                const QString flags = QString(pick(2) ? "S" : "N") + (pick(2) ? "X" : "I");
                // One value in five is empty, and a quarter of the others end in "=a:b", as in
                // "x=SX;v7=a:b": the separators inside a value belong to the value and must not
                // turn the line into an object.
                const QString value = pick(5) == 0 ? QString() : "v" + QString::number(pick(1000)) + (pick(4) ? "" : "=a:b");
                text += "\n" + name + "=" + flags + ";" + value;
                const Status status{flags[0] == 'S' ? 1 : 2, flags[1] == 'X' ? 2 : 1};
                // A parameter set twice keeps the last value and status, within one text as well
                // as over several.
                model.objects[open.back()].parameters[name] = {value, status};
            } else if (open.size() > 1) {
                text += "\nEND";
                open.pop_back();
            }
        }
        // What is still open is closed here, since the cache refuses a text that ends with open
        // objects.
        for (; open.size() > 1; open.pop_back())
            text += "\nEND";
        return text;
    }
    // Makes 1 to 12 draws. Each deletion reaches the model before the next draw, so a later path
    // is drawn from what is left, and ancestors that were pruned are no longer drawn.
    QString deletedObjects(ModelCache& model)
    {
        QString text;
        for (int i = 1 + pick(12); i > 0; --i) {
            const QString path = randomPath(model);
            // The root's path would give an empty line, which deletes nothing, so that draw is
            // dropped.
            if (path.isEmpty())
                continue;
            text += "\n" + path;
            model.deleteObject(path);
        }
        return text;
    }
    // Unlike object deletions, these may fall on the root: its empty path and the name "x" give
    // the line "/x". Many lines name a parameter the object lacks, which must change nothing.
    QString deletedParameters(ModelCache& model)
    {
        QString text;
        for (int i = 1 + pick(12); i > 0; --i) {
            const QString path = randomPath(model);
            const QString name = pickOf(m_parameters);
            text += "\n" + path + "/" + name;
            model.deleteParameter(path, name);
        }
        return text;
    }
    // One draw in six gives a path that no generated name can produce, to exercise deletions that
    // miss. The others take any object, the root included, so the model must hold at least the
    // root.
    QString randomPath(const ModelCache& model)
    {
        if (pick(6) == 0)
            return "/A:absent";
        auto it = model.objects.begin();
        std::advance(it, pick(int(model.objects.size())));
        return it->first;
    }

    std::mt19937 m_random;
    std::vector<QString> m_types{"A", "B", "C", "B 2"};
    // Space, "-" and "." sort before "/" and ":", so "/A:a-1" falls between "/A:a" and its child
    // "/A:a/B". An order made by walking the tree is therefore not path order. The name "B" under
    // type "B" also gives an object without a name of its own.
    std::vector<QString> m_names{"a", "b", "b 2", "b.x", "B", "a-1"};
    const std::vector<QString> m_parameters{"x", "y", "z z", "p.1", "Q", "a"};
};

// Asks the cache everything the model can answer. A failed check leaves this helper alone, so the
// caller has to ask whether the test has failed.
void compareWithModel(const KSLCache& cache, const ModelCache& model)
{
    // The expected answers by type and by name are gathered during the walk below. It runs in path
    // order, so the lists compare exactly, order included.
    std::map<QString, std::vector<QString>> byType;
    std::map<QString, std::vector<QString>> byName;
    for (const auto& [path, object] : model.objects) {
        QCOMPARE(cache.getObjectType(path), object.type);
        QCOMPARE(cache.getObjectName(path), object.name);
        ParamMap parameters;
        cache.getParameters(path, Status{3, 3}, parameters);
        ParamMap expected;
        for (const auto& [name, valueAndStatus] : object.parameters) {
            expected[name] = valueAndStatus.first;
            QVERIFY(const_cast<KSLCache&>(cache).getParamStatus(path, name) == valueAndStatus.second);
            QCOMPARE(cache.getParamValue(path, name), valueAndStatus.first);
        }
        QCOMPARE(parameters, expected);
        std::vector<QString> children;
        cache.getChildObjectPaths(path, children);
        QVERIFY2(children == model.childrenOf(path), qPrintable(path));
        QCOMPARE(cache.hasChildObjects(path), !children.empty());
        byType[object.type].push_back(path);
        byName[object.name].push_back(path);
    }
    for (const auto& [type, paths] : byType)
        QVERIFY2(pathsByType(cache, type) == paths, qPrintable(type));
    for (const auto& [name, paths] : byName) {
        // A new list for each name, because this query adds to what the list already holds.
        std::vector<QString> found;
        cache.getObjectPathsByName(name, found);
        QVERIFY2(found == paths, qPrintable(name));
    }
    for (const auto& [category, types] : c_categories) {
        std::vector<QString> expected;
        for (const auto& [path, object] : model.objects) {
            // The root is listed under its type but counts in no category, so its empty path is
            // kept out here.
            if (!path.isEmpty() && types.count(object.type))
                expected.push_back(path);
            QCOMPARE(cache.isObjectInCategory(path, category), !path.isEmpty() && types.count(object.type) > 0);
        }
        QVERIFY2(pathsByCategory(cache, category) == expected, qPrintable(category));
    }
    // The cache keeps each answer from its first request on: every later
    // update must reach it. "never" is held by no object.
    for (const QString parameter : {"x", "y", "z z", "p.1", "Q", "a", "never"}) {
        std::map<QString, QString> all;
        cache.getParamForAllObjects(parameter, all);
        std::map<QString, QString> expectedAll;
        for (const auto& [path, object] : model.objects) {
            // Presence decides, not the value: an object whose parameter is empty still belongs in
            // the answer.
            if (object.parameters.count(parameter))
                expectedAll[path] = object.parameters.at(parameter).first;
        }
        QVERIFY2(all == expectedAll, qPrintable(parameter));
    }
}

// Uses each section except the reset. The state builds A:a with x and z, a nameless B inside it
// with an empty y, and D:d; the deletions then take D:d and z. What remains is "/A:a" with x and
// "/A:a/B" with y.
const QString c_example = "12\n[STATE]\nA:a\nx=SX;1\nz=SI;3\nB:\ny=NI;\nEND\nEND\nD:d\nw=SX;4\nEND\n"
                          "[DEL OBJS]\n/D:d\n[DEL PARAMS]\n/A:a/z";

} // namespace

// Qt Test calls each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it. Each test makes its own caches, so none depends on the
// order of the slots.
class tst_KSLCache : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheRootOnly();
    void appliesEverySection();
    void idOnlyTextChangesOnlyTheId();
    void stateMergesIntoExistingObjects();
    void parameterBeforeAnyObjectGoesToTheRoot();
    void singletonObjects_data();
    void singletonObjects();
    void deletionPrunesEmptiedAncestorsButNotTheRoot_data();
    void deletionPrunesEmptiedAncestorsButNotTheRoot();
    void emptyDelObjsLineIsIgnored();
    void resetThenStateGivesExactlyTheNewTree();
    void categoryIndexesHaveNoStaleEntries();
    void parameterFilters_data();
    void parameterFilters();
    void objectStateText_data();
    void objectStateText();
    void queriesByNameAndChildren();
    void listsComeInPathOrder();
    void slashInATypeOrNameKeepsOneObjectPerPath_data();
    void slashInATypeOrNameKeepsOneObjectPerPath();
    void malformedTextLeavesTheCacheUnchanged_data();
    void malformedTextLeavesTheCacheUnchanged();
    void malformedFirstTextLeavesTheCacheEmpty_data();
    void malformedFirstTextLeavesTheCacheEmpty();
    void agreesWithAPlainModelOverRandomUpdates_data();
    void agreesWithAPlainModelOverRandomUpdates();
    void largeTreesFillEmptyAndFillAgain();
    void largeTreesWhosePathsMeetThroughASlash();
};

void tst_KSLCache::startsWithTheRootOnly()
{
    KSLCache cache(c_categories);
    QCOMPARE(cache.getLastUpdateID(), QStringLiteral("0"));
    QVERIFY(cache.doesObjectExist(""));
    QCOMPARE(cache.getObjectType(""), QStringLiteral("ROOT"));
    QCOMPARE(cache.getObjectName(""), QStringLiteral("ROOT"));
    QVERIFY(pathsByType(cache, "ROOT") == std::vector<QString>{""});
    // A category without types is still listed, whereas asking for an unknown category gives an
    // empty set.
    QCOMPARE(cache.getCategories(), (std::set<QString>{"Empty", "Geometry", "Solids"}));
    QCOMPARE(cache.getTypesByCategory("Geometry"), (std::set<QString>{"A", "B"}));
    QVERIFY(cache.getTypesByCategory("Nothing").empty());
    QCOMPARE(cache.getCategoriesByType("B"), (std::set<QString>{"Geometry", "Solids"}));
    QVERIFY(cache.getCategoriesByType("D").empty());
}

void tst_KSLCache::appliesEverySection()
{
    KSLCache cache(c_categories);
    apply(cache, c_example);
    QCOMPARE(dump(cache), QStringLiteral("id 12\n[] ROOT ROOT\n[/A:a] A a\n  x=12;1\n[/A:a/B] B B\n  y=21;\n"));
    QVERIFY(cache.isParamInObject("/A:a/B", "y"));
    // A status of 0 and 0 means that there is no such parameter, here once because it was deleted
    // and once because its object was. Parameters that exist carry 1 or 2 in both fields.
    QVERIFY(cache.getParamStatus("/A:a", "z") == (Status{0, 0}));
    QVERIFY(cache.getParamStatus("/D:d", "w") == (Status{0, 0}));
    QCOMPARE(cache.getParamValue("/A:a", "x"), QStringLiteral("1"));
    QVERIFY(cache.getParamValue("/A:a", "nope").isEmpty());
    QVERIFY(cache.getObjectType("/D:d").isEmpty());
}

void tst_KSLCache::idOnlyTextChangesOnlyTheId()
{
    KSLCache cache(c_categories);
    apply(cache, c_example);
    const QString before = dump(cache);
    apply(cache, "40\n");
    QCOMPARE(cache.getLastUpdateID(), QStringLiteral("40"));
    // The replacement works on a copy, and the rest of the dump has to match to the letter: a text
    // with nothing but an id must not touch the tree.
    QCOMPARE(dump(cache), QString(before).replace("id 12", "id 40"));
}

void tst_KSLCache::stateMergesIntoExistingObjects()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nx=SX;1\ny=SX;2\nEND");
    apply(cache, "2\n[STATE]\nA:a\ny=NI;20\nv=SX;\nEND");
    // The second text overwrites y in both value and status, adds v with an empty value and leaves
    // x as it was, since it does not name it.
    QCOMPARE(dump(cache), QStringLiteral("id 2\n[] ROOT ROOT\n[/A:a] A a\n  v=12;\n  x=12;1\n  y=21;20\n"));
}

void tst_KSLCache::parameterBeforeAnyObjectGoesToTheRoot()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nr=SI;on\nA:a\nEND");
    QCOMPARE(cache.getParamValue("", "r"), QStringLiteral("on"));
    std::map<QString, QString> all{{"stale", "x"}};
    cache.getParamForAllObjects("r", all);
    // The root appears under its empty path, and the entry put in beforehand must be gone.
    QCOMPARE(all, (std::map<QString, QString>{{"", "on"}}));
}

void tst_KSLCache::singletonObjects_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");

    // Each pair of spellings has to end as one object holding the parameters of both texts.
    const QString both = "[] ROOT ROOT\n[/X] X X\n  a=12;1\n  b=12;2\n";
    QTest::newRow("X: then X:") << "X:" << "X:" << both;
    QTest::newRow("X: then X:X keeps the parameters") << "X:" << "X:X" << both;
    QTest::newRow("X:X then X:") << "X:X" << "X:" << both;
    QTest::newRow("UNIT SYSTEM singleton") << "UNIT SYSTEM:" << "UNIT SYSTEM:UNIT SYSTEM"
                                           << "[] ROOT ROOT\n[/UNIT SYSTEM] UNIT SYSTEM UNIT SYSTEM\n  a=12;1\n  b=12;2\n";
}

void tst_KSLCache::singletonObjects()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\n" + first + "\na=SX;1\nEND");
    // The same id comes a second time here, and the text must still be applied.
    apply(cache, "1\n[STATE]\n" + second + "\nb=SX;2\nEND");
    QCOMPARE(dump(cache), "id 1\n" + expected);
    QVERIFY(!cache.doesObjectExist("/X:X"));
    QVERIFY(!cache.doesObjectExist("/UNIT SYSTEM:UNIT SYSTEM"));
    // The part before the colon is the type, so "X:X" gives "X". A count of one shows that the
    // second spelling added no second entry to the type list.
    QCOMPARE(int(pathsByType(cache, first.left(first.indexOf(':'))).size()), 1);
}

void tst_KSLCache::deletionPrunesEmptiedAncestorsButNotTheRoot_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<QString>("expected");

    // B:b and A:a hold nothing but the next object down, so removing C:c or its x empties them in
    // turn, up to the root.
    const QString chain = "A:a\nB:b\nC:c\nx=SX;1\nEND\nEND\nEND";
    QTest::newRow("last parameter of a chain") << chain << "[DEL PARAMS]\n/A:a/B:b/C:c/x" << "[] ROOT ROOT\n";
    QTest::newRow("leaf of a chain") << chain << "[DEL OBJS]\n/A:a/B:b/C:c" << "[] ROOT ROOT\n";
    // The climb stops at A:a because p is left there; B:b, which held only C:c, goes.
    QTest::newRow("ancestor with a parameter stays")
        << "A:a\np=SX;1\nB:b\nC:c\nx=SX;1\nEND\nEND\nEND" << "[DEL OBJS]\n/A:a/B:b/C:c"
        << "[] ROOT ROOT\n[/A:a] A a\n  p=12;1\n";
    QTest::newRow("ancestor with another child stays")
        << "A:a\nB:b\nx=SX;1\nEND\nD:d\ny=SX;1\nEND\nEND" << "[DEL PARAMS]\n/A:a/B:b/x"
        << "[] ROOT ROOT\n[/A:a] A a\n[/A:a/D:d] D d\n  y=12;1\n";
    QTest::newRow("deleting a subtree") << chain << "[DEL OBJS]\n/A:a" << "[] ROOT ROOT\n";
    QTest::newRow("absent object and absent parameter change nothing")
        << "A:a\nx=SX;1\nEND" << "[DEL OBJS]\n/Q:q\n[DEL PARAMS]\n/Q:q/x\n/A:a/nope"
        << "[] ROOT ROOT\n[/A:a] A a\n  x=12;1\n";
    // A parameter of the root is written as its empty path, a slash and the name. Emptying the
    // root must not remove it.
    QTest::newRow("last parameter of the root keeps the root") << "r=SX;1" << "[DEL PARAMS]\n/r" << "[] ROOT ROOT\n";
    QTest::newRow("parameter deleted, object kept") << "A:a\nx=SX;1\ny=SX;2\nEND" << "[DEL PARAMS]\n/A:a/x"
                                                    << "[] ROOT ROOT\n[/A:a] A a\n  y=12;2\n";
}

void tst_KSLCache::deletionPrunesEmptiedAncestorsButNotTheRoot()
{
    QFETCH(QString, state);
    QFETCH(QString, deletion);
    QFETCH(QString, expected);

    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\n" + state);
    apply(cache, "2\n" + deletion);
    QCOMPARE(dump(cache), "id 2\n" + expected);
    apply(cache, "3\n[STATE]\nA:a\nx=SX;1\nEND"); // the root still takes new objects
    QVERIFY(cache.doesObjectExist("/A:a"));
}

void tst_KSLCache::emptyDelObjsLineIsIgnored()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nx=SX;1\nEND\nB:b\ny=SX;1\nEND");
    // Taken as a path, the empty line would name the root. A:a must therefore survive, and the
    // line after the empty one must still take effect.
    apply(cache, "2\n[DEL OBJS]\n\n/B:b");
    QCOMPARE(dump(cache), QStringLiteral("id 2\n[] ROOT ROOT\n[/A:a] A a\n  x=12;1\n"));
}

void tst_KSLCache::resetThenStateGivesExactlyTheNewTree()
{
    KSLCache cache(c_categories);
    apply(cache, c_example);
    apply(cache, "20\n[RESET]\n[STATE]\nB:b\nq=SX;9\nEND");
    QCOMPARE(dump(cache), QStringLiteral("id 20\n[] ROOT ROOT\n[/B:b] B b\n  q=12;9\n"));
    QVERIFY(pathsByType(cache, "A").empty());
    // The reset empties the list for type A, but the root has to be found under its own type
    // again.
    QVERIFY(pathsByType(cache, "ROOT") == std::vector<QString>{""});
    QVERIFY(pathsByCategory(cache, "Geometry") == std::vector<QString>{"/B:b"});

    KSLCache fresh(c_categories);
    apply(fresh, "20\n[STATE]\nB:b\nq=SX;9\nEND");
    // After a reset nothing may be left of the earlier tree, so the result equals that of a cache
    // that never held one.
    QCOMPARE(dump(cache), dump(fresh));
}

void tst_KSLCache::categoryIndexesHaveNoStaleEntries()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nx=SX;1\nB:b\ny=SX;1\nEND\nEND\nB:c\nz=SX;1\nEND\nD:d\nw=SX;1\nEND");
    QVERIFY(pathsByCategory(cache, "Geometry") == (std::vector<QString>{"/A:a", "/A:a/B:b", "/B:c"}));
    QVERIFY(pathsByCategory(cache, "Solids") == (std::vector<QString>{"/A:a/B:b", "/B:c"}));
    QVERIFY(pathsByCategory(cache, "Empty").empty());
    QVERIFY(cache.isObjectInCategory("/B:c", "Solids"));
    QVERIFY(!cache.isObjectInCategory("/D:d", "Geometry"));

    // The objects leave in three ways: "/A:a" by name, "/A:a/B:b" along with it, and "/B:c"
    // because it loses its last parameter. The category and type lists must drop all of them.
    apply(cache, "2\n[DEL OBJS]\n/A:a\n[DEL PARAMS]\n/B:c/z");
    QVERIFY(pathsByCategory(cache, "Geometry").empty());
    QVERIFY(pathsByCategory(cache, "Solids").empty());
    QVERIFY(pathsByType(cache, "B").empty());
    QVERIFY(!cache.isObjectInCategory("/B:c", "Solids"));
    QVERIFY(pathsByType(cache, "D") == std::vector<QString>{"/D:d"});
}

// A parameter passes when its status shares a bit with the mask in both fields. For sx, which is
// set (1) and external (2), the masks 1 and 2 let it through; a mask of 0 in either field lets
// nothing through.
void tst_KSLCache::parameterFilters_data()
{
    QTest::addColumn<int>("setMask");
    QTest::addColumn<int>("kindMask");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("set external") << 1 << 2 << QStringList{"sx"};
    QTest::newRow("everything") << 3 << 3 << QStringList{"ni", "nx", "si", "sx"};
    QTest::newRow("external, set or not") << 3 << 2 << QStringList{"nx", "sx"};
    QTest::newRow("internal, set or not") << 3 << 1 << QStringList{"ni", "si"};
    QTest::newRow("not set") << 2 << 3 << QStringList{"ni", "nx"};
    QTest::newRow("empty mask") << 0 << 3 << QStringList{};
}

void tst_KSLCache::parameterFilters()
{
    QFETCH(int, setMask);
    QFETCH(int, kindMask);
    QFETCH(QStringList, names);

    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nsx=SX;1\nsi=SI;2\nnx=NX;3\nni=NI;4\nEND");
    ParamMap out{{"stale", "x"}};
    cache.getParameters("/A:a", Status{setMask, kindMask}, out);
    QStringList actual;
    for (const auto& entry : out)
        actual << entry.first;
    QCOMPARE(actual, names);
    // The map may still hold the answer from above: a query on an absent object must empty it and
    // not leave it alone.
    cache.getParameters("/Q:q", Status{3, 3}, out);
    QVERIFY(out.empty());
}

void tst_KSLCache::objectStateText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("expected");

    // Parameters come before children, and those not set are left out whatever the kind. The
    // children are ordered by their written form, "T 2:b", "T:", "T:c", where path order would put
    // "/A:a/T" first. An object without a name of its own shows an empty name.
    QTest::newRow("both kinds, nested")
        << "/A:a" << 3
        << "A: a\n  si = 2\n  sx = 1\n  T 2: b\n  END\n  T: \n    t = 5\n  END\n  T: c\n    c = 6\n  END\nEND\n";
    QTest::newRow("external only leaves out internal and not-set")
        << "/A:a" << 2 << "A: a\n  sx = 1\n  T 2: b\n  END\n  T: \n  END\n  T: c\n  END\nEND\n";
    // For a nested object the ancestors are written as a frame around it, without their own
    // parameters or other children.
    QTest::newRow("singleton path") << "/A:a/T" << 3 << "A: a\n  T: \n    t = 5\n  END\nEND\n";
    QTest::newRow("absent object") << "/Q:q" << 3 << "";
}

void tst_KSLCache::objectStateText()
{
    QFETCH(QString, path);
    QFETCH(int, kinds);
    QFETCH(QString, expected);

    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nsx=SX;1\nsi=SI;2\nnx=NX;3\nni=NI;4\nT:\nt=SI;5\nEND\nT 2:b\nEND\nT:c\nc=SI;6\nEND\nEND");
    QString out = "stale";
    cache.getObjectState(path, KSLQueryInterface::IntExt(kinds), out);
    QCOMPARE(out, expected);
}

void tst_KSLCache::queriesByNameAndChildren()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nA:a\nB:x\np=SX;1\nEND\nC:x\np=SX;2\nEND\nB:y\np=SX;3\nEND\nEND\nB:x\np=SX;4\nEND");

    QVERIFY(cache.doesObjectExistByName("/A:a", "x"));
    // The search looks below the given path, so an object does not find itself by its own name.
    QVERIFY(!cache.doesObjectExistByName("/A:a", "a"));
    QVERIFY(!cache.doesObjectExistByName("/Q:q", "x"));
    QVERIFY(cache.doesObjectExistByName("", "a"));

    // This query keeps what the list holds and adds to it, unlike the child queries further down,
    // which replace the contents.
    std::vector<QString> out{"kept"};
    cache.getObjectPathsByName("x", out);
    QVERIFY(out == (std::vector<QString>{"kept", "/A:a/B:x", "/A:a/C:x", "/B:x"}));
    out.clear();
    // A full path is accepted in place of a name and gives that one object. The list was cleared
    // first because the query adds to it.
    cache.getObjectPathsByName("/A:a/B:y", out);
    QVERIFY(out == std::vector<QString>{"/A:a/B:y"});

    cache.getChildObjectPathsByType("/A:a", "B", out);
    QVERIFY(out == (std::vector<QString>{"/A:a/B:x", "/A:a/B:y"}));
    cache.getChildObjectPathsByName("/A:a", "x", out);
    QVERIFY(out == (std::vector<QString>{"/A:a/B:x", "/A:a/C:x"}));
    cache.getChildObjectNamesByType("/A:a", "B", out);
    QVERIFY(out == (std::vector<QString>{"x", "y"}));
    cache.getChildObjectPaths("/Q:q", out);
    QVERIFY(out.empty());

    std::map<QString, QString> all;
    cache.getParamForAllObjects("p", all);
    QCOMPARE(all, (std::map<QString, QString>{{"/A:a/B:x", "1"}, {"/A:a/B:y", "3"}, {"/A:a/C:x", "2"}, {"/B:x", "4"}}));
}

void tst_KSLCache::listsComeInPathOrder()
{
    KSLCache cache(c_categories);
    apply(cache, "1\n[STATE]\nB:b\nEND\nB:a\nEND\nA:z\nB:Z\nEND\nB:\nx=SX;1\nEND\nEND\nB:b 2\nx=SX;1\nEND");
    // The text names the objects out of order and the answers are sorted. "/A:z/B" comes before
    // "/A:z/B:Z" because it is its beginning. Objects without parameters stay in the tree: pruning
    // follows a deletion, not the mere lack of contents.
    QVERIFY(pathsByType(cache, "B") == (std::vector<QString>{"/A:z/B", "/A:z/B:Z", "/B:a", "/B:b", "/B:b 2"}));
    QCOMPARE(cache.getObjectName("/A:z/B"), QStringLiteral("B"));

    // "/T:a/B" is a sibling of "/T:a", not its child: its descendants sort between.
    KSLCache slashed(c_categories);
    apply(slashed, "1\n[STATE]\nT:a\nU:x\nEND\nEND\nT:a/B\nV:x\nEND\nEND");
    std::vector<QString> named;
    slashed.getObjectPathsByName("x", named);
    // A walk through the children would reach "/T:a" and its U:x first, but by path "/T:a/B/V:x"
    // is smaller, since "B" sorts before "U".
    QVERIFY(named == (std::vector<QString>{"/T:a/B/V:x", "/T:a/U:x"}));
}

// A "/" in a type or name can give an object the path of one under another
// parent: that path stays one object's, the first one's, which takes the
// later lines' parameters, and one deletion removes it.
void tst_KSLCache::slashInATypeOrNameKeepsOneObjectPerPath_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("afterDeletion");

    // The slashed type comes first, so "/A/B" is a child of the root. The B inside A then meets
    // that path and hands its y to it. A is left without a child, and since it is not the parent,
    // deleting "/A/B" does not prune it.
    const QString typeFirst = "A/B:\nz=SX;1\nEND\nA:\nB:\ny=SX;2\nEND\nEND";
    const QString meeting = "[] ROOT ROOT\n[/A] A A\n[/A/B] A/B A/B\n  y=12;2\n  z=12;1\n";
    QTest::newRow("type with a slash, first text") << QString() << typeFirst << "/A/B" << meeting
                                                     << "[] ROOT ROOT\n[/A] A A\n";
    QTest::newRow("type with a slash, later update")
        << "C:c\nEND" << typeFirst << "/A/B" << "[] ROOT ROOT\n[/A] A A\n[/A/B] A/B A/B\n  y=12;2\n  z=12;1\n[/C:c] C c\n"
        << "[] ROOT ROOT\n[/A] A A\n[/C:c] C c\n";
    // In this order the object belongs to A. Deleting it therefore empties A, which is pruned as
    // well, unlike in the rows where the slashed type comes first.
    QTest::newRow("type with a slash, after the child it meets")
        << QString() << "A:\nB:\ny=SX;2\nEND\nEND\nA/B:\nz=SX;1\nEND" << "/A/B"
        << "[] ROOT ROOT\n[/A] A A\n[/A/B] B B\n  y=12;2\n  z=12;1\n" << "[] ROOT ROOT\n";
    QTest::newRow("name with a slash, first text")
        << QString() << "T:a/B\nz=SX;1\nEND\nT:a\nB:\ny=SX;2\nEND\nEND" << "/T:a/B"
        << "[] ROOT ROOT\n[/T:a] T a\n[/T:a/B] T a/B\n  y=12;2\n  z=12;1\n" << "[] ROOT ROOT\n[/T:a] T a\n";
    QTest::newRow("name with a slash, later update, after the child it meets")
        << "C:c\nEND" << "T:a\nB:\ny=SX;2\nEND\nEND\nT:a/B\nz=SX;1\nEND" << "/T:a/B"
        << "[] ROOT ROOT\n[/C:c] C c\n[/T:a] T a\n[/T:a/B] B B\n  y=12;2\n  z=12;1\n" << "[] ROOT ROOT\n[/C:c] C c\n";
}

void tst_KSLCache::slashInATypeOrNameKeepsOneObjectPerPath()
{
    QFETCH(QString, before);
    QFETCH(QString, state);
    QFETCH(QString, deleted);
    QFETCH(QString, expected);
    QFETCH(QString, afterDeletion);

    KSLCache cache(c_categories);
    // Rows without an earlier text hit a cache that holds nothing yet, which applies a text while
    // reading it; the other rows update a tree that already exists.
    if (!before.isEmpty())
        apply(cache, "1\n[STATE]\n" + before);
    apply(cache, "2\n[STATE]\n" + state);
    QCOMPARE(dump(cache), "id 2\n" + expected);
    std::vector<QString> ofType;
    const QString type = cache.getObjectType(deleted);
    cache.getObjectPathsByType(type, ofType);
    // Two objects that merged must not leave the path twice in the list of their type.
    QCOMPARE(int(std::count(ofType.begin(), ofType.end(), deleted)), 1);

    apply(cache, "3\n[DEL OBJS]\n" + deleted);
    QCOMPARE(dump(cache), "id 3\n" + afterDeletion);
    QVERIFY(!cache.doesObjectExist(deleted));
    apply(cache, "4\n[DEL OBJS]\n" + deleted); // nothing is left at that path
    QCOMPARE(dump(cache), "id 4\n" + afterDeletion);
}

void tst_KSLCache::malformedTextLeavesTheCacheUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bad flag after a RESET")
        << "13\n[RESET]\n[STATE]\nA:a\nx=SQ;1\nEND" << "line 5: the second flag";
    QTest::newRow("unbalanced END after deletions")
        << "13\n[DEL OBJS]\n/A:a\n[STATE]\nEND" << "line 5: END without an open object";
    QTest::newRow("unknown section after state") << "13\n[STATE]\nN:n\nEND\n[MOVE]" << "line 5: unknown section";
    QTest::newRow("id not a number") << "thirteen\n[RESET]" << "line 1:";
}

void tst_KSLCache::malformedTextLeavesTheCacheUnchanged()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    KSLCache cache(c_categories);
    apply(cache, c_example);
    const QString before = dump(cache);
    QString error;
    QVERIFY(!cache.update(text, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(dump(cache), before);
    QVERIFY(!cache.update(text)); // without a place for the reason
    QCOMPARE(dump(cache), before);
}

void tst_KSLCache::malformedFirstTextLeavesTheCacheEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString objects = "A:a\nx=SX;1\nB:b\ny=SX;2\nEND\nEND\n";
    QTest::newRow("bad flag after objects") << "13\n[STATE]\n" + objects + "C:c\nz=SQ;1\nEND" << "line 10: the second flag";
    QTest::newRow("objects left open at the end") << "13\n[STATE]\n" + objects + "C:c" << "line 9: objects are left open";
    QTest::newRow("unknown section after state and deletions")
        << "13\n[STATE]\n" + objects + "[DEL OBJS]\n/A:a/B:b\n[MOVE]" << "line 11: unknown section";
    QTest::newRow("END without an open object after a reset") << "13\n[RESET]\n[STATE]\nr=SX;1\nEND" << "line 5: END";
}

// A cache that holds nothing yet applies a text as it reads it: a malformed
// one must leave it as empty as it was.
void tst_KSLCache::malformedFirstTextLeavesTheCacheEmpty()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    KSLCache cache(c_categories);
    apply(cache, "7\n[STATE]\nA:a\nx=SX;1\nEND\n[DEL OBJS]\n/A:a"); // empty again, but for the id
    const QString before = dump(cache);
    QString error;
    QVERIFY(!cache.update(text, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(dump(cache), before);
    // The dump walks from parent to child and never asks for a type or category, so entries left
    // behind in those lists have to be looked for separately.
    QVERIFY(pathsByType(cache, "A").empty());
    QVERIFY(pathsByCategory(cache, "Geometry").empty());
    apply(cache, "14\n[STATE]\nB:b\nq=SX;9\nEND"); // and takes the next text
    QCOMPARE(dump(cache), QStringLiteral("id 14\n[] ROOT ROOT\n[/B:b] B b\n  q=12;9\n"));
}

void tst_KSLCache::agreesWithAPlainModelOverRandomUpdates_data()
{
    QTest::addColumn<bool>("slashes");
    QTest::newRow("plain names") << false;
    QTest::newRow("types and names holding a slash") << true;
}

// Also: every object whose children differ after an update from before it
// is among those the cache names as having new children, whenever it knows
// them, which it does after every update but a reset while no type or name
// holds a "/".
void tst_KSLCache::agreesWithAPlainModelOverRandomUpdates()
{
    QFETCH(bool, slashes);
    // A snapshot of all child lists, needed because next() changes the model in place. It scans
    // the whole model once for each object, which suits only small trees.
    const auto childrenOfEach = [](const ModelCache& model) {
        std::map<QString, std::vector<QString>> children;
        for (const auto& [path, object] : model.objects)
            children[path] = model.childrenOf(path);
        return children;
    };
    // Twelve seeds of 60 updates each, with all queries compared after each update, so an index
    // that goes wrong is caught at the update that spoiled it.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        KSLCache cache(c_categories);
        ModelCache model;
        RandomUpdates updates(seed, slashes);
        std::vector<QString> named;
        QVERIFY(!cache.takeObjectsWithNewChildren(named)); // the first fill: not known
        for (int id = 1; id <= 60; ++id) {
            // Must be taken before next(), which has already moved the model on when it returns
            // the text.
            const std::map<QString, std::vector<QString>> before = childrenOfEach(model);
            const QString text = updates.next(model, id);
            QString error;
            QVERIFY2(cache.update(text, &error), qPrintable(error + "\n" + text));
            compareWithModel(cache, model);
            named.clear();
            const bool known = cache.takeObjectsWithNewChildren(named);
            if (!slashes)
                QCOMPARE(known, !text.contains("[RESET]"));
            for (const auto& [path, children] : childrenOfEach(model)) {
                const auto old = before.find(path);
                // An object that was not there before counts as changed if it has children now.
                // Deleted objects are not looked at, since the loop runs over the model after the
                // update.
                const bool changed = old == before.end() ? !children.empty() : old->second != children;
                // The check goes one way: a changed object must be named, but the cache may also
                // name objects whose children stayed the same.
                if (known && changed)
                    QVERIFY2(std::find(named.begin(), named.end(), path) != named.end(), qPrintable(path));
            }
            // Stops at the first update that fails and prints its seed and text, because a
            // mismatch found in compareWithModel() does not end this test by itself.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("seed %1, update:\n%2").arg(seed).arg(text)));
        }
    }
}

// Trees of many megabytes, whose memory comes in large blocks and large
// arrays: an object named again after its later siblings is the same object,
// one that sorts before them is new, and a reset leaves the small tree alone
// before the large one comes back.
void tst_KSLCache::largeTreesFillEmptyAndFillAgain()
{
    constexpr int parts = 20000;
    // The number is padded to five digits, p00000 to p19999, so that path order and numeric order
    // agree.
    const auto partPath = [](int i) { return QStringLiteral("/PART:p%1").arg(i, 5, 10, QLatin1Char('0')); };
    QString state = QStringLiteral("\n[STATE]");
    for (int i = 0; i < parts; ++i)
        state += QStringLiteral("\nPART:p%1\nx=SX;%2\nVECTOR:v\nEND\nEND").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    // The first addition gives p00005 a second parameter long after its siblings were read; the
    // second adds a part that sorts ahead of all others although it comes last. Only the second
    // one raises the number of children, to 20001.
    const QString large = state + QStringLiteral("\nPART:p00005\ny=SX;again\nEND\nPART:a\nEND");

    KSLCache cache(c_categories);
    for (int round = 0; round < 2; ++round) {
        // Each round uses three ids in a row: 1, 2, 3 and then 4, 5, 6.
        apply(cache, QString::number(3 * round + 1) + large);
        std::vector<QString> children;
        cache.getChildObjectPaths(QString(), children);
        QCOMPARE(int(children.size()), parts + 1);
        QCOMPARE(children.front(), QStringLiteral("/PART:a"));
        QCOMPARE(children.back(), partPath(parts - 1));
        QVERIFY(std::is_sorted(children.begin(), children.end()));
        QCOMPARE(int(pathsByType(cache, "VECTOR").size()), parts);
        ParamMap again;
        cache.getParameters(partPath(5), Status{3, 3}, again);
        QCOMPARE(again, (ParamMap{{"x", "5"}, {"y", "again"}}));
        QVERIFY(cache.doesObjectExist(partPath(parts / 2) + "/VECTOR:v"));
        QCOMPARE(cache.getParamValue(partPath(parts - 1), "x"), QString::number(parts - 1));

        apply(cache, QString::number(3 * round + 2) + "\n[RESET]\n[STATE]\nA:a\nx=SX;1\nEND");
        QCOMPARE(dump(cache), QStringLiteral("id %1\n[] ROOT ROOT\n[/A:a] A a\n  x=12;1\n").arg(3 * round + 2));
        // A reset without any state leaves the root alone, and the second round has to fill the
        // tree again from there.
        apply(cache, QString::number(3 * round + 3) + "\n[RESET]");
    }
}

// Many objects whose paths meet, over the large blocks of a large tree: each
// part's vector is also named by a part whose name holds its "/", before or
// after it, in a first text and in a later one.
void tst_KSLCache::largeTreesWhosePathsMeetThroughASlash()
{
    constexpr int parts = 20000;
    const auto part = [](int i) { return QStringLiteral("PART:p%1").arg(i, 5, 10, QLatin1Char('0')); };
    QString nested;
    QString slashed;
    for (int i = 0; i < parts; ++i) {
        nested += QStringLiteral("\n%1\nx=SX;%2\nVECTOR:v\ny=SX;%2\nEND\nEND").arg(part(i)).arg(i);
        // Opens a part whose whole name is "p00000/VECTOR:v", with its number in place of the
        // zeros. Its path is the one the nested text gives to that part's vector.
        slashed += QStringLiteral("\n%1/VECTOR:v\nz=SX;%2\nEND").arg(part(i)).arg(i);
    }

    for (const bool nestedFirst : {true, false}) {
        for (const bool firstText : {true, false}) {
            KSLCache cache(c_categories);
            if (!firstText)
                apply(cache, "1\n[STATE]\nC:c\nEND");
            const QString text = nestedFirst ? nested + slashed : slashed + nested;
            apply(cache, "2\n[STATE]" + text);

            std::vector<QString> paths;
            cache.getChildObjectPaths(QString(), paths);
            // With the nested text first, the slashed lines find existing vectors and add nothing
            // below the root. The other way round they become children of the root themselves,
            // next to the plain parts, which makes 40000. The object C:c of an earlier text adds
            // one.
            QCOMPARE(int(paths.size()), (nestedFirst ? parts : 2 * parts) + (firstText ? 0 : 1));
            QCOMPARE(int(pathsByType(cache, "VECTOR").size()), nestedFirst ? parts : 0);
            QCOMPARE(int(pathsByType(cache, "PART").size()), nestedFirst ? parts : 2 * parts);
            for (const int i : {0, parts / 2, parts - 1}) {
                const QString vector = "/" + part(i) + "/VECTOR:v";
                // The y comes from the nested text and the z from the slashed one. Both must sit
                // on the same object, whichever text came first.
                QCOMPARE(cache.getParamValue(vector, "y"), QString::number(i));
                QCOMPARE(cache.getParamValue(vector, "z"), QString::number(i));
                cache.getChildObjectPaths("/" + part(i), paths);
                // When the slashed text came first, the vector's path belongs to a child of the
                // root, so the part itself has no child.
                QCOMPARE(int(paths.size()), nestedFirst ? 1 : 0);
            }
            paths.clear();
            cache.getObjectPathsByName("v", paths);
            // The name also stays the first one: an object made by the slashed line is called
            // "p00000/VECTOR:v" or the like and is not found under "v".
            QCOMPARE(int(paths.size()), nestedFirst ? parts : 0);
            QVERIFY(std::is_sorted(paths.begin(), paths.end()));
        }
    }
}

// Qt's generated code for the test class is included below because the class is defined in this
// source file and not in a header.
ZEL_TEST_GUILESS_MAIN(tst_KSLCache)
#include "tst_KSLCache.moc"
