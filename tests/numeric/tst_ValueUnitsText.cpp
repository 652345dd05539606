/*
 * Pins down how text such as "1.5 [m s^-1]" is split into numbers and units, and which words count
 * as true. The same kinds of input go to three readers: ValueUnitsText::parse, which accepts
 * lists, and convertToValueAndUnits and valueAsFloat, which take a single value. They differ in
 * how they report empty brackets and failure, and oneReadingOfBlanks holds the last two to the
 * same idea of white space. Each test reads its rows from the matching _data slot.
 */
#include "numeric/ValueUnitsText.h"

#include "TestMain.h"

#include <zel/GuiUnitSystemHandler.h>
#include <zel/QStringUtils.h>
#include <zel/StringUtilities.h>

#include <QtTest>

#include <vector>

using Floats = std::vector<float>;
// Makes the vector a metatype, so that a test table can have a column of it.
Q_DECLARE_METATYPE(Floats)

class tst_ValueUnitsText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void convertToValueAndUnits_data();
    void convertToValueAndUnits();
    void valueAsFloat_data();
    void valueAsFloat();
    void oneReadingOfBlanks_data();
    void oneReadingOfBlanks();
    void isTrue_data();
    void isTrue();
};

void tst_ValueUnitsText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Floats>("values");
    QTest::addColumn<QString>("units");

    // No brackets at all gives empty units, whereas empty or blank brackets give "[]", so a caller
    // can tell the two apart.
    QTest::newRow("bare number") << "4" << true << Floats{4.0f} << "";
    QTest::newRow("number with units") << "1.5 [m s^-1]" << true << Floats{1.5f} << "m s^-1";
    QTest::newRow("blanks inside the brackets simplified") << "  1.5 [ m   s^-1 ]  " << true << Floats{1.5f}
                                                           << "m s^-1";
    // The number may touch the bracket, and exponents are read: -2e3 is -2000.
    QTest::newRow("no blank before the bracket") << "-2e3[kg]" << true << Floats{-2000.0f} << "kg";
    QTest::newRow("leading plus") << "+.5 [m]" << true << Floats{0.5f} << "m";
    QTest::newRow("trailing blank after units") << "3 [m]\t " << true << Floats{3.0f} << "m";
    QTest::newRow("empty brackets") << "1.5 []" << true << Floats{1.5f} << "[]";
    QTest::newRow("blank brackets") << "1.5 [  ]" << true << Floats{1.5f} << "[]";
    QTest::newRow("list with one units part") << "1, 2.5,-3 [cm]" << true << Floats{1.0f, 2.5f, -3.0f} << "cm";
    QTest::newRow("bare list") << "1,2" << true << Floats{1.0f, 2.0f} << "";
    // Narrow strings in a row become QString as UTF-8, so this source has to stay in that
    // encoding.
    QTest::newRow("non-ASCII units kept") << "2 [µm]" << true << Floats{2.0f} << "µm";

    // From here on parsing must fail. The values and units columns are only fillers, as parse()
    // returns before comparing them.
    QTest::newRow("empty text") << "" << false << Floats{} << "";
    QTest::newRow("blank text") << "   " << false << Floats{} << "";
    QTest::newRow("expression") << "2*x" << false << Floats{} << "";
    QTest::newRow("text after the closing bracket") << "1.5 [m] x" << false << Floats{} << "";
    QTest::newRow("text after empty brackets") << "1.5 [] x" << false << Floats{} << "";
    QTest::newRow("number after empty brackets") << "1.5 [2] 3" << false << Floats{} << "";
    QTest::newRow("no closing bracket") << "1.5 [m" << false << Floats{} << "";
    QTest::newRow("no number") << "[m]" << false << Floats{} << "";
    // The comma always separates list entries and is never a decimal sign, so this is the list 1
    // and 5. In the next row the entry "5x" is no number, and that rejects the whole text.
    QTest::newRow("decimal comma") << "1,5 [m]" << true << Floats{1.0f, 5.0f} << "m";
    QTest::newRow("decimal comma in one number") << "1,5x [m]" << false << Floats{} << "";
    QTest::newRow("empty list entry") << "1,,2 [m]" << false << Floats{} << "";
    QTest::newRow("trailing comma") << "1, [m]" << false << Floats{} << "";
    QTest::newRow("word before the units") << "1.5 x [m]" << false << Floats{} << "";
    // The largest float is about 3.4e38. An overflowing number is refused, not turned into
    // infinity.
    QTest::newRow("number too large for a float") << "1e39 [m]" << false << Floats{} << "";
    QTest::newRow("NaN") << "nan [m]" << false << Floats{} << "";
    QTest::newRow("infinity") << "inf [m]" << false << Floats{} << "";
    QTest::newRow("hexadecimal") << "0x10 [m]" << false << Floats{} << "";
}

void tst_ValueUnitsText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Floats, values);
    QFETCH(QString, units);

    const std::optional<zel::ValueUnitsText> parsed = zel::ValueUnitsText::parse(text);
    QCOMPARE(parsed.has_value(), ok);
    // Without a result there is nothing to dereference below.
    if (!ok)
        return;
    // Vectors compare their elements exactly, without the tolerance QCOMPARE has for a single
    // float. The numbers in the table are all exactly representable, so this holds.
    QCOMPARE(parsed->values, values);
    QCOMPARE(parsed->units, units);
}

void tst_ValueUnitsText::convertToValueAndUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("units");

    QTest::newRow("number") << "1.5" << true << 1.5f << "";
    QTest::newRow("number with blanks") << " 1.5 " << true << 1.5f << "";
    QTest::newRow("units simplified") << "1.5 [ m  s^-1 ]" << true << 1.5f << "m s^-1";
    // Empty brackets come back as "[]", as they do from parse().
    QTest::newRow("empty brackets") << "1.5 []" << true << 1.5f << "[]";
    QTest::newRow("exponent") << "2.5e-3 [kg]" << true << 0.0025f << "kg";
    QTest::newRow("text after the units") << "1.5 [m] x" << false << 0.0f << "";
    QTest::newRow("text after empty brackets") << "1.5 [] x" << false << 0.0f << "";
    QTest::newRow("expression") << "2*x" << false << 0.0f << "";
    QTest::newRow("empty text") << "" << false << 0.0f << "";
    // Texts that parse() accepts as lists are refused here, because there is one value to return.
    // That covers "1,5" as well.
    QTest::newRow("list is not one value") << "1,2 [m]" << false << 0.0f << "";
    QTest::newRow("decimal comma") << "1,5" << false << 0.0f << "";
}

void tst_ValueUnitsText::convertToValueAndUnits()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    QFETCH(QString, units);

    // Start values that no row expects, so that the checks below notice any write to the outputs
    // on failure.
    float gotValue = -7.0f;
    QString gotUnits = "untouched";
    QCOMPARE(zel::GuiUnitSystemHandler::convertToValueAndUnits(text, gotValue, gotUnits), ok);
    // On failure both outputs must be left as the caller set them; the value and units columns of
    // such rows are not used.
    QCOMPARE(gotValue, ok ? value : -7.0f);
    QCOMPARE(gotUnits, ok ? units : QStringLiteral("untouched"));
}

void tst_ValueUnitsText::valueAsFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("units");

    QTest::newRow("number") << " 3 " << true << 3.0f << "3" << "";
    QTest::newRow("number with units") << "1.5 [ kg  m^-3 ]" << true << 1.5f << "1.5" << "kg m^-3";
    // Unlike the other two readers, this one reports empty brackets as empty units, the same as no
    // brackets.
    QTest::newRow("empty brackets") << "2 []" << true << 2.0f << "2" << "";
    // On failure the returned value is 0 and both strings keep the "?" that the test put in them.
    QTest::newRow("expression") << "a+b" << false << 0.0f << "?" << "?";
    QTest::newRow("text after the units") << "1 [m] x" << false << 0.0f << "?" << "?";
    QTest::newRow("decimal comma") << "1,5 [m]" << false << 0.0f << "?" << "?";
    QTest::newRow("empty text") << "" << false << 0.0f << "?" << "?";
}

void tst_ValueUnitsText::valueAsFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    QFETCH(QString, number);
    QFETCH(QString, units);

    std::string gotNumber = "?";
    std::string gotUnits = "?";
    // The number also comes back as text, without the blanks around it: " 3 " gives "3".
    const auto [gotValue, gotOk] = zel::StringUtilities::valueAsFloat(text.toStdString(), gotNumber, gotUnits);
    QCOMPARE(gotOk, ok);
    QCOMPARE(gotValue, value);
    QCOMPARE(QString::fromStdString(gotNumber), number);
    QCOMPARE(QString::fromStdString(gotUnits), units);
}

// The library's reader and the units service's agree on which blanks separate
// number and units: ASCII white space only.
void tst_ValueUnitsText::oneReadingOfBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("units");

    // Tab, vertical tab, carriage return and line feed all count as blanks. Inside the brackets a
    // run of them shrinks to one space, so "[ m \v s ]" gives "m s".
    QTest::newRow("ASCII blanks") << "\t1 [ m \v s ]\r\n" << true << "m s";
    QTest::newRow("no-break space before the units") << QStringLiteral("1\u00a0[m]") << false << "";
    // The escape takes exactly four hex digits, so the 1 after it is the number itself.
    QTest::newRow("no-break space before the number") << QStringLiteral("\u00a01 [m]") << false << "";
    QTest::newRow("em space before the units") << QStringLiteral("1\u2003[kg]") << false << "";
    QTest::newRow("no-break space after the units") << QStringLiteral("1 [m]\u00a0") << false << "";
    // Inside the brackets the no-break space is ordinary text and must survive.
    // QString::simplified() would turn it into a plain space, since Qt counts it as white space.
    QTest::newRow("no-break space inside the units kept") << QStringLiteral("1 [m\u00a0s]") << true
                                                          << QStringLiteral("m\u00a0s");
}

void tst_ValueUnitsText::oneReadingOfBlanks()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, units);

    float value = 0.0f;
    QString gotUnits;
    QCOMPARE(zel::GuiUnitSystemHandler::convertToValueAndUnits(text, value, gotUnits), ok);
    std::string serviceNumber;
    std::string serviceUnits;
    // This reader gets UTF-8 bytes, where a no-break space is the pair C2 A0. Neither byte may be
    // taken for a blank.
    QCOMPARE(zel::StringUtilities::valueAsFloat(text.toStdString(), serviceNumber, serviceUnits).second, ok);
    if (!ok)
        return;
    // Every accepted row has the number 1, so the table needs no column for it.
    QCOMPARE(value, 1.0f);
    QCOMPARE(gotUnits, units);
    QCOMPARE(QString::fromStdString(serviceUnits), units);
}

void tst_ValueUnitsText::isTrue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // Case does not matter in these words, and single letters and the digit 1 count too.
    for (const char* word : {"true", "TRUE", "t", "T", "yes", "Yes", "y", "on", "ON", "1"})
        QTest::newRow(word) << word << true;
    // The whole text has to match: a shortened word, an extra letter or a leading blank makes it
    // false, and so does any of the other numbers tried. The empty word gets a row name of its
    // own, as its text would leave the row unnamed.
    for (const char* word : {"", "false", "off", "0", "2", "no", "tru", " true", "yess"})
        QTest::newRow(*word ? word : "empty") << word << false;
}

void tst_ValueUnitsText::isTrue()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(QStringUtils::isTrue(text), expected);
}

ZEL_TEST_MAIN_BOTH_LOCALES(tst_ValueUnitsText)
#include "tst_ValueUnitsText.moc"
