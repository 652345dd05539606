#include "TestMain.h"
#include "DemoWindowTestSupport.h"

#include "DemoObjectRenamer.h"

#include <zel/TreeToolbar.h>

#include <QToolButton>

// The demo's object tree against the stand-in engine: it follows the cache,
// shows what each update changed, and renames, deletes and opens what the user picks.

class tst_DemoObjectTree : public QObject
{
    Q_OBJECT

private slots:
    void treeFollowsTheCache();
    void updateKeepsExpansionAndSelectionAndShowsTheChangeBold();
    void rowsOutOfViewShowTheUpdateOnceInView();
    void parameterRowsComeAsTheirObjectShows();
    void visibilityCheckBoxSwitchesTheObject();
    void deleteKeyDeletesTheSelectedObject();
    void treeFindsAndRenamesInPlace();
    void renamedObjectStaysSelectedAndOpen_data();
    void renamedObjectStaysSelectedAndOpen();
    void singletonKeepsItsNameAndSettings_data();
    void singletonKeepsItsNameAndSettings();
    void returnOpensTheEditorAtItsFirstRow();
    void objectAskedForIsSelected();
    void treeShowsIconsTipsAndStates();
    void parameterRowSelectsItsObject_data();
    void parameterRowSelectsItsObject();
};

void tst_DemoObjectTree::treeFollowsTheCache()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QStringList top;
    for (int i = 0; i < tree->view()->topLevelItemCount(); ++i)
        top << static_cast<zel::KSLTreeItem*>(tree->view()->topLevelItem(i))->getPath();
    QCOMPARE(top, (QStringList{"/CHART:Convergence", "/CHART:Pressure Distribution", "/COLOUR MAP:Greyscale",
                               "/COLOUR MAP:Rainbow", "/CONTOUR:Pressure Contour", "/COORDINATE FRAME:Frame 1",
                               "/COORDINATE FRAME:Hub", "/HARDCOPY", "/LIBRARY", "/SCALAR VARIABLE:Enthalpy", "/SCALAR VARIABLE:Pressure",
                               "/SCALAR VARIABLE:Temperature", "/SCALAR VARIABLE:Wall Heat Flux", "/UNIT SYSTEM",
                               "/USER SCALAR VARIABLE:Pressure Ratio", "/USER VECTOR VARIABLE:Momentum",
                               "/VECTOR VARIABLE:Velocity", "/WIREFRAME:Domain Outline", "/WIREFRAME:Mesh Lines"}));
    // A closed object's children come when it opens; rows show their captions once painted.
    QTreeWidgetItem* velocity = tree->itemForPath("/VECTOR VARIABLE:Velocity");
    velocity->setExpanded(true);
    tree->view()->scrollToItem(velocity, QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(childTexts(velocity),
                 (QStringList{"Length|3", "Profile|1, 1, 1, 0.5, 0.5, 0", "Units|m s^-1", "User Level|1", "VarMax|30",
                              "VarMin|0", "Variable Description|Flow velocity", "Variable Group|Flow",
                              "Velocity u|"}));
    QCOMPARE(childTexts(tree->itemForPath("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")),
             (QStringList{"VarMax|10", "VarMin|-10"}));
    QVERIFY(tree->view()->editTriggers() == QAbstractItemView::NoEditTriggers);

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
void tst_DemoObjectTree::updateKeepsExpansionAndSelectionAndShowsTheChangeBold()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    auto* velocity = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    auto* pressure = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    velocity->setExpanded(true);
    tree->view()->setCurrentItem(velocity);

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(updates.count(), 1);
    QCOMPARE(tree->itemForPath("/VECTOR VARIABLE:Velocity"), velocity); // the same item, not a new one
    QVERIFY(velocity->isExpanded());
    QCOMPARE(tree->view()->currentItem(), velocity);
    QVERIFY(childTexts(pressure).contains(QStringLiteral("VarMax|2e5")));
    QCOMPARE(pressure->getState(), ObjectTreeView::changedState());
    QCOMPARE(pressure->font(0).weight(), int(QFont::Bold));
    QCOMPARE(velocity->getState(), zel::KSLObjectTree::completeState());
    QCOMPARE(velocity->font(0).weight(), int(QFont::Normal));

    // A deleted parameter's row goes; the next update makes the earlier change plain again.
    f.engine->sendKSL("> delete /SCALAR VARIABLE:Pressure/VarMin\n");
    QTRY_COMPARE(updates.count(), 2);
    QCOMPARE(childTexts(pressure), (QStringList{"Units|Pa", "User Level|1", "VarMax|2e5",
                                                "Variable Description|Static pressure", "Variable Group|Flow"}));
    f.engine->sendKSL("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    QTRY_COMPARE(updates.count(), 3);
    QCOMPARE(pressure->getState(), zel::KSLObjectTree::completeState());
    QCOMPARE(static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Temperature"))->getState(),
             ObjectTreeView::changedState());
}

// An update reads the parameters of the objects whose rows show; the others
// show theirs, and whether the update changed them, once they come into view.
void tst_DemoObjectTree::rowsOutOfViewShowTheUpdateOnceInView()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    for (int i = 0; i < tree->view()->topLevelItemCount(); ++i)
        tree->view()->topLevelItem(i)->setExpanded(true);
    auto* lines = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/WIREFRAME:Mesh Lines"));
    tree->view()->scrollToItem(tree->view()->topLevelItem(0), QAbstractItemView::PositionAtTop);
    const auto inView = [tree](const QTreeWidgetItem* item) {
        return tree->view()->viewport()->rect().intersects(tree->view()->visualItemRect(item));
    };
    QTRY_VERIFY(!inView(lines));

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("WIREFRAME:Mesh Lines\n  Line Width = 3\nEND\n");
    QTRY_COMPARE(updates.count(), 1);
    tree->view()->viewport()->repaint();
    QVERIFY(childTexts(lines).contains(QStringLiteral("Line Width|1"))); // not read while out of view

    tree->view()->scrollToItem(lines->child(lines->childCount() - 1));
    QTRY_VERIFY(childTexts(lines).contains(QStringLiteral("Line Width|3")));
    QTRY_COMPARE(lines->getState(), ObjectTreeView::changedState());
    QCOMPARE(lines->font(0).weight(), int(QFont::Bold));

    // Another object's change makes it plain again once that change shows.
    f.engine->sendKSL("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    QTRY_COMPARE(updates.count(), 2);
    auto* temperature = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    tree->view()->scrollToItem(temperature);
    QTRY_COMPARE(temperature->getState(), ObjectTreeView::changedState());
    QTRY_COMPARE(lines->getState(), zel::KSLObjectTree::completeState());
}

// An object's parameter rows are made once the object shows: a boundary far
// below the view has none, and in view it has its row, so that it shows it
// can open; opened, the row shows the value. A change while out of view is
// found as it comes into view, and a row asked for by path comes at once.
void tst_DemoObjectTree::parameterRowsComeAsTheirObjectShows()
{
    DemoFixture f(0, {"--generate", "3000"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(f.engine->isIdle() && tree->exists(zel::KSLPath("/CASE:Generated")));
    const QString domain = QStringLiteral("/CASE:Generated/DOMAIN:d0");
    QTreeWidgetItem* domainItem = tree->itemForPath(domain);
    QVERIFY(domainItem);
    domainItem->setExpanded(true);
    tree->view()->scrollToItem(domainItem, QAbstractItemView::PositionAtTop);
    const auto inView = [tree](const QTreeWidgetItem* item) {
        return tree->view()->viewport()->rect().intersects(tree->view()->visualItemRect(item));
    };
    QTreeWidgetItem* far = tree->view()->find(domain + "/BOUNDARY:b998", false);
    QVERIFY(far);
    QTRY_VERIFY(!inView(far));
    tree->view()->viewport()->repaint();
    QCOMPARE(far->childCount(), 0);

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("CASE:Generated\n  DOMAIN:d0\n    BOUNDARY:b998\n      Visibility = Off\n    END\n  END\nEND\n");
    QTRY_COMPARE(updates.count(), 1);
    tree->view()->scrollToItem(far);
    QTRY_COMPARE(far->childCount(), 1);
    QVERIFY(inView(far));
    QTRY_COMPARE(static_cast<zel::KSLTreeItem*>(far)->getState(), ObjectTreeView::changedState());
    far->setExpanded(true);
    QTRY_COMPARE(childTexts(far), QStringList{"Visibility|Off"});

    const QString row = domain + "/BOUNDARY:b997/Visibility";
    QTreeWidgetItem* rowItem = tree->itemForPath(row);
    QVERIFY(rowItem);
    QCOMPARE(rowItem->text(0) + '|' + rowItem->text(1), QStringLiteral("Visibility|Off"));
    QCOMPARE(childTexts(rowItem->parent()), QStringList{"Visibility|Off"});
}

// Objects with a Visibility parameter have a check box; the user's toggle
// becomes KSL for the engine, and the box follows the engine's value.
void tst_DemoObjectTree::visibilityCheckBoxSwitchesTheObject()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(tree->itemForPath("/WIREFRAME:Mesh Lines"));
    QTRY_VERIFY(f.engine->isIdle());
    QTreeWidgetItem* outline = tree->itemForPath("/WIREFRAME:Domain Outline");
    QTreeWidgetItem* mesh = tree->itemForPath("/WIREFRAME:Mesh Lines");
    tree->view()->scrollToItem(mesh); // boxes come with the rows' first paint
    QTRY_COMPARE(outline->checkState(0), Qt::Checked);
    QTRY_COMPARE(mesh->checkState(0), Qt::Unchecked);
    QVERIFY(!tree->itemForPath("/SCALAR VARIABLE:Pressure")->data(0, Qt::CheckStateRole).isValid());

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setCurrentItem(mesh);
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Space);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/WIREFRAME:Mesh Lines", "Visibility"), QStringLiteral("On"));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(mesh->checkState(0), Qt::Checked);
    QTRY_COMPARE(mesh->child(1)->text(1), QStringLiteral("On"));

    // The engine's own change moves the box without sending anything back.
    f.engine->sendKSL("WIREFRAME:Domain Outline\n  Visibility = Off\nEND\n");
    QTRY_COMPARE(outline->checkState(0), Qt::Unchecked);
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 2); // the test's own command only
}

// Delete deletes the selected object in the engine; on a parameter row it deletes nothing.
void tst_DemoObjectTree::deleteKeyDeletesTheSelectedObject()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setFocus();
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Pressure")->child(0));
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QCOMPARE(sent.count(), 0);

    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QCOMPARE(sent.count(), 1);
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QCOMPARE(tree->view()->topLevelItemCount(), 18);
}

// The tree's header row; Ctrl+F finds objects by name; F2 renames the current
// object in place, the engine following; a taken name is refused with a box.
void tst_DemoObjectTree::treeFindsAndRenamesInPlace()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    auto* title = tree->findChild<QLabel*>(QStringLiteral("headerTitle"));
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("<b>&nbsp;Objects</b>"));

    tree->itemForPath(QStringLiteral("/LIBRARY/HXL/EXPRESSIONS")); // the search covers the items made so far
    const auto itemCount = [tree] {
        return tree->view()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size();
    };
    const int items = itemCount();
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F, Qt::ControlModifier);
    auto* bar = tree->findChild<zel::SearchBar*>(QStringLiteral("SearchBar"));
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(itemCount(), items); // the rows that wait are made as the find comes to them, not as the bar opens
    QTRY_VERIFY(bar->isAncestorOf(QApplication::focusWidget()));
    // "Mean Temperature" in the library's expressions comes first; F3 goes on to the variable.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Temper"));
    QTRY_COMPARE(tree->currentObjectPath(), QStringLiteral("/LIBRARY/HXL/EXPRESSIONS"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTRY_COMPARE(tree->currentObjectPath(), QStringLiteral("/SCALAR VARIABLE:Temperature"));

    const auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree->view()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Heat"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Heat")));
    QTRY_VERIFY(!tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Heat"), QStringLiteral("Units")),
             QStringLiteral("K"));
    QTRY_VERIFY(f.engine->isIdle());

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Heat"));
    QString boxText;
    ModalAnswerer answerer(QString(), [&boxText](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxText = box->windowTitle() + '|' + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(boxText, QStringLiteral("Error|Object 'Heat' already exists\nor it is a reserved name.\nPlease use a different name."));
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Pressure")));

    // A child object is written again inside its parent's block.
    f.window.activateWindow(); // the box took the activation with it
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    tree->view()->expandItem(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity")));
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")));
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QTRY_VERIFY(openEditor() && openEditor()->hasFocus());
    QTest::keyClicks(openEditor(), QStringLiteral("Speed u"));
    QTest::keyClick(openEditor(), Qt::Key_Return);
    QTRY_VERIFY(tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Speed u")));
    QTRY_VERIFY(!tree->itemForPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")));
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Speed u"),
                                                 QStringLiteral("VarMax")),
             QStringLiteral("10"));
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/VECTOR VARIABLE:Velocity")));
}

// A rename, in place or in the name dialog, keeps the object selected and in
// the editor under its new name once the engine's update has come, so that a
// Delete pressed next deletes it and none of its neighbours.
void tst_DemoObjectTree::renamedObjectStaysSelectedAndOpen_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("F2 in place") << true << QStringLiteral("/SCALAR VARIABLE:Pressure")
                                 << QStringLiteral("/SCALAR VARIABLE:Static Pressure");
    QTest::newRow("Rename... in the name dialog") << false << QStringLiteral("/COORDINATE FRAME:Hub")
                                                  << QStringLiteral("/COORDINATE FRAME:Rotor Hub");
}

void tst_DemoObjectTree::renamedObjectStaysSelectedAndOpen()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, path);
    QFETCH(QString, renamed);
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    const QString newName = renamed.section(QLatin1Char(':'), -1);

    // Chosen with a click, as a user would.
    QTreeWidgetItem* item = tree->itemForPath(path);
    tree->view()->scrollToItem(item);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(item).center());
    QTRY_VERIFY(f.editing(path));
    if (inPlace) {
        QTest::keyClick(tree->view(), Qt::Key_F2);
        QLineEdit* name = nullptr;
        QTRY_VERIFY((name = tree->view()->findChild<QLineEdit*>()) && name->isVisible() && name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, newName);
        QTest::keyClick(name, Qt::Key_Return);
    } else {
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
        QVERIFY(zel::test::waitForWindowActive(&f.window));
    }
    QTRY_VERIFY(tree->view()->find(renamed, false));
    QTRY_VERIFY(!tree->view()->find(path, false));
    QTRY_VERIFY(f.engine->isIdle());

    QCOMPARE(tree->currentObjectPath(), renamed);
    QCOMPARE(selectedTexts(tree), QStringList{renamed});
    QTRY_VERIFY(f.editing(renamed));

    QStringList others;
    for (int i = 0; i < tree->view()->topLevelItemCount(); ++i)
        others << static_cast<zel::KSLTreeItem*>(tree->view()->topLevelItem(i))->getPath();
    others.removeOne(renamed);
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QTRY_VERIFY(!tree->view()->find(renamed, false));
    QVERIFY(!f.engine->doesObjectExist(renamed));
    for (const QString& other : qAsConst(others))
        QVERIFY2(f.engine->doesObjectExist(other), qPrintable(other));
}

void tst_DemoObjectTree::singletonKeepsItsNameAndSettings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parameter"); // the parameter row made current; empty: the object's row
    QTest::newRow("HARDCOPY") << "/HARDCOPY" << "";
    QTest::newRow("UNIT SYSTEM") << "/UNIT SYSTEM" << "";
    QTest::newRow("a parameter row of HARDCOPY") << "/HARDCOPY" << "Hardcopy Filename";
}

// A singleton is known by its type alone: neither F2 nor the context menu
// offer to rename it, and the renamer refuses it, so its settings stay.
void tst_DemoObjectTree::singletonKeepsItsNameAndSettings()
{
    QFETCH(QString, path);
    QFETCH(QString, parameter);
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    const ParamMap settings = f.engine->getObjectParamsByPath(path, EngineInterface::Cache);
    QVERIFY(!settings.empty());
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    QSignalSpy renamed(tree, &KSLTreeAdaptor::itemRenamed);
    const auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree->view()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    };

    clickTreeItem(tree->view(), tree->itemForPath(path));
    QTRY_VERIFY(f.editing(path));
    if (!parameter.isEmpty()) {
        QTreeWidgetItem* object = tree->itemForPath(path);
        object->setExpanded(true);
        QTRY_VERIFY(object->childCount() > 0);
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < object->childCount() && !row; ++i) {
            if (object->child(i)->text(0) == parameter)
                row = object->child(i);
        }
        QVERIFY(row);
        tree->view()->setCurrentItem(row);
        QVERIFY(tree->isParameterRowCurrent());
    }
    tree->view()->setFocus();
    QTest::keyClick(tree->view(), Qt::Key_F2);
    QCoreApplication::processEvents();
    QVERIFY(!openEditor());

    {
        PopupReader reader;
        rightClick(tree, path);
        QTRY_VERIFY(!reader.entries.isEmpty());
        QVERIFY2(reader.entries.contains(QStringLiteral("Rename (off)")), qPrintable(reader.entries.join(',')));
        QVERIFY2(reader.entries.contains(QStringLiteral("Rename... (off)")), qPrintable(reader.entries.join(',')));
    }

    DemoObjectRenamer renamer(f.engine, tree->model());
    QCOMPARE(renamer.renameCommand(zel::KSLPath(path.toStdString()), QStringLiteral("abc")).text, QString());
    renamer.rename(zel::KSLPath(path.toStdString()), QStringLiteral("abc"));

    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 0);
    QCOMPARE(renamed.count(), 0);
    QVERIFY(f.engine->doesObjectExist(path));
    QCOMPARE(f.engine->getObjectParamsByPath(path, EngineInterface::Cache), settings);
    QVERIFY(!tree->view()->find(QStringLiteral("/HARDCOPY:abc"), false));
}

// Return on an object or one of its parameters: the object's editor takes the keyboard.
void tst_DemoObjectTree::returnOpensTheEditorAtItsFirstRow()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(params->editor());
    tree->view()->setFocus();
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0));
    QVERIFY(tree->view()->hasFocus());
    QTest::keyClick(tree->view(), Qt::Key_Return);
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Temperature"));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(params->panel()->isAncestorOf(focus));

    // Typed text goes into that row.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, QStringLiteral("42"));
    QVERIFY(params->stateText().contains(QStringLiteral(" = 42\n")));
}

void tst_DemoObjectTree::objectAskedForIsSelected()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    ObjectParamsView* params = f.window.objectParams();
    QVERIFY(f.window.objectTree()->pendingSelection().isEmpty());

    // Once selected, the user's choice counts over a refresh.
    ObjectTreeView* tree = f.window.objectTree();
    tree->view()->setCurrentItem(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    f.engine->sendKSL("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    QTRY_COMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(2)->text(1), QStringLiteral("400"));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Pressure"));
}

// Each object row shows its type's icon and its name; the tip is its
// description, or its type and name; singletons are "nonEdit", the last update's objects "changed".
void tst_DemoObjectTree::treeShowsIconsTipsAndStates()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(updates.count(), 1);

    auto* pressure = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Pressure"));
    auto* temperature = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    auto* library = static_cast<zel::KSLTreeItem*>(tree->itemForPath("/LIBRARY"));
    tree->view()->scrollToItem(pressure, QAbstractItemView::PositionAtCenter); // rows are presented when painted
    QTRY_COMPARE(library->getState(), QString::fromStdString(TreeView::c_nonEdit));
    QCOMPARE(library->text(), QStringLiteral("LIBRARY"));
    QTRY_COMPARE(pressure->text(), QStringLiteral("Pressure"));
    QVERIFY(!static_cast<QTreeWidgetItem*>(pressure)->icon(0).isNull());
    QCOMPARE(pressure->getState(), ObjectTreeView::changedState());
    QCOMPARE(temperature->getState(), zel::KSLObjectTree::completeState());
    QCOMPARE(pressure->getToolTipMsg(), QStringLiteral("Static pressure"));

    // The pointer over a row puts its tip on the status bar.
    QTest::mouseMove(tree->view()->viewport(), tree->view()->visualItemRect(temperature).center());
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("SCALAR VARIABLE: Temperature"));
    QTest::mouseMove(tree->view()->viewport(), tree->view()->visualItemRect(pressure).center());
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("Static pressure"));

    // A singleton is named by its type, a parameter row by its name and its object's.
    const auto hover = [tree](QTreeWidgetItem* item) {
        tree->view()->scrollToItem(item);
        QTest::mouseMove(tree->view()->viewport(), tree->view()->visualItemRect(item).center());
    };
    QTreeWidgetItem* hardcopy = tree->itemForPath("/HARDCOPY");
    hover(hardcopy);
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("HARDCOPY"));
    hardcopy->setExpanded(true);
    hover(tree->itemForPath("/HARDCOPY/Hardcopy Filename"));
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("Hardcopy Filename of HARDCOPY"));
    tree->itemForPath("/WIREFRAME:Mesh Lines")->setExpanded(true);
    hover(tree->itemForPath("/WIREFRAME:Mesh Lines/Line Width"));
    QTRY_COMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("Line Width of WIREFRAME: Mesh Lines"));
}

void tst_DemoObjectTree::parameterRowSelectsItsObject_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("byKey"); // Down from the object's row, else a click on the parameter's row
    QTest::newRow("click on Mesh Lines' Line Width") << "/WIREFRAME:Mesh Lines" << "Line Width" << false;
    QTest::newRow("Down to Mesh Lines' Line Width") << "/WIREFRAME:Mesh Lines" << "Line Width" << true;
    QTest::newRow("Down to a row of UNIT SYSTEM") << "/UNIT SYSTEM" << "Length Units" << true;
    QTest::newRow("click on a row of HARDCOPY") << "/HARDCOPY" << "Hardcopy Filename" << false;
}

// A parameter's row stands for its object: made current by a click or Down,
// it keeps the object selected, its editor open and the buttons and menu
// entries as the object's own row gives them; Return opens the editor.
void tst_DemoObjectTree::parameterRowSelectsItsObject()
{
    QFETCH(QString, path);
    QFETCH(QString, parameter);
    QFETCH(bool, byKey);
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    auto* toolbar = f.window.findChild<zel::TreeToolbar*>(QStringLiteral("treeToolbar"));
    QVERIFY(toolbar);
    const auto buttons = [toolbar] {
        QStringList states;
        for (QToolButton* button : toolbar->findChildren<QToolButton*>())
            states << button->toolTip() + (button->isEnabled() ? QString() : QStringLiteral(" (off)"));
        states.sort();
        return states;
    };
    const auto menu = [tree](const QString& at) {
        PopupReader reader;
        rightClick(tree, at);
        if (!zel::test::waitFor([&reader] { return !reader.entries.isEmpty(); }))
            return QStringList{QStringLiteral("no menu")};
        return reader.entries;
    };

    QTreeWidgetItem* object = tree->itemForPath(path);
    QVERIFY(object);
    object->setExpanded(true);
    QTRY_VERIFY(object->childCount() > 0);
    const QString rowPath = path + QLatin1Char('/') + parameter;
    QTreeWidgetItem* row = tree->itemForPath(rowPath);
    QVERIFY(row);
    QCOMPARE(row->parent(), object);
    clickTreeItem(tree->view(), object);
    QTRY_VERIFY(f.editing(path));
    const QStringList objectButtons = buttons();
    QVERIFY2(objectButtons.contains(QStringLiteral("Remembers the object for Paste")), qPrintable(objectButtons.join(',')));

    tree->view()->setFocus();
    QTRY_VERIFY(tree->view()->hasFocus());
    if (byKey) {
        QCOMPARE(object->child(0), row);
        QTest::keyClick(tree->view(), Qt::Key_Down);
    } else {
        clickTreeItem(tree->view(), row);
    }
    QCOMPARE(tree->view()->currentItem(), row);
    QCoreApplication::processEvents();
    QCOMPARE(selectedTexts(tree), QStringList{path});
    QVERIFY(object->isSelected());
    QVERIFY(f.editing(path));
    QCOMPARE(buttons(), objectButtons);

    QTest::keyClick(tree->view(), Qt::Key_Return);
    QVERIFY(f.editing(path));
    QTRY_VERIFY(QApplication::focusWidget() && params->panel()->isAncestorOf(QApplication::focusWidget()));

    // A pop-up menu takes the window's activation with it: the menus come last.
    const QStringList rowMenu = menu(rowPath);
    QCOMPARE(tree->view()->currentItem(), row);
    QCOMPARE(selectedTexts(tree), QStringList{path});
    QCOMPARE(rowMenu, menu(path));
}

ZEL_TEST_MAIN(tst_DemoObjectTree)
#include "tst_DemoObjectTree.moc"
