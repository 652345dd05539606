/*
 * Sends unit settings as command text to a running engine and checks what the units service makes
 * of them once they have come back. Each round has the same order: send the commands, wait for the
 * object lists to update, let the service re-read its settings, then query it. The second round
 * changes a single setting and relies on the state left by the first.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/GuiUnitSystemHandler.h>
#include <zel/IsUpdateUnitsToPreferred.h>

#include <QSignalSpy>
#include <QtTest>

using zel::GuiUnitSystemHandler;

// The model's unit settings travel as commands to the engine and come back
// through the object cache, as in the application.
class tst_UnitSettingsFromEngine : public QObject
{
    Q_OBJECT

private slots:
    void settingsFromTheEngine();
};

void tst_UnitSettingsFromEngine::settingsFromTheEngine()
{
    // Declared before the fixture, which needs the port of the started engine. Destruction runs in
    // reverse, so the fixture goes before the engine does.
    EngineProcess engine;
    QVERIFY2(engine.start(), qPrintable(engine.errorText()));
    EngineInterfaceFixture f(engine.port());
    // Has to be listening before the first command is sent, or that update could be missed. The
    // count is never reset, so the second round waits for 2.
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    GuiUnitSystemHandler& service = GuiUnitSystemHandler::instance();

    f.engine->sendKSL(QStringLiteral("UNIT SYSTEM:\n"
                                     "  Preferred Units System = US Customary\n"
                                     "  Update Units to Preferred = true\n"
                                     "END\n"
                                     "DATA READER:\n"
                                     "  File Time Units = min\n"
                                     "END\n"
                                     "VARIABLE:T\n"
                                     "  Base Units = K\n"
                                     "  Quantity Type = Temperature\n"
                                     "END\n"));
    QTRY_COMPARE(updates.count(), 1);
    // The service is asked only after this call, which follows the wait because the new settings
    // must have arrived first.
    service.updateUnitsSettings();

    QCOMPARE(service.getCurrentSystem(), QStringLiteral("US Customary"));
    QCOMPARE(service.getPreferredUnitFor("Temperature"), QStringLiteral("F"));
    // The time part follows the data reader's file time units, min, while the length stays in m.
    QCOMPARE(service.getBaseUnitsFromQuantity("Velocity"), QStringLiteral("m min^-1"));
    QCOMPARE(service.getBaseUnitsForVariable("T"), QStringLiteral("K"));
    QVERIFY(isUpdateUnitsToPreferred());
    QString text;
    // 37 * 1.8 + 32 = 98.6, in the F preferred for temperatures.
    service.convertValueToPreferredUnits("Temperature", "37 [C]", text, true);
    QCOMPARE(text, QStringLiteral("98.6 [F]"));

    // Updating switched off: values keep the units they were given.
    f.engine->sendKSL(QStringLiteral("UNIT SYSTEM:\n  Update Units to Preferred = off\nEND\n"));
    QTRY_COMPARE(updates.count(), 2);
    service.updateUnitsSettings();
    QVERIFY(!isUpdateUnitsToPreferred());
    service.convertValueToPreferredUnits("Temperature", "37 [C]", text, true);
    // The text still held "98.6 [F]" from the first round, so this also shows that the call wrote
    // its result.
    QCOMPARE(text, QStringLiteral("37 [C]"));
    QCOMPARE(service.getCurrentSystem(), QStringLiteral("US Customary"));
}

ZEL_TEST_MAIN(tst_UnitSettingsFromEngine)
#include "tst_UnitSettingsFromEngine.moc"
