#include "TestMain.h"

#include "ChildRun.h"
#include "EngineProcess.h"

#include <zel/EngineProtocolInterface.h>
#include <zel/EngineStarter.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/Error.h>
#include <zel/Socket.h>
#include <zel/SocketServer.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <memory>

#include <sys/wait.h>

class tst_EngineStarter : public QObject
{
    Q_OBJECT

private slots:
    void noStartFillsInDefaults();
    void startsEngineWithItsCommandLine();
    void unsetExecutableExits();
    void makeConnectionReachesEngine();
    void startedEngineIsConnected();
    void failedStartIsReportedAtOnce_data();
    void failedStartIsReportedAtOnce();
};

namespace {

// A port nobody listens on.
unsigned short freePort()
{
    zel::SocketServer server;
    return server.port();
}

// A file in `dir` with the text and the permissions.
QString writeProgram(const QTemporaryDir& dir, const QString& name, const QByteArray& text,
                     QFileDevice::Permissions permissions)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    file.close();
    file.setPermissions(permissions);
    return path;
}

const int s_executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const int s_readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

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

// The stand-in engine started as the application starts it: its command line
// gives it the port, and the connection reaches it.
void tst_EngineStarter::startedEngineIsConnected()
{
    ZEL_RUN_IN_CHILD();
    qputenv("ZEL_POSTENGINE_EXE", EngineProcess::executable().toUtf8());
    zel::EngineStarter starter(0, "127.0.0.1", freePort(), false, 0);
    starter.startEngine();
    std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
    auto* remote = dynamic_cast<RemoteEngineProtocol*>(link.get());
    QVERIFY(remote);
    QVERIFY(remote->isConnected());
    link->sendQuit("XNOW", "");
    // Detached, the engine has come to this process as an orphan: it ends once told to.
    QVERIFY(zel::test::waitFor([] { return ::waitpid(-1, nullptr, WNOHANG) > 0; }, ChildRun::defaultTimeoutMs()));
}

void tst_EngineStarter::failedStartIsReportedAtOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("reason");

    // A null text: no file of that name at all.
    QTest::newRow("no such program") << QByteArray() << s_executable << "No such file or directory";
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\nexec sleep 60\n") << s_readable << "Permission denied";
    QTest::newRow("not a program") << QByteArray("engine\n") << s_executable << "Exec format error";
    QTest::newRow("its interpreter missing") << QByteArray("#!/nonexistent/sh\n") << s_executable
                                             << "No such file or directory";
    QTest::newRow("ends at once") << QByteArray("#!/bin/sh\nexit 3\n") << s_executable << "ended";
    QTest::newRow("ends a moment after it started")
        << QByteArray("#!/bin/sh\nsleep 0.2\nexit 1\n") << s_executable << "ended";
}

// A start that fails is reported as the start's failure, naming the program
// and why, well before the ten seconds the connection would wait for it.
void tst_EngineStarter::failedStartIsReportedAtOnce()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QByteArray, text);
    QFETCH(int, permissions);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = text.isNull() ? dir.filePath(QStringLiteral("no engine"))
                                          : writeProgram(dir, QStringLiteral("engine program"), text, QFileDevice::Permissions(permissions));
    QVERIFY(!program.isEmpty());
    const unsigned short port = freePort();
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());

    QElapsedTimer clock;
    clock.start();
    QString report;
    try {
        zel::EngineStarter starter(0, "127.0.0.1", port, false, 0);
        starter.startEngine();
        std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
        QFAIL("the failed start went unnoticed");
    } catch (const zel::Error& e) {
        report = QString::fromStdString(e.what());
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(report.contains(QLatin1Char('"') + program + QLatin1Char('"')), qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("reported after %1 ms: %2").arg(elapsed).arg(report)));
}

ZEL_TEST_GUILESS_MAIN(tst_EngineStarter)
#include "tst_EngineStarter.moc"
