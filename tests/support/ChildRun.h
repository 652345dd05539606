#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// Runs one test function of the current test program in a child process, for
// the paths that end the process (abort, exit, fatal messages). The child sees
// ZEL_TEST_CHILD=1 in its environment; extra variables are added to it.
struct ChildRun
{
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool crashed() const { return exitStatus == QProcess::CrashExit; }

    static bool isChild();
    static ChildRun run(const char* testFunction, const QStringList& environment = {},
                        const QStringList& unsetVariables = {});

    // Runs any program the same way, with "NAME=value" entries added to the environment.
    static ChildRun runProgram(const QString& program, const QStringList& arguments,
                               const QStringList& environment = {}, const QStringList& unsetVariables = {});
};
