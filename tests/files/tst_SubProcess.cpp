#include "TestMain.h"

#include <zel/SubProcess.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The runner with real children run by /bin/sh: what they write, how they end,
// and what a runner leaves behind.
namespace {

const int c_waitMs = 20000;

std::vector<QString> shell(const QString& script, const QStringList& arguments = {})
{
    std::vector<QString> command{QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, QStringLiteral("sh")};
    for (const QString& argument : arguments)
        command.push_back(argument);
    return command;
}

// A runner with spies on both signals, and the order in which they came.
struct Run
{
    explicit Run(const QString& name = QStringLiteral("run"))
        : runner(name)
    {
        QObject::connect(&runner, &SubProcess::newOutput, [this](const QString&, const QString& text) {
            events << QStringLiteral("output");
            pieces << text;
        });
        QObject::connect(&runner, &SubProcess::processDied,
                         [this](const QString&, int, int) { events << QStringLiteral("died"); });
    }

    bool start(const std::vector<QString>& command)
    {
        runner.setCommandVector(command);
        QString error;
        const bool started = runner.startProcess(&error);
        if (!started)
            qWarning("could not start the child: %s", qPrintable(error));
        return started;
    }

    bool waitForEnd() { return !died.isEmpty() || died.wait(c_waitMs); }

    SubProcess runner;
    QSignalSpy output{&runner, &SubProcess::newOutput};
    QSignalSpy died{&runner, &SubProcess::processDied};
    QStringList events;
    QStringList pieces;
};

// A named pipe a child waits on ("read line < fifo") until the test releases it.
struct Gate
{
    Gate() { QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0); }

    QString path() const { return dir.filePath(QStringLiteral("gate")); }

    // Opening succeeds only once the child waits on the other end.
    bool release()
    {
        int fd = -1;
        const bool opened = zel::test::waitFor(
            [&] { return (fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
            c_waitMs);
        if (!opened)
            return false;
        const bool written = ::write(fd, "go\n", 3) == 3;
        ::close(fd);
        return written;
    }

    QTemporaryDir dir;
};

QString numberedLines(int bytes)
{
    QString text;
    for (int line = 0; text.size() < bytes; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    return text.left(bytes);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The pipes this process holds open, by descriptor.
QStringList openPipes()
{
    QStringList pipes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QStringLiteral("pipe:")))
            pipes << fd + QLatin1Char('=') + target;
    }
    return pipes;
}

// A child that has ended and been reaped has no /proc entry; a zombie still has one.
bool processGone(int pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

class tst_SubProcess : public QObject
{
    Q_OBJECT

private slots:
    void outputArrivesWholeInOneSignalPerPoll_data();
    void outputArrivesWholeInOneSignalPerPoll();
    void standardErrorIsInTheOutputToo();
    void endReportsStatusAndProcessId_data();
    void endReportsStatusAndProcessId();
    void childKilledFromOutside();
    void startErrors_data();
    void startErrors();
    void missingProgramFailsTheStart_data();
    void missingProgramFailsTheStart();
    void restartEmptiesTheOutput();
    void outputOfManyPollsComesInOrder();
    void outputWrittenWhileAReceiverRunsIsDelivered();
    void lastOutputBeforeTheEndIsDelivered();
    void characterSplitAcrossReadsArrivesWhole();
    void characterSplitAcrossPollsArrivesWhole();
    void destroyedRunnerClosesThePipeAndReapsTheChild();
};

// The child writes its whole output at once and ends: however many reads of
// at most 1023 bytes the output takes, it comes in one newOutput, in order.
void tst_SubProcess::outputArrivesWholeInOneSignalPerPoll_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("nothing") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("one byte short of a full read") << 1022;
    QTest::newRow("exactly one full read") << 1023;
    QTest::newRow("one byte more than a full read") << 1024;
    QTest::newRow("two full reads") << 2046;
    QTest::newRow("two full reads and a few bytes") << 2050;
    QTest::newRow("more than the default pipe holds") << 100000;
}

void tst_SubProcess::outputArrivesWholeInOneSignalPerPoll()
{
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const QString text = numberedLines(bytes);
    QVERIFY(writeFile(dir.filePath("out"), text.toUtf8()));

    Run run(QStringLiteral("writer"));
    QVERIFY(run.start({QStringLiteral("cat"), dir.filePath("out")}));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.output.count(), bytes ? 1 : 0);
    if (bytes) {
        QCOMPARE(run.output[0][0].toString(), QStringLiteral("writer"));
        QCOMPARE(run.output[0][1].toString(), text);
        QCOMPARE(run.events, QStringList({"output", "died"}));
    }
    QCOMPARE(run.runner.getProcessOutput(), text);
}

void tst_SubProcess::standardErrorIsInTheOutputToo()
{
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("echo out; echo err >&2; echo out again"))));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("out\nerr\nout again\n"));
}

void tst_SubProcess::endReportsStatusAndProcessId_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::newRow("success") << "echo $$" << 0;
    QTest::newRow("exit status 2") << "echo $$; exit 2" << 2;
    QTest::newRow("exit status 255") << "echo $$; exit 255" << 255;
    QTest::newRow("killed by SIGKILL") << "echo $$; kill -KILL $$" << 128 + SIGKILL;
    QTest::newRow("killed by SIGTERM") << "echo $$; kill -TERM $$" << 128 + SIGTERM;
    QTest::newRow("killed by SIGPIPE") << "echo $$; kill -PIPE $$" << 128 + SIGPIPE;
}

void tst_SubProcess::endReportsStatusAndProcessId()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    Run run(QStringLiteral("ender"));
    QCOMPARE(run.runner.getProcessId(), -1);
    QVERIFY(!run.runner.isRunning());
    QVERIFY(run.start(shell(script)));
    QVERIFY(run.runner.isRunning());
    const int pid = run.runner.getProcessId();
    QVERIFY(pid > 0);
    QCOMPARE(run.runner.getExitStatus(), 0); // not before the end

    QVERIFY(run.waitForEnd());
    QCOMPARE(run.died[0], QVariantList({QStringLiteral("ender"), status, pid}));
    QCOMPARE(run.runner.getProcessOutput(), QString::number(pid) + QLatin1Char('\n')); // the id is the child's pid
    QVERIFY(!run.runner.isRunning());
    QCOMPARE(run.runner.getExitStatus(), status);
    QCOMPARE(run.runner.getProcessId(), pid);
    QVERIFY(processGone(pid));
}

void tst_SubProcess::childKilledFromOutside()
{
    Gate gate;
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("read line < \"$1\""), {gate.path()})));
    QVERIFY(::kill(run.runner.getProcessId(), SIGKILL) == 0);
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.died[0][1].toInt(), 128 + SIGKILL);
}

void tst_SubProcess::startErrors_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("withPointer");
    QTest::addColumn<QString>("message");
    for (const bool withPointer : {true, false}) {
        const char* pointer = withPointer ? "with an error pointer" : "with a null error pointer";
        QTest::addRow("already running, %s", pointer)
            << "running" << withPointer << "Cannot start process, already running.";
        QTest::addRow("no command, %s", pointer)
            << "no command" << withPointer << "Command vector not set, cannot start process.";
        QTest::addRow("missing program, %s", pointer) << "missing" << withPointer << "Start process failed.";
    }
}

void tst_SubProcess::startErrors()
{
    QFETCH(QString, situation);
    QFETCH(bool, withPointer);
    QFETCH(QString, message);
    Gate gate;
    Run run;
    int runningPid = -1;
    if (situation == "running") {
        QVERIFY(run.start(shell(QStringLiteral("read line < \"$1\""), {gate.path()})));
        runningPid = run.runner.getProcessId();
    } else if (situation == "missing") {
        run.runner.setCommandVector({QStringLiteral("/nonexistent/program")});
    }

    QString error = QStringLiteral("untouched");
    QVERIFY(!run.runner.startProcess(withPointer ? &error : nullptr));
    QCOMPARE(error, withPointer ? message : QStringLiteral("untouched"));
    QCOMPARE(run.runner.isRunning(), situation == "running");
    QCOMPARE(run.runner.getProcessId(), runningPid);

    if (situation == "running") { // the running child is not disturbed
        QVERIFY(gate.release());
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.died[0][1].toInt(), 0);
    }
}

void tst_SubProcess::missingProgramFailsTheStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("absolute path") << "/nonexistent/program";
    QTest::newRow("name not on PATH") << "zel-no-such-program";
    QTest::newRow("directory") << "/tmp";
    QTest::newRow("empty program name") << "";
}

// A program that cannot be started fails the start itself; the runner can
// then start a good command.
void tst_SubProcess::missingProgramFailsTheStart()
{
    QFETCH(QString, program);
    Run run;
    run.runner.setCommandVector({program, QStringLiteral("argument")});
    QString error;
    QVERIFY(!run.runner.startProcess(&error));
    QCOMPARE(error, QStringLiteral("Start process failed."));
    QCOMPARE(run.runner.getProcessId(), -1);
    QCOMPARE(run.runner.getExitStatus(), 0);

    QVERIFY(run.start(shell(QStringLiteral("echo second chance"))));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("second chance\n"));
}

void tst_SubProcess::restartEmptiesTheOutput()
{
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("echo first; exit 3"))));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("first\n"));

    Gate gate;
    QVERIFY(run.start(shell(QStringLiteral("read line < \"$1\"; echo second"), {gate.path()})));
    QCOMPARE(run.runner.getProcessOutput(), QString());
    QCOMPARE(run.runner.getExitStatus(), 0);
    QVERIFY(gate.release());
    QVERIFY(run.died.wait(c_waitMs));
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("second\n"));
    QCOMPARE(run.died[1][1].toInt(), 0);
}

// Output that the child writes between polls arrives piece by piece, in order,
// and the accumulated output is every piece.
void tst_SubProcess::outputOfManyPollsComesInOrder()
{
    Gate first;
    Gate second;
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("echo one; read line < \"$1\"; echo two; read line < \"$2\"; echo three"),
                            {first.path(), second.path()})));
    QTRY_COMPARE_WITH_TIMEOUT(run.pieces, QStringList{"one\n"}, c_waitMs);
    QVERIFY(first.release());
    QTRY_COMPARE_WITH_TIMEOUT(run.pieces, QStringList({"one\n", "two\n"}), c_waitMs);
    QVERIFY(second.release());
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.pieces, QStringList({"one\n", "two\n", "three\n"}));
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("one\ntwo\nthree\n"));
}

// A receiver of newOutput lets the child write its last text and waits until
// the child has ended (without reaping it): that text was written after the
// poll read the pipe, by a child that is over when the poll asks. It still
// arrives, before processDied.
void tst_SubProcess::outputWrittenWhileAReceiverRunsIsDelivered()
{
    Gate gate;
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("printf first; read line < \"$1\"; printf last"), {gate.path()})));
    const int pid = run.runner.getProcessId();
    bool childEnded = false;
    QObject::connect(&run.runner, &SubProcess::newOutput, [&] {
        if (childEnded)
            return;
        // Blocking calls only: no poll may run inside the receiver.
        const int fd = ::open(QFile::encodeName(gate.path()).constData(), O_WRONLY);
        childEnded = fd >= 0 && ::write(fd, "go\n", 3) == 3;
        ::close(fd);
        siginfo_t info{};
        childEnded = childEnded && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0;
    });
    QVERIFY(run.waitForEnd());
    QVERIFY(childEnded);
    QCOMPARE(run.runner.getProcessOutput(), QStringLiteral("firstlast"));
    QCOMPARE(run.events, QStringList({"output", "output", "died"}));
}

// Children that keep writing up to the moment they end: the end is often
// found in a poll whose reading came before the last writes. Every byte still
// arrives, before processDied.
void tst_SubProcess::lastOutputBeforeTheEndIsDelivered()
{
    const int children = 24;
    const QString script = QStringLiteral("i=0; while [ $i -lt 3000 ]; do echo \"$i\"; i=$((i+1)); done; echo last");
    QString expected;
    for (int i = 0; i < 3000; ++i)
        expected += QString::number(i) + QLatin1Char('\n');
    expected += QStringLiteral("last\n");

    std::vector<std::unique_ptr<Run>> runs;
    for (int i = 0; i < children; ++i) {
        runs.push_back(std::make_unique<Run>());
        QVERIFY(runs.back()->start(shell(script)));
    }
    for (const auto& run : runs) {
        QVERIFY(run->waitForEnd());
        QCOMPARE(run->runner.getProcessOutput(), expected);
        QCOMPARE(run->events.last(), QStringLiteral("died"));
        QCOMPARE(run->events.count(QStringLiteral("died")), 1);
    }
}

// A 2-byte character whose first byte is the last of a full 1023-byte read.
void tst_SubProcess::characterSplitAcrossReadsArrivesWhole()
{
    QTemporaryDir dir;
    const QString text = QString(1022, QLatin1Char('a')) + QStringLiteral("\u00e9\u20ac\U0001F600 end");
    QVERIFY(writeFile(dir.filePath("out"), text.toUtf8()));
    Run run;
    QVERIFY(run.start({QStringLiteral("cat"), dir.filePath("out")}));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.runner.getProcessOutput(), text);
}

// The child writes the first bytes of characters, waits, then writes the
// rest: the pieces are decoded together, and a character the child never
// finishes does not vanish.
void tst_SubProcess::characterSplitAcrossPollsArrivesWhole()
{
    Gate gate;
    Run run;
    QVERIFY(run.start(shell(QStringLiteral("printf 'x\\303'; read line < \"$1\"; printf '\\251y\\342\\202'"),
                            {gate.path()})));
    QTRY_COMPARE_WITH_TIMEOUT(run.pieces, QStringList{"x"}, c_waitMs);
    QVERIFY(gate.release());
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.pieces.size(), 2);
    QCOMPARE(run.pieces[1].left(2), QStringLiteral("\u00e9y"));
    QVERIFY(run.pieces[1].size() > 2); // the unfinished euro sign shows as a replacement character
    QCOMPARE(run.runner.getProcessOutput(), run.pieces.join(QString()));
}

// The runner goes while its child waits: the child is not killed (it goes on
// and writes its file), the runner's end of the pipe is closed, and the child
// is reaped once it ends instead of staying a zombie.
void tst_SubProcess::destroyedRunnerClosesThePipeAndReapsTheChild()
{
    Gate gate;
    const QString marker = gate.dir.filePath("survived");
    const QStringList pipesBefore = openPipes();
    auto runner = std::make_unique<SubProcess>(QStringLiteral("short-lived"));
    runner->setCommandVector(shell(QStringLiteral("read line < \"$1\"; echo yes > \"$2\""), {gate.path(), marker}));
    QVERIFY(runner->startProcess(nullptr));
    const int pid = runner->getProcessId();
    QCOMPARE(openPipes().size(), pipesBefore.size() + 1);

    runner.reset();
    QCOMPARE(openPipes(), pipesBefore);
    QVERIFY(!processGone(pid));
    QVERIFY(gate.release());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && processGone(pid), c_waitMs);
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("yes\n"));
}

ZEL_TEST_GUILESS_MAIN(tst_SubProcess)
#include "tst_SubProcess.moc"
