// The demo's workspaces against the stand-in engine: the object list over the
// edit area lists, filters, creates and deletes objects; the Command Editor's
// tab closes on request, comes back from the View menu and floats, and a quit
// with it floating ends cleanly.
#include "ChildRun.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "TestMain.h"
#include "DemoEngineWindow.h"
#include "EventSync.h"

#include "CommandEditorPage.h"
#include "DemoConfigStore.h"
#include "DemoMainWindow.h"
#include "DemoWorkspaces.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"

#include <zel/KSLEditor.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectSelector.h>
#include <zel/KSLObjectTree.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/TextView.h>
#include <zel/ZELProtocol.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Reads the workspaces by what they show: rows by name, tabs by text. The widgets are looked up on
// each call, so nothing kept here can go stale when the list is refilled or a tab moves.
struct DemoFixture : DemoEngineWindow
{
    DemoWorkspaces* workspaces() const { return window.workspaces(); }
    ListWidget* list() const { return listParam()->getListView(); }
    // The list with its New, Edit and Delete buttons, found by name inside the selector; list() is
    // the row view within it.
    ListParamWgt* listParam() const
    {
        return workspaces()->selector()->findChild<ListParamWgt*>(QStringLiteral("Object List"));
    }
    // Names from top to bottom as the filter leaves them. They are read from column 1, since
    // column 0 holds the visibility box.
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            shown << list()->topLevelItem(i)->text(1);
        return shown;
    }
    // Null when no row shows the name, whether the object is gone or filtered out. Tests poll it
    // for both outcomes.
    QTreeWidgetItem* row(const QString& name) const
    {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (list()->topLevelItem(i)->text(1) == name)
                return list()->topLevelItem(i);
        }
        return nullptr;
    }
    // Clicks a little inside the name column: the x comes from the header, five pixels past the
    // start of section 1, and the y from the row. A click in column 0 could hit the box and switch
    // the object's visibility instead of selecting the row.
    void clickRow(const QString& name) const
    {
        QTreeWidgetItem* item = row(name);
        list()->scrollToItem(item);
        const QRect rect = list()->visualItemRect(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(list()->header()->sectionViewportPosition(1) + 5, rect.center().y()));
    }
    // The names of the parameters the object cache holds for the object.
    QStringList parameterNames(const QString& path) const
    {
        // Names without values, so that two calls can be compared after a value has changed: equal
        // lists mean that no parameter was added or lost.
        QStringList names;
        for (const auto& parameter : engine->getObjectParamsByPath(path, EngineInterface::Cache))
            names << parameter.first;
        return names;
    }
    QTabWidget* tabs() const { return window.findChild<QTabWidget*>(QStringLiteral("Workspace Tabs")); }
    // Texts from left to right, so comparing them checks the order of the tabs as well as which
    // are there.
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs()->count(); ++i)
            texts << tabs()->tabText(i);
        return texts;
    }
};

} // namespace

class tst_DemoWorkspaces : public QObject
{
    Q_OBJECT

private slots:
    void objectsListFiltersCreatesAndDeletes();
    void contourBoxShowsAndSwitchesItsVisibility_data();
    void contourBoxShowsAndSwitchesItsVisibility();
    void commandEditorTabClosesComesBackAndFloats();
    void quitWithWindowsOpenEndsCleanly_data();
    void quitWithWindowsOpenEndsCleanly();
};

void tst_DemoWorkspaces::objectsListFiltersCreatesAndDeletes()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    // The tabs belong to the window and are there at once; the rows depend on the model in the
    // engine, so the next check is polled.
    QCOMPARE(f.tabTexts(), QStringList({"Objects", "Command Editor", "Chart", "Variables", "Macros"}));
    QTRY_COMPARE(f.names(), QStringList({"Domain Outline", "Mesh Lines", "Pressure Contour"}));
    QCOMPARE(f.row(QStringLiteral("Mesh Lines"))->checkState(0), Qt::Unchecked); // "Visibility = Off"
    QCOMPARE(f.row(QStringLiteral("Domain Outline"))->checkState(0), Qt::Checked);

    // Typing filters by name.
    QLineEdit* filter = f.workspaces()->selector()->findChild<QComboBox*>()->lineEdit();
    filter->setFocus();
    filter->selectAll(); // over "All"
    // "Lines" is found in "Mesh Lines" but not in "Domain Outline", which has just "line", nor in
    // "Pressure Contour". The list follows each key, so the result is read without waiting.
    QTest::keyClicks(filter, QStringLiteral("Lines"));
    QCOMPARE(f.names(), QStringList({"Mesh Lines"}));
    filter->selectAll();
    // Deleting the selected text leaves an empty filter, which lets all three rows through again.
    QTest::keyClick(filter, Qt::Key_Backspace);
    QCOMPARE(f.names().size(), 3);

    // Edit opens the editor below the list; a wireframe may not be deleted.
    f.clickRow(QStringLiteral("Mesh Lines"));
    // Delete is judged by the selected row's type, so this needs the click above; the plane made
    // below gives the opposite answer.
    QVERIFY(!f.listParam()->getDeleteButton()->isEnabled());
    QTest::mouseClick(f.listParam()->getEditButton(), Qt::LeftButton);
    QTRY_VERIFY(f.window.objectParams()->editor()
                && f.window.objectParams()->editor()->getPath() == QStringLiteral("/WIREFRAME:Mesh Lines"));

    // New: a plane named in the dialog opens in its editor; Apply creates it.
    ModalAnswerer answer(QStringLiteral("Objects"), [](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
        // Moves down through the types until Plane is current, so Plane has to come after the
        // entry shown first.
        while (types->currentText() != QLatin1String("Plane"))
            QTest::keyClick(types, Qt::Key_Down);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Cut"));
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(f.listParam()->getNewButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QTRY_VERIFY(f.window.objectParams()->editor()
                && f.window.objectParams()->editor()->getPath() == QStringLiteral("/PLANE:Cut"));
    // Naming the plane has opened its editor and nothing more; the engine gets the object from the
    // Apply click that follows.
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/PLANE:Cut")));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(f.row(QStringLiteral("Cut")));
    // The test typed a name and nothing else, so this value shows that the new plane arrived with
    // its default parameters.
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/PLANE:Cut"), QStringLiteral("Normal")),
             QStringLiteral("0, 0, 1"));

    // Delete, allowed for planes, asks the engine; the list follows.
    f.clickRow(QStringLiteral("Cut"));
    QVERIFY(f.listParam()->getDeleteButton()->isEnabled());
    QTest::mouseClick(f.listParam()->getDeleteButton(), Qt::LeftButton);
    // The row goes once the engine has dropped the object, so after this wait the engine is asked
    // without polling.
    QTRY_VERIFY(!f.row(QStringLiteral("Cut")));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/PLANE:Cut")));
}

void tst_DemoWorkspaces::contourBoxShowsAndSwitchesItsVisibility_data()
{
    // The words each view writes for a shown and a hidden object.
    QTest::addColumn<bool>("inTree");
    // The exact text expected from the engine after a click, not just its meaning: the list writes
    // "1" and "0" where the tree writes "On" and "Off".
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("objects list") << false << "1" << "0";
    QTest::newRow("object tree") << true << "On" << "Off";
}

// The contour's box, in the Objects list and in the tree, reads the
// parameter the engine holds and a click switches that same parameter: the
// contour keeps its parameters, none is added.
void tst_DemoWorkspaces::contourBoxShowsAndSwitchesItsVisibility()
{
    QFETCH(bool, inTree);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    ObjectTreeView* tree = f.window.objectTree();
    // Both views have to show the contour, whichever of them is clicked, so the two data rows
    // start from the same state.
    QTRY_VERIFY(f.row(QStringLiteral("Pressure Contour")) && tree->itemForPath(contour));
    QTRY_VERIFY(f.engine->isIdle());
    // The two views are of different classes; the cast gives both branches the common base type
    // that the conditional needs.
    QTreeWidget* view = inTree ? static_cast<QTreeWidget*>(tree->view()) : f.list();
    // Finds the row anew at each use, as an engine update may replace the items and leave a kept
    // pointer dangling.
    const auto item = [&]() -> QTreeWidgetItem* {
        return inTree ? tree->itemForPath(contour) : f.row(QStringLiteral("Pressure Contour"));
    };
    view->scrollToItem(item()); // the tree's boxes come with the rows' first paint
    // Taken before the first click, as the measure for the comparisons after each click.
    const QStringList names = f.parameterNames(contour);
    // The model's own word, the same for both data rows. In the list's case the value then goes
    // from "On" to "0" and on to "1", so a shown object can be written in either way and the box
    // has to read both.
    QCOMPARE(f.engine->getObjectParamValueByPath(contour, QStringLiteral("Visibility")), QStringLiteral("On"));
    QTRY_COMPARE(item()->checkState(0), Qt::Checked);

    clickFirstColumnBox(view, item());
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(contour, QStringLiteral("Visibility")), hidden);
    // The first change has to be through before the box is clicked again, or the second click
    // could act on a state that is about to be updated.
    QTRY_VERIFY(f.engine->isIdle());
    QTRY_COMPARE(item()->checkState(0), Qt::Unchecked);
    // A view that wrote its visibility under some other name would add a parameter here, even
    // though the box looked right.
    QCOMPARE(f.parameterNames(contour), names);

    clickFirstColumnBox(view, item());
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(contour, QStringLiteral("Visibility")), shown);
    // The box is read back as checked from the word this view wrote, which needn't be the "On" it
    // started from.
    QTRY_COMPARE(item()->checkState(0), Qt::Checked);
    QCOMPARE(f.parameterNames(contour), names);
}

void tst_DemoWorkspaces::commandEditorTabClosesComesBackAndFloats()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    // The tab has to be current first, as it is the one the close button will act on.
    QVERIFY(f.window.showPage(QStringLiteral("Command Editor")));
    auto* close = f.window.findChild<QToolButton*>(QStringLiteral("tab close button"));
    QTRY_VERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(f.tabTexts(), QStringList({"Objects", "Chart", "Variables", "Macros"}));
    // The page itself still exists after its tab has gone, and the window still hands it out; it
    // is just not shown.
    QVERIFY(!f.window.commandEditor()->isVisible());

    auto* tabAction = f.window.findChild<QAction*>(QStringLiteral("commandEditorTabAction"));
    // The View menu's action follows the tab, so closing by the button has unchecked it. The
    // pointer is tested first so that a missing action fails here instead of crashing.
    QVERIFY(tabAction && !tabAction->isChecked());
    tabAction->trigger();
    // The tab comes back at the end, not in its old second place, and is brought to the front.
    QCOMPARE(f.tabTexts(), QStringList({"Objects", "Chart", "Variables", "Macros", "Command Editor"}));
    QCOMPARE(f.tabs()->currentWidget(), f.window.commandEditor());

    // Floating, the KSL editor is in a window of its own; closing it puts it back.
    KSLEditor* editor = f.window.commandEditor()->editor();
    f.window.findChild<QAction*>(QStringLiteral("floatCommandEditorAction"))->trigger();
    PanelWindow* floating = f.workspaces()->floatingCommandEditor();
    QVERIFY(floating);
    QCOMPARE(floating->getWidget(), editor);
    QVERIFY(zel::test::waitForWindowExposed(floating));
    // With the editor floating, a request to edit an object has to reach it there, so its text is
    // read through the kept pointer.
    f.workspaces()->editInCommandEditor(QStringLiteral("/WIREFRAME:Mesh Lines"));
    QTRY_VERIFY(editor->findChild<QTextEdit*>(QStringLiteral("ksl editor line edit"))
                    ->toPlainText()
                    .contains(QStringLiteral("Mesh Lines")));
    QVERIFY(floating->close());
    // Polled, since the editor needn't be back when close() returns. The cast gives QCOMPARE two
    // values of the same pointer type.
    QTRY_COMPARE(editor->parentWidget(), static_cast<QWidget*>(f.window.commandEditor()));
    // The floating window is no longer handed out and the action is unchecked, so the next trigger
    // would float the editor again.
    QVERIFY(!f.workspaces()->floatingCommandEditor());
    QVERIFY(!f.window.findChild<QAction*>(QStringLiteral("floatCommandEditorAction"))->isChecked());
}

// Each row leaves a different set of windows and focus behind for the quit, from a floated editor
// alone to one typed in beside an open file viewer.
void tst_DemoWorkspaces::quitWithWindowsOpenEndsCleanly_data()
{
    QTest::addColumn<bool>("tabClosed");
    QTest::addColumn<bool>("editorFocused");
    QTest::addColumn<bool>("fileViewer");
    QTest::newRow("Command Editor floated") << false << false << false;
    QTest::newRow("Command Editor floated, typed in") << false << true << false;
    QTest::newRow("Command Editor floated after its tab was closed") << true << true << false;
    QTest::newRow("Command Editor floated and a file viewer open") << false << true << true;
}

// File > Quit closes the window, the event loop ends, and the window goes
// with the floating windows still open: the child must end without a fault
// (the sanitizers report one as a failure).
void tst_DemoWorkspaces::quitWithWindowsOpenEndsCleanly()
{
    // Placed ahead of the rest, as the quit under test is to happen in the child process.
    ZEL_RUN_IN_CHILD();
    QFETCH(bool, tabClosed);
    QFETCH(bool, editorFocused);
    QFETCH(bool, fileViewer);
    // Declared outside the inner block so that it outlives the window and any viewer on it; the
    // file is removed from disk when this object goes. Closing it below writes the text out but
    // keeps the file.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("a line to show\n");
    file.close();
    {
        // Lives in a block of its own, so that the window is destroyed inside the test function,
        // with the floating windows still open.
        DemoFixture f;
        QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
        QVERIFY(zel::test::waitForWindowExposed(&f.window));
        // The action is a toggle and the tab starts out open, so one trigger closes it. The check
        // that follows confirms the starting state for both kinds of row.
        if (tabClosed)
            f.window.findChild<QAction*>(QStringLiteral("commandEditorTabAction"))->trigger();
        QCOMPARE(f.workspaces()->hasCommandEditorTab(), !tabClosed);
        // Works with the tab closed as well: the editor floats whether or not its page has a tab.
        f.window.findChild<QAction*>(QStringLiteral("floatCommandEditorAction"))->trigger();
        PanelWindow* floating = f.workspaces()->floatingCommandEditor();
        QVERIFY(floating);
        QVERIFY(zel::test::waitForWindowExposed(floating));
        if (editorFocused) {
            auto* text = floating->findChild<QTextEdit*>(QStringLiteral("ksl editor line edit"));
            QVERIFY(text);
            // The order matters: a widget gets the focus only once its window is active, so the
            // window is activated and waited for before setFocus().
            floating->activateWindow();
            QVERIFY(zel::test::waitForWindowActive(floating));
            text->setFocus();
            QTRY_VERIFY(text->hasFocus());
            // Leaves the editor with focus and fresh text in it, so the quit has to take down an
            // editor in use.
            QTest::keyClicks(text, QStringLiteral("WIREFRAME:Mesh Lines"));
        }
        if (fileViewer)
            QVERIFY(zel::test::waitForWindowExposed(f.window.viewFile(file.fileName())));

        QAction* quit = nullptr; // File > Quit
        // The action is found by its menu text, with the ampersand that marks its shortcut letter.
        // If several matched, the last would be used.
        for (QAction* action : f.window.findChildren<QAction*>()) {
            if (action->text() == QLatin1String("&Quit"))
                quit = action;
        }
        QVERIFY(quit);
        quit->trigger();
        // The main window has to be hidden before the block ends, so that what follows is the
        // teardown after a quit and not the closing of a window in use.
        QTRY_VERIFY(!f.window.isVisible());
        // Handles the events the quit has posted while the fixture still exists, before its
        // destructor runs at the end of the block.
        flushPostedEvents();
    } // the window goes, as it does when the demo's event loop has ended
}

ZEL_TEST_MAIN(tst_DemoWorkspaces)
#include "tst_DemoWorkspaces.moc"
