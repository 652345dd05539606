/*
 * Runs the demo program to its end as a child process, with the engine's path passed in its
 * environment, and compares its whole standard output with a fixed list of lines.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "EngineProcess.h"

#include <QtTest>

// The demo in host mode: after its REDY the engine's scenario plays the
// project host, and the demo prints the host's traffic and tasks.
class tst_DemoHost : public QObject
{
    Q_OBJECT

private slots:
    void hostExchangeAfterReady();
};

void tst_DemoHost::hostExchangeAfterReady()
{
    const ChildRun demo =
        ChildRun::runProgram(QStringLiteral(ZEL_DEMO_EXE), {QStringLiteral("--host"), QStringLiteral("--quit-when-idle")},
                             {"ZEL_POSTENGINE_EXE=" + EngineProcess::executable(), "TARVO_NO_SPLASH=1"});
    // Checked before the comparison, so a child that hangs or dies fails with its own output as
    // the message.
    QVERIFY2(demo.finished && !demo.died(), demo.output().constData());
    // Order, count and spacing must all match exactly. Seven lines split into eight entries: the
    // last, empty one stands for the closing newline.
    QCOMPARE(QString::fromUtf8(demo.standardOutput).split(QLatin1Char('\n')),
             (QStringList{"host traffic: QX -> Tarvo:  Set window title: Demo project",
                          "host traffic: QX -> Tarvo:  Set file dialog default open directory: /tmp",
                          "host traffic: QX -> Tarvo:  Set preferences: Units=SI Left Button Function=Rotate",
                          "host traffic: QX -> Tarvo: Perform GUI Task New Session,Host session ",
                          "host traffic: QX -> Tarvo:  Save all files",
                          "host traffic: Tarvo -> QX:  Operation done!",
                          "host task: New session Host session",
                          ""}));
}

// The test creates no widgets itself, so a main without a GUI is enough.
ZEL_TEST_GUILESS_MAIN(tst_DemoHost)
#include "tst_DemoHost.moc"
