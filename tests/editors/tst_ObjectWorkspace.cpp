/*
 * Checks how panel windows and workspaces size, show, hide, refresh and own the widgets put into
 * them. A widget that counts its refreshes stands in for real panels, and a two-pane workspace
 * built from it reports how its height is divided, so pane heights can be checked as proportions.
 * The window tests come first, then the workspace tests, which go from refreshing and floating
 * windows to pane heights and their storage. Stored heights go through one preferences object
 * shared by the whole run, and the setup redirects the configuration directory before asking for
 * that object.
 */
#include "SilentEngine.h"
#include "TestMain.h"

#include <zel/KSLObjectWidget.h>
#include <zel/ObjectWorkspace.h>
#include <zel/PanelWindow.h>
#include <zel/PreferencesIF.h>
#include <zel/SelectorEditorWorkspace.h>
#include <zel/ZELFontMetrics.h>

#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts its refreshes.
class CountingWidget : public KSLObjectWidget
{
public:
    explicit CountingWidget(QWidget* parent = nullptr, const char* name = nullptr) : KSLObjectWidget(parent, name)
    {
        // A larger minimum could keep the splitter from giving the panes the proportions the tests
        // ask for.
        setMinimumSize(10, 10);
    }
    int refreshes = 0;

protected:
    void doUpdateKSL() override { ++refreshes; }
};

int charWidth(const QWidget& widget)
{
    // Any fraction is dropped before callers multiply: a width of 9.6 counts as 9, so 40
    // characters give 360 and not 384.
    return int(ZELFontMetrics::maxWidth(widget.font()));
}

int lineHeight(const QWidget& widget)
{
    return QFontMetrics(widget.font()).height();
}

QFont largerFont(const QWidget& widget)
{
    QFont font = widget.font();
    // QFontInfo reports the size really in use. QFont::pixelSize() is -1 for a font set in points,
    // and adding 6 to that would give a tiny font instead of a larger one.
    font.setPixelSize(QFontInfo(font).pixelSize() + 6);
    return font;
}

// A workspace with a selector and an editor pane, shown.
struct TwoPanes
{
    // The name matters to the preference tests, because it begins the keys under which the heights
    // are stored. Passing false to addPanel puts a panel into the splitter; true would give it a
    // window of its own.
    explicit TwoPanes(const char* name = "Flow") : workspace(nullptr, name)
    {
        workspace.addPanel(selector = new CountingWidget(nullptr, "selector"), false);
        workspace.addPanel(editor = new CountingWidget(nullptr, "editor"), false);
        workspace.resize(400, 1000);
        workspace.show();
    }
    QSplitter* splitter() const { return workspace.findChild<QSplitter*>(); }
    // The selector pane's share of both panes, in thousandths.
    int selectorShare() const
    {
        // Pane 0 is the selector and pane 1 the editor, in the order they were added. Heights of
        // 100 and 300 give 1000 * 100 / 400 = 250. At least one pane must have a height, or the
        // division is by zero.
        const QList<int> sizes = splitter()->sizes();
        return 1000 * sizes.at(0) / (sizes.at(0) + sizes.at(1));
    }

    SelectorEditorWorkspace workspace;
    CountingWidget* selector;
    CountingWidget* editor;
};

} // namespace

// Each test builds its own windows, but the preferences outlive them, so a test that stores
// heights and expects a certain result needs a workspace name no other test has stored under.
class tst_ObjectWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_configHome.isValid());
        // Set before the first call for the preferences, so that whatever is located through this
        // variable ends up in the temporary directory and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
        PreferencesIF::instance(PreferencesIF::PostProcessing);
        SilentEngine::ensureRegistered();
    }

    // --- panel windows -----------------------------------------------------------

    void panelWindowSizesInCharactersAndLines()
    {
        PanelWindow fixed;
        fixed.setCharWidth(40);
        // The width is the widest character times the count plus 70 pixels: with 10-pixel
        // characters, 40 of them need 470. The height checked below has no such addition.
        QCOMPARE(fixed.getPixelWidthOf(40), charWidth(fixed) * 40 + 70);
        QCOMPARE(fixed.width(), fixed.getPixelWidthOf(40));
        QCOMPARE(fixed.minimumWidth(), fixed.maximumWidth()); // fixed, not merely set
        fixed.setCharHeight(12);
        QCOMPARE(fixed.height(), lineHeight(fixed) * 12);

        fixed.setCharWidth(0); // the user may size it freely again; the size stays
        QCOMPARE(fixed.minimumWidth(), 0);
        // Freeing the width sets the maximum to 32767, not to Qt's own default limit of 16777215.
        QCOMPARE(fixed.maximumWidth(), 32767);
        QCOMPARE(fixed.width(), fixed.getPixelWidthOf(40));

        // With false as the last argument, setCharWidth only resizes: the minimum stays below the
        // width, so the user can still make the window narrower.
        PanelWindow free(nullptr, "free", Qt::WindowFlags(), false);
        free.setCharWidth(30);
        QCOMPARE(free.width(), free.getPixelWidthOf(30));
        QVERIFY(free.minimumWidth() < free.width());
    }

    void fontChangeResizesWhileHiddenAndShowsAgain()
    {
        PanelWindow plain;
        plain.resize(300, 200);
        plain.show();
        QVERIFY(zel::test::waitForWindowExposed(&plain));
        // Created once the window is exposed, so the first show is not among the counted signals.
        QSignalSpy visibility(&plain, &WorkspaceWindow::visibilityChanged);
        plain.setFont(largerFont(plain));
        QCOMPARE(visibility.count(), 2); // hidden, then shown
        QCOMPARE(visibility.at(0).at(0).toBool(), false);
        QCOMPARE(visibility.at(1).at(0).toBool(), true);
        QVERIFY(plain.isVisible());
        // No character width or height was set, so the larger font has nothing to recompute and
        // the size must come through the hiding unchanged.
        QCOMPARE(plain.size(), QSize(300, 200));

        PanelWindow sized;
        sized.setCharWidth(20);
        sized.setCharHeight(10);
        sized.setFont(largerFont(sized)); // hidden: it stays hidden
        QVERIFY(sized.isHidden());
        // The helper reads the font again here, so the expected width is 20 characters of the
        // larger font. A window that kept its old pixel width would fail.
        QCOMPARE(sized.width(), charWidth(sized) * 20 + 70);
        QCOMPARE(sized.height(), lineHeight(sized) * 10);
    }

    // Hidden and shown again, by a font change or by the user, a window keeps
    // the size it had, also one whose width was fixed and then freed.
    void shownAgainKeepsItsSize_data()
    {
        QTest::addColumn<int>("charWidth"); // 0: none set
        QTest::addColumn<bool>("freed");    // the width setting cleared again
        QTest::addColumn<bool>("byEscape"); // hidden with Escape and shown again instead of a font change
        QTest::newRow("freed width, font change") << 40 << true << false;
        QTest::newRow("freed width, Escape and show") << 40 << true << true;
        QTest::newRow("fixed width, font change keeps the height") << 40 << false << false;
        QTest::newRow("never sized, font change") << 0 << false << false;
    }

    void shownAgainKeepsItsSize()
    {
        // This local variable hides the charWidth() helper, so the expected widths below come from
        // getPixelWidthOf.
        QFETCH(int, charWidth);
        QFETCH(bool, freed);
        QFETCH(bool, byEscape);
        PanelWindow window(nullptr, "panel");
        window.setCentralWidget(new CountingWidget);
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        if (charWidth > 0) {
            window.setCharWidth(charWidth);
            QCOMPARE(window.width(), window.getPixelWidthOf(charWidth));
        }
        if (freed)
            window.setCharWidth(0);
        // Taken after the width was freed, which leaves the 40-character width in place. That
        // width, not the one from before setCharWidth, is what has to survive.
        const QSize before = window.size();

        if (byEscape) {
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(window.isHidden());
            window.show();
        } else {
            window.setFont(largerFont(window));
        }
        QVERIFY(window.isVisible());
        // Only a width that is still fixed follows the new font. A freed or never set width stays
        // at its old pixels, and the height stays in every row because no line count was set.
        const int width = charWidth > 0 && !freed ? window.getPixelWidthOf(charWidth) : before.width();
        QCOMPARE(window.size(), QSize(width, before.height()));
    }

    void escapeHidesAndCloseAnnounces()
    {
        PanelWindow window(nullptr, "panel");
        QSignalSpy closing(&window, &PanelWindow::closingPanelWindow);
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isHidden());
        // Escape only hides the window. The closing signal belongs to close(), which is checked
        // next.
        QCOMPARE(closing.count(), 0);

        window.show();
        QVERIFY(window.close());
        QCOMPARE(closing.count(), 1);
    }

    void panelWindowOwnsItsWidget()
    {
        PanelWindow window;
        QCOMPARE(window.getHelpId(), QString());
        auto* first = new CountingWidget;
        first->setHelpId(QStringLiteral("Contour Editor"));
        // The guard turns null when the widget is deleted, so the test can tell whether it still
        // exists without touching freed memory.
        QPointer<CountingWidget> firstGuard(first);
        window.setWidget(first);
        QCOMPARE(first->parentWidget(), &window);
        QCOMPARE(window.getHelpId(), QStringLiteral("Contour Editor"));
        window.setWidget(first); // the same widget: nothing happens
        QVERIFY(firstGuard);
        window.setWidget(new CountingWidget);
        QVERIFY(!firstGuard); // replaced: deleted
    }

    // --- workspaces ------------------------------------------------------------

    void updatePanelsRefreshesEveryPanelAndSkipsDestroyedOnes()
    {
        ObjectWorkspace workspace(nullptr, "Results");
        QCOMPARE(workspace.objectName(), QStringLiteral("Results"));
        auto* laidOut = new CountingWidget;
        auto* floating = new CountingWidget;
        auto* unplaced = new CountingWidget(&workspace);
        workspace.addPanel(laidOut, false);
        workspace.addPanel(floating, true);
        workspace.addWidget(unplaced);
        // Null panels must be ignored. The splitter count of 1 below shows that neither null call
        // added a pane.
        workspace.addPanel(nullptr, false);
        workspace.addToLayout(nullptr);
        workspace.show();
        QVERIFY(zel::test::waitForWindowExposed(&workspace));

        auto* window = qobject_cast<PanelWindow*>(floating->window());
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &workspace);
        QCOMPARE(window->getWidget(), floating);
        QVERIFY(window->isVisible());
        QCOMPARE(workspace.findChild<QSplitter*>()->count(), 1);

        // For the laid-out panel only the rise from here counts, whatever refreshed it earlier.
        // The floating panel is checked against its total since construction.
        const int before = laidOut->refreshes;
        workspace.updatePanels();
        QCOMPARE(laidOut->refreshes, before + 1);
        QCOMPARE(floating->refreshes, 1);
        unplaced->show();
        QCOMPARE(unplaced->refreshes, 1); // hidden: refreshed when shown

        // The window's content replaced: the workspace no longer reaches the old panel.
        window->setWidget(new CountingWidget);
        // setWidget has deleted the floating panel, so its pointer must not be used from here on.
        // The laid-out panel still gets exactly one more refresh.
        workspace.updatePanels();
        QCOMPARE(laidOut->refreshes, before + 2);
    }

    void floatingWindowsFollowTheirWorkspace()
    {
        ObjectWorkspace workspace;
        auto* first = new CountingWidget;
        auto* second = new CountingWidget;
        workspace.addPanel(first, true);
        workspace.addPanel(second, true);
        workspace.show();
        // Read after addPanel, when each floating panel has a window of its own; before that,
        // window() would return the panel itself.
        QWidget* firstWindow = first->window();
        QWidget* secondWindow = second->window();
        QVERIFY(firstWindow->isVisible() && secondWindow->isVisible());

        QTest::keyClick(firstWindow, Qt::Key_Escape); // the user hides one
        QVERIFY(!firstWindow->isVisible());
        workspace.hide();
        QVERIFY(!secondWindow->isVisible());
        workspace.show();
        // Showing the workspace brings back both windows, also the one hidden with Escape: the
        // user's hiding is not remembered.
        QVERIFY(firstWindow->isVisible());
        QVERIFY(secondWindow->isVisible());
    }

    void paneHeightsInLines()
    {
        TwoPanes panes;
        QVERIFY(zel::test::waitForWindowExposed(&panes.workspace));
        // The values act as a proportion, since the workspace is 1000 pixels high: 100 : 300 gives
        // the selector a quarter, or 250 thousandths.
        panes.workspace.setHeights(100, 300);
        QCOMPARE(panes.selectorShare(), 250);
        QCOMPARE(panes.workspace.getEditorHeight(), panes.splitter()->sizes().at(1));

        // One zero line count cancels the whole call, so the valid 20 for the editor has no effect
        // either.
        panes.workspace.setCharHeights(0, 20); // ignored
        QCOMPARE(panes.selectorShare(), 250);
        panes.workspace.setCharHeights(30, 10);
        QCOMPARE(panes.selectorShare(), 750); // 30 : 10 lines

        // A font change brings the panes back to their line counts.
        panes.workspace.setHeights(100, 300);
        // The panes stand at 250 just before this, so 750 can only come from the remembered 30 :
        // 10 lines. setHeights does not clear those counts.
        panes.workspace.setFont(largerFont(panes.workspace));
        QCOMPARE(panes.selectorShare(), 750);

        SelectorEditorWorkspace empty;
        QCOMPARE(empty.getSelectorHeight(), 0);
        QCOMPARE(empty.getEditorHeight(), 0);
    }

    void heightsSurviveInThePreferences()
    {
        {
            TwoPanes panes("Flow");
            QVERIFY(zel::test::waitForWindowExposed(&panes.workspace));
            panes.workspace.setHeights(480, 320);
            // Read back instead of assuming 480 and 320, because the splitter fits the requested
            // heights to the space it has.
            const int selector = panes.workspace.getSelectorHeight();
            const int editor = panes.workspace.getEditorHeight();
            panes.workspace.writePreferences();
            QCOMPARE(PreferencesIF::instance()->getIntValue(QStringLiteral("Flow Workspace Editor Height"), false), editor);
            QCOMPARE(PreferencesIF::instance()->getIntValue(QStringLiteral("Flow Workspace Selector Height"), false),
                     selector);
        }
        TwoPanes restored("Flow");
        QVERIFY(zel::test::waitForWindowExposed(&restored.workspace));
        // Equal panes give a share of 500, so the 600 expected below can only come from the stored
        // heights. The tolerance of 2 allows for rounding to whole pixels.
        restored.workspace.setHeights(100, 100);
        restored.workspace.readPreferences();
        QVERIFY(qAbs(restored.selectorShare() - 600) <= 2); // 480 : 320

        // Nothing stored for another name: the panes stay.
        TwoPanes other("Mesh");
        QVERIFY(zel::test::waitForWindowExposed(&other.workspace));
        other.workspace.setHeights(100, 300);
        other.workspace.readPreferences();
        QCOMPARE(other.selectorShare(), 250);
    }

    void collapsedEditorWritesNothing()
    {
        TwoPanes panes("Collapsed");
        QVERIFY(zel::test::waitForWindowExposed(&panes.workspace));
        // Lets the editor pane shrink past its widget's 10-pixel minimum, down to nothing.
        panes.splitter()->setCollapsible(1, true);
        panes.workspace.setHeights(1000, 0);
        QVERIFY(panes.workspace.getEditorHeight() <= 1);
        panes.workspace.writePreferences();
        QCOMPARE(PreferencesIF::instance()->getIntValue(QStringLiteral("Collapsed Workspace Editor Height"), false), 0);
        // The selector fills the workspace, yet its height is not stored either: a collapsed
        // editor stops both values from being written.
        QCOMPARE(PreferencesIF::instance()->getIntValue(QStringLiteral("Collapsed Workspace Selector Height"), false), 0);
    }

private:
    // Lives as long as the test object, so the directory exists for all tests and is removed with
    // its contents at the end.
    QTemporaryDir m_configHome;
};

ZEL_TEST_MAIN(tst_ObjectWorkspace)
#include "tst_ObjectWorkspace.moc"
