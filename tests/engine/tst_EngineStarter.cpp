#include "TestMain.h"

#include "ChildRun.h"

#include <zel/EngineProtocolInterface.h>
#include <zel/EngineStarter.h>
#include <zel/Socket.h>
#include <zel/SocketServer.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <memory>

class tst_EngineStarter : public QObject
{
    Q_OBJECT

private slots:
    void noStartFillsInDefaults();
    void startsEngineWithItsCommandLine();
    void unsetExecutableExits();
    void makeConnectionReachesEngine();
};

void tst_EngineStarter::noStartFillsInDefaults()
{
    zel::EngineStarter starter(7, std::string(), 0, true, 8);
    starter.startEngine();
    QCOMPARE(starter.host(), zel::Socket::localHostName());
    QCOMPARE(int(starter.port()), 25600);
    zel::EngineStarter copy = starter;
    QCOMPARE(copy.host(), starter.host());
}

void tst_EngineStarter::startsEngineWithItsCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("engine dir")));
    const QString script = dir.path() + QStringLiteral("/engine dir/fake engine");
    const QString output = dir.path() + QStringLiteral("/argv.txt");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n"
               "printf '%s\\n' \"$0\" \"$@\" > \"" + output.toUtf8() + ".tmp\"\n"
               "mv \"" + output.toUtf8() + ".tmp\" \"" + output.toUtf8() + "\"\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));

    qputenv("ZEL_POSTENGINE_EXE", script.toUtf8());
    zel::EngineStarter starter(0, "127.0.0.1", 4711, false, 7);
    starter.startEngine();
    qunsetenv("ZEL_POSTENGINE_EXE");

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), 10000);
    QFile result(output);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(result.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{script, "-g", "-p", "4711", "-v", "-vp", "0", "-externalport", "7"}));
}

void tst_EngineStarter::unsetExecutableExits()
{
    ZEL_VERIFY_CHILD_DIES(
        {
            qunsetenv("ZEL_POSTENGINE_EXE");
            zel::EngineStarter starter(0, "127.0.0.1", 0, false, 0);
            starter.startEngine();
        },
        "ZEL_POSTENGINE_EXE not set\n", 1);
}

void tst_EngineStarter::makeConnectionReachesEngine()
{
    zel::SocketServer engine;
    zel::EngineStarter starter(0, "127.0.0.1", engine.port(), true, 0);
    starter.startEngine();
    std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
    QVERIFY(link);
    zel::ZELProtocol engineSide(engine.accept(5000));
    link->sendQuit("XNOW", "");
    QVERIFY(engineSide.socket().hasData(5000));
    QCOMPARE(engineSide.receive(), (zel::ZELProtocol::Message{"XNOW", ""}));
    link.reset(); // the link closes its connection
    QVERIFY(engineSide.socket().hasData(5000));
    QCOMPARE(engineSide.receive(), zel::ZELProtocol::Message());
}

ZEL_TEST_GUILESS_MAIN(tst_EngineStarter)
#include "tst_EngineStarter.moc"
