// A rename in the demo's tree against the stand-in engine: the values that
// name the renamed object follow it, and nothing else changes.
#include "DemoEngineWindow.h"
#include "TestMain.h"

#include "CerrCapture.h"
#include "DemoObjectRenamer.h"
#include "DemoReferenceRewriter.h"
#include "ModalAnswerer.h"
#include "core/QtMessageFilter.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/KSLObjectTree.h>
#include <zel/ParamPanel.h>
#include <zel/ScopedQtMsgHandler.h>
#include <zel/VariableParamWgt.h>

#include <QComboBox>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Objects of the demo's model that several tests share. They refer to one another: Hub's Axis is
// "Frame 1_X", the contour's Variable is "Pressure" and the ratio's Expression is "Pressure /
// 101325". The tests count on these starting values.
const QString c_frame = QStringLiteral("/COORDINATE FRAME:Frame 1");
const QString c_hub = QStringLiteral("/COORDINATE FRAME:Hub");
const QString c_contour = QStringLiteral("/CONTOUR:Pressure Contour");
const QString c_pressure = QStringLiteral("/SCALAR VARIABLE:Pressure");
const QString c_ratio = QStringLiteral("/USER SCALAR VARIABLE:Pressure Ratio");
// The value renamedValue gives when the rename cannot rewrite it.
const QString c_stops = QStringLiteral("(stops the rename)");

// The demo's window over a stand-in engine running the demo's model.
struct DemoFixture : DemoEngineWindow
{
    ObjectTreeView* tree() const { return window.objectTree(); }

    // Clicks the object's row, which opens its editor.
    void click(const QString& path)
    {
        // A failing QVERIFY returns from this helper alone, not from the test that called it.
        // Callers therefore ask QTest::currentTestFailed() after each helper that can fail and
        // leave if it is set.
        QTreeWidgetItem* item = tree()->itemForPath(path);
        QVERIFY(item);
        // The row must be in view first, as the click goes to a position in the viewport and a row
        // scrolled out of it has no point there to hit.
        tree()->view()->scrollToItem(item);
        QTest::mouseClick(tree()->view()->viewport(), Qt::LeftButton, {},
                          tree()->view()->visualItemRect(item).center());
        // The editor opens through the event loop, so the helper waits for it; later steps may
        // then look for widgets in the panel.
        QTRY_VERIFY(editing(path));
    }

    // Opens the in-place name editor with F2 and types the new name, as a user
    // would; name is the editor.
    void typeNewName(const QString& path, const QString& newName, QLineEdit*& name)
    {
        // Clicking first makes the object's row the current one, which is the row F2 acts on.
        click(path);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(tree()->view(), Qt::Key_F2);
        // The search is repeated on each poll, because the line edit does not exist until F2 has
        // been handled. Waiting for focus as well matters, since typed keys are meant for an
        // editor that is ready.
        QTRY_VERIFY((name = tree()->view()->findChild<QLineEdit*>()) && name->isVisible() && name->hasFocus());
        // Selects the old name so that the typed text replaces it rather than being added to it.
        name->selectAll();
        QTest::keyClicks(name, newName);
    }

    // Renames the object in place with F2, as a user would.
    void renameInPlace(const QString& path, const QString& newName)
    {
        QLineEdit* name = nullptr;
        typeNewName(path, newName, name);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(name, Qt::Key_Return);
        // Only the part after the last colon is the object's own name, so the parents of a nested
        // path stay: "/CASE:A" with the new name "B" has its colon at index 5 and becomes
        // "/CASE:B". The length given is larger than what is left, and replace stops at the end of
        // the string.
        QString renamed = path;
        renamed.replace(path.lastIndexOf(QLatin1Char(':')) + 1, path.size(), newName);
        // First the new row has to appear, then the old one has to go, then the engine has to
        // finish. Returning earlier would let a test read values that the rename has not reached
        // yet. This also means the helper suits only renames that are expected to succeed.
        QTRY_VERIFY(tree()->view()->find(renamed, false));
        QTRY_VERIFY(!tree()->view()->find(path, false));
        QTRY_VERIFY(engine->isIdle());
    }

    // Waits until the tree shows the object and the engine has nothing left to do.
    void waitFor(const QString& path)
    {
        QTRY_VERIFY(tree()->itemForPath(path));
        QTRY_VERIFY(engine->isIdle());
    }

    // Asks for the cached parameters, so a test sees what the demo itself holds after an update
    // and not a fresh answer from the engine.
    QString cached(const QString& path, const QString& parameter) const
    {
        return engine->getObjectParamsByPath(path, EngineInterface::Cache)[parameter];
    }

    // The engine's own record of the object and its descendants ("/": the
    // whole tree), one line per object and per parameter with its flags.
    QStringList record(const QString& path) const
    {
        // Empty parts are skipped, so an object the engine does not know gives an empty list
        // instead of a list with one empty line.
        return engine->sendQuery(QStringLiteral("object state,") + path, false)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// toStdString gives UTF-8, which keeps names such as "Größe" intact.
zel::KSLPath pathOf(const QString& text)
{
    return zel::KSLPath(text.toStdString());
}

} // namespace

// renamedValue tests the rewriting rules alone, without a window. The other tests each start their
// own DemoFixture, so a rename in one cannot influence the next.
class tst_DemoRename : public QObject
{
    Q_OBJECT

private slots:
    void renamedValue_data();
    void renamedValue();
    void renamedFrameStaysTheAxisFrameThroughAnApply();
    void valuesNamingTheRenamedPathFollowIt();
    void valuesNamingARenamedVariableFollowIt();
    void renameStopsAtAValueItCannotRewrite();
    void noObjectTakesItsTypesName();
    void renameRefusesANameItsCommandCannotCarry();
    void secondF2LeavesTheEditorAsItIs();
    void renameKeepsTheObjectWhole_data();
    void renameKeepsTheObjectWhole();
};

// Each row asks what a value of one parameter becomes when the object "before" is renamed to
// "after". Rows where value and expected are equal matter as much as the others: they pin down
// what must not be touched.
void tst_DemoRename::renamedValue_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The frame's axes and the object's path follow in any parameter.
    const auto row = [](const char* name, const QString& holder = c_hub,
                        const QString& parameter = QStringLiteral("Axis")) -> QTestData& {
        // Fills the first two columns, holder and parameter, and returns the row so that the
        // caller streams in the remaining four. The defaults serve rows whose result does not
        // depend on who holds the value.
        return QTest::newRow(name) << holder << parameter;
    };
    const QString frameB = QStringLiteral("/COORDINATE FRAME:Frame B");
    // An axis is the frame's whole name, an underscore and a single letter x, y or z in either
    // case. "Frame 1_X" follows the rename, while "Frame 10_X", "Frame 1_W" and "Frame 1_XY" each
    // miss one part of that and stay.
    row("axis of the frame") << c_frame << frameB << "Frame 1_X" << "Frame B_X";
    row("any axis letter") << c_frame << frameB << "Frame 1_Z" << "Frame B_Z";
    row("lower-case axis letter") << c_frame << frameB << "Frame 1_y" << "Frame B_y";
    row("global axis") << c_frame << frameB << "Z" << "Z";
    row("no frame") << c_frame << frameB << " " << " ";
    row("name alone") << c_frame << frameB << "Frame 1" << "Frame 1";
    row("longer name before") << c_frame << frameB << "My Frame 1_X" << "My Frame 1_X";
    row("longer name after") << c_frame << frameB << "Frame 10_X" << "Frame 10_X";
    row("not an axis letter") << c_frame << frameB << "Frame 1_W" << "Frame 1_W";
    row("two letters") << c_frame << frameB << "Frame 1_XY" << "Frame 1_XY";
    row("other letter case of the name") << c_frame << frameB << "frame 1_X" << "frame 1_X";
    // The type decides as well: a plane of the same name has no axes to refer to, so the text is
    // left alone.
    row("name with an axis, but not a frame")
        << "/PLANE:Frame 1" << "/PLANE:Frame B" << "Frame 1_X" << "Frame 1_X";

    const QString frameCase = QStringLiteral("/CASE:Frame 1");
    const QString caseB = QStringLiteral("/CASE:Frame B");
    row("the path") << frameCase << caseB << frameCase << caseB;
    row("a path below it") << frameCase << caseB << "/CASE:Frame 1/PLANE:Cut" << "/CASE:Frame B/PLANE:Cut";
    row("a path two levels below")
        << frameCase << caseB << "/CASE:Frame 1/PLANE:Cut/POINT:P" << "/CASE:Frame B/PLANE:Cut/POINT:P";
    // Starting with the old path is not enough. The value must end there or go on with "/",
    // otherwise "/CASE:Frame 1 copy" would be rewritten although it names another object.
    row("a longer name") << frameCase << caseB << "/CASE:Frame 1 copy" << "/CASE:Frame 1 copy";
    row("a longer name with a path below")
        << frameCase << caseB << "/CASE:Frame 10/PLANE:Cut" << "/CASE:Frame 10/PLANE:Cut";
    // The path has to begin the value. Found further inside, it belongs to a different object,
    // here one below "/A:x".
    row("the path inside a longer text")
        << frameCase << caseB << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame 1";
    // In a general parameter the value is read as one path, not as a list, so the comma makes it a
    // different text that stays as it is.
    row("the path in a list") << frameCase << caseB << "/CASE:Frame 1, /CASE:Other"
                                        << "/CASE:Frame 1, /CASE:Other";
    row("the parent's path") << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame B" << "/A:x" << "/A:x";
    row("a nested path") << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame B" << "/A:x/CASE:Frame 1/P:p"
                                   << "/A:x/CASE:Frame B/P:p";
    row("the name without its type") << frameCase << caseB << "Frame 1" << "Frame 1";
    row("empty value") << frameCase << caseB << "" << "";
    row("non-ASCII name") << "/CASE:Größe 1" << "/CASE:Größe 2" << "/CASE:Größe 1/P:p"
                                    << "/CASE:Größe 2/P:p";

    // A variable is named by its name alone where a parameter names variables.
    const QString staticPressure = QStringLiteral("/SCALAR VARIABLE:Static Pressure");
    const QString isosurface = c_contour + QStringLiteral("/ISOSURFACE:Wall Surface");
    const QString expressions = QStringLiteral("/LIBRARY/HXL/EXPRESSIONS");
    const QString variable = QStringLiteral("Variable");
    const QString overlay = QStringLiteral("Overlay Variables");
    const QString ranges = QStringLiteral("Local Variable Ranges");
    const QString expression = QStringLiteral("Expression");
    row("Variable", c_contour, variable) << c_pressure << staticPressure << "Pressure" << "Static Pressure";
    row("Colour Variable", isosurface, "Colour Variable") << c_pressure << staticPressure << "Pressure"
                                                          << "Static Pressure";
    row("Variable naming a look-alike", c_contour, variable)
        << c_pressure << staticPressure << "Pressure Ratio" << "Pressure Ratio";
    // The parameter decides whether a bare name means a variable. A chart's label that happens to
    // read "Pressure" is plain text and must survive the rename.
    row("the name in a parameter that names no variable", "/CHART:Pressure Distribution", "X Label")
        << c_pressure << staticPressure << "Pressure" << "Pressure";
    // The renamed object must be a variable too: the contour "Pressure" shares only its name with
    // what the parameter refers to.
    row("the name of an object that is no variable", c_contour, variable)
        << "/CONTOUR:Pressure" << "/CONTOUR:Static Pressure" << "Pressure" << "Pressure";
    // The list is compared entry by entry, so "Pressure" changes between its neighbours while
    // "Temperature 2" in the row for look-alikes does not match "Temperature".
    row("one of the overlay variables", c_contour, overlay)
        << c_pressure << staticPressure << "Temperature, Pressure, Enthalpy"
        << "Temperature, Static Pressure, Enthalpy";
    row("the only overlay variable", c_contour, overlay) << c_pressure << staticPressure << "Pressure"
                                                         << "Static Pressure";
    row("overlay variables naming look-alikes", c_contour, overlay)
        << "/SCALAR VARIABLE:Temperature" << "/SCALAR VARIABLE:Heat" << "Temperature 2, Mean Temperature"
        << "Temperature 2, Mean Temperature";
    // Entries are separated by commas and their fields by colons. Only the first field names a
    // variable, so "Wall Heat Flux:Hybrid:50:250" changes at its start and the rest is copied.
    row("a local range's variable", isosurface, ranges)
        << "/SCALAR VARIABLE:Wall Heat Flux" << "/SCALAR VARIABLE:Heat Flux"
        << "Pressure Ratio:Conservative:0.9:1.1,Wall Heat Flux:Hybrid:50:250"
        << "Pressure Ratio:Conservative:0.9:1.1,Heat Flux:Hybrid:50:250";
    row("local ranges of a look-alike", isosurface, ranges)
        << c_pressure << staticPressure << "Pressure Ratio:Conservative:0.9:1.1,Enthalpy:Hybrid:2000:90000"
        << "Pressure Ratio:Conservative:0.9:1.1,Enthalpy:Hybrid:2000:90000";
    // "Hybrid" stands in the second field here. A plain text replacement would turn it into
    // "Mixed" and spoil the range.
    row("a boundary value named like the variable", isosurface, ranges)
        << "/SCALAR VARIABLE:Hybrid" << "/SCALAR VARIABLE:Mixed" << "Enthalpy:Hybrid:2000:90000"
        << "Enthalpy:Hybrid:2000:90000";
    row("an expression", c_ratio, expression) << c_pressure << staticPressure << "Pressure / 101325"
                                              << "Static Pressure / 101325";
    row("a vector in an expression", "/USER VECTOR VARIABLE:Momentum", expression)
        << "/VECTOR VARIABLE:Velocity" << "/VECTOR VARIABLE:Flow Velocity" << "1.2 * Velocity"
        << "1.2 * Flow Velocity";
    // Operators, brackets and commas end a name even without blanks around it, and each mention is
    // replaced, not just the first.
    row("every mention, without blanks and in calls", c_ratio, expression)
        << c_pressure << staticPressure << "Pressure*2+max(Pressure,1)"
        << "Static Pressure*2+max(Static Pressure,1)";
    // Names may hold blanks, so a match has to cover the whole name: "Pressure Ratio" and
    // "Pressure2" are read as names of their own and not as "Pressure" followed by something else.
    row("a look-alike in an expression", c_ratio, expression)
        << c_pressure << staticPressure << "Pressure Ratio * 2 + Pressure2" << "Pressure Ratio * 2 + Pressure2";
    row("a name with blanks in an expression", c_ratio, expression)
        << "/SCALAR VARIABLE:Wall Heat Flux" << "/SCALAR VARIABLE:Heat Flux"
        << "2 * Wall Heat Flux + Wall Heat Flux Max" << "2 * Heat Flux + Wall Heat Flux Max";
    // The suffix _x picks a component of the vector and is not part of its name, so it is kept
    // behind the new one.
    row("a component suffix", c_ratio, expression) << "/VECTOR VARIABLE:Velocity" << "/VECTOR VARIABLE:Flow"
                                                   << "Velocity_x / 2" << "Flow_x / 2";
    // The same letter appears three times with different meanings. Only the K in the call is the
    // variable; the one after @ is a location and the one in square brackets a unit.
    row("units and locations are no variables", c_ratio, expression)
        << "/SCALAR VARIABLE:K" << "/SCALAR VARIABLE:Kelvin" << "ave(K)@K * 2 [K]" << "ave(Kelvin)@K * 2 [K]";
    // In this library object the parameters have names of their own choice and their values are
    // expressions, so the rules for expressions apply without the parameter being called
    // "Expression".
    row("a named expression of the library", expressions, "Mean Temperature")
        << "/SCALAR VARIABLE:Temperature" << "/SCALAR VARIABLE:Air Temperature" << "(Temperature + 273.15 [K]) / 2"
        << "(Air Temperature + 273.15 [K]) / 2";
    row("a look-alike in a named expression", expressions, "Temperature 2")
        << "/SCALAR VARIABLE:Temperature" << "/SCALAR VARIABLE:Air Temperature" << "Temperature 2 * 2"
        << "Temperature 2 * 2";
    row("a non-ASCII name in an expression", c_ratio, expression)
        << "/SCALAR VARIABLE:Größe" << "/SCALAR VARIABLE:Maß" << "Größe^2" << "Maß^2";
    row("an empty expression", c_ratio, expression) << c_pressure << staticPressure << "" << "";

    // The new name cannot be written where the syntax would read it apart.
    const QString withOperator = QStringLiteral("/SCALAR VARIABLE:Pressure|static");
    // Written into the expression, "Pressure|static" would be read as two operands. The rewriter
    // gives no value in that case, which the test shows as c_stops.
    row("an expression, to a name that holds an operator", c_ratio, expression)
        << c_pressure << withOperator << "Pressure / 101325" << c_stops;
    // A new name that is unfit for expressions does no harm where the old name is not mentioned,
    // so the value is returned unchanged and the rename may go on.
    row("an expression without the name, to a name that holds an operator", c_ratio, expression)
        << c_pressure << withOperator << "Pressure Ratio / 2" << "Pressure Ratio / 2";
    // Here the whole value is one name and has no syntax to upset, so the same new name is
    // accepted.
    row("a Variable, to a name that holds an operator", c_contour, variable)
        << c_pressure << withOperator << "Pressure" << "Pressure|static";
    // What counts as unfit depends on the parameter: a comma would split an entry of the overlay
    // list, and a colon a field of the local ranges, while the list takes a colon without trouble.
    row("overlay variables, to a name that holds a comma", c_contour, overlay)
        << c_pressure << "/SCALAR VARIABLE:Pressure, static" << "Temperature, Pressure" << c_stops;
    row("local ranges, to a name that holds a colon", isosurface, ranges)
        << "/SCALAR VARIABLE:Enthalpy" << "/SCALAR VARIABLE:h:specific" << "Enthalpy:Hybrid:2000:90000" << c_stops;
    row("overlay variables, to a name that holds a colon", c_contour, overlay)
        << "/SCALAR VARIABLE:Enthalpy" << "/SCALAR VARIABLE:h:specific" << "Enthalpy" << "h:specific";
}

void tst_DemoRename::renamedValue()
{
    QFETCH(QString, holder);
    QFETCH(QString, parameter);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Derived from the old path: "/SCALAR VARIABLE:Pressure" and "/USER SCALAR VARIABLE:Pressure
    // Ratio" contain the text, "/CONTOUR:Pressure" does not. The rewriter is told this as a
    // separate argument.
    const bool variable = before.contains(QLatin1String(" VARIABLE:"));
    const DemoReferenceRewriter references(pathOf(before), pathOf(after), variable);
    // An absent result means that the rename has to stop, which is different from a result that is
    // an empty string. The marker text keeps the two apart in the comparison.
    QCOMPARE(references.renamedValue(pathOf(holder), parameter, value).value_or(c_stops), expected);
}

// The user renames the frame that Hub's axis names, then edits only Hub's
// origin: its axis still names the frame, under its new name.
void tst_DemoRename::renamedFrameStaysTheAxisFrameThroughAnApply()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    // The tests type into widgets, and key presses depend on focus, which needs an active window.
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(c_hub);
    // Values that only look like the frame's axis stay as they are.
    f.engine->sendKSL("COORDINATE FRAME:Frame 10\n  Axis = Frame 10_Y\nEND\n"
                      "COORDINATE FRAME:My Frame 1\n  Axis = My Frame 1_X\nEND\n");
    // Waiting for the later of the two frames is enough, as both are sent in one piece.
    f.waitFor("/COORDINATE FRAME:My Frame 1");
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame 1_X"));

    f.renameInPlace(c_frame, QStringLiteral("Frame B"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame B_X"));
    QCOMPARE(f.cached("/COORDINATE FRAME:Frame 10", "Axis"), QStringLiteral("Frame 10_Y"));
    QCOMPARE(f.cached("/COORDINATE FRAME:My Frame 1", "Axis"), QStringLiteral("My Frame 1_X"));
    // The renamed frame's own Axis names a global axis and must not be taken for a reference to
    // itself.
    QCOMPARE(f.cached("/COORDINATE FRAME:Frame B", "Axis"), QStringLiteral("Z"));
    QTreeWidgetItem* hub = f.tree()->itemForPath(c_hub);
    hub->setExpanded(true);
    QTRY_VERIFY(hub->childCount() > 0);
    // Collects the values of every row called Axis, so the comparison fails when the row is
    // missing or appears twice as well as when it still shows the old name.
    QStringList axisRow;
    for (int i = 0; i < hub->childCount(); ++i) {
        if (hub->child(i)->text(0) == QLatin1String("Axis"))
            axisRow << hub->child(i)->text(1);
    }
    QCOMPARE(axisRow, QStringList{"Frame B_X"});

    // Opened only after the rename, the editor has to find the new frame name and split "Frame
    // B_X" into its two combo boxes.
    f.click(c_hub);
    if (QTest::currentTestFailed())
        return;
    ParamPanel* panel = f.window.objectParams()->panel();
    auto* axis = panel->findChild<AxisSelectorParamWgt*>(QStringLiteral("Axis"));
    QVERIFY(axis);
    QCOMPARE(axis->findChild<QComboBox*>(QStringLiteral("Frame Combo"))->currentText(), QStringLiteral("Frame B"));
    QCOMPARE(axis->findChild<QComboBox*>(QStringLiteral("Axis Combo"))->currentText(), QStringLiteral("X"));

    auto* x = panel->findChild<Float3ParamWgt*>(QStringLiteral("Origin"))->findChild<QLineEdit*>("X Editor");
    QVERIFY(x);
    QTest::mouseClick(x, Qt::LeftButton);
    // Selects the old number first, so that 0.5 replaces it.
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, QStringLiteral("0.5"));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    // Only X was edited; the other two components must come back as they were, each with its unit.
    QTRY_COMPARE(f.cached(c_hub, "Origin"), QStringLiteral("0.5 [m], 0 [m], 1.5 [m]"));
    QTRY_VERIFY(f.engine->isIdle());
    // This is the point of the test: an editor that had kept the old axis would have written
    // "Frame 1_X" back with the apply, naming a frame that is gone.
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame B_X"));
}

// A value that names the renamed object's path, or a path below it, names the
// new path; one that names a path that only starts alike stays.
void tst_DemoRename::valuesNamingTheRenamedPathFollowIt()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString& contour = c_contour;
    f.waitFor(contour);
    // Two contours are added for the cases the model lacks: one refers to an object below the
    // vector, the other to "Velocity 2", whose path merely starts with the same letters.
    f.engine->sendKSL("CONTOUR:Below\n  Locations = /VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u\nEND\n"
                      "CONTOUR:Alike\n  Locations = /VECTOR VARIABLE:Velocity 2\nEND\n");
    f.waitFor("/CONTOUR:Alike");
    QCOMPARE(f.cached(contour, "Locations"), QStringLiteral("/VECTOR VARIABLE:Velocity"));

    f.renameInPlace(QStringLiteral("/VECTOR VARIABLE:Velocity"), QStringLiteral("Flow"));
    if (QTest::currentTestFailed())
        return;
    // The child keeps its own name "Velocity u", although it contains the old name of its parent;
    // only the parent's part of the path changes.
    QCOMPARE(f.cached(contour, "Locations"), QStringLiteral("/VECTOR VARIABLE:Flow"));
    QCOMPARE(f.cached("/CONTOUR:Below", "Locations"),
             QStringLiteral("/VECTOR VARIABLE:Flow/SCALAR VARIABLE:Velocity u"));
    QCOMPARE(f.cached("/CONTOUR:Alike", "Locations"), QStringLiteral("/VECTOR VARIABLE:Velocity 2"));
    // The renamed vector still has its own values, so the rename has carried them over and not
    // just created an empty object.
    QCOMPARE(f.cached("/VECTOR VARIABLE:Flow", "Profile"), QStringLiteral("1, 1, 1, 0.5, 0.5, 0"));
}

// Renamed variables take along the values that name them: a contour's
// Variable and its editor, overlay variables, local ranges, expressions and
// the library's named expressions; look-alikes stay.
void tst_DemoRename::valuesNamingARenamedVariableFollowIt()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(c_contour);
    const QString isosurface = c_contour + QStringLiteral("/ISOSURFACE:Wall Surface");
    const QString expressions = QStringLiteral("/LIBRARY/HXL/EXPRESSIONS");
    const QString momentum = QStringLiteral("/USER VECTOR VARIABLE:Momentum");
    // Local ranges are an internal parameter.
    const auto ranges = [&] { return f.engine->getObjectParamValueByPath(isosurface, "Local Variable Ranges"); };
    const QString otherRanges = QStringLiteral("Pressure Ratio:Conservative:0.9:1.1,Enthalpy:Hybrid:2000:90000,");
    // Confirms the starting point. otherRanges holds the first two entries, which no rename below
    // may change, and "Pressure Ratio" among them is a look-alike for the first rename.
    QCOMPARE(ranges(), otherRanges + "Wall Heat Flux:Hybrid:50:250");

    // The four renames build on one another in the same model, so each has to work on values that
    // earlier ones have already rewritten.
    f.renameInPlace(c_pressure, QStringLiteral("Static Pressure"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(c_contour, "Variable"), QStringLiteral("Static Pressure"));
    QCOMPARE(f.cached(c_ratio, "Expression"), QStringLiteral("Static Pressure / 101325"));
    // Opens the contour's editor to see that the new name also reaches the combo box and is
    // selected there.
    f.click(c_contour);
    if (QTest::currentTestFailed())
        return;
    auto* variable = f.window.objectParams()->panel()->findChild<VariableParamWgt*>(QStringLiteral("Variable"));
    QVERIFY(variable);
    QCOMPARE(variable->findChild<QComboBox*>(QStringLiteral("Variable Combo"))->currentText(),
             QStringLiteral("Static Pressure"));

    f.renameInPlace(QStringLiteral("/VECTOR VARIABLE:Velocity"), QStringLiteral("Flow Velocity"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(momentum, "Expression"), QStringLiteral("1.2 * Flow Velocity"));

    f.renameInPlace(QStringLiteral("/SCALAR VARIABLE:Temperature"), QStringLiteral("Air Temperature"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(c_contour, "Overlay Variables"), QStringLiteral("Air Temperature"));
    QCOMPARE(f.cached(expressions, "Mean Temperature"), QStringLiteral("(Air Temperature + 273.15 [K]) / 2"));

    f.renameInPlace(QStringLiteral("/SCALAR VARIABLE:Wall Heat Flux"), QStringLiteral("Heat Flux"));
    if (QTest::currentTestFailed())
        return;
    // The last entry has its new name, and the two before it are the same after all four renames.
    QCOMPARE(ranges(), otherRanges + "Heat Flux:Hybrid:50:250");
    QCOMPARE(f.cached(isosurface, "Colour Variable"), QStringLiteral("Enthalpy"));
    QCOMPARE(f.cached(expressions, "p0"), QStringLiteral("101325 [Pa]"));
}

// A new name that an expression naming the variable could not hold: the user
// is told which object holds it, and the engine is sent nothing.
void tst_DemoRename::renameStopsAtAValueItCannotRewrite()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(c_contour);
    QLineEdit* name = nullptr;
    // Types the name without confirming it. renameInPlace would not do here, as it waits for a new
    // row that must not appear.
    f.typeNewName(c_pressure, QStringLiteral("Pressure|static"), name);
    if (QTest::currentTestFailed())
        return;
    // Starts counting just before the name is confirmed, so setup commands do not blur the check
    // that nothing is sent.
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    QString boxText;
    // Set up before Return is pressed: a modal box runs its own event loop, and without something
    // to close it the key press might not return.
    ModalAnswerer answerer(QString(), [&boxText](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxText = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    // The message has to name the object whose expression stands in the way, so that the user can
    // find it.
    QVERIFY2(boxText.contains(c_ratio), qPrintable(boxText));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->doesObjectExist(c_pressure));
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE:Pressure|static")));
    // The contour's Variable could have taken the new name, yet it stays too: one value that
    // cannot be rewritten stops the whole rename before any part of it is sent.
    QCOMPARE(f.cached(c_contour, "Variable"), QStringLiteral("Pressure"));
    QCOMPARE(f.cached(c_ratio, "Expression"), QStringLiteral("Pressure / 101325"));
}

// An object renamed to its type's name would become that type's singleton:
// the user is told so, and nothing is sent. Other objects rename as before.
void tst_DemoRename::noObjectTakesItsTypesName()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(c_pressure);
    const DemoObjectRenamer renamer(f.engine, f.tree()->model());
    // An empty command text means the name was refused. Blanks around the name do not get past the
    // check, but letter case counts, so "Scalar Variable" is an ordinary name.
    QCOMPARE(renamer.renameCommand(pathOf(c_pressure), QStringLiteral("SCALAR VARIABLE")).text, QString());
    QCOMPARE(renamer.renameCommand(pathOf(c_pressure), QStringLiteral(" SCALAR VARIABLE ")).text, QString());
    QVERIFY(!renamer.renameCommand(pathOf(c_pressure), QStringLiteral("Scalar Variable")).text.isEmpty());

    QLineEdit* name = nullptr;
    // The same refusal once more through the tree, this time with the box that the user sees.
    f.typeNewName(c_pressure, QStringLiteral("SCALAR VARIABLE"), name);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    QString boxText;
    ModalAnswerer answerer(QStringLiteral("type name box"), [&boxText](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxText = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(boxText.contains(QLatin1String("'SCALAR VARIABLE'")), qPrintable(boxText));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->doesObjectExist(c_pressure));
    // The path without a name would be the type's singleton; it must not have come into being.
    QVERIFY(!f.engine->doesObjectExist(QStringLiteral("/SCALAR VARIABLE")));
}

// The renamer's copy names the old and the new path in one list: a new name
// holding its "," or a control character is refused with a box that names
// it, and nothing is sent.
void tst_DemoRename::renameRefusesANameItsCommandCannotCarry()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(c_pressure);
    DemoObjectRenamer renamer(f.engine, f.tree()->model());
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    // The first pair spells out its type so that the others can be plain braces. The tab is
    // expected by code point and name, and so is U+2028, which would otherwise be invisible in the
    // message.
    for (const auto& [name, reason] : {std::pair<QString, QString>{"Pressure, Copy", "holds \",\""},
                                       {"Pressure,Copy", "holds \",\""},
                                       {"Pressure\tCopy", "U+0009 (tab)"},
                                       {"Pressure" + QString(QChar(0x2028)) + "Copy", "U+2028 (line separator)"}}) {
        // Each name gets a fresh answerer, so answered() and text() belong to this round and not
        // to an earlier box.
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        // Called directly and not through the name editor, where a Tab key would not simply become
        // part of the text.
        renamer.rename(pathOf(c_pressure), name);
        QVERIFY2(box.answered(), qPrintable(name));
        QVERIFY2(box.text().startsWith("The path of the renamed object") && box.text().contains(reason),
                 qPrintable(box.text()));
    }
    QTRY_VERIFY(f.engine->isIdle());
    // Counts over all the names tried, so one command sent in any round fails the test.
    QCOMPARE(sent.count(), 0);
    QVERIFY(f.engine->doesObjectExist(c_pressure));
}

// F2 pressed again while the name is being edited: the editor stays as it
// is, with the typed text, and the application's handler of Qt's messages
// reports nothing; the edit then ends as any other.
void tst_DemoRename::secondF2LeavesTheEditorAsItIs()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    f.waitFor(chart);
    QLineEdit* name = nullptr;
    f.typeNewName(chart, QStringLiteral("Pressure Chart"), name);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    {
        // The block limits capture and message handler to the two key presses. The handler is
        // destroyed before the capture, so whatever it reports while it is installed is still
        // caught.
        CerrCapture reports;
        const zel::ScopedQtMsgHandler handler(zel::QtMessageFilter::applicationHandler);
        QTest::keyClick(name, Qt::Key_F2);
        // Goes to whichever widget has the focus after the first press, as a real key would, in
        // case the focus has moved away from the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // Lets queued events run while the capture is still in place, so that a late message is
        // not missed.
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdString(reports.text()), QString());
    }
    // The pointer is compared, not just the text: a closed editor replaced by a new one would not
    // pass.
    QCOMPARE(f.tree()->view()->findChild<QLineEdit*>(), name);
    QVERIFY(name->isVisible());
    QVERIFY(name->hasFocus());
    QCOMPARE(name->text(), QStringLiteral("Pressure Chart"));
    QCOMPARE(sent.count(), 0);

    // The edit must still be usable after the extra presses: Return completes the rename with the
    // text typed before them.
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(f.tree()->view()->find(QStringLiteral("/CHART:Pressure Chart"), false));
    QTRY_VERIFY(!f.tree()->view()->find(chart, false));
    QTRY_VERIFY(f.engine->isIdle());
}

void tst_DemoRename::renameKeepsTheObjectWhole_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("held"); // lines of the object's record that show what must be kept
    // Record lines begin with "." for the object itself and "./" for a descendant. As the object's
    // own name does not occur in them, records from before and after a rename can be compared
    // directly.
    QTest::newRow("a variable with internal ranges")
        << "/SCALAR VARIABLE:Enthalpy" << "Specific Enthalpy"
        << QStringList{".|VarMax=SI;400000", ".|HybridMin=SI;1000", ".|HybridMax=SI;350000"};
    QTest::newRow("a contour with an isosurface")
        << c_contour << "Pressure Map"
        << QStringList{"./ISOSURFACE:Wall Surface|Local Variable Ranges=SI;Pressure Ratio:Conservative:0.9:1.1,"
                       "Enthalpy:Hybrid:2000:90000,Wall Heat Flux:Hybrid:50:250",
                       "./ISOSURFACE:Wall Surface|Value List=NX;", ".|Max=SX;101325"};
}

// Renamed in place, the object is the same in the engine's record, parameter
// by parameter, internal ones and those not set included, its descendants
// too; renamed back, the engine's whole tree is as it was.
void tst_DemoRename::renameKeepsTheObjectWhole()
{
    QFETCH(QString, path);
    QFETCH(QString, newName);
    QFETCH(QStringList, held);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.waitFor(path);
    // Both records are taken before anything is renamed: the whole tree for the comparison at the
    // end, the object alone for the one after the first rename.
    const QStringList tree = f.record(QStringLiteral("/"));
    const QStringList object = f.record(path);
    // Makes sure that the parameters at stake are there to begin with. Otherwise the later
    // comparison could succeed because they were missing on both sides.
    for (const QString& line : held)
        QVERIFY2(object.contains(line), qPrintable(line + " not in\n" + object.join('\n')));

    f.renameInPlace(path, newName);
    if (QTest::currentTestFailed())
        return;
    const QString renamed = path.left(path.lastIndexOf(QLatin1Char(':')) + 1) + newName;
    QCOMPARE(f.record(renamed), object);
    // The old path must be gone altogether, with no copy left beside the renamed object.
    QCOMPARE(f.record(path), QStringList());

    // Takes the old name from the path, the text after its last colon, and renames back to it.
    f.renameInPlace(renamed, path.mid(path.lastIndexOf(QLatin1Char(':')) + 1));
    if (QTest::currentTestFailed())
        return;
    // Covers the rest of the model too: references rewritten by the first rename have to return to
    // their old text, and objects and parameters have to stand in the same order.
    QCOMPARE(f.record(QStringLiteral("/")), tree);
}

// Unlike tests that only handle text, these show real windows and send them mouse and key events,
// so they use the main function for GUI tests.
ZEL_TEST_MAIN(tst_DemoRename)
#include "tst_DemoRename.moc"
