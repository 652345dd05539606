/*
 * Drives a WorkspaceContainer through its public calls and through simulated mouse clicks on its
 * tabs, close button and tab menus. The Tabs fixture builds a shown container with three pages,
 * and its helpers find the tab widget and close button by object name, so clicks take the same
 * path as a user's. Closing is a request: the container emits closeWorkspaceRequested with the
 * workspace's id, and the tab stays until removeWorkspace hands the page back to the caller. Two
 * small recorders, one for the current-workspace hook and one for handler calls, turn the
 * container's callbacks into string lists that the tests compare as a whole.
 */
#include "CerrCapture.h"
#include "SilentEngine.h"
#include "TestMain.h"

#include <zel/ObjectWorkspace.h>
#include <zel/WorkspaceContainer.h>
#include <zel/WorkspaceEventHandler.h>
#include <zel/WorkspaceTabBar.h>
#include <zel/WorkspaceTabWidget.h>
#include <zel/ZELFontMetrics.h>

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Writes each call, with its workspace's name, to a shared log.
class LoggingHandler : public WorkspaceEventHandler
{
public:
    LoggingHandler(const QString& name, QStringList& log) : m_name(name), m_log(log) {}
    void updateWorkspace() override { m_log << m_name + QStringLiteral(" update"); }
    void readPreferences() override { m_log << m_name + QStringLiteral(" read"); }
    void writePreferences() override { m_log << m_name + QStringLiteral(" write"); }

private:
    QString m_name;
    // A reference, so that several handlers write into one list and the order of calls across them
    // can be compared. The list has to outlive the handlers.
    QStringList& m_log;
};

// Keeps the ids passed to the protected workspaceChange() hook, in order, so that a test can see
// repeated or absent notifications.
class RecordingContainer : public WorkspaceContainer
{
public:
    RecordingContainer() : WorkspaceContainer(nullptr, "container") {}
    QStringList changes;

protected:
    void workspaceChange(const QString& id) override { changes << id; }
};

// A container in a shown window with three pages: "Objects" fixed, "Command Editor" and "Chart" removable.
struct Tabs
{
    // The id and the label of a page are the same text here, so one string serves both for
    // showWorkspace() and for finding the tab. "Objects" is added first and so has index 0,
    // "Command Editor" 1 and "Chart" 2.
    Tabs()
    {
        objects = new QWidget;
        editor = new QWidget;
        chart = new QWidget;
        container.addWorkspace(QStringLiteral("Objects"), objects, nullptr, QStringLiteral("Objects"), false);
        container.addWorkspace(QStringLiteral("Command Editor"), editor, nullptr, QStringLiteral("Command Editor"), true);
        container.addWorkspace(QStringLiteral("Chart"), chart, nullptr, QStringLiteral("Chart"), true);
        container.resize(600, 400);
        container.show();
    }
    WorkspaceTabWidget* tabs() const
    {
        return container.findChild<WorkspaceTabWidget*>(QStringLiteral("Workspace Tabs"));
    }
    QTabBar* bar() const { return tabs()->tabBar(); }
    QToolButton* closeButton() const { return container.findChild<QToolButton*>(QStringLiteral("tab close button")); }
    int indexOf(const QString& text) const
    {
        for (int i = 0; i < bar()->count(); ++i) {
            if (bar()->tabText(i) == text)
                return i;
        }
        return -1;
    }
    // Right-clicks the tab and answers the menu that opens: chooses the entry
    // of that text, or closes it. Returns the menu's texts (none: empty).
    QStringList rightClick(const QString& text, const QString& choice = QString())
    {
        // Shared with the timer's callback, which keeps its own reference, so the list stays valid
        // whichever of the two finishes last.
        auto shown = std::make_shared<QStringList>();
        // Queued before the click, because a menu run with its own event loop keeps the click from
        // returning until the menu closes. The timer then fires inside that loop and answers the
        // menu.
        QTimer::singleShot(0, [shown, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                *shown << action->text();
                // The text has been noted before this comparison, so the result includes the
                // chosen entry but none that come after it. With a choice given, the list is
                // therefore the menu only up to that entry.
                if (action->text() == choice) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return;
                }
            }
            // Reached when no entry matched. An open menu would otherwise keep the click below
            // waiting and cover the window for later clicks.
            menu->close();
        });
        QTest::mouseClick(bar(), Qt::RightButton, Qt::NoModifier, bar()->tabRect(indexOf(text)).center());
        QCoreApplication::processEvents(); // a timer that found no menu has run
        return *shown;
    }

    RecordingContainer container;
    // Plain pointers for comparing with what the container returns. A page taken out with
    // removeWorkspace() is the test's to delete.
    QWidget* objects;
    QWidget* editor;
    QWidget* chart;
};

} // namespace

class tst_WorkspaceContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SilentEngine::ensureRegistered(); }

    // Tries the ways to close "Objects" one after the other: the button is hidden, a right click
    // opens no menu, and removal is refused both by id and by widget. The tab keeps index 0 and no
    // request is emitted.
    void fixedWorkspaceCannotBeClosed()
    {
        Tabs t;
        QVERIFY(zel::test::waitForWindowExposed(&t.container));
        QSignalSpy requests(&t.container, &WorkspaceContainer::closeWorkspaceRequested);
        t.container.showWorkspace(QStringLiteral("Objects"));
        QVERIFY(!t.closeButton()->isVisible());
        QCOMPARE(t.rightClick(QStringLiteral("Objects")), QStringList());
        QCOMPARE(t.container.removeWorkspace(QStringLiteral("Objects")), nullptr);
        QVERIFY(!t.container.removeWorkspace(t.objects));
        // An unknown id gives the same null result as a workspace that may not be removed.
        QCOMPARE(t.container.removeWorkspace(QStringLiteral("Nothing")), nullptr);
        QCOMPARE(t.indexOf(QStringLiteral("Objects")), 0);
        QCOMPARE(requests.count(), 0);
    }

    void removableWorkspaceIsOnlyAskedToClose()
    {
        Tabs t;
        QVERIFY(zel::test::waitForWindowExposed(&t.container));
        QSignalSpy requests(&t.container, &WorkspaceContainer::closeWorkspaceRequested);

        t.container.showWorkspace(QStringLiteral("Chart"));
        // The one close button follows the current tab: it shows for the removable "Chart" and is
        // hidden while the fixed "Objects" is current, as the end of this test checks.
        QVERIFY(t.closeButton()->isVisible());
        QTest::mouseClick(t.closeButton(), Qt::LeftButton);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("Chart"));

        // The menu of a tab that is not current names that tab.
        QCOMPARE(t.rightClick(QStringLiteral("Command Editor"), QStringLiteral("Close Command Editor tab")),
                 QStringList({QStringLiteral("Close Command Editor tab")}));
        QCOMPARE(requests.count(), 2);
        QCOMPARE(requests.at(1).at(0).toString(), QStringLiteral("Command Editor"));
        QCOMPARE(t.bar()->count(), 3); // the application decides

        // Only this call takes the tab away, after two requests that left all three in place. It
        // returns the page itself, while the overload for a widget, used for "Chart" below, only
        // tells whether it removed something.
        QCOMPARE(t.container.removeWorkspace(QStringLiteral("Command Editor")), t.editor);
        QCOMPARE(t.indexOf(QStringLiteral("Command Editor")), -1);
        QVERIFY(!t.editor->parent() || t.editor->parent() != t.tabs()); // handed back, not deleted
        delete t.editor;
        QVERIFY(t.container.removeWorkspace(t.chart));
        QCOMPARE(t.bar()->count(), 1);
        delete t.chart;
        QVERIFY(!t.container.removeWorkspace(t.chart));
        // With both removable pages gone, "Objects" is the only one left and becomes current
        // without a call to showWorkspace().
        QCOMPARE(t.container.currentTab(), QStringLiteral("Objects"));
        QVERIFY(!t.closeButton()->isVisible());
    }

    void removableIndicesFollowTabsInsertedInFront()
    {
        Tabs t;
        QVERIFY(zel::test::waitForWindowExposed(&t.container));
        QSignalSpy requests(&t.container, &WorkspaceContainer::closeWorkspaceRequested);
        // Inserted straight into the tab widget, past the container. "Objects" moves from index 0
        // to 1, "Command Editor" from 1 to 2 and "Chart" from 2 to 3, so a list of removable
        // indices that did not move along would offer a menu on "Objects".
        t.tabs()->insertTab(0, new QWidget, QStringLiteral("Front"));
        QCOMPARE(t.rightClick(QStringLiteral("Objects")), QStringList()); // now at the index "Command Editor" had
        t.rightClick(QStringLiteral("Chart"), QStringLiteral("Close Chart tab"));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("Chart"));
    }

    void objectWorkspaceByLabelAndCurrentTab()
    {
        RecordingContainer container;
        QCOMPARE(container.currentTab(), QString());
        auto* results = new ObjectWorkspace;
        // This overload takes no separate id: the label is what currentTab() returns and what
        // removeWorkspace() accepts.
        container.addWorkspace(results, QStringLiteral("Results"), true);
        QCOMPARE(container.currentTab(), QStringLiteral("Results"));
        QCOMPARE(container.removeWorkspace(QStringLiteral("Results")), results);
        QCOMPARE(container.currentTab(), QString());
        delete results;
    }

    void workspaceChangeNamesTheNewCurrentWorkspace()
    {
        Tabs t;
        // Adding the pages may already have reported a current workspace, so the record starts
        // afresh here.
        t.container.changes.clear();
        t.container.showWorkspace(QStringLiteral("Chart"));
        // Showing the workspace that is already current must not be reported again. Of the four
        // actions in this test, the first "Chart" and the click on "Objects" leave an entry; this
        // repeat and the unknown id "Nothing" leave none.
        t.container.showWorkspace(QStringLiteral("Chart"));
        QTest::mouseClick(t.bar(), Qt::LeftButton, Qt::NoModifier,
                          t.bar()->tabRect(t.indexOf(QStringLiteral("Objects"))).center());
        t.container.showWorkspace(QStringLiteral("Nothing"));
        QCOMPARE(t.container.changes, QStringList({QStringLiteral("Chart"), QStringLiteral("Objects")}));
        QCOMPARE(t.container.currentTab(), QStringLiteral("Objects"));

        t.container.enableWorkspace(QStringLiteral("Chart"), false);
        QVERIFY(!t.bar()->isTabEnabled(t.indexOf(QStringLiteral("Chart"))));
        t.container.enableWorkspace(QStringLiteral("Chart"), true);
        QVERIFY(t.bar()->isTabEnabled(t.indexOf(QStringLiteral("Chart"))));
    }

    void refreshAndPreferencesReachEveryWorkspaceInIdOrder()
    {
        // Declared before the handlers, and these before the container, so that destruction in
        // reverse order takes the container first, while its handlers and their log still exist.
        QStringList log;
        LoggingHandler zeta(QStringLiteral("zeta"), log);
        LoggingHandler alpha(QStringLiteral("alpha"), log);
        WorkspaceContainer container(nullptr, "container");
        container.addWorkspace(QStringLiteral("Zeta"), new QWidget, &zeta, QStringLiteral("Z"), false);
        // A workspace without a handler is skipped by the three passes below, and does not stop
        // them from reaching the others.
        container.addWorkspace(QStringLiteral("Plain"), new QWidget, nullptr, QStringLiteral("P"), false);
        container.addWorkspace(QStringLiteral("Alpha"), new QWidget, &alpha, QStringLiteral("A"), true);
        container.updateWorkspaces();
        container.readPreferences();
        container.writePreferences();
        // The workspaces were added as Zeta, Plain, Alpha, but the calls come as alpha, zeta, so
        // the order is that of the ids and not of insertion. Each pass is complete before the next
        // begins.
        QCOMPARE(log, QStringList({"alpha update", "zeta update", "alpha read", "zeta read", "alpha write",
                                   "zeta write"}));
    }

    void reusedIdForgetsTheOldWorkspace()
    {
        QStringList log;
        LoggingHandler second(QStringLiteral("second"), log);
        WorkspaceContainer container(nullptr, "container");
        auto* oldPage = new QWidget;
        auto* newPage = new QWidget;
        container.addWorkspace(QStringLiteral("Chart"), oldPage, nullptr, QStringLiteral("Chart"), true);
        {
            // Adding an id twice is reported on the error stream, and the capture lets the test
            // read that report. The block ends the capture before the remaining checks.
            CerrCapture capture;
            container.addWorkspace(QStringLiteral("Chart"), newPage, &second, QStringLiteral("Chart 2"), true);
            QVERIFY(QString::fromStdString(capture.text()).contains(QStringLiteral("m_workspaces.end()")));
        }
        QVERIFY(!container.removeWorkspace(oldPage)); // no longer a workspace of the container
        container.updateWorkspaces();
        QCOMPARE(log, QStringList({QStringLiteral("second update")})); // the new one is still reached
        QCOMPARE(container.removeWorkspace(QStringLiteral("Chart")), newPage);
        delete newPage;
    }

    void widthInCharacters()
    {
        WorkspaceContainer container(nullptr, "container");
        // Reads the font anew at each call, so the expected width follows setFont(). With a widest
        // character of 10 pixels, 25 characters give 10 * 25 + 70 = 320 and 40 give 470.
        const auto widthFor = [&](int characters) {
            return int(ZELFontMetrics::maxWidth(container.font())) * characters + 70;
        };
        QCOMPARE(container.width(), widthFor(25));
        container.setCharWidth(40);
        QCOMPARE(container.width(), widthFor(40));

        QFont larger = container.font();
        // QFontInfo gives the pixel size in use, while QFont::pixelSize() is -1 for a font that
        // was set in points. Once set here, the size can be read from the font itself further
        // down.
        larger.setPixelSize(QFontInfo(larger).pixelSize() + 6);
        container.setFont(larger);
        QCOMPARE(container.width(), widthFor(40));

        // A count of 0 ends the tie between font and width: the next larger font must leave the
        // width as it is, where the previous one widened it to 40 of the new characters.
        container.setCharWidth(0);
        const int kept = container.width();
        larger.setPixelSize(larger.pixelSize() + 6);
        container.setFont(larger);
        QCOMPARE(container.width(), kept);
    }

    void bottomTabsSitBelowThePages()
    {
        Tabs t;
        QVERIFY(zel::test::waitForWindowExposed(&t.container));
        // Maps to the container's coordinates, because the tab bar and the page have different
        // parents and their own y() values could not be compared.
        const auto top = [&](QWidget* widget) { return widget->mapTo(&t.container, QPoint(0, 0)).y(); };
        t.container.useBottomTabs(true);
        // Retried, as the layout may move the widgets only when events are processed. The bar's
        // top must lie at or below the page's lower edge: a page at y 0 with height 370 needs a
        // bar at 370 or more.
        QTRY_VERIFY(top(t.bar()) >= top(t.objects) + t.objects->height());
        t.container.useBottomTabs(false);
        QTRY_VERIFY(top(t.bar()) + t.bar()->height() <= top(t.objects));
    }
};

ZEL_TEST_MAIN(tst_WorkspaceContainer)
#include "tst_WorkspaceContainer.moc"
