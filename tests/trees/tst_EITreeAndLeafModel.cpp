/*
 * Starts a small test engine on a fixed KSL text and checks what the tree read model answers about
 * that engine's objects and parameters. initTestCase builds the chain the tests share: the engine
 * process, the engine API connected to its port, and the model on top of the API. Queries append
 * to the caller's container, so many tests begin with an entry of their own and expect it to stay
 * in front. Tests that count or name the objects of the starting text must come before
 * engineUpdateTellsEveryObserverOnce, which adds d3 and deletes d2. Qt Test runs the private slots
 * in the order they are declared, which keeps this order.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "EventSync.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/TreeModelChange.h>
#include <zel/TreeModelObserver.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// BOUNDARY objects start with the internal parameter Id.
const char* const s_model = "[TYPE BOUNDARY]\n"
                            "Id=SI;7\n"
                            "[KSL]\n"
                            "CASE:c1\n"
                            "  DOMAIN:d1\n"
                            "    BOUNDARY:in\n"
                            "      Visibility = Off\n"
                            "      Labels = a,,b\n"
                            "    END\n"
                            "    BOUNDARY:out\n"
                            "      Note =\n"
                            "    END\n"
                            "  END\n"
                            "  DOMAIN:d2\n"
                            "    Length = 2\n"
                            "    BOUNDARY:w\xc3\xa4nd \xe2\x86\x92 1\n"
                            "    END\n"
                            "  END\n"
                            "END\n"
                            "CHART:ch1\n"
                            "  Visibility = On\n"
                            "END\n"
                            "UNIT SYSTEM:\n"
                            "  System = SI\n"
                            "END\n";

using Paths = std::vector<zel::KSLPath>;
using Names = std::vector<std::string>;

// Keeps order and duplicates, so that a result can be compared with it element by element.
Paths paths(const QStringList& texts)
{
    Paths out;
    for (const QString& text : texts)
        out.emplace_back(text.toStdString());
    return out;
}

// Results are compared as QStringLists because QCOMPARE can then name the first element that
// differs.
QStringList texts(const Paths& paths)
{
    QStringList out;
    for (const zel::KSLPath& path : paths)
        out << QString::fromStdString(path.getFullPath());
    return out;
}

// fromStdString reads the bytes as UTF-8, the encoding toStdString writes.
QStringList texts(const Names& names)
{
    QStringList out;
    for (const std::string& name : names)
        out << QString::fromStdString(name);
    return out;
}

// Records what it is told, and what the model shows at that moment.
class ModelRecorder final : public zel::TreeModelObserver
{
public:
    // Asks the model back from inside the notification. The children seen here show whether the
    // model had already taken over the new tree when it told its observers. A second update would
    // overwrite childrenSeen but lengthen events.
    void onTreeModelUpdate(const zel::TreeAndLeafReadModel* source, const zel::TreeModelChange&) override
    {
        events << QStringLiteral("update");
        sources.push_back(source);
        Paths children;
        source->getChildObjectPaths(zel::KSLPath("/CASE:c1"), children);
        childrenSeen = texts(children);
    }
    // Keeps the address for comparison only and asks the model nothing, since it is being
    // destroyed.
    void onTreeModelDestroyed(const zel::TreeAndLeafReadModel* source) override
    {
        events << QStringLiteral("destroyed");
        sources.push_back(source);
    }
    QStringList events;
    std::vector<const zel::TreeAndLeafReadModel*> sources;
    QStringList childrenSeen;
};

} // namespace

// One stand-in engine and engine API for the whole program (one per process);
// the last test changes the engine's tree.
class tst_EITreeAndLeafModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createdNamedAndCastable();
    void childObjectPaths_data();
    void childObjectPaths();
    void childrenAgreeWithTheDescendantsQuery();
    void childrenByType();
    void objects();
    void parameters_data();
    void parameters();
    void parameterNamesLeaveOutEmptyValues();
    void valueAsListAppendsEveryPiece();
    void pathConversionCopies();
    void engineUpdateTellsEveryObserverOnce();
    void lastHandleDestroysTheModel();

private:
    // Members are destroyed in reverse order: first the model handle, then the API the model reads
    // from, and the engine process last.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> m_model;
};

// If a check fails here, Qt Test runs none of the test functions, so they can rely on all three
// members being set.
void tst_EITreeAndLeafModel::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
    m_model = zel::EITreeAndLeafModel::create(m_api->engine);
    QVERIFY(m_model);
}

void tst_EITreeAndLeafModel::createdNamedAndCastable()
{
    QCOMPARE(m_model->objectName(), QStringLiteral("EI Tree and leaf model"));
    QCOMPARE(m_model->parent(), nullptr);
    // The conversion to the base comes before the cast to void*, because a base subobject may lie
    // at another address than the whole object. qt_metacast has to return the address of that
    // base.
    zel::TreeAndLeafReadModel* base = m_model.get();
    QCOMPARE(m_model->qt_metacast("TreeAndLeafReadModel"), static_cast<void*>(base));
}

// Each row gives an object and the children expected below it, in the order of the engine's text.
// A leaf and an absent object both give an empty list.
void tst_EITreeAndLeafModel::childObjectPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("children");

    QTest::newRow("the root, singleton included") << "/" << QStringList{"/CASE:c1", "/CHART:ch1", "/UNIT SYSTEM"};
    QTest::newRow("direct children, not grandchildren") << "/CASE:c1"
                                                        << QStringList{"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d2"};
    QTest::newRow("a deeper level") << "/CASE:c1/DOMAIN:d1"
                                    << QStringList{"/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"};
    QTest::newRow("a name beyond ASCII") << "/CASE:c1/DOMAIN:d2"
                                         << QStringList{QString::fromUtf8("/CASE:c1/DOMAIN:d2/BOUNDARY:w\xc3\xa4nd \xe2\x86\x92 1")};
    QTest::newRow("a leaf object") << "/CHART:ch1" << QStringList{};
    QTest::newRow("an absent object") << "/CASE:none" << QStringList{};
}

void tst_EITreeAndLeafModel::childObjectPaths()
{
    QFETCH(QString, path);
    QFETCH(QStringList, children);
    // The entry already in the list shows that the query appends and does not clear.
    Paths out = paths({"/KEPT:k"});
    m_model->getChildObjectPaths(zel::KSLPath(path.toStdString()), out);
    QCOMPARE(texts(out), QStringList{"/KEPT:k"} + children);
    QCOMPARE(m_model->hasChildObjects(zel::KSLPath(path.toStdString())), !children.isEmpty());
    // Starts at 1 to step over the kept entry. In a row without children the list has size 1 and
    // the loop does not run.
    for (std::size_t i = 1; i < out.size(); ++i) // each a path of its own, not just a text
        QCOMPARE(out[i].getParentObject(), zel::KSLPath(path.toStdString()));

    // The same children by their last components, each with whether it has children of its own.
    const zel::KSLPath parent(path.toStdString());
    std::vector<zel::TreeAndLeafReadModel::ChildObject> objects;
    // True is expected in every row, also for the leaf and the absent object, so the lack of
    // children shows in the empty list and not in the result.
    QVERIFY(m_model->getChildObjects(parent, objects));
    QCOMPARE(int(objects.size()), children.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Index i of objects belongs to index i + 1 of out, whose first place is taken by the kept
        // entry. Joining parent and component must give the full path again.
        QCOMPARE(zel::KSLPath(parent, objects[i].component), out[i + 1]);
        QCOMPARE(objects[i].hasChildren, m_model->hasChildObjects(out[i + 1]));
    }
}

// Every object's children are its descendants whose parent it is, in the same order.
void tst_EITreeAndLeafModel::childrenAgreeWithTheDescendantsQuery()
{
    const std::vector<QString> all = m_api->engine->getObjectsByParent(QString());
    // One case, two domains, three boundaries, one chart and the unit system make 8.
    QCOMPARE(int(all.size()), 8);
    std::vector<QString> parents{QString()};
    parents.insert(parents.end(), all.begin(), all.end());
    for (const QString& parent : parents) {
        const zel::KSLPath parentPath(parent.toStdString());
        QStringList filtered;
        // The engine's query also returns deeper levels. For /CASE:c1 it covers both domains and
        // their three boundaries, and the parent test leaves the two domains.
        for (const QString& descendant : m_api->engine->getObjectsByParent(parent))
            if (zel::KSLPath(descendant.toStdString()).getParentObject() == parentPath)
                filtered << descendant;
        Paths children;
        m_model->getChildObjectPaths(parentPath, children);
        QCOMPARE(texts(children), filtered);
    }
}

// The two queries differ in what they append: the last name alone, such as "in", or the whole path
// of the child.
void tst_EITreeAndLeafModel::childrenByType()
{
    const zel::KSLPath domain("/CASE:c1/DOMAIN:d1");
    Names names{"kept"};
    m_model->getChildObjectNamesByType(domain, "BOUNDARY", names);
    QCOMPARE(texts(names), (QStringList{"kept", "in", "out"}));
    Paths out = paths({"/KEPT:k"});
    m_model->getChildObjectPathsByType(domain, "BOUNDARY", out);
    QCOMPARE(texts(out), (QStringList{"/KEPT:k", "/CASE:c1/DOMAIN:d1/BOUNDARY:in", "/CASE:c1/DOMAIN:d1/BOUNDARY:out"}));

    out.clear();
    m_model->getChildObjectPathsByType(zel::KSLPath("/"), "CHART", out);
    QCOMPARE(texts(out), QStringList{"/CHART:ch1"});
    out.clear();
    m_model->getChildObjectPathsByType(zel::KSLPath("/"), "UNIT SYSTEM", out);
    QCOMPARE(texts(out), QStringList{"/UNIT SYSTEM"});
    // A singleton has a type but no name, so its path ends without a colon and name.
    QVERIFY(out.front().isSingleton());
    names.clear();
    // The type is compared with the children and not with the object asked about: d1 is a DOMAIN
    // itself but has only BOUNDARY children.
    m_model->getChildObjectNamesByType(domain, "DOMAIN", names);
    QVERIFY(names.empty());
}

void tst_EITreeAndLeafModel::objects()
{
    QVERIFY(m_model->hasObject(zel::KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:in")));
    QVERIFY(m_model->hasObject(zel::KSLPath("/UNIT SYSTEM")));
    QVERIFY(!m_model->hasObject(zel::KSLPath("/CASE:c1/DOMAIN:d3")));
    QVERIFY(!m_model->hasObject(zel::KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:in/Visibility"))); // a parameter
}

// The columns has and value are separate because they can disagree: Id gives the value 7 although
// it does not count as a parameter of the object.
void tst_EITreeAndLeafModel::parameters_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("value");

    const QString in = QStringLiteral("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    QTest::newRow("external value") << in << "Visibility" << true << "Off";
    QTest::newRow("internal only: a value, not a parameter") << in << "Id" << false << "7";
    QTest::newRow("empty value counts as absent") << "/CASE:c1/DOMAIN:d1/BOUNDARY:out" << "Note" << false << "";
    QTest::newRow("absent parameter") << in << "Colour" << false << "";
    QTest::newRow("absent object") << "/CASE:c1/DOMAIN:d9" << "Length" << false << "";
    QTest::newRow("of a singleton") << "/UNIT SYSTEM" << "System" << true << "SI";
}

// Both forms: by object and name, and by the parameter's own path.
void tst_EITreeAndLeafModel::parameters()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(bool, has);
    QFETCH(QString, value);
    const zel::KSLPath objectPath(object.toStdString());
    const zel::TreeAndLeafReadModel& model = *m_model; // the read interface, const
    QCOMPARE(model.hasParameter(objectPath, name.toStdString()), has);
    QCOMPARE(QString::fromStdString(model.getParameterValue(objectPath, name.toStdString())), value);

    zel::KSLPath parameterPath = objectPath;
    // The parameter's own path is the object's path with one more component, for which the
    // parameter name serves as both type and name.
    parameterPath.push_back(name.toStdString(), name.toStdString());
    QCOMPARE(model.hasParameter(parameterPath), has);
    QCOMPARE(QString::fromStdString(model.getParameterValue(parameterPath)), value);
}

void tst_EITreeAndLeafModel::parameterNamesLeaveOutEmptyValues()
{
    Names names{"kept"};
    m_model->getParameterNames(zel::KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:in"), names);
    // The text gives Visibility before Labels, so the expected order is not the order of writing.
    QCOMPARE(texts(names), (QStringList{"kept", "Labels", "Visibility"})); // not the internal Id
    names.clear();
    m_model->getParameterNames(zel::KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:out"), names);
    QVERIFY(names.empty());
}

void tst_EITreeAndLeafModel::valueAsListAppendsEveryPiece()
{
    const zel::KSLPath in("/CASE:c1/DOMAIN:d1/BOUNDARY:in");
    Names pieces{"kept"};
    m_model->getParamValueAsList(in, "Labels", pieces);
    // "a,,b" splits at both commas into three pieces, and the empty one between them is kept.
    QCOMPARE(texts(pieces), (QStringList{"kept", "a", "", "b"}));
    pieces = {"kept"};
    m_model->getParamValueAsList(zel::KSLPath("/CASE:c1/DOMAIN:d1/BOUNDARY:in/Labels"), pieces);
    QCOMPARE(texts(pieces), (QStringList{"kept", "a", "", "b"}));
    pieces = {"kept"};
    // An absent parameter adds nothing at all, not even one empty piece.
    m_model->getParamValueAsList(in, "Colour", pieces);
    QCOMPARE(texts(pieces), QStringList{"kept"});
}

void tst_EITreeAndLeafModel::pathConversionCopies()
{
    const Paths none;
    Paths out = paths({"/KEPT:k"});
    // An empty range must leave the output as it was, in both directions.
    m_model->intToExtObjectPaths(none.begin(), none.end(), std::back_inserter(out));
    m_model->extToIntObjectPaths(none.begin(), none.end(), std::back_inserter(out));
    QCOMPARE(texts(out), QStringList{"/KEPT:k"});

    const Paths some = paths({"/CASE:c1", "/UNIT SYSTEM", "/CASE:absent"});
    m_model->intToExtObjectPaths(some.begin(), some.end(), std::back_inserter(out));
    // Leaving out the first path shows that the range given is respected: 1 kept, 3 from the first
    // call and 2 from this one make 6. /CASE:absent comes through too, so the conversion does not
    // depend on the object being in the tree.
    m_model->extToIntObjectPaths(some.begin() + 1, some.end(), std::back_inserter(out));
    QCOMPARE(texts(out), (QStringList{"/KEPT:k", "/CASE:c1", "/UNIT SYSTEM", "/CASE:absent", "/UNIT SYSTEM",
                                      "/CASE:absent"}));
}

// Two commands sent together complete as one series: one notification each,
// after the cache has followed both.
void tst_EITreeAndLeafModel::engineUpdateTellsEveryObserverOnce()
{
    ModelRecorder first, second, detached;
    m_model->attach(&first);
    m_model->attach(&second);
    m_model->attach(&detached);
    m_model->detach(&detached);
    // The spy is set up before the commands go out, so that the signal cannot come before anyone
    // listens.
    QSignalSpy updates(m_api->engine, &RemoteEngineInterface::updateObjectLists);

    m_api->engine->sendKSL(QStringLiteral("CASE:c1\n  DOMAIN:d3\n    Length = 1\n  END\nEND\n"));
    m_api->engine->sendKSL(QStringLiteral("> delete /CASE:c1/DOMAIN:d2\n"));
    QVERIFY(updates.wait(5000));
    // Lets a second notification that is still queued arrive before the counts are taken.
    flushPostedEvents();
    QCOMPARE(updates.count(), 1);
    for (const ModelRecorder* observer : {&first, &second}) {
        QCOMPARE(observer->events, QStringList{"update"});
        QCOMPARE(observer->sources.front(), static_cast<const zel::TreeAndLeafReadModel*>(m_model.get()));
        // The new d3 is there and the deleted d2 is gone in the same single notification, so it
        // came after both commands.
        QCOMPARE(observer->childrenSeen, (QStringList{"/CASE:c1/DOMAIN:d1", "/CASE:c1/DOMAIN:d3"}));
    }
    QVERIFY(detached.events.isEmpty());
    // The recorders are locals and the model lives on. Left attached, they would be called after
    // their destruction.
    m_model->detach(&first);
    m_model->detach(&second);
}

void tst_EITreeAndLeafModel::lastHandleDestroysTheModel()
{
    // Declared before the handles, so it is destroyed after them and can still be told when a
    // failed check leaves the test early.
    ModelRecorder observer;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> model = zel::EITreeAndLeafModel::create(m_api->engine);
    // Taken now because the handle is emptied below; afterwards the address is only compared and
    // never followed.
    const zel::TreeAndLeafReadModel* address = model.get();
    model->attach(&observer);
    // A handle to the const base type shares the count with the handle to the full type, which
    // makes 2.
    zel::refcnt_ptr<const zel::TreeAndLeafReadModel> reader = model;
    QCOMPARE(model.use_count(), 2L);
    model = nullptr;
    QVERIFY(observer.events.isEmpty());
    // The second handle was the last one, so the model goes during this assignment and the
    // observer hears of it before the next line.
    reader = nullptr;
    QCOMPARE(observer.events, QStringList{"destroyed"});
    QCOMPARE(observer.sources.front(), address);
}

ZEL_TEST_MAIN(tst_EITreeAndLeafModel)
#include "tst_EITreeAndLeafModel.moc"
