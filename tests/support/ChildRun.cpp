#include "ChildRun.h"

#include "TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's leak check unwinds by frame pointers, as the test program's
// does: every program the tests start keeps Qt's exit-time screens reachable
// (tools/leakcheck), so no suppression needs stacks through Qt's frames.
QProcessEnvironment childEnvironment(const QStringList& environment, const QStringList& unsetVariables,
                                     ChildRun::Expectation expectation)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (expectation == ChildRun::Dies) {
        // Dying is the expected outcome: no core dumps, no sanitizer report of
        // the objects the abort or exit left alive.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_abort=0"));
    }
    for (const QString& variable : unsetVariables)
        env.remove(variable);
    for (const QString& assignment : environment) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    return env;
}

// A child process started with posix_spawn, which shares this process's
// memory until the child's exec. QProcess forks, and a fork copies the page
// tables of a sanitized test program (heap and shadow memory): some 20 ms of
// CPU a child even on a quiet machine, paid by parent and child. The child
// gets what QProcess gives it: pipes as its standard streams (its input
// stays open and empty), default signal handling and no blocked signals.
class SpawnedProcess
{
public:
    SpawnedProcess() = default;
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    ~SpawnedProcess()
    {
        if (running())
            kill();
        for (int fd : {m_input, m_output, m_error, m_exitNotice})
            closeDescriptor(fd);
    }

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        int input[2];
        int output[2];
        int error[2];
        if (pipe2(input, O_CLOEXEC) != 0)
            return false;
        if (pipe2(output, O_CLOEXEC) != 0 || pipe2(error, O_CLOEXEC) != 0) {
            closeDescriptor(input[0]);
            closeDescriptor(input[1]);
            return false;
        }
        QByteArrayList texts{QFile::encodeName(program)};
        for (const QString& argument : arguments)
            texts << argument.toLocal8Bit();
        const int argumentCount = int(texts.size());
        for (const QString& variable : environment.toStringList())
            texts << variable.toLocal8Bit();
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (int i = 0; i < texts.size(); ++i)
            (i < argumentCount ? argv : envp).push_back(texts[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        // Every signal a program can handle, not the C library's own
        // (between the standard and the real-time signals).
        sigset_t handled;
        sigemptyset(&handled);
        for (int signal = 1; signal < 32; ++signal) {
            if (signal != SIGKILL && signal != SIGSTOP)
                sigaddset(&handled, signal);
        }
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            sigaddset(&handled, signal);
        posix_spawnattr_setsigdefault(&attributes, &handled);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int failure = posix_spawnp(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        closeDescriptor(input[0]);
        closeDescriptor(output[1]);
        closeDescriptor(error[1]);
        m_input = input[1];
        m_output = output[0];
        m_error = error[0];
        if (failure != 0) {
            m_pid = -1;
            return false;
        }
        m_exitNotice = int(syscall(SYS_pidfd_open, m_pid, 0)); // -1 on an old kernel: polled instead
        return true;
    }

    // Collects the child's output until it ends or timeoutMs pass; true when it ended.
    bool waitForExit(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (running()) {
            if (reap(WNOHANG))
                break;
            if (deadline.hasExpired())
                return false;
            std::vector<pollfd> watched;
            for (int fd : {m_output, m_error, m_exitNotice}) {
                if (fd >= 0)
                    watched.push_back({fd, POLLIN, 0});
            }
            // Without a descriptor for the exit, a short poll looks again.
            const int slice = m_exitNotice >= 0 ? 1000 : 20;
            const int wait = deadline.isForever()
                                 ? slice
                                 : int(std::min<qint64>(slice, std::max<qint64>(0, deadline.remainingTime())));
            if (poll(watched.data(), nfds_t(watched.size()), wait) < 0 && errno != EINTR)
                return false;
            for (const pollfd& entry : watched) {
                if (entry.fd == m_exitNotice || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                if (entry.fd == m_output)
                    readFrom(m_output, standardOutput);
                else if (entry.fd == m_error)
                    readFrom(m_error, standardError);
            }
        }
        // What the child wrote before it ended; a grandchild that keeps
        // the streams open is not waited for, as QProcess does not.
        drain(m_output, standardOutput);
        drain(m_error, standardError);
        return true;
    }

    void kill()
    {
        if (!running())
            return;
        ::kill(m_pid, SIGKILL);
        waitForExit(5000);
    }

    bool running() const { return m_pid > 0 && !m_ended; }
    bool crashed() const { return m_ended && WIFSIGNALED(m_status); }
    int exitCode() const { return !m_ended ? -1 : WIFSIGNALED(m_status) ? WTERMSIG(m_status) : WEXITSTATUS(m_status); }

    QByteArray standardOutput;
    QByteArray standardError;

private:
    bool reap(int options)
    {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(m_pid, &status, options);
        } while (done < 0 && errno == EINTR);
        if (done != m_pid)
            return false;
        m_status = status;
        m_ended = true;
        return true;
    }

    // Reads what is there now; closes the descriptor at the end of the stream.
    static void readFrom(int& fd, QByteArray& text)
    {
        char buffer[65536];
        ssize_t count;
        do {
            count = read(fd, buffer, sizeof buffer);
        } while (count < 0 && errno == EINTR);
        if (count > 0)
            text.append(buffer, int(count));
        else if (count == 0)
            closeDescriptor(fd);
    }

    static void drain(int& fd, QByteArray& text)
    {
        while (fd >= 0) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 0) <= 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                return;
            const int before = int(text.size());
            readFrom(fd, text);
            if (fd >= 0 && int(text.size()) == before)
                return;
        }
    }

    static void closeDescriptor(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    int m_input = -1;
    int m_output = -1;
    int m_error = -1;
    int m_exitNotice = -1;
};

void failRunningTest(const QByteArray& message, const char* file, int line)
{
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), file, line);
    else
        qCritical("%s", message.constData());
}

// What the child that ran a table said of one row.
struct RowOutcome
{
    QByteArray type = "none"; // Qt Test's incident: "pass", "fail", "skip", ...
    QByteArray description;
    QByteArray file;
    int line = 0;
    QByteArray messages; // the row's warnings and other lines, for a failure
};

// The rows of one test function as one child ran them.
struct TableRun
{
    QByteArray function;
    QByteArrayList order; // the rows in the order the child ran them
    QHash<QByteArray, RowOutcome> rows;
    QByteArrayList taken; // the rows this process has reported
    QByteArray setupFailure; // the child's initTestCase failed
    int failures = 0; // the rows and functions the child's log says failed
    bool complete = false; // the log goes on to cleanupTestCase's outcome
    bool endedBadly = false; // beyond the failures in its log
    bool told = false; // a row has failed with the child's trouble
    QByteArray output;

    QByteArray trouble() const
    {
        QByteArray indented = output.trimmed();
        indented.replace('\n', "\n    "); // set apart from this program's own lines
        return "the child that ran the rows of " + function + " ended badly; its output:\n    " + indented;
    }
};

std::unique_ptr<TableRun> s_table;
QByteArrayList s_untoldTrouble; // of tables whose rows could not tell it

// The trouble of the table run last, if no row told it.
void keepUntoldTrouble()
{
    if (s_table && s_table->endedBadly && !s_table->told)
        s_untoldTrouble << s_table->trouble();
    s_table.reset();
}

// Qt Test's XML log of the child: what it said of each row of the table.
// A log cut short by a crash holds the rows that ran before it.
void readTableLog(QIODevice* log, TableRun& table)
{
    QXmlStreamReader xml(log);
    QByteArray function;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TestFunction")) {
            function = xml.attributes().value(QLatin1String("name")).toUtf8();
            continue;
        }
        const bool incident = xml.name() == QLatin1String("Incident");
        if (!incident && xml.name() != QLatin1String("Message"))
            continue;
        const QByteArray type = xml.attributes().value(QLatin1String("type")).toUtf8();
        const QByteArray file = xml.attributes().value(QLatin1String("file")).toUtf8();
        const int line = xml.attributes().value(QLatin1String("line")).toInt();
        QByteArray tag;
        QByteArray description;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("DataTag"))
                tag = xml.readElementText().toUtf8();
            else if (xml.name() == QLatin1String("Description"))
                description = xml.readElementText().toUtf8();
            else
                xml.skipCurrentElement();
        }
        const bool failed = incident && (type == "fail" || type == "xpass");
        if (failed)
            ++table.failures;
        if (failed && function == "initTestCase")
            table.setupFailure = description + " (" + file + ':' + QByteArray::number(line) + ')';
        if (incident && function == "cleanupTestCase")
            table.complete = true;
        if (function != table.function)
            continue;
        if (!table.rows.contains(tag))
            table.order << tag;
        RowOutcome& row = table.rows[tag];
        if (incident || type == "skip") { // Qt Test logs a skip as a message
            row.type = type;
            row.description = description;
            row.file = file;
            row.line = line;
        } else {
            row.messages += type + ": " + description + '\n';
        }
    }
}

std::unique_ptr<TableRun> runTable(const QByteArray& function, const QStringList& environment,
                                   const QStringList& unsetVariables)
{
    auto table = std::make_unique<TableRun>();
    table->function = function;
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("rows.xml"));
    QStringList arguments;
    for (const QByteArray& row : zel::test::chosenRows(function))
        arguments << QString::fromUtf8(row);
    arguments << QStringLiteral("-o") << logPath + QStringLiteral(",xml") << QStringLiteral("-o")
              << QStringLiteral("-,txt");
    const ChildRun child = ChildRun::runProgram(QCoreApplication::applicationFilePath(), arguments,
                                                QStringList{QStringLiteral("ZEL_TEST_CHILD=1")} + environment,
                                                unsetVariables);
    table->output = child.output();
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly))
        readTableLog(&log, *table);
    // Qt Test's exit code counts the failures; the test main adds its own.
    table->endedBadly = child.finished && (child.crashed() || child.exitCode != table->failures);
    return table;
}

} // namespace

void ChildRun::takeRowFromOneChild(const QStringList& environment, const QStringList& unsetVariables)
{
    const QByteArray function = QTest::currentTestFunction();
    const QByteArray tag = QTest::currentDataTag();
    if (!s_table || s_table->function != function || s_table->taken.contains(tag)) {
        keepUntoldTrouble();
        s_table = runTable(function, environment, unsetVariables);
    }
    TableRun& table = *s_table;
    table.taken << tag;
    if (QTest::currentTestFailed()) { // the child could not be run or did not end: told already
        table.told = true;
        return;
    }
    const RowOutcome row = table.rows.value(tag);
    QByteArray failure;
    if (!table.setupFailure.isEmpty()) {
        failure = "the child's initTestCase failed: " + table.setupFailure;
    } else if (row.type == "skip") {
        QTest::qSkip(row.description.constData(), row.file.constData(), row.line);
        return;
    } else if (row.type == "fail" || row.type == "xpass") {
        failure = row.description + (row.messages.isEmpty() ? QByteArray() : "\n" + row.messages);
    } else if (row.type != "pass" && row.type != "xfail") {
        failure = "this row has no outcome: " + table.trouble();
        table.told = true;
    }
    // A child that ran all its rows and then ended badly (a leak, a stray
    // warning) fails the row it ran last; one cut short fails the rows it
    // did not finish, or, when this process runs none of them, the program.
    if (failure.isEmpty() && table.endedBadly && table.complete && tag == table.order.value(table.order.size() - 1)) {
        failure = table.trouble();
        table.told = true;
    }
    if (failure.isEmpty())
        return;
    const bool located = !row.file.isEmpty() && row.type == "fail";
    QTest::qFail(failure.constData(), located ? row.file.constData() : __FILE__, located ? row.line : __LINE__);
}

QByteArrayList ChildRun::takeUntoldTableTrouble()
{
    keepUntoldTrouble();
    QByteArrayList trouble;
    trouble.swap(s_untoldTrouble);
    return trouble;
}

bool ChildRun::isChild()
{
    return qEnvironmentVariableIsSet("ZEL_TEST_CHILD");
}

int ChildRun::defaultTimeoutMs()
{
    const int ctestSeconds = qEnvironmentVariableIntValue("ZEL_TEST_TIMEOUT");
    return ctestSeconds > 0 ? ctestSeconds * 500 : 60000;
}

ChildRun ChildRun::run(const char* testFunction, const QStringList& environment, const QStringList& unsetVariables,
                       Expectation expectation, int timeoutMs)
{
    return runProgram(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testFunction)},
                      QStringList{QStringLiteral("ZEL_TEST_CHILD=1")} + environment, unsetVariables, expectation,
                      timeoutMs);
}

ChildRun ChildRun::runCurrentTest(const QStringList& environment, const QStringList& unsetVariables,
                                  Expectation expectation, int timeoutMs)
{
    QByteArray function = QTest::currentTestFunction();
    if (QTest::currentDataTag())
        function += ':' + QByteArray(QTest::currentDataTag());
    return run(function.constData(), environment, unsetVariables, expectation, timeoutMs);
}

ChildRun ChildRun::runProgram(const QString& program, const QStringList& arguments, const QStringList& environment,
                              const QStringList& unsetVariables, Expectation expectation, int timeoutMs)
{
    SpawnedProcess process;
    const bool started = process.start(program, arguments, childEnvironment(environment, unsetVariables, expectation));

    ChildRun result;
    result.finished = started && process.waitForExit(timeoutMs);
    if (started && !result.finished)
        process.kill();
    result.standardOutput = process.standardOutput;
    result.standardError = process.standardError;
    if (!result.finished) {
        const QByteArray reason = !started
                                      ? "could not be started"
                                      : "did not finish within " + QByteArray::number(timeoutMs) + " ms and was killed";
        failRunningTest("child " + program.toLocal8Bit() + ' ' + arguments.join(QLatin1Char(' ')).toLocal8Bit() + ' '
                            + reason + "; its output:\n" + result.output(),
                        __FILE__, __LINE__);
        return result;
    }
    result.exitStatus = process.crashed() ? QProcess::CrashExit : QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

bool ChildRun::verifyDied(const QByteArray& expectedStderr, const char* file, int line, int expectedExitCode) const
{
    if (!finished)
        return false; // already reported
    if (!died()) {
        failRunningTest("the child did not die; its output:\n" + output(), file, line);
        return false;
    }
    if (expectedExitCode >= 0 && (exitStatus != QProcess::NormalExit || exitCode != expectedExitCode)) {
        failRunningTest("the child did not exit with " + QByteArray::number(expectedExitCode) + " but "
                            + (exitStatus == QProcess::CrashExit ? QByteArray("crashed") : QByteArray::number(exitCode))
                            + "; its output:\n" + output(),
                        file, line);
        return false;
    }
    if (standardError.count(expectedStderr) != 1) {
        failRunningTest("the child's standard error does not hold once: " + expectedStderr + "\nits output:\n"
                            + output(),
                        file, line);
        return false;
    }
    return true;
}
