/*
 * Checks the functions that turn chart texts into number lists, colours and number formats. Qt
 * Test calls each slot ending in _data first to fill a table, then runs the slot without that
 * ending once per row, where QFETCH reads the columns by name. No state passes between rows or
 * tests, since each one parses its own text. The last test has no table, because it needs two
 * parses into the same NumberFormat.
 */
#include "TestMain.h"

#include "charts/ChartText.h"

#include <QtTest>

using namespace zel::charts;

class tst_ChartText : public QObject
{
    Q_OBJECT

private slots:
    void numberLists_data();
    void numberLists();
    void colours_data();
    void colours();
    void numberFormats_data();
    void numberFormats();
    void refusedFormatKeepsThePreviousOne();
};

void tst_ChartText::numberLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("numbers");
    const QList<double> three{0, 0.5, 1};
    QTest::newRow("commas") << "0,0.5,1" << three;
    QTest::newRow("spaces") << "0 0.5   1" << three;
    QTest::newRow("comma and space mixed") << "0, 0.5 ,1" << three;
    QTest::newRow("tabs and new lines") << "0\t0.5\n1" << three;
    QTest::newRow("doubled comma drops the empty part") << "0,,0.5,1" << three;
    QTest::newRow("leading and trailing separators") << " ,0,0.5,1, " << three;
    // Only empty parts are dropped. A word holds its place as 0, so this list keeps three numbers.
    QTest::newRow("not a number reads as 0") << "2 abc 3" << QList<double>{2, 0, 3};
    QTest::newRow("exponents") << "1e3,-2.5E-1" << QList<double>{1000, -0.25};
    QTest::newRow("empty") << "" << QList<double>{};
    QTest::newRow("only separators") << " , ," << QList<double>{};
}

void tst_ChartText::numberLists()
{
    QFETCH(QString, text);
    QFETCH(QList<double>, numbers);
    QCOMPARE(numberList(text), numbers);
}

void tst_ChartText::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("blue") << "0,0,255" << QColor(0, 0, 255);
    QTest::newRow("space after each comma") << "0, 128, 0" << QColor(0, 128, 0);
    QTest::newRow("two parts give red") << "255,0" << QColor(255, 0, 0);
    QTest::newRow("four parts give red") << "1,2,3,4" << QColor(255, 0, 0);
    QTest::newRow("spaces only form one part: red") << "0 0 255" << QColor(255, 0, 0);
    // Here an empty part keeps its place, unlike in numberList: 10,,30 still has three parts and
    // so doesn't fall back to red.
    QTest::newRow("empty middle part counts as 0") << "10,,30" << QColor(10, 0, 30);
    // 1.5 becomes 0 and not 1 or 2, as a part must be a whole number to count.
    QTest::newRow("not an integer counts as 0") << "x,1.5,7" << QColor(0, 0, 7);
    QTest::newRow("above 255 is clamped") << "300,0,1000" << QColor(255, 0, 255);
    QTest::newRow("negative is clamped") << "-5,20,-1" << QColor(0, 20, 0);
    QTest::newRow("empty text gives red") << "" << QColor(255, 0, 0);
}

void tst_ChartText::colours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const QColor result = colourFromRgbText(text);
    QVERIFY(result.isValid());
    QCOMPARE(result, colour);
    QCOMPARE(result.alpha(), 255);
}

void tst_ChartText::numberFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("%8.2f") << "%8.2f" << true << 3.14159 << "    3.14";
    QTest::newRow("%10.3e") << "%10.3e" << true << 1234.4 << " 1.234e+03";
    QTest::newRow("%9.2E") << "%9.2E" << true << 0.000125 << " 1.25E-04";
    QTest::newRow("%6.3g") << "%6.3g" << true << 2.5 << "   2.5";
    // The width is a minimum: 1.2E+05 takes seven characters, and the 4 cuts none of them off.
    QTest::newRow("%4.2G narrower than the number") << "%4.2G" << true << 123456.0 << "1.2E+05";
    QTest::newRow("%0.0f") << "%0.0f" << true << 2.6 << "3";
    // In the refused rows from here on, value and label are only fillers, which numberFormats()
    // fetches but doesn't compare.
    QTest::newRow("no format letter") << "%8.2" << false << 0.0 << "";
    QTest::newRow("no percent sign") << "8.2f" << false << 0.0 << "";
    QTest::newRow("string letter") << "%8.2s" << false << 0.0 << "";
    QTest::newRow("count letter") << "%8.2n" << false << 0.0 << "";
    QTest::newRow("pointer letter") << "%8.2p" << false << 0.0 << "";
    QTest::newRow("integer letter") << "%8.2d" << false << 0.0 << "";
    QTest::newRow("hex float letter") << "%8.2a" << false << 0.0 << "";
    QTest::newRow("no precision") << "%8f" << false << 0.0 << "";
    QTest::newRow("leading blank") << " %8.2f" << false << 0.0 << "";
    QTest::newRow("trailing text") << "%8.2fx" << false << 0.0 << "";
    QTest::newRow("empty") << "" << false << 0.0 << "";
}

void tst_ChartText::numberFormats()
{
    QFETCH(QString, format);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, label);
    NumberFormat parsed;
    // QCOMPARE leaves the slot when it fails, so formatNumber only sees a format that was really
    // filled in.
    QCOMPARE(parseNumberFormat(format, &parsed), accepted);
    if (accepted)
        QCOMPARE(formatNumber(value, parsed), label);
}

void tst_ChartText::refusedFormatKeepsThePreviousOne()
{
    NumberFormat format;
    QVERIFY(parseNumberFormat(QStringLiteral("%8.2f"), &format));
    // Width 12 and precision 5 differ from the 8 and 2 stored before, so a parser that wrote its
    // fields before it checked the letter would be caught below.
    QVERIFY(!parseNumberFormat(QStringLiteral("%12.5n"), &format));
    QCOMPARE(format.fieldWidth, 8);
    QCOMPARE(format.precision, 2);
    QCOMPARE(format.format, 'f');
}

// With Q_OBJECT in a .cpp file, the moc output has to be included after the class.
ZEL_TEST_APPLESS_MAIN(tst_ChartText)
#include "tst_ChartText.moc"
