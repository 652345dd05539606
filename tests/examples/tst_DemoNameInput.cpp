// Names typed and pasted in the demo against the stand-in engine: a line
// break, a tab or any other control character never reaches a command, and no
// new object takes its type's name. Names the engine brought with such a
// character or a "," are shown on one row and acted on whole or refused. The engine's whole tree, read from its
// state file before and after each step, shows that no other object changed.
#include "DemoWindowTestSupport.h"
#include "TestMain.h"
#include "UserInput.h"

#include "DemoVariablesPage.h"

#include <zel/KSLObjectTree.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringUtilities.h>
#include <zel/TreeToolbar.h>

#include <QToolButton>

namespace {

const QString c_contour = QStringLiteral("/CONTOUR:Pressure Contour");
const QString c_surface = c_contour + QStringLiteral("/ISOSURFACE:Wall Surface");
const QString c_chart = QStringLiteral("/CHART:Pressure Distribution");
const QString c_temperature = QStringLiteral("/SCALAR VARIABLE:Temperature");

// The engine's objects as its state file lists them, each path with its
// parameter lines ("name=SX;value"); the change set number is left out.
using EngineState = QMap<QString, QStringList>;

EngineState readState(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EngineState state;
    QStringList open{QString()};
    state[QString()];
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("[RESET]") || line == QLatin1String("[STATE]"))
            continue;
        if (line == QLatin1String("END")) {
            open.removeLast();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0 && (equals < 0 || colon < equals)) { // "TYPE:name", a singleton "TYPE:"
            open << open.last() + QLatin1Char('/') + (line.endsWith(QLatin1Char(':')) ? line.chopped(1) : line);
            state[open.last()];
        } else {
            state[open.last()] << line;
        }
    }
    return state;
}

// The objects that came, went or changed between the two states.
QStringList changedObjects(const EngineState& before, const EngineState& after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key(), {QStringLiteral("(gone)")}) != it.value())
            changed << it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed << it.key();
    }
    return changed;
}

QLineEdit* nameEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
}

void chooseType(QWidget* dialog, const QString& type)
{
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type combo"));
    while (types->currentText() != type && types->currentIndex() < types->count() - 1)
        QTest::keyClick(types, Qt::Key_Down);
}

// The demo's window on a stand-in engine that writes its state file.
struct NameFixture : DemoFixture
{
    explicit NameFixture(const QString& stateFile)
        : DemoFixture(0, {QStringLiteral("--state"), stateFile})
        , stateFile(stateFile)
    {
    }

    ObjectTreeView* tree() const { return window.objectTree(); }
    DemoVariablesPage* variablesPage() const { return window.findChild<DemoVariablesPage*>(); }

    // The engine's state once it has nothing left to do.
    EngineState settledState() const
    {
        if (!zel::test::waitFor([this] { return engine->isIdle(); }))
            return {};
        return readState(stateFile);
    }

    QPushButton* applyButton(ObjectParamsView* view) const
    {
        return view->editor() ? view->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")) : nullptr;
    }

    QString stateFile;
};

} // namespace

class tst_DemoNameInput : public QObject
{
    Q_OBJECT

private slots:
    void renameTakesNoControlCharacter();
    void newAndDuplicateTakeNoControlCharacterNorTheTypesName();
    void engineNamesAreActedOnWholeOrRefused_data();
    void engineNamesAreActedOnWholeOrRefused();
    void variablesPageRefusesEngineNamesItsCommandsCannotCarry();
};

// F2 and a paste of "W\nEND" (and of a tab, and of a line separator): the
// editor refuses the paste, Return then renames nothing, and the engine is
// sent nothing. Rename... drops the line break: the object is renamed "WEND",
// and its parent and every other object stay as they were.
void tst_DemoNameInput::renameTakesNoControlCharacter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NameFixture f(dir.filePath(QStringLiteral("state")));
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    f.tree()->view()->expandItem(f.tree()->itemForPath(c_contour));
    QTRY_VERIFY(f.tree()->itemForPath(c_surface));
    const EngineState initial = f.settledState();
    QVERIFY(initial.contains(c_surface));
    QVERIFY(initial.value(c_contour).contains(QStringLiteral("Max=SX;101325")));

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    for (const auto& [path, pasted] : {std::pair<QString, QString>{c_surface, "W\nEND"}, {c_surface, "W\tEND"},
                                       {c_chart, "W" + QString(QChar(0x2028)) + "END"}, {c_chart, "W\r\nEND"}}) {
        clickTreeItem(f.tree()->view(), f.tree()->itemForPath(path));
        QTRY_VERIFY(f.editing(path));
        QTest::keyClick(f.tree()->view(), Qt::Key_F2);
        QPointer<QLineEdit> editor;
        QTRY_VERIFY((editor = f.tree()->view()->findChild<QLineEdit*>()) && editor->isVisible() && editor->hasFocus());
        const QString oldName = editor->text();
        pasteOver(editor, pasted);
        QCOMPARE(editor->text(), oldName);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editor || !editor->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(sent.count(), 0);
        QCOMPARE(changedObjects(initial, f.settledState()), QStringList());
    }

    QString shown;
    ModalAnswerer answer(QString(), [&shown](QWidget* dialog) {
        pasteOver(nameEdit(dialog), QStringLiteral("W\nEND"));
        shown = nameEdit(dialog)->text();
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    PopupChooser::choose({QStringLiteral("Rename...")});
    rightClick(f.tree(), c_surface);
    QTRY_VERIFY(answer.answered());
    QCOMPARE(shown, QStringLiteral("WEND"));
    const QString renamed = c_contour + QStringLiteral("/ISOSURFACE:WEND");
    QTRY_VERIFY(f.tree()->itemForPath(renamed));
    QTRY_VERIFY(!f.tree()->itemForPath(c_surface));
    QCOMPARE(changedObjects(initial, f.settledState()), QStringList({c_surface, renamed}));
}

// New (the tree's and the Variables page's) and the Variables page's
// Duplicate drop the control characters of a pasted name, and refuse the
// type's own name with a box, the dialog staying open. Each makes exactly its
// one object in the engine.
void tst_DemoNameInput::newAndDuplicateTakeNoControlCharacterNorTheTypesName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NameFixture f(dir.filePath(QStringLiteral("state")));
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    EngineState before = f.settledState();
    QVERIFY(!before.isEmpty());

    // The tree's New: the type's name is refused, then a pasted line break dropped.
    QString typeBox;
    QString shown;
    ModalAnswerer newObject(QStringLiteral("Objects"), [&](QWidget* dialog) {
        chooseType(dialog, QStringLiteral("Plane"));
        pasteOver(nameEdit(dialog), QStringLiteral("PLANE"));
        ModalAnswerer box(QStringLiteral("type name box"), [&typeBox](QWidget* shownBox) {
            typeBox = static_cast<QMessageBox*>(shownBox)->text();
            static_cast<QMessageBox*>(shownBox)->button(QMessageBox::Ok)->click();
        });
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
        if (!dialog->isVisible())
            return;
        pasteOver(nameEdit(dialog), QStringLiteral("W\nEND"));
        shown = nameEdit(dialog)->text();
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    const auto* toolbar = f.window.findChild<zel::TreeToolbar*>(QStringLiteral("treeToolbar"));
    QVERIFY(toolbar);
    QToolButton* newButton = nullptr;
    for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
        if (button->toolTip() == QLatin1String("Names a new object and opens it in its editor"))
            newButton = button;
    }
    QVERIFY(newButton);
    QTest::mouseClick(newButton, Qt::LeftButton);
    QTRY_VERIFY(newObject.answered());
    QVERIFY2(typeBox.startsWith(QLatin1String("'PLANE' is the name of the object's type")), qPrintable(typeBox));
    QCOMPARE(shown, QStringLiteral("WEND"));
    const QString plane = QStringLiteral("/PLANE:WEND");
    QTRY_COMPARE(f.window.objectParams()->editor() ? f.window.objectParams()->editor()->getPath() : QString(), plane);
    QTest::mouseClick(f.applyButton(f.window.objectParams()), Qt::LeftButton);
    QTRY_VERIFY(f.tree()->itemForPath(plane));
    EngineState after = f.settledState();
    QCOMPARE(changedObjects(before, after), QStringList{plane});
    QVERIFY(!after.contains(QStringLiteral("/PLANE")));
    before = after;

    // The Variables page's New: "USER SCALAR VARIABLE" is refused, a line separator dropped.
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    DemoVariablesTree* variables = f.variablesPage()->tree();
    typeBox.clear();
    ModalAnswerer newVariable(QStringLiteral("newVariable"), [&](QWidget* dialog) {
        chooseType(dialog, QStringLiteral("User Scalar Variable"));
        pasteOver(nameEdit(dialog), QStringLiteral("USER SCALAR VARIABLE"));
        ModalAnswerer box(QStringLiteral("type name box"), [&typeBox](QWidget* shownBox) {
            typeBox = static_cast<QMessageBox*>(shownBox)->text();
            static_cast<QMessageBox*>(shownBox)->button(QMessageBox::Ok)->click();
        });
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
        if (!dialog->isVisible())
            return;
        pasteOver(nameEdit(dialog), "PR" + QString(QChar(0x2028)) + "X\t");
        shown = nameEdit(dialog)->text();
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(variables->findChild<QToolButton*>(QStringLiteral("New ...")), Qt::LeftButton);
    QTRY_VERIFY(newVariable.answered());
    QVERIFY2(typeBox.startsWith(QLatin1String("'USER SCALAR VARIABLE' is the name of the object's type")),
             qPrintable(typeBox));
    QCOMPARE(shown, QStringLiteral("PRX"));
    const QString ratio = QStringLiteral("/USER SCALAR VARIABLE:PRX");
    ObjectParamsView* params = f.variablesPage()->params();
    QTRY_COMPARE(params->editor() ? params->editor()->getPath() : QString(), ratio);
    QTest::mouseClick(f.applyButton(params), Qt::LeftButton);
    QTRY_VERIFY(variables->exists(ratio));
    after = f.settledState();
    QCOMPARE(changedObjects(before, after), QStringList{ratio});
    before = after;

    // The Variables page's Duplicate: "PR\nEND" makes "PREND" beside the original.
    QTRY_VERIFY(variables->exists(c_temperature));
    auto* view = variables->findChild<zel::KSLObjectTree*>();
    clickTreeItem(view, view->find(c_temperature, false));
    ModalAnswerer duplicate(QStringLiteral("duplicate"), [&shown](QWidget* dialog) {
        pasteOver(nameEdit(dialog), QStringLiteral("PR\nEND"));
        shown = nameEdit(dialog)->text();
        ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
    });
    QTest::mouseClick(variables->findChild<QToolButton*>(QStringLiteral("Duplicate ...")), Qt::LeftButton);
    QTRY_VERIFY(duplicate.answered());
    QCOMPARE(shown, QStringLiteral("PREND"));
    const QString copy = QStringLiteral("/SCALAR VARIABLE:PREND");
    QTRY_VERIFY(variables->exists(copy));
    after = f.settledState();
    QCOMPARE(changedObjects(before, after), QStringList{copy});
    QCOMPARE(after.value(copy), after.value(c_temperature));
}

void tst_DemoNameInput::engineNamesAreActedOnWholeOrRefused_data()
{
    QTest::addColumn<QString>("inside"); // what the engine's name holds
    QTest::addColumn<QString>("shown");  // how the tree's row shows it
    QTest::addColumn<QString>("refusal");

    QTest::newRow("tab") << "\t" << "\\t" << "holds the control character U+0009 (tab)";
    QTest::newRow("carriage return") << "\r" << "\\r" << "holds the control character U+000D (carriage return)";
    QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028"
                                    << "holds the control character U+2028 (line separator)";
    QTest::newRow("next line") << QString(QChar(0x85)) << "\\u0085" << "holds the control character U+0085 (next line)";
    QTest::newRow("delete") << "\x7f" << "\\u007F" << "holds the control character U+007F (delete)";
    QTest::newRow("comma") << "," << "," << "holds \",\", which separates the items of its list";
    QTest::newRow("comma and blank") << ", " << ", " << "holds \",\", which separates the items of its list";
}

// Objects whose names the engine brought, beside "/WIREFRAME:odd", which a
// "," would name: the tree shows each on one row with the character made
// visible; Delete, Duplicate, Rename..., Rename and the Visible entry and box
// either act on that one object or are refused with a box that names the
// character, the engine left as it was and the application going on.
void tst_DemoNameInput::engineNamesAreActedOnWholeOrRefused()
{
    QFETCH(QString, inside);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NameFixture f(dir.filePath(QStringLiteral("state")));
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    const QString bystander = QStringLiteral("/WIREFRAME:odd");
    const QString odd = bystander + inside + QStringLiteral("Tail");
    f.engine->sendKSL("WIREFRAME:odd\n  Visibility = On\nEND\nWIREFRAME:odd" + inside
                      + "Tail\n  Visibility = On\nEND\n");
    QTRY_VERIFY(f.tree()->itemForPath(odd) && f.tree()->itemForPath(bystander));
    QTreeWidgetItem* item = f.tree()->itemForPath(odd);
    f.tree()->view()->scrollToItem(item);
    QTRY_VERIFY(item->text(0).contains("odd" + shown + "Tail"));
    QVERIFY(!item->text(0).contains(QLatin1Char('\n')));
    EngineState before = f.settledState();
    QVERIFY(before.contains(odd) && before.contains(bystander));

    const bool separatorOnly = inside.contains(QLatin1Char(','));
    const auto refused = [&](const char* what, const std::function<void()>& act) {
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        act();
        QTRY_VERIFY2(box.answered(), what);
        QVERIFY2(box.text().contains(refusal), qPrintable(QString(what) + ": " + box.text()));
        QVERIFY2(box.text().contains(QString::fromStdString(
                     zel::StringUtilities::withVisibleControls(odd.toStdString()))),
                 qPrintable(box.text()));
        QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
        QCOMPARE(changedObjects(before, f.settledState()), QStringList());
    };
    for (const char* entry : {"Delete", "Duplicate", "Rename...", "Rename"}) {
        refused(entry, [&] {
            PopupChooser::choose({QString::fromLatin1(entry)});
            rightClick(f.tree(), odd);
        });
        QVERIFY(!f.tree()->view()->findChild<QLineEdit*>() || !f.tree()->view()->findChild<QLineEdit*>()->isVisible());
    }

    item = f.tree()->itemForPath(odd);
    QCOMPARE(item->checkState(0), Qt::Checked);
    if (separatorOnly) {
        // A block header carries a ",": the one object is hidden, and shown again.
        PopupChooser::choose({QStringLiteral("Visible")});
        rightClick(f.tree(), odd);
        QTRY_COMPARE(f.engine->getObjectParamValueByPath(odd, QStringLiteral("Visibility")), QStringLiteral("Off"));
        EngineState after = f.settledState();
        QCOMPARE(changedObjects(before, after), QStringList{odd});
        QTRY_COMPARE(f.tree()->itemForPath(odd)->checkState(0), Qt::Unchecked);
        clickFirstColumnBox(f.tree()->view(), f.tree()->itemForPath(odd));
        QTRY_COMPARE(f.engine->getObjectParamValueByPath(odd, QStringLiteral("Visibility")), QStringLiteral("On"));
        QCOMPARE(changedObjects(before, f.settledState()), QStringList());
        return;
    }
    refused("Visible", [&] {
        PopupChooser::choose({QStringLiteral("Visible")});
        rightClick(f.tree(), odd);
    });
    refused("the Visible box", [&] { clickFirstColumnBox(f.tree()->view(), f.tree()->itemForPath(odd)); });
    // The box shows the object's state again.
    QTRY_COMPARE(f.tree()->itemForPath(odd)->checkState(0), Qt::Checked);
}

// The Variables page's Duplicate and Delete of variables whose names the
// engine brought with a tab or a ",": refused with a box before a name is
// asked for, the engine left as it was.
void tst_DemoNameInput::variablesPageRefusesEngineNamesItsCommandsCannotCarry()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NameFixture f(dir.filePath(QStringLiteral("state")));
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:odd\tTab\n  Units = K\nEND\n"
                                     "SCALAR VARIABLE:odd,Comma\n  Units = K\nEND\n"));
    QVERIFY(f.window.showPage(QStringLiteral("Variables")));
    DemoVariablesTree* variables = f.variablesPage()->tree();
    auto* view = variables->findChild<zel::KSLObjectTree*>();
    for (const auto& [path, reason] :
         {std::pair<QString, QString>{"/SCALAR VARIABLE:odd\tTab", "U+0009 (tab)"},
          {"/SCALAR VARIABLE:odd,Comma", "holds \",\", which separates the items of its list"}}) {
        QTRY_VERIFY2(variables->exists(path), qPrintable(path));
        const EngineState before = f.settledState();
        QVERIFY(before.contains(path));
        for (const char* button : {"Duplicate ...", "Delete"}) {
            clickTreeItem(view, view->find(path, false));
            ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
            QTest::mouseClick(variables->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            QTRY_VERIFY2(box.answered(), button);
            QVERIFY2(box.text().contains(reason), qPrintable(box.text()));
            QCOMPARE(changedObjects(before, f.settledState()), QStringList());
        }
    }
}

ZEL_TEST_MAIN(tst_DemoNameInput)
#include "tst_DemoNameInput.moc"
