// A rename in the demo's tree against the stand-in engine: the values that
// name the renamed object follow it, and nothing else changes.
#include "ChildRun.h"
#include "DemoEngineWindow.h"
#include "TestMain.h"

#include "DemoObjectRenamer.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/Float3ParamWgt.h>
#include <zel/KSLObjectTree.h>
#include <zel/ParamPanel.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString c_frame = QStringLiteral("/COORDINATE FRAME:Frame 1");
const QString c_hub = QStringLiteral("/COORDINATE FRAME:Hub");

// The demo's window over a stand-in engine running the demo's model.
struct DemoFixture : DemoEngineWindow
{
    ObjectTreeView* tree() const { return window.objectTree(); }

    // Clicks the object's row, which opens its editor.
    void click(const QString& path)
    {
        QTreeWidgetItem* item = tree()->itemForPath(path);
        QVERIFY(item);
        tree()->view()->scrollToItem(item);
        QTest::mouseClick(tree()->view()->viewport(), Qt::LeftButton, {},
                          tree()->view()->visualItemRect(item).center());
        QTRY_VERIFY(editing(path));
    }

    // Renames the object in place with F2, as a user would.
    void renameInPlace(const QString& path, const QString& newName)
    {
        click(path);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(tree()->view(), Qt::Key_F2);
        QLineEdit* name = nullptr;
        QTRY_VERIFY((name = tree()->view()->findChild<QLineEdit*>()) && name->isVisible() && name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, newName);
        QTest::keyClick(name, Qt::Key_Return);
        QString renamed = path;
        renamed.replace(path.lastIndexOf(QLatin1Char(':')) + 1, path.size(), newName);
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

    QString cached(const QString& path, const QString& parameter) const
    {
        return engine->getObjectParamsByPath(path, EngineInterface::Cache)[parameter];
    }
};

zel::KSLPath pathOf(const QString& text)
{
    return zel::KSLPath(text.toStdString());
}

} // namespace

class tst_DemoRename : public QObject
{
    Q_OBJECT

private slots:
    void renamedValue_data();
    void renamedValue();
    void renamedFrameStaysTheAxisFrameThroughAnApply();
    void valuesNamingTheRenamedPathFollowIt();
};

void tst_DemoRename::renamedValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    const QString frameB = QStringLiteral("/COORDINATE FRAME:Frame B");
    QTest::newRow("axis of the frame") << c_frame << frameB << "Frame 1_X" << "Frame B_X";
    QTest::newRow("any axis letter") << c_frame << frameB << "Frame 1_Z" << "Frame B_Z";
    QTest::newRow("lower-case axis letter") << c_frame << frameB << "Frame 1_y" << "Frame B_y";
    QTest::newRow("global axis") << c_frame << frameB << "Z" << "Z";
    QTest::newRow("no frame") << c_frame << frameB << " " << " ";
    QTest::newRow("name alone") << c_frame << frameB << "Frame 1" << "Frame 1";
    QTest::newRow("longer name before") << c_frame << frameB << "My Frame 1_X" << "My Frame 1_X";
    QTest::newRow("longer name after") << c_frame << frameB << "Frame 10_X" << "Frame 10_X";
    QTest::newRow("not an axis letter") << c_frame << frameB << "Frame 1_W" << "Frame 1_W";
    QTest::newRow("two letters") << c_frame << frameB << "Frame 1_XY" << "Frame 1_XY";
    QTest::newRow("other letter case of the name") << c_frame << frameB << "frame 1_X" << "frame 1_X";
    QTest::newRow("name with an axis, but not a frame")
        << "/PLANE:Frame 1" << "/PLANE:Frame B" << "Frame 1_X" << "Frame 1_X";

    const QString frameCase = QStringLiteral("/CASE:Frame 1");
    const QString caseB = QStringLiteral("/CASE:Frame B");
    QTest::newRow("the path") << frameCase << caseB << frameCase << caseB;
    QTest::newRow("a path below it") << frameCase << caseB << "/CASE:Frame 1/PLANE:Cut" << "/CASE:Frame B/PLANE:Cut";
    QTest::newRow("a path two levels below")
        << frameCase << caseB << "/CASE:Frame 1/PLANE:Cut/POINT:P" << "/CASE:Frame B/PLANE:Cut/POINT:P";
    QTest::newRow("a longer name") << frameCase << caseB << "/CASE:Frame 1 copy" << "/CASE:Frame 1 copy";
    QTest::newRow("a longer name with a path below")
        << frameCase << caseB << "/CASE:Frame 10/PLANE:Cut" << "/CASE:Frame 10/PLANE:Cut";
    QTest::newRow("the path inside a longer text")
        << frameCase << caseB << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame 1";
    QTest::newRow("the path in a list") << frameCase << caseB << "/CASE:Frame 1, /CASE:Other"
                                        << "/CASE:Frame 1, /CASE:Other";
    QTest::newRow("the parent's path") << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame B" << "/A:x" << "/A:x";
    QTest::newRow("a nested path") << "/A:x/CASE:Frame 1" << "/A:x/CASE:Frame B" << "/A:x/CASE:Frame 1/P:p"
                                   << "/A:x/CASE:Frame B/P:p";
    QTest::newRow("the name without its type") << frameCase << caseB << "Frame 1" << "Frame 1";
    QTest::newRow("empty value") << frameCase << caseB << "" << "";
    QTest::newRow("non-ASCII name") << "/CASE:Größe 1" << "/CASE:Größe 2" << "/CASE:Größe 1/P:p"
                                    << "/CASE:Größe 2/P:p";
}

void tst_DemoRename::renamedValue()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(DemoObjectRenamer::renamedValue(value, pathOf(before), pathOf(after)), expected);
}

// The user renames the frame that Hub's axis names, then edits only Hub's
// origin: its axis still names the frame, under its new name.
void tst_DemoRename::renamedFrameStaysTheAxisFrameThroughAnApply()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.waitFor(c_hub);
    // Values that only look like the frame's axis stay as they are.
    f.engine->sendKSL("COORDINATE FRAME:Frame 10\n  Axis = Frame 10_Y\nEND\n"
                      "COORDINATE FRAME:My Frame 1\n  Axis = My Frame 1_X\nEND\n");
    f.waitFor("/COORDINATE FRAME:My Frame 1");
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame 1_X"));

    f.renameInPlace(c_frame, QStringLiteral("Frame B"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame B_X"));
    QCOMPARE(f.cached("/COORDINATE FRAME:Frame 10", "Axis"), QStringLiteral("Frame 10_Y"));
    QCOMPARE(f.cached("/COORDINATE FRAME:My Frame 1", "Axis"), QStringLiteral("My Frame 1_X"));
    QCOMPARE(f.cached("/COORDINATE FRAME:Frame B", "Axis"), QStringLiteral("Z"));
    QTreeWidgetItem* hub = f.tree()->itemForPath(c_hub);
    hub->setExpanded(true);
    QTRY_VERIFY(hub->childCount() > 0);
    QStringList axisRow;
    for (int i = 0; i < hub->childCount(); ++i) {
        if (hub->child(i)->text(0) == QLatin1String("Axis"))
            axisRow << hub->child(i)->text(1);
    }
    QCOMPARE(axisRow, QStringList{"Frame B_X"});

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
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, QStringLiteral("0.5"));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(f.cached(c_hub, "Origin"), QStringLiteral("0.5 [m], 0 [m], 1.5 [m]"));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.cached(c_hub, "Axis"), QStringLiteral("Frame B_X"));
}

// A value that names the renamed object's path, or a path below it, names the
// new path; one that names a path that only starts alike stays.
void tst_DemoRename::valuesNamingTheRenamedPathFollowIt()
{
    ZEL_RUN_IN_CHILD();
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    const QString contour = QStringLiteral("/CONTOUR:Pressure Contour");
    f.waitFor(contour);
    f.engine->sendKSL("CONTOUR:Below\n  Locations = /VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u\nEND\n"
                      "CONTOUR:Alike\n  Locations = /VECTOR VARIABLE:Velocity 2\nEND\n");
    f.waitFor("/CONTOUR:Alike");
    QCOMPARE(f.cached(contour, "Locations"), QStringLiteral("/VECTOR VARIABLE:Velocity"));

    f.renameInPlace(QStringLiteral("/VECTOR VARIABLE:Velocity"), QStringLiteral("Flow"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.cached(contour, "Locations"), QStringLiteral("/VECTOR VARIABLE:Flow"));
    QCOMPARE(f.cached("/CONTOUR:Below", "Locations"),
             QStringLiteral("/VECTOR VARIABLE:Flow/SCALAR VARIABLE:Velocity u"));
    QCOMPARE(f.cached("/CONTOUR:Alike", "Locations"), QStringLiteral("/VECTOR VARIABLE:Velocity 2"));
    QCOMPARE(f.cached("/VECTOR VARIABLE:Flow", "Profile"), QStringLiteral("1, 1, 1, 0.5, 0.5, 0"));
}

ZEL_TEST_MAIN(tst_DemoRename)
#include "tst_DemoRename.moc"
