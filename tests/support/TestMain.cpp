#include "TestMain.h"

#include "ChildRun.h"
#include "ScreenKeeper.h"

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace zel::test {

namespace {

// Messages the platform gives on any machine, through no fault of the code under test.
bool allowed(const QString& message)
{
    static const QRegularExpression s_allowed(QStringLiteral(
        "^(QStandardPaths: XDG_RUNTIME_DIR not set"
        "|This plugin does not support propagateSizeHints\\(\\)"
        "|This plugin does not support raise\\(\\)"
        "|This plugin does not support grabbing the keyboard)"));
    return s_allowed.match(message).hasMatch();
}

QtMessageHandler s_testLibHandler = nullptr;
QByteArrayList s_runArguments; // what Qt Test was given, the program's name left out
Qt::HANDLE s_mainThread = nullptr;
QMutex s_strayMutex;
QStringList s_stray; // outside a test function, or from another thread

void failOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    s_testLibHandler(type, context, message);
    if ((type != QtWarningMsg && type != QtCriticalMsg) || allowed(message))
        return;
    const QByteArray text = "unexpected Qt message: " + message.toLocal8Bit();
    if (QThread::currentThreadId() == s_mainThread && QTest::currentTestFunction()) {
        QTest::qFail(text.constData(), context.file ? context.file : __FILE__, context.file ? context.line : __LINE__);
        return;
    }
    QMutexLocker lock(&s_strayMutex);
    s_stray << QString::fromLocal8Bit(text);
}

int runPass(QObject& test, int argc, char** argv)
{
    QTest::qInit(&test, argc, argv);
    s_testLibHandler = qInstallMessageHandler(failOnWarnings);
    int failures = QTest::qRun();
    for (const QByteArray& trouble : ChildRun::takeUntoldTableTrouble()) {
        std::fprintf(stderr, "FAIL: %s\n", trouble.constData());
        ++failures;
    }
    qInstallMessageHandler(s_testLibHandler);
    QTest::qCleanup();
    QMutexLocker lock(&s_strayMutex);
    for (const QString& text : qAsConst(s_stray))
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(text));
    failures += s_stray.size();
    s_stray.clear();
    return failures;
}

int runDecimalCommaPass(QObject& test, int argc, char** argv)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::printf("de_DE.UTF-8 is not installed: the decimal-comma pass is skipped\n");
        return 0;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::printf("Second pass in the decimal-comma locale de_DE.UTF-8\n");
    std::fflush(stdout);
    const int failures = runPass(test, argc, argv);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    return failures;
}

// Processes whose parent is this one and that still run (zombies have ended).
QList<pid_t> runningChildren()
{
    QList<pid_t> children;
    const QString self = QString::number(getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        const bool ours = text.contains(QStringLiteral("\nPPid:\t") + self + QLatin1Char('\n'));
        const bool zombie = text.contains(QStringLiteral("\nState:\tZ"));
        if (ours && !zombie)
            children << pid;
    }
    return children;
}

// The program's test rows in Qt Test's order, "function" or "function:tag",
// from its -datatags listing: a child run of this program, since Qt Test
// ends the process after listing. A row of global data stands for its whole function.
bool listTestRows(const QByteArray& testClass, QByteArrayList* rows)
{
    QProcess lister;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZEL_TEST_CHILD"));
    // The listing exits with the test object alive: nothing of it is a leak.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    lister.setProcessEnvironment(environment);
    lister.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("-datatags")});
    const bool finished = lister.waitForFinished(ChildRun::defaultTimeoutMs());
    if (!finished)
        lister.kill();
    lister.waitForFinished(-1);
    const QByteArray listing = lister.readAllStandardOutput();
    if (!finished || lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0) {
        std::fprintf(stderr, "FAIL: the list of test rows (-datatags) could not be read:\n%s%s\n", listing.constData(),
                     lister.readAllStandardError().constData());
        return false;
    }
    const QByteArray prefix = testClass + ' ';
    for (QByteArray line : listing.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        line = line.mid(prefix.size());
        const int blank = line.indexOf(' ');
        QByteArray row = line;
        if (blank >= 0)
            row = line.contains(" __global__ ") ? line.left(blank) : line.left(blank) + ':' + line.mid(blank + 1);
        if (!rows->contains(row))
            *rows << row;
    }
    return true;
}

// Reads "K/N" into part and parts; false unless 1 <= K <= N.
bool readPart(const QByteArray& text, int* part, int* parts)
{
    const QList<QByteArray> numbers = text.split('/');
    bool partRead = false;
    bool partsRead = false;
    if (numbers.size() == 2) {
        *part = numbers.at(0).toInt(&partRead);
        *parts = numbers.at(1).toInt(&partsRead);
    }
    return partRead && partsRead && *part >= 1 && *part <= *parts;
}

// The command line with "-shard K/N" replaced by the rows of that part: the
// K-th of N equal runs of neighbouring rows in the program's -datatags listing.
// The N parts run every row exactly once, rows added later included, so that
// CTest can run a long program as N entries side by side (zel_add_test's
// PARTS). Qt Test never sees the option.
class Arguments
{
public:
    Arguments(int argc, char** argv, const QByteArray& testClass)
    {
        int part = 0;
        int parts = 0;
        for (int i = 0; i < argc; ++i) {
            if (qstrcmp(argv[i], "-shard") != 0) {
                m_arguments << argv[i];
                continue;
            }
            if (i + 1 >= argc || !readPart(argv[i + 1], &part, &parts)) {
                std::fprintf(stderr, "FAIL: -shard needs the part and the number of parts, as in \"-shard 2/3\"\n");
                m_valid = false;
                return;
            }
            ++i;
        }
        if (parts > 0 && !choosePart(testClass, part, parts)) {
            m_valid = false;
            return;
        }
        for (QByteArray& argument : m_arguments)
            m_pointers.push_back(argument.data());
        m_pointers.push_back(nullptr);
    }

    bool isValid() const { return m_valid; }
    int count() const { return int(m_pointers.size()) - 1; }
    char** values() { return m_pointers.data(); }

private:
    bool choosePart(const QByteArray& testClass, int part, int parts)
    {
        QByteArrayList rows;
        if (!listTestRows(testClass, &rows))
            return false;
        // A run of neighbouring rows, so that a function whose rows all fall in
        // this part is named once and builds its table once, not once a row.
        const int size = int(rows.size()) / parts;
        const int larger = int(rows.size()) % parts; // the first parts take one row more
        const int first = (part - 1) * size + std::min(part - 1, larger);
        const int chosen = size + (part <= larger ? 1 : 0);
        const int end = first + chosen;
        for (int row = first; row < end;) {
            const QByteArray function = functionOf(rows.at(row));
            int last = row;
            while (last + 1 < end && functionOf(rows.at(last + 1)) == function)
                ++last;
            const bool whole = (row == 0 || functionOf(rows.at(row - 1)) != function)
                && (last + 1 == rows.size() || functionOf(rows.at(last + 1)) != function);
            if (whole) {
                m_arguments << function;
            } else {
                for (int i = row; i <= last; ++i)
                    m_arguments << rows.at(i);
            }
            row = last + 1;
        }
        std::printf("Part %d of %d: %d of the %d test rows\n", part, parts, chosen, int(rows.size()));
        std::fflush(stdout);
        if (chosen == 0)
            std::fprintf(stderr, "FAIL: part %d of %d holds no test row: the program has %d\n", part, parts,
                         int(rows.size()));
        return chosen > 0;
    }

    static QByteArray functionOf(const QByteArray& row)
    {
        const int colon = row.indexOf(':');
        return colon < 0 ? row : row.left(colon);
    }

    QByteArrayList m_arguments;
    std::vector<char*> m_pointers;
    bool m_valid = true;
};

} // namespace

// What a process runs, for the report: its command line, or its name once
// it is ending and its command line is gone.
QByteArray commandOf(pid_t pid)
{
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QByteArray command = commandLine.open(QIODevice::ReadOnly) ? commandLine.readAll() : QByteArray();
    command.replace('\0', ' ');
    if (!command.trimmed().isEmpty())
        return command.trimmed();
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    return name.open(QIODevice::ReadOnly) ? "[" + name.readAll().trimmed() + "]" : QByteArray("[ended]");
}

int killLeftoverChildren()
{
    // A program a test ran may leave a process that is already ending (an
    // engine told to quit by the application that just exited); it comes to
    // this process and is gone within moments, or seconds on a busy machine
    // (a sanitized program's leak check at its exit). One still there after a
    // grace far beyond that was left running: the wait ends as soon as the
    // last one has gone.
    QList<pid_t> children = runningChildren();
    QElapsedTimer grace;
    grace.start();
    while (!children.isEmpty() && grace.elapsed() < ChildRun::defaultTimeoutMs() / 4) {
        QThread::msleep(20);
        children = runningChildren();
    }
    for (const pid_t pid : children) {
        std::fprintf(stderr, "FAIL: the tests left child process %d running: %s\n", static_cast<int>(pid),
                     commandOf(pid).constData());
        ::kill(pid, SIGKILL);
    }
    return children.size();
}

QByteArrayList chosenRows(const QByteArray& function)
{
    // Qt Test's options that take the next argument as their value.
    static const QByteArrayList s_withValue{"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                            "-seed", "-minimumvalue", "-minimumtotal", "-iterations",
                                            "-median", "-perfcounter"};
    QByteArrayList rows;
    for (int i = 0; i < s_runArguments.size(); ++i) {
        const QByteArray& argument = s_runArguments.at(i);
        if (argument.startsWith('-')) {
            if (s_withValue.contains(argument))
                ++i;
            continue;
        }
        if (argument == function || argument == function + "()")
            return {function};
        if (argument.startsWith(function + ':'))
            rows << argument;
    }
    return rows.isEmpty() ? QByteArrayList{function} : rows;
}

void prepare()
{
    // Processes that lose their parent come to this one, so the check for
    // leftovers sees them too.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    s_mainThread = QThread::currentThreadId();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    zel::leakcheck::keepPlatformScreens();
    // The records of saves go to a state folder of the program's own (its
    // children's too), so that no program meets what another one left.
    if (!ChildRun::isChild()) {
        static QTemporaryDir s_stateHome;
        qputenv("XDG_STATE_HOME", QFile::encodeName(s_stateHome.path()));
    }
}

int runPasses(QObject& test, int argc, char** argv, Locales locales)
{
    Arguments arguments(argc, argv, test.metaObject()->className());
    if (!arguments.isValid())
        return 1;
    s_runArguments.clear();
    for (int i = 1; i < arguments.count(); ++i)
        s_runArguments << arguments.values()[i];
    int failures = runPass(test, arguments.count(), arguments.values());
    if (locales == Locales::CAndDecimalComma)
        failures += runDecimalCommaPass(test, arguments.count(), arguments.values());
    return failures;
}

} // namespace zel::test
