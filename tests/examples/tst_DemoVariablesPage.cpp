// The demo's Variables tab against the stand-in engine with the demo's model:
// the model's variables in a tree with actions that duplicate, create, edit
// and delete them through the engine.
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "NumberRowInput.h"
#include "PopupChooser.h"
#include "TestMain.h"
#include "DemoEngineWindow.h"

#include "CommandEditorPage.h"
#include "DemoConfigStore.h"
#include "DemoMainWindow.h"
#include "DemoVariablesPage.h"
#include "DemoWorkspaces.h"
#include "ObjectParamsView.h"

#include <zel/KSLEditor.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectTree.h>
#include <zel/ParamPanel.h>
#include <zel/ParamWgt.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The demo's window on a stand-in engine that runs the demo's model, with
// the Variables tab in front.
struct DemoFixture : DemoEngineWindow
{
    // The base class is built first, so the window and its pages exist when the body runs. The
    // page is looked up once and kept for the fixture's life; it stays null if the window has
    // none.
    DemoFixture()
    {
        window.resize(1000, 700);
        page = window.findChild<DemoVariablesPage*>();
    }

    // The page's tree with its buttons. Its exists() and getSelected() answer by path, while
    // tree() below gives the widget inside it that takes the mouse.
    DemoVariablesTree* variables() const { return page->tree(); }
    zel::KSLObjectTree* tree() const { return variables()->findChild<zel::KSLObjectTree*>(); }
    // Finds a button by its object name, dots included, as in "Duplicate ...". It gives null when
    // there is none, which the callers don't expect.
    QToolButton* button(const char* name) const
    {
        return variables()->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // Clicks the row of an existing path. Without a modifier the click replaces the selection;
    // with Control it adds the row to it. The row is scrolled into view first because the click
    // position is in viewport coordinates.
    void click(const QString& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTreeWidgetItem* item = tree()->find(path, false);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers, tree()->visualItemRect(item).center());
    }
    // Doesn't scroll, so the row has to be in view already, as it is after click() on the same
    // path.
    void rightClick(const QString& path) const
    {
        QTest::mouseClick(tree()->viewport(), Qt::RightButton, Qt::NoModifier,
                          tree()->visualItemRect(tree()->find(path, false)).center());
    }
    // Gives an empty string while no editor is open, so a test can poll the path through the time
    // before the editor appears, and can check that it has closed.
    QString editedPath() const
    {
        KSLObjectEditor* editor = page->params()->editor();
        return editor ? editor->getPath() : QString();
    }

    // Owned by the window. The null here is set before the constructor's body looks for the page.
    DemoVariablesPage* page = nullptr;
};

} // namespace

class tst_DemoVariablesPage : public QObject
{
    Q_OBJECT

private slots:
    void duplicateMakesACopyInTheEngine();
    void duplicateOpensTheCopyInTheEditor();
    void newEditAndDelete();
    void engineUpdateLeavesTheTypedText_data();
    void engineUpdateLeavesTheTypedText();
};

void tst_DemoVariablesPage::duplicateMakesACopyInTheEngine()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.page);
    // The tab has to be in front before its buttons and rows can be seen and clicked.
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));

    // Variables at any depth, and nothing else of the model.
    QTRY_VERIFY(f.variables()->exists(QStringLiteral("/VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u")));
    QVERIFY(f.variables()->exists(QStringLiteral("/SCALAR VARIABLE:Temperature")));
    QVERIFY(f.variables()->exists(QStringLiteral("/USER SCALAR VARIABLE:Pressure Ratio")));
    QVERIFY(!f.variables()->exists(QStringLiteral("/CONTOUR:Pressure Contour")));
    // isVisible() is true only when the button's parents are shown too, so this also depends on
    // the tab having been brought to the front.
    QVERIFY(f.button("Duplicate ...")->isVisible());

    f.click(QStringLiteral("/SCALAR VARIABLE:Temperature"));
    QVERIFY(f.button("Duplicate ...")->isEnabled());
    // Filled in by the callback below, which reads the field before it presses OK, while the
    // dialog is sure to exist.
    QString proposal;
    ModalAnswerer answer(QStringLiteral("duplicate"), [&proposal](QWidget* dialog) {
        proposal = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"))->text();
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    // The dialog runs inside this click. When the call returns the answer has been given, so the
    // checks after it need no polling.
    QTest::mouseClick(f.button("Duplicate ..."), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Duplicate Temperature"));
    // The proposed name is the source's with a number after it: "Temperature" gives "Temperature
    // 2". The test accepts it as it stands, so the copy's path below ends in the same words.
    QCOMPARE(proposal, QStringLiteral("Temperature 2"));

    // The engine has the copy with the source's parameters; the tree shows and selects it.
    const QString copy = QStringLiteral("/SCALAR VARIABLE:Temperature 2");
    QTRY_VERIFY(f.variables()->exists(copy));
    QVERIFY(f.engine->doesObjectExist(copy));
    // Compared with the source's value and not with a fixed number, so the check holds whatever
    // maximum the model gives Temperature.
    QCOMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("VarMax")),
             f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Temperature"),
                                                 QStringLiteral("VarMax")));
    // A set of exactly one path: the copy is selected and the original no longer is.
    QCOMPARE(f.variables()->getSelected(), std::set<QString>{copy});
}

// With the original open in the editor, Duplicate opens the copy it selects:
// an edit applied next changes the copy and leaves the original alone.
void tst_DemoVariablesPage::duplicateOpensTheCopyInTheEditor()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    // Active and not just exposed, as the test types into a field of this window later on.
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString original = QStringLiteral("/SCALAR VARIABLE:Temperature");
    const QString copy = QStringLiteral("/SCALAR VARIABLE:Temperature 2");
    QTRY_VERIFY(f.variables()->exists(original));
    QTRY_VERIFY(f.engine->isIdle());

    f.click(original);
    QTest::mouseClick(f.button("Edit ..."), Qt::LeftButton);
    // The original has to be in the editor before Duplicate is pressed; the case under test is an
    // open editor changing from one object to another.
    QTRY_COMPARE(f.editedPath(), original);
    ModalAnswerer answer(QStringLiteral("duplicate"), ModalAnswerer::clickButton(QStringLiteral("ok button")));
    QTest::mouseClick(f.button("Duplicate ..."), Qt::LeftButton);
    QVERIFY(answer.answered());
    // Selection first, then the editor: the editor follows the tree's selection, so a failure here
    // tells which of the two steps didn't happen.
    QTRY_COMPARE(f.variables()->getSelected(), std::set<QString>{copy});
    QTRY_COMPARE(f.editedPath(), copy);
    // Lets the updates from the duplication finish before anything is typed into the copy's
    // editor.
    QTRY_VERIFY(f.engine->isIdle());

    // Looked up after the editor has changed to the copy, so this is the copy's Units row and not
    // the original's. The row is found by the parameter's name, then the line edit inside it.
    auto* units = f.page->params()->panel()->findChild<ParamWgt*>(QStringLiteral("Units"))->findChild<QLineEdit*>();
    QVERIFY(units);
    QTest::mouseClick(units, Qt::LeftButton);
    // Selects the present unit so that the typed one replaces it.
    QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(units, QStringLiteral("degC"));
    QTest::mouseClick(f.page->params()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    // Once the copy reads "degC" the applied change has reached the engine, so the original can be
    // read without waiting; it still has the model's "K".
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(copy, QStringLiteral("Units")), QStringLiteral("degC"));
    QCOMPARE(f.engine->getObjectParamValueByPath(original, QStringLiteral("Units")), QStringLiteral("K"));
}

void tst_DemoVariablesPage::newEditAndDelete()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QTRY_VERIFY(f.variables()->exists(QStringLiteral("/SCALAR VARIABLE:Pressure")));

    // Edit opens the editor below the tree; the pop-up menu reaches the Command Editor.
    f.click(QStringLiteral("/SCALAR VARIABLE:Pressure"));
    QTest::mouseClick(f.button("Edit ..."), Qt::LeftButton);
    QTRY_COMPARE(f.editedPath(), QStringLiteral("/SCALAR VARIABLE:Pressure"));
    // The choice is prepared before the right click that brings up the menu, as with the dialogs.
    PopupChooser::choose({QStringLiteral("Edit In Command Editor")});
    f.rightClick(QStringLiteral("/SCALAR VARIABLE:Pressure"));
    auto* kslText = f.window.workspaces()->commandEditor()->editor()->findChild<QTextEdit*>(
        QStringLiteral("ksl editor line edit"));
    // Any number of blanks may follow the colon, and the line has to end after the name: "SCALAR
    // VARIABLE: Pressure" matches, while a line with "Pressure Ratio" doesn't.
    QTRY_VERIFY(kslText->toPlainText().contains(QRegularExpression(QStringLiteral("SCALAR VARIABLE: *Pressure\n"))));
    // Brings the tab back to the front for the clicks that follow.
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));

    // New: a user variable named in the dialog opens in the editor; Apply creates it.
    ModalAnswerer answer(QStringLiteral("newVariable"), [](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
        // Goes down the list until the type is reached, so it has to lie below the entry the combo
        // starts on.
        while (types->currentText() != QLatin1String("User Scalar Variable"))
            QTest::keyClick(types, Qt::Key_Down);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Ratio Two"));
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(f.button("New ..."), Qt::LeftButton);
    QVERIFY(answer.answered());
    // The type chosen as "User Scalar Variable" appears in capitals in the path, followed by the
    // typed name.
    const QString created = QStringLiteral("/USER SCALAR VARIABLE:Ratio Two");
    QTRY_COMPARE(f.editedPath(), created);
    // Checked between OK and Apply: the editor already shows the new path, yet the engine has no
    // such object.
    QVERIFY(!f.engine->doesObjectExist(created));
    QTest::mouseClick(f.page->params()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(f.variables()->exists(created));
    QVERIFY(f.engine->doesObjectExist(created));

    // Delete takes the whole selection out of the engine and the tree.
    const QString momentum = QStringLiteral("/USER VECTOR VARIABLE:Momentum");
    f.click(created);
    // The first click selects the new variable alone and this one adds Momentum, so a single press
    // of Delete has two objects of different types to remove.
    f.click(momentum, Qt::ControlModifier);
    QVERIFY(f.button("Delete")->isEnabled());
    QTest::mouseClick(f.button("Delete"), Qt::LeftButton);
    // The tree is polled for both paths first. Its rows go after the engine's update, so the
    // engine can then be asked directly.
    QTRY_VERIFY(!f.variables()->exists(created));
    QTRY_VERIFY(!f.variables()->exists(momentum));
    QVERIFY(!f.engine->doesObjectExist(created));
    QVERIFY(!f.engine->doesObjectExist(momentum));
    QVERIFY(f.editedPath().isEmpty()); // the deleted object's editor closed
}

void tst_DemoVariablesPage::engineUpdateLeavesTheTypedText_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    // KSL text sent to the engine while the typed value is still in the field.
    QTest::addColumn<QString>("update"); // the engine's change meanwhile
    QTest::addColumn<QString>("applied"); // the parameter's value in the engine after Apply

    // Changes both parameters that the rows below type into, so the engine's value competes with
    // the typed one: "Total pressure" against "Stagnation", 2e5 against 150000. The typed value
    // has to win in each case.
    const QString same = QStringLiteral("SCALAR VARIABLE:Pressure\n  Variable Description = Total pressure\n"
                                        "  VarMax = 2e5\nEND\n");
    // Leaves Pressure alone; here the question is whether an update elsewhere in the model
    // disturbs the open row.
    const QString other = QStringLiteral("SCALAR VARIABLE:Temperature\n  VarMax = 400\nEND\n");
    QTest::newRow("text row, its own object updated") << "Variable Description" << "Stagnation" << same << "Stagnation";
    QTest::newRow("text row, another object updated") << "Variable Description" << "Stagnation" << other << "Stagnation";
    // The engine gives a number back with its unit, so the typed "150000" is expected as "150000
    // [Pa]", while text comes back as typed.
    QTest::newRow("number row, its own object updated") << "VarMax" << "150000" << same << "150000 [Pa]";
    QTest::newRow("number row, another object updated") << "VarMax" << "150000" << other << "150000 [Pa]";
}

// On the Variables page as in the main editor, an engine update while the
// user types into a variable's row leaves the typed text as it is, without a
// message; Tab ends the edit and Apply sends it.
void tst_DemoVariablesPage::engineUpdateLeavesTheTypedText()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(QString, update);
    QFETCH(QString, applied);

    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    // A widget has focus only in an active window, and the test checks hasFocus() below.
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString pressure = QStringLiteral("/SCALAR VARIABLE:Pressure");
    QTRY_VERIFY(f.variables()->exists(pressure));
    // Idle before the typing starts, so the update waited for below is the one this test sends.
    QTRY_VERIFY(f.engine->isIdle());
    f.click(pressure);
    QTest::mouseClick(f.button("Edit ..."), Qt::LeftButton);
    QTRY_COMPARE(f.editedPath(), pressure);

    // Leaves the text typed but not ended: no Tab or Return is pressed yet. The field comes back
    // for the checks after the update.
    QLineEdit* field = clickAndType(f.page->params()->panel()->findChild<ParamWgt*>(row), typed);
    QVERIFY(field);

    // This answerer is expected to stay unused. Should an error message open, Return closes it so
    // that it can't hold up the test, and answered() records it.
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    // Connected before the text is sent, so a notification can't slip by unseen. One update may
    // notify more than once, hence the test for more than zero.
    QSignalSpy notified(f.engine, &EngineInterface::notify);
    f.engine->sendKSL(update);
    QTRY_VERIFY(notified.count() > 0);
    // The notification shows that the update has begun to arrive; idle shows that the engine is
    // done with it. The typed text is judged after both.
    QTRY_VERIFY(f.engine->isIdle());
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());
    // Neither overwritten with the engine's value nor taken out of editing: the text and the focus
    // are as the user left them.
    QCOMPARE(field->text(), typed);
    QVERIFY(field->hasFocus());

    // Leaving the field ends the edit, so Apply finds a finished value to send.
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::mouseClick(f.page->params()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(pressure, row), applied);
    // Asked again, because the answerer is still waiting and a message could have come with Tab or
    // Apply too.
    QVERIFY(!answer.answered());
}

ZEL_TEST_MAIN(tst_DemoVariablesPage)
#include "tst_DemoVariablesPage.moc"
