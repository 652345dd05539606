#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// Runs a program, or one test function of the current test program, in a child
// process and collects its outcome. A child that does not finish within its
// time-out is killed and fails the running test with its output: a hang is a
// failure, never a pass. The child of a test function sees ZEL_TEST_CHILD=1.
struct ChildRun
{
    // What the caller expects of the child. A child expected to succeed runs
    // with leak detection; one expected to die does not (an abort or exit ends
    // it with its objects still alive).
    enum Expectation { Succeeds, Dies };

    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool crashed() const { return finished && exitStatus == QProcess::CrashExit; }
    // Ended by a signal or with a non-zero exit code.
    bool died() const { return finished && (exitStatus == QProcess::CrashExit || exitCode != 0); }
    QByteArray output() const { return standardOutput + standardError; }

    // Checks the child died and wrote `expectedStderr` exactly once to its
    // standard error (and, when given, exited with `exitCode`); records a test
    // failure at file:line with the child's output otherwise.
    bool verifyDied(const QByteArray& expectedStderr, const char* file, int line, int exitCode = -1) const;

    static bool isChild();
    // The time a child gets before it is killed: half the CTest time-out of the
    // test program (ZEL_TEST_TIMEOUT, in seconds), so the test fails before CTest kills it.
    static int defaultTimeoutMs();

    static ChildRun run(const char* testFunction, const QStringList& environment = {},
                        const QStringList& unsetVariables = {}, Expectation expectation = Succeeds,
                        int timeoutMs = defaultTimeoutMs());
    // Runs the current test function, with its current data row, alone in a child.
    static ChildRun runCurrentTest(const QStringList& environment = {}, const QStringList& unsetVariables = {},
                                   Expectation expectation = Succeeds, int timeoutMs = defaultTimeoutMs());

    // Runs the rows of the current test function that this program runs in
    // one child process, which the first of them starts; each row then
    // passes, fails or is skipped as it did in the child, and the row the
    // child ran last also fails when the child ended badly after its rows
    // (a leak, a crash, a stray warning). For tables whose rows need no
    // fresh process of their own: each row still builds its own objects.
    static void takeRowFromOneChild(const QStringList& environment = {}, const QStringList& unsetVariables = {});
    // What children that ran tables did wrong that none of their rows could
    // fail for (the test main fails the program with it); empty once taken.
    static QByteArrayList takeUntoldTableTrouble();

    // Runs any program the same way, with "NAME=value" entries added to the environment.
    static ChildRun runProgram(const QString& program, const QStringList& arguments,
                               const QStringList& environment = {}, const QStringList& unsetVariables = {},
                               Expectation expectation = Succeeds, int timeoutMs = defaultTimeoutMs());
};

// Runs the whole current test function in a child process of its own (for
// one-per-process objects) and checks that the child passed.
#define ZEL_RUN_IN_CHILD(...)                                                                                          \
    do {                                                                                                               \
        if (!ChildRun::isChild()) {                                                                                    \
            const ChildRun zelChild = ChildRun::runCurrentTest(__VA_ARGS__);                                          \
            QVERIFY2(zelChild.finished && !zelChild.died(), zelChild.output().constData());                           \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

// Runs the current row in the child that runs the whole table (see
// ChildRun::takeRowFromOneChild) and, in this process, takes its outcome.
#define ZEL_RUN_ROWS_IN_ONE_CHILD(...)                                                                                 \
    do {                                                                                                               \
        if (!ChildRun::isChild()) {                                                                                    \
            ChildRun::takeRowFromOneChild(__VA_ARGS__);                                                               \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

// A test that must die: `statement` runs in a child process that runs the
// current test function alone; the test passes when the child dies (signal
// or non-zero exit, optionally the given exit code) having written
// `expectedStderr` once. A statement that returns fails the test.
#define ZEL_VERIFY_CHILD_DIES(statement, expectedStderr, ...)                                                          \
    do {                                                                                                               \
        if (ChildRun::isChild()) {                                                                                     \
            statement;                                                                                                 \
            return;                                                                                                    \
        }                                                                                                              \
        if (!ChildRun::runCurrentTest({}, {}, ChildRun::Dies)                                                          \
                 .verifyDied(expectedStderr, __FILE__, __LINE__, ##__VA_ARGS__))                                        \
            return;                                                                                                    \
    } while (false)
