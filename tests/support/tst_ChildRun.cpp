#include "TestMain.h"

#include "ChildRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

// Child runs start their program without a fork of the test program; what
// the child sees and what the test gets back are those of a QProcess, the
// plain model, for the same command. A child that hangs or cannot start
// fails the running test.
class tst_ChildRun : public QObject
{
    Q_OBJECT

private slots:
    void sameOutcomeAsQProcess_data();
    void sameOutcomeAsQProcess();
    void childEndsTheRunThoughAGrandchildKeepsItsStreams();
    void failedRunFailsTheTest_data();
    void failedRunFailsTheTest();
    void rowsOfATableShareOneChild_data();
    void rowsOfATableShareOneChild();
};

namespace {

struct Outcome
{
    QByteArray output;
    QByteArray error;
    bool crashed = false;
    int exitCode = -1;
};

Outcome throughQProcess(const QString& command, const QStringList& environment, const QStringList& unsetVariables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : unsetVariables)
        env.remove(variable);
    for (const QString& assignment : environment)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    Outcome outcome;
    if (!process.waitForFinished(ChildRun::defaultTimeoutMs()))
        return outcome;
    outcome.output = process.readAllStandardOutput();
    outcome.error = process.readAllStandardError();
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    return outcome;
}

// /proc's lines of blocked and ignored signals without the C library's own
// two (32 and 33, between the standard and the real-time signals): posix_spawn
// starts the program with them ignored, and the library installs its
// handlers for them when it needs them.
QByteArray withoutLibrarySignals(const QByteArray& text)
{
    QByteArrayList lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (!line.startsWith("SigIgn:") && !line.startsWith("SigBlk:"))
            continue;
        bool read = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&read, 16) & ~((1ULL << 31) | (1ULL << 32));
        if (read)
            line = line.left(7) + '\t' + QByteArray::number(mask, 16).rightJustified(16, '0');
    }
    return lines.join('\n');
}

} // namespace

void tst_ChildRun::sameOutcomeAsQProcess_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("unsetVariables");
    QTest::addColumn<bool>("ignoreBrokenPipes"); // in the test program, while the child starts

    QTest::newRow("both streams and an exit code") << "echo out; echo err >&2; exit 3" << QStringList() << QStringList()
                                                   << false;
    // More than a pipe holds, on both streams at once: neither side may wait for the other.
    QTest::newRow("output past the pipes' size")
        << "head -c 1000000 /dev/zero | tr '\\0' x; head -c 300000 /dev/zero | tr '\\0' y >&2; echo end"
        << QStringList() << QStringList() << false;
    QTest::newRow("killed by a signal") << "echo before; kill -SEGV $$" << QStringList() << QStringList() << false;
    QTest::newRow("variables set and removed")
        << "echo \"${ZEL_CHILD_RUN_VALUE}|${ZEL_CHILD_RUN_GONE-removed}\"" << QStringList{"ZEL_CHILD_RUN_VALUE=a=b c"}
        << QStringList{"ZEL_CHILD_RUN_GONE"} << false;
    QTest::newRow("standard input open and empty") << "[ -p /dev/stdin ] && echo pipe; exec 0<&-; echo closed"
                                                    << QStringList() << QStringList() << false;
    QTest::newRow("signals blocked and ignored") << "grep -E '^Sig(Blk|Ign)' /proc/self/status" << QStringList()
                                                 << QStringList() << false;
    QTest::newRow("signals while the test ignores broken pipes")
        << "grep -E '^Sig(Blk|Ign)' /proc/self/status" << QStringList() << QStringList() << true;
}

void tst_ChildRun::sameOutcomeAsQProcess()
{
    QFETCH(QString, command);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, unsetVariables);
    QFETCH(bool, ignoreBrokenPipes);
    qputenv("ZEL_CHILD_RUN_GONE", "present");
    struct RestoredSignal
    {
        explicit RestoredSignal(bool ignore) : previous(ignore ? std::signal(SIGPIPE, SIG_IGN) : SIG_ERR) {}
        ~RestoredSignal()
        {
            if (previous != SIG_ERR)
                std::signal(SIGPIPE, previous);
        }
        void (*previous)(int);
    } restored(ignoreBrokenPipes);

    const Outcome expected = throughQProcess(command, environment, unsetVariables);
    const ChildRun run = ChildRun::runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, environment,
                                              unsetVariables);
    qunsetenv("ZEL_CHILD_RUN_GONE");
    QVERIFY(run.finished);
    QCOMPARE(withoutLibrarySignals(run.standardOutput), withoutLibrarySignals(expected.output));
    QCOMPARE(run.standardError, expected.error);
    QCOMPARE(run.crashed(), expected.crashed);
    QCOMPARE(run.exitCode, expected.exitCode);
    QVERIFY(!run.standardOutput.isEmpty());
}

// The run ends when its child does, as QProcess's wait does: a grandchild
// left running with the streams does not hold it up.
void tst_ChildRun::childEndsTheRunThoughAGrandchildKeepsItsStreams()
{
    QElapsedTimer clock;
    clock.start();
    const ChildRun run = ChildRun::runProgram(QStringLiteral("/bin/sh"),
                                              {QStringLiteral("-c"), QStringLiteral("sleep 60 & echo $!")});
    const qint64 elapsed = clock.elapsed();
    const pid_t grandchild = run.standardOutput.trimmed().toInt();
    if (grandchild > 0)
        ::kill(grandchild, SIGKILL); // reaped by the test main's check for leftovers
    QVERIFY2(run.finished && !run.died(), run.output().constData());
    QVERIFY(grandchild > 0);
    QVERIFY2(elapsed < ChildRun::defaultTimeoutMs() / 2, qPrintable(QString::number(elapsed)));
}

void tst_ChildRun::failedRunFailsTheTest_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    QTest::newRow("hangs") << "/bin/sleep" << "did not finish within 300 ms and was killed";
    QTest::newRow("cannot start") << "/nonexistent/zel-no-program" << "could not be started";
}

// Run in a child of its own, whose failure is what the test looks for.
void tst_ChildRun::failedRunFailsTheTest()
{
    QFETCH(QString, program);
    QFETCH(QString, reason);
    if (ChildRun::isChild()) {
        const ChildRun run = ChildRun::runProgram(program, {QStringLiteral("60")}, {}, {}, ChildRun::Succeeds, 300);
        std::printf("finished=%d\n", int(run.finished));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const ChildRun child = ChildRun::runCurrentTest({}, {}, ChildRun::Dies);
    QVERIFY2(child.finished && child.died(), child.output().constData());
    QVERIFY2(child.standardOutput.contains(QByteArray("FAIL!  : tst_ChildRun::failedRunFailsTheTest(") + QTest::currentDataTag()),
             child.output().constData());
    QVERIFY2(child.output().contains(reason.toUtf8()), child.output().constData());
    QVERIFY2(child.standardOutput.contains("finished=0"), child.output().constData());
    QVERIFY2(clock.elapsed() < ChildRun::defaultTimeoutMs() / 2, qPrintable(QString::number(clock.elapsed())));
}

void tst_ChildRun::rowsOfATableShareOneChild_data()
{
    QTest::addColumn<QString>("script"); // what each row does in the child
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("reported"); // the outcome of each row the program runs
    QTest::addColumn<QStringList>("ran"); // the rows the children ran, one child a table
    QTest::addColumn<int>("failures"); // the program's exit code

    const QStringList four{"rows:row 1", "rows:row 2", "rows:row 3", "rows:row 4"};
    const QStringList moreFour{"moreRows:row 1", "moreRows:row 2", "moreRows:row 3", "moreRows:row 4"};
    QTest::newRow("each table in a child of its own")
        << "pass,fail,skip,pass" << QStringList()
        << QStringList{"PASS rows(row 1)", "FAIL rows(row 2)", "SKIP rows(row 3)", "PASS rows(row 4)",
                       "PASS moreRows(row 1)", "FAIL moreRows(row 2)", "SKIP moreRows(row 3)",
                       "PASS moreRows(row 4)"}
        << four + moreFour << 2;
    QTest::newRow("chosen rows only") << "pass,pass,pass,pass" << QStringList{"rows:row 2", "rows:row 4"}
                                      << QStringList{"PASS rows(row 2)", "PASS rows(row 4)"}
                                      << QStringList{"rows:row 2", "rows:row 4"} << 0;
    QTest::newRow("a part of the program") << "pass,fail,pass" << QStringList{"-shard", "1/2"}
                                           << QStringList{"PASS rows(row 1)", "FAIL rows(row 2)", "PASS rows(row 3)"}
                                           << QStringList{"rows:row 1", "rows:row 2", "rows:row 3"} << 1;
    QTest::newRow("a crash fails the rows it cut off")
        << "pass,abort,pass" << QStringList{"rows"}
        << QStringList{"PASS rows(row 1)", "FAIL rows(row 2)", "FAIL rows(row 3)"}
        << QStringList{"rows:row 1", "rows:row 2"} << 2;
    QTest::newRow("a bad end after the rows fails the last row")
        << "pass,pass,exit" << QStringList{"rows"}
        << QStringList{"PASS rows(row 1)", "PASS rows(row 2)", "FAIL rows(row 3)"}
        << QStringList{"rows:row 1", "rows:row 2", "rows:row 3"} << 1;
    QTest::newRow("a crash after the rows fails the program")
        << "pass,abortAtCleanup" << QStringList{"rows"} << QStringList{"PASS rows(row 1)", "PASS rows(row 2)"}
        << QStringList{"rows:row 1", "rows:row 2"} << 1;
}

// A table's rows run in one child, started by the first of them, and each
// row reports what it did there; nothing a child does wrong goes untold.
void tst_ChildRun::rowsOfATableShareOneChild()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, reported);
    QFETCH(QStringList, ran);
    QFETCH(int, failures);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ranFile = dir.filePath(QStringLiteral("ran"));
    const ChildRun run = ChildRun::runProgram(QStringLiteral(ZEL_TABLE_FIXTURE_EXE), arguments,
                                              {"ZEL_TABLE_SCRIPT=" + script, "ZEL_TABLE_RAN=" + ranFile});
    QVERIFY2(run.finished && !run.crashed(), run.output().constData());
    QStringList outcomes;
    static const QRegularExpression s_outcome(QStringLiteral("^(PASS|FAIL|SKIP)!? +: TableFixture::(\\w+\\(.*\\))"));
    for (const QByteArray& line : run.standardOutput.split('\n')) {
        const QRegularExpressionMatch match = s_outcome.match(QString::fromUtf8(line));
        if (match.hasMatch() && !match.captured(2).endsWith(QLatin1String("TestCase()")))
            outcomes << match.captured(1) + QLatin1Char(' ') + match.captured(2);
    }
    QCOMPARE(outcomes, reported);
    QCOMPARE(run.exitCode, failures);
    if (script.contains(QLatin1String("abortAtCleanup")))
        QVERIFY2(run.standardError.contains("FAIL: the child that ran the rows of rows ended badly"),
                 run.output().constData());

    QFile file(ranFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList rows;
    QHash<QString, QSet<QString>> children; // by function
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line);
        const QString row = text.section(QLatin1Char(' '), 0, -2);
        rows << row;
        children[row.section(QLatin1Char(':'), 0, 0)] << text.section(QLatin1Char(' '), -1);
    }
    QCOMPARE(rows, ran);
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(it.key()));
    QSet<QString> all;
    for (const QSet<QString>& pids : children)
        all += pids;
    QCOMPARE(all.size(), children.size()); // no child runs two tables
}

ZEL_TEST_GUILESS_MAIN(tst_ChildRun)
#include "tst_ChildRun.moc"
