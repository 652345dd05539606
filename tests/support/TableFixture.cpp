#include "TestMain.h"

#include "ChildRun.h"

#include <QtTest>

#include <cstdlib>
#include <unistd.h>

// A test program whose tables run their rows in one child process each
// (ZEL_RUN_ROWS_IN_ONE_CHILD). In the child a row adds "FUNCTION:TAG PID" to
// the file ZEL_TABLE_RAN names, then does what ZEL_TABLE_SCRIPT gives it, one
// action a row: "pass", "fail", "skip", "abort", "exit" (the child then exits
// with 3 once its rows are done, as a leak found at exit would make it) or
// "abortAtCleanup" (the child aborts in cleanupTestCase, after every row).
class TableFixture : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        if (s_abortAtCleanup)
            std::abort();
    }
    void rows_data() { table(); }
    void rows() { act(); }
    void moreRows_data() { table(); }
    void moreRows() { act(); }

private:
    static void table()
    {
        QTest::addColumn<int>("index");
        const QByteArrayList script = qgetenv("ZEL_TABLE_SCRIPT").split(',');
        for (int i = 0; i < script.size(); ++i)
            QTest::newRow(("row " + QByteArray::number(i + 1)).constData()) << i;
    }

    static void act()
    {
        QFETCH(int, index);
        ZEL_RUN_ROWS_IN_ONE_CHILD();
        QFile ran(qEnvironmentVariable("ZEL_TABLE_RAN"));
        QVERIFY(ran.open(QIODevice::Append));
        ran.write(QByteArray(QTest::currentTestFunction()) + ':' + QTest::currentDataTag() + ' '
                  + QByteArray::number(getpid()) + '\n');
        ran.close();
        const QByteArray action = qgetenv("ZEL_TABLE_SCRIPT").split(',').value(index);
        if (action == "fail")
            QFAIL("the row failed as told");
        if (action == "skip")
            QSKIP("the row skipped as told");
        if (action == "abort")
            std::abort();
        if (action == "exit")
            std::atexit([] { _exit(3); });
        if (action == "abortAtCleanup")
            s_abortAtCleanup = true;
    }

    static inline bool s_abortAtCleanup = false;
};

ZEL_TEST_GUILESS_MAIN(TableFixture)
#include "TableFixture.moc"
