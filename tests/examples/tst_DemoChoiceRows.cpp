#include "TestMain.h"
#include "DemoWindowTestSupport.h"

// The demo editor's rows that choose among the engine's objects: variables,
// colour maps, lists, and objects or points picked in the tree.

class tst_DemoChoiceRows : public QObject
{
    Q_OBJECT

private slots:
    void variableAndColourMapRows();
    void twoListRowOffersItsLongerListInTheDialog();
    void listRowShowsTheCategoryWithNewEditDelete();
    void rowTakesObjectsPickedInTheTree();
    void contourRowTakesObjectsPickedInTheTree();
    void frameOriginTakesPointPickedInTheTree();
};

// The contour's variable row offers the model's basic and user variables, the
// others through its "More Variables" dialog; its colour-map row the engine's
// colour maps. Choices in both reach the engine on Apply.
void tst_DemoChoiceRows::variableAndColourMapRows()
{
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
    QCOMPARE(items(variables), (QStringList{"Momentum", "Pressure", "Pressure Ratio", "Temperature", "Velocity"}));
    QCOMPARE(variables->currentText(), QStringLiteral("Pressure"));
    QCOMPARE(items(colourMaps), (QStringList{"Default (Rainbow)", "Greyscale", "Rainbow"}));
    QCOMPARE(colourMaps->currentText(), QStringLiteral("Rainbow"));

    QStringList offered;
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
    QCOMPARE(variables->currentText(), QStringLiteral("Enthalpy"));
    QCOMPARE(variables->toolTip(), QStringLiteral("<b>Enthalpy</b><br>Specific enthalpy"));

    colourMaps->setFocus();
    QTest::keyClick(colourMaps, Qt::Key_Up);
    QVERIFY(params->stateText().startsWith("Colour Map = Greyscale\n"));
    QVERIFY(params->stateText().contains("Variable = Enthalpy\n"));

    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Variable"), QStringLiteral("Enthalpy"));
    QCOMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Colour Map"), QStringLiteral("Greyscale"));
    // The editor follows the engine and keeps the advanced variable listed.
    QTRY_COMPARE(variables->currentText(), QStringLiteral("Enthalpy"));
    QCOMPARE(items(variables).first(), QStringLiteral("Enthalpy"));
}

// The contour's "Domain" row offers its short list in the drop-down and both
// lists in the locator dialog behind its button; a choice from the longer
// list becomes the value and reaches the engine on Apply.
void tst_DemoChoiceRows::twoListRowOffersItsLongerListInTheDialog()
{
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
        const QModelIndex solid = model->index(offered.indexOf(QStringLiteral("Solid")), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(solid).center());
        ModalAnswerer::clickButton(QStringLiteral("ok"))(dialog);
    });
    QTest::mouseClick(domain->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(offered, (QStringList{"All Domains", "Fluid", "Inlet", "Outlet", "Porous Zone", "Solid", "Wall"}));
    QTRY_COMPARE(domain->getValue(), QStringLiteral("Solid"));

    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Domain"), QStringLiteral("Solid"));
}

// The contour's "Overlay Variables" row lists the engine's variables with the
// value's selected; New and Delete reach the engine and the rows follow it,
// Edit opens the selected variable's editor.
void tst_DemoChoiceRows::listRowShowsTheCategoryWithNewEditDelete()
{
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
    auto clickRow = [list](const QString& text, Qt::KeyboardModifiers modifiers) {
        ListWidget* view = list->getListView();
        QTreeWidgetItem* item = view->findItems(text, Qt::MatchExactly).value(0);
        QVERIFY(item);
        clickTreeItem(view, item, modifiers);
    };
    QStringList variables; // by type, then name
    for (const auto& object : f.engine->getObjectsByCategory(QStringLiteral("variable")))
        variables << object.second;
    QCOMPARE(rows(), variables);
    QVERIFY(variables.contains("Velocity u") && variables.contains("Velocity"));
    QCOMPARE(list->getSelection(), QStringList{"Temperature"});
    QVERIFY(list->getNewButton() && list->getEditButton() && list->getDeleteButton());

    clickRow(QStringLiteral("Pressure"), Qt::ControlModifier);
    QVERIFY(params->stateText().contains("Overlay Variables = Pressure, Temperature\n"));

    QTest::mouseClick(list->getNewButton(), Qt::LeftButton);
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:New 1"));
    QTRY_VERIFY(rows().contains("New 1"));
    clickRow(QStringLiteral("New 1"), Qt::NoModifier);
    QTest::mouseClick(list->getDeleteButton(), Qt::LeftButton);
    QTRY_VERIFY(!tree->itemForPath("/SCALAR VARIABLE:New 1"));
    QTRY_VERIFY(!rows().contains("New 1"));

    clickRow(QStringLiteral("Velocity"), Qt::NoModifier);
    QTest::mouseClick(list->getEditButton(), Qt::LeftButton);
    QTRY_VERIFY(params->editor() && params->editor()->getPath() == QStringLiteral("/VECTOR VARIABLE:Velocity"));
}

// A picking row, focused, waits for a pick (light yellow): a Ctrl+click on an
// object in the tree toggles it into the row's value and keeps it waiting, a
// plain click replaces the value and ends the wait; neither selects the object.
void tst_DemoChoiceRows::rowTakesObjectsPickedInTheTree()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    QTRY_VERIFY(tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    auto* handler = qobject_cast<DemoPickHandler*>(f.window.getPickHandler());
    QVERIFY(handler);
    const QString shown = tree->currentObjectPath();

    QWidget panel;
    auto* before = new QLineEdit(&panel);
    auto* row = new PickingComboParamWgt(true, &panel, "Variables", QStringLiteral("/CONTOUR:Pressure Contour"), false,
                                         true);
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(before);
    layout->addWidget(row);
    row->setValueList({"/SCALAR VARIABLE:Pressure"});
    panel.show();
    QVERIFY(zel::test::waitForWindowActive(&panel));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_COMPARE(handler->requester(), row);
    QLineEdit* text = row->findChild<QComboBox*>()->lineEdit();
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));

    auto clickObject = [tree](QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
        clickTreeItem(tree->view(), item, modifiers);
    };
    clickObject(tree->itemForPath("/SCALAR VARIABLE:Temperature"), Qt::ControlModifier);
    QCOMPARE(row->getValue(), QStringLiteral("/SCALAR VARIABLE:Temperature,/SCALAR VARIABLE:Pressure"));
    QCOMPARE(handler->requester(), row);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));

    QTreeWidgetItem* velocity = tree->itemForPath("/VECTOR VARIABLE:Velocity");
    tree->view()->expandItem(velocity);
    clickObject(velocity->child(0), Qt::NoModifier); // a parameter item picks its object
    QCOMPARE(row->getValue(), QStringLiteral("/VECTOR VARIABLE:Velocity"));
    QCOMPARE(handler->requester(), nullptr);
    QVERIFY(text->palette().color(QPalette::Base) != QColor(255, 255, 170));
    QCOMPARE(tree->currentObjectPath(), shown); // picks select nothing

    clickObject(velocity, Qt::NoModifier); // no row waits: the click selects
    QCOMPARE(tree->currentObjectPath(), QStringLiteral("/VECTOR VARIABLE:Velocity"));
}

// The contour's "Locations" row, clicked, takes objects clicked in the tree.
void tst_DemoChoiceRows::contourRowTakesObjectsPickedInTheTree()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    auto* locations = params->panel()->findChild<PickingComboParamWgt*>(QStringLiteral("Locations"));
    QVERIFY(locations);
    QLineEdit* text = locations->findChild<QComboBox*>()->lineEdit();

    // A click through the window gives the row the focus, which starts picking;
    // the page scrolls to the row first, below the object list it may be out of view.
    for (QWidget* widget = text; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            area->ensureWidgetVisible(text);
            break;
        }
    }
    QTRY_VERIFY(!text->visibleRegion().isEmpty());
    const QPoint inWindow = text->mapTo(&f.window, text->rect().center());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QTRY_COMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));
    clickTreeItem(tree->view(), tree->itemForPath("/SCALAR VARIABLE:Temperature"));
    QCOMPARE(locations->getValue(), QStringLiteral("/SCALAR VARIABLE:Temperature"));
    QVERIFY(params->stateText().contains("Locations = /SCALAR VARIABLE:Temperature\n"));
    QVERIFY(text->palette().color(QPalette::Base) != QColor(255, 255, 170));
    QCOMPARE(params->editor()->getPath(), QStringLiteral("/CONTOUR:Pressure Contour")); // still shown
}

// A coordinate frame's "Origin" row, clicked, takes the point of an object
// clicked in the tree (another frame's origin) in one change; its "Axis" row
// offers the model's frames.
void tst_DemoChoiceRows::frameOriginTakesPointPickedInTheTree()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/COORDINATE FRAME:Frame 1")));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    auto* origin = params->panel()->findChild<Float3ParamWgt*>(QStringLiteral("Origin"));
    QVERIFY(origin);
    QCOMPARE(origin->getValue(), QStringLiteral("0 [m], 0 [m], 0 [m]"));
    auto* axis = params->panel()->findChild<AxisSelectorParamWgt*>(QStringLiteral("Axis"));
    QVERIFY(axis);
    QCOMPARE(axis->getValue(), QStringLiteral("Z"));
    QComboBox* frames = axis->findChild<QComboBox*>(QStringLiteral("Frame Combo"));
    QCOMPARE(frames->count(), 3);
    QCOMPARE(frames->itemText(2), QStringLiteral("Hub"));

    auto* x = origin->findChild<QLineEdit*>(QStringLiteral("X Editor"));
    const QPoint inWindow = x->mapTo(&f.window, x->rect().center());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QTRY_COMPARE(x->palette().color(QPalette::Base), QColor(255, 255, 170));
    QSignalSpy changes(origin, qOverload<const QString&>(&ParamWgt::valueChanged));
    clickTreeItem(tree->view(), tree->itemForPath("/COORDINATE FRAME:Hub"));
    QCOMPARE(origin->getValue(), QStringLiteral("0.25 [m], 0 [m], 1.5 [m]"));
    // The point arrives whole: no announcement of a partly set point (leaving
    // the editor for the tree may finish its edit first, unchanged).
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toString(), QStringLiteral("0.25 [m], 0 [m], 1.5 [m]"));
    for (const QList<QVariant>& change : qAsConst(changes))
        QVERIFY(change.first().toString() == "0 [m], 0 [m], 0 [m]" || change.first().toString() == origin->getValue());
    QVERIFY(params->stateText().contains("Origin = 0.25 [m], 0 [m], 1.5 [m]\n"));
    QCOMPARE(x->palette().color(QPalette::Base), QColor(255, 255, 255));
}

ZEL_TEST_MAIN(tst_DemoChoiceRows)
#include "tst_DemoChoiceRows.moc"
