/*
 * Checks how object editors read a KSL object from an engine, show it in rows and send it back,
 * along with their naming, captions, help ids and Tab order. The small editor classes at the top
 * supply pages whose rows suit one group of tests each, and the helpers below them act as the
 * user's mouse and keyboard. The tests share one engine, started once, and before each test the
 * object they edit gets its known values back. A typical test reads that object into an editor,
 * changes a row or the engine, applies, and then looks at the engine's values, the commands sent
 * and the signals emitted. An editor re-reads when the test emits the engine's notify signal, so a
 * change sent to the engine shows only after that.
 */
#include "TestMain.h"

#include "EditorFixture.h"
#include "EventSync.h"
#include "TabWalk.h"

#include "ModalAnswerer.h"
#include "editors/ObjectKeys.h"
#include "numeric/RefusedNumber.h"

#include <zel/ComboParamWgt.h>
#include <zel/DialogWindow.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/SingleLineExpressionEditor.h>
#include <zel/KSLBranchEditor.h>
#include <zel/KSLObjectEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/ListParamWgt.h>
#include <zel/QStringUtils.h>
#include <zel/SimpleLogicalParamWgt.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QScreen>
#include <QtTest>

#include <iostream>
#include <sstream>

namespace {

// An editor of DOMAIN objects with one page of the object's own parameters.
class DomainEditor : public KSLObjectEditor
{
public:
    // The base constructor takes the action before the flag for a new object, this one after it,
    // so the two are passed on in swapped order.
    explicit DomainEditor(const char* name = "DOMAIN:D", bool isNew = false, const QString& action = QString(),
                          bool includeChildren = false)
        : KSLObjectEditor(nullptr, name, QStringLiteral("/FLOW:F"), true, action, isNew, true, Qt::WindowFlags(),
                          includeChildren)
    {
        // The empty path makes the rows belong to the editor's own object, so they follow
        // setPath() to whatever object the editor names.
        addPanel(textPanel(QStringLiteral("Domain Editor:Basic"), QString(), {"Temperature", "Material"}),
                 QStringLiteral("Basic"), true);
    }
    using KSLObjectEditor::applyState;
};

// Unlike DomainEditor, its rows name their objects by full path, so one page can span an object
// and its child. The tests expect those paths to arrive unchanged and the action given here not to
// be sent.
class BranchEditor : public KSLBranchEditor
{
public:
    explicit BranchEditor(bool isNew = false)
        : KSLBranchEditor(nullptr, "DOMAIN:D", QStringLiteral("/FLOW:F"), true, QStringLiteral(">print\n"), isNew)
    {
        // The panel's path repeats the object that the constructor names, written in full from the
        // root and not relative to the editor.
        auto* panel = textPanel(QStringLiteral("Branch:Basic"), QStringLiteral("/FLOW:F/DOMAIN:D"), {"Temperature"});
        // This row carries a path of its own, that of the child object, while Temperature beside
        // it takes the panel's.
        panel->addParamWgt(new StringParamWgt(panel, "Location", QStringLiteral("/FLOW:F/DOMAIN:D/BOUNDARY:in")),
                           true);
        addPanel(panel, QStringLiteral("Basic"), true);
        // Location belongs to the child BOUNDARY:in and not to DOMAIN:D, so the editor is told to
        // take in the object's children too.
        includeChildren(true);
    }
};

// An editor whose page mixes the kinds of rows; its buttons, made by the base,
// come before the rows that the subclass makes.
class MixedRowsEditor : public KSLObjectEditor
{
public:
    // The order and the kinds of the rows fix the Tab stops that two tests list one by one. A row
    // added, moved or changed here needs the same change in both lists.
    MixedRowsEditor()
        : KSLObjectEditor(nullptr, "DOMAIN:D", QStringLiteral("/FLOW:F"), true, QString(), false, true)
    {
        // The page is a scrolled one, which puts a scroll frame among the widgets; the Tab tests
        // check that this frame does not become a stop.
        auto* panel = new ParamPanel(nullptr, "panel", QString(), true);
        // A panel added without a help id writes a warning to standard output, so the page gets
        // one although these tests do not read it.
        panel->setHelpId(QStringLiteral("Domain Editor:Mixed"));
        panel->addParamWgt(new StringParamWgt(panel, "Material"), true);
        // With a quantity to choose units for, this row takes three Tab stops: the value, the
        // units and the selector between value and expression. Ratio, made without them, takes
        // one.
        panel->addParamWgt(new FloatParamWgt(true, panel, "Thickness", QString(), true, false, false,
                                             QStringLiteral("Length")),
                           true);
        auto* mode = new ComboParamWgt(false, panel, "Mode");
        mode->setValueList({QStringLiteral("Fluid"), QStringLiteral("Solid")});
        panel->addParamWgt(mode, true);
        panel->addParamWgt(new SimpleLogicalParamWgt(panel, "Enabled"), true);
        // The New button gives the row a second Tab stop, a tool button after the list itself.
        panel->addParamWgt(new ListParamWgt(panel, "Regions", QString(), ListParamWgt::NewButton), true);
        panel->addParamWgt(new FloatParamWgt(false, panel, "Ratio", QString(), false), true);
        addPanel(panel, QStringLiteral("Mixed"), true);
    }
};

// An editor of DOMAIN objects whose temperature is a number row, beside the
// material's text row.
class NumberRowEditor : public KSLObjectEditor
{
public:
    // Temperature has to be a number row here, because a text row has no edit that could refuse
    // what was typed. Material stays text, to show what happens to another row's change meanwhile.
    NumberRowEditor()
        : KSLObjectEditor(nullptr, "DOMAIN:D", QStringLiteral("/FLOW:F"))
    {
        auto* panel = new ParamPanel(nullptr, "panel", QString(), false);
        panel->setHelpId(QStringLiteral("Domain Editor:Numbers"));
        panel->addParamWgt(new FloatParamWgt(false, panel, "Temperature", QString(), false), true);
        panel->addParamWgt(new StringParamWgt(panel, "Material"), true);
        addPanel(panel, QStringLiteral("Numbers"), true);
    }
};

// An editor of DOMAIN objects with a row of every kind that takes typed text:
// a text, a number, an integer, an editable choice, a number row showing an
// expression and a file name.
class TypedRowsEditor : public KSLObjectEditor
{
public:
    // Only Temperature and Material get their values from init(); those of the other four rows
    // come from showTypedRows(), which has to run before a test types into them.
    TypedRowsEditor()
        : KSLObjectEditor(nullptr, "DOMAIN:D", QStringLiteral("/FLOW:F"))
    {
        auto* panel = new ParamPanel(nullptr, "panel", QString(), false);
        panel->setHelpId(QStringLiteral("Domain Editor:Typed"));
        panel->addParamWgt(new StringParamWgt(panel, "Material"), true);
        panel->addParamWgt(new FloatParamWgt(false, panel, "Temperature", QString(), false), true);
        panel->addParamWgt(new IntParamWgt(false, panel, "Cells", QString(), false), true);
        // The last argument makes the choice editable. Typing needs that: the line edit of a combo
        // box that is not editable is null, and a value outside the list, such as Porous, could
        // not be entered.
        auto* mode = new ComboParamWgt(false, panel, "Mode", QString(), true);
        mode->setValueList({QStringLiteral("Fluid"), QStringLiteral("Solid")});
        panel->addParamWgt(mode, true);
        // Made just like the Temperature row; it turns into an expression row through its value, 2
        // * x, which showTypedRows() sends.
        panel->addParamWgt(new FloatParamWgt(false, panel, "Ratio", QString(), false), true);
        panel->addParamWgt(new FileParamWgt(QString(), QString(), panel, "Log File"), true);
        addPanel(panel, QStringLiteral("Typed"), true);
    }
};

// An editor like MixedRowsEditor whose scrolled page has no rows.
class NoRowsEditor : public KSLObjectEditor
{
public:
    // With no rows, the tab bar and the buttons are all that Tab can stop on, which shows whether
    // an empty scrolled page takes the focus itself.
    NoRowsEditor()
        : KSLObjectEditor(nullptr, "LIBRARY", QString(), true, QString(), false, true)
    {
        auto* panel = new ParamPanel(nullptr, "panel", QString(), true);
        panel->setHelpId(QStringLiteral("Library Editor"));
        addPanel(panel, QStringLiteral("Library"), true);
    }
};

// A window with a line edit before an editor and one after it, made in
// that order, as a window places an editor among its other parts.
struct EditorBetweenLines : QWidget
{
    // Takes over the editor, which becomes a child of this window and is deleted with it, so
    // callers pass one made with new and do not delete it.
    explicit EditorBetweenLines(KSLObjectEditor* editorInside)
        : editor(editorInside)
    {
        auto* layout = new QVBoxLayout(this);
        // The expected Tab walks list the two lines by these object names.
        before->setObjectName(QStringLiteral("lineBefore"));
        layout->addWidget(before);
        // The editor's widgets join the window's focus chain at this point: behind the first line,
        // which was made as a child of the window, and ahead of the last one, which joins when the
        // layout takes it.
        editor->setParent(this);
        layout->addWidget(editor, 1);
        after->setObjectName(QStringLiteral("lineAfter"));
        layout->addWidget(after);
        resize(500, 600);
    }

    QLineEdit* before = new QLineEdit(this);
    KSLObjectEditor* editor;
    // Made without a parent on purpose. Members are initialised before the constructor's body
    // runs, so with this window as its parent it would enter the focus chain ahead of the editor,
    // and Tab would reach it too early.
    QLineEdit* after = new QLineEdit;
};

// A text row that shows which object it belongs to.
class PathRow : public StringParamWgt
{
public:
    using StringParamWgt::StringParamWgt;
    using FullParamWgt::getObjectPath;
    using FullParamWgt::getParameterPath;
};

// The search goes down through all children, so it finds a dialog's buttons as well as an
// editor's. It gives null when no button has that object name.
QPushButton* button(QWidget& editor, const char* name)
{
    return editor.findChild<QPushButton*>(QLatin1String(name));
}

// Selecting first makes the keys replace the old text. They are sent straight to the line edit, so
// this also works in an editor that was never shown or activated.
void typeInto(StringParamWgt* row, const QString& text)
{
    row->lineEdit()->selectAll();
    QTest::keyClicks(row->lineEdit(), text);
}

void clickCentre(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseMove(widget, centre);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

// The value editor of the float row, once its edit is open and has the focus.
FloatValueEditorBase* focusedValueEditor(FloatParamWgt* row)
{
    // Gives null as long as the edit is not open with the focus in it, so a test can poll this
    // call until the click on the row has taken effect.
    auto* stack = row->findChild<FloatWgtStackBase*>();
    FloatValueEditorBase* editor = stack ? stack->getValueEditor() : nullptr;
    return editor && editor->hasFocus() ? editor : nullptr;
}

// How a row of TypedRowsEditor is typed into, as the user does: a click on
// it, the text selected and the keys typed.
enum class RowKind { Text, Number, Integer, Choice, Expression, File };
// What happens while the text is being typed.
enum class EngineEvent { SameParameter, OtherObject, ObjectDeleted, SolveStarted };

// The field of the row that the user types into, once it has the focus.
QLineEdit* typingField(KSLObjectEditor& editor, RowKind kind, const QString& parameter)
{
    // The row is found by its object name, which is the parameter's name. The casts below trust
    // that the kind matches the row, and the row is not checked for null here; startTyping() does
    // that before a test gets this far.
    auto* row = editor.findChild<ParamWgt*>(parameter);
    switch (kind) {
    case RowKind::Text: return static_cast<StringParamWgt*>(row)->lineEdit();
    // A number row shows a display until it is clicked, so this is null before the edit has the
    // focus. The text, integer, choice and file rows give their field at any time.
    case RowKind::Number: return focusedValueEditor(static_cast<FloatParamWgt*>(row));
    // The line edit sits inside the integer's value editor, and the focus may be held by that
    // outer widget instead of the field returned here.
    case RowKind::Integer: return static_cast<IntParamWgt*>(row)->valueEditor()->findChild<QLineEdit*>();
    case RowKind::Choice: return row->findChild<QComboBox*>()->lineEdit();
    case RowKind::File: return row->findChild<QLineEdit*>(QStringLiteral("fileName"));
    // The same row class as a number, but typed into through the stack's expression editor, and
    // again null until that has the focus.
    case RowKind::Expression: {
        auto* stack = row->findChild<FloatWgtStackBase*>();
        return stack && stack->expressionEditor()->hasFocus() ? stack->expressionEditor() : nullptr;
    }
    }
    // Not reached for the kinds listed above; null is what the callers take as no field yet.
    return nullptr;
}

// Clicks the row where the user would to type, and waits for the field's focus.
bool startTyping(KSLObjectEditor& editor, RowKind kind, const QString& parameter)
{
    auto* row = editor.findChild<ParamWgt*>(parameter);
    if (!row)
        return false;
    // The click goes to what the user can see. For numbers and expressions that is the row's
    // display, since their field is null before the click opens it; for text, choice and file rows
    // it is the field itself.
    QWidget* target = nullptr;
    if (kind == RowKind::Number || kind == RowKind::Expression)
        target = static_cast<FloatParamWgt*>(row)->display();
    else if (kind == RowKind::Integer)
        target = static_cast<IntParamWgt*>(row)->valueEditor();
    else
        target = typingField(editor, kind, parameter);
    clickCentre(target);
    // The field is looked up afresh at every poll, because number and expression rows have none to
    // give until the edit is open. The result is false when the focus does not arrive in time.
    return zel::test::waitFor([&] {
        QLineEdit* field = typingField(editor, kind, parameter);
        // The parent's focus counts too, for a field inside a compound widget that keeps the focus
        // itself, such as the integer row's value editor.
        return field && (field->hasFocus() || (field->parentWidget() && field->parentWidget()->hasFocus()));
    });
}

// How the user applies the editor's state.
enum class ApplyBy {
    ApplyClicked,     // the focus leaves the field before the click
    ShortcutInField,  // applied with the focus still in the field, as a shortcut does
    DialogOkClicked,  // the editor in a dialog
    DialogReturn,     // Return in the field presses the dialog's default button
};

} // namespace

// The data tables pass these enums through addColumn() and QFETCH, which need them known as
// metatypes. The macro has to stand at global scope, so it comes after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(ApplyBy)
Q_DECLARE_METATYPE(RowKind)
Q_DECLARE_METATYPE(EngineEvent)

class tst_KSLObjectEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests and init() before every test function and every row
    // of its table; a slot ending in _data fills the table of the test it is named after.
    void initTestCase();
    void init();

    void typeName_data();
    void typeName();
    void setPath_data();
    void setPath();
    void rowsWithoutAPathNameTheEditorsObject();
    void relativeKeys_data();
    void relativeKeys();
    void rootedKeys_data();
    void rootedKeys();
    void splitNameValue_data();
    void splitNameValue();

    void editApplyReachesTheCache();
    void notifyRereadsUnlessStopped();
    void newObjectGetsDefaultsAndAnnouncesItselfOnce();
    void newObjectAppliedAtOnceKeepsItsState();
    void defaultsThenResetKeepsDefaultsUntilApplied();
    void disabledApplySendsNothing();
    void emptyTypeSendsOnlyTheAction();
    void childKeysReadAndApplied();
    void hiddenPanelIsReadAndSent();
    void helpIdFollowsTheCurrentPage();
    void captionNamesTheObject();
    void captionShowsTheNameAsText_data();
    void captionShowsTheNameAsText();
    void captionElidesALongName();
    void panelWithoutHelpIdIsReported();
    void dialogOkApplies();
    void tabWalksTheRowsThenTheButtons();
    void tabGoesThroughTheEditorToTheWindowsNextPart_data();
    void tabGoesThroughTheEditorToTheWindowsNextPart();
    void branchEditorKeepsFullPathsAndDropsTheAction();
    void newBranchEditorFollowsTheEngineAfterItsFirstApply();
    void refusedNumberStopsTheApply_data();
    void refusedNumberStopsTheApply();
    void refusedValueStopsTheApplyBeforeItChangesAnything_data();
    void refusedValueStopsTheApplyBeforeItChangesAnything();
    void engineUpdateLeavesTheTypedNumber_data();
    void engineUpdateLeavesTheTypedNumber();
    void resetAndDefaultsDropTheTypedNumber_data();
    void resetAndDefaultsDropTheTypedNumber();
    void engineLeavesEveryTypedText_data();
    void engineLeavesEveryTypedText();
    void typedTextStaysWhileAnotherWindowIsActive_data();
    void typedTextStaysWhileAnotherWindowIsActive();

private:
    // Kept out of the private slots, since Qt Test would run it there as a test of its own.
    bool showTypedRows(TypedRowsEditor& editor);

    // One engine serves all tests, so an object that a test creates outlives it; the tests that
    // make new domains end by deleting them.
    EditorEngine m_engine;
};

// When this check fails, Qt Test runs none of the tests, so an engine that does not start gives
// one message instead of a failure in each of them.
void tst_KSLObjectEditor::initTestCase()
{
    QVERIFY2(m_engine.start(), qPrintable(m_engine.traced().process.errorText()));
}

// Every test starts from the model's values.
void tst_KSLObjectEditor::init()
{
    // Sent values are merged into the model: this restores three parameters, and the whole object
    // after a test has deleted it, but it does not remove other parameters or objects that an
    // earlier test added.
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 320\n    Material = Air\n"
                                            "    BOUNDARY:in\n      Location = left\n    END\n  END\nEND\n")));
}

// --- Identity and keys -------------------------------------------------------

void tst_KSLObjectEditor::typeName_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentPath");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("path");

    QTest::newRow("type and name") << "DOMAIN" << "Fluid" << "" << "DOMAIN:Fluid" << "/DOMAIN:Fluid";
    QTest::newRow("type upper-cased") << "domain" << "Fluid" << "" << "DOMAIN:Fluid" << "/DOMAIN:Fluid";
    // A name equal to the type is left out, so SOLVER with the name SOLVER gives SOLVER and not
    // SOLVER:SOLVER. An empty name gives the same short form.
    QTest::newRow("singleton named as its type") << "SOLVER" << "SOLVER" << "" << "SOLVER" << "/SOLVER";
    QTest::newRow("singleton without name") << "UNIT SYSTEM" << "" << "" << "UNIT SYSTEM" << "/UNIT SYSTEM";
    QTest::newRow("no type") << "" << "x" << "" << "x" << "/x";
    // The blanks around the parent path are dropped, while those inside the name Flow Analysis 1
    // are kept.
    QTest::newRow("below a parent") << "DOMAIN" << "Fluid" << " /FLOW:Flow Analysis 1 " << "DOMAIN:Fluid"
                                    << "/FLOW:Flow Analysis 1/DOMAIN:Fluid";
}

void tst_KSLObjectEditor::typeName()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, parentPath);
    QFETCH(QString, typeName);
    QFETCH(QString, path);

    // Starts with no identity at all, so whatever the getters return has come from the three
    // setters.
    KSLObjectEditor editor(nullptr, "", QString(), false);
    editor.setType(type);
    editor.setName(name);
    editor.setParentPath(parentPath);
    QCOMPARE(editor.getTypeName(), typeName);
    QCOMPARE(editor.getPath(), path);

    KSLObjectEditor byTypeName(nullptr, "", parentPath, false);
    // The same cases joined to one string: an empty name gives UNIT SYSTEM: with nothing after the
    // colon, an empty type gives :x, and both still have to lead to /UNIT SYSTEM and /x.
    byTypeName.setTypeName(type + QLatin1Char(':') + name);
    QCOMPARE(byTypeName.getPath(), path);
}

void tst_KSLObjectEditor::setPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentPath");

    QTest::newRow("nested") << "/FLOW:F/DOMAIN:D" << "DOMAIN" << "D" << "/FLOW:F";
    QTest::newRow("top level") << "/FLOW:F" << "FLOW" << "F" << "";
    // Without a colon there is no separate name, so the type serves as the name too.
    QTest::newRow("singleton") << "/UNIT SYSTEM" << "UNIT SYSTEM" << "UNIT SYSTEM" << "";
    QTest::newRow("name with blanks") << "/FLOW:Flow Analysis 1/DOMAIN:Fluid 2" << "DOMAIN" << "Fluid 2"
                                      << "/FLOW:Flow Analysis 1";
}

void tst_KSLObjectEditor::setPath()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, parentPath);

    // Begins as a different object below a different parent, so that each part has to be replaced.
    // In the top-level row the old parent /X:x must give way to an empty one.
    KSLObjectEditor editor(nullptr, "OTHER:o", QStringLiteral("/X:x"), false);
    auto* panel = textPanel(QStringLiteral("id"), QString(), {});
    editor.addPanel(panel, QStringLiteral("p"), true);
    editor.setPath(path);
    QCOMPARE(editor.getType(), type);
    QCOMPARE(editor.getName(), name);
    QCOMPARE(editor.getParentPath(), parentPath);
    QCOMPARE(editor.getPath(), path);
    // The page is told the new identity as well, so the panel and the editor cannot end up naming
    // different objects.
    QCOMPARE(panel->getName(), name);
    QCOMPARE(panel->getParentPath(), parentPath);
}

void tst_KSLObjectEditor::rowsWithoutAPathNameTheEditorsObject()
{
    DomainEditor editor;
    auto* panel = textPanel(QStringLiteral("Domain Editor:Extra"), QString(), {});
    // PathRow is used for its public path getters, which let the test ask the row itself instead
    // of the panel.
    auto* density = new PathRow(panel, "Density");
    panel->addParamWgt(density, true);
    editor.addPanel(panel, QStringLiteral("Extra"), true);
    QCOMPARE(density->getObjectPath(), QStringLiteral("/FLOW:F/DOMAIN:D"));
    QCOMPARE(density->getParameterPath(), QStringLiteral("/FLOW:F/DOMAIN:D/Density"));
    // The row must name the new object without being added again, so its path may not be frozen at
    // the moment it joins the page.
    editor.setPath(QStringLiteral("/FLOW:G/DOMAIN:E"));
    QCOMPARE(density->getObjectPath(), QStringLiteral("/FLOW:G/DOMAIN:E"));
}

void tst_KSLObjectEditor::relativeKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("relative");

    QTest::newRow("the object") << "/FLOW:F/DOMAIN:D" << "";
    QTest::newRow("a child") << "/FLOW:F/DOMAIN:D/BOUNDARY:in" << "/BOUNDARY:in";
    QTest::newRow("a grandchild") << "/FLOW:F/DOMAIN:D/BOUNDARY:in/POINT:p" << "/BOUNDARY:in/POINT:p";
    // DOMAIN:D2 begins with the same letters as DOMAIN:D but is another object. A bare prefix test
    // would cut it down to 2; the path has to end there or go on with a slash.
    QTest::newRow("a sibling sharing the prefix") << "/FLOW:F/DOMAIN:D2" << "/FLOW:F/DOMAIN:D2";
    QTest::newRow("the parent") << "/FLOW:F" << "/FLOW:F";
}

void tst_KSLObjectEditor::relativeKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, relative);
    QCOMPARE(ObjectKeys::relativeKey(key, QStringLiteral("/FLOW:F/DOMAIN:D")), relative);
}

void tst_KSLObjectEditor::rootedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("full");

    // An empty key stands for the object itself and gives the root with no slash added at its end.
    QTest::newRow("the object") << "" << "/FLOW:F/DOMAIN:D";
    QTest::newRow("child without slash") << "BOUNDARY:in" << "/FLOW:F/DOMAIN:D/BOUNDARY:in";
    QTest::newRow("child with slash") << "/BOUNDARY:in" << "/FLOW:F/DOMAIN:D/BOUNDARY:in";
    QTest::newRow("deleted parameter") << "/BOUNDARY:in/Location" << "/FLOW:F/DOMAIN:D/BOUNDARY:in/Location";
}

void tst_KSLObjectEditor::rootedKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, full);
    QCOMPARE(ObjectKeys::rootedKey(key, QStringLiteral("/FLOW:F/DOMAIN:D")), full);
    // Both spellings of a child meet in one object block.
    const ParamCollection state{{QStringLiteral("BOUNDARY:in"), {{QStringLiteral("a"), QStringLiteral("1")}}},
                                {QStringLiteral("/BOUNDARY:in"), {{QStringLiteral("b"), QStringLiteral("2")}}}};
    const ParamCollection rooted = ObjectKeys::rootedOn(state, QStringLiteral("/FLOW:F/DOMAIN:D"));
    // Both keys become /FLOW:F/DOMAIN:D/BOUNDARY:in. The single entry must hold a as well as b, so
    // the second block is merged into the first and does not replace it.
    QCOMPARE(rooted.size(), std::size_t(1));
    QCOMPARE(rooted.begin()->second.size(), std::size_t(2));
}

void tst_KSLObjectEditor::splitNameValue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "Temperature = 300" << "Temperature" << "300";
    QTest::newRow("path and blanks") << "  /BOUNDARY:in/Location =  left  " << "/BOUNDARY:in/Location" << "left";
    // The line is split at its first equals sign, so Expression = a = b keeps a = b whole as the
    // value.
    QTest::newRow("value holding =") << "Expression = a = b" << "Expression" << "a = b";
    QTest::newRow("empty value") << "Name =" << "Name" << "";
    // A line without an equals sign is all name, with its blanks trimmed and an empty value.
    QTest::newRow("no =") << " lone " << "lone" << "";
}

void tst_KSLObjectEditor::splitNameValue()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const auto split = QStringUtils::splitNameValue(line);
    QCOMPARE(split.first, name);
    QCOMPARE(split.second, value);
}

// --- Against the engine ------------------------------------------------------

void tst_KSLObjectEditor::editApplyReachesTheCache()
{
    // The action is there to be found again in the command that Apply sends.
    DomainEditor editor("DOMAIN:D", false, QStringLiteral(">refresh\n"));
    editor.show();
    editor.updateKSLFrom(QStringLiteral("D"));
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("320"));
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Air"));

    // Counted after the first read and before the typing, so that a request sent by the typing
    // alone would also appear in the list checked below.
    const int before = m_engine.requestCount();
    typeInto(row(editor, "Temperature"), QStringLiteral("345")); // sends nothing before Apply
    // Material stands first although the page lists Temperature first: the state does not come in
    // the order of the rows. It already holds the typed 345, while the engine still has 320.
    QCOMPARE(editor.getKSLParamState(), QStringLiteral("Material = Air\nTemperature = 345\n"));
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Temperature"), QStringLiteral("345"));
    const QStringList sent = m_engine.commandsSince(before);
    QCOMPARE(sent.size(), 1);
    // State and action travel in a single command, with the action at its end, so the engine meets
    // it after the new values.
    QVERIFY2(sent[0].contains(QLatin1String("DOMAIN:D")) && sent[0].endsWith(QLatin1String(">refresh\n")),
             qPrintable(sent[0]));
}

void tst_KSLObjectEditor::notifyRereadsUnlessStopped()
{
    DomainEditor editor;
    editor.updateKSLFrom(QStringLiteral("D"));
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Material = Oil\n  END\nEND\n")));
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Air")); // nothing re-reads without notify()

    QSignalSpy updated(&editor, &KSLObjectEditor::updatedKSL);
    // The editor was not shown in this test, and it must still re-read once, and only once, for
    // one signal.
    emit m_engine.api()->notify(); // hidden editors follow too
    QCOMPARE(updated.count(), 1);
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Oil"));

    editor.stopReceivingKSLUpdates(true);
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Material = Gas\n  END\nEND\n")));
    emit m_engine.api()->notify();
    // Reset reads the engine too, so it is held back like the signal: the row keeps Oil although
    // the engine already has Gas.
    QTest::mouseClick(button(editor, "resetButton"), Qt::LeftButton);
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Oil"));

    editor.stopReceivingKSLUpdates(false);
    // The change that came while updates were stopped is not lost; the next signal after they
    // resume brings Gas.
    emit m_engine.api()->notify();
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Gas"));
}

void tst_KSLObjectEditor::newObjectGetsDefaultsAndAnnouncesItselfOnce()
{
    DomainEditor editor("DOMAIN:Fresh", true);
    QSignalSpy announced(&editor, &KSLObjectEditor::newObjectApplied);
    // A new object's defaults are filled in from the event loop and not in the constructor. No
    // event has been handled yet, so the row is still empty, and the polling check below lets the
    // loop run.
    QCOMPARE(shown(editor, "Temperature"), QString()); // filled once the event loop runs
    QTRY_COMPARE(shown(editor, "Temperature"), QStringLiteral("300"));
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Water"));

    // A re-read here would look for an object that the engine does not have, so an editor whose
    // object was not applied yet has to pass over the signal.
    emit m_engine.api()->notify(); // not yet in the engine: the defaults stay
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("300"));

    typeInto(row(editor, "Material"), QStringLiteral("Glycol"));
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("/FLOW:F/DOMAIN:Fresh"));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:Fresh", "Material"), QStringLiteral("Glycol"));

    // The second Apply updates an object that exists by now, so the count of announcements stays
    // at one.
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(announced.count(), 1);
    // The engine is shared with the tests that follow, so the new object is removed again.
    QVERIFY(m_engine.sendKSL(QStringLiteral("> delete /FLOW:F/DOMAIN:Fresh\n")));
}

// An application that applies a new editor before the event loop has run:
// the late defaults must not overwrite the applied state nor announce it again.
void tst_KSLObjectEditor::newObjectAppliedAtOnceKeepsItsState()
{
    DomainEditor editor("DOMAIN:Early", true);
    QSignalSpy announced(&editor, &KSLObjectEditor::newObjectApplied);
    // Set by code and not typed, because no event may be handled before the first apply.
    row(editor, "Temperature")->setValue(QStringLiteral("290"));
    row(editor, "Material")->setValue(QStringLiteral("Brine"));
    QVERIFY(m_engine.sendAndWait([&] { editor.acceptAction(); }));
    // Lets anything still queued by the constructor run now. Late defaults would show here as 300
    // in place of 290.
    flushPostedEvents();
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("290"));

    QVERIFY(m_engine.sendAndWait([&] { editor.acceptAction(); }));
    QCOMPARE(announced.count(), 1);
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:Early\n    Material = Salt\n  END\nEND\n")));
    // An editor still marked as new would ignore this signal and go on showing Brine.
    emit m_engine.api()->notify(); // applied, so it follows the engine
    QCOMPARE(shown(editor, "Material"), QStringLiteral("Salt"));
    QVERIFY(m_engine.sendKSL(QStringLiteral("> delete /FLOW:F/DOMAIN:Early\n")));
}

void tst_KSLObjectEditor::defaultsThenResetKeepsDefaultsUntilApplied()
{
    DomainEditor editor;
    editor.updateKSLFrom(QStringLiteral("D"));
    QSignalSpy announced(&editor, &KSLObjectEditor::newObjectApplied);

    // Defaults puts the editor of an existing object into the same state as one for a new object:
    // its values wait for an Apply, and that Apply announces the object.
    QTest::mouseClick(button(editor, "defaultsButton"), Qt::LeftButton);
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("300"));
    QTest::mouseClick(button(editor, "resetButton"), Qt::LeftButton);
    // The engine still holds 320, so a Reset that read it would show 320 here.
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("300")); // the defaults are not applied yet

    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Temperature"), QStringLiteral("300"));

    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 330\n  END\nEND\n")));
    // After the Apply nothing is pending, so Reset reads the engine once more and finds 330.
    QTest::mouseClick(button(editor, "resetButton"), Qt::LeftButton);
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("330"));
}

void tst_KSLObjectEditor::disabledApplySendsNothing()
{
    DomainEditor editor;
    editor.updateKSLFrom(QStringLiteral("D"));
    // The switch has to hold for every way of applying tried below: the button, acceptAction() and
    // okState().
    editor.disableApplyState();
    typeInto(row(editor, "Temperature"), QStringLiteral("999"));
    const int before = m_engine.requestCount();
    QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton);
    editor.acceptAction();
    editor.okState();
    QCOMPARE(m_engine.commandsSince(before), QStringList());
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Temperature"), QStringLiteral("320"));
}

void tst_KSLObjectEditor::emptyTypeSendsOnlyTheAction()
{
    // Without a type there is no object to write the state to, so the value in the row has nowhere
    // to go and the action is all that is left to send.
    KSLObjectEditor editor(nullptr, "", QString(), true, QStringLiteral(">refresh\n"));
    editor.addPanel(textPanel(QStringLiteral("id"), QString(), {"Temperature"}), QStringLiteral("Basic"), true);
    row(editor, "Temperature")->setValue(QStringLiteral("1"));
    QSignalSpy filled(&editor, &KSLObjectEditor::updatedKSL);
    QTest::mouseClick(button(editor, "defaultsButton"), Qt::LeftButton);
    // There are no defaults without a type either: the click fills nothing and emits no update
    // signal.
    QCOMPARE(filled.count(), 0);

    const int before = m_engine.requestCount();
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    // The whole list is compared, so a state block sent along with the action, or as a second
    // command, would fail here.
    QCOMPARE(m_engine.commandsSince(before), QStringList{QStringLiteral(">refresh\n")});
}

void tst_KSLObjectEditor::childKeysReadAndApplied()
{
    DomainEditor editor("DOMAIN:D", false, QString(), true);
    // The panel's path is relative to the editor's object, and the editor has to take in children
    // for a row below it to be read.
    auto* children = textPanel(QStringLiteral("Domain Editor:Boundary"), QStringLiteral("/BOUNDARY:in"), {"Location"});
    editor.addPanel(children, QStringLiteral("Boundary"), true);
    editor.updateKSLFrom(QStringLiteral("D"));
    QCOMPARE(shown(editor, "Location"), QStringLiteral("left"));
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("320"));

    typeInto(row(editor, "Location"), QStringLiteral("right"));
    QVERIFY(m_engine.sendAndWait([&] { editor.acceptAction(); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D/BOUNDARY:in", "Location"), QStringLiteral("right"));
    // Guards against a relative key sent as it stands: the engine would take /BOUNDARY:in for an
    // object at the top level and create one there.
    QVERIFY(!m_engine.api()->doesObjectExist(QStringLiteral("/BOUNDARY:in")));
}

void tst_KSLObjectEditor::hiddenPanelIsReadAndSent()
{
    DomainEditor reading("DOMAIN:D", false, QString(), true);
    // The last argument keeps the panel off the tabs, so the tab count stays at one, yet its rows
    // take part in reading and applying like those on a visible page.
    reading.addPanel(textPanel(QStringLiteral("hidden"), QStringLiteral("/BOUNDARY:in"), {"Location"}),
                     QStringLiteral("Hidden"), false);
    reading.show();
    QCOMPARE(reading.findChild<QTabWidget*>()->count(), 1);
    QVERIFY(!row(reading, "Location")->isVisible());
    reading.updateKSLFrom(QStringLiteral("D"));
    QCOMPARE(shown(reading, "Location"), QStringLiteral("left"));

    // The row cannot be typed into by a user, so the value is set by code; Apply has to pick it up
    // all the same.
    row(reading, "Location")->setValue(QStringLiteral("top"));
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(reading, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D/BOUNDARY:in", "Location"), QStringLiteral("top"));
}

void tst_KSLObjectEditor::helpIdFollowsTheCurrentPage()
{
    DomainEditor editor;
    // The id is left empty on purpose, to tell a page without an id from a page that is not a
    // panel.
    editor.addPanel(textPanel(QString(), QString(), {}), QStringLiteral("Second"), true);
    auto* tabs = editor.findChild<QTabWidget*>();
    QCOMPARE(editor.getHelpId(), QStringLiteral("Domain Editor:Basic"));
    tabs->setCurrentIndex(1);
    QCOMPARE(editor.getHelpId(), QString()); // the page's own id, even when empty
    // A plain widget has no help id to ask for, so one is made from the object's type and the
    // tab's text: DOMAIN and Plain give Domain Editor:Plain.
    tabs->addTab(new QWidget, QStringLiteral("Plain"));
    tabs->setCurrentIndex(2);
    QCOMPARE(editor.getHelpId(), QStringLiteral("Domain Editor:Plain"));
    // With pages on tabs the current page decides, so an id set on the editor as a whole has no
    // effect.
    editor.setHelpId(QStringLiteral("ignored"));
    QCOMPARE(editor.getHelpId(), QStringLiteral("Domain Editor:Plain"));

    // Neither a null panel nor one without a title gets a tab, so the count below stays at three:
    // Basic, Second and Plain.
    editor.addPanel(nullptr, QStringLiteral("Null"), true);
    // A panel that is accepted passes to the editor, but a refused one does not, so the test holds
    // this one itself and deletes it.
    const std::unique_ptr<ParamPanel> unnamed(textPanel(QStringLiteral("id"), QString(), {}));
    editor.addPanel(unnamed.get(), QString(), true); // refused: it stays the caller's
    QCOMPARE(unnamed->parentWidget(), nullptr);
    QCOMPARE(tabs->count(), 3);

    // The last argument turns the tabs off. With no current page to ask, the id comes from the
    // type alone, and the panel's own id is not used.
    KSLObjectEditor sideBySide(nullptr, "VECTOR VARIABLE:v", QString(), false, QString(), false, false);
    sideBySide.addPanel(textPanel(QStringLiteral("own"), QString(), {}), QStringLiteral("One"), true);
    QCOMPARE(sideBySide.getHelpId(), QStringLiteral("Vector Variable Editor"));
}

void tst_KSLObjectEditor::captionNamesTheObject()
{
    DomainEditor editor;
    auto* caption = editor.findChild<QLabel*>(QStringLiteral("caption"));
    editor.show();
    // The caption starts hidden, and even then it has to exist for the lookup above to find it.
    QVERIFY(!caption->isVisible());
    editor.setCaptionEnabled(true);
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("&nbsp;Details of <b>D</b>"));
    // A text set by hand takes the place of the object's name in the same frame of markup.
    editor.setCaptionText(QStringLiteral("Main domain"));
    QCOMPARE(caption->text(), QStringLiteral("&nbsp;Details of <b>Main domain</b>"));
}

void tst_KSLObjectEditor::captionShowsTheNameAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // The expected text holds a backslash and the letter t, two visible characters, and not a tab.
    QTest::newRow("tab") << "odd\tTab" << "&nbsp;Details of <b>odd\\tTab</b>";
    QTest::newRow("line feed") << "two\nlines" << "&nbsp;Details of <b>two\\nlines</b>";
    QTest::newRow("line separator") << QStringLiteral("ls\u2028x") << "&nbsp;Details of <b>ls\\u2028x</b>";
    // The caption is itself markup, with the name in bold, so the name's own angle brackets and
    // ampersand have to be escaped or they would be drawn as markup.
    QTest::newRow("markup") << "<i>a</i> & b" << "&nbsp;Details of <b>&lt;i&gt;a&lt;/i&gt; &amp; b</b>";
}

// A name the engine brought is shown as the tree shows it: on one line, its
// control characters made visible, and its text as text, never as markup.
void tst_KSLObjectEditor::captionShowsTheNameAsText()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);

    DomainEditor editor("POINT:p");
    editor.setName(name);
    editor.setCaptionEnabled(true);
    auto* label = editor.findChild<QLabel*>(QStringLiteral("caption"));
    QCOMPARE(label->text(), caption);
}

// A name of 300 characters asks for no more width than a short one; shown
// in a narrow editor it is elided, whole in the caption's tip.
void tst_KSLObjectEditor::captionElidesALongName()
{
    DomainEditor editor;
    auto* caption = editor.findChild<QLabel*>(QStringLiteral("caption"));
    editor.setCaptionEnabled(true);
    // Measured with the one-letter name D, as the size that the long name has to match.
    const QSize shortNameMinimum = editor.minimumSizeHint();
    // 59 times the five characters of Wide and its blank make 295, and Wides brings it to 300. The
    // last word ends without a blank, so the tip can be compared exactly.
    const QString name = QStringLiteral("Wide ").repeated(59) + QStringLiteral("Wides");
    editor.setCaptionText(name);
    QCOMPARE(editor.minimumSizeHint(), shortNameMinimum);
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QVERIFY2(editor.sizeHint().width() < screenWidth, qPrintable(QString::number(editor.sizeHint().width())));

    editor.resize(300, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Gives the caption its width for the narrow window now, since what fits depends on that
    // width.
    editor.layout()->activate();
    // Looks for the ellipsis character and not three dots. The check polls, because the text may
    // be cut only after the resize has been handled.
    QTRY_VERIFY2(caption->text().contains(QChar(0x2026)), qPrintable(caption->text()));
    QVERIFY(caption->text().startsWith(QStringLiteral("&nbsp;Details of <b>Wide Wide")));
    // The measured string includes the markup, such as the bold tags and the coded blank, which is
    // never drawn. That is why it may be wider than the label, but it must stay under twice its
    // width.
    QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) < 2 * caption->width());
    QCOMPARE(caption->toolTip(), name);

    editor.setCaptionText(QStringLiteral("Main domain"));
    QCOMPARE(caption->text(), QStringLiteral("&nbsp;Details of <b>Main domain</b>"));
    // A name that fits needs no tip, and the one left by the long name has to go.
    QCOMPARE(caption->toolTip(), QString());
}

void tst_KSLObjectEditor::panelWithoutHelpIdIsReported()
{
    std::ostringstream written;
    // Standard output is caught in a string while the panels are added. The old buffer must be put
    // back before any check, since a failing check returns at once and would leave the stream
    // writing to a string that is gone.
    std::streambuf* previous = std::cout.rdbuf(written.rdbuf());
    KSLObjectEditor editor(nullptr, "DOMAIN:D");
    editor.addPanel(textPanel(QString(), QString(), {}), QStringLiteral("Anonymous"), true);
    // The second panel has an id. As the whole output is compared below, it also shows that such a
    // panel reports nothing.
    editor.addPanel(textPanel(QStringLiteral("Known"), QString(), {}), QStringLiteral("Known"), true);
    std::cout.rdbuf(previous);
    QCOMPARE(QString::fromStdString(written.str()),
             QStringLiteral("*** Help ID Warning: Panel 'Anonymous' has no help ID set.\n"));
    QCOMPARE(editor.findChild<QTabWidget*>()->count(), 2); // accepted all the same
}

void tst_KSLObjectEditor::dialogOkApplies()
{
    DialogWindow dialog;
    auto* editor = new DomainEditor;
    // The dialog takes the editor over, so it is made with new and not deleted here.
    dialog.setWidget(editor);
    editor->updateKSLFrom(QStringLiteral("D"));
    dialog.show();
    typeInto(row(*editor, "Material"), QStringLiteral("Mercury"));
    QVERIFY(m_engine.sendAndWait(
        [&] { QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Material"), QStringLiteral("Mercury"));
}

// Tab visits each row's parts in the order shown, a number row's value, units
// and value/expression selector included, then the buttons; Shift+Tab walks
// the same way back.
void tst_KSLObjectEditor::tabWalksTheRowsThenTheButtons()
{
    MixedRowsEditor editor;
    editor.resize(500, 600);
    editor.show();
    editor.activateWindow();
    // The focus moves only in an active window, so the walk cannot start before the activation has
    // arrived.
    QVERIFY(zel::test::waitForWindowActive(&editor));
    QLineEdit* first = editor.findChild<StringParamWgt*>(QStringLiteral("Material"))->lineEdit();
    first->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(first->hasFocus());

    // Eleven stops. Material is not among them, as the walk starts there, and each number row
    // counts its units and selector only when it has them.
    const QStringList forward = {"Thickness:FloatValueEditor", "Thickness:ComboBoxWgt", "Thickness:ValexSelector",
                                 "Mode:ValidatedComboBoxWgt",  "Enabled:QCheckBox",     "Regions:ListWidget",
                                 "Regions:QToolButton",        "Ratio:FloatValueEditor", "applyButton",
                                 "resetButton",                "defaultsButton"};
    QCOMPARE(tabWalk(forward.size()), forward);

    // The forward walk ended on defaultsButton, so the way back starts one before it, at
    // resetButton, and needs Material added at its end: again eleven stops.
    QStringList back(forward.crbegin() + 1, forward.crend());
    back << QStringLiteral("Material:QLineEdit");
    QCOMPARE(tabWalk(back.size(), true), back);
}

void tst_KSLObjectEditor::tabGoesThroughTheEditorToTheWindowsNextPart_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QStringList>("inside"); // the editor's stops, in order

    // Thirteen stops: the tab bar, Material and the eleven that the walk within the editor lists.
    // The first is the object name that Qt gives to the tab bar inside a QTabWidget.
    QTest::newRow("rows") << true
                          << QStringList{"qt_tabwidget_tabbar",       "Material:QLineEdit",
                                         "Thickness:FloatValueEditor", "Thickness:ComboBoxWgt",
                                         "Thickness:ValexSelector",    "Mode:ValidatedComboBoxWgt",
                                         "Enabled:QCheckBox",          "Regions:ListWidget",
                                         "Regions:QToolButton",        "Ratio:FloatValueEditor",
                                         "applyButton",                "resetButton",
                                         "defaultsButton"};
    QTest::newRow("no rows") << false
                             << QStringList{"qt_tabwidget_tabbar", "applyButton", "resetButton", "defaultsButton"};
}

// Tab from the editor's last button goes on to what follows the editor in the
// window, Shift+Tab from its first stop to what comes before it, and both go
// round the whole window: neither stops on the page's scroll frame nor cycles
// inside the editor.
void tst_KSLObjectEditor::tabGoesThroughTheEditorToTheWindowsNextPart()
{
    QFETCH(bool, withRows);
    QFETCH(QStringList, inside);

    // The two editors have different types, so both are cast to their base for the conditional to
    // have one type. The window owns whichever was made.
    EditorBetweenLines window(withRows ? static_cast<KSLObjectEditor*>(new MixedRowsEditor)
                                       : static_cast<KSLObjectEditor*>(new NoRowsEditor));
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));

    auto* last = window.editor->findChild<QPushButton*>(QStringLiteral("defaultsButton"));
    last->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(last->hasFocus());
    // Two steps from the last button: on to the line after the editor, then round the end of the
    // window to the line before it.
    QCOMPARE(tabWalk(2), (QStringList{"lineAfter", "lineBefore"}));
    // From lineBefore the walk goes through the whole editor and out at the far side, with rows 13
    // stops and one more. A scroll frame taking the focus would shift the rest of the list.
    QCOMPARE(tabWalk(inside.size() + 1), inside + QStringList{"lineAfter"});

    QStringList back(inside.crbegin(), inside.crend());
    // Shift+Tab starts from lineAfter, so the reversed stops come first, then lineBefore, and the
    // last step goes round the window's start back to lineAfter.
    back << QStringLiteral("lineBefore") << QStringLiteral("lineAfter");
    QCOMPARE(tabWalk(back.size(), true), back);
}

void tst_KSLObjectEditor::branchEditorKeepsFullPathsAndDropsTheAction()
{
    BranchEditor editor;
    QSignalSpy announced(&editor, &KSLObjectEditor::newObjectApplied);
    editor.updateKSLFrom(QStringLiteral("D"));
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("320"));
    QCOMPARE(shown(editor, "Location"), QStringLiteral("left"));

    typeInto(row(editor, "Location"), QStringLiteral("bottom"));
    const int before = m_engine.requestCount();
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(editor, "applyButton"), Qt::LeftButton); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D/BOUNDARY:in", "Location"), QStringLiteral("bottom"));
    const QStringList sent = m_engine.commandsSince(before);
    // Temperature and Location belong to two objects, and both still travel in one command.
    QCOMPARE(sent.size(), 1);
    // The action was given to the constructor as for the other editors; a branch editor must leave
    // it out.
    QVERIFY2(!sent[0].contains(QLatin1String(">print")), qPrintable(sent[0]));
    QCOMPARE(announced.count(), 0);
}

void tst_KSLObjectEditor::newBranchEditorFollowsTheEngineAfterItsFirstApply()
{
    BranchEditor editor(true);
    QSignalSpy announced(&editor, &KSLObjectEditor::newObjectApplied);
    // The engine has DOMAIN:D with 320, so 300 shows that an editor marked as new fills in the
    // type's defaults and does not read the object.
    QTRY_COMPARE(shown(editor, "Temperature"), QStringLiteral("300")); // the type's defaults
    typeInto(row(editor, "Temperature"), QStringLiteral("310"));
    emit m_engine.api()->notify(); // not applied yet: what the user typed stays
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("310"));

    QVERIFY(m_engine.sendAndWait([&] { editor.acceptAction(); }));
    // Even as a new object's editor, a branch editor does not announce its first apply.
    QCOMPARE(announced.count(), 0);
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 315\n  END\nEND\n")));
    // The first apply ends the waiting state although nothing was announced, so from here on the
    // editor follows the engine.
    emit m_engine.api()->notify();
    QCOMPARE(shown(editor, "Temperature"), QStringLiteral("315"));
}

void tst_KSLObjectEditor::refusedNumberStopsTheApply_data()
{
    QTest::addColumn<ApplyBy>("applyBy");
    QTest::newRow("Apply clicked") << ApplyBy::ApplyClicked;
    QTest::newRow("applied with the focus in the field") << ApplyBy::ShortcutInField;
    QTest::newRow("dialog's OK clicked") << ApplyBy::DialogOkClicked;
    QTest::newRow("Return in the field of a dialog") << ApplyBy::DialogReturn;
}

// A typed number that the end of its edit refuses stops the apply that ended
// the edit: the message shows, nothing is sent (the other rows' changes
// neither), a dialog stays open, and the focus is back in the number with its
// text selected. The next keys correct it, and the apply goes ahead.
void tst_KSLObjectEditor::refusedNumberStopsTheApply()
{
    QFETCH(ApplyBy, applyBy);
    const bool inDialog = applyBy == ApplyBy::DialogOkClicked || applyBy == ApplyBy::DialogReturn;
    DialogWindow dialog;
    auto* editor = new NumberRowEditor;
    // Just one owner either way: alone, the editor is deleted through this pointer; in a dialog
    // the pointer is null and the dialog deletes it.
    std::unique_ptr<NumberRowEditor> alone(inDialog ? nullptr : editor);
    QWidget* window = editor;
    if (inDialog) {
        dialog.setWidget(editor);
        window = &dialog;
    }
    editor->updateKSLFrom(QStringLiteral("D"));
    window->resize(400, 300);
    window->show();
    window->activateWindow();
    QVERIFY(zel::test::waitForWindowActive(window));
    typeInto(row(*editor, "Material"), QStringLiteral("Mercury"));
    auto* temperature = editor->findChild<FloatParamWgt*>(QStringLiteral("Temperature"));
    QVERIFY(temperature);
    QCOMPARE(temperature->display()->text(), QStringLiteral("320"));

    // One function for both attempts, so that the corrected number goes in by the same way that
    // was stopped.
    const auto apply = [&] {
        switch (applyBy) {
        case ApplyBy::ApplyClicked: clickCentre(button(*editor, "applyButton")); break;
        case ApplyBy::ShortcutInField: editor->acceptAction(); break;
        case ApplyBy::DialogOkClicked: clickCentre(button(dialog, "okButton")); break;
        // The key goes to whatever has the focus, which is the number being typed, and reaches the
        // dialog's default button from there.
        case ApplyBy::DialogReturn: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        }
    };
    clickCentre(temperature->display());
    QTRY_VERIFY(focusedValueEditor(temperature));
    focusedValueEditor(temperature)->selectAll();
    // A sum is not a number, so the end of the edit refuses it.
    QTest::keyClicks(focusedValueEditor(temperature), QStringLiteral("5+5"));

    const int before = m_engine.requestCount();
    // Has to be in place before the apply, because the message is modal and needs someone to close
    // it; Return stands for the user doing so.
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    apply();
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QCOMPARE(m_engine.commandsSince(before), QStringList());
    // Material was changed to Mercury in a row that has nothing wrong with it, and it still must
    // not reach the engine.
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Material"), QStringLiteral("Air"));
    QVERIFY(window->isVisible());
    QTRY_VERIFY(focusedValueEditor(temperature));
    // The refused 5+5 is gone and the value from before the edit is back, selected in full.
    QCOMPARE(focusedValueEditor(temperature)->text(), QStringLiteral("320"));
    QCOMPARE(focusedValueEditor(temperature)->selectedText(), QStringLiteral("320"));

    // Typed with no selecting by the test: only because the text is already selected do the keys
    // give 345 and not a mix with 320.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("345"));
    QVERIFY(m_engine.sendAndWait(apply));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Temperature"), QStringLiteral("345"));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Material"), QStringLiteral("Mercury"));
    // Holds for both setups: a dialog used for the test has closed after the good apply, and an
    // unused one was never shown.
    QCOMPARE(dialog.isVisible(), false);
}


void tst_KSLObjectEditor::refusedValueStopsTheApplyBeforeItChangesAnything_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("reason");

    // The table gives the code point and the name of the character, both of which the message has
    // to tell, since the character itself cannot be seen in the text.
    QTest::newRow("Apply, line separator") << false << "Glycol\u2028END" << "U+2028 (line separator)";
    QTest::newRow("Apply, next line") << false << "Glycol\u0085> delete /FLOW:F" << "U+0085 (next line)";
    QTest::newRow("OK, paragraph separator") << true << "Gly\u2029col" << "U+2029 (paragraph separator)";
}

// A new object's editor, a text pasted with a control character, then Apply
// (or OK): the editor tells the refusal itself, before anything is sent, so
// the state is not marked applied (the next good Apply announces the new
// object), no signal is emitted and the dialog stays open.
void tst_KSLObjectEditor::refusedValueStopsTheApplyBeforeItChangesAnything()
{
    QFETCH(bool, inDialog);
    QFETCH(QString, pasted);
    QFETCH(QString, reason);
    DialogWindow dialog;
    auto* editor = new DomainEditor("DOMAIN:Pasted", true);
    std::unique_ptr<DomainEditor> alone(inDialog ? nullptr : editor);
    QWidget* window = editor;
    if (inDialog) {
        dialog.setWidget(editor);
        window = &dialog;
    }
    window->show();
    // The defaults arrive from the event loop, so the test waits for them; pasted earlier, the
    // text could be overwritten by them.
    QTRY_COMPARE(shown(*editor, "Material"), QStringLiteral("Water")); // the defaults
    QSignalSpy announced(editor, &KSLObjectEditor::newObjectApplied);
    // The signal has overloads, and the empty argument list picks the one without parameters.
    QSignalSpy closing(editor, qOverload<>(&KSLObjectEditor::closeDialog));
    row(*editor, "Material")->lineEdit()->selectAll();
    // Inserted in one piece, as a paste is, and not typed key by key.
    row(*editor, "Material")->lineEdit()->insert(pasted);

    const int before = m_engine.requestCount();
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QTest::mouseClick(button(inDialog ? static_cast<QWidget&>(dialog) : *editor, inDialog ? "okButton" : "applyButton"),
                      Qt::LeftButton);
    // Checked at once and not polled: the message is expected while the click is still being
    // handled.
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Error"));
    // The three pasted texts all start with Gly, so one test for the beginning serves them all;
    // the character named as the reason differs by row.
    QVERIFY2(answer.text().startsWith(QStringLiteral("The value of Material \"Gly")) && answer.text().contains(reason),
             qPrintable(answer.text()));
    QCOMPARE(m_engine.commandsSince(before), QStringList());
    QCOMPARE(announced.count(), 0);
    QCOMPARE(closing.count(), 0);
    QVERIFY(window->isVisible());
    // The field keeps the refused text, unlike a refused number, which goes back to its old value.
    QCOMPARE(shown(*editor, "Material"), pasted); // nothing lost

    typeInto(row(*editor, "Material"), QStringLiteral("Glycol"));
    QVERIFY(m_engine.sendAndWait([&] { QTest::mouseClick(button(*editor, "applyButton"), Qt::LeftButton); }));
    // The object is announced only now. Had the refused attempt marked the state as applied, this
    // Apply would pass for a second one and announce nothing.
    QCOMPARE(announced.count(), 1);
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:Pasted", "Material"), QStringLiteral("Glycol"));
    QVERIFY(m_engine.sendKSL(QStringLiteral("> delete /FLOW:F/DOMAIN:Pasted\n")));
}

void tst_KSLObjectEditor::engineUpdateLeavesTheTypedNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("applied");

    // The columns make the final text from two halves around the update: abc is refused and leaves
    // 377, a minus and 5 give -5, 4 and 1 give 41.
    QTest::newRow("no number: a refusal keeps the engine's value") << "abc" << "" << true << "377";
    QTest::newRow("a sign, the start of -5, goes on") << "-" << "5" << false << "-5";
    QTest::newRow("a number being typed goes on") << "4" << "1" << false << "41";
    QTest::newRow("nothing typed: the editor shows the engine's value") << "" << "" << false << "377";
}

// An engine update while the user types in a number field of the editor
// (another client changed the object) judges nothing: no message, the typed
// text stays, and the value kept behind it becomes the engine's. Only the
// user's Tab judges the text; a refusal then keeps the engine's value, and
// Apply never sends the value from before the update.
void tst_KSLObjectEditor::engineUpdateLeavesTheTypedNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, typedAfter);
    QFETCH(bool, refused);
    QFETCH(QString, applied);

    NumberRowEditor editor;
    editor.updateKSLFrom(QStringLiteral("D"));
    editor.resize(400, 300);
    editor.show();
    editor.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&editor));
    auto* temperature = editor.findChild<FloatParamWgt*>(QStringLiteral("Temperature"));
    QVERIFY(temperature);
    clickCentre(temperature->display());
    QTRY_VERIFY(focusedValueEditor(temperature));
    FloatValueEditorBase* field = focusedValueEditor(temperature);
    QCOMPARE(field->text(), QStringLiteral("320"));
    // An empty text stands for an edit that was opened but not touched, so the old value stays in
    // the field, not cleared.
    if (!typed.isEmpty()) {
        field->selectAll();
        QTest::keyClicks(field, typed);
    }

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 377\n  END\nEND\n")));
    emit m_engine.api()->notify();
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());
    // The very same field must still have the focus: an update that closed the edit and opened a
    // new one would lose the cursor and the text.
    QCOMPARE(focusedValueEditor(temperature), field);
    QCOMPARE(field->text(), typed.isEmpty() ? QStringLiteral("377") : typed);
    // The display behind the open edit already has the engine's 377, whatever the field shows.
    QCOMPARE(temperature->display()->text(), QStringLiteral("377"));

    // Goes on where the typing stopped, with nothing selected or clicked again, and does nothing
    // when the table has no second half.
    QTest::keyClicks(field, typedAfter);
    QTest::keyClick(field, Qt::Key_Tab);
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
        QVERIFY2(answer.text().startsWith(QLatin1String("Temperature (/FLOW:F/DOMAIN:D): ")), qPrintable(answer.text()));
        // The message has to quote the refused text and name the value that stays: 377 from the
        // update, not the 320 that was there when the edit began.
        QVERIFY2(answer.text().contains(typed) && answer.text().contains(QLatin1String("stays 377.")),
                 qPrintable(answer.text()));
        QTRY_VERIFY(focusedValueEditor(temperature));
        QCOMPARE(focusedValueEditor(temperature)->selectedText(), QStringLiteral("377"));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!answer.answered());
    }
    QCOMPARE(temperature->getValue(), applied);

    const int before = m_engine.requestCount();
    QVERIFY(m_engine.sendAndWait([&] { clickCentre(button(editor, "applyButton")); }));
    QCOMPARE(m_engine.value("/FLOW:F/DOMAIN:D", "Temperature"), applied);
    const QString sent = m_engine.commandsSince(before).join(QLatin1Char('\n'));
    // The command text is searched as well as the engine's value, since 320 could have been sent
    // first and replaced right after.
    QVERIFY2(!sent.contains(QLatin1String("320")), qPrintable(sent));
}

void tst_KSLObjectEditor::resetAndDefaultsDropTheTypedNumber_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Reset") << "resetButton" << "320";
    QTest::newRow("Defaults") << "defaultsButton" << "300";
}

// Reset and Defaults drop the number being typed, refused or not, without a
// message: the field shows what they set.
void tst_KSLObjectEditor::resetAndDefaultsDropTheTypedNumber()
{
    QFETCH(QString, buttonName);
    // This local variable hides the helper function of the same name, so the test reads the row
    // through getValue() instead.
    QFETCH(QString, shown);

    NumberRowEditor editor;
    // The editor's constructor does not ask for the Reset button, and one row of the table clicks
    // it.
    editor.showResetButton(true);
    editor.updateKSLFrom(QStringLiteral("D"));
    editor.resize(400, 300);
    editor.show();
    editor.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&editor));
    auto* temperature = editor.findChild<FloatParamWgt*>(QStringLiteral("Temperature"));
    auto* action = editor.findChild<QPushButton*>(buttonName);
    QVERIFY(temperature && action);
    clickCentre(temperature->display());
    QTRY_VERIFY(focusedValueEditor(temperature));
    focusedValueEditor(temperature)->selectAll();
    QTest::keyClicks(focusedValueEditor(temperature), QStringLiteral("abc"));

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    // The click takes the focus from the field, which would normally end the edit and judge abc.
    // The button's own work has to win, with no message.
    clickCentre(action);
    QCoreApplication::processEvents();
    QVERIFY(!answer.answered());
    // No refusal may be left waiting either, or it would stop the next action although its text is
    // gone.
    QVERIFY(!zel::refusedNumberStopsAction());
    QCOMPARE(temperature->getValue(), shown);
}

// The editor shows DOMAIN:D, with a value for each of its rows, in an active window.
bool tst_KSLObjectEditor::showTypedRows(TypedRowsEditor& editor)
{
    // Adds values for the four rows that init() does not cover; Ratio gets an expression, which
    // makes its row an expression row. Returns a bool because the Qt Test checks cannot be used in
    // a function with a result.
    if (!m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Cells = 8\n    Mode = Fluid\n"
                                         "    Ratio = 2 * x\n    Log File = a.log\n  END\nEND\n")))
        return false;
    editor.updateKSLFrom(QStringLiteral("D"));
    editor.resize(500, 400);
    editor.show();
    editor.activateWindow();
    return zel::test::waitForWindowActive(&editor);
}

void tst_KSLObjectEditor::engineLeavesEveryTypedText_data()
{
    QTest::addColumn<RowKind>("kind");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("before"); // the engine's value as the edit starts
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("engine"); // the engine's value while the text is typed
    QTest::addColumn<EngineEvent>("event");
    QTest::addColumn<bool>("tabbed"); // the edit ended with Tab, or by Apply with the focus in the field

    struct Kind
    {
        const char* name;
        RowKind kind;
        const char* parameter;
        const char* before;
        const char* typed;
        const char* engine;
    };
    // In every line the three values differ, so a check can tell whether it met the value from
    // before the edit, the typed one or the engine's new one.
    const Kind kinds[] = {
        {"text", RowKind::Text, "Material", "Air", "Mercury", "Steel"},
        {"number", RowKind::Number, "Temperature", "320", "345", "377"},
        {"integer", RowKind::Integer, "Cells", "8", "30", "12"},
        {"editable choice", RowKind::Choice, "Mode", "Fluid", "Porous", "Solid"},
        {"expression", RowKind::Expression, "Ratio", "2 * x", "3 * x", "4 * x"},
        {"file name", RowKind::File, "Log File", "a.log", "b.log", "c.log"},
    };
    const std::pair<const char*, EngineEvent> events[] = {
        {"the same parameter updated", EngineEvent::SameParameter},
        {"another object updated", EngineEvent::OtherObject},
        {"the object deleted", EngineEvent::ObjectDeleted},
        {"a solve started", EngineEvent::SolveStarted},
    };
    // Six kinds with four events each ended by Tab, and three of the events also applied in the
    // field, make 42 rows.
    for (const Kind& kind : kinds) {
        for (const auto& [eventName, event] : events) {
            QTest::addRow("%s row, %s, Tab", kind.name, eventName)
                << kind.kind << kind.parameter << kind.before << kind.typed << kind.engine << event << true;
            // A deleted object takes the edit away with it, so there is no edit left to apply from
            // inside the field.
            if (event != EngineEvent::ObjectDeleted)
                QTest::addRow("%s row, %s, applied in the field", kind.name, eventName)
                    << kind.kind << kind.parameter << kind.before << kind.typed << kind.engine << event << false;
        }
    }
}

// Whatever the engine does while the user types into a row, the typed text
// is the user's until the user ends the edit: an update of the same
// parameter, of another object or after a solve leaves it as typed, without a
// message, and the engine's value goes behind it; Tab, or Apply with the
// focus still in the field, then ends the edit, and Apply sends the typed
// text with the engine's other values. An object the
// engine deletes takes the edit with it, without a message: the row shows
// its value again and Apply sends nothing that was typed.
void tst_KSLObjectEditor::engineLeavesEveryTypedText()
{
    QFETCH(RowKind, kind);
    QFETCH(QString, parameter);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, engine);
    QFETCH(EngineEvent, event);
    QFETCH(bool, tabbed);

    TypedRowsEditor editor;
    QVERIFY(showTypedRows(editor));
    QVERIFY(startTyping(editor, kind, parameter));
    // Fetched after startTyping(), since number and expression rows have no field to give before
    // the focus is there.
    QLineEdit* field = typingField(editor, kind, parameter);
    QCOMPARE(field->text(), before);
    field->selectAll();
    // Sent to the widget with the focus and not to the field, because for the integer row the two
    // may differ.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(field->text(), typed);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    const QString other = QStringLiteral("FLOW:F\n  DOMAIN:D2\n    Temperature = 290\n  END\nEND\n");
    switch (event) {
    case EngineEvent::SameParameter:
        QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    %1 = %2\n  END\nEND\n").arg(parameter, engine)));
        break;
    case EngineEvent::OtherObject: QVERIFY(m_engine.sendKSL(other)); break;
    case EngineEvent::ObjectDeleted: QVERIFY(m_engine.sendKSL(QStringLiteral("> delete /FLOW:F/DOMAIN:D\n"))); break;
    // The engine is asked to solve and then gets a change to another object, so the update arrives
    // after a solve request.
    case EngineEvent::SolveStarted:
        QVERIFY(m_engine.sendKSL(QStringLiteral(">solve\n")));
        QVERIFY(m_engine.sendKSL(other));
        break;
    }
    emit m_engine.api()->notify();
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());
    const bool deleted = event == EngineEvent::ObjectDeleted;
    // A deletion brings back the value from the start of the edit, such as 8 for Cells where 30
    // was typed; in all other cases the text stays as typed.
    QTRY_COMPARE(field->text(), deleted ? before : typed);

    // Taken after the event's own commands, so that they are not counted with what Apply sends.
    const int from = m_engine.requestCount();
    if (tabbed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(!answer.answered());
        QVERIFY(m_engine.sendAndWait([&] { clickCentre(button(editor, "applyButton")); }));
    } else {
        QVERIFY(m_engine.sendAndWait([&] { editor.acceptAction(); }));
    }
    QVERIFY(!answer.answered());
    const QString sent = m_engine.commandsSince(from).join(QLatin1Char('\n'));
    if (deleted) {
        QVERIFY2(!sent.contains(typed), qPrintable(sent));
        // Apply sends the rows' old values, so the object is in the engine again with the value it
        // had before the edit.
        QCOMPARE(m_engine.value(QStringLiteral("/FLOW:F/DOMAIN:D"), parameter), before);
    } else {
        // For the integer row, for example, the command has to hold Cells = 30, although the
        // engine has sent 12 in the meantime.
        QVERIFY2(sent.contains(parameter + QStringLiteral(" = ") + typed), qPrintable(sent));
        QCOMPARE(m_engine.value(QStringLiteral("/FLOW:F/DOMAIN:D"), parameter), typed);
        // The other rows send the engine's values.
        if (parameter != QLatin1String("Material"))
            QCOMPARE(m_engine.value(QStringLiteral("/FLOW:F/DOMAIN:D"), QStringLiteral("Material")), QStringLiteral("Air"));
    }
}

void tst_KSLObjectEditor::typedTextStaysWhileAnotherWindowIsActive_data()
{
    QTest::addColumn<RowKind>("kind");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("typed");
    QTest::newRow("text") << RowKind::Text << "Material" << "Mercury";
    QTest::newRow("number") << RowKind::Number << "Temperature" << "345";
    QTest::newRow("editable choice") << RowKind::Choice << "Mode" << "Porous";
    QTest::newRow("expression") << RowKind::Expression << "Ratio" << "3 * x";
    QTest::newRow("file name") << RowKind::File << "Log File" << "b.log";
}

// Another window taking the activation leaves the edit under way: an engine
// update meanwhile goes behind the typed text, and back in the editor the
// user goes on typing where the text was left.
void tst_KSLObjectEditor::typedTextStaysWhileAnotherWindowIsActive()
{
    QFETCH(RowKind, kind);
    QFETCH(QString, parameter);
    QFETCH(QString, typed);

    TypedRowsEditor editor;
    QVERIFY(showTypedRows(editor));
    QVERIFY(startTyping(editor, kind, parameter));
    QLineEdit* field = typingField(editor, kind, parameter);
    field->selectAll();
    // Remembered now, to see later that the focus returns to this same widget and not just to its
    // row.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClicks(focused, typed);

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&other));
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    // Changes all the parameters in this test's table at once, so whichever row is being edited
    // has a new engine value waiting behind it.
    QVERIFY(m_engine.sendKSL(QStringLiteral("FLOW:F\n  DOMAIN:D\n    Temperature = 377\n    Material = Steel\n"
                                            "    Mode = Solid\n    Ratio = 4 * x\n    Log File = c.log\n  END\nEND\n")));
    emit m_engine.api()->notify();
    editor.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&editor));
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QCoreApplication::processEvents();
    QVERIFY(!answer.answered());
    QCOMPARE(field->text(), typed);

    // Nothing is selected or clicked before this key. The 2 has to land at the end, 345 becoming
    // 3452; a text selected anew on return would be replaced by it.
    QTest::keyClicks(focused, QStringLiteral("2"));
    QCOMPARE(field->text(), typed + QLatin1Char('2'));
    QTest::keyClick(focused, Qt::Key_Tab);
    const int from = m_engine.requestCount();
    QVERIFY(m_engine.sendAndWait([&] { clickCentre(button(editor, "applyButton")); }));
    QVERIFY(!answer.answered());
    QCOMPARE(m_engine.value(QStringLiteral("/FLOW:F/DOMAIN:D"), parameter), typed + QLatin1Char('2'));
    const QString sent = m_engine.commandsSince(from).join(QLatin1Char('\n'));
    // Temperature must be sent either as the engine's 377 or, in the number row, as the typed
    // 3452, but not as the 320 from before the update.
    QVERIFY2(sent.contains(QLatin1String("Temperature = ")) && !sent.contains(QLatin1String("Temperature = 320")),
             qPrintable(sent));
}

// The test class has Q_OBJECT in a source file, not in a header, so the output of moc has to be
// included below, after the class.
ZEL_TEST_MAIN(tst_KSLObjectEditor)
#include "tst_KSLObjectEditor.moc"
