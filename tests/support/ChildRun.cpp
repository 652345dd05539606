#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

bool ChildRun::isChild()
{
    return qEnvironmentVariableIsSet("ZEL_TEST_CHILD");
}

ChildRun ChildRun::run(const char* testFunction, const QStringList& environment, const QStringList& unsetVariables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEL_TEST_CHILD"), QStringLiteral("1"));
    // A crash in the child is the expected outcome: no core dumps, no sanitizer noise.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_abort=0"));
    for (const QString& variable : unsetVariables)
        env.remove(variable);
    for (const QString& assignment : environment) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(equals), assignment.mid(equals + 1));
    }

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testFunction)});
    process.waitForFinished(60000);

    ChildRun result;
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
