/*
 * Keeps an engine model and an object cache side by side and compares them as text. A seeded
 * generator draws commands that partly depend on the model's current tree; the model applies and
 * commits them, and the cache then takes in the changes made since the id it last reported. Both
 * trees are dumped in one format, so that a plain string comparison finds a missing object, a
 * stale value or a wrong flag. The order matters: the cache is asked for its id before each
 * update, and the dumps are taken after it.
 */
#include "TestMain.h"

// The engine's answers to "CHNG" fed to the library's object cache after
// random sequences of commands written by the library's command writer: the
// cache must end up holding exactly the engine's tree.
#include "EngineModel.h"
#include "UpdateTextWriter.h"
#include "engine/KSLCommandWriter.h"

#include <zel/KSLCommandState.h>

#include <zel/KSLCache.h>

#include <QRandomGenerator>
#include <QtTest>

using namespace zel::engine;

namespace {

// Flags as the update text writes them, for comparing parameters.
QString statusText(bool set, bool external)
{
    return QString(set ? "S" : "N") + (external ? "X" : "I");
}

// A state outside 1 and 2 becomes "?", which the engine's overload never writes, so it shows up as
// a difference in the dumps.
QString statusText(KSLQueryInterface::ParamStatus s)
{
    return QString(s.setState == 1 ? "S" : s.setState == 2 ? "N" : "?") + (s.kind == 2 ? "X" : s.kind == 1 ? "I" : "?");
}

// "path: name=FLAGS;value ..." per object, in path order.
QString dumpEngine(const EngineTree& tree)
{
    QStringList lines;
    for (const auto& [path, object] : tree.objectsByPath()) {
        QString line = path + ':';
        for (const auto& [name, p] : object->params)
            line += ' ' + name + '=' + statusText(p.set, p.external) + ';' + p.value;
        lines << line;
    }
    return lines.join('\n');
}

// Adds the path itself before its children, so a call with the empty path lists the root too,
// which the engine's dump also has.
void collectPaths(const KSLCache& cache, const QString& path, QStringList& out)
{
    out << path;
    std::vector<QString> children;
    cache.getChildObjectPaths(path, children);
    for (const QString& child : children)
        collectPaths(cache, child, out);
}

QString dumpCache(KSLCache& cache)
{
    QStringList paths;
    collectPaths(cache, QString(), paths);
    // The walk follows the order in which the cache lists children; sorting lines the objects up
    // with the engine's dump.
    paths.sort();
    QStringList lines;
    for (const QString& path : paths) {
        QString line = path + ':';
        ParamMap params;
        cache.getParameters(path, {3, 3}, params);
        for (const auto& [name, value] : params)
            line += ' ' + name + '=' + statusText(cache.getParamStatus(path, name)) + ';' + value;
        lines << line;
    }
    return lines.join('\n');
}

// Random commands over a small vocabulary, so that objects and parameters
// are met again, replaced and deleted.
class CommandGenerator
{
public:
    explicit CommandGenerator(quint32 seed) : m_random(seed) {}

    // Of six equally likely draws, one deletes, one prints and four write a state. A delete on a
    // tree without objects turns into a print.
    QString next(const EngineTree& tree)
    {
        switch (m_random.bounded(6)) {
        case 0:
            return deleteSomething(tree);
        case 1:
            return ">print\n";
        default:
            return KSLCommandWriter::commandText(*zel::KSLCommandState::make(state(), deletedParams(tree)));
        }
    }

private:
    // The list must not be empty; callers that pass paths from the tree check this first.
    template<typename T>
    const T& pick(const QList<T>& list) { return list[int(m_random.bounded(list.size()))]; }

    QString randomPath()
    {
        static const QStringList elements{"A:a", "A:b", "B:B", "UNIT SYSTEM", "C:c 1", "VECTOR:v"};
        QString path;
        const int depth = 1 + int(m_random.bounded(3));
        for (int i = 0; i < depth; ++i)
            path += '/' + pick(elements);
        return path;
    }

    ParamCollection state()
    {
        static const QStringList names{"x", "y", "Line Width", "Length", "Id"};
        // For the dumps to agree, separators, outer blanks, an empty value and non-ASCII letters
        // must all survive the update text.
        static const QStringList values{"1", "", "a=b", "t:1;2", "Größe", "  padded  ", "[x]", "END"};
        ParamCollection collection;
        const int entries = 1 + int(m_random.bounded(3));
        for (int i = 0; i < entries; ++i) {
            // A path drawn twice gets the same map and gathers more parameters; with a count of 0
            // the object is still named, without parameters.
            ParamMap& map = collection[randomPath()];
            const int count = int(m_random.bounded(3));
            for (int k = 0; k < count; ++k)
                map[pick(names)] = pick(values);
        }
        return collection;
    }

    QStringList existingPaths(const EngineTree& tree)
    {
        QStringList paths;
        for (const auto& entry : tree.objectsByPath()) {
            // The root has the empty path and is left out, so it is never picked for deletion.
            if (!entry.first.isEmpty())
                paths << entry.first;
        }
        return paths;
    }

    QStringList deletedParams(const EngineTree& tree)
    {
        QStringList deleted;
        const QStringList paths = existingPaths(tree);
        if (paths.isEmpty() || m_random.bounded(3) != 0)
            return deleted;
        // The path was just taken from this same tree, so the object is found.
        const EngineObject* object = tree.find(pick(paths));
        for (const auto& entry : object->params) {
            if (m_random.bounded(2) == 0)
                deleted << object->path + '/' + entry.first;
        }
        return deleted;
    }

    QString deleteSomething(const EngineTree& tree)
    {
        const QStringList paths = existingPaths(tree);
        return paths.isEmpty() ? QString(">print\n") : ">delete " + pick(paths) + '\n';
    }

    // All draws come from here: adding or moving one changes the commands a seed gives from that
    // point on.
    QRandomGenerator m_random;
};

} // namespace

class tst_EngineConformance : public QObject
{
    Q_OBJECT

private slots:
    void randomCommands_data();
    void randomCommands();
};

void tst_EngineConformance::randomCommands_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("batch"); // commands between two change requests
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u, change request after each command", seed) << seed << 1;
    // With five commands per request, a parameter can be set and deleted again before the cache
    // asks, so it sees just the net result.
    for (quint32 seed = 100; seed <= 111; ++seed)
        QTest::addRow("seed %u, change request after several commands", seed) << seed << 5;
}

void tst_EngineConformance::randomCommands()
{
    QFETCH(quint32, seed);
    QFETCH(int, batch);
    ModelDefinition definition;
    definition.catalogue["VECTOR"] = {{"Length", "1", false, true}, {"Id", "0", true, false}};
    EngineModel model(definition);
    KSLCache cache({{"variable", {"A", "VECTOR"}}});
    KSLCache fresh({{"variable", {"A", "VECTOR"}}});
    CommandGenerator generator(seed);
    QStringList history;
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < batch; ++i) {
            history << generator.next(model.tree());
            const QStringList errors = model.applyKsl(history.last());
            QVERIFY2(errors.isEmpty(), qPrintable(history.last() + '\n' + errors.join('\n')));
            model.tree().commit();
        }
        // An id that is not a number becomes 0, which asks for the whole tree.
        const QString text = UpdateTextWriter::changesSince(model.tree(), cache.getLastUpdateID().toInt());
        QString error;
        QVERIFY2(cache.update(text, &error), qPrintable(error + "\n--- update text:\n" + text));
        // The next request starts from this id: too high a one would skip changes.
        QCOMPARE(cache.getLastUpdateID(), QString::number(model.tree().lastId()));
        const QString expected = dumpEngine(model.tree());
        const QString seen = dumpCache(cache);
        // Checked before QCOMPARE so that the command history is printed for a mismatch only.
        if (seen != expected) {
            qWarning().noquote() << "commands:\n" << history.join("----\n") << "\nlast update:\n" << text;
            QCOMPARE(seen, expected);
        }
    }
    // A cache that starts late gets the same tree from one full answer.
    QVERIFY(fresh.update(UpdateTextWriter::changesSince(model.tree(), 0)));
    QCOMPARE(dumpCache(fresh), dumpEngine(model.tree()));
}

ZEL_TEST_GUILESS_MAIN(tst_EngineConformance)
#include "tst_EngineConformance.moc"
