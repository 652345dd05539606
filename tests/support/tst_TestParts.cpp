#include "TestMain.h"

#include "ChildRun.h"

#include <QtTest>

// "-shard K/N" of the test main, seen from outside: a fixture program run as
// all of its parts runs each of its rows exactly once, the parts about
// equally long, and a part that cannot be run fails with a reason.
class tst_TestParts : public QObject
{
    Q_OBJECT

private slots:
    void partsRunEveryRowOnce_data();
    void partsRunEveryRowOnce();
    void aPartThatCannotBeRunFails_data();
    void aPartThatCannotBeRunFails();
    void leftoverProcesses_data();
    void leftoverProcesses();
};

namespace {

// The rows a run of the fixture ran, in order.
QStringList ranRows(const ChildRun& run)
{
    QStringList rows;
    for (const QByteArray& line : run.standardOutput.split('\n'))
        if (line.startsWith("ran "))
            rows << QString::fromUtf8(line.mid(4));
    return rows;
}

ChildRun runFixture(const QStringList& arguments, ChildRun::Expectation expectation = ChildRun::Succeeds,
                    const QStringList& environment = {})
{
    return ChildRun::runProgram(QStringLiteral(ZEL_PARTS_FIXTURE_EXE), arguments, environment, {}, expectation);
}

} // namespace

void tst_TestParts::partsRunEveryRowOnce_data()
{
    QTest::addColumn<int>("parts");
    QTest::newRow("one part") << 1;
    QTest::newRow("two parts") << 2;
    QTest::newRow("three parts") << 3;
}

void tst_TestParts::partsRunEveryRowOnce()
{
    QFETCH(int, parts);
    const ChildRun whole = runFixture({});
    QVERIFY2(whole.finished && !whole.died(), whole.output().constData());
    const QStringList all = ranRows(whole);
    QCOMPARE(all.size(), 7);
    QVERIFY2(all.contains(QStringLiteral("rows:with blanks ")), qPrintable(all.join(QLatin1Char('|'))));
    QVERIFY2(all.contains(QStringLiteral("rows:a:colon")), qPrintable(all.join(QLatin1Char('|'))));

    QStringList ranInParts;
    for (int part = 1; part <= parts; ++part) {
        const ChildRun run = runFixture({QStringLiteral("-shard"), QStringLiteral("%1/%2").arg(part).arg(parts)});
        QVERIFY2(run.finished && !run.died(), run.output().constData());
        QCOMPARE(run.standardOutput.count("started\n"), 1);
        const QStringList rows = ranRows(run);
        // The parts share the rows out evenly.
        QVERIFY2(rows.size() == all.size() / parts || rows.size() == all.size() / parts + 1,
                 qPrintable(rows.join(QLatin1Char('|'))));
        ranInParts += rows;
    }
    QStringList expected = all;
    expected.sort();
    ranInParts.sort();
    QCOMPARE(ranInParts, expected);
}

void tst_TestParts::aPartThatCannotBeRunFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString malformed = QStringLiteral("-shard needs the part and the number of parts");
    QTest::newRow("more parts than rows") << QStringList{"-shard", "8/8"}
                                          << "part 8 of 8 holds no test row: the program has 7";
    QTest::newRow("part 0") << QStringList{"-shard", "0/3"} << malformed;
    QTest::newRow("part beyond the parts") << QStringList{"-shard", "4/3"} << malformed;
    QTest::newRow("no number of parts") << QStringList{"-shard", "2"} << malformed;
    QTest::newRow("words") << QStringList{"-shard", "one/two"} << malformed;
    QTest::newRow("no part") << QStringList{"-shard"} << malformed;
}

void tst_TestParts::aPartThatCannotBeRunFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const ChildRun run = runFixture(arguments, ChildRun::Dies);
    QVERIFY(run.finished);
    QVERIFY2(run.died(), run.output().constData());
    QVERIFY2(run.standardError.contains(reason.toUtf8()), run.output().constData());
    QCOMPARE(ranRows(run), QStringList());
}

// A process the program's tests leave behind fails the program and is
// killed, unless it ends within a grace, as one already ending does. The
// grace is a quarter of the time a child gets (half the CTest time-out): the
// fixture runs with a time-out of 20 s, a grace of 2.5 s.
void tst_TestParts::leftoverProcesses_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("reported");
    QTest::newRow("ends within the grace") << "0.3" << false;
    QTest::newRow("still running") << "60" << true;
}

void tst_TestParts::leftoverProcesses()
{
    QFETCH(QString, seconds);
    QFETCH(bool, reported);
    const ChildRun run = runFixture({QStringLiteral("plain")}, reported ? ChildRun::Dies : ChildRun::Succeeds,
                                    {"ZEL_FIXTURE_LEAVE_SECONDS=" + seconds, QStringLiteral("ZEL_TEST_TIMEOUT=20")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode != 0, reported);
    QCOMPARE(run.standardError.contains("FAIL: the tests left child process"), reported);
    if (reported)
        QVERIFY2(run.standardError.contains("sleep " + seconds.toUtf8()), run.output().constData());
}

ZEL_TEST_GUILESS_MAIN(tst_TestParts)
#include "tst_TestParts.moc"
