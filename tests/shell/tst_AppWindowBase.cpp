/*
 * Drives a main window directly, through MainWindowServices and through MessageHandler, and checks
 * what reaches its status bar, title, progress widget and pick handler. Only one window may be
 * registered at a time, so a test that needs one makes it a local, and its destruction clears the
 * registration for the next test. Paths that end the process run in a child, where the parent
 * checks the message. The store made in initTestCase lives on through all tests and provides the
 * application name seen in the titles.
 */
#include "TestMain.h"

#include <zel/AppWindowBase.h>
#include <zel/ConfigStoreBase.h>
#include <zel/MainWindowServices.h>
#include <zel/MessageHandler.h>
#include <zel/PickHandlerIF.h>
#include <zel/ProgressWgt.h>

#include <QtTest>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ChildRun.h"
#include "TestApplication.h"

namespace {

// Provides the "App" in the expected title "Case1 - App".
class NamedStore : public TestStore
{
public:
    QString getAppName() override { return QStringLiteral("App"); }
};

// Counts interrupts, so that a signal connected twice shows as 2 instead of 1.
class InterruptibleWindow : public TestWindow
{
public:
    void interruptOperation() override { ++interrupts; }

    int interrupts = 0;
};

// Records the point-picking requests and stops it receives; the other overrides do nothing. The
// destructor reports through a pointer, because the handler itself is gone by the time the test
// wants to know, so the counter must outlive the handler.
class CountingPickHandler : public PickHandlerIF
{
public:
    explicit CountingPickHandler(int* destroyed) : m_destroyed(destroyed) {}
    ~CountingPickHandler() override { ++*m_destroyed; }
    void setPickingActive(bool) override {}
    bool isPickingActive() const override { return false; }
    void notifyPointPicking(ParamWgt* requester, bool on) override { calls << qMakePair(requester, on); }
    void stopPickNotification() override { ++stops; }
    void notifyObjectPicking(ParamWgt*, bool) override {}
    void stopObjectPickNotification() override {}
    void setPickTolerance(int) override {}
    void clearPickHighlight() override {}

    QList<QPair<ParamWgt*, bool>> calls;
    int stops = 0;

private:
    int* m_destroyed;
};

} // namespace

class tst_AppWindowBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void secondWindowEndsTheProcess();
    void noWindowIsAnAssertion();
    void destroyedWindowIsForgotten();
    void windowServesTheLowerAreasWhileItExists();

    void centralLayoutAndIconSize();
    void progressIsCreatedOnDemand();
    void externalStatusBarTakesTheProgress();
    void interruptButtonConnectsOnce();
    void titlePrefixIsRestoredAfterOutsideChanges();
    void titleWithoutPrefixMayChange();
    void pickingGoesToTheOwnedHandler();
    void ancestorsByNameAndExactType();
    void busyActionsShowTextAndBalanceCursors();
    void busyActionWithoutWindowOnlyChangesTheCursor();

private:
    NamedStore* m_store = nullptr;
};

void tst_AppWindowBase::initTestCase()
{
    // A child run goes without the store, and m_store stays null there.
    if (ChildRun::isChild())
        return;
    m_store = new NamedStore;
}

void tst_AppWindowBase::secondWindowEndsTheProcess()
{
    // The second constructor is expected to end the process with status 255, which would take the
    // whole test program with it if it ran here.
    ZEL_VERIFY_CHILD_DIES(
        {
            TestWindow first;
            TestWindow second;
        },
        "GUI: FATAL: AppWindowBase could not register Instance,instance already exists.\n", 255);
}

void tst_AppWindowBase::noWindowIsAnAssertion()
{
    ZEL_VERIFY_CHILD_DIES(AppWindowBase::baseInstance(),
                          "ASSERTION FAILED: s_instance (GuiApplication/src/AppWindowBase:");
}

void tst_AppWindowBase::destroyedWindowIsForgotten()
{
    // The comparison inside the inner block shows that the window was registered. Its destructor
    // then runs at the closing brace, so the last call meets an empty registration and asserts as
    // if no window had ever existed.
    ZEL_VERIFY_CHILD_DIES(
        {
            {
                TestWindow window;
                QCOMPARE(AppWindowBase::baseInstance(), &window);
            }
            AppWindowBase::baseInstance();
        },
        "ASSERTION FAILED: s_instance");
}

void tst_AppWindowBase::windowServesTheLowerAreasWhileItExists()
{
    QCOMPARE(MainWindowServices::instance(), nullptr);
    {
        TestWindow window;
        MainWindowServices* services = MainWindowServices::instance();
        // The cast matters because the services are a base class of the window: the pointers are
        // compared as the same type, after any base offset is applied.
        QCOMPARE(services, static_cast<MainWindowServices*>(&window));

        services->showStatusMessage(QStringLiteral("Reading"), 6000);
        QCOMPARE(window.getStatusBar()->currentMessage(), QStringLiteral("Reading"));
        services->setProgress(30, QStringLiteral("Meshing"));
        // The window is never shown here, so isVisible() would be false in any case; isHidden()
        // tells only whether the widget itself was hidden.
        QVERIFY(!window.progressWidget()->isHidden());
        services->resetProgress();
        QVERIFY(window.progressWidget()->isHidden());
        services->quitApplication();
        QCOMPARE(window.quits, 1);
    }
    // The services pointer must be null again once the window is gone, or callers would reach a
    // dead object.
    QCOMPARE(MainWindowServices::instance(), nullptr);
}

void tst_AppWindowBase::centralLayoutAndIconSize()
{
    TestWindow window;
    QCOMPARE(AppWindowBase::baseInstance(), &window);
    QCOMPARE(window.iconSize(), QSize(16, 16));
    auto* layout = qobject_cast<QVBoxLayout*>(window.centralWidget()->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(3, 3, 3, 3));
}

void tst_AppWindowBase::progressIsCreatedOnDemand()
{
    TestWindow window;
    window.show();
    // Resetting must not create the widget as a side effect; only setProgress() below does.
    window.resetProgress(); // nothing to reset yet
    QVERIFY(!window.progressWidget());

    window.setProgress(40, QStringLiteral("Solving"));
    QVERIFY(window.progressWidget());
    QVERIFY(!window.progressWidget()->isHidden());
    QCOMPARE(window.progressWidget()->parentWidget(), window.statusBar());

    window.resetBusy();
    QVERIFY(window.progressWidget()->isHidden());
    window.setBusy(QStringLiteral("Loading"));
    QVERIFY(!window.progressWidget()->isHidden());
    // Busy display and progress share one widget, so resetProgress() also ends what setBusy()
    // began.
    window.resetProgress();
    QVERIFY(window.progressWidget()->isHidden());
}

void tst_AppWindowBase::externalStatusBarTakesTheProgress()
{
    TestWindow window;
    // Null selects no external bar, and the window's own one stays in use.
    window.setExternalStatusBar(nullptr);
    QCOMPARE(window.getStatusBar(), window.statusBar());

    // Created before the switch, so the existing widget has to move from the window's bar to the
    // external one.
    window.createProgressBar();
    // Declared after the window and so destroyed before it, together with the progress widget,
    // which is its child by then.
    QStatusBar external;
    window.setExternalStatusBar(&external);
    QCOMPARE(window.getStatusBar(), &external);
    QCOMPARE(window.progressWidget()->parentWidget(), &external);
    QVERIFY(window.statusBar()->isHidden());
}

void tst_AppWindowBase::interruptButtonConnectsOnce()
{
    InterruptibleWindow window;
    // Without a progress widget there is no button to enable, and the returned name is empty.
    QCOMPARE(window.enableInterruptButton(), QString());

    window.createProgressBar();
    const QString name = window.enableInterruptButton();
    QVERIFY(!name.isEmpty());
    // The repeated call returns the same name but must not connect again: one signal below has to
    // give one interrupt.
    QCOMPARE(window.enableInterruptButton(), name);
    emit window.progressWidget()->interruptRequested();
    QCOMPARE(window.interrupts, 1);
}

void tst_AppWindowBase::titlePrefixIsRestoredAfterOutsideChanges()
{
    TestWindow window;
    window.show();
    window.setWindowTitlePrefix("Case1");
    QCOMPARE(window.windowTitle(), QStringLiteral("Case1 - App"));

    window.setWindowTitle(QStringLiteral("Something else"));
    // Schedules a repaint; QTRY_COMPARE then runs the event loop until the prefixed title is back.
    window.update();
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Case1 - App"));
}

void tst_AppWindowBase::titleWithoutPrefixMayChange()
{
    TestWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Own title"));
    // The title is expected to stay, so the window first gets a repaint and its pending events,
    // the occasions on which it could have changed it.
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(window.windowTitle(), QStringLiteral("Own title"));
}

void tst_AppWindowBase::pickingGoesToTheOwnedHandler()
{
    // Lives outside the block because the handler's destructor writes to it when the window goes.
    int destroyed = 0;
    {
        TestWindow window;
        window.notifyPointPicking(nullptr, true); // no handler: nothing happens
        auto* handler = new CountingPickHandler(&destroyed);
        window.setPickHandler(handler);
        // The pointer is only recorded and compared, never followed, so any distinct non-null
        // address will do as requester.
        auto* requester = reinterpret_cast<ParamWgt*>(&window);
        window.notifyPointPicking(requester, true);
        window.stopPickNotification();
        QCOMPARE(handler->calls.size(), 1);
        QCOMPARE(handler->calls.first().first, requester);
        QVERIFY(handler->calls.first().second);
        QCOMPARE(handler->stops, 1);
    }
    // The window owns the handler it was given and deletes it exactly once; the handler must not
    // be touched after the block.
    QCOMPARE(destroyed, 1);
}

void tst_AppWindowBase::ancestorsByNameAndExactType()
{
    TestWindow window;
    auto* group = new QWidget(window.centralWidget());
    group->setObjectName(QStringLiteral("group"));
    auto* button = new QToolButton(group);

    QCOMPARE(AppWindowBase::findAncestorByName(button, QStringLiteral("group")), group);
    QCOMPARE(AppWindowBase::findAncestorByName(button, QStringLiteral("missing")), nullptr);
    // The search starts at the widget itself, so the button is its own first match.
    QCOMPARE(AppWindowBase::findAncestorOfType(button, QStringLiteral("QToolButton")), button);
    // Class names are compared exactly: the button is a QWidget by inheritance, yet the search
    // passes it and stops at the plain QWidget above. For the same reason the base class
    // QAbstractButton finds nothing below.
    QCOMPARE(AppWindowBase::findAncestorOfType(button, QStringLiteral("QWidget")), group);
    QCOMPARE(AppWindowBase::findAncestorOfType(button, QStringLiteral("QAbstractButton")), nullptr);
    QCOMPARE(AppWindowBase::findAncestorByName(nullptr, QString()), nullptr);
}

// Override cursors form a stack. Starting and changing an action each count as one level, so after
// the first stopAction() a cursor is still set, and only the second removes it.
void tst_AppWindowBase::busyActionsShowTextAndBalanceCursors()
{
    TestWindow window;
    MessageHandler::instance()->startAction(QStringLiteral("Loading model"));
    QCOMPARE(window.getStatusBar()->currentMessage(), QStringLiteral("Loading model"));
    MessageHandler::instance()->changeAction(QStringLiteral("Meshing"));
    QCOMPARE(window.getStatusBar()->currentMessage(), QStringLiteral("Meshing"));
    QVERIFY(QApplication::overrideCursor());
    MessageHandler::instance()->stopAction();
    QVERIFY(QApplication::overrideCursor());
    MessageHandler::instance()->stopAction();
    QVERIFY(!QApplication::overrideCursor());
}

void tst_AppWindowBase::busyActionWithoutWindowOnlyChangesTheCursor()
{
    // Read directly, because baseInstance() asserts when there is no window.
    QVERIFY(!AppWindowBase::s_instance);
    MessageHandler::instance()->startAction(QStringLiteral("Starting"));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    MessageHandler::instance()->stopAction();
    QVERIFY(!QApplication::overrideCursor());
}

ZEL_TEST_MAIN(tst_AppWindowBase)
#include "tst_AppWindowBase.moc"
