#include "TestMain.h"

#include "ChildRun.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cstdio>

// The tests' waits return once their condition holds, and otherwise take
// their whole time-out, as Qt's own waits do.
class tst_TestWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitEndsOnceTheConditionHolds_data();
    void waitEndsOnceTheConditionHolds();
    void waitTakesItsWholeTimeOut();
    void tryMacroTakesItsWholeTimeOut();
};

void tst_TestWaits::waitEndsOnceTheConditionHolds_data()
{
    QTest::addColumn<bool>("macro");
    QTest::newRow("waitFor") << false;
    QTest::newRow("QTRY_VERIFY") << true;
}

void tst_TestWaits::waitEndsOnceTheConditionHolds()
{
    QFETCH(bool, macro);
    bool met = false;
    QTimer::singleShot(30, [&] { met = true; });
    QElapsedTimer clock;
    clock.start();
    if (macro)
        QTRY_VERIFY_WITH_TIMEOUT(met, 20000);
    else
        QVERIFY(zel::test::waitFor([&] { return met; }, 20000));
    QVERIFY2(clock.elapsed() >= 25, qPrintable(QString::number(clock.elapsed())));
    // Well before the time-out, which a wait that missed the condition takes whole.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void tst_TestWaits::waitTakesItsWholeTimeOut()
{
    int looks = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!zel::test::waitFor([&] { return ++looks < 0; }, 300));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(looks > 2);
}

// A condition that never holds fails the macro, after its time-out.
void tst_TestWaits::tryMacroTakesItsWholeTimeOut()
{
    if (ChildRun::isChild()) {
        // Tells how long the failed macro waited, as the function returns.
        struct Report
        {
            Report() { clock.start(); }
            ~Report() { std::fprintf(stderr, "waited %lld ms\n", clock.elapsed()); }
            QElapsedTimer clock;
        } report;
        QTRY_VERIFY_WITH_TIMEOUT(report.clock.elapsed() < 0, 300);
        return;
    }
    const ChildRun child = ChildRun::run("tryMacroTakesItsWholeTimeOut", {}, {}, ChildRun::Dies);
    QVERIFY2(child.finished && child.died(), child.output().constData());
    QVERIFY2(child.output().contains("'report.clock.elapsed() < 0' returned FALSE"), child.output().constData());
    const QRegularExpressionMatch waited = QRegularExpression(QStringLiteral("waited (\\d+) ms"))
                                               .match(QString::fromLocal8Bit(child.standardError));
    QVERIFY2(waited.hasMatch(), child.output().constData());
    QVERIFY2(waited.captured(1).toInt() >= 300, qPrintable(waited.captured(0)));
}

ZEL_TEST_GUILESS_MAIN(tst_TestWaits)
#include "tst_TestWaits.moc"
