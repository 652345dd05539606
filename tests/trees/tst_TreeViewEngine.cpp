/*
 * Starts one engine process on a small model, connects a client API to its port and checks that
 * KSL text sent through that API shows up in a TreeView's top-level rows and check boxes. Qt Test
 * runs initTestCase first, and the test method relies on the two members it fills.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "EventSync.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/TreeView.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const char* const s_model = "[KSL]\n"
                            "CASE:c1\n"
                            "  DOMAIN:d1\n"
                            "    BOUNDARY:in\n"
                            "      Visibility = Off\n"
                            "    END\n"
                            "  END\n"
                            "END\n"
                            "CHART:ch1\n"
                            "  Visibility = On\n"
                            "END\n";

// Lists the top level only, in row order, so DOMAIN:d1 below the case does not appear. The cast
// needs every top-level item to be a KSLTreeItem.
QStringList topLevel(const zel::KSLObjectTree* tree)
{
    QStringList paths;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        paths << static_cast<zel::KSLTreeItem*>(tree->topLevelItem(i))->getPath();
    return paths;
}

} // namespace

// The view over the engine's tree model, against the stand-in engine (one
// engine API per process).
class tst_TreeViewEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void engineCommandsChangeTheTree();

private:
    // Declared before m_api so that it is destroyed after it: the process outlives the API
    // connected to its port.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_TreeViewEngine::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    // A failure returns before m_api is built, and Qt Test then skips the test method that would
    // dereference it.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

void tst_TreeViewEngine::engineCommandsChangeTheTree()
{
    // The spy exists before the command is sent, so the update it causes cannot be missed.
    QSignalSpy updates(m_api->engine, &RemoteEngineInterface::updateObjectLists);
    m_api->engine->sendKSL(QStringLiteral("CHART:warm\nEND\n")); // fills the cache
    QVERIFY(updates.wait(5000));

    TreeView view(zel::EITreeAndLeafModel::create(m_api->engine));
    view.resize(300, 300);
    view.show();
    QVERIFY(zel::test::waitForWindowExposed(&view));
    auto* tree = view.findChild<zel::KSLObjectTree*>();
    QCOMPARE(topLevel(tree), (QStringList{"/CASE:c1", "/CHART:ch1", "/CHART:warm"}));
    tree->viewport()->repaint();
    QCOMPARE(tree->find("/CHART:ch1", true)->checkState(0), Qt::Checked);

    m_api->engine->sendKSL(QStringLiteral("CHART:ch2\nEND\n"));
    m_api->engine->sendKSL(QStringLiteral("> delete /CHART:warm\n"));
    m_api->engine->sendKSL(QStringLiteral("CHART:ch1\n  Visibility = Off\nEND\n"));
    // Replies arrive while events run, so this polls. From c1, ch1, warm, one command adds ch2,
    // one takes warm, and the last changes only a parameter of ch1, leaving three rows.
    QTRY_COMPARE(topLevel(tree), (QStringList{"/CASE:c1", "/CHART:ch1", "/CHART:ch2"}));
    flushPostedEvents();
    tree->viewport()->repaint();
    QCOMPARE(tree->find("/CHART:ch1", true)->checkState(0), Qt::Unchecked);
}

ZEL_TEST_MAIN(tst_TreeViewEngine)
#include "tst_TreeViewEngine.moc"
