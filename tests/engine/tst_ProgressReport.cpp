/*
 * Checks how a progress line of the form "Progress = fraction,text|animation, Prediction =
 * flag,increment,duration" is taken apart into a percent, two texts and the numbers of a forecast.
 * The table holds one payload per row with the expected value of each field, and most rows bend
 * one part of the form to pin down what the parser falls back to. A last test repeats a whole line
 * under a locale with a decimal comma, where number reading that follows the locale would give
 * other values.
 */
#include "TestMain.h"

#include "engine/ProgressReport.h"

#include <QtTest>

#include "ScopedLocale.h"

#include <clocale>

class tst_ProgressReport : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseUnderDecimalCommaLocale();
};

void tst_ProgressReport::parse_data()
{
    // The rows below stream their values in the order of these columns, and parse() fetches them
    // by these names.
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("animation");
    QTest::addColumn<bool>("prediction");
    QTest::addColumn<double>("increment");
    QTest::addColumn<double>("duration");

    QTest::newRow("whole report") << "Progress = 0.5,Meshing|Frame 3, Prediction = 0" << false << 50 << "Meshing"
                                  << "Frame 3" << false << 0.0 << 0.0;
    // The percent is cut, not rounded: 0.999 * 100 = 99.9 gives 99.
    QTest::newRow("truncated percent") << "Progress = 0.999,Almost|, Prediction = 0" << false << 99 << "Almost" << ""
                                       << false << 0.0 << 0.0;
    QTest::newRow("prediction") << "Progress = 0.2,Solving|, Prediction = 1,0.5,10" << false << 20 << "Solving"
                                << "" << true << 0.5 << 10.0;
    // Blanks and a semicolon separate the three numbers as well as commas do.
    QTest::newRow("prediction with blanks") << "Progress = 0.25,S|, Prediction = 1 0.5 ; 20" << false << 25 << "S"
                                            << "" << true << 0.5 << 20.0;
    // With a flag other than 1 the numbers that follow are not taken over: increment and duration
    // stay 0.
    QTest::newRow("prediction flag other than 1") << "Progress = 0.1,S|, Prediction = 2,0.5,10" << false << 10
                                                  << "S" << "" << false << 0.0 << 0.0;
    // The flag alone does not make a forecast; without its numbers the report counts as having
    // none.
    QTest::newRow("prediction without numbers") << "Progress = 0.1,S|, Prediction = 1" << false << 10 << "S" << ""
                                                << false << 0.0 << 0.0;
    QTest::newRow("no prediction part") << "Progress = 0.3,Reading|anim" << false << 30 << "Reading" << "anim"
                                        << false << 0.0 << 0.0;
    // Without a bar the text still starts after the first comma, but the animation receives
    // everything after the head, the number included.
    QTest::newRow("no bar: animation is the whole rest") << "Progress = 0.3,Reading" << false << 30 << "Reading"
                                                         << "0.3,Reading" << false << 0.0 << 0.0;
    // The first comma ends the number and the first bar ends the text, so later commas and bars
    // stay inside the text and the animation.
    QTest::newRow("text up to the first bar") << "Progress = 1,a,b|c|d" << false << 100 << "a,b" << "c|d" << false
                                              << 0.0 << 0.0;
    // The number is read as far as it goes, so 0.75 counts and "xyz" is dropped.
    QTest::newRow("number followed by junk") << "Progress = 0.75xyz,T|" << false << 75 << "T" << "" << false << 0.0
                                             << 0.0;
    QTest::newRow("fraction above 1 shows full") << "Progress = 1.5,Done|" << false << 100 << "Done" << "" << false
                                                 << 0.0 << 0.0;
    // 1e10 * 100 does not fit a 32-bit int, and converting such a double to int is undefined in
    // C++, so the limit of 100 has to apply before the conversion.
    QTest::newRow("fraction beyond any int percent") << "Progress = 1e10,Solving|solve" << false << 100 << "Solving"
                                                     << "solve" << false << 0.0 << 0.0;
    QTest::newRow("negative fraction shows none") << "Progress = -0.5,Back|" << false << 0 << "Back" << "" << false
                                                  << 0.0 << 0.0;
    // An unreadable number counts as 0, yet the report is not empty and its text is kept.
    QTest::newRow("not a number") << "Progress = abc,T|" << false << 0 << "T" << "" << false << 0.0 << 0.0;
    // Blanks after the head count as nothing, which sets the empty flag.
    QTest::newRow("empty rest") << "Progress =  " << true << 0 << "" << "" << false << 0.0 << 0.0;
    QTest::newRow("nothing after the head") << "Progress = " << true << 0 << "" << "" << false << 0.0 << 0.0;
}

void tst_ProgressReport::parse()
{
    QFETCH(QString, payload);
    const zel::ProgressReport report = zel::ProgressReport::parse(payload.toStdString());
    QTEST(report.empty, "empty");
    QTEST(report.percent, "percent");
    QTEST(report.text, "text");
    QTEST(report.animation, "animation");
    QTEST(report.predictionActive, "prediction");
    QTEST(report.increment, "increment");
    QTEST(report.duration, "duration");
}

void tst_ProgressReport::parseUnderDecimalCommaLocale()
{
    // In this locale C functions such as strtod take a comma as the decimal sign and stop at the
    // point, so "0.42" would read as 0 and the percent would be 0 instead of 42.
    const ScopedLocale decimalComma("de_DE.UTF-8");
    if (!decimalComma.active())
        QSKIP("de_DE.UTF-8 is not installed");
    const zel::ProgressReport report =
        zel::ProgressReport::parse("Progress = 0.42,Solving|, Prediction = 1,0.25,12.5");
    QCOMPARE(report.percent, 42);
    QCOMPARE(report.increment, 0.25);
    QCOMPARE(report.duration, 12.5);
}

ZEL_TEST_APPLESS_MAIN(tst_ProgressReport)
#include "tst_ProgressReport.moc"
