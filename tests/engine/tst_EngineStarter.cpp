#include "TestMain.h"

#include "ChildRun.h"
#include "EngineProcess.h"
#include "OtherUser.h"
#include "SignalReport.h"
#include "TestWaits.h"

#include <zel/EngineProtocolInterface.h>
#include <zel/EngineStarter.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/Error.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/SocketServer.h>
#include <zel/StringUtilities.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <csignal>
#include <memory>

#include <arpa/inet.h>
#include <pwd.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_EngineStarter : public QObject
{
    Q_OBJECT

private slots:
    void noStartFillsInDefaults();
    void startsEngineWithItsCommandLine();
    void unsetExecutableExits();
    void makeConnectionReachesEngine();
    void startedEngineIsConnected_data();
    void startedEngineIsConnected();
    void failedStartIsReportedAtOnce_data();
    void failedStartIsReportedAtOnce();
    void startFailureShowsNamesReadably_data();
    void startFailureShowsNamesReadably();
    void programGivenUpOnIsEnded_data();
    void programGivenUpOnIsEnded();
    void engineEndsWithItsApplication_data();
    void engineEndsWithItsApplication();
    void engineStartsWithDefaultSignalHandling();
    void anotherProgramOnThePortIsRefused_data();
    void anotherProgramOnThePortIsRefused();
};

namespace {

// How long the starter tries to reach a program it started. A report "at
// once" comes before it: only a starter that waited for it fails that check,
// however slowly a busy machine starts and ends the program.
constexpr qint64 c_starterTimeOutMs = 10000;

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

// Script lines that run COMMAND in a session of its own, as the script's
// child or (DETACH) as an orphan, its parent gone at once (a double fork);
// CHILD holds its pid once they are done.
QByteArray sessionChild(const QByteArray& command, bool detach)
{
    const QByteArray start = "setsid sh -c 'echo $$ > CHILD.tmp && mv CHILD.tmp CHILD; exec " + command + "' &";
    return (detach ? "( " + start + " )" : start) + "\nwhile [ ! -e CHILD ]; do sleep 0.01; done\n";
}

const int s_executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const int s_readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A shell script's text with its words in place: PIDS (a file to write pids
// to, whole once it exists), CHILD (the same for one pid), ENGINE (the
// stand-in engine) and PORT2 (a free port other than the one the connection
// is made to).
QByteArray scriptText(QByteArray text, const QTemporaryDir& dir, unsigned short connectionPort = 0)
{
    text.replace("PIDS", '"' + dir.filePath(QStringLiteral("pids")).toUtf8() + '"');
    text.replace("CHILD", '"' + dir.filePath(QStringLiteral("child")).toUtf8() + '"');
    text.replace("ENGINE", '"' + EngineProcess::executable().toUtf8() + '"');
    unsigned short otherPort = freePort();
    while (otherPort == connectionPort)
        otherPort = freePort();
    text.replace("PORT2", QByteArray::number(otherPort));
    return "#!/bin/sh\n" + text;
}

// The pids a script wrote with "echo ... > PIDS.tmp && mv PIDS.tmp PIDS".
QList<pid_t> writtenPids(const QString& folder)
{
    QFile file(folder + QStringLiteral("/pids"));
    QList<pid_t> pids;
    if (!file.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray& word : file.readAll().simplified().split(' '))
        if (word.toInt() > 0)
            pids << pid_t(word.toInt());
    return pids;
}

// True when the process no longer runs: gone, or a zombie (this process
// reaps its own).
bool hasEnded(pid_t pid)
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')'); // the state follows the command's name
    return end < 0 || text.mid(end + 2, 1) == "Z";
}

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// Another program that listens on a loopback port before the engine does: a
// child process named "zel-stranger", as the user given, that takes the
// connections that come (when it accepts) or leaves them waiting, until it
// is killed.
class StrangerListener
{
public:
    StrangerListener(uid_t user, bool accepts)
    {
        int report[2];
        if (::pipe(report) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(report[0]);
            listenAs(user, accepts, report[1]); // no return
        }
        ::close(report[1]);
        if (m_pid > 0 && ::read(report[0], &m_port, sizeof m_port) != sizeof m_port)
            m_port = 0;
        ::close(report[0]);
    }
    ~StrangerListener()
    {
        // One of another user, which a test turned into an ordinary user cannot
        // kill, ends with this process.
        if (m_pid > 0 && ::kill(m_pid, SIGKILL) == 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    StrangerListener(const StrangerListener&) = delete;
    StrangerListener& operator=(const StrangerListener&) = delete;

    pid_t pid() const { return m_pid; }
    unsigned short port() const { return m_port; }
    bool runs() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    // Plain system calls only: the test program has threads.
    [[noreturn]] static void listenAs(uid_t user, bool accepts, int report)
    {
        ::prctl(PR_SET_NAME, "zel-stranger", 0, 0, 0);
        if (user != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0
                                    || ::setresuid(user, user, user) != 0))
            ::_exit(1);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // after the change of user, which clears it
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ::_exit(1);
        const unsigned short port = ntohs(address.sin_port);
        if (::write(report, &port, sizeof port) != sizeof port)
            ::_exit(1);
        ::close(report);
        for (;;) {
            if (accepts)
                ::accept(listener, nullptr, nullptr); // kept open, as a server would
            else
                ::pause();
        }
    }

    pid_t m_pid = -1;
    unsigned short m_port = 0;
};

// A user as the starter's reports name one: "name" (uid), or the uid alone.
QString userText(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    return entry ? QStringLiteral("\"%1\" (%2)").arg(QString::fromLocal8Bit(entry->pw_name)).arg(user)
                 : QString::number(user);
}

QString runningOf(const QList<pid_t>& pids)
{
    QStringList running;
    for (const pid_t pid : pids)
        if (!hasEnded(pid))
            running << QString::number(pid);
    return running.join(QLatin1Char(' '));
}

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

void tst_EngineStarter::startedEngineIsConnected_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("script"); // written as the program when not empty
    QTest::addColumn<bool>("onPath");      // named without its folder, which PATH holds

    QTest::newRow("path as given") << EngineProcess::executable() << QByteArray() << false;
    QTest::newRow("a name looked up on PATH") << "zel-engine-on-path" << QByteArray("exec ENGINE \"$@\"\n") << true;
    QTest::newRow("a launcher that hands it on and exits")
        << "launcher" << QByteArray("ENGINE \"$@\" &\nexit 0\n") << false;
}

// The stand-in engine started as the application starts it: its command line
// gives it the port, and the connection reaches it.
void tst_EngineStarter::startedEngineIsConnected()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QString, program);
    QFETCH(QByteArray, script);
    QFETCH(bool, onPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!script.isEmpty()) {
        const QString path = writeProgram(dir, program, scriptText(script, dir), QFileDevice::Permissions(s_executable));
        QVERIFY(!path.isEmpty());
        if (onPath)
            qputenv("PATH", dir.path().toUtf8() + ":" + qgetenv("PATH"));
        else
            program = path;
    }
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());
    const zel::ReservedPort port; // nobody else gets it while the engine starts
    const int descriptors = openDescriptors();
    zel::EngineStarter starter(0, "127.0.0.1", port.port(), false, 0);
    starter.startEngine();
    std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
    auto* remote = dynamic_cast<RemoteEngineProtocol*>(link.get());
    QVERIFY(remote);
    QVERIFY(remote->isConnected());
    QCOMPARE(openDescriptors(), descriptors + 1); // the connection's
    link->sendQuit("XNOW", "");
    // Detached, the engine has come to this process as an orphan: it ends once told to.
    QVERIFY(zel::test::waitFor([] { return ::waitpid(-1, nullptr, WNOHANG) > 0; }, ChildRun::defaultTimeoutMs()));
}

void tst_EngineStarter::failedStartIsReportedAtOnce_data()
{
    QTest::addColumn<QString>("program"); // a name in the temporary folder; one starting "zel-" is looked up on PATH
    QTest::addColumn<QByteArray>("text"); // null: no such file; "/": a folder
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("reason");

    const QByteArray none;
    const QString file = QStringLiteral("engine program");
    QTest::newRow("no such program") << file << none << s_executable << "No such file or directory";
    QTest::newRow("not executable") << file << QByteArray("#!/bin/sh\nexec sleep 60\n") << s_readable
                                    << "Permission denied";
    QTest::newRow("not a program") << file << QByteArray("engine\n") << s_executable << "Exec format error";
    QTest::newRow("its interpreter missing")
        << file << QByteArray("#!/no/such/interpreter -x\n") << s_executable
        << "its interpreter \"/no/such/interpreter\" was not found";
    QTest::newRow("its interpreter a folder")
        << file << QByteArray("#!/tmp\n") << s_executable << "its interpreter \"/tmp\" cannot be run: Is a directory";
    QTest::newRow("a folder") << file << QByteArray("/") << s_executable << "Is a directory";
    QTest::newRow("a bare name nowhere on PATH") << "zel-no-such-engine" << none << s_executable << "not found on PATH";
    QTest::newRow("a bare name on PATH, its interpreter missing")
        << "zel-engine-on-path" << QByteArray("#!/no/such/interpreter\n") << s_executable
        << "/zel-engine-on-path\": its interpreter \"/no/such/interpreter\" was not found";
    QTest::newRow("the variable empty") << QString() << none << s_executable
                                        << "the variable ZEL_POSTENGINE_EXE that names it is empty";
    QTest::newRow("ends at once") << file << QByteArray("#!/bin/sh\nexit 3\n") << s_executable
                                  << "ended with exit status 3 before it took the connection to 127.0.0.1:";
    QTest::newRow("ends a moment after it started")
        << file << QByteArray("#!/bin/sh\nsleep 0.2\nexit 1\n") << s_executable
        << "ended with exit status 1 before it took the connection to 127.0.0.1:";
    QTest::newRow("killed by a signal") << file << QByteArray("#!/bin/sh\nkill -9 $$\n") << s_executable
                                        << "was killed by signal 9 before it took the connection to 127.0.0.1:";
}

// A start that fails is reported as the start's failure, naming the program
// and why, well before the ten seconds the connection would wait for it.
void tst_EngineStarter::failedStartIsReportedAtOnce()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QString, program);
    QFETCH(QByteArray, text);
    QFETCH(int, permissions);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool bare = !program.isEmpty() && program.startsWith(QLatin1String("zel-"));
    if (bare)
        qputenv("PATH", dir.path().toUtf8() + ":/usr/bin:/bin");
    if (text == "/")
        QVERIFY(QDir(dir.path()).mkdir(program));
    else if (!text.isNull())
        QVERIFY(!writeProgram(dir, program, text, QFileDevice::Permissions(permissions)).isEmpty());
    if (!bare && !program.isEmpty())
        program = dir.filePath(program);
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());

    const int descriptors = openDescriptors();
    QElapsedTimer clock;
    clock.start();
    QString report;
    try {
        zel::EngineStarter starter(0, "127.0.0.1", freePort(), false, 0);
        starter.startEngine();
        std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
        QFAIL("the failed start went unnoticed");
    } catch (const zel::Error& e) {
        report = QString::fromStdString(e.what());
    }
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(openDescriptors(), descriptors);
    if (!program.isEmpty())
        QVERIFY2(report.contains(QLatin1Char('"') + program + QLatin1Char('"')), qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    // At once: before the time-out the starter gives a program that runs.
    QVERIFY2(elapsed < c_starterTimeOutMs,
             qPrintable(QStringLiteral("reported after %1 ms: %2").arg(elapsed).arg(report)));
}

void tst_EngineStarter::startFailureShowsNamesReadably_data()
{
    QTest::addColumn<QByteArray>("name");  // of the program in the temporary folder
    QTest::addColumn<QByteArray>("text");  // null: no such file
    QTest::addColumn<QByteArray>("shown"); // in the report

    const QByteArray none;
    QTest::newRow("a script with Windows line ends")
        << QByteArray("engine program") << QByteArray("#!/bin/sh\r\nexec sleep 60\r\n")
        << QByteArray("/engine program\": its first line ends with a carriage return (Windows line ends), so its "
                      "interpreter \"/bin/sh\\r\" was not found");
    QTest::newRow("a terminal's escape sequence in the interpreter's name")
        << QByteArray("engine program") << QByteArray("#!/no/such\x1b[2J\n")
        << QByteArray("its interpreter \"/no/such\\u001B[2J\" was not found");
    QTest::newRow("a line feed in the name") << QByteArray("engine\nprogram") << none
                                             << QByteArray("/engine\\nprogram\": No such file or directory");
    QTest::newRow("quotes and a backslash in the name")
        << QByteArray("engine \"x\\\" program") << none
        << QByteArray("/engine \\\"x\\\\\\\" program\": No such file or directory");
    QTest::newRow("a byte that is not UTF-8 in the name") << QByteArray("engine\xff") << none
                                                          << QByteArray("/engine\\xFF\": No such file or directory");
}

// Names that hold control characters, quotes or bytes that are not UTF-8 are
// shown escaped, so that the report reads as one line and names the file
// unambiguously; a script with Windows line ends is told as such.
void tst_EngineStarter::startFailureShowsNamesReadably()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray program = QFile::encodeName(dir.path()) + '/' + name;
    if (!text.isNull()) {
        QFile file(QFile::decodeName(program));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::Permissions(s_executable)));
    }
    qputenv("ZEL_POSTENGINE_EXE", program);
    QByteArray report;
    try {
        zel::EngineStarter starter(0, "127.0.0.1", freePort(), false, 0);
        starter.startEngine();
        QFAIL("the program started");
    } catch (const zel::Error& e) {
        report = e.what();
    }
    qunsetenv("ZEL_POSTENGINE_EXE");
    QVERIFY2(report.contains("Cannot start the engine program \""), report.constData());
    QVERIFY2(report.contains(shown), report.constData());
    QCOMPARE(zel::StringUtilities::findControlCharacter(report.toStdString()), std::string::npos);
    QVERIFY2(QString::fromUtf8(report).toUtf8() == report, "the report is not UTF-8 throughout");
}

void tst_EngineStarter::programGivenUpOnIsEnded_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("atOnce");

    const QString timeOut = QStringLiteral("did not take the connection to 127.0.0.1:%1 within 10 s");
    // The rows that wait for the time-out come first and last, so that no part of the program runs both.
    QTest::newRow("never listens, and ignores SIGTERM with its child")
        << QByteArray("trap '' TERM\nsleep 60 &\necho $$ $! > PIDS.tmp && mv PIDS.tmp PIDS\nexec sleep 60\n")
        << timeOut << false;
    QTest::newRow("fails, leaving a child behind")
        << QByteArray("sleep 60 &\necho $$ $! > PIDS.tmp && mv PIDS.tmp PIDS\nexit 1\n")
        << "ended with exit status 1 before" << true;
    QTest::newRow("killed, leaving a child behind")
        << QByteArray("sleep 60 &\necho $$ $! > PIDS.tmp && mv PIDS.tmp PIDS\nkill -9 $$\n")
        << "was killed by signal 9 before" << true;
    const QByteArray recordChild = "echo $$ $(cat CHILD) > PIDS.tmp && mv PIDS.tmp PIDS\n";
    QTest::newRow("fails, leaving a child in a session of its own")
        << sessionChild("sleep 60", false) + recordChild + "exit 1\n" << "ended with exit status 1 before" << true;
    QTest::newRow("fails, leaving a double-forked child in a session of its own")
        << sessionChild("sleep 60", true) + recordChild + "exit 1\n" << "ended with exit status 1 before" << true;
    QTest::newRow("hands on to an engine in a session of its own on another port and exits")
        << sessionChild("ENGINE -g -p PORT2", false) + recordChild + "exit 0\n" << timeOut << false;
}

// A program that will not take the connection is given up on, at once when
// it fails and after the time-out otherwise, and nothing it started is left
// running once the failure is reported.
void tst_EngineStarter::programGivenUpOnIsEnded()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    QFETCH(bool, atOnce);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const unsigned short port = freePort();
    const QString program = writeProgram(dir, QStringLiteral("engine program"), scriptText(script, dir, port),
                                         QFileDevice::Permissions(s_executable));
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());
    if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(port);

    const int descriptors = openDescriptors();
    QElapsedTimer clock;
    clock.start();
    QString report;
    try {
        zel::EngineStarter starter(0, "127.0.0.1", port, false, 0);
        starter.startEngine();
        std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
        QFAIL("the program was taken to have connected");
    } catch (const zel::socketError& e) {
        report = QString::fromStdString(e.what());
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(report.contains(QLatin1Char('"') + program + QLatin1Char('"') + QLatin1Char(' ') + reason),
             qPrintable(report));
    QCOMPARE(openDescriptors(), descriptors);
    const QList<pid_t> pids = writtenPids(dir.path());
    QCOMPARE(pids.size(), 2);
    QVERIFY2(runningOf(pids).isEmpty(), qPrintable(QStringLiteral("left running: ") + runningOf(pids)));
    const qint64 least = atOnce ? 0 : c_starterTimeOutMs;
    // At once is before the time-out; after it, what ignores SIGTERM is
    // killed after a short grace, long before the script's sleeps (60 s) end.
    // The margin leaves room for a busy machine.
    const qint64 most = atOnce ? c_starterTimeOutMs : 3 * c_starterTimeOutMs;
    QVERIFY2(elapsed >= least && elapsed < most, qPrintable(QStringLiteral("reported after %1 ms").arg(elapsed)));
}

void tst_EngineStarter::engineEndsWithItsApplication_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("start"); // the program's lines that start its child and write PIDS
    QTest::addColumn<bool>("byName");      // sent to every process of the application's name, as killall does

    const QByteArray inItsGroup = "sleep 60 &\necho $$ $! > PIDS.tmp && mv PIDS.tmp PIDS\n";
    const QByteArray recordChild = "echo $$ $(cat CHILD) > PIDS.tmp && mv PIDS.tmp PIDS\n";
    QTest::newRow("SIGKILL") << int(SIGKILL) << inItsGroup << false;
    QTest::newRow("SIGTERM") << int(SIGTERM) << inItsGroup << false;
    QTest::newRow("SIGKILL, a child in a session of its own")
        << int(SIGKILL) << sessionChild("sleep 60", false) + recordChild << false;
    QTest::newRow("SIGKILL, a double-forked child in a session of its own")
        << int(SIGKILL) << sessionChild("sleep 60", true) + recordChild << false;
    QTest::newRow("SIGKILL by the application's name, a child in a session of its own")
        << int(SIGKILL) << sessionChild("sleep 60", false) + recordChild << true;
}

namespace {

// The name of the process (its "comm", what killall and pkill match).
QByteArray processName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// The parent of a running process; 0 when it cannot be read.
pid_t parentOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : 0;
}

// Sends the signal to every process of the name, this one last.
void signalByName(const QByteArray& name, int signal)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const pid_t pid = pid_t(entry.toInt());
        if (pid > 0 && pid != ::getpid() && processName(pid) == name)
            ::kill(pid, signal);
    }
    ::kill(::getpid(), signal);
}

} // namespace

// The application killed while its engine starts takes the engine with it,
// and what the engine started, wherever that went. The process in between
// has a name of its own, so that a kill of the application by its name
// leaves it to end the engine.
void tst_EngineStarter::engineEndsWithItsApplication()
{
    QFETCH(int, signal);
    QFETCH(QByteArray, start);
    QFETCH(bool, byName);
    if (ChildRun::isChild()) {
        // A name of this run alone (at most 15 bytes): the test program's own and other runs' stay out of the kill.
        const QByteArray applicationName = "zel-app-" + QByteArray::number(::getpid());
        const QString dir = qEnvironmentVariable("ZEL_TEST_FOLDER");
        if (byName)
            QVERIFY(::prctl(PR_SET_NAME, applicationName.constData(), 0, 0, 0) == 0);
        zel::EngineStarter starter(0, "127.0.0.1", freePort(), false, 0);
        starter.startEngine();
        QVERIFY(zel::test::waitFor([&] { return QFile::exists(dir + QStringLiteral("/pids")); }));
        std::signal(signal, SIG_DFL); // the test library's handler would take its time over a stack trace
        if (byName) {
            const QList<pid_t> pids = writtenPids(dir);
            QVERIFY(!pids.isEmpty());
            const pid_t watcher = parentOf(pids.first());
            QVERIFY(watcher > 0 && watcher != ::getpid());
            QCOMPARE(processName(watcher), QByteArray("zel-watch"));
            QFile record(dir + QStringLiteral("/watcher"));
            QVERIFY(record.open(QIODevice::WriteOnly) && record.write(QByteArray::number(watcher)) > 0);
            record.close();
            signalByName(applicationName, signal);
        }
        ::raise(signal);
        QFAIL("the signal did not end the application");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = writeProgram(dir, QStringLiteral("engine program"),
                                         scriptText(start + "exec sleep 60\n", dir),
                                         QFileDevice::Permissions(s_executable));
    const ChildRun application = ChildRun::runCurrentTest(
        {QStringLiteral("ZEL_POSTENGINE_EXE=") + program, QStringLiteral("ZEL_TEST_FOLDER=") + dir.path()}, {},
        ChildRun::Dies);
    QVERIFY2(application.crashed(), application.output().constData());
    QList<pid_t> pids = writtenPids(dir.path());
    QCOMPARE(pids.size(), 2);
    if (byName) {
        QFile watcher(dir.filePath(QStringLiteral("watcher")));
        QVERIFY(watcher.open(QIODevice::ReadOnly));
        pids << pid_t(watcher.readAll().toInt());
        QVERIFY(pids.last() > 0);
    }
    QVERIFY2(zel::test::waitFor([&] { return runningOf(pids).isEmpty(); }, 5000),
             qPrintable(QStringLiteral("left running: ") + runningOf(pids)));
}

// The engine does not inherit what the application ignores or blocks.
void tst_EngineStarter::engineStartsWithDefaultSignalHandling()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("signals"));
    const QString program = dir.filePath(QStringLiteral("engine program"));
    QVERIFY(zel::test::writeSignalReporter(program, output, "exec sleep 60\n"));
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());
    {
        const zel::test::SignalStateChanges changes; // SIGXFSZ ignored as the application object does, and more
        zel::EngineStarter starter(0, "127.0.0.1", freePort(), false, 0);
        starter.startEngine();
        QVERIFY(zel::test::waitFor([&] { return QFile::exists(output); }));
    }
    const zel::test::SignalState state = zel::test::readSignalReport(output);
    QVERIFY(state.read);
    QCOMPARE(state.blocked, quint64(0));
    QCOMPARE(state.ignored, quint64(0));
}

void tst_EngineStarter::anotherProgramOnThePortIsRefused_data()
{
    QTest::addColumn<bool>("strangerIsOtherUser");
    QTest::addColumn<bool>("accepts");         // the stranger takes the connection; else it leaves it waiting
    QTest::addColumn<bool>("applicationSees"); // the application runs as root, who reads every process
    QTest::addColumn<QString>("holder");       // as the report names it

    const QString named = QStringLiteral("\"zel-stranger\" (process PID, user USER)");
    QTest::newRow("a listener of the same user") << false << false << true << named;
    QTest::newRow("a listener of the same user that takes the connection") << false << true << true << named;
    QTest::newRow("a listener of another user") << true << false << true << named;
    QTest::newRow("a listener of another user, whose processes the application cannot see")
        << true << true << false << "a program of user USER, whose processes this user cannot see";
}

// Another program that listens on the port first gets the connection, not
// the engine program: the library sees that the program it started does not
// hold the socket that serves the connection, says who does, ends what it
// started and connects to nothing, at once. The other program runs on.
void tst_EngineStarter::anotherProgramOnThePortIsRefused()
{
    QFETCH(bool, strangerIsOtherUser);
    QFETCH(bool, accepts);
    QFETCH(bool, applicationSees);
    QFETCH(QString, holder);
    if (!OtherUser::canSwitch() && (strangerIsOtherUser || !applicationSees))
        QSKIP("only root can run a child as another user");
    const uid_t strangerUser = strangerIsOtherUser ? OtherUser::c_otherUser : ::geteuid();
    if (!ChildRun::isChild()) {
        // Started here, so that an application that becomes an ordinary user need not end it.
        const StrangerListener stranger(strangerUser, accepts);
        QVERIFY(stranger.port() != 0);
        const ChildRun application = ChildRun::runCurrentTest(
            {QStringLiteral("ZEL_STRANGER=%1:%2").arg(stranger.pid()).arg(stranger.port())});
        QVERIFY2(application.finished && !application.died(), application.output().constData());
        QVERIFY(stranger.runs());
        return;
    }
    const QStringList stranger = qEnvironmentVariable("ZEL_STRANGER").split(QLatin1Char(':'));
    QCOMPARE(stranger.size(), 2);
    const pid_t strangerPid = pid_t(stranger.first().toInt());
    const unsigned short port = static_cast<unsigned short>(stranger.last().toUInt());
    if (!applicationSees)
        QVERIFY(OtherUser::become());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program =
        writeProgram(dir, QStringLiteral("engine program"),
                     scriptText("sleep 60 &\necho $$ $! > PIDS.tmp && mv PIDS.tmp PIDS\nexec sleep 60\n", dir),
                     QFileDevice::Permissions(s_executable));
    qputenv("ZEL_POSTENGINE_EXE", program.toUtf8());
    const int descriptors = openDescriptors();
    QString report;
    QElapsedTimer clock;
    try {
        zel::EngineStarter starter(0, "127.0.0.1", port, false, 0);
        starter.startEngine();
        QVERIFY(zel::test::waitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("pids"))); }));
        clock.start();
        std::unique_ptr<EngineProtocolInterface> link(starter.makeConnection());
        QFAIL("the other program was taken for the engine");
    } catch (const zel::socketError& e) {
        report = QString::fromStdString(e.what());
    }
    const qint64 elapsed = clock.elapsed();
    holder.replace(QStringLiteral("PID"), QString::number(strangerPid));
    holder.replace(QStringLiteral("USER"), userText(strangerUser));
    const QString expected = QStringLiteral("The engine program \"%1\" was not connected to at 127.0.0.1:%2: another "
                                            "program holds the port: %3. The engine program has been ended.")
                                 .arg(program, QString::number(port), holder);
    QVERIFY2(report.endsWith(expected), qPrintable(report));
    QCOMPARE(openDescriptors(), descriptors);
    const QList<pid_t> pids = writtenPids(dir.path());
    QCOMPARE(pids.size(), 2);
    QVERIFY2(runningOf(pids).isEmpty(), qPrintable(QStringLiteral("left running: ") + runningOf(pids)));
    QVERIFY(!hasEnded(strangerPid));
    QVERIFY2(elapsed < c_starterTimeOutMs, qPrintable(QStringLiteral("refused after %1 ms").arg(elapsed)));
}

ZEL_TEST_GUILESS_MAIN(tst_EngineStarter)
#include "tst_EngineStarter.moc"
