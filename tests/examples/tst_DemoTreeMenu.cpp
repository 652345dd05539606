/*
 * Drives the demo's main window inside the test process with simulated mouse and key events and
 * checks three sides: the rows of the tree, the objects in the engine interface and the object
 * open in the editor. Each test builds its own DemoFixture, so no test depends on the changes of
 * another. A helper that picks a menu entry, reads a menu or answers a dialog is set up before the
 * click that opens it. Changes come back through the engine, so the checks after an action mostly
 * wait with QTRY macros, and several tests also wait until the engine is idle before the next
 * step.
 */
#include "TestMain.h"
#include "DemoWindowTestSupport.h"

// The context menu of the demo's object tree against the stand-in engine.

class tst_DemoTreeMenu : public QObject
{
    Q_OBJECT

private slots:
    void contextMenuRunsTheTreesActions();
    void contextMenuCopiesPastesDuplicatesAndDeletes();
    void duplicateIsSelectedShownAndEdited();
    void selectionModesFromTheContextMenu();
    void selectAllInHierarchicalModeOverAGeneratedModel();
    void treeDataAsKSLOpensReadOnly();
};

// The context menu: Visible switches the objects in one command and the box
// follows the engine; Rename edits the name in place and the engine renames;
// double click opens the editor.
void tst_DemoTreeMenu::contextMenuRunsTheTreesActions()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();

    {
        // The braces end this reader before the next menu is opened, so each one sees a single
        // menu.
        PopupReader reader;
        rightClick(tree, "/LIBRARY");
        QTRY_VERIFY(!reader.entries.isEmpty());
        // "(off)" marks a disabled entry and the brackets show the box. Paste is off because
        // nothing has been copied yet.
        QCOMPARE(reader.entries, (QStringList{"Edit", "Edit in Command Editor", "Visible [ ] (off)", "Rename (off)",
                                              "Rename... (off)", "Copy", "Paste (off)", "Duplicate (off)", "Delete",
                                              "Expand", "Collapse", "Selection"}));
    }
    {
        PopupReader reader;
        rightClick(tree, "/WIREFRAME:Domain Outline");
        QTRY_VERIFY(!reader.entries.isEmpty());
        // This object has a name and a Visibility of On, so Visible is ticked and the rename and
        // duplicate entries are enabled. Paste is still off.
        QCOMPARE(reader.entries, (QStringList{"Edit", "Edit in Command Editor", "Visible [x]", "Rename", "Rename...",
                                              "Copy", "Paste (off)", "Duplicate", "Delete", "Expand", "Collapse",
                                              "Selection"}));
    }

    QTreeWidgetItem* mesh = tree->itemForPath("/WIREFRAME:Mesh Lines");
    QCOMPARE(mesh->checkState(0), Qt::Unchecked);
    // Set up before the click, so that it counts every message the switch sends.
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    PopupChooser::choose({"Visible"});
    rightClick(tree, "/WIREFRAME:Mesh Lines");
    // The value in the engine interface is awaited first. By then the command has been sent, so
    // the count below can be checked without waiting, and it shows that one message was enough.
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/WIREFRAME:Mesh Lines", "Visibility"), QStringLiteral("On"));
    QCOMPARE(sent.count(), 1);
    // The box in the tree may follow later than the value, so it has a wait of its own.
    QTRY_COMPARE(mesh->checkState(0), Qt::Checked);
    QTRY_VERIFY(f.engine->isIdle());
    {
        // The menu is opened a second time to check that its tick is taken from the new state.
        PopupReader reader;
        rightClick(tree, "/WIREFRAME:Mesh Lines");
        QTRY_VERIFY(!reader.entries.isEmpty());
        QVERIFY(reader.entries.contains("Visible [x]"));
    }

    // Finds the line edit that in-place renaming opens inside the view, or returns null while
    // there is none. Hidden ones are passed over. It is called again at each poll, so no pointer
    // to an editor that has since closed is kept.
    const auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree->view()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    PopupChooser::choose({"Rename"});
    rightClick(tree, "/SCALAR VARIABLE:Enthalpy");
    QTRY_VERIFY(openEditor());
    f.window.activateWindow(); // offscreen, the closed menu leaves no window active
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    // Nothing is cleared first: the typed text has to replace the old name, so the editor must
    // open with that name selected. Otherwise the path awaited below would not appear.
    QTest::keyClicks(openEditor(), QStringLiteral("Total Enthalpy"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Total Enthalpy"));
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:Enthalpy"));
    QVERIFY(!f.engine->doesObjectExist("/SCALAR VARIABLE:Enthalpy"));
    QTRY_VERIFY(f.engine->isIdle());

    QTreeWidgetItem* temperature = tree->itemForPath("/SCALAR VARIABLE:Temperature");
    // The rectangle of a row is in viewport coordinates, so the row is scrolled into view before
    // its centre is clicked.
    tree->view()->scrollToItem(temperature);
    const QPoint centre = tree->view()->visualItemRect(temperature).center();
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->view()->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(f.editing("/SCALAR VARIABLE:Temperature"));
    // Opening the editor also has to move the keyboard focus from the tree into the parameter
    // panel.
    QTRY_VERIFY(f.window.objectParams()->panel()->isAncestorOf(QApplication::focusWidget()));
}

// The standard actions from the context menu change the engine, and the tree
// follows once the engine's update has come: Paste copies the copied object
// under the chosen one ("Copy of" beside the original), Duplicate copies an
// object beside itself, Rename... renames in the name dialog, Collapse closes
// a branch, and the Delete key deletes.
void tst_DemoTreeMenu::contextMenuCopiesPastesDuplicatesAndDeletes()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    const auto shown = [tree](const QString& path) { return tree->view()->find(path, false) != nullptr; };
    // Copy changes nothing in the tree that could be awaited, so the closing of its menu is the
    // sign that Paste can follow.
    const auto menuClosed = [] { return QApplication::activePopupWidget() == nullptr; };

    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    const QString surface = contour + QStringLiteral("/ISOSURFACE:Wall Surface");
    const QString copy = contour + QStringLiteral("/ISOSURFACE:Copy of Wall Surface");
    // Opens the branch so that the nested surface has a row to right-click.
    tree->view()->expandItem(tree->itemForPath(contour));
    PopupChooser::choose({"Copy"});
    rightClick(tree, surface);
    QTRY_VERIFY(menuClosed());
    PopupChooser::choose({"Paste"});
    rightClick(tree, contour);
    QTRY_VERIFY(shown(copy));
    // A parameter value is compared as well, since a new surface with the right name but without
    // the original's values would also show up in the tree.
    QCOMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("Colour Variable")), QStringLiteral("Enthalpy"));
    QVERIFY(shown(surface));

    PopupChooser::choose({"Duplicate"});
    rightClick(tree, QStringLiteral("/COORDINATE FRAME:Hub"));
    QTRY_VERIFY(shown(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
    // The demo model has 19 top-level objects and the duplicated frame makes 20. The pasted
    // surface is nested under the contour and does not count.
    QCOMPARE(tree->view()->topLevelItemCount(), 20);
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/COORDINATE FRAME:Copy of Hub"), QStringLiteral("Axis")),
             QStringLiteral("Frame 1_X"));

    QString dialogTitle;
    // The callback runs while the dialog is open: it notes the title, replaces the suggested name
    // and presses OK. It has to be in place before the menu entry opens the dialog.
    ModalAnswerer answer(QString(), [&dialogTitle](QWidget* dialog) {
        dialogTitle = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        // The field holds a name already; without the selection the typed text would be added to
        // it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Spare Hub"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok button")), Qt::LeftButton);
    });
    PopupChooser::choose({"Rename..."});
    rightClick(tree, QStringLiteral("/COORDINATE FRAME:Copy of Hub"));
    QTRY_VERIFY(shown(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    // The title can be read here because the new name in the tree shows that the callback has run.
    // It gives the old name, not the new one.
    QCOMPARE(dialogTitle, QStringLiteral("Rename Copy of Hub"));
    QTRY_VERIFY(!shown(QStringLiteral("/COORDINATE FRAME:Copy of Hub")));
    QTRY_VERIFY(f.engine->isIdle());

    PopupChooser::choose({"Collapse"});
    rightClick(tree, contour);
    QTRY_VERIFY(!tree->itemForPath(contour)->isExpanded());

    // The key has no click to say which row is meant, so the frame is made current and the view
    // gets the focus first.
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QTRY_VERIFY(!shown(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
    // Back to 19 objects: the duplicate is gone and the frame it was copied from is still there.
    QCOMPARE(tree->view()->topLevelItemCount(), 19);
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/COORDINATE FRAME:Spare Hub")));
}

// Duplicate in a generated model of thousands of boundaries: the copy lands
// far from its original, and is selected, scrolled to and opened in the
// editor once the engine's update brings it.
void tst_DemoTreeMenu::duplicateIsSelectedShownAndEdited()
{
    // The arguments go to the engine, which generates 3000 objects, so that the copy can land well
    // outside the visible rows.
    DemoFixture f(0, {"--generate", "3000"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    const QString original = QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:b1");
    const QString copy = QStringLiteral("/CASE:Generated/DOMAIN:d0/BOUNDARY:Copy of b1");
    // The original is open in the editor beforehand, so the switch to the copy at the end has to
    // come from the duplication.
    QVERIFY(f.openEditor(original));
    QTRY_VERIFY(f.engine->isIdle());

    PopupChooser::choose({"Duplicate"});
    rightClick(tree, original);
    // The copy becomes the current row once the update has brought it; the checks after this rely
    // on that wait.
    QTRY_COMPARE(tree->currentObjectPath(), copy);
    QCOMPARE(selectedTexts(tree), QStringList{copy});
    QTreeWidgetItem* item = tree->itemForPath(copy);
    QVERIFY(item->isSelected());
    const QRect row = tree->view()->visualItemRect(item);
    // The whole row has to lie inside the viewport, so a row cut off at an edge fails too. The
    // message gives its position and the viewport's height.
    QVERIFY2(tree->view()->viewport()->rect().contains(row), qPrintable(QStringLiteral("row at y %1 of %2")
                                                                          .arg(row.y())
                                                                          .arg(tree->view()->viewport()->height())));
    QTRY_VERIFY(f.editing(copy));
    QCOMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("Visibility")), QStringLiteral("Off"));
}

// The "Selection" sub-menu switches the tree's mode; hierarchical selection
// takes an object's descendants with it, and the editor stays with one object.
void tst_DemoTreeMenu::selectionModesFromTheContextMenu()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QCOMPARE(tree->selectionMode(), TreeView::SingleSelectionMode);

    // Two names, one for each level: the sub-menu first, then the entry in it.
    PopupChooser::choose({"Selection", "Hierarchical"});
    rightClick(tree, "/VECTOR VARIABLE:Velocity");
    QTRY_COMPARE(tree->selectionMode(), TreeView::HierarchicalSelectionMode);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The right click selects Velocity, and the new mode adds the scalar variable nested in it,
    // which makes two.
    QTRY_COMPARE(selectedTexts(tree),
                 (QStringList{"/VECTOR VARIABLE:Velocity", "/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u"}));
    QVERIFY(f.editing("/VECTOR VARIABLE:Velocity")); // several selected: the editor stays

    QTreeWidgetItem* pressure = tree->itemForPath("/SCALAR VARIABLE:Pressure");
    tree->view()->scrollToItem(pressure);
    // Ctrl adds to the selection instead of replacing it. Pressure has no nested objects, so the
    // two selected become three.
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->view()->visualItemRect(pressure).center());
    QTRY_COMPARE(selectedTexts(tree).size(), 3);

    PopupChooser::choose({"Selection", "Single"});
    rightClick(tree, "/SCALAR VARIABLE:Temperature");
    QTRY_COMPARE(tree->selectionMode(), TreeView::SingleSelectionMode);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Back in the single mode, the three selected objects give way to the one that was
    // right-clicked, and with one object selected the editor follows again.
    QTRY_COMPARE(selectedTexts(tree), QStringList{"/SCALAR VARIABLE:Temperature"});
    QTRY_VERIFY(f.editing("/SCALAR VARIABLE:Temperature"));
}

// In the hierarchical mode, Ctrl+A with one wide domain open and the others
// closed takes every generated object, and a click afterwards leaves one.
void tst_DemoTreeMenu::selectAllInHierarchicalModeOverAGeneratedModel()
{
    DemoFixture f(0, {"--generate", "3000"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    const QString domain = QStringLiteral("/CASE:Generated/DOMAIN:d0");
    QVERIFY(f.openEditor(domain));
    QTRY_VERIFY(f.engine->isIdle());

    PopupChooser::choose({"Selection", "Hierarchical"});
    rightClick(tree, domain);
    QTRY_COMPARE(tree->selectionMode(), TreeView::HierarchicalSelectionMode);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Just this domain is opened; the generated objects in the closed ones have to be selected as
    // well.
    tree->itemForPath(domain)->setExpanded(true);
    const QString first = domain + QStringLiteral("/BOUNDARY:b0");
    QTreeWidgetItem* item = tree->itemForPath(first);
    QVERIFY(item);
    tree->view()->scrollToItem(item);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(item).center());
    // A boundary has nothing below it here, so the click leaves one object, and what is selected
    // afterwards comes from Ctrl+A.
    QTRY_COMPARE(selectedTexts(tree), QStringList{first});

    QTest::keyClick(tree->view(), Qt::Key_A, Qt::ControlModifier);
    const QStringList all = selectedTexts(tree);
    // The pattern takes the case itself and everything below it. The (/|$) keeps out a sibling
    // whose name merely begins the same way, such as "/CASE:Generated2".
    QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^/CASE:Generated(/|$)"))).size(), 3000);
    // The top-level rows have to be selected too, including those outside the generated case.
    for (int row = 0; row < tree->view()->topLevelItemCount(); ++row)
        QVERIFY(all.contains(static_cast<zel::KSLTreeItem*>(tree->view()->topLevelItem(row))->getPath()));

    const QString second = domain + QStringLiteral("/BOUNDARY:b1");
    item = tree->itemForPath(second);
    tree->view()->scrollToItem(item);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(item).center());
    // From thousands of selected objects down to one with a plain click, even though the mode is
    // still hierarchical.
    QCOMPARE(selectedTexts(tree), QStringList{second});
}

// View > Tree Data as KSL: the engine model's objects as KSL in a modal
// window whose editor cannot send them.
void tst_DemoTreeMenu::treeDataAsKSLOpensReadOnly()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    // All 19 top-level objects must have arrived before the menu is used, since the text is made
    // from what the model holds at that moment.
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());

    QString text;
    // Starts as true so that the check below also fails if the callback does not find the editor.
    bool processEnabled = true;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        if (auto* editor = dialog->findChild<KSLEditor*>(QStringLiteral("temp editor for tree data"))) {
            text = editor->findChild<QTextEdit*>()->toPlainText();
            processEnabled = editor->findChild<QPushButton*>(QStringLiteral("Process"))->isEnabled();
        }
        // Closed whether or not the editor was found; the dialog is modal and would otherwise stay
        // open and hold up the test.
        dialog->close();
    });
    QAction* viewMenu = nullptr;
    for (QAction* entry : f.window.menuBar()->actions()) {
        // The ampersand marks the shortcut letter and is part of the action's text, so it has to
        // be in the compared string, as in the entry chosen below.
        if (entry->text() == QStringLiteral("&View"))
            viewMenu = entry;
    }
    QVERIFY(viewMenu);
    PopupChooser::choose({"Tree Data as &KSL"});
    // The menu bar is clicked at the place of the entry, as a user would do, so the menu opens in
    // the usual way.
    QTest::mouseClick(f.window.menuBar(), Qt::LeftButton, {}, f.window.menuBar()->actionGeometry(viewMenu).center());
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("tree data dialog"));
    QVERIFY(answerer.wasModal());
    QVERIFY(!processEnabled);
    // This text writes TYPE:name without a space after the colon, as scripts do. On failure the
    // first 400 characters are shown.
    QVERIFY2(text.contains(QStringLiteral("SCALAR VARIABLE:Pressure")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Variable Description = Static pressure")));
    QVERIFY(text.contains(QStringLiteral("SCALAR VARIABLE:Velocity u"))); // closed branches too
}

// The windows are created in this process, unlike in the script test. The generated moc code is
// included below because the class is defined in a source file.
ZEL_TEST_MAIN(tst_DemoTreeMenu)
#include "tst_DemoTreeMenu.moc"
