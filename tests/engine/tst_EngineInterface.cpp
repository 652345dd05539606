/*
 * Checks that an engine object registers itself as the current EngineInterface when built and
 * gives up that place when destroyed, and what the base class answers where a subclass overrides
 * nothing. Tests that run in this process share one recording engine, created by whichever asks
 * first and left registered afterwards. Cases that need no engine, fail an assertion or destroy an
 * engine run in a child process.
 */
#include "TestMain.h"

#include <zel/EngineInterface.h>

#include "ChildRun.h"

#include <QtTest>

namespace {

// Records what the engine API submits.
class RecordingEngine : public EngineInterface
{
public:
    void sendKSL(const QString& text) override { sent << text; }
    QStringList sent;
};

// Not registrable: the constructor's check fires before anything else.
class SecondEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
};

// One that comes and goes, in a child process of its own.
class ShortLivedEngine : public EngineInterface
{
public:
    void sendKSL(const QString&) override {}
};

RecordingEngine& engine()
{
    static RecordingEngine* instance = new RecordingEngine; // registered for the whole process
    return *instance;
}

} // namespace

class tst_EngineInterface : public QObject
{
    Q_OBJECT

private slots:
    void instanceBeforeConstructionIsFatal();
    void secondConstructionIsFatal();
    void registerInstanceWhenRegisteredIsFatal();
    void constructionRegistersItself();
    void instanceAfterDestructionIsFatal();
    void nextEngineRegistersOnceTheFirstIsGone();
    void kslSentFlag();
    void defaultsAnswerNothing();
    void setParametersSubmitsToTheRegisteredInstance();
    void notifyIsASignal();
};

void tst_EngineInterface::instanceBeforeConstructionIsFatal()
{
    ZEL_VERIFY_CHILD_DIES(EngineInterface::instance(), "ASSERTION FAILED: s_instance (");
}

void tst_EngineInterface::secondConstructionIsFatal()
{
    // The child registers the shared engine first, so building another trips the check. The "! "
    // in the expected text means an engine was present where none was allowed.
    ZEL_VERIFY_CHILD_DIES(
        {
            engine();
            SecondEngine second;
        },
        "ASSERTION FAILED: ! s_instance (");
}

void tst_EngineInterface::registerInstanceWhenRegisteredIsFatal()
{
    // Evaluating the argument already builds and registers the engine, so the call finds the place
    // taken, even by the same object.
    ZEL_VERIFY_CHILD_DIES(EngineInterface::registerInstance(&engine()), "ASSERTION FAILED: ! s_instance (");
}

void tst_EngineInterface::constructionRegistersItself()
{
    // Naming it here fixes the order: within one QCOMPARE the compiler may evaluate instance()
    // first, which asserts when this test runs alone.
    RecordingEngine& registered = engine(); // built before instance() is asked
    QCOMPARE(EngineInterface::instance(), &registered);
    QCOMPARE(engine().objectName(), QStringLiteral("EngineInterface"));
    QCOMPARE(engine().parent(), nullptr);
    // RecordingEngine has no Q_OBJECT, so the meta object is the one of its base.
    QCOMPARE(engine().metaObject()->className(), "EngineInterface");
}

void tst_EngineInterface::instanceAfterDestructionIsFatal()
{
    ZEL_VERIFY_CHILD_DIES(
        {
            delete new ShortLivedEngine;
            EngineInterface::instance()->sendKSL(QStringLiteral("A:a\nEND\n"));
        },
        "ASSERTION FAILED: s_instance (");
}

void tst_EngineInterface::nextEngineRegistersOnceTheFirstIsGone()
{
    // In this process the shared engine may already be registered, and building another would then
    // fail the assertion.
    ZEL_RUN_IN_CHILD();
    {
        ShortLivedEngine first;
        QCOMPARE(EngineInterface::instance(), &first);
    }
    ShortLivedEngine second;
    QCOMPARE(EngineInterface::instance(), &second);
}

void tst_EngineInterface::kslSentFlag()
{
    QVERIFY(!engine().getKSLSentToEngineFlag());
    engine().setKSLSentToEngineFlag(true);
    QVERIFY(engine().getKSLSentToEngineFlag());
    engine().setKSLSentToEngineFlag(false);
    QVERIFY(!engine().getKSLSentToEngineFlag());
}

void tst_EngineInterface::defaultsAnswerNothing()
{
    EngineInterface& e = engine();
    e.initialize();
    QVERIFY(e.sendQuery("q", false).isEmpty());
    QVERIFY(e.getCategories().empty());
    // Compares addresses: both calls must return a reference to the same empty container.
    QCOMPARE(&e.getTypesByCategory("c"), &e.getCategories());
    QVERIFY(!e.doesObjectExist("/A:a"));
    QVERIFY(!e.categoriesEnabled());
    QVERIFY(!e.isParameterKnown("/A:a", "x"));
    QVERIFY(e.getObjectsByParent("").empty());
    QVERIFY(e.getObjectPathsByType("A").empty());
    QCOMPARE(e.countObjectsByType("A"), 0);
    QCOMPARE(e.countObjectsByTypeAndPath("A", ""), 0);
    QVERIFY(e.getObjectsByCategory("c").empty());
    QVERIFY(e.getParameters("/A:a", EngineInterface::Base, true).empty());
    QVERIFY(e.getObjectParamsByPath("/A:a", EngineInterface::Preferred).empty());
    QVERIFY(e.getObjectParamValueByPath("/A:a", "x").isEmpty());
    QVERIFY(e.getAllowedChildTypes("A").empty());
    QVERIFY(e.checkUpdate("/A:a"));
    QVERIFY(e.getObjectExternalKSL("/A:a").isEmpty());
    // Stricter than isEmpty(): an empty string that is not null fails here.
    QVERIFY(e.getEngineWorkingDirectory().isNull());
    QString hostName = "kept";
    QVERIFY(!e.isKSLParamParameterized("/A:a/x", hostName));
    QCOMPARE(int(EngineInterface::Preferred), 0);
    QCOMPARE(int(EngineInterface::Cache), 1);
    QCOMPARE(int(EngineInterface::Base), 2);
}

void tst_EngineInterface::setParametersSubmitsToTheRegisteredInstance()
{
    engine().sent.clear();
    engine().setParameters({{"/A:a", {{"x", "1"}}}}, {"/A:a/y"}, ">print");
    // One submission carries everything in order: /A:a with x = 1 becomes a block without the
    // leading slash, /A:a/y becomes a delete line that keeps it, and the extra text comes last,
    // with no line feed added.
    QCOMPARE(engine().sent, QStringList{"A:a\n  x = 1\nEND\n> delete /A:a/y\n>print"});
}

void tst_EngineInterface::notifyIsASignal()
{
    QSignalSpy spy(&engine(), &EngineInterface::notify);
    emit engine().notify();
    QCOMPARE(spy.count(), 1);
}

ZEL_TEST_GUILESS_MAIN(tst_EngineInterface)
#include "tst_EngineInterface.moc"
