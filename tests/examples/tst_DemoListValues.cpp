#include "TestMain.h"
#include "DemoWindowTestSupport.h"

#include <zel/PickingComboParamWgt.h>
#include <zel/StringParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableSelectionDialog.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>

// Values and lists bound for the engine's commands, as the user meets them in
// the demo: an item a list cannot carry is shown refused where it is chosen
// and never becomes two, and an action refuses what it would send before it
// changes anything.

class tst_DemoListValues : public QObject
{
    Q_OBJECT

private slots:
    void overlayVariablesKeepAnItemWhole();
    void variableComboTakesANameWhole();
    void locationsKeepTheirItems();
    void saveStateRefusesAnObjectWhileTheDialogIsOpen();
    void applyRefusesAControlCharacterBeforeAnythingIsSent();
};

namespace {

// The engine's record of what it received (the demo's engine runs with
// --trace), with the line feeds of its frames as "\n".
QString readTrace(DemoFixture& f, QString& trace)
{
    trace += QString::fromUtf8(f.engineProcess.standardError());
    return trace;
}

QTreeWidgetItem* rowOf(ListParamWgt* list, const QString& text)
{
    return list->getListView()->findItems(text, Qt::MatchExactly).value(0);
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row)
        texts << combo->itemText(row);
    return texts;
}

// Opens the combo's list and clicks the row with the text, with the modifiers.
void clickInPopup(QComboBox* combo, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QAbstractItemView* view = combo->view();
    if (!view->isVisible())
        combo->showPopup();
    QTRY_VERIFY(view->isVisible());
    const int row = itemsOf(combo).indexOf(text);
    QVERIFY2(row >= 0, qPrintable(text));
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    if (modifiers == Qt::NoModifier)
        QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centre);
}

void clickApply(ObjectParamsView* params)
{
    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
}

// The user variables "u", "v" and "u, v", as the engine's update brings them.
bool addUserVariables(DemoFixture& f)
{
    f.engine->sendKSL(QStringLiteral("USER SCALAR VARIABLE:u\nEND\nUSER SCALAR VARIABLE:v\nEND\n"
                                     "USER SCALAR VARIABLE:u, v\nEND\n"));
    return QTest::qWaitFor([&f] { return f.engine->doesObjectExist(QStringLiteral("/USER SCALAR VARIABLE:u, v")); });
}

} // namespace

// The contour's Overlay Variables, with user variables "u", "v" and "u, v":
// "u, v" is listed but greyed, with the reason as its tool tip, and a click
// does not choose it; the value sent holds the items chosen, each whole, and
// the engine's update shows what was chosen.
void tst_DemoListValues::overlayVariablesKeepAnItemWhole()
{
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/CONTOUR:Pressure Contour")));
    // The variables come with the engine's update, which the open editor follows.
    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:u\nEND\nSCALAR VARIABLE:v\nEND\nSCALAR VARIABLE:u, v\nEND\n"));
    QTRY_VERIFY(f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:u, v")));
    ObjectParamsView* params = f.window.objectParams();
    auto* list = params->panel()->findChild<ListParamWgt*>(QStringLiteral("Overlay Variables"));
    QVERIFY(list);
    QTRY_VERIFY(rowOf(list, "u") && rowOf(list, "v") && rowOf(list, "u, v"));

    QTreeWidgetItem* both = rowOf(list, "u, v");
    QVERIFY(!(both->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(both->flags() & Qt::ItemIsSelectable));
    QCOMPARE(both->toolTip(0), QStringLiteral("The item of Overlay Variables \"u, v\" holds \",\", which separates "
                                              "the items of its list in a KSL command: it would be read as more "
                                              "than one."));

    clickTreeItem(list->getListView(), both, Qt::NoModifier);
    QCOMPARE(list->getSelection(), QStringList{"Temperature"});
    clickTreeItem(list->getListView(), rowOf(list, "u"), Qt::NoModifier);
    clickTreeItem(list->getListView(), rowOf(list, "u, v"), Qt::ControlModifier);
    QCOMPARE(list->getSelection(), QStringList{"u"});
    QVERIFY2(params->stateText().contains("Overlay Variables = u\n"), qPrintable(params->stateText()));

    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Overlay Variables"),
                 QStringLiteral("u"));
    QString trace;
    QTRY_VERIFY2(readTrace(f, trace).contains(QStringLiteral("Overlay Variables = u\\n")), qPrintable(trace));
    QVERIFY2(!trace.contains(QStringLiteral("Overlay Variables = u, v")), qPrintable(trace));
    // After the engine's update the row shows the one item chosen.
    QTRY_COMPARE(list->getSelection(), QStringList{"u"});
    QVERIFY(!(rowOf(list, "u, v")->flags() & Qt::ItemIsSelectable));

    // Both "u" and "v" chosen are two items, as the engine reads them back.
    clickTreeItem(list->getListView(), rowOf(list, "v"), Qt::ControlModifier);
    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath("/CONTOUR:Pressure Contour", "Overlay Variables"),
                 QStringLiteral("u, v"));
    QTRY_COMPARE(list->getSelection(), (QStringList{"u", "v"}));
}

// The contour's Variable combo beside the user variables "u", "v" and
// "u, v": "u, v" clicked is sent whole and shown again after the engine's
// update; the More Variables dialog opens on it whole, and its OK keeps it.
void tst_DemoListValues::variableComboTakesANameWhole()
{
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    QVERIFY(f.openEditor(contour));
    QVERIFY(addUserVariables(f));
    ObjectParamsView* params = f.window.objectParams();
    auto* variable = params->panel()->findChild<VariableParamWgt*>(QStringLiteral("Variable"));
    QVERIFY(variable);
    auto* combo = variable->findChild<QComboBox*>(QStringLiteral("Variable Combo"));
    QTRY_VERIFY2(itemsOf(combo).contains(QStringLiteral("u, v")), qPrintable(itemsOf(combo).join('|')));

    clickInPopup(combo, QStringLiteral("u, v"));
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("u, v"));
    QVERIFY2(params->stateText().contains("Variable = u, v\n"), qPrintable(params->stateText()));
    clickApply(params);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(contour, QStringLiteral("Variable")), QStringLiteral("u, v"));
    QString trace;
    QTRY_VERIFY2(readTrace(f, trace).contains(QStringLiteral("Variable = u, v\\n")), qPrintable(trace));
    QTRY_COMPARE(combo->currentText(), QStringLiteral("u, v"));
    QCOMPARE(itemsOf(combo).count(QStringLiteral("u, v")), 1);

    QStringList preselected;
    ModalAnswerer answerer(QStringLiteral("VariableSelectionDialog"), [&preselected](QWidget* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>();
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            preselected << index.data().toString();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QTest::mouseClick(variable->findChild<QPushButton*>(QStringLiteral("More Variables")), Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(preselected, QStringList{"u, v"});
    QCOMPARE(combo->currentText(), QStringLiteral("u, v"));
    QVERIFY2(params->stateText().contains("Variable = u, v\n"), qPrintable(params->stateText()));
}

// The contour's Locations, a multiple selection: the engine's list of the
// paths of "u" and "v" shows both items; "u" picked in the tree with Ctrl
// leaves the list, and Apply sends the one item left, which the engine's
// update shows again. The object "u, v" picked with Ctrl is refused in a box
// and changes nothing.
void tst_DemoListValues::locationsKeepTheirItems()
{
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    QVERIFY(f.openEditor(contour));
    QVERIFY(addUserVariables(f));
    const QString u = QStringLiteral("/USER SCALAR VARIABLE:u");
    const QString v = QStringLiteral("/USER SCALAR VARIABLE:v");
    const QString both = QStringLiteral("/USER SCALAR VARIABLE:u, v");
    f.engine->sendKSL(QStringLiteral("CONTOUR:Pressure Contour\n  Locations = %1, %2\nEND\n").arg(u, v));
    ObjectParamsView* params = f.window.objectParams();
    ObjectTreeView* tree = f.window.objectTree();
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    auto* locations = params->panel()->findChild<PickingComboParamWgt*>(QStringLiteral("Locations"));
    QVERIFY(locations);
    QLineEdit* text = locations->findChild<QComboBox*>()->lineEdit();
    QTRY_COMPARE(text->text(), u + "," + v);
    QCOMPARE(locations->getValue(), u + "," + v);

    // A click on the row's field starts picking; the page scrolls to it first.
    for (QWidget* widget = text; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            area->ensureWidgetVisible(text);
            break;
        }
    }
    QTRY_VERIFY(!text->visibleRegion().isEmpty());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      text->mapTo(&f.window, text->rect().center()));
    QTRY_COMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 170));
    QTRY_VERIFY(tree->itemForPath(both));

    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    clickTreeItem(tree->view(), tree->itemForPath(both), Qt::ControlModifier);
    QVERIFY(box.answered());
    QVERIFY2(box.text().contains(QStringLiteral("holds \",\"")), qPrintable(box.text()));
    QCOMPARE(locations->getValue(), u + "," + v);

    clickTreeItem(tree->view(), tree->itemForPath(u), Qt::ControlModifier);
    QCOMPARE(locations->getValue(), v);
    QVERIFY2(params->stateText().contains("Locations = " + v + "\n"), qPrintable(params->stateText()));
    QTRY_COMPARE(text->text(), v); // what the user sees before the click on Apply

    clickApply(params);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(contour, QStringLiteral("Locations")), v);
    QString trace;
    QTRY_VERIFY2(readTrace(f, trace).contains("Locations = " + v + "\\n"), qPrintable(trace));
    QVERIFY2(!trace.contains("Locations = " + both), qPrintable(trace));
    QTRY_COMPARE(text->text(), v);
    QCOMPARE(locations->getValue(), v);
}

// File > Save State with Save All Objects unticked: the object "/CONTOUR:a, b"
// (beside "/CONTOUR:a" and "/CONTOUR:b") is marked in the dialog with the
// reason; chosen alone and saved, it is refused in a box over the dialog,
// which stays open; "/CONTOUR:a" chosen instead is saved, alone.
void tst_DemoListValues::saveStateRefusesAnObjectWhileTheDialogIsOpen()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    f.engine->sendKSL(QStringLiteral("CONTOUR:a\n  Visibility = On\nEND\nCONTOUR:b\n  Visibility = On\nEND\n"
                                     "CONTOUR:a, b\n  Visibility = On\nEND\n"));
    QTRY_VERIFY(f.engine->doesObjectExist(QStringLiteral("/CONTOUR:a, b")));
    QTRY_VERIFY(f.engine->isIdle());

    QString tip;
    QString refusal;
    bool keptOpen = false;
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("stateObjects"));
        auto* all = dialog->findChild<QCheckBox*>(QStringLiteral("saveAllObjects"));
        const auto clickObject = [table](const QString& path, Qt::KeyboardModifiers modifiers) {
            const QList<QTableWidgetItem*> found = table->findItems(path, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            table->scrollToItem(found.first());
            QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                              table->visualItemRect(found.first()).center());
        };
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
        QVERIFY(!all->isChecked());
        tip = table->findItems(QStringLiteral("/CONTOUR:a, b"), Qt::MatchExactly).value(0)->toolTip();
        clickObject(QStringLiteral("/CONTOUR:a, b"), Qt::NoModifier);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        {
            const QSignalBlocker silent(field); // the dialog would select what the typing names
            field->setText(config.path() + "/objects");
        }
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        QPushButton* save = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                                ->button(QDialogButtonBox::Save);
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QTest::mouseClick(save, Qt::LeftButton);
        refusal = box.text();
        keptOpen = box.answered() && dialog->isVisible();
        clickObject(QStringLiteral("/CONTOUR:a"), Qt::NoModifier);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QAction* saveState = f.window.findChild<QAction*>(QStringLiteral("saveStateAction"));
    QVERIFY(saveState);
    saveState->trigger();
    QVERIFY(answerer.answered());
    QVERIFY2(tip.startsWith(QStringLiteral("The saved object \"/CONTOUR:a, b\" holds \",\"")), qPrintable(tip));
    QVERIFY(keptOpen);
    QCOMPARE(refusal, tip);

    const QString action = ">savestate filename = " + config.path() + "/objects.vow, objects = /CONTOUR:a\\n";
    QString trace;
    QTRY_VERIFY2(readTrace(f, trace).contains(action), qPrintable(trace));
    QCOMPARE(trace.count(QStringLiteral(">savestate")), 1);
}

// A text row holding a line separator (pasted), then Apply: the refusal is
// told in a box by the editor itself, before anything is sent, not by an
// exception through Qt's delivery (which would report a fault); the typed
// text stays for the user to correct, the engine keeps its value, and Apply
// after the correction sends the new one.
void tst_DemoListValues::applyRefusesAControlCharacterBeforeAnythingIsSent()
{
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    const QString path = QStringLiteral("/VECTOR VARIABLE:Velocity");
    QVERIFY(f.openEditor(path));
    ObjectParamsView* params = f.window.objectParams();
    auto* row = params->panel()->findChild<StringParamWgt*>(QStringLiteral("Variable Description"));
    QVERIFY(row);
    QLineEdit* edit = row->findChild<QLineEdit*>();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("Flow velocity"));

    const QString pasted = "Flow" + QString(QChar(0x2028)) + "> delete CHART:Pressure Distribution";
    QApplication::clipboard()->setText(pasted);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), pasted);

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    QSignalSpy applied(params->editor(), &KSLObjectEditor::newObjectApplied);
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QVERIFY(box.answered());
    QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
    QVERIFY2(box.text().startsWith(QStringLiteral("The value of Variable Description \"Flow\\u2028> delete CHART:"))
                 && box.text().contains(QStringLiteral("U+2028 (line separator), which a KSL command cannot carry")),
             qPrintable(box.text()));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(applied.count(), 0);
    QCOMPARE(edit->text(), pasted);
    QCOMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Variable Description")),
             QStringLiteral("Flow velocity"));
    QVERIFY(f.engine->doesObjectExist(QStringLiteral("/CHART:Pressure Distribution")));

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Flow speed"));
    QTest::mouseClick(params->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Variable Description")),
                 QStringLiteral("Flow speed"));
    QString trace;
    QTRY_VERIFY2(readTrace(f, trace).contains(QStringLiteral("Variable Description = Flow speed\\n")),
                 qPrintable(trace));
    QVERIFY2(!trace.contains(QStringLiteral("delete")), qPrintable(trace));
}

ZEL_TEST_MAIN(tst_DemoListValues)
#include "tst_DemoListValues.moc"
