#include "TestMain.h"
#include "DemoWindowTestSupport.h"
#include "EventSync.h"
#include "NumberRowInput.h"
#include "ShownDialogs.h"
#include "TabWalk.h"
#include "VirtualDisplay.h"

// The demo's object editor against the stand-in engine: its rows show the
// engine's values, edit them and send them on Apply.

namespace {

// The Velocity variable's VarMax row, its editor open in the active window and
// the engine idle; null once the test has failed.
FloatParamWgt* openVelocityVarMax(DemoFixture& f)
{
    [&f] {
        QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
        QVERIFY(f.openEditor(QStringLiteral("/VECTOR VARIABLE:Velocity")));
        f.window.activateWindow(); // no window manager does
        QVERIFY(zel::test::waitForWindowActive(&f.window));
        QTRY_VERIFY(f.engine->isIdle());
    }();
    if (QTest::currentTestFailed())
        return nullptr;
    return f.window.objectParams()->panel()->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
}

} // namespace

class tst_DemoEditorRows : public QObject
{
    Q_OBJECT

private slots:
    void selectedObjectShowsItsPanel();
    void clickEditApplyShowsInTheTree();
    void rowKindsAndSwitchableGroup();
    void tabWalksTheContourAsShown();
    void tabWalksTheFrameOnItsInputs();
    void tabGoesRoundTheWindowOnInputsOnly_data();
    void tabGoesRoundTheWindowOnInputsOnly();
    void numberRowsEditTheVector();
    void refusedNumberStopsApply();
    void objectGoneTakesItsTypedTextUntold_data();
    void objectGoneTakesItsTypedTextUntold();
    void numberLeftForAnotherPageOrObjectIsNotTold_data();
    void numberLeftForAnotherPageOrObjectIsNotTold();
    void groupedAndChartRowsKeepTheTypedText_data();
    void groupedAndChartRowsKeepTheTypedText();
    void quitLeavesTheTypedNumberUntold_data();
    void quitLeavesTheTypedNumberUntold();
    void refusalTakesTheNextKeysOnAnXServer_data();
    void refusalTakesTheNextKeysOnAnXServer();
    void editorButtonsDropTheTypedNumberOnAnXServer_data();
    void editorButtonsDropTheTypedNumberOnAnXServer();
    void lineWidthIsASpinBoxWithPopUpSlider();
    void hostModeRowBindsToHostParameter();
    void floatRowsShowPreferredUnitsWhenTheModelAsks();
    void comboRowsWriteTheChosenValue();
};

void tst_DemoEditorRows::selectedObjectShowsItsPanel()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_COMPARE(tree->view()->topLevelItemCount(), 19);

    QTreeWidgetItem* pressure = tree->itemForPath("/SCALAR VARIABLE:Pressure");
    tree->view()->setCurrentItem(pressure->child(1)); // a parameter item selects its object
    QVERIFY(params->panel());
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Pressure"));
    const QString variableLines =
        QStringLiteral("User Level = 1\nVarMax = %1 [Pa]\nVarMin = 0 [Pa]\nVariable Description = Static pressure\n"
                       "Variable Group = Flow\n");
    QCOMPARE(params->stateText(), "Units = Pa\n" + variableLines.arg(101325));

    // An edit in a row shows at once in the lines the panel would send.
    auto* row = params->panel()->findChild<QLineEdit*>();
    QVERIFY(row);
    row->setFocus();
    QTest::keyClicks(row, "0");
    QCOMPARE(params->stateText(), "Units = Pa0\n" + variableLines.arg(101325));

    // A refresh keeps the selection and shows the engine's new values; the
    // text being typed stays until the user ends its edit.
    f.engine->sendKSL("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n");
    QTRY_COMPARE(params->stateText(), "Units = Pa0\n" + variableLines.arg("2e5"));
}

// The user's road through the demo: click an object in the tree, edit a row
// of its editor, click Apply; the engine takes the value and the tree shows it.
void tst_DemoEditorRows::clickEditApplyShowsInTheTree()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Temperature"));

    QTreeWidgetItem* temperature = tree->itemForPath("/SCALAR VARIABLE:Temperature");
    tree->view()->scrollToItem(temperature);
    const QRect label = tree->view()->visualItemRect(temperature); // may reach beyond the viewport
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, QPoint(label.left() + 10, label.center().y()));
    QTRY_VERIFY(params->editor() && params->editor()->getPath() == "/SCALAR VARIABLE:Temperature");
    auto* units = params->panel()->findChild<ParamWgt*>(QStringLiteral("Units"))->findChild<QLineEdit*>();
    QVERIFY(units);
    QCOMPARE(units->text(), QStringLiteral("K"));
    QTest::mouseClick(units, Qt::LeftButton);
    QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(units, QStringLiteral("degC"));
    QCOMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0)->text(1), QStringLiteral("K"));

    auto* apply = params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    QVERIFY(apply);
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_COMPARE(tree->itemForPath("/SCALAR VARIABLE:Temperature")->child(0)->text(1), QStringLiteral("degC"));
    QCOMPARE(f.engine->getObjectParamValueByPath("/SCALAR VARIABLE:Temperature", "Units"), QStringLiteral("degC"));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/SCALAR VARIABLE:Temperature")); // still open
    QCOMPARE(units->text(), QStringLiteral("degC"));
}

// The contour's parameters as logical, radio and text rows, some in a group
// that the user switches off and on with its check box.
void tst_DemoEditorRows::rowKindsAndSwitchableGroup()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    const QString groupLines = QStringLiteral("Clip Above = Off\nClip Below = On\nMax = 101325\nMin = 0\n");
    const QString objectRows =
        QStringLiteral("Domain = All Domains\nLocations = /VECTOR VARIABLE:Velocity\nOverlay Variables = Temperature\n");
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Linear\n" + objectRows + groupLines
                                      + "User Range = On\nVariable = Pressure\nVisibility = On\n");

    ParamPanel* panel = params->panel();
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

    QTest::mouseClick(colours->button(1), Qt::LeftButton);
    QVERIFY(params->stateText().startsWith("Colour Map = Rainbow\nColour Scale = Logarithmic\n"));

    GroupCheck* check = group->findChild<GroupCheck*>();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Logarithmic\n" + objectRows
                                      + "User Range = Off\nVariable = Pressure\nVisibility = On\n");
    QVERIFY(!clipBelow->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QCOMPARE(params->stateText(), "Colour Map = Rainbow\nColour Scale = Logarithmic\n" + objectRows + groupLines
                                      + "User Range = On\nVariable = Pressure\nVisibility = On\n");
}

// Tab goes through the contour's page in the order it is shown: in the
// "User Range" group, the switch at the left of the title line, then the roll
// button at its right, then the rows below. After the editor's last button it
// leaves the editor and goes round the window, on inputs only, back into it.
void tst_DemoEditorRows::tabWalksTheContourAsShown()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    KSLObjectEditor* editor = f.window.objectParams()->editor();
    auto* group = editor->findChild<ParamWgtGroup*>(QStringLiteral("User Range"));
    QVERIFY(group);
    GroupCheck* check = group->findChild<GroupCheck*>();
    check->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(check->hasFocus());
    QCOMPARE(tabWalk(2), (QStringList{"User Range:GroupRoller", "Min:QLineEdit"}));
    QCOMPARE(tabWalk(2, true), (QStringList{"User Range:GroupRoller", "User Range:GroupCheck"}));

    auto* last = editor->findChild<QPushButton*>(QStringLiteral("defaultsButton"));
    last->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(last->hasFocus());
    const QString next = tabWalk(1).value(0);
    QVERIFY2(!editor->isAncestorOf(QApplication::focusWidget()), qPrintable(next));
    QStringList round{next};
    for (int step = 0; step < 100 && !check->hasFocus(); ++step) {
        round << tabWalk(1);
        QVERIFY2(!qobject_cast<QScrollArea*>(QApplication::focusWidget()), qPrintable(round.join(QLatin1String(", "))));
    }
    QVERIFY2(check->hasFocus(), qPrintable(round.join(QLatin1String(", "))));
}

// In the coordinate frame's editor Tab goes from the axis row's combos
// straight on to the origin's X, Y and Z editors and the buttons, never to
// the frame that holds the origin's inputs; Shift+Tab walks the same way back.
void tst_DemoEditorRows::tabWalksTheFrameOnItsInputs()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/COORDINATE FRAME:Hub")));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    KSLObjectEditor* editor = f.window.objectParams()->editor();
    auto* frameCombo = editor->findChild<QComboBox*>(QStringLiteral("Frame Combo"));
    QVERIFY(frameCombo && giveFocus(frameCombo));

    const QStringList forward{"Axis:PanelComboBox/Axis Combo", "Origin:FloatValueEditor/X Editor",
                              "Origin:FloatValueEditor/Y Editor", "Origin:FloatValueEditor/Z Editor",
                              "applyButton", "resetButton", "defaultsButton"};
    QCOMPARE(tabWalk(forward.size(), false, stopName), forward);
    QStringList back(forward.crbegin() + 1, forward.crend());
    back << QStringLiteral("Axis:PanelComboBox/Frame Combo");
    QCOMPARE(tabWalk(back.size(), true, stopName), back);
}

void tst_DemoEditorRows::tabGoesRoundTheWindowOnInputsOnly_data()
{
    QTest::addColumn<QString>("object");
    for (const char* object : {"/COORDINATE FRAME:Hub", "/CONTOUR:Pressure Contour",
                               "/CONTOUR:Pressure Contour/ISOSURFACE:Wall Surface", "/VECTOR VARIABLE:Velocity",
                               "/WIREFRAME:Mesh Lines", "/HARDCOPY", "/CHART:Convergence", "/UNIT SYSTEM"})
        QTest::newRow(object) << QString::fromLatin1(object);
}

// With an object's editor open, Tab and Shift+Tab from its Apply button go
// round the whole window and back to it, stopping on inputs only: never on
// a frame around a row's inputs, a label or a scroll area.
void tst_DemoEditorRows::tabGoesRoundTheWindowOnInputsOnly()
{
    QFETCH(QString, object);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(object));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    auto* apply = f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    QVERIFY(apply);
    for (const bool backward : {false, true}) {
        QVERIFY(giveFocus(apply));
        QString frame;
        const QStringList round = tabWalkTo(apply, backward, frame, 300);
        const QString walked = round.join(QLatin1String(", "));
        QVERIFY2(frame.isEmpty(), qPrintable("stops on " + frame + " after " + walked));
        QVERIFY2(apply->hasFocus(), qPrintable(walked));
    }
}

// The vector's bounds and profile in float rows with the vector's units: at
// rest a line with the value and its units, a click opens the editor with its
// units combo and value/expression selector, a click elsewhere takes the value.
// Its length is an integer row from the widget factory.
void tst_DemoEditorRows::numberRowsEditTheVector()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    ObjectParamsView* params = f.window.objectParams();
    QTRY_VERIFY(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    tree->view()->setCurrentItem(tree->itemForPath("/VECTOR VARIABLE:Velocity"));
    const QString lines = QStringLiteral(
        "Length = 3\nProfile = 1 [m s^-1], 1 [m s^-1], 1 [m s^-1], 0.5 [m s^-1], 0.5 [m s^-1], 0 [m s^-1]\n"
        "Units = m s^-1\nUser Level = 1\nVarMax = %1 [m s^-1]\nVarMin = 0 [m s^-1]\n"
        "Variable Description = Flow velocity\nVariable Group = Flow\n");
    QCOMPARE(params->stateText(), lines.arg(30));

    ParamPanel* panel = params->panel();
    auto* profile = panel->findChild<FloatListParamWgt*>(QStringLiteral("Profile"));
    QVERIFY(profile);
    QCOMPARE(profile->display()->text(), QStringLiteral("3*1, 2*0.5, 0 [m s^-1]"));
    QVERIFY(panel->findChildren<FloatWgtStackBase*>().isEmpty()); // no editor at rest

    auto* varMax = panel->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
    QVERIFY(varMax);
    QCOMPARE(varMax->display()->text(), QStringLiteral("30 [m s^-1]"));
    QTRY_VERIFY(varMax->display()->isVisible());
    QTest::mouseClick(varMax->display(), Qt::LeftButton);
    FloatWgtStackBase* stack = nullptr;
    QTRY_VERIFY((stack = varMax->findChild<FloatWgtStackBase*>()) && stack->getValueEditor()->hasFocus());
    QCOMPARE(stack->unitsCombo()->currentText(), QStringLiteral("m s^-1"));
    QVERIFY(varMax->valexSelector() && varMax->valexSelector()->isVisible());
    FloatValueEditorBase* editor = stack->getValueEditor();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("40"));
    QTest::mouseClick(profile->display(), Qt::LeftButton); // elsewhere: the edit ends, the profile's begins
    QTRY_VERIFY(!varMax->findChild<FloatWgtStackBase*>());
    QCOMPARE(varMax->display()->text(), QStringLiteral("40 [m s^-1]"));
    QTRY_VERIFY(profile->findChild<FloatWgtStackBase*>());
    QVERIFY(params->stateText().contains(QStringLiteral("VarMax = 40 [m s^-1]\n")));

    auto* lengthRow = panel->findChild<IntParamWgt*>(QStringLiteral("Length"));
    QVERIFY(lengthRow);
    IntValueEditor* length = lengthRow->valueEditor();
    QCOMPARE(length->getMinValue(), 1);
    QCOMPARE(length->getMaxValue(), 10);
    length->setFocus();
    QTRY_VERIFY(length->hasFocus());
    QTRY_VERIFY(!profile->findChild<FloatWgtStackBase*>());
    QTRY_VERIFY(lengthRow->findChild<PositionedSlider*>()->isVisible());
    QTest::keyClick(length, Qt::Key_Up);
    QVERIFY(params->stateText().startsWith(QStringLiteral("Length = 4\n")));
}

// Apply that ends the edit of a number the edit refuses sends nothing, the
// panel's other changes neither: the message shows, the focus is back in the
// number with its text selected, and the next keys correct it.
void tst_DemoEditorRows::refusedNumberStopsApply()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/VECTOR VARIABLE:Velocity")));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_VERIFY(f.engine->isIdle());
    ParamPanel* panel = f.window.objectParams()->panel();
    auto* description = panel->findChild<ParamWgt*>(QStringLiteral("Variable Description"))->findChild<QLineEdit*>();
    QVERIFY(description);
    QTest::mouseClick(description, Qt::LeftButton);
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(description, QStringLiteral("Speed"));

    auto* varMax = panel->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
    QVERIFY(varMax);
    const auto focusedEditor = [varMax] { return focusedValueEditorOf(varMax); };
    QTest::mouseClick(varMax->display(), Qt::LeftButton);
    QTRY_VERIFY(focusedEditor());
    focusedEditor()->selectAll();
    QTest::keyClicks(focusedEditor(), QStringLiteral("5+5"));

    QSignalSpy sent(f.engine, &DemoEngineInterface::commandSent);
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    auto* apply = f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(f.engine->getObjectParamValueByPath("/VECTOR VARIABLE:Velocity", "Variable Description"),
             QStringLiteral("Flow velocity"));
    QTRY_VERIFY(focusedEditor());
    QCOMPARE(focusedEditor()->selectedText(), QStringLiteral("30"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    const QString command = sent.at(0).at(0).toString();
    QVERIFY2(command.contains(QLatin1String("VarMax = 40 [m s^-1]")) && command.contains(QLatin1String("Speed")),
             qPrintable(command));
}

void tst_DemoEditorRows::objectGoneTakesItsTypedTextUntold_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commands"); // what the engine is sent meanwhile

    const QString deleted = QStringLiteral("> delete /SCALAR VARIABLE:Temperature\n");
    const QString renamed = QStringLiteral("SCALAR VARIABLE:Temperature Copy\n  Units = K\n  User Level = 1\n"
                                           "  Variable Group = Heat\n  VarMin = 273.15\n  VarMax = 373.15\nEND\n")
                            + deleted;
    QTest::newRow("number row, the object deleted") << "VarMin" << "abc" << deleted;
    QTest::newRow("number row, the object renamed as copy and delete") << "VarMin" << "abc" << renamed;
    QTest::newRow("text row, the object deleted") << "Units" << "kPa" << deleted;
}

// An object the engine removes while the user types into one of its rows,
// the window active, takes the typed text with it: no message at any moment,
// the editor goes on to another object, and nothing typed reaches it or the
// engine.
void tst_DemoEditorRows::objectGoneTakesItsTypedTextUntold()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(QString, commands);

    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    const QString path = QStringLiteral("/SCALAR VARIABLE:Temperature");
    QVERIFY(f.openEditor(path));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_VERIFY(f.engine->isIdle());
    QLineEdit* field = clickAndType(f.window.objectParams()->panel()->findChild<ParamWgt*>(row), typed);
    QVERIFY(field);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    f.engine->sendKSL(commands);
    QTRY_VERIFY(f.window.objectParams()->editor() && !f.editing(path));
    QTRY_VERIFY(f.engine->isIdle());
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());

    QSignalSpy sent(f.engine, &DemoEngineInterface::commandSent);
    KSLObjectEditor* editor = f.window.objectParams()->editor();
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!answer.answered());
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(typed), qPrintable(command.at(0).toString()));
    QVERIFY(!f.window.objectParams()->stateText().contains(typed));
}

void tst_DemoEditorRows::numberLeftForAnotherPageOrObjectIsNotTold_data()
{
    QTest::addColumn<bool>("tabFirst"); // the edit ended with Tab and its refusal told first
    QTest::addColumn<QString>("then");  // what the user clicks then
    QTest::newRow("another page at once") << false << "page";
    QTest::newRow("another object at once") << false << "object";
    QTest::newRow("Tab, then another page") << true << "page";
    QTest::newRow("Tab, then another object") << true << "object";
}

// A number the row refuses, typed into the Velocity's VarMax: a click on
// another page of the main window (and back), or on another object in the
// tree, leaves the text as Cancel would, without a word; one told at Tab is
// not told again. Apply afterwards sends nothing of it.
void tst_DemoEditorRows::numberLeftForAnotherPageOrObjectIsNotTold()
{
    QFETCH(bool, tabFirst);
    QFETCH(QString, then);
    ShownDialogs messages;
    DemoFixture f;
    FloatParamWgt* varMax = openVelocityVarMax(f);
    QVERIFY(varMax);
    const QString path = QStringLiteral("/VECTOR VARIABLE:Velocity");
    const auto focusedEditor = [varMax] { return focusedValueEditorOf(varMax); };
    QTest::mouseClick(varMax->display(), Qt::LeftButton);
    QTRY_VERIFY(focusedEditor());
    focusedEditor()->selectAll();
    QTest::keyClicks(focusedEditor(), QStringLiteral("5+5"));
    QSignalSpy sent(f.engine, &DemoEngineInterface::commandSent);
    messages.watch();

    const int told = tabFirst ? 1 : 0;
    if (tabFirst) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QLatin1String("5+5")), qPrintable(messages.shown.first()));
        QTRY_VERIFY(focusedEditor()); // for mending
    }
    if (then == QLatin1String("page")) {
        QVERIFY(visitAnotherPageAndBack(f));
    } else {
        const QString other = QStringLiteral("/WIREFRAME:Mesh Lines");
        clickTreeItem(f.window.objectTree()->view(), f.window.objectTree()->itemForPath(other));
        QTRY_VERIFY(f.editing(other));
    }
    // Another message would come now.
    QVERIFY2(!zel::test::waitFor([&] { return messages.shown.size() > told; }, 300),
             qPrintable(messages.shown.join(QLatin1Char('\n'))));
    if (then == QLatin1String("page"))
        QCOMPARE(varMax->getValue(), QStringLiteral("30 [m s^-1]"));

    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(f.engine->isIdle());
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&messages);
    QCOMPARE(messages.shown.size(), told);
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(QLatin1String("5+5")), qPrintable(command.at(0).toString()));
    // Apply sends the shown page's object, the row as its units show it.
    QCOMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("VarMax")),
             then == QLatin1String("page") ? QStringLiteral("30 [m s^-1]") : QStringLiteral("30"));
}

void tst_DemoEditorRows::groupedAndChartRowsKeepTheTypedText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a contour's Min in its User Range group") << "/CONTOUR:Pressure Contour" << "Min" << "50";
    QTest::newRow("a chart's title") << "/CHART:Convergence" << "Chart Title" << "Residuals";
}

// A text row inside a group, and a chart's settings, keep the text being
// typed through an update of another object, and Apply sends it, never the
// value from before.
void tst_DemoEditorRows::groupedAndChartRowsKeepTheTypedText()
{
    QFETCH(QString, path);
    QFETCH(QString, row);
    QFETCH(QString, typed);

    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(path));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_VERIFY(f.engine->isIdle());
    const QString before = f.engine->getObjectParamValueByPath(path, row);
    QLineEdit* field = clickAndType(f.window.objectParams()->panel()->findChild<ParamWgt*>(row), typed);
    QVERIFY(field);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    QSignalSpy notified(f.engine, &EngineInterface::notify);
    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n"));
    QTRY_VERIFY(notified.count() > 0);
    QTRY_VERIFY(f.engine->isIdle());
    QCoreApplication::processEvents();
    QCOMPARE(field->text(), typed);

    QSignalSpy sent(f.engine, &DemoEngineInterface::commandSent);
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(path, row), typed);
    QVERIFY(!answer.answered());
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(row + QStringLiteral(" = ") + before), qPrintable(command.at(0).toString()));
}

void tst_DemoEditorRows::quitLeavesTheTypedNumberUntold_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
    QTest::newRow("File > Quit") << "File > Quit";
}

// Quit while a refused number is being typed leaves without a word about it:
// no message shows at any moment, before the window goes or after it. On an
// X server of its own: the platform gives Quit its key there, and the window
// system its activation.
void tst_DemoEditorRows::quitLeavesTheTypedNumberUntold()
{
    ZEL_RUN_IN_CHILD_ON_AN_X_SERVER();
    QFETCH(QString, how);
    ShownDialogs watch;
    {
        DemoFixture f;
        FloatParamWgt* varMax = openVelocityVarMax(f);
        QVERIFY(varMax);
        const auto focusedEditor = [varMax] { return focusedValueEditorOf(varMax); };
        QTest::mouseClick(varMax->display(), Qt::LeftButton);
        QTRY_VERIFY(focusedEditor());
        focusedEditor()->selectAll();
        QTest::keyClicks(focusedEditor(), QStringLiteral("5+5"));
        watch.watch();

        if (how == QLatin1String("Ctrl+Q")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            QMenuBar* bar = f.window.menuBar();
            QAction* fileMenu = nullptr;
            for (QAction* action : bar->actions()) {
                if (action->text() == QLatin1String("&File"))
                    fileMenu = action;
            }
            QVERIFY(fileMenu);
            chooseFromMenu(QStringLiteral("&Quit"));
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(fileMenu).center());
        }
        QTRY_VERIFY(!f.window.isVisible());
        // A message still to come would show now.
        QVERIFY(!zel::test::waitFor([&] { return !watch.shown.isEmpty(); }, 200));
    }
    flushPostedEvents();
    QVERIFY2(watch.shown.isEmpty(), qPrintable(watch.shown.join(QLatin1Char('\n'))));
}

void tst_DemoEditorRows::refusalTakesTheNextKeysOnAnXServer_data()
{
    QTest::addColumn<QString>("key"); // as xdotool names it
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Shift+Tab") << "shift+Tab";
    QTest::newRow("Return") << "Return";
}

// Keys and clicks as the X server delivers them to the demo's editor: once
// the message about a refused number is closed, whichever key ended the
// edit, the number's editor is open again with the kept value selected, and
// the next key the user types replaces it.
void tst_DemoEditorRows::refusalTakesTheNextKeysOnAnXServer()
{
    ZEL_RUN_IN_CHILD_ON_AN_X_SERVER();
    QFETCH(QString, key);
    DemoFixture f;
    FloatParamWgt* varMax = openVelocityVarMax(f);
    QVERIFY(varMax);
    const auto focusedEditor = [varMax] { return focusedValueEditorOf(varMax); };
    QVERIFY(typeOverOnTheServer(varMax, QStringLiteral("5+5")));

    RefusalClosedOnTheServer answer;
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("key"), key}));
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
    QVERIFY(answer.closed());
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QTRY_VERIFY(focusedEditor());
    QCOMPARE(focusedEditor()->selectedText(), QStringLiteral("30"));

    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("type"), QStringLiteral("7")}));
    QTRY_COMPARE(focusedEditor()->text(), QStringLiteral("7"));
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_VERIFY(!focusedEditor());
    QCOMPARE(varMax->getValue(), QStringLiteral("7 [m s^-1]"));
}

void tst_DemoEditorRows::editorButtonsDropTheTypedNumberOnAnXServer_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("shown"); // the engine's value, its default
    QTest::newRow("Reset") << "resetButton" << "30 [m s^-1]";
    QTest::newRow("Defaults") << "defaultsButton" << "1 [m s^-1]";
}

// A click on the editor's Reset or Defaults, its press apart from its
// release as the X server delivers them, drops the refused number being
// typed without a message: the row shows what the button set, and nothing
// is sent.
void tst_DemoEditorRows::editorButtonsDropTheTypedNumberOnAnXServer()
{
    ZEL_RUN_IN_CHILD_ON_AN_X_SERVER();
    QFETCH(QString, buttonName);
    QFETCH(QString, shown);
    DemoFixture f;
    FloatParamWgt* varMax = openVelocityVarMax(f);
    QVERIFY(varMax);
    auto* button = f.window.objectParams()->editor()->findChild<QPushButton*>(buttonName);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(typeOverOnTheServer(varMax, QStringLiteral("5+5")));

    QSignalSpy sent(f.engine, &DemoEngineInterface::commandSent);
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { box->close(); }, 10000);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QVERIFY(VirtualDisplay::movePointerTo(button, button->rect().center()));
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QTRY_VERIFY(button->isDown());
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_COMPARE(clicked.count(), 1);
    // A message about the dropped text would come now.
    QVERIFY2(!zel::test::waitFor([&answer] { return answer.answered(); }, 300), qPrintable(answer.text()));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 0);
    QCOMPARE(varMax->display()->text(), shown);
    QCOMPARE(varMax->getValue(), shown);
}

// A wireframe's line width is a spin box with a pop-up slider.
void tst_DemoEditorRows::lineWidthIsASpinBoxWithPopUpSlider()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/WIREFRAME:Mesh Lines")));
    auto* lineWidth = f.window.objectParams()->panel()->findChild<SpinBoxSlider*>();
    QVERIFY(lineWidth);
    QCOMPARE(lineWidth->value(), 1);
    QCOMPARE(lineWidth->maximum(), 10);
}

// In host mode a float row offers the host-parameter selector; binding the
// pressure's maximum makes the input parameter, which the tree then shows.
void tst_DemoEditorRows::hostModeRowBindsToHostParameter()
{
    DemoFixture f(4321);
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    auto* varMax = f.window.objectParams()->panel()->findChild<FloatParamWgt*>(QStringLiteral("VarMax"));
    QVERIFY(varMax);
    QXParameterSelector* selector = varMax->parameterSelector();
    QVERIFY(selector);
    QTRY_VERIFY(selector->isVisible());

    QString proposed;
    ModalAnswerer answer(QStringLiteral("NameTypeDialog"), [&proposed](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        proposed = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Peak"));
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(selector, Qt::LeftButton, Qt::NoModifier, selector->rect().center());
    QVERIFY(answer.answered());
    QCOMPARE(proposed, QStringLiteral("Pressure VarMax"));
    QCOMPARE(varMax->display()->text(), QStringLiteral("Peak = 101325 [Pa]"));
    QTRY_VERIFY(f.window.objectTree()->itemForPath(QStringLiteral("/PARAMETERIZATION")));
    QVERIFY(f.window.objectTree()->itemForPath(QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Peak")));
    QVERIFY(f.window.objectParams()->stateText().contains(QStringLiteral("VarMax = Peak\n")));
}

// Once the unit system asks for preferred units, a float row shows its value
// converted while the value it reports stays the engine's.
void tst_DemoEditorRows::floatRowsShowPreferredUnitsWhenTheModelAsks()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    auto varMax = [&] { return f.window.objectParams()->panel()->findChild<FloatParamWgt*>(QStringLiteral("VarMax")); };
    QVERIFY(varMax());
    QCOMPARE(varMax()->display()->text(), QStringLiteral("101325 [Pa]"));

    f.engine->sendKSL(QStringLiteral("UNIT SYSTEM:\n  Update Units to Preferred = On\nEND\n"
                                     "SCALAR VARIABLE:Pressure\n  VarMax = 1.5 [bar]\nEND\n"));
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/UNIT SYSTEM"),
                                                     QStringLiteral("Update Units to Preferred")),
                 QStringLiteral("On"));
    // The editor shown again reads its values again.
    ObjectTreeView* tree = f.window.objectTree();
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QTRY_VERIFY(f.editing(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    tree->view()->setCurrentItem(tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    QTRY_VERIFY(f.editing(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    QCOMPARE(varMax()->display()->text(), QStringLiteral("150000 [Pa]"));
    QCOMPARE(varMax()->getValue(), QStringLiteral("1.5 [bar]"));
}

// The unit system's rows are combos: one offers the systems by name, the
// other shows unit names and writes the units.
void tst_DemoEditorRows::comboRowsWriteTheChosenValue()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/UNIT SYSTEM")));
    ObjectParamsView* params = f.window.objectParams();
    QCOMPARE(params->stateText(), QStringLiteral("Length Units = m\nPreferred Units System = SI\nUpdate Units to Preferred = Off\n"));

    auto* units = params->panel()->findChild<ComboParamWgt*>(QStringLiteral("Length Units"));
    auto* system = params->panel()->findChild<ComboParamWgt*>(QStringLiteral("Preferred Units System"));
    QVERIFY(units && system);
    auto* unitsCombo = units->findChild<QComboBox*>();
    QTRY_COMPARE(unitsCombo->currentText(), QStringLiteral("Metre"));
    QCOMPARE(system->getValueList(), (QStringList{"SI", "CGS", "US Customary", "Custom"}));

    unitsCombo->showPopup();
    QTRY_VERIFY(unitsCombo->view()->isVisible());
    const int foot = unitsCombo->findText(QStringLiteral("Foot"));
    const QPoint centre = unitsCombo->view()->visualRect(unitsCombo->view()->model()->index(foot, 0)).center();
    QTest::mouseMove(unitsCombo->view()->viewport(), centre);
    QTest::mouseClick(unitsCombo->view()->viewport(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE(params->stateText(), QStringLiteral("Length Units = ft\nPreferred Units System = SI\nUpdate Units to Preferred = Off\n"));

    auto* systemCombo = system->findChild<QComboBox*>();
    systemCombo->setFocus();
    QTest::keyClick(systemCombo, Qt::Key_Down);
    QCOMPARE(params->stateText(), QStringLiteral("Length Units = ft\nPreferred Units System = CGS\nUpdate Units to Preferred = Off\n"));
}

ZEL_TEST_MAIN(tst_DemoEditorRows)
#include "tst_DemoEditorRows.moc"
