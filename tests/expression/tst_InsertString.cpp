/*
 * Checks the string form in which a vocabulary entry stores its text together with a cursor
 * offset. roundTrip encodes a pair, compares the string and decodes it back to the same pair;
 * decodingForeignStrings feeds the decoder strings in which the part after the last colon may not
 * be a number. Both are pure functions, so no application object is needed.
 */
#include "TestMain.h"

#include <zel/ExpressionPopupsDataBaseHelper.h>

#include <QtTest>

using namespace ExpressionPopupsDataBaseHelper;

// The insert string of a vocabulary entry: the text and the cursor offset,
// written so that the last colon always starts the offset.
class tst_InsertString : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void decodingForeignStrings_data();
    void decodingForeignStrings();
};

void tst_InsertString::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("plain name, offset 0: unchanged") << "Pressure " << 0 << "Pressure ";
    QTest::newRow("call with trailing blank, offset -2") << "sin() " << -2 << "sin() :-2";
    QTest::newRow("two-argument call, offset -3") << "max(,) " << -3 << "max(,) :-3";
    // Without the added ":0" the decoder would take the 1 for an offset and return "a". A zero
    // offset is left out just when the text has no colon.
    QTest::newRow("a colon in the text is always followed by its offset") << "a:1" << 0 << "a:1:0";
    QTest::newRow("colon and a negative offset") << "CASE:1 " << -1 << "CASE:1 :-1";
    QTest::newRow("a positive offset is written") << "x" << 4 << "x:4";
    QTest::newRow("empty text with an offset") << "" << 5 << ":5";
    QTest::newRow("empty text, offset 0") << "" << 0 << "";
    QTest::newRow("non-ASCII name") << QStringLiteral("Dichte \u03c1") << 0 << QStringLiteral("Dichte \u03c1");
    QTest::newRow("locator call ending in @") << "at()@" << -2 << "at()@:-2";
}

void tst_InsertString::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, encoded);

    QCOMPARE(encodeInsertString(text, offset), encoded);
    // Both outputs start with values no row expects, so a decoder that leaves one unset fails,
    // even for empty text or offset 0.
    QString decodedText = QStringLiteral("stale");
    int decodedOffset = 99;
    decodeInsertString(encoded, decodedText, decodedOffset);
    QCOMPARE(decodedText, text);
    QCOMPARE(decodedOffset, offset);
}

void tst_InsertString::decodingForeignStrings_data()
{
    QTest::addColumn<QString>("insertString");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");

    QTest::newRow("letters after the last colon: all text") << "a:b" << "a:b" << 0;
    QTest::newRow("nothing after the last colon: all text") << "name:" << "name:" << 0;
    QTest::newRow("a colon followed by 5") << ":5" << "" << 5;
    QTest::newRow("only the last colon counts") << "a:2:3" << "a:2" << 3;
    // Accepted when decoding, though the encoder writes no plus sign: "x" with 4 gives "x:4".
    QTest::newRow("an explicit plus sign") << "f():+1" << "f()" << 1;
    // The number exceeds 2147483647, so the colon and digits remain part of the text and the
    // offset is 0.
    QTest::newRow("a number too large for an int: all text") << "f:99999999999" << "f:99999999999" << 0;
    QTest::newRow("digits followed by letters: all text") << "f:2x" << "f:2x" << 0;
}

void tst_InsertString::decodingForeignStrings()
{
    QFETCH(QString, insertString);
    QFETCH(QString, text);
    QFETCH(int, offset);

    QString decodedText;
    int decodedOffset = 99;
    decodeInsertString(insertString, decodedText, decodedOffset);
    QCOMPARE(decodedText, text);
    QCOMPARE(decodedOffset, offset);
}

ZEL_TEST_APPLESS_MAIN(tst_InsertString)
#include "tst_InsertString.moc"
