#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

bool ChildRun::isChild()
{
    return qEnvironmentVariableIsSet("ZEL_TEST_CHILD");
}

ChildRun ChildRun::run(const char* testFunction, const QStringList& environment, const QStringList& unsetVariables)
{
    return runProgram(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testFunction)},
                      QStringList{QStringLiteral("ZEL_TEST_CHILD=1")} + environment, unsetVariables);
}

ChildRun ChildRun::runProgram(const QString& program, const QStringList& arguments, const QStringList& environment,
                              const QStringList& unsetVariables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
    process.start(program, arguments);
    process.waitForFinished(60000);

    ChildRun result;
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
