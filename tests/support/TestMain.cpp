#include "TestMain.h"

#include "ScreenKeeper.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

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

} // namespace

int killLeftoverChildren()
{
    const QList<pid_t> children = runningChildren();
    for (const pid_t pid : children) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QByteArray command = commandLine.open(QIODevice::ReadOnly) ? commandLine.readAll() : QByteArray();
        command.replace('\0', ' ');
        std::fprintf(stderr, "FAIL: the tests left child process %d running: %s\n", static_cast<int>(pid),
                     command.trimmed().constData());
        ::kill(pid, SIGKILL);
    }
    return children.size();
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
}

int runPasses(QObject& test, int argc, char** argv, Locales locales)
{
    int failures = runPass(test, argc, argv);
    if (locales == Locales::CAndDecimalComma)
        failures += runDecimalCommaPass(test, argc, argv);
    return failures;
}

} // namespace zel::test
