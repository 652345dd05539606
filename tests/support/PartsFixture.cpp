#include "TestMain.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>

// A test program whose functions and rows only say that they ran, one
// "ran function:tag" line each: the rows that a run with "-shard K/N" runs.
// With ZEL_FIXTURE_LEAVE_SECONDS=S it first leaves a process behind that
// ends after S seconds, for the test main's check for leftovers.
class PartsFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::printf("started\n");
        const QByteArray seconds = qgetenv("ZEL_FIXTURE_LEAVE_SECONDS");
        if (!seconds.isEmpty()) // the shell exits at once: its sleep loses its parent
            QCOMPARE(std::system(("sleep " + seconds + " &").constData()), 0);
    }
    void plain() { ran(); }
    void rows_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("first") << 1;
        QTest::newRow("with blanks ") << 2;
        QTest::newRow("a:colon") << 3;
        QTest::newRow("last") << 4;
    }
    void rows() { ran(); }
    void noRows_data() { QTest::addColumn<int>("number"); }
    void noRows() { ran(); }
    void another() { ran(); }

private:
    static void ran()
    {
        std::printf("ran %s:%s\n", QTest::currentTestFunction(),
                    QTest::currentDataTag() ? QTest::currentDataTag() : "");
        std::fflush(stdout);
    }
};

ZEL_TEST_GUILESS_MAIN(PartsFixture)
#include "PartsFixture.moc"
