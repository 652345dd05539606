/*
 * Pins down how replies from the engine are read: which ones are host commands and how they split,
 * how four-letter codes are classified, and what text a crash is reported with. The functions
 * under test are called directly with literal strings, so no engine or socket is needed. The two
 * table-driven tests take their rows from the matching _data methods, while the status codes are
 * checked in one plain list.
 */
#include "TestMain.h"

#include "engine/EngineReply.h"

#include <QtTest>

using namespace zel::EngineReply;

class tst_EngineReply : public QObject
{
    Q_OBJECT

private slots:
    void splitsHostCommands_data();
    void splitsHostCommands();
    void classifiesStatusCodes();
    void composesCrashTexts_data();
    void composesCrashTexts();
};

void tst_EngineReply::splitsHostCommands_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("isCommand");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("arguments");

    // The code ends at the first comma after "GUI QX CMD,"; the rest is passed on unsplit, so
    // "a.res,,x" keeps its empty middle field.
    QTest::newRow("code and fields, empty field kept") << "GUI QX CMD,FILE,a.res,,x" << true << "FILE" << "a.res,,x";
    QTest::newRow("command alone") << "GUI QX CMD" << true << "" << "";
    QTest::newRow("code without arguments") << "GUI QX CMD,QUIT" << true << "QUIT" << "";
    // Gives the same kind of result as no comma at all: the arguments are empty either way.
    QTest::newRow("trailing empty field") << "GUI QX CMD,SAVE," << true << "SAVE" << "";
    QTest::newRow("non-ASCII title") << QString::fromUtf8("GUI QX CMD,WTTL,Größe") << true << "WTTL"
                                     << QString::fromUtf8("Größe");
    QTest::newRow("lock release is no command") << "RLLK" << false << "" << "";
    QTest::newRow("prefix must start the reply") << " GUI QX CMD,FILE" << false << "" << "";
}

void tst_EngineReply::splitsHostCommands()
{
    QFETCH(QString, reply);
    QFETCH(bool, isCommand);
    QFETCH(QString, code);
    QFETCH(QString, arguments);

    QCOMPARE(isHostCommand(reply.toStdString()), isCommand);
    // Parsing is tried only on replies that pass the prefix check; the other rows' code and
    // arguments stay unused.
    if (!isCommand)
        return;
    const HostCommand command = parseHostCommand(reply.toStdString());
    QCOMPARE(QString::fromStdString(command.code), code);
    QCOMPARE(QString::fromStdString(command.arguments), arguments);
}

void tst_EngineReply::classifiesStatusCodes()
{
    QCOMPARE(classifyTransmission("TROK"), Transmission::Received);
    QCOMPARE(classifyTransmission("RDYX"), Transmission::Exiting);
    QCOMPARE(classifyTransmission("RQLK"), Transmission::LockRequest);
    QCOMPARE(classifyTransmission("ENXD"), Transmission::Crash);
    QCOMPARE(classifyTransmission(""), Transmission::EndOfTransmission);
    QCOMPARE(classifyTransmission("ENOK"), Transmission::Unrecognised);
    QCOMPARE(classifyEngineStatus("ECMD"), EngineStatus::Busy);
    QCOMPARE(classifyEngineStatus("ENER"), EngineStatus::Failed);
    QCOMPARE(classifyEngineStatus("RLLK"), EngineStatus::LockReleased);
    // The two classifiers know different codes: TROK counts as Received for a transmission but is
    // unrecognised as an engine status.
    QCOMPARE(classifyEngineStatus("TROK"), EngineStatus::Unrecognised);
    QVERIFY(isProgressReport("Progress = 0.1,x|"));
    // The space before the equals sign is part of what is matched.
    QVERIFY(!isProgressReport("Progress= 0.1"));
    QCOMPARE(transmissionErrorText("XY"), std::string("Communications error: unrecognised transmission code \"XY\" "
                                                      "from engine."));
}

void tst_EngineReply::composesCrashTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("followUpCode");
    QTest::addColumn<QString>("expected");

    // The payload follows the heading, and the state line is added because ENXD came next; its "f"
    // is the last argument given to crashText().
    QTest::newRow("ENXX with state") << "ENXX" << "sig" << "ENXD"
                                     << "Unexpected engine termination:\nsig\nEngine state was written to f";
    QTest::newRow("ENXX followed by something else") << "ENXX" << "sig" << "TROK"
                                                     << "Unexpected engine termination:\nsig";
    QTest::newRow("lone ENXD") << "ENXD" << "f" << ""
                               << "Unreported engine termination.  Engine state was written to f";
    QTest::newRow("unknown code") << "ENZZ" << "p" << "" << "Unexpected engine termination with unknown code ENZZ:\np";
}

void tst_EngineReply::composesCrashTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, payload);
    QFETCH(QString, followUpCode);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(crashText(code.toStdString(), payload.toStdString(), followUpCode.toStdString(), "f")),
             expected);
}

ZEL_TEST_GUILESS_MAIN(tst_EngineReply)
#include "tst_EngineReply.moc"
