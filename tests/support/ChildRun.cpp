#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QtTest>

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

void failRunningTest(const QByteArray& message, const char* file, int line)
{
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), file, line);
    else
        qCritical("%s", message.constData());
}

} // namespace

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
    QProcess process;
    process.setProcessEnvironment(childEnvironment(environment, unsetVariables, expectation));
    process.start(program, arguments);

    ChildRun result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (!result.finished) {
        const QByteArray reason = process.error() == QProcess::FailedToStart
                                      ? "could not be started"
                                      : "did not finish within " + QByteArray::number(timeoutMs) + " ms and was killed";
        failRunningTest("child " + program.toLocal8Bit() + ' ' + arguments.join(QLatin1Char(' ')).toLocal8Bit() + ' '
                            + reason + "; its output:\n" + result.output(),
                        __FILE__, __LINE__);
        return result;
    }
    result.exitStatus = process.exitStatus();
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
