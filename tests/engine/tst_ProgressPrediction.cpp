/*
 * Checks a forecast that grows a progress fraction in a straight line from a start value over a
 * duration in seconds and gives no value once that time is over. The current second reaches the
 * object through a clock callable, so the tests pass lambdas over fixed or local numbers and no
 * test has to wait. One test asks for given seconds from a table. The other two change the local
 * number between calls and ask for the fraction of the current second.
 */
#include "TestMain.h"

#include "engine/ProgressPrediction.h"

#include <QtTest>

#include <optional>
#include <vector>

Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<float>)

namespace {
constexpr float c_none = -1.0f; // no fraction: no forecast runs
}

class tst_ProgressPrediction : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test of its own: it fills the table for the
    // slot of the same name, which then runs once per row.
    void fractionsOverTime_data();
    void fractionsOverTime();
    void cancelAndRestart();
    void startTimeComesFromTheClock();
};

// A forecast started at second 100 from 0.25, growing by 0.5 over its duration,
// asked at the given seconds in turn.
void tst_ProgressPrediction::fractionsOverTime_data()
{
    QTest::addColumn<float>("duration");
    QTest::addColumn<std::vector<qint64>>("times");
    QTest::addColumn<std::vector<float>>("fractions");

    QTest::newRow("at the start") << 10.0f << std::vector<qint64>{100} << std::vector<float>{0.25f};
    // At second 102 the result is 0.25 + 0.5 * 2 / 10 = 0.35. Second 110 is the full duration and
    // still gives a value, 0.25 + 0.5 = 0.75.
    QTest::newRow("grows linearly") << 10.0f << std::vector<qint64>{102, 104, 110}
                                    << std::vector<float>{0.35f, 0.45f, 0.75f};
    // The order of the seconds matters: 111 is 11 s after the start and ends the forecast, so 104,
    // which gave 0.45 before, then gives nothing.
    QTest::newRow("ends past its duration, for good")
        << 10.0f << std::vector<qint64>{104, 111, 104} << std::vector<float>{0.45f, c_none, c_none};
    // Even the start second gives no fraction here, although isActive() still holds right after
    // start().
    QTest::newRow("zero duration forecasts nothing") << 0.0f << std::vector<qint64>{100, 101}
                                                     << std::vector<float>{c_none, c_none};
    QTest::newRow("negative duration forecasts nothing") << -5.0f << std::vector<qint64>{100}
                                                         << std::vector<float>{c_none};
    // 0.25 + 0.5 * 2 / 2.5 = 0.65, while 3 s is past 2.5 s.
    QTest::newRow("fractional duration") << 2.5f << std::vector<qint64>{102, 103}
                                         << std::vector<float>{0.65f, c_none};
}

void tst_ProgressPrediction::fractionsOverTime()
{
    QFETCH(float, duration);
    QFETCH(std::vector<qint64>, times);
    QFETCH(std::vector<float>, fractions);

    zel::ProgressPrediction prediction([] { return std::int64_t(100); });
    prediction.start(0.25f, 0.5f, duration, "Solving");
    QVERIFY(prediction.isActive());
    QCOMPARE(prediction.text(), std::string("Solving"));
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::optional<float> fraction = prediction.fractionAt(times[i]);
        // An exact float comparison is enough, because the rows store this very constant.
        if (fractions[i] == c_none) {
            QVERIFY2(!fraction, qPrintable(QString::number(times[i])));
        } else {
            QVERIFY2(fraction, qPrintable(QString::number(times[i])));
            // QCOMPARE compares floats with a tolerance, so a sum such as 0.35f need not match to
            // the last bit.
            QCOMPARE(*fraction, fractions[i]);
        }
    }
}

void tst_ProgressPrediction::cancelAndRestart()
{
    std::int64_t now = 50;
    // Captured by reference, so later assignments to now move the clock.
    zel::ProgressPrediction prediction([&now] { return now; });
    QVERIFY(!prediction.isActive());
    QVERIFY(!prediction.fractionNow());

    prediction.start(0.0f, 1.0f, 10.0f, "Meshing");
    prediction.cancel();
    QVERIFY(!prediction.isActive());
    QVERIFY(!prediction.fractionNow());

    now = 60;
    prediction.start(0.5f, 0.5f, 10.0f, "Solving");
    now = 65;
    // 5 of 10 seconds have passed since the restart: 0.5 + 0.5 * 5 / 10 = 0.75. Nothing of the
    // cancelled forecast remains.
    QCOMPARE(prediction.fractionNow().value_or(c_none), 0.75f);
    QCOMPARE(prediction.text(), std::string("Solving"));
}

void tst_ProgressPrediction::startTimeComesFromTheClock()
{
    std::int64_t now = 1000;
    zel::ProgressPrediction prediction([] { return std::int64_t(0); });
    // Were the start second still taken from the constructor's clock, which gives 0, second 1001
    // would lie far past the 4 s and yield no fraction instead of 0.25.
    prediction.setClock([&now] { return now; });
    prediction.start(0.0f, 1.0f, 4.0f, "");
    now = 1001;
    QCOMPARE(prediction.fractionNow().value_or(c_none), 0.25f);
    now = 1005;
    QVERIFY(!prediction.fractionNow());
    QVERIFY(!prediction.isActive());
}

ZEL_TEST_GUILESS_MAIN(tst_ProgressPrediction)
#include "tst_ProgressPrediction.moc"
