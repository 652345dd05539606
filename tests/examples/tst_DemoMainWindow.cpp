/*
 * Drives the demo's main window with simulated mouse and keyboard input and checks that the object
 * tree, the parameter panel, the log pane, the command editor and the engine's data agree. A test
 * builds its own DemoFixture, waits for the tree's rows and usually for an idle engine, and then
 * acts. The engine is a separate process, so results that come back from it are polled with the
 * QTRY macros, while results local to the widgets are compared at once. Helpers that answer menus
 * and dialogs are armed before the click or key that opens them. Expected counts, names and values
 * come from the demo scenario's model and change with it.
 */
#include "TestMain.h"
#include "DemoEngineWindow.h"

// The demo's main window against the stand-in engine and help server: the
// object tree follows the cache, the slow solve shows its progress, F1 asks
// the help server for the topic under the mouse pointer.
#include "DemoConfigStore.h"
#include "CommandEditorPage.h"
#include "DemoMainWindow.h"
#include "DemoPickHandler.h"
#include "DemoToolRunner.h"
#include "DemoWorkspaces.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "ObjectParamsView.h"

#include <zel/KSLObjectEditor.h>
#include "ObjectTreeView.h"
#include "PopupChooser.h"

#include <zel/ColourMapParamWgt.h>
#include <zel/ComboParamWgt.h>
#include <zel/ComboBoxWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatListEditor.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditor.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/LineDisplayWgt.h>
#include <zel/QXParameterSelector.h>
#include <zel/ValexSelector.h>
#include <zel/GroupCheck.h>
#include <zel/GroupRoller.h>
#include <zel/KSLEditor.h>
#include <zel/KSLTreeItem.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgtGroup.h>
#include <zel/PickingComboParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/AxisSelectorParamWgt.h>
#include <zel/PositionedSlider.h>
#include <zel/ProgressWgt.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/SearchBar.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/SpinBoxSlider.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/TextView.h>
#include <zel/TwoListComboParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableSelectionDialog.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QStatusBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the direct children as "first column|second column", in tree order, so a comparison also
// checks the order. A child object has no value and ends in the bar, as "Velocity u|" does; its
// own children are not visited.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0) + '|' + item->child(i)->text(1);
    return texts;
}

// The demo's store and window with the engine API connected to a stand-in
// engine that plays the demo's scenario, and the demo model loaded.
struct DemoFixture : DemoEngineWindow
{
    // An external port above 0 runs the window in host mode; the engine gets any extra arguments.
    explicit DemoFixture(int externalPort = 0, const QStringList& engineArguments = {})
        : DemoEngineWindow(scenarioArguments() + engineArguments, externalPort)
    {
    }
};

// The entries of the next pop-up menu, read and closed as soon as it shows:
// "text", with " [x]" or " [ ]" for a check mark and " (off)" when disabled.
class PopupReader
{
public:
    // Polling starts in the constructor, so the reader has to exist before the click that opens
    // the menu. By the time that click returns, the menu may already have been read and closed.
    PopupReader()
    {
        // The lambda captures this without a context object. That holds because the timer is a
        // member: the connection ends with the timer, so no tick can run on a destroyed reader.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A tick before the menu is up leaves the timer running for another try. The cast also
            // gives null for a pop-up of another class, such as a combo box's list, so that is
            // passed over as well.
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the entries are read, so that a later tick cannot append a second
            // menu's entries to the list.
            m_poll.stop();
            for (QAction* action : menu->actions()) {
                // Separators are actions too; leaving them out keeps the expected lists down to
                // the entries a user can read.
                if (action->isSeparator())
                    continue;
                QString entry = action->text();
                if (action->isCheckable())
                    entry += action->isChecked() ? " [x]" : " [ ]";
                // The check mark comes before the disabled mark, so an entry with both reads
                // "Visible [ ] (off)". Expected lists have to use the same order.
                if (!action->isEnabled())
                    entry += " (off)";
                entries << entry;
            }
            // Closing the menu without a choice triggers none of its actions, so reading a menu
            // does not run the commands it offers.
            menu->close();
        });
        m_poll.start(10);
    }

    // Stays empty until a menu has been read. Tests poll for a non-empty list, which is how they
    // know that the reader has finished.
    QStringList entries;

private:
    // Repeats until a menu is found. A reader that goes out of scope before that takes its timer
    // with it, so it cannot close a menu that a later step opens.
    QTimer m_poll;
};

// Right click on the object's row, the row shown first.
void rightClick(ObjectTreeView* tree, const QString& path)
{
    // The path has to name an existing object: the item is used at once for scrolling and for its
    // rectangle. Callers wait for the row first.
    QTreeWidgetItem* item = tree->itemForPath(path);
    tree->view()->scrollToItem(item);
    // The rectangle is in viewport coordinates and moves with the scroll position, so it is read
    // after the scroll, and the clicks go to the viewport instead of the view.
    const QPoint centre = tree->view()->visualItemRect(item).center();
    // The left click comes first, as a user would choose a row before asking for its menu. It also
    // changes the selection, so a test that calls this helper starts the menu from the clicked
    // object and not from what was selected before.
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(tree->view()->viewport(), Qt::RightButton, {}, centre);
}

// Full paths in the order in which the tree reports its selection. Tests compare whole lists, so a
// selection in another order would fail too.
QStringList selectedTexts(const TreeView* tree)
{
    QStringList texts;
    for (const zel::KSLPath& path : tree->getSelected())
        texts << QString::fromStdString(path.getFullPath());
    return texts;
}

} // namespace

// QtTest runs the private slots in declaration order, and a slot whose name ends in _data feeds
// rows to the slot of the same name without it. No test relies on what another left behind, since
// each builds its own window and engine, so a new one can go anywhere in the list.
class tst_DemoMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void treeFollowsTheCache();
    void updateKeepsExpansionAndSelectionAndShowsTheChangeBold();
    void visibilityCheckBoxSwitchesTheObject();
    void deleteKeyDeletesTheSelectedObject();
    void treeFindsAndRenamesInPlace();
    // QtTest finds this slot by its name alone, so a rename of the test has to be made in both
    // declarations.
    void renamedObjectStaysSelectedAndOpen_data();
    void renamedObjectStaysSelectedAndOpen();
    void logPaneShowsTheFirstLineOfEachCommand();
    void logPaneShowsACommandBeforeItsErrors();
    void returnOpensTheEditorAtItsFirstRow();
    void selectedObjectShowsItsPanel();
    void clickEditApplyShowsInTheTree();
    void rowKindsAndSwitchableGroup();
    void numberRowsEditTheVector();
    void lineWidthIsASpinBoxWithPopUpSlider();
    void hostModeRowBindsToHostParameter();
    void floatRowsShowPreferredUnitsWhenTheModelAsks();
    void variableAndColourMapRows();
    void twoListRowOffersItsLongerListInTheDialog();
    void objectAskedForIsSelected();
    void comboRowsWriteTheChosenValue();
    void rowTakesObjectsPickedInTheTree();
    void contourRowTakesObjectsPickedInTheTree();
    void frameOriginTakesPointPickedInTheTree();
    void listRowShowsTheCategoryWithNewEditDelete();
    void fileNameRowsAndSaveState();
    void solveShowsProgress();
    void toolOutputGoesToTheLogAndItsEndToTheStatusBar();
    void viewerFollowsAGrowingFile();
    void saveStateChecksTheNameBeforeSending();
    void f1AsksForTheTopicUnderThePointer();
    void commandEditorReplacesTheObject();
    void treeShowsIconsTipsAndStates();
    void contextMenuRunsTheTreesActions();
    void contextMenuCopiesPastesDuplicatesAndDeletes();
    void duplicateIsSelectedShownAndEdited();
    void selectionModesFromTheContextMenu();
    void treeDataAsKSLOpensReadOnly();
};

// Compares the tree with the model as loaded, then sends one command text that deletes an object
// and changes another, and compares again. The 19 top-level rows less the deleted Temperature
// leave 18, while Pressure keeps its row with a new VarMax.
void tst_DemoMainWindow::treeFollowsTheCache()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    // Checked before anything else: without a running engine the polls below would run into their
    // timeouts, and the message here gives the engine's own error text instead.
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    // The rows come with the engine's first update, after the window has been built, so the count
    // is polled. The list below names the 19 of them.
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QStringList top;
    for (int i = 0; i < tree->view()->topLevelItemCount(); ++i)
        top << static_cast<zel::KSLTreeItem*>(tree->view()->topLevelItem(i))->getPath();
    // The order is part of the check: by type, then by name, so Greyscale stands before Rainbow.
    // An object that exists once, such as /HARDCOPY, has a path without a colon and name.
    QCOMPARE(top, (QStringList{"/CHART:Convergence", "/CHART:Pressure Distribution", "/COLOUR MAP:Greyscale",
                               "/COLOUR MAP:Rainbow", "/CONTOUR:Pressure Contour", "/COORDINATE FRAME:Frame 1",
                               "/COORDINATE FRAME:Hub", "/HARDCOPY", "/LIBRARY", "/SCALAR VARIABLE:Enthalpy", "/SCALAR VARIABLE:Pressure",
                               "/SCALAR VARIABLE:Temperature", "/SCALAR VARIABLE:Wall Heat Flux", "/UNIT SYSTEM",
                               "/USER SCALAR VARIABLE:Pressure Ratio", "/USER VECTOR VARIABLE:Momentum",
                               "/VECTOR VARIABLE:Velocity", "/WIREFRAME:Domain Outline", "/WIREFRAME:Mesh Lines"}));
    // A closed object's children come when it opens; rows show their captions once painted.
    QTreeWidgetItem* velocity = tree->itemForPath("/VECTOR VARIABLE:Velocity");
    velocity->setExpanded(true);
    // At the top of the view, the object leaves the space below it to its children. They have to
    // be painted before their captions can be compared.
    tree->view()->scrollToItem(velocity, QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(childTexts(velocity),
                 (QStringList{"Length|3", "Profile|1, 1, 1, 0.5, 0.5, 0", "Units|m s^-1", "User Level|1", "VarMax|30",
                              "VarMin|0", "Variable Description|Flow velocity", "Variable Group|Flow",
                              "Velocity u|"}));
    // The nested object's two parameters are read through its path, without its branch being
    // opened first.
    QCOMPARE(childTexts(tree->itemForPath("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")),
             (QStringList{"VarMax|10", "VarMin|-10"}));
    // The view starts no edit by itself on a key or a double click. Renaming begins with the
    // tree's F2 and its menu entry, as treeFindsAndRenamesInPlace and
    // contextMenuRunsTheTreesActions show.
    QVERIFY(tree->view()->editTriggers() == QAbstractItemView::NoEditTriggers);

    // A plain block merges into the existing object: it names VarMax alone, and the list below
    // still has Units, VarMin and the others at their old values. Compare
    // commandEditorReplacesTheObject, where a block in replace mode drops what it does not name.
    f.engine->sendKSL("> delete /SCALAR VARIABLE:Temperature\nSCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 18);
    QVERIFY(!tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QCOMPARE(childTexts(tree->itemForPath("/SCALAR VARIABLE:Pressure")),
             (QStringList{"Units|Pa", "User Level|1", "VarMax|2e5", "VarMin|0", "Variable Description|Static pressure",
                          "Variable Group|Flow"}));
    QCOMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("Objects updated"));
}

// An update changes the tree by path: what the user opened and selected stays,
// and the objects the update changed are bold, the others plain.
void tst_DemoMainWindow::updateKeepsExpansionAndSelectionAndShowsTheChangeBold()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    // The start-up traffic has to be over before the spy is made. An update still on its way would
    // be counted with the test's own, and the expected counts of 1, 2 and 3 would no longer match
    // the commands.
    QTRY_VERIFY(f.engine->isIdle());
    // These pointers are held across the updates below. They stay usable because an update changes
    // rows in place; a tree that rebuilt its items would leave them dangling.
    auto* velocity = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    auto* pressure = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    velocity->setExpanded(true);
    tree->view()->setCurrentItem(velocity);

    // Made before the command is sent, since a spy records only the signals that come after it.
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(updates.count(), 1);
    QCOMPARE(tree->itemForPath("/VECTOR VARIABLE:Velocity"), velocity); // the same item, not a new one
    QVERIFY(velocity->isExpanded());
    QCOMPARE(tree->view()->currentItem(), velocity);
    QVERIFY(childTexts(pressure).contains(QStringLiteral("VarMax|2e5")));
    // The state and the font are checked separately: the state is what the tree records about the
    // row, the weight is what the user sees.
    QCOMPARE(pressure->getState(), ObjectTreeView::changedState());
    QCOMPARE(pressure->font(0).weight(), int(QFont::Bold));
    QCOMPARE(velocity->getState(), zel::KSLObjectTree::completeState());
    QCOMPARE(velocity->font(0).weight(), int(QFont::Normal));

    // A deleted parameter's row goes; the next update makes the earlier change plain again.
    f.engine->sendKSL("> delete /SCALAR VARIABLE:Pressure/VarMin\n");
    // Each command here brings one update, so waiting for the next count ties the checks that
    // follow to their own command.
    QTRY_COMPARE(updates.count(), 2);
    QCOMPARE(childTexts(pressure), (QStringList{"Units|Pa", "User Level|1", "VarMax|2e5",
                                                "Variable Description|Static pressure", "Variable Group|Flow"}));
    // This command touches Temperature alone, so Pressure returns to the complete state and the
    // changed mark moves to Temperature. The mark belongs to the last update and does not add up
    // over several.
    f.engine->sendKSL("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    QTRY_COMPARE(updates.count(), 3);
    QCOMPARE(pressure->getState(), zel::KSLObjectTree::completeState());
    QCOMPARE(static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Temperature"))->getState(),
             ObjectTreeView::changedState());
}

// Objects with a Visibility parameter have a check box; the user's toggle
// becomes KSL for the engine, and the box follows the engine's value.
void tst_DemoMainWindow::visibilityCheckBoxSwitchesTheObject()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    // Keyboard focus needs an active window, so the key presses below wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(tree->itemForPath("/WIREFRAME:Mesh Lines"));
    QTRY_VERIFY(f.engine->isIdle());
    QTreeWidgetItem* outline = tree->itemForPath("/WIREFRAME:Domain Outline");
    QTreeWidgetItem* mesh = tree->itemForPath("/WIREFRAME:Mesh Lines");
    tree->view()->scrollToItem(mesh); // boxes come with the rows' first paint
    QTRY_COMPARE(outline->checkState(0), Qt::Checked);
    QTRY_COMPARE(mesh->checkState(0), Qt::Unchecked);
    // An object without the parameter must hold no check state whatever. checkState() would answer
    // Unchecked for it as well, just as for a hidden object with a box, so the role's data is
    // tested for being invalid.
    QVERIFY(!tree->itemForPath("/SCALAR VARIABLE:Pressure")->data(0, Qt::CheckStateRole).isValid());

    // Counts commands from all senders, the tree as well as the test's own sendKSL calls, which is
    // why the second count below is 2.
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setCurrentItem(mesh);
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Space);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/WIREFRAME:Mesh Lines", "Visibility"), QStringLiteral("On"));
    // One toggle, one command. The engine's reply sets the same box again, and if that counted as
    // the user's toggle, a second command would follow.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(mesh->checkState(0), Qt::Checked);
    // The object's parameters are Line Width and Visibility in that order, so child 1 is the
    // Visibility row.
    QTRY_COMPARE(mesh->child(1)->text(1), QStringLiteral("On"));

    // The engine's own change moves the box without sending anything back.
    f.engine->sendKSL("WIREFRAME:Domain Outline\n  Visibility = Off\nEND\n");
    QTRY_COMPARE(outline->checkState(0), Qt::Unchecked);
    // Waits for the engine to finish before the count is read, so that a command sent back by
    // mistake would have had time to show.
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 2); // the test's own command only
}

// The tree's header row; Ctrl+F finds objects by name; F2 renames the current
// object in place, the engine following; a taken name is refused with a box.
void tst_DemoMainWindow::treeFindsAndRenamesInPlace()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    auto* title = tree->findChild<QLabel*>(QStringLiteral("headerTitle"));
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("<b>&nbsp;Objects</b>"));

    // Called for its effect, the result is not used: it makes the nested row exist, so that the
    // search can find it.
    tree->itemForPath(QStringLiteral("/LIBRARY/HXL/EXPRESSIONS")); // the search covers the items made so far
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F, Qt::ControlModifier);
    auto* bar = tree->findChild<zel::SearchBar*>(QStringLiteral("SearchBar"));
    QVERIFY(bar && bar->isVisible());
    // The focus goes to a widget inside the bar, not to the bar itself, so the test asks for an
    // ancestor and then types into whichever widget has the focus.
    QTRY_VERIFY(bar->isAncestorOf(QApplication::focusWidget()));
    // "Mean Temperature" in the library's expressions comes first; F3 goes on to the variable.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Temper"));
    // The text found is in a parameter of the object. currentObjectPath() answers with the object
    // that owns the row, so the path ends at EXPRESSIONS.
    QTRY_COMPARE(tree->currentObjectPath(), QStringLiteral("/LIBRARY/HXL/EXPRESSIONS"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTRY_COMPARE(tree->currentObjectPath(), QStringLiteral("/SCALAR VARIABLE:Temperature"));

    // Finds the line edit that the view opens over a row. An editor that has closed may still be a
    // child of the view for a while, so a hidden one is passed over; without an open editor the
    // result is null.
    const auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree->view()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    // The search bar still has the focus from the steps before, and F2 is meant for the tree.
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    // Typed without selecting first: the editor opens with the old name selected, so the typing
    // replaces it. Otherwise "Heat" would be added to "Temperature" and the path waited for below
    // would not come.
    QTest::keyClicks(openEditor(), QStringLiteral("Heat"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Heat")));
    QTRY_VERIFY(!tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    // The unit came along from the old name, so the rename carried the object's parameters over
    // instead of creating an empty object.
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Heat"), QStringLiteral("Units")),
             QStringLiteral("K"));
    QTRY_VERIFY(f.engine->isIdle());

    // A new spy after the engine has become idle, so that the commands of the successful rename
    // are not counted with the refused one.
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Heat"));
    QString boxText;
    // Armed before the Return key, because the box opens in answer to it and has to be answered
    // while it is up. The text is copied before the button is clicked, as the box may be gone
    // afterwards.
    ModalAnswerer answerer(QString(), [&boxText](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxText = box->windowTitle() + '|' + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(boxText, QStringLiteral("Error|Object 'Heat' already exists\nor it is a reserved name.\nPlease use a different name."));
    // The refusal comes before anything is sent, so the engine keeps both objects and has nothing
    // to undo.
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Pressure")));

    // A child object is written again inside its parent's block.
    f.window.activateWindow(); // the box took the activation with it
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // The nested object's row is reached by opening its parent first, so that the editor has a
    // visible row to open on.
    tree->view()->expandItem(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity")));
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Speed u"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Speed u")));
    QTRY_VERIFY(!tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")));
    // The child's own value has moved with it to the new name. The check after this one makes sure
    // that the parent, whose block carried the change, is still there.
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Speed u"),
                                                 QStringLiteral("VarMax")),
             QStringLiteral("10"));
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/VECTOR VARIABLE:Velocity")));
}

// A rename, in place or in the name dialog, keeps the object selected and in
// the editor under its new name once the engine's update has come, so that a
// Delete pressed next deletes it and none of its neighbours.
void tst_DemoMainWindow::renamedObjectStaysSelectedAndOpen_data()
{
    // The first column picks the way the rename is made; the other two are full paths. Both rows
    // keep the object's type, so only the part after the colon differs between the old and the new
    // path.
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("F2 in place") << true << QStringLiteral("/SCALAR VARIABLE:Pressure")
                                 << QStringLiteral("/SCALAR VARIABLE:Static Pressure");
    QTest::newRow("Rename... in the name dialog") << false << QStringLiteral("/COORDINATE FRAME:Hub")
                                                  << QStringLiteral("/COORDINATE FRAME:Rotor Hub");
}

void tst_DemoMainWindow::renamedObjectStaysSelectedAndOpen()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, path);
    QFETCH(QString, renamed);
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    // Takes the text after the last colon, so "/SCALAR VARIABLE:Static Pressure" gives "Static
    // Pressure", which is what the user types.
    const QString newName = renamed.section(QLatin1Char(':'), -1);

    // Chosen with a click, as a user would.
    QTreeWidgetItem* item = tree->itemForPath(path);
    tree->view()->scrollToItem(item);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(item).center());
    // The editor has to show the object before the rename. Otherwise the check at the end could
    // not tell an editor that followed the new name from one that opened late.
    QTRY_VERIFY(f.editing(path));
    if (inPlace) {
        QTest::keyClick(tree->view(), Qt::Key_F2);
        QLineEdit* name = nullptr;
        // The name editor appears some time after F2, so the lookup is repeated in each poll, and
        // the assignment keeps the pointer that passed. Visible and focused are both needed before
        // keys are sent.
        QTRY_VERIFY((name = tree->view()->findChild<QLineEdit*>()) && name->isVisible() && name->hasFocus());
        // Selects the old name explicitly, so this test does not depend on how the editor opens.
        name->selectAll();
        QTest::keyClicks(name, newName);
        QTest::keyClick(name, Qt::Key_Return);
    } else {
        // Two helpers wait at the same time: the chooser picks the menu entry, and this one then
        // fills in the dialog which that entry opens. Both are armed before the right click that
        // sets them off.
        ModalAnswerer answer(QString(), [&newName](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
            name->selectAll();
            QTest::keyClicks(name, newName);
            QTest::keyClick(name, Qt::Key_Return);
        });
        PopupChooser::choose({"Rename..."});
        rightClick(tree, path);
        QTRY_VERIFY(answer.answered());
        f.window.activateWindow(); // the dialog took the activation with it
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
    }
    // New row in, old row out and engine idle, in that order, before the selection is read. In
    // between, the tree may still be settling and could show either name.
    QTRY_VERIFY(tree->view()->find(renamed, false));
    QTRY_VERIFY(!tree->view()->find(path, false));
    QTRY_VERIFY(f.engine->isIdle());

    // The current object, the selection and the editor's object are separate states, and a rename
    // can lose one without the others. The Delete below acts on the selection, so a wrong one
    // would cost a neighbour.
    QCOMPARE(tree->currentObjectPath(), renamed);
    QCOMPARE(selectedTexts(tree), QStringList{renamed});
    QTRY_VERIFY(f.editing(renamed));

    // Collected after the rename, so the list holds what stands in the tree when Delete is
    // pressed. Without the renamed object it names those that have to survive.
    QStringList others;
    for (int i = 0; i < tree->view()->topLevelItemCount(); ++i)
        others << static_cast<zel::KSLTreeItem*>(tree->view()->topLevelItem(i))->getPath();
    others.removeOne(renamed);
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QTRY_VERIFY(!tree->view()->find(renamed, false));
    QVERIFY(!f.engine->doesObjectExist(renamed));
    // Asks the engine and not the tree, with the path as the failure message, so a lost neighbour
    // is named in the output.
    for (const QString& other : qAsConst(others))
        QVERIFY2(f.engine->doesObjectExist(other), qPrintable(other));
}

// The log pane lists each command by its first line, whoever sent it: the
// model at start, a Delete in the tree, Apply in the editor.
void tst_DemoMainWindow::logPaneShowsTheFirstLineOfEachCommand()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    // Trimmed so that a closing line break is not counted as one more line. With n line breaks
    // left inside the text there are n + 1 lines: "a\nb\n" becomes "a\nb", with one break and two
    // lines.
    const QString model = DemoEngineWindow::demoModel().trimmed();
    // The whole log is compared, so it also shows that loading the model is the only entry after
    // the start.
    QCOMPARE(f.window.logText(), QStringLiteral("Sent: %1 (%2 lines)\n")
                                     .arg(model.section(QLatin1Char('\n'), 0, 0))
                                     .arg(model.count(QLatin1Char('\n')) + 1));

    QTreeWidgetItem* temperature = tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature"));
    tree->view()->scrollToItem(temperature);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(temperature).center());
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    // A command of one line is logged without a line count, unlike the blocks, which add one in
    // brackets.
    QTRY_VERIFY2(f.window.logText().endsWith(QStringLiteral("Sent: >delete /SCALAR VARIABLE:Temperature\n")),
                 qPrintable(f.window.logText()));
    QTRY_VERIFY(f.engine->isIdle());

    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    // A parameter's row is a ParamWgt named after the parameter, and the field to type in is a
    // line edit inside it. Other tests find their rows by the same name.
    auto* units = f.window.objectParams()->panel()->findChild<ParamWgt*>(QStringLiteral("Units"))->findChild<QLineEdit*>();
    QVERIFY(units);
    QTest::mouseClick(units, Qt::LeftButton);
    QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(units, QStringLiteral("bar"));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Pressure"), QStringLiteral("Units")),
                 QStringLiteral("bar"));
    // The last entry is checked only up to the opening bracket, because the number of lines that
    // Apply sends is not the subject here.
    const QStringList lines = f.window.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.last().startsWith(QStringLiteral("Sent: SCALAR VARIABLE:Pressure (")), qPrintable(lines.last()));
    QVERIFY(!f.window.logText().contains(QStringLiteral("Submit")));
}

// The engine reports a bad block's errors while the block is being sent: they
// follow the block's own line, not the line of the command before it. The
// error opens the log pane, and the update that follows the command leaves
// it in the status bar.
void tst_DemoMainWindow::logPaneShowsACommandBeforeItsErrors()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    // The dock around the pane is what is shown or hidden, so its visibility is the one to ask
    // for.
    QWidget* logDock = f.window.logPane()->parentWidget();
    QVERIFY(f.window.showPage(DemoWorkspaces::c_commandEditor));
    KSLEditor* editor = f.window.commandEditor()->editor();
    auto* process = editor->findChild<QPushButton*>(QStringLiteral("Process"));
    // The number of entries so far, as each ends in a line break. It is used at the end to cut off
    // what was logged before this test's own commands.
    const int linesBefore = f.window.logText().count(QLatin1Char('\n'));

    // First a correct block, for two reasons: it shows that the pane stays closed without an
    // error, and it puts a command in the log to which the error of the next one could wrongly be
    // attached.
    editor->setText(QStringLiteral("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Pressure"), QStringLiteral("VarMax")),
                 QStringLiteral("2e5"));
    QTRY_VERIFY(f.engine->isIdle());
    // The button is disabled while a command is being processed, and a click on a disabled button
    // would be lost, so the second command waits for it.
    QTRY_VERIFY(process->isEnabled());
    QVERIFY(!logDock->isVisible());

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    editor->setText(QStringLiteral("WIREFRAME:Mesh Lines\n  Line Width 2\nEND\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QTRY_VERIFY2(f.window.logText().contains(QStringLiteral("Error: ")), qPrintable(f.window.logText()));
    // An update normally writes "Objects updated" to the status bar. Waiting for it before the
    // message is read proves that the error outlasts it; without the wait the check could pass too
    // early.
    QTRY_VERIFY(!updates.isEmpty());
    QTRY_VERIFY(f.engine->isIdle());
    QVERIFY2(logDock->isVisible(), "the log pane is hidden");
    QCOMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("line 2: cannot read \"Line Width 2\""));
    // Drops the entries from before the test's commands, so the comparison holds exactly the two
    // commands and the error, in the order they were logged.
    const QStringList lines = f.window.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(linesBefore);
    QCOMPARE(lines, (QStringList{QStringLiteral("Sent: SCALAR VARIABLE:Pressure (3 lines)"),
                                 QStringLiteral("Sent: WIREFRAME:Mesh Lines (3 lines)"),
                                 QStringLiteral("Error: line 2: cannot read \"Line Width 2\"")}));
}

// Delete deletes the selected object in the engine; on a parameter row it deletes nothing.
void tst_DemoMainWindow::deleteKeyDeletesTheSelectedObject()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setFocus();
    // Child 0 is a parameter row, so the current row is not an object although it belongs to one.
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Pressure")->child(0));
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    // Compared at once, without polling: the key handler sends before keyClick returns, as the
    // count of 1 right after the second key press shows. Nothing counted here means nothing was
    // sent.
    QCOMPARE(sent.count(), 0);

    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QCOMPARE(sent.count(), 1);
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QCOMPARE(tree->view()->topLevelItemCount(), 18);
}

// Return on an object or one of its parameters: the object's editor takes the keyboard.
void tst_DemoMainWindow::returnOpensTheEditorAtItsFirstRow()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    // An editor is already open at the start, for an object other than the one chosen below. The
    // path check after Return therefore shows a change.
    QTRY_VERIFY(params->editor());
    tree->view()->setFocus();
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0));
    QVERIFY(tree->view()->hasFocus());
    QTest::keyClick(tree->view(), Qt::Key_Return);
    // The current row was a parameter, yet the editor opens for the object that owns it.
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Temperature"));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(params->panel()->isAncestorOf(focus));

    // Typed text goes into that row.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    // The text goes to whichever widget took the focus. A line of " = 42" with nothing after the
    // number fits the Units row, which comes first; a float row would add its units in brackets.
    QTest::keyClicks(focus, QStringLiteral("42"));
    QVERIFY(params->stateText().contains(QStringLiteral(" = 42\n")));
}

// stateText() lists the panel's rows as "name = value" lines in the order of the tree's rows, so
// one comparison covers the whole panel. The test reads it after a selection, after an unsent edit
// and after an engine update.
void tst_DemoMainWindow::selectedObjectShowsItsPanel()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);

    QTreeWidgetItem* pressure = tree->itemForPath("/SCALAR VARIABLE:Pressure");
    tree->view()->setCurrentItem(pressure->child(1)); // a parameter item selects its object
    QVERIFY(params->panel());
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Pressure"));
    // The marker stands for VarMax, the one value that changes below. It is filled with the number
    // 101325 first and with the text 2e5 later, because the panel shows the value as it was
    // written in the command.
    const QString variableLines =
        QStringLiteral("User Level = 1\nVarMax = %1 [Pa]\nVarMin = 0 [Pa]\nVariable Description = Static pressure\n"
                       "Variable Group = Flow\n");
    QCOMPARE(params->stateText(), "Units = Pa\n" + variableLines.arg(101325));

    // An edit in a row shows at once in the lines the panel would send.
    auto* row = params->panel()->findChild<QLineEdit*>();
    QVERIFY(row);
    row->setFocus();
    // Typed without selecting the text first, so the key is added at the end: "Pa" becomes "Pa0".
    // The first line edit in the panel is that of the Units row.
    QTest::keyClicks(row, "0");
    QCOMPARE(params->stateText(), "Units = Pa0\n" + variableLines.arg(101325));

    // A refresh keeps the selection and shows the engine's new values.
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    // The refresh also takes back the edit that was not applied: Units reads Pa again, not Pa0.
    QTRY_COMPARE(params->stateText(), "Units = Pa\n" + variableLines.arg("2e5"));
}

// The user's road through the demo: click an object in the tree, edit a row
// of its editor, click Apply; the engine takes the value and the tree shows it.
void tst_DemoMainWindow::clickEditApplyShowsInTheTree()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Temperature"));

    QTreeWidgetItem* temperature = tree->itemForPath("/SCALAR VARIABLE:Temperature");
    tree->view()->scrollToItem(temperature);
    const QRect label = tree->view()->visualItemRect(temperature); // may reach beyond the viewport
    // Aims 10 pixels in from the left edge, because the centre of a rectangle wider than the
    // viewport could lie outside it and the click would miss.
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, QPoint(label.left() + 10, label.center().y()));
    QTRY_VERIFY(params->editor() && params->editor()->getPath() == "/SCALAR VARIABLE:Temperature");
    auto* units = params->panel()->findChild<ParamWgt*>(QStringLiteral("Units"))->findChild<QLineEdit*>();
    QVERIFY(units);
    QCOMPARE(units->text(), QStringLiteral("K"));
    QTest::mouseClick(units, Qt::LeftButton);
    QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(units, QStringLiteral("degC"));
    // The edit has not been applied, so the tree still shows the engine's value. This separates
    // the panel's state from the model's.
    QCOMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0)->text(1), QStringLiteral("K"));

    auto* apply = params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    QVERIFY(apply);
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_COMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0)->text(1), QStringLiteral("degC"));
    QCOMPARE(f.engine->getObjectParamValueByPath("/SCALAR VARIABLE:Temperature", "Units"), QStringLiteral("degC"));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Temperature")); // still open
    // The pointer was taken before Apply and is used again here, so the check relies on the editor
    // keeping its row widgets when the engine's update arrives.
    QCOMPARE(units->text(), QStringLiteral("degC"));
}

// The contour's parameters as logical, radio and text rows, some in a group
// that the user switches off and on with its check box.
void tst_DemoMainWindow::rowKindsAndSwitchableGroup()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    // These four lines belong to the switchable group and stand just before its own line, "User
    // Range". They leave the state text when the group is off, so an object that is applied then
    // does not name them.
    const QString groupLines = QStringLiteral("Clip Above = Off\nClip Below = On\nMax = 101325\nMin = 0\n");
    const QString objectRows =
        QStringLiteral("Domain = All Domains\nLocations = /VECTOR VARIABLE:Velocity\nOverlay Variables = Temperature\n");
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Linear\n" + objectRows + groupLines
                                      + "User Range = On\nVariable = Pressure\nVisibility = On\n");

    ParamPanel* panel = params->panel();
    // The lookup asks for the class as well as the name, so a parameter that came up as another
    // kind of row would give null here.
    auto* visible = panel->findChild<SimpleLogicalParamWgt*>(QStringLiteral("Visibility"));
    auto* colours = panel->findChild<RadioButtonParamWgt*>(QStringLiteral("Colour Scale"));
    auto* group = panel->findChild<ParamWgtGroup*>(QStringLiteral("User Range"));
    QVERIFY(visible && colours && group);
    QVERIFY(visible->isChecked());
    QVERIFY(group->findChild<GroupRoller*>()->isVisible());
    auto* clipBelow = group->findChild<SimpleLogicalParamWgt*>(QStringLiteral("Clip Below"));
    auto* clipAbove = group->findChild<SimpleLogicalParamWgt*>(QStringLiteral("Clip Above"));
    QVERIFY(clipBelow && clipAbove);
    QCOMPARE(clipBelow->y(), clipAbove->y()); // side by side
    QVERIFY(clipBelow->x() < clipAbove->x());

    // Button 1 is the second choice, which turns Linear into Logarithmic. The change shows in the
    // state text at once, before anything is sent.
    QTest::mouseClick(colours->button(1), Qt::LeftButton);
    QVERIFY(params->stateText().startsWith("Colour Map = Rainbow\nColour Scale = Logarithmic\n"));

    GroupCheck* check = group->findChild<GroupCheck*>();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    // With the group off, its four lines are gone and "User Range" itself reads Off; the rows
    // outside the group are untouched.
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Logarithmic\n" + objectRows
                                      + "User Range = Off\nVariable = Pressure\nVisibility = On\n");
    QVERIFY(!clipBelow->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    // Switching the group on again brings back the values it had, since the rows were disabled and
    // not cleared.
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Logarithmic\n" + objectRows + groupLines
                                      + "User Range = On\nVariable = Pressure\nVisibility = On\n");
}

// The vector's bounds and profile in float rows with the vector's units: at
// rest a line with the value and its units, a click opens the editor with its
// units combo and value/expression selector, a click elsewhere takes the value.
// Its length is an integer row from the widget factory.
void tst_DemoMainWindow::numberRowsEditTheVector()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_VERIFY(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    tree->view()->setCurrentItem(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    // The rows add the vector's units to bare numbers: the tree has "30" for VarMax, the panel
    // reports "30 [m s^-1]". The length is a plain integer and gets none.
    const QString lines = QStringLiteral(
        "Length = 3\nProfile = 1 [m s^-1], 1 [m s^-1], 1 [m s^-1], 0.5 [m s^-1], 0.5 [m s^-1], 0 [m s^-1]\n"
        "Units = m s^-1\nUser Level = 1\nVarMax = %1 [m s^-1]\nVarMin = 0 [m s^-1]\n"
        "Variable Description = Flow velocity\nVariable Group = Flow\n");
    QCOMPARE(params->stateText(), lines.arg(30));

    ParamPanel* panel = params->panel();
    auto* profile = panel->findChild<FloatListParamWgt*>(QStringLiteral("Profile"));
    QVERIFY(profile);
    // The display gathers equal neighbours and names the units once: 1, 1, 1, 0.5, 0.5, 0 becomes
    // "3*1, 2*0.5, 0 [m s^-1]". The value reported in the state text stays written out in full.
    QCOMPARE(profile->display()->text(), QStringLiteral("3*1, 2*0.5, 0 [m s^-1]"));
    QVERIFY(panel->findChildren<FloatWgtStackBase*>().isEmpty()); // no editor at rest

    auto* varMax = panel->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
    QVERIFY(varMax);
    QCOMPARE(varMax->display()->text(), QStringLiteral("30 [m s^-1]"));
    QTRY_VERIFY(varMax->display()->isVisible());
    QTest::mouseClick(varMax->display(), Qt::LeftButton);
    FloatWgtStackBase* stack = nullptr;
    // The editor is created by the click, so it is looked up again in each poll. Waiting for its
    // focus as well matters, as the keys below would otherwise reach an editor that is not ready.
    QTRY_VERIFY((stack = varMax->findChild<FloatWgtStackBase*>()) && stack->getValueEditor()->hasFocus());
    QCOMPARE(stack->unitsCombo()->currentText(), QStringLiteral("m s^-1"));
    QVERIFY(varMax->valexSelector() && varMax->valexSelector()->isVisible());
    FloatValueEditorBase* editor = stack->getValueEditor();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("40"));
    QTest::mouseClick(profile->display(), Qt::LeftButton); // elsewhere: the edit ends, the profile's begins
    // The editor goes away when its edit ends, and the plain line takes over again with the new
    // value. Finding no stack in the row is the sign that the value was taken.
    QTRY_VERIFY(!varMax->findChild<FloatWgtStackBase*>());
    QCOMPARE(varMax->display()->text(), QStringLiteral("40 [m s^-1]"));
    QTRY_VERIFY(profile->findChild<FloatWgtStackBase*>());
    QVERIFY(params->stateText().contains(QStringLiteral("VarMax = 40 [m s^-1]\n")));

    auto* lengthRow = panel->findChild<IntParamWgt*>(QStringLiteral("Length"));
    QVERIFY(lengthRow);
    IntValueEditor* length = lengthRow->valueEditor();
    // The limits belong to the parameter and are set on its row; the demo's value of 3 lies
    // between them, so the step up below is not cut off.
    QCOMPARE(length->getMinValue(), 1);
    QCOMPARE(length->getMaxValue(), 10);
    length->setFocus();
    QTRY_VERIFY(length->hasFocus());
    // Moving the focus to another row ends the profile's edit too, though nothing was typed there.
    QTRY_VERIFY(!profile->findChild<FloatWgtStackBase*>());
    QTRY_VERIFY(lengthRow->findChild<PositionedSlider*>()->isVisible());
    // One step up from the model's value of 3 gives 4, which shows in the state text without an
    // Apply.
    QTest::keyClick(length, Qt::Key_Up);
    QVERIFY(params->stateText().startsWith(QStringLiteral("Length = 4\n")));
}

// A wireframe's line width is a spin box with a pop-up slider.
void tst_DemoMainWindow::lineWidthIsASpinBoxWithPopUpSlider()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/WIREFRAME:Mesh Lines")));
    // Found by type alone, which gives the first match. A second row of this kind in the panel
    // would call for a lookup by name.
    auto* lineWidth = f.window.objectParams()->panel()->findChild<SpinBoxSlider*>();
    QVERIFY(lineWidth);
    QCOMPARE(lineWidth->value(), 1);
    QCOMPARE(lineWidth->maximum(), 10);
}

// In host mode a float row offers the host-parameter selector; binding the
// pressure's maximum makes the input parameter, which the tree then shows.
void tst_DemoMainWindow::hostModeRowBindsToHostParameter()
{
    ZEL_RUN_IN_CHILD();
    // The port puts the window in host mode; the selector looked for below is the visible sign of
    // it. No check depends on the number itself.
    DemoFixture f(4321);
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    auto* varMax = f.window.objectParams()->panel()->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
    QVERIFY(varMax);
    QXParameterSelector* selector = varMax->parameterSelector();
    QVERIFY(selector);
    QTRY_VERIFY(selector->isVisible());

    QString proposed;
    // The name on offer is read before it is replaced, and is made of the object's name and the
    // parameter's. clickButton() returns a function, which is called here on the same dialog to
    // confirm it.
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), [&proposed](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        proposed = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Peak"));
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(selector, Qt::LeftButton, Qt::NoModifier, selector->rect().center());
    // Tested without polling: the dialog is opened, answered and closed within the click above, so
    // the row already shows the new binding on the next lines.
    QVERIFY(answer.answered());
    QCOMPARE(proposed, QStringLiteral("Pressure VarMax"));
    QCOMPARE(varMax->display()->text(), QStringLiteral("Peak = 101325 [Pa]"));
    // The new object comes back from the engine and has to be waited for, while the row's own text
    // was there at once.
    QTRY_VERIFY(f.window.objectTree()->itemForPath(QStringLiteral("/PARAMETERIZATION")));
    QVERIFY(f.window.objectTree()->itemForPath(QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Peak")));
    // The state text holds the name alone, without the value and units that the display adds as
    // "Peak = 101325 [Pa]".
    QVERIFY(f.window.objectParams()->stateText().contains(QStringLiteral("VarMax = Peak\n")));
}

// Once the unit system asks for preferred units, a float row shows its value
// converted while the value it reports stays the engine's.
void tst_DemoMainWindow::floatRowsShowPreferredUnitsWhenTheModelAsks()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    // Looks the row up anew at each use, because the editor is left and shown again below, and a
    // pointer kept from before might belong to a panel that is gone.
    auto varMax = [&] { return f.window.objectParams()->panel()->findChild<FloatParamWgt*>(QStringLiteral("VarMax")); };
    QVERIFY(varMax());
    QCOMPARE(varMax()->display()->text(), QStringLiteral("101325 [Pa]"));

    // Both blocks go in one text, so that the wait below for the first one's value is enough
    // before the editor is reopened.
    f.engine->sendKSL(QStringLiteral("UNIT SYSTEM:\n  Update Units to Preferred = On\nEND\n"
                                     "SCALAR VARIABLE:Pressure\n  VarMax = 1.5 [bar]\nEND\n"));
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/UNIT SYSTEM"),
                                                     QStringLiteral("Update Units to Preferred")),
                 QStringLiteral("On"));
    // The editor shown again reads its values again.
    ObjectTreeView* tree = f.window.objectTree();
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    // The switch to the other object has to be complete before going back; two quick changes could
    // otherwise leave Pressure's editor as it was, with its old values.
    QTRY_VERIFY(f.editing(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    QTRY_VERIFY(f.editing(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    // 1.5 bar is 1.5 times 100000 Pa, so the display reads 150000 [Pa]. The value on the next line
    // keeps the engine's text, so applying the row would not rewrite it in other units.
    QCOMPARE(varMax()->display()->text(), QStringLiteral("150000 [Pa]"));
    QCOMPARE(varMax()->getValue(), QStringLiteral("1.5 [bar]"));
}

// The contour's variable row offers the model's basic and user variables, the
// others through its "More Variables" dialog; its colour-map row the engine's
// colour maps. Choices in both reach the engine on Apply.
void tst_DemoMainWindow::variableAndColourMapRows()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    auto* variable = params->panel()->findChild<VariableParamWgt*>(QStringLiteral("Variable"));
    auto* colourMap = params->panel()->findChild<ColourMapParamWgt*>(QStringLiteral("Colour Map"));
    QVERIFY(variable && colourMap);
    const auto items = [](QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    auto* variables = variable->findChild<QComboBox*>();
    auto* colourMaps = colourMap->findChild<QComboBox*>();
    // Enthalpy, Wall Heat Flux and the component Velocity u are not in this short list. They make
    // the difference to the dialog's list checked below.
    QCOMPARE(items(variables), (QStringList{"Momentum", "Pressure", "Pressure Ratio", "Temperature", "Velocity"}));
    QCOMPARE(variables->currentText(), QStringLiteral("Pressure"));
    // The default is an entry of its own in front of the maps, so Rainbow appears twice in
    // different forms, and the current one is the plain name.
    QCOMPARE(items(colourMaps), (QStringList{"Default (Rainbow)", "Greyscale", "Rainbow"}));
    QCOMPARE(colourMaps->currentText(), QStringLiteral("Rainbow"));

    QStringList offered;
    // Reads the dialog's whole list first, then sets the choice and confirms it. The cast relies
    // on the dialog name that the answerer was given.
    ModalAnswerer answerer(QStringLiteral("VariableSelectionDialog"), [&offered](QWidget* dialog) {
        const QAbstractItemModel* model = dialog->findChild<QAbstractItemView*>()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            offered << model->index(i, 0).data().toString();
        static_cast<VariableSelectionDialog*>(dialog)->setValue(QStringLiteral("Enthalpy"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QTest::mouseClick(variable->findChild<QPushButton*>(QStringLiteral("More Variables")), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(offered, (QStringList{"Enthalpy", "Momentum", "Pressure", "Pressure Ratio", "Temperature", "Velocity",
                                   "Velocity u"})); // not the variable tied to the wall
    // The chosen variable was not among the combo's entries before, so the row has to take it in
    // to be able to show it.
    QCOMPARE(variables->currentText(), QStringLiteral("Enthalpy"));
    QCOMPARE(variables->toolTip(), QStringLiteral("<b>Enthalpy</b><br>Specific enthalpy"));

    colourMaps->setFocus();
    // One step up in the list of "Default (Rainbow)", "Greyscale", "Rainbow" leads from Rainbow to
    // Greyscale.
    QTest::keyClick(colourMaps, Qt::Key_Up);
    QVERIFY(params->stateText().startsWith("Colour Map = Greyscale\n"));
    QVERIFY(params->stateText().contains("Variable = Enthalpy\n"));

    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Variable"), QStringLiteral("Enthalpy"));
    QCOMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Colour Map"), QStringLiteral("Greyscale"));
    // The editor follows the engine and keeps the advanced variable listed.
    QTRY_COMPARE(variables->currentText(), QStringLiteral("Enthalpy"));
    // Enthalpy comes before Momentum in the sorted list, so the added entry is looked for in first
    // place.
    QCOMPARE(items(variables).first(), QStringLiteral("Enthalpy"));
}

// The contour's "Domain" row offers its short list in the drop-down and both
// lists in the locator dialog behind its button; a choice from the longer
// list becomes the value and reaches the engine on Apply.
void tst_DemoMainWindow::twoListRowOffersItsLongerListInTheDialog()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    auto* domain = params->panel()->findChild<TwoListComboParamWgt*>(QStringLiteral("Domain"));
    QVERIFY(domain);
    QCOMPARE(domain->getValue(), QStringLiteral("All Domains"));

    QStringList offered;
    ModalAnswerer answerer(QStringLiteral("selection dialog"), [&offered](QWidget* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("Location"));
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            offered << model->index(row, 0).data().toString();
        // The row is found by its text in the list just read, so the click does not depend on the
        // position of "Solid" among the others.
        const QModelIndex solid = model->index(offered.indexOf(QStringLiteral("Solid")), 0);
        // A real click on the row, not a call that sets the value, so the dialog's own handling of
        // the choice is part of the test.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(solid).center());
        ModalAnswerer::clickButton(QStringLiteral("ok"))(dialog);
    });
    QTest::mouseClick(domain->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(answerer.answered());
    // Both lists appear together in one sorted list, which is why the check needs the seven names
    // in this order.
    QCOMPARE(offered, (QStringList{"All Domains", "Fluid", "Inlet", "Outlet", "Porous Zone", "Solid", "Wall"}));
    QTRY_COMPARE(domain->getValue(), QStringLiteral("Solid"));

    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Domain"), QStringLiteral("Solid"));
}

// Once the editor for the object asked for is open, no request may remain with the tree. A
// leftover one would pull the selection back to Temperature at the next update, although the user
// has since chosen Pressure.
void tst_DemoMainWindow::objectAskedForIsSelected()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    ObjectParamsView* params = f.window.objectParams();
    QVERIFY(f.window.objectTree()->pendingSelection().isEmpty());

    // Once selected, the user's choice counts over a refresh.
    ObjectTreeView* tree = f.window.objectTree();
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    f.engine->sendKSL("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    // The parameters run Units, User Level, VarMax, so child 2 is the value the command changed.
    // Seeing it proves that the refresh has happened before the selection is judged.
    QTRY_COMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(2)->text(1), QStringLiteral("400"));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Pressure"));
}

// The unit system's rows are combos: one offers the systems by name, the
// other shows unit names and writes the units.
void tst_DemoMainWindow::comboRowsWriteTheChosenValue()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/UNIT SYSTEM")));
    ObjectParamsView* params = f.window.objectParams();
    QCOMPARE(params->stateText(), QStringLiteral("Length Units = m\nPreferred Units System = SI\nUpdate Units to Preferred = Off\n"));

    auto* units = params->panel()->findChild<ComboParamWgt*>(QStringLiteral("Length Units"));
    auto* system = params->panel()->findChild<ComboParamWgt*>(QStringLiteral("Preferred Units System"));
    QVERIFY(units && system);
    auto* unitsCombo = units->findChild<QComboBox*>();
    // The combo shows "Metre" while the state text above has "m": the row keeps a shown name and a
    // written value side by side.
    QTRY_COMPARE(unitsCombo->currentText(), QStringLiteral("Metre"));
    QCOMPARE(system->getValueList(), (QStringList{"SI", "CGS", "US Customary", "Custom"}));

    unitsCombo->showPopup();
    QTRY_VERIFY(unitsCombo->view()->isVisible());
    const int foot = unitsCombo->findText(QStringLiteral("Foot"));
    const QPoint centre = unitsCombo->view()->visualRect(unitsCombo->view()->model()->index(foot, 0)).center();
    // The list follows the pointer, so the move makes the row current before the click takes it.
    // The position is in the coordinates of the list's viewport, a window of its own and not part
    // of the panel.
    QTest::mouseMove(unitsCombo->view()->viewport(), centre);
    QTest::mouseClick(unitsCombo->view()->viewport(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE(params->stateText(), QStringLiteral("Length Units = ft\nPreferred Units System = SI\nUpdate Units to Preferred = Off\n"));

    auto* systemCombo = system->findChild<QComboBox*>();
    systemCombo->setFocus();
    // With the list closed, the Down key goes straight to the next entry, from SI to CGS. The unit
    // chosen before stays at ft.
    QTest::keyClick(systemCombo, Qt::Key_Down);
    QCOMPARE(params->stateText(), QStringLiteral("Length Units = ft\nPreferred Units System = CGS\nUpdate Units to Preferred = Off\n"));
}

// A picking row, focused, waits for a pick (light yellow): a Ctrl+click on an
// object in the tree toggles it into the row's value and keeps it waiting, a
// plain click replaces the value and ends the wait; neither selects the object.
void tst_DemoMainWindow::rowTakesObjectsPickedInTheTree()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    // The pick handler is the link between the row and the tree: it knows which row is waiting,
    // and the tree's clicks go to that row while there is one.
    auto* handler = qobject_cast<DemoPickHandler*>(f.window.getPickHandler());
    QVERIFY(handler);
    // Remembered so that the picks can be shown to leave the tree's current object alone.
    const QString shown = tree->currentObjectPath();

    // The row stands in a window of its own here, outside the parameter panel. Its layout and
    // widgets are children of the panel and go with it.
    QWidget panel;
    auto* before = new QLineEdit(&panel);
    auto* row = new PickingComboParamWgt(true, &panel, "Variables", QStringLiteral("/CONTOUR:Pressure Contour"), false,
                                         true);
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(before);
    layout->addWidget(row);
    row->setValueList({"/SCALAR VARIABLE:Pressure"});
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    before->setFocus();
    // The Tab key moves the focus from the plain field into the row, and gaining the focus is what
    // makes the row wait. The field before it serves as a starting point.
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_COMPARE(handler->requester(), row);
    QLineEdit* text = row->findChild<QComboBox*>()->lineEdit();
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));

    auto clickObject = [tree](QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
        tree->view()->scrollToItem(item);
        QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, modifiers, tree->view()->visualItemRect(item).center());
    };
    clickObject(tree->itemForPath("/SCALAR VARIABLE:Temperature"), Qt::ControlModifier);
    // The object picked is placed in front of the one already there. A second Ctrl+click on it
    // would take it out again, as the click toggles.
    QCOMPARE(row->getValue(), QStringLiteral("/SCALAR VARIABLE:Temperature,/SCALAR VARIABLE:Pressure"));
    QCOMPARE(handler->requester(), row);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));

    QTreeWidgetItem* velocity = tree->itemForPath("/VECTOR VARIABLE:Velocity");
    tree->view()->expandItem(velocity);
    clickObject(velocity->child(0), Qt::NoModifier); // a parameter item picks its object
    QCOMPARE(row->getValue(), QStringLiteral("/VECTOR VARIABLE:Velocity"));
    // No requester is left, so the next click in the tree is an ordinary one again, which the last
    // step of the test checks.
    QCOMPARE(handler->requester(), nullptr);
    QVERIFY(text->palette().color(QPalette::Base) != QColor(255, 255, 170));
    QCOMPARE(tree->currentObjectPath(), shown); // picks select nothing

    clickObject(velocity, Qt::NoModifier); // no row waits: the click selects
    QCOMPARE(tree->currentObjectPath(), QStringLiteral("/VECTOR VARIABLE:Velocity"));
}

// The contour's "Locations" row, clicked, takes objects clicked in the tree.
void tst_DemoMainWindow::contourRowTakesObjectsPickedInTheTree()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* locations = params->panel()->findChild<PickingComboParamWgt*>(QStringLiteral("Locations"));
    QVERIFY(locations);
    QLineEdit* text = locations->findChild<QComboBox*>()->lineEdit();

    // A click through the window gives the row the focus, which starts picking;
    // the page scrolls to the row first, below the object list it may be out of view.
    for (QWidget* widget = text; widget; widget = widget->parentWidget()) {
        // Looks upwards for the nearest scroll area around the field and stops there, so it does
        // not matter how deep in the page the row sits.
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            area->ensureWidgetVisible(text);
            break;
        }
    }
    // Waits until part of the field can be seen after the scroll. The position taken next is then
    // one on which a click reaches it.
    QTRY_VERIFY(!text->visibleRegion().isEmpty());
    const QPoint inWindow = text->mapTo(&f.window, text->rect().center());
    // Sent to the window and not to the field, so that Qt finds the widget under the point and
    // moves the focus as for a real click.
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QTRY_COMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));
    QTreeWidgetItem* temperature = tree->itemForPath("/SCALAR VARIABLE:Temperature");
    tree->view()->scrollToItem(temperature);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, Qt::NoModifier, tree->view()->visualItemRect(temperature).center());
    QCOMPARE(locations->getValue(), QStringLiteral("/SCALAR VARIABLE:Temperature"));
    QVERIFY(params->stateText().contains("Locations = /SCALAR VARIABLE:Temperature\n"));
    QVERIFY(text->palette().color(QPalette::Base) != QColor(255, 255, 170));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/CONTOUR:Pressure Contour")); // still shown
}

// A coordinate frame's "Origin" row, clicked, takes the point of an object
// clicked in the tree (another frame's origin) in one change; its "Axis" row
// offers the model's frames.
void tst_DemoMainWindow::frameOriginTakesPointPickedInTheTree()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/COORDINATE FRAME:Frame 1")));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* origin = params->panel()->findChild<Float3ParamWgt*>(QStringLiteral("Origin"));
    QVERIFY(origin);
    QCOMPARE(origin->getValue(), QStringLiteral("0 [m], 0 [m], 0 [m]"));
    auto* axis = params->panel()->findChild<AxisSelectorParamWgt*>(QStringLiteral("Axis"));
    QVERIFY(axis);
    QCOMPARE(axis->getValue(), QStringLiteral("Z"));
    QComboBox* frames = axis->findChild<QComboBox*>(QStringLiteral("Frame Combo"));
    // Two of the three entries are the model's frames, Frame 1 and Hub; the last is checked by
    // name.
    QCOMPARE(frames->count(), 3);
    QCOMPARE(frames->itemText(2), QStringLiteral("Hub"));

    auto* x = origin->findChild<QLineEdit*>(QStringLiteral("X Editor"));
    const QPoint inWindow = x->mapTo(&f.window, x->rect().center());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QTRY_COMPARE(x->palette().color(QPalette::Base), QColor(255, 255, 170));
    // The overload with the text is chosen explicitly, because the signal's arguments are read
    // below. The spy starts after the row has the focus, so it records what the pick does and the
    // end of the edit before it.
    QSignalSpy changes(origin, qOverload<const QString&>(&ParamWgt::valueChanged));
    QTreeWidgetItem* hub = tree->itemForPath("/COORDINATE FRAME:Hub");
    tree->view()->scrollToItem(hub);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, Qt::NoModifier, tree->view()->visualItemRect(hub).center());
    QCOMPARE(origin->getValue(), QStringLiteral("0.25 [m], 0 [m], 1.5 [m]"));
    // The point arrives whole: no announcement of a partly set point (leaving
    // the editor for the tree may finish its edit first, unchanged).
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toString(), QStringLiteral("0.25 [m], 0 [m], 1.5 [m]"));
    // Any announcement must be either the old point or the whole new one. A row that set its three
    // numbers one by one would announce something like "0.25 [m], 0 [m], 0 [m]" on the way, and
    // fail here.
    for (const QList<QVariant>& change : qAsConst(changes))
        QVERIFY(change.first().toString() == "0 [m], 0 [m], 0 [m]" || change.first().toString() == origin->getValue());
    QVERIFY(params->stateText().contains("Origin = 0.25 [m], 0 [m], 1.5 [m]\n"));
    // White again: the pick has ended the wait, and a further click in the tree would not change
    // the origin.
    QCOMPARE(x->palette().color(QPalette::Base), QColor(255, 255, 255));
}

// The contour's "Overlay Variables" row lists the engine's variables with the
// value's selected; New and Delete reach the engine and the rows follow it,
// Edit opens the selected variable's editor.
void tst_DemoMainWindow::listRowShowsTheCategoryWithNewEditDelete()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    auto* list = params->panel()->findChild<ListParamWgt*>(QStringLiteral("Overlay Variables"));
    QVERIFY(list);
    auto rows = [list] {
        std::vector<QString> values;
        list->getAllValues(values);
        return QStringList(values.begin(), values.end());
    };
    // Finds the row by its exact text, so "Velocity" does not match "Velocity u", and scrolls to
    // it before its rectangle is read.
    auto clickRow = [list](const QString& text, Qt::KeyboardModifiers modifiers) {
        ListWidget* view = list->getListView();
        QTreeWidgetItem* item = view->findItems(text, Qt::MatchExactly).value(0);
        QVERIFY(item);
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualItemRect(item).center());
    };
    QStringList variables; // by type, then name
    // The expected rows are asked from the engine, in its order, and not written out here, so the
    // list is held to the engine's category and not to a fixed set of names.
    for (const auto& object : f.engine->getObjectsByCategory(QStringLiteral("variable")))
        variables << object.second;
    QCOMPARE(rows(), variables);
    QVERIFY(variables.contains("Velocity u") && variables.contains("Velocity"));
    QCOMPARE(list->getSelection(), QStringList{"Temperature"});
    QVERIFY(list->getNewButton() && list->getEditButton() && list->getDeleteButton());

    clickRow(QStringLiteral("Pressure"), Qt::ControlModifier);
    // The value follows the order of the rows and not that of the clicks: Temperature was selected
    // first, yet Pressure comes first in the text.
    QVERIFY(params->stateText().contains("Overlay Variables = Pressure, Temperature\n"));

    QTest::mouseClick(list->getNewButton(), Qt::LeftButton);
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:New 1"));
    QTRY_VERIFY(rows().contains("New 1"));
    // A plain click drops the two variables selected before, so Delete takes the new one alone.
    clickRow(QStringLiteral("New 1"), Qt::NoModifier);
    QTest::mouseClick(list->getDeleteButton(), Qt::LeftButton);
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:New 1"));
    // The tree and the list are waited for separately, since each follows the engine's update in
    // its own way.
    QTRY_VERIFY(!rows().contains("New 1"));

    clickRow(QStringLiteral("Velocity"), Qt::NoModifier);
    QTest::mouseClick(list->getEditButton(), Qt::LeftButton);
    QTRY_VERIFY(params->editor() && params->editor()->getPath() == QStringLiteral("/VECTOR VARIABLE:Velocity"));
}

// The hard-copy object's rows name files through the demo's file dialog; File >
// Save State... asks for a state file and the objects it holds, tells the
// engine, and keeps the dialog's history in the configuration directory.
void tst_DemoMainWindow::fileNameRowsAndSaveState()
{
    ZEL_RUN_IN_CHILD();
    // A fresh configuration directory keeps the user's own dialog history out of the test and
    // leaves it unchanged. The variable is set before the fixture is built, so the window and its
    // store start with it.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/HARDCOPY")));
    ParamPanel* panel = f.window.objectParams()->panel();
    auto* picture = panel->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
    auto* directory = panel->findChild<FileParamWgt*>(QStringLiteral("Working Directory"));
    QVERIFY(picture && directory);
    QCOMPARE(picture->getFileType(), QStringLiteral("Print File"));
    QCOMPARE(picture->getValue(), QStringLiteral("contour.png"));
    QCOMPARE(directory->getFileType(), QStringLiteral("Local Directory"));
    QCOMPARE(directory->getValue(), QStringLiteral("/tmp"));

    QStringList offered;
    // The order matters: the offered objects are read while the table is untouched, then "all
    // objects" is switched off so that the selected row counts, and the name is typed last, after
    // which the list's selection is cleared so that it cannot compete with the name.
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("stateObjects"));
        for (int row = 0; row < table->rowCount(); ++row)
            offered << table->item(row, 0)->text();
        dialog->findChild<QCheckBox*>(QStringLiteral("saveAllObjects"))->setChecked(false);
        table->selectRow(0);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker silent(field); // the dialog would select what the typing names
        field->setText(config.path() + "/run");
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        // Calls the dialog's slot by name through Qt's meta-object system, so the test needs no
        // access to the dialog's class.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QAction* saveState = f.window.findChild<QAction*>(QStringLiteral("saveStateAction"));
    QVERIFY(saveState);
    saveState->trigger();
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Save State"));
    QCOMPARE(offered, (QStringList{"/CONTOUR:Pressure Contour", "/WIREFRAME:Domain Outline", "/WIREFRAME:Mesh Lines",
                                 "/EXPRESSIONS"}));
    // The name was typed as "run" and reaches the engine as "run.vow", so the dialog adds the
    // extension. The object is the first of the four on offer, the row selected above.
    const QString action = ">savestate filename = " + config.path() + "/run.vow, objects = /CONTOUR:Pressure Contour";
    QString trace; // the engine's record of what it received
    // The engine's output may come in pieces, so each poll adds what is new and searches the whole
    // text. Looking at single pieces could miss a line that was split between two.
    QTRY_VERIFY2((trace += QString::fromUtf8(f.engineProcess.standardError())).contains(action), qPrintable(trace));

    QSettings saved(ConfigStoreBase::baseInstance()->getConfigDirectory() + "/file-dialog.ini", QSettings::IniFormat);
    // The history holds exactly one directory, that of the chosen file, which also shows that the
    // configuration started out empty.
    QCOMPARE(saved.value("FileSelectionDialogBase/m_dirHistory").toStringList(), QStringList{config.path()});
}

// Runs the slow solve and follows it by its signs: the progress widget appears with the step's
// name, a single update arrives at the end, and the widget is hidden again. The model has the same
// 19 objects afterwards.
void tst_DemoMainWindow::solveShowsProgress()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    // With the engine idle, the one update counted below can only come from the solve.
    QTRY_VERIFY(f.engine->isIdle());

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.window.solve();
    ProgressWgt* progress = f.window.progressWidget();
    QVERIFY(progress);
    // The label may not exist yet when the first poll looks for it; an empty text then stands for
    // "not there yet" and the poll goes on.
    const auto progressText = [progress] {
        const QLabel* label = progress->findChild<QLabel*>();
        return label ? label->text() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(progressText(), QStringLiteral("Solving"), 5000);
    QVERIFY(!progress->isHidden());
    // The solve takes its time by design, so this wait gets a longer limit than the default one.
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 10000);
    QVERIFY(progress->isHidden());
    QCOMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    // The steps go to the log pane, shown from then on.
    QVERIFY(f.window.logPane()->isVisible());
    QVERIFY2(f.window.logText().contains(QStringLiteral("Solving (")), qPrintable(f.window.logText()));
}

// Tools > Run Tool: the log pane shows the child's output (standard error
// too), each run after the last, and the status bar its exit status. By
// default the child is the engine's usage.
void tst_DemoMainWindow::toolOutputGoesToTheLogAndItsEndToTheStatusBar()
{
    ZEL_RUN_IN_CHILD();
    // Names the program that the tool command starts by default. It is set before the fixture is
    // built, so the window's tool runner can find it.
    qputenv("ZEL_POSTENGINE_EXE", QFile::encodeName(EngineProcess::executable()));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    auto* run = f.window.findChild<QAction*>(QStringLiteral("runToolAction"));
    QVERIFY(run);
    QVERIFY(!f.window.logPane()->isVisible());
    // Runs the tool once and waits for its end, so two runs cannot overlap. The lambda returns
    // nothing because the QVERIFY macros leave their function with a plain return.
    const auto runTool = [&](int status) {
        run->trigger();
        QVERIFY(f.window.logPane()->isVisible());
        // Only the beginning is compared, as the process number differs from run to run.
        QVERIFY(f.window.getStatusBar()->currentMessage().startsWith(QStringLiteral("Tool running (process ")));
        const QString ended = QStringLiteral("Tool ended with exit status %1").arg(status);
        QTRY_COMPARE_WITH_TIMEOUT(f.window.getStatusBar()->currentMessage(), ended, 20000);
    };

    runTool(0);
    QVERIFY(f.window.logText().contains(QStringLiteral("--scenario <FILE>")));

    // The command covers both output channels, a character made of two bytes in UTF-8, written as
    // octal escapes, a last line without a line break, and an exit status other than 0.
    f.window.toolRunner()->setCommand(
        {"/bin/sh", "-c", "echo first; echo second >&2; printf 'caf\\303\\251'; exit 3"});
    runTool(3);
    // The command line itself comes first, after a dollar sign, and the output of both channels
    // follows in the order written. Comparing only the end leaves room for the first run's output,
    // which stays in the log.
    QVERIFY(f.window.logText().endsWith(
        QStringLiteral("\n$ /bin/sh -c echo first; echo second >&2; printf 'caf\\303\\251'; exit 3\n"
                       "first\nsecond\ncaf\u00e9")));
    // The pane follows the end of the log.
    auto* shown = f.window.logPane()->findChild<QTextEdit*>(QStringLiteral("text area"));
    QTRY_VERIFY2(shown->toPlainText().endsWith(QStringLiteral("\ncaf\u00e9")), qPrintable(shown->toPlainText()));
    // Lines count from 0, so the last one is the line count less 1. With that line at the bottom
    // of the view the pane has scrolled along with the output.
    QCOMPARE(f.window.logPane()->getViewBottom(), f.window.logPane()->getLineCount() - 1);
}

// File > View File... (and --view-file): a window of its own shows the file
// and follows it as it grows.
void tst_DemoMainWindow::viewerFollowsAGrowingFile()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.window.findChild<QAction*>(QStringLiteral("viewFileAction")));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("solver.log")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("step 1\nstep 2\n");
    // Without the flush the text could stay in QFile's buffer, and the viewer, which reads the
    // file by its name, would not see it.
    file.flush();

    TextView* viewer = f.window.viewFile(file.fileName());
    QVERIFY(viewer->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto* shown = viewer->findChild<QTextEdit*>(QStringLiteral("text area"));
    QTRY_VERIFY(shown->toPlainText().startsWith(QStringLiteral("step 1\nstep 2")));
    file.write("step 3\n");
    file.flush();
    // Looking for the two lines next to each other shows that the new text follows the old without
    // a gap or a repeat.
    QTRY_VERIFY(shown->toPlainText().contains(QStringLiteral("step 2\nstep 3")));
    // A QPointer turns null when its object is deleted, so it can be asked safely after the close,
    // which the plain pointer could not.
    QPointer<TextView> closed(viewer);
    viewer->close();
    QTRY_VERIFY(closed.isNull()); // the window goes when it is closed
    QVERIFY(!f.window.logPane()->isVisible()); // the log pane stays hidden
}

// File > Save State...: the name passes the writability check before the
// engine is asked to save; a refused or cancelled name sends nothing.
void tst_DemoMainWindow::saveStateChecksTheNameBeforeSending()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    // This file exists before the saves begin, which is what brings up the question about
    // overwriting for the second and third cases.
    QFile old(dir.filePath("old.kst"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const QString record = dir.filePath("actions");
    DemoFixture f(0, {"--record", record});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_VERIFY(f.engine->isIdle());
    // Reads the engine's own record and keeps the lines about saving. The file may not be there
    // before the first action, and that counts as no saves yet.
    const auto savedStates = [&record] {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n').filter(QStringLiteral("savestate"));
    };
    QStringList expectedStates;

    // One attempt to save: the file name, the box it should bring up with the button to click, and
    // whether the command is then sent.
    struct Case
    {
        const char* name;
        QString answer; // the button clicked in the box; empty: no box expected
        QString title;
        bool sent;
    };
    // A new name, an existing one refused, the same one accepted, and a name in a directory that
    // does not exist. The order matters for the record, which grows through all four.
    const Case cases[] = {
        {"new.kst", QString(), QString(), true},
        {"old.kst", "Cancel", "Warning", false},
        {"old.kst", "Overwrite", "Warning", true},
        {"missing/new.kst", "OK", "Error", false},
    };
    // The engine and its record are shared by the cases, while spy, title and answerer are new for
    // each. The expected saves therefore add up: one after the first case, still one after the
    // second, two after the third and two at the end.
    for (const Case& c : cases) {
        QSignalSpy commands(f.engine, &RemoteEngineInterface::kslSent);
        QString title;
        ModalAnswerer answerer(
            QString(),
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                QVERIFY(box);
                title = box->windowTitle();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == c.answer)
                        button->click();
            },
            c.answer.isEmpty() ? 200 : 5000);
        const QString path = dir.filePath(c.name);
        // The call returns after the box has been answered and tells whether the command was sent,
        // so the answer, the title and the count can be compared at once.
        QCOMPARE(f.window.saveStateTo(path), c.sent);
        QCOMPARE(answerer.answered(), !c.answer.isEmpty());
        QCOMPARE(title, c.title);
        QCOMPARE(commands.count(), c.sent ? 1 : 0);
        QTRY_VERIFY(f.engine->isIdle());
        // Nothing follows "objects =", as this way of saving gives a file name and no choice of
        // objects.
        if (c.sent)
            expectedStates << "ACTION >savestate filename = " + path + ", objects =";
        // Polled because the engine writes the record in its own process, some time after the
        // command was sent. Cases that send nothing compare with an unchanged list.
        QTRY_COMPARE(savedStates(), expectedStates);
    }
}

// Presses F1 twice with the pointer in different places and reads from the help server's log which
// topics were asked for. The server is a process of its own, so the log file is how the test sees
// what reached it.
void tst_DemoMainWindow::f1AsksForTheTopicUnderThePointer()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("help.log"));
    // Names the program to start as the help server, and on the next line the file it logs to.
    // Both are set before the fixture, and so before F1 can start the server.
    qputenv("TARVO5JAVA", ZEL_HELPSERVER_EXE);
    qputenv("ZEL_HELPSERVER_LOG", QFile::encodeName(log));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QApplication::setActiveWindow(&f.window);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Reads the log afresh at each poll and keeps the lines that carry a topic, so other lines,
    // such as the one with the process number, do not disturb the comparison.
    const auto helpLines = [&log] {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n').filter(QRegularExpression("^TARVOPRE:"));
    };

    ObjectTreeView* tree = f.window.objectTree();
    // Moves the real pointer, because the topic depends on what lies under it. The key goes to the
    // main window both times, so the keyboard focus cannot explain the two different answers.
    QCursor::setPos(tree->view()->viewport()->mapToGlobal(tree->view()->viewport()->rect().center()));
    QTest::keyClick(&f.window, Qt::Key_F1);
    QTRY_COMPARE(helpLines(), QStringList{"TARVOPRE:Object Tree"});

    QCursor::setPos(f.window.statusBar()->mapToGlobal(QPoint(2, 2)));
    QTest::keyClick(&f.window, Qt::Key_F1);
    // The log grows with each request, so the first topic is still expected in front of the
    // second.
    QTRY_COMPARE(helpLines(), (QStringList{"TARVOPRE:Object Tree", "TARVOPRE:Demo Main Window"}));

    // The help server outlives the application by design; the test's own must not.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The multi-line option lets the pattern match one whole line anywhere in the log, not only a
    // log that consists of that line.
    const QRegularExpressionMatch pid = QRegularExpression("^PID (\\d+)$", QRegularExpression::MultilineOption)
                                            .match(QString::fromUtf8(file.readAll()));
    // Has to hold before the signal is sent: without a match the number would be 0, and kill()
    // with 0 signals the caller's whole process group, the test included.
    QVERIFY(pid.hasMatch());
    ::kill(static_cast<pid_t>(pid.captured(1).toInt()), SIGTERM);
}


namespace {

// Picks the entry with this text from the pop-up menu once it is open.
void chooseFromMenu(const QString& text, int polls = 500)
{
    // Tries again every 10 ms until a visible menu is found. It runs from timers, so it also works
    // while the menu holds the caller in its own event loop.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
        // With the default of 500 polls the search gives up after about five seconds, so a menu
        // that does not open leaves no endless chain of timers behind.
        if (polls > 0)
            QTimer::singleShot(10, [text, polls] { chooseFromMenu(text, polls - 1); });
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            // The entry's rectangle is in the menu's own coordinates, so the click is sent to the
            // menu. A real click also closes it, as it would for a user.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
    }
    // No entry has this text. Escape closes the menu, so the click that opened it can return and
    // the test fails at its next check instead of hanging.
    QTest::keyClick(menu, Qt::Key_Escape);
}

} // namespace

// "Edit in Command Editor" shows the object's KSL, highlighted, in replace
// mode; edited and processed, it replaces the engine's object and the tree follows.
void tst_DemoMainWindow::commandEditorReplacesTheObject()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    const QString path = QStringLiteral("/WIREFRAME:Mesh Lines");
    QTRY_VERIFY(tree->itemForPath(path));
    QTRY_VERIFY(f.engine->isIdle());

    QTreeWidgetItem* mesh = tree->itemForPath(path);
    tree->view()->scrollToItem(mesh);
    // The row's centre is converted to window coordinates, because the right click goes to the
    // window and Qt has to find the tree under it.
    const QPoint at = tree->view()->viewport()->mapTo(&f.window, tree->view()->visualItemRect(mesh).center());
    // Set up before the click. The timer fires once events are processed, which may be inside the
    // menu opened by the next line.
    QTimer::singleShot(0, [] { chooseFromMenu(QStringLiteral("Edit in Command Editor")); });
    QTest::mouseClick(f.window.windowHandle(), Qt::RightButton, Qt::NoModifier, at);

    auto* pages = f.window.findChild<QTabWidget*>(QStringLiteral("Workspace Tabs"));
    QTRY_COMPARE(pages->currentWidget(), f.window.commandEditor());
    auto* edit = f.window.commandEditor()->findChild<QTextEdit*>(QStringLiteral("ksl editor line edit"));
    QTRY_COMPARE(edit->toPlainText(),
                 QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Line Width = 1\n  Visibility = Off\nEND\n"));
    // Highlighting is held as format ranges in the block's layout and not in the document's own
    // text formats, so it is read from there. The header counts as highlighted when a range that
    // starts at column 0 has the colour.
    bool headerCyan = false; // the header line is highlighted
    for (const QTextLayout::FormatRange& range : edit->document()->firstBlock().layout()->formats())
        headerCyan |= range.start == 0 && range.format.foreground().color() == QColor(Qt::darkCyan);
    QVERIFY(headerCyan);

    // Drop the line width, switch the lines on, process.
    edit->setFocus();
    // From the top, Down reaches the line width's line, and Shift+Down with Delete removes it with
    // its line break. The cursor then stands at the start of "  Visibility = Off", so End and
    // three Backspaces remove "Off" before "On" is typed.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("On"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Visibility = On\nEND\n"));
    QTest::mouseClick(f.window.commandEditor()->findChild<QPushButton*>(QStringLiteral("Process")), Qt::LeftButton);

    QTRY_COMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Visibility")), QStringLiteral("On"));
    // In replace mode, a parameter that the text leaves out is gone from the object. A merging
    // block would have kept the line width at 1.
    QCOMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Line Width")), QString());
    QTRY_COMPARE(tree->itemForPath(path)->checkState(0), Qt::Checked);
    QCOMPARE(childTexts(tree->itemForPath(path)), QStringList{"Visibility|On"});
    // Processing leaves the editor's text as it was, so the user can go on editing the same
    // object.
    QCOMPARE(edit->toPlainText(), QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Visibility = On\nEND\n"));
}


// Each object row shows its type's icon and its name; the tip is its
// description, or its type and name; singletons are "nonEdit", the last update's objects "changed".
void tst_DemoMainWindow::treeShowsIconsTipsAndStates()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(updates.count(), 1);

    auto* pressure = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    auto* temperature = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    auto* library = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/LIBRARY"));
    tree->view()->scrollToItem(pressure, QAbstractItemView::PositionAtCenter); // rows are presented when painted
    // An object that exists once keeps its own state, so it is told apart from the complete and
    // changed ones. Its caption is the type, as it has no name.
    QTRY_COMPARE(library->getState(), QString::fromStdString(TreeView::c_nonEdit));
    QCOMPARE(library->text(), QStringLiteral("LIBRARY"));
    QTRY_COMPARE(pressure->text(), QStringLiteral("Pressure"));
    // The cast to the base class makes sure that QTreeWidgetItem's icon for a column is the one
    // called.
    QVERIFY(!static_cast<QTreeWidgetItem*>(pressure)->icon(0).isNull());
    QCOMPARE(pressure->getState(), ObjectTreeView::changedState());
    QCOMPARE(temperature->getState(), zel::KSLObjectTree::completeState());
    // Pressure has a description in the model, which becomes its tip. Temperature shows the other
    // case below, with its type and name as the tip.
    QCOMPARE(pressure->getToolTipMsg(), QStringLiteral("Static pressure"));

    // The pointer over a row puts its tip on the status bar.
    QTest::mouseMove(tree->view()->viewport(), tree->view()->visualItemRect(temperature).center());
    // Temperature goes first, so that the second move is a change of row and its message cannot be
    // one left over from before.
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("SCALAR VARIABLE: Temperature"));
    QTest::mouseMove(tree->view()->viewport(), tree->view()->visualItemRect(pressure).center());
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("Static pressure"));
}

// The context menu: Visible switches the objects in one command and the box
// follows the engine; Rename edits the name in place and the engine renames;
// double click opens the editor.
void tst_DemoMainWindow::contextMenuRunsTheTreesActions()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());

    {
        // Each reader lives in a block of its own and serves one menu; the next right click needs
        // a new one.
        PopupReader reader;
        rightClick(tree, "/LIBRARY");
        QTRY_VERIFY(!reader.entries.isEmpty());
        // This object has no visibility to switch, so the entry is unchecked and disabled, and it
        // cannot be renamed or duplicated. Paste is off because nothing has been copied yet.
        QCOMPARE(reader.entries, (QStringList{"Edit", "Edit in Command Editor", "Visible [ ] (off)", "Rename (off)",
                                              "Rename... (off)", "Copy", "Paste (off)", "Duplicate (off)", "Delete",
                                              "Expand", "Collapse", "Selection"}));
    }
    {
        PopupReader reader;
        rightClick(tree, "/WIREFRAME:Domain Outline");
        QTRY_VERIFY(!reader.entries.isEmpty());
        // An ordinary object offers renaming and duplicating, and the check mark shows its
        // Visibility of On. Paste is still off.
        QCOMPARE(reader.entries, (QStringList{"Edit", "Edit in Command Editor", "Visible [x]", "Rename", "Rename...",
                                              "Copy", "Paste (off)", "Duplicate", "Delete", "Expand", "Collapse",
                                              "Selection"}));
    }

    QTreeWidgetItem* mesh = tree->itemForPath("/WIREFRAME:Mesh Lines");
    QCOMPARE(mesh->checkState(0), Qt::Unchecked);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    PopupChooser::choose({"Visible"});
    rightClick(tree, "/WIREFRAME:Mesh Lines");
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/WIREFRAME:Mesh Lines", "Visibility"), QStringLiteral("On"));
    // The menu sends one command, like the Space key in visibilityCheckBoxSwitchesTheObject; the
    // engine's reply sets the box without a second one.
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(mesh->checkState(0), Qt::Checked);
    QTRY_VERIFY(f.engine->isIdle());
    {
        PopupReader reader;
        rightClick(tree, "/WIREFRAME:Mesh Lines");
        QTRY_VERIFY(!reader.entries.isEmpty());
        QVERIFY(reader.entries.contains("Visible [x]"));
    }

    // An editor that has closed can linger as a hidden child of the view, so only a visible one
    // counts. Null means that no name is being edited.
    const auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree->view()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    // "Rename" edits in the row and "Rename..." opens the dialog, so the three dots decide which
    // of the two is tested.
    PopupChooser::choose({"Rename"});
    rightClick(tree, "/SCALAR VARIABLE:Enthalpy");
    QTRY_VERIFY(openEditor());
    f.window.activateWindow(); // offscreen, the closed menu leaves no window active
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Total Enthalpy"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Total Enthalpy"));
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:Enthalpy"));
    QVERIFY(!f.engine->doesObjectExist("/SCALAR VARIABLE:Enthalpy"));
    QTRY_VERIFY(f.engine->isIdle());

    QTreeWidgetItem* temperature = tree->itemForPath("/SCALAR VARIABLE:Temperature");
    tree->view()->scrollToItem(temperature);
    const QPoint centre = tree->view()->visualItemRect(temperature).center();
    // The single click first makes the row current, as it would be for a user, and the double
    // click then acts on it at the same point.
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(f.editing("/SCALAR VARIABLE:Temperature"));
    QTRY_VERIFY(f.window.objectParams()->panel()->isAncestorOf(QApplication::focusWidget()));
}

// The standard actions from the context menu change the engine, and the tree
// follows once the engine's update has come: Paste copies the copied object
// under the chosen one ("Copy of" beside the original), Duplicate copies an
// object beside itself, Rename... renames in the name dialog, Collapse closes
// a branch, and the Delete key deletes.
void tst_DemoMainWindow::contextMenuCopiesPastesDuplicatesAndDeletes()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    const auto shown = [tree](const QString& path) { return tree->view()->find(path, false) != nullptr; };
    // True once the menu of the step before has gone. The next chooser is armed only then, so that
    // it cannot take hold of the old menu.
    const auto menuClosed = [] { return QApplication::activePopupWidget() == nullptr; };

    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    const QString surface = contour + QStringLiteral("/ISOSURFACE:Wall Surface");
    const QString copy = contour + QStringLiteral("/ISOSURFACE:Copy of Wall Surface");
    // The object to copy is a child of the contour, so the branch is opened to give it a visible
    // row to click.
    tree->view()->expandItem(tree->itemForPath(contour));
    PopupChooser::choose({"Copy"});
    rightClick(tree, surface);
    QTRY_VERIFY(menuClosed());
    PopupChooser::choose({"Paste"});
    rightClick(tree, contour);
    QTRY_VERIFY(shown(copy));
    // A parameter of the copy has the original's value, so Paste has carried over the contents and
    // not just made a new object of the same type.
    QCOMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("Colour Variable")), QStringLiteral("Enthalpy"));
    QVERIFY(shown(surface));

    PopupChooser::choose({"Duplicate"});
    rightClick(tree, QStringLiteral("/COORDINATE FRAME:Hub"));
    QTRY_VERIFY(shown(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
    // 19 rows and the duplicate make 20. The pasted object sits under the contour and does not add
    // to the top level.
    QCOMPARE(tree->view()->topLevelItemCount(), 20);
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/COORDINATE FRAME:Copy of Hub"), QStringLiteral("Axis")),
             QStringLiteral("Frame 1_X"));

    QString dialogTitle;
    // Armed before the menu is opened, as the dialog comes straight from the menu entry. The title
    // is noted first, because the click on the button closes the dialog.
    ModalAnswerer answer(QString(), [&dialogTitle](QWidget* dialog) {
        dialogTitle = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Spare Hub"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok button")), Qt::LeftButton);
    });
    PopupChooser::choose({"Rename..."});
    rightClick(tree, QStringLiteral("/COORDINATE FRAME:Copy of Hub"));
    QTRY_VERIFY(shown(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    QCOMPARE(dialogTitle, QStringLiteral("Rename Copy of Hub"));
    QTRY_VERIFY(!shown(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
    QTRY_VERIFY(f.engine->isIdle());

    PopupChooser::choose({"Collapse"});
    rightClick(tree, contour);
    // The contour was opened at the start of the test, so a closed branch here is the work of the
    // menu entry.
    QTRY_VERIFY(!tree->itemForPath(contour)->isExpanded());

    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QTRY_VERIFY(!shown(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    // Deleting the renamed duplicate brings the count back from 20 to 19; the rename in between
    // did not change it.
    QCOMPARE(tree->view()->topLevelItemCount(), 19);
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
}

// Duplicate in a generated model of thousands of boundaries: the copy lands
// far from its original, and is selected, scrolled to and opened in the
// editor once the engine's update brings it.
void tst_DemoMainWindow::duplicateIsSelectedShownAndEdited()
{
    ZEL_RUN_IN_CHILD();
    // The engine is told to generate a large model, so this test uses its own paths and not those
    // of the demo scenario.
    DemoFixture f(0, {"--generate", "3000"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    const QString original = QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:b1");
    const QString copy = QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:Copy of b1");
    // The original is open in the editor at first, so the later check that the copy is being
    // edited shows a change.
    QVERIFY(f.openEditor(original));
    QTRY_VERIFY(f.engine->isIdle());

    PopupChooser::choose({"Duplicate"});
    rightClick(tree, original);
    // The copy becomes current only when the engine's update has brought it, and until then the
    // original is. Reading the selection and the position before this wait would judge the wrong
    // row.
    QTRY_COMPARE(tree->currentObjectPath(), copy);
    QCOMPARE(selectedTexts(tree), QStringList{copy});
    QTreeWidgetItem* item = tree->itemForPath(copy);
    QVERIFY(item->isSelected());
    const QRect row = tree->view()->visualItemRect(item);
    // The whole row has to lie inside the viewport. The message gives its position and the
    // viewport's height, which tells a row that was not scrolled to from one cut off at the edge.
    QVERIFY2(tree->view()->viewport()->rect().contains(row), qPrintable(QStringLiteral("row at y %1 of %2")
                                                                          .arg(row.y())
                                                                          .arg(tree->view()->viewport()->height())));
    QTRY_VERIFY(f.editing(copy));
    QCOMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("Visibility")), QStringLiteral("Off"));
}

// The "Selection" sub-menu switches the tree's mode; hierarchical selection
// takes an object's descendants with it, and the editor stays with one object.
void tst_DemoMainWindow::selectionModesFromTheContextMenu()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(tree->selectionMode(), TreeView::SingleSelectionMode);

    // The first text opens the sub-menu and the second picks the entry inside it.
    PopupChooser::choose({"Selection", "Hierarchical"});
    rightClick(tree, "/VECTOR VARIABLE:Velocity");
    QTRY_COMPARE(tree->selectionMode(), TreeView::HierarchicalSelectionMode);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // A single object was clicked, and the one below it in the branch is selected with it. The
    // list is polled, as the mode takes effect after the menu has closed.
    QTRY_COMPARE(selectedTexts(tree),
                 (QStringList{"/VECTOR VARIABLE:Velocity", "/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u"}));
    QVERIFY(f.editing("/VECTOR VARIABLE:Velocity")); // several selected: the editor stays

    QTreeWidgetItem* pressure = tree->itemForPath("/SCALAR VARIABLE:Pressure");
    tree->view()->scrollToItem(pressure);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->view()->visualItemRect(pressure).center());
    // Ctrl adds to the selection: Velocity, its component and Pressure make three. Pressure has no
    // objects below it to bring along.
    QTRY_COMPARE(selectedTexts(tree).size(), 3);

    PopupChooser::choose({"Selection", "Single"});
    rightClick(tree, "/SCALAR VARIABLE:Temperature");
    QTRY_COMPARE(tree->selectionMode(), TreeView::SingleSelectionMode);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Back in single mode the clicked object is the only one selected, the three from before are
    // gone, and the editor follows again.
    QTRY_COMPARE(selectedTexts(tree), QStringList{"/SCALAR VARIABLE:Temperature"});
    QTRY_VERIFY(f.editing("/SCALAR VARIABLE:Temperature"));
}

// View > Tree Data as KSL: the engine model's objects as KSL in a modal
// window whose editor cannot send them.
void tst_DemoMainWindow::treeDataAsKSLOpensReadOnly()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());

    QString text;
    // Starts as true so that the check below also fails if the editor was not found in the dialog
    // and the value was not set.
    bool processEnabled = true;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        if (auto* editor = dialog->findChild<KSLEditor*>(QStringLiteral("temp editor for tree data"))) {
            text = editor->findChild<QTextEdit*>()->toPlainText();
            processEnabled = editor->findChild<QPushButton*>(QStringLiteral("Process"))->isEnabled();
        }
        // Closed in either case, whether or not the editor was found; otherwise the modal window
        // would hold the test inside the click that opened it.
        dialog->close();
    });
    QAction* viewMenu = nullptr;
    // The menu is found by its visible text, the ampersand of its keyboard shortcut included, so
    // its place in the menu bar does not matter.
    for (QAction* entry : f.window.menuBar()->actions()) {
        if (entry->text() == QStringLiteral("&View"))
            viewMenu = entry;
    }
    QVERIFY(viewMenu);
    PopupChooser::choose({"Tree Data as &KSL"});
    // This one click leads through the menu to the dialog, with the chooser and the answerer both
    // waiting. The entry's rectangle is in the menu bar's coordinates.
    QTest::mouseClick(f.window.menuBar(), Qt::LeftButton, {}, f.window.menuBar()->actionGeometry(viewMenu).center());
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("tree data dialog"));
    QVERIFY(answerer.wasModal());
    QVERIFY(!processEnabled);
    QVERIFY2(text.contains(QStringLiteral("SCALAR VARIABLE:Pressure")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Variable Description = Static pressure")));
    QVERIFY(text.contains(QStringLiteral("SCALAR VARIABLE:Velocity u"))); // closed branches too
}

// Supplies the program's main function for this test class. The moc file is included after it
// because a class with Q_OBJECT declared in a source file needs its generated code in the same
// translation unit.
ZEL_TEST_MAIN(tst_DemoMainWindow)
#include "tst_DemoMainWindow.moc"
