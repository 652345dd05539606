#include "TestMain.h"
#include "DemoEngineWindow.h"

// The demo's colouring object against the stand-in engine with the demo's
// model: its editor holds the variable range group and the colour row, and
// the group follows the variable the user chooses.
#include "DemoConfigStore.h"
#include "DemoMainWindow.h"
#include "EngineProcess.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"

#include <zel/ColourParamWgt.h>
#include <zel/ComboParamWgt.h>
#include <zel/InternalParamWgt.h>
#include <zel/KSLObjectEditor.h>
#include <zel/ParamPanel.h>
#include <zel/RadioButtonParamWgt.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ValueListParamWgt.h>
#include <zel/VariableParamWgt.h>
#include <zel/VariableParamWgtGroup.h>
#include <zel/ZELProtocol.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

const QString c_surface = QStringLiteral("/CONTOUR:Pressure Contour/ISOSURFACE:Wall Surface");

struct DemoFixture : DemoEngineWindow
{
    DemoFixture()
        : DemoEngineWindow(scenarioArguments())
    {
    }
};

QString shown(const QWidget* group, const char* row)
{
    return group->findChild<InternalParamWgt*>(QLatin1String(row))->shownText();
}

} // namespace

class tst_DemoColouring : public QObject
{
    Q_OBJECT

private slots:
    void rangeGroupFollowsTheVariable();
};

void tst_DemoColouring::rangeGroupFollowsTheVariable()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(c_surface));
    ObjectParamsView* params = f.window.objectParams();
    auto* group = params->panel()->findChild<VariableParamWgtGroup*>();
    auto* colour = params->panel()->findChild<ColourParamWgt*>(QStringLiteral("Colour"));
    QVERIFY(group && colour);
    auto* boundary = group->findChild<RadioButtonParamWgt*>(QStringLiteral("Colour Variable Boundary Values"));
    auto* range = group->findChild<ComboParamWgt*>(QStringLiteral("Colour Range"));
    auto* valueList = group->findChild<ValueListParamWgt*>(QStringLiteral("Value List"));
    QVERIFY(boundary && range && valueList);

    // The engine's hybrid range of the enthalpy, in its user units.
    QCOMPARE(group->getVariable(), QStringLiteral("Enthalpy"));
    QTRY_COMPARE(shown(group, "Min Display"), QStringLiteral("1 [kJ kg^-1]"));
    QCOMPARE(shown(group, "Max Display"), QStringLiteral("350 [kJ kg^-1]"));
    QCOMPARE(range->getValue(), QStringLiteral("Global"));
    QVERIFY(boundary->isEnabled());

    // Its values only on boundaries: "Hybrid" is forced, the units follow.
    group->setVariable(QStringLiteral("Wall Heat Flux"));
    QCOMPARE(shown(group, "Min Display"), QStringLiteral("20 [W m^-2]"));
    QVERIFY(!boundary->isEnabled());
    QCOMPARE(valueList->quantityType(), QStringLiteral("__DYNAMIC__W m^-2"));

    // A user variable: only local ranges, those the engine keeps for this object.
    group->setVariable(QStringLiteral("Pressure Ratio"));
    QCOMPARE(range->getValue(), QStringLiteral("Local"));
    QCOMPARE(boundary->getValue(), QStringLiteral("Conservative"));
    QCOMPARE(valueList->quantityType(), QStringLiteral("Dimensionless"));
    QCOMPARE(shown(group, "Min Display"), QStringLiteral("0.9"));
    QCOMPARE(shown(group, "Max Display"), QStringLiteral("1.1"));
    QVERIFY(group->getState().contains(QStringLiteral("Colour Variable = Pressure Ratio\n")));
    QVERIFY(group->getState().contains(QStringLiteral("Colour Range = Local\n")));

    // The swatch steps on from the engine's orange.
    QCOMPARE(colour->getValue(), QStringLiteral("1.0, 0.5, 0.0"));
    QTest::mouseClick(colour->getEditor(), Qt::LeftButton);
    QTest::mouseClick(colour->getEditor(), Qt::LeftButton);
    QCOMPARE(colour->getValue(), QStringLiteral("1.0, 1.0, 0.0"));
    QVERIFY(params->stateText().contains(QStringLiteral("Colour = 1.0, 1.0, 0.0\n")));
}

ZEL_TEST_MAIN(tst_DemoColouring)
#include "tst_DemoColouring.moc"
