/*
 * Runs the help client against a helper executable that logs its arguments, its process id and the
 * lines it is sent, then compares that log with the requests made. init() points the environment
 * at the helper and at a log file, the client launches the helper, and logLines() and serverPids()
 * read the result back. For one launch the log holds the arguments first, the process id second
 * and the received lines from index 2 on, hence the mid(2) in the checks. Settings travel through
 * environment variables, so a test has to change them before the client starts a server.
 */
#include "TestMain.h"

#include <zel/JavaHelpServer.h>
#include <zel/MessageHandler.h>
#include <zel/SimpleHelpLinkedDialog.h>

#include "help/HelpServerPort.h"
#include "help/HelpServerProcess.h"

#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"
#include "SignalReport.h"
#include "TestWaits.h"

#include <csignal>
#include <type_traits>

// Lets the enum pass through QTest::addColumn and QFETCH, which need a type known to the meta-type
// system. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(JavaHelpServer::HelpType)

static_assert(!std::is_copy_constructible_v<JavaHelpServer>, "two copies would close one connection twice");
static_assert(!std::is_copy_assignable_v<JavaHelpServer>, "two copies would close one connection twice");

namespace {
// Signal 0 delivers nothing and just checks that the process exists. The errno test is needed
// because kill() also fails with EPERM for a living process of another user. A dead child that its
// parent has not yet waited for still counts as existing, so true also means the child was reaped.
bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}
} // namespace

class tst_JavaHelpServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parsesPort_data();
    void parsesPort();
    void tokenPerApplication_data();
    void tokenPerApplication();
    void unknownApplicationIsFatal();
    void sendsOneLinePerRequest_data();
    void sendsOneLinePerRequest();
    void launchLine_data();
    void launchLine();
    void unknownTypeLaunchesButSendsNothing();
    void runtimeNotSetAsksForIt();
    void serverWithoutPortIsStopped();
    void hungServerTimesOut();
    void serverStartsWithDefaultSignalHandling();
    void lostConnectionStartsNewServer();
    void widgetTopicComesFromNearestHelpLink();

private:
    QStringList logLines() const;
    QList<pid_t> serverPids() const;

    // One directory serves the whole run and is removed with the test object. Tests stay apart by
    // the file names they use in it.
    QTemporaryDir m_dir;
    // Set anew by init(); empty until then.
    QString m_log;
};

// Runs before each test function and each data row. Tests change the environment of this process
// and do not restore it, so every variable they touch gets its starting value here. With message
// boxes off, a message opens no window that waits for a click, and tests can read its text from
// cerr.
void tst_JavaHelpServer::init()
{
    QVERIFY(m_dir.isValid());
    m_log = m_dir.filePath(QStringLiteral("%1.log").arg(QString::fromLatin1(QTest::currentTestFunction())));
    // currentTestFunction() leaves out the data row's tag, so the rows of one function share a log
    // name. Without the removal a row would find the lines of the row before it.
    QFile::remove(m_log);
    qputenv("TARVO5JAVA", ZEL_HELPSERVER_EXE);
    qputenv("ZEL_HELPSERVER_LOG", m_log.toUtf8());
    qputenv("TARVO_HELP_DIR", "/opt/tarvo/help");
    // These optional variables are set by single tests or rows. Left in place, the "de-de" of the
    // last launchLine() row would show up in the next launch.
    qunsetenv("ZEL_TEST_HELP_DIR");
    qunsetenv("MRV_LOCALE120");
    qunsetenv("ZEL_HELPSERVER_MODE");
    MessageHandler::instance()->setMessageBoxVisibility(false);
}

// A log that cannot be opened gives an empty list, which is also the result when no server was
// started. Skipping empty parts drops the piece after the last line end: "ARGS x\nPID 12\n" gives
// two lines, not three.
QStringList tst_JavaHelpServer::logLines() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each launch adds one "PID n" line, so the size of the list is the number of launches and the
// last entry is the newest server. mid(4) skips "PID " with its blank: "PID 4711" gives 4711.
QList<pid_t> tst_JavaHelpServer::serverPids() const
{
    QList<pid_t> pids;
    for (const QString& line : logLines()) {
        if (line.startsWith(QLatin1String("PID ")))
            pids.append(line.mid(4).toInt());
    }
    return pids;
}

void tst_JavaHelpServer::parsesPort_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("port"); // 0: no port

    QTest::newRow("decimal with line end") << QByteArray("25600\n") << 25600;
    // The prefix chooses the base, as in C: 0x6400 is 6*4096 + 4*256 = 25600, and the leading zero
    // of the next row makes 0100 octal, 64.
    QTest::newRow("hexadecimal") << QByteArray("0x6400") << 25600;
    QTest::newRow("octal") << QByteArray("0100") << 64;
    QTest::newRow("leading blanks") << QByteArray("  4711") << 4711;
    QTest::newRow("text after the number") << QByteArray("4711 ready") << 4711;
    QTest::newRow("banner instead of a port") << QByteArray("Error: no class Launcher") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("bare hex prefix") << QByteArray("0x") << 0;
    // Above 65535, the largest port. Cut down to 16 bits it would pass for port 4464, so the range
    // has to be checked before the value is narrowed.
    QTest::newRow("too large") << QByteArray("70000") << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
}

void tst_JavaHelpServer::parsesPort()
{
    QFETCH(QByteArray, text);
    QFETCH(int, port);
    const auto parsed = zel::detail::parseHelpServerPort(text.toStdString());
    QCOMPARE(parsed.has_value(), port != 0);
    // Rows without a port hold an empty optional here, and reading its value would be undefined.
    if (parsed)
        QCOMPARE(int(*parsed), port);
}

// The token is the part before the colon in a regular help request: "Tarvo-Pre" gives the TARVOPRE
// of "TARVOPRE:Mesh". Several applications may share one, as "FW-Launch" and "Fenwarp" do.
void tst_JavaHelpServer::tokenPerApplication_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("token");

    QTest::newRow("launcher") << "Tarvo-Launch" << "TARVO";
    QTest::newRow("set-up") << "Tarvo-Pre" << "TARVOPRE";
    QTest::newRow("Kestrun") << "Kestrun" << "TARVOSM";
    QTest::newRow("Pellar") << "Pellar" << "PELLAR";
    QTest::newRow("FW launcher") << "FW-Launch" << "TARVOFW";
    QTest::newRow("Fenwarp") << "Fenwarp" << "TARVOFW";
    QTest::newRow("Dextrel") << "Dextrel" << "TARVO";
    QTest::newRow("Quivarin") << "Quivarin" << "TARVO";
}

void tst_JavaHelpServer::tokenPerApplication()
{
    QFETCH(QString, application);
    QFETCH(QString, token);
    QCOMPARE(QString::fromStdString(helpTokenForApplication(application)), token);
}

void tst_JavaHelpServer::unknownApplicationIsFatal()
{
    // The constructor itself refuses the name, before any help is requested. The refusal ends the
    // process, so it has to happen in a child for the remaining tests to run.
    ZEL_VERIFY_CHILD_DIES(JavaHelpServer client(QStringLiteral("Notepad")),
                          "GUI: FATAL: JavaHelpServer does not recognize Notepad as valid ZEL "
                          "application.\nTerminating...\n",
                          255);
}

void tst_JavaHelpServer::sendsOneLinePerRequest_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("section");
    QTest::addColumn<JavaHelpServer::HelpType>("type");
    QTest::addColumn<QString>("line");

    QTest::newRow("regular topic") << "Master Contents" << QString() << JavaHelpServer::RegularHelp
                                   << "TARVOPRE:Master Contents";
    QTest::newRow("regular topic with section") << "Mesh" << "Options" << JavaHelpServer::RegularHelp
                                                << "TARVOPRE:Mesh#Options";
    // PDF and host help lines carry fixed prefixes of their own, so the application's token does
    // not appear in them.
    QTest::newRow("PDF document") << "guide.pdf" << QString() << JavaHelpServer::PdfHelp
                                  << "HOLVANE:/pdf/guide.pdf";
    QTest::newRow("host help with section") << "index.html" << "top" << JavaHelpServer::HostHelp
                                            << "QX2:file:index.html#top";
    QTest::newRow("non-ASCII topic is UTF-8") << QString::fromUtf8("Wärme") << QString()
                                              << JavaHelpServer::RegularHelp << QString::fromUtf8("TARVOPRE:Wärme");
    QTest::newRow("line break in topic cannot add a command")
        << "Mesh\nQUIT" << QString() << JavaHelpServer::RegularHelp << "TARVOPRE:Mesh QUIT";
    // A line end separates commands, so each break character becomes one blank. The pair \r\n
    // therefore leaves two blanks between "a" and "TARVO:b".
    QTest::newRow("line break in section cannot add a command")
        << "Mesh" << "a\r\nTARVO:b" << JavaHelpServer::RegularHelp << "TARVOPRE:Mesh#a  TARVO:b";
}

void tst_JavaHelpServer::sendsOneLinePerRequest()
{
    QFETCH(QString, topic);
    QFETCH(QString, section);
    QFETCH(JavaHelpServer::HelpType, type);
    QFETCH(QString, line);

    {
        JavaHelpServer client(QStringLiteral("Tarvo-Pre"));
        client.showHelp(topic, section, type);
        QVERIFY(client.isConnected());
        client.showHelp(topic, section, type); // the same server takes the second request
    }
    // Read after the block because the client's destructor sends QUIT and ends the server. The log
    // is then complete, and processGone() below can be checked without waiting.
    const QStringList lines = logLines();
    QCOMPARE(lines.mid(2), (QStringList{line, line, QStringLiteral("QUIT")}));
    QCOMPARE(serverPids().size(), 1);
    QVERIFY(processGone(serverPids().first()));
}

void tst_JavaHelpServer::launchLine_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("help root and default language")
        << QStringList{} << "ARGS -cp /opt/tarvo/help\\..\\.. Launcher -lang en-us";
    // init() has set TARVO_HELP_DIR for this row too, so the row shows which variable goes first
    // when both exist.
    QTest::newRow("test help root wins")
        << QStringList{"ZEL_TEST_HELP_DIR=/tmp/test help"} << "ARGS -cp /tmp/test help\\..\\.. Launcher -lang en-us";
    QTest::newRow("language from the environment")
        << QStringList{"MRV_LOCALE120=de-de"} << "ARGS -cp /opt/tarvo/help\\..\\.. Launcher -lang de-de";
}

void tst_JavaHelpServer::launchLine()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, arguments);
    for (const QString& assignment : environment) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        // Splits at the first equals sign: "MRV_LOCALE120=de-de" has it at 13, which gives the
        // name left(13) and the value mid(14).
        qputenv(assignment.left(equals).toLatin1().constData(), assignment.mid(equals + 1).toUtf8());
    }
    JavaHelpServer client(QStringLiteral("Kestrun"));
    client.openHelp();
    QVERIFY(client.isConnected());
    // The log is read without waiting, so the server has to log its arguments before it hands out
    // its port. value(0) gives an empty string for an empty log, where an index would assert.
    QCOMPARE(logLines().value(0), arguments);
}

void tst_JavaHelpServer::unknownTypeLaunchesButSendsNothing()
{
    {
        JavaHelpServer client(QStringLiteral("Pellar"));
        // 7 is none of the types the other tests use. The server still starts and connects, but
        // QUIT is the one line it receives.
        client.showHelp(QStringLiteral("Mesh"), QString(), JavaHelpServer::HelpType(7));
        QVERIFY(client.isConnected());
    }
    QCOMPARE(logLines().mid(2), QStringList{QStringLiteral("QUIT")});
}

void tst_JavaHelpServer::runtimeNotSetAsksForIt()
{
    qunsetenv("TARVO5JAVA");
    JavaHelpServer client(QStringLiteral("Pellar"));
    CerrCapture capture;
    client.showHelp(QStringLiteral("Mesh"), QString(), JavaHelpServer::RegularHelp);
    client.showHelp(QStringLiteral("Mesh"), QString(), JavaHelpServer::RegularHelp);
    // The message comes once per request: a failed attempt is not remembered, so setting the
    // variable later can still help.
    QCOMPARE(QString::fromStdString(capture.text()),
             QStringLiteral("TARVO5JAVA has not been set to the path of the java executable.\n").repeated(2));
    QVERIFY(!client.isConnected());
    QVERIFY(logLines().isEmpty());
}

void tst_JavaHelpServer::serverWithoutPortIsStopped()
{
    qputenv("ZEL_HELPSERVER_MODE", "banner");
    JavaHelpServer client(QStringLiteral("Pellar"));
    // The second round shows that a failed start leaves the client able to try again, with a new
    // process. The old one must be gone when showHelp() returns, since nothing here waits for it.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        client.showHelp(QStringLiteral("Mesh"), QString(), JavaHelpServer::RegularHelp);
        QVERIFY(!client.isConnected());
        QCOMPARE(serverPids().size(), attempt);
        QVERIFY2(processGone(serverPids().last()), "a server without a port must not linger");
    }
}

void tst_JavaHelpServer::hungServerTimesOut()
{
    qputenv("ZEL_HELPSERVER_MODE", "silent");
    // The process class is used directly, so that the test can pass its own small limits to the
    // read.
    zel::detail::HelpServerProcess process;
    QVERIFY(process.start({ZEL_HELPSERVER_EXE, "-cp", "x", "Launcher", "-lang", "en-us"}));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(process.readOnce(20, 300), std::string());
    // A wide bound: it tolerates a slow machine but catches a read that waits for the silent
    // server without end.
    QVERIFY(timer.elapsed() < 5000);
    // Taken before stop(), as the number is still needed once the object has no running process.
    const pid_t pid = process.pid();
    process.stop();
    QVERIFY(!process.isRunning());
    QVERIFY(processGone(pid));
}

// The server does not inherit what the application ignores or blocks.
void tst_JavaHelpServer::serverStartsWithDefaultSignalHandling()
{
    const QString output = m_dir.filePath(QStringLiteral("signals"));
    const QString program = m_dir.filePath(QStringLiteral("report"));
    QVERIFY(zel::test::writeSignalReporter(program, output));
    zel::detail::HelpServerProcess process;
    {
        // Ignored signals and the blocked mask survive fork and exec. The changed state therefore
        // has to be in force while start() runs, and the block ends it right after.
        const zel::test::SignalStateChanges changes;
        QVERIFY(process.start({QFile::encodeName(program).toStdString()}));
    }
    QVERIFY(zel::test::waitFor([&] { return QFile::exists(output); }, ChildRun::defaultTimeoutMs()));
    const zel::test::SignalState state = zel::test::readSignalReport(output);
    QVERIFY(state.read);
    QCOMPARE(state.blocked, quint64(0));
    QCOMPARE(state.ignored, quint64(0));
}

void tst_JavaHelpServer::lostConnectionStartsNewServer()
{
    JavaHelpServer client(QStringLiteral("Tarvo-Pre"));
    client.showHelp(QStringLiteral("First"), QString(), JavaHelpServer::RegularHelp);
    QVERIFY(client.isConnected());
    // The arguments, the process id and the request make three lines. Waiting for them makes sure
    // the server is killed after it has taken the first request, not before.
    QTRY_COMPARE(logLines().size(), 3);
    ::kill(serverPids().first(), SIGKILL);

    CerrCapture capture;
    // The first send after the loss may still be buffered; a later one fails
    // once the killed server's socket has closed, however late a loaded machine does that.
    QElapsedTimer clock;
    clock.start();
    // The time limit turns a loss that goes unnoticed into a failed check below instead of an
    // endless loop.
    while (client.isConnected() && clock.elapsed() < ChildRun::defaultTimeoutMs()) {
        client.showHelp(QStringLiteral("Lost"), QString(), JavaHelpServer::RegularHelp);
        QThread::msleep(20);
    }
    QVERIFY(!client.isConnected());
    QVERIFY(QString::fromStdString(capture.text())
                .contains(QStringLiteral("Connection to Holvane help server has been lost.\nPlease try again.")));

    // The request that met the loss is not repeated by the client. The next one launches a second
    // server, which the two process ids confirm.
    client.showHelp(QStringLiteral("Again"), QString(), JavaHelpServer::RegularHelp);
    QVERIFY(client.isConnected());
    QCOMPARE(serverPids().size(), 2);
    QTRY_COMPARE(logLines().last(), QStringLiteral("TARVOPRE:Again"));
}

void tst_JavaHelpServer::widgetTopicComesFromNearestHelpLink()
{
    SimpleHelpLinkedDialog outer(nullptr, QStringLiteral("Outer Topic"));
    SimpleHelpLinkedDialog inner(&outer, QString()); // an empty id passes the request on
    // On the stack, children are declared after their parents so that they are destroyed first. A
    // parent that went first would try to delete them.
    QWidget field(&inner);
    QWidget orphan;

    {
        JavaHelpServer client(QStringLiteral("Tarvo-Pre"));
        client.showHelp(&orphan);
        QVERIFY(!client.isConnected()); // nothing to show: no server started
        client.showHelp(&field);
        QVERIFY(client.isConnected());
        // The id is looked up at each request: the same field gave "Outer Topic" before and gives
        // "Inner Topic" now.
        inner.setHelpId(QStringLiteral("Inner Topic"));
        client.showHelp(&field);
    }
    QCOMPARE(logLines().mid(2), (QStringList{"TARVOPRE:Outer Topic", "TARVOPRE:Inner Topic", "QUIT"}));
}

ZEL_TEST_MAIN(tst_JavaHelpServer)
#include "tst_JavaHelpServer.moc"
