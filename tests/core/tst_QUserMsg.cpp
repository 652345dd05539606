/*
 * Checks the message classes that fill numbered tokens such as %1 with arguments, the conversions
 * between Qt and standard strings, and the cleaning of parameter values. Message tests build a
 * message from a template, call arg() once per value and compare the text. Conversion tests
 * compare exact bytes, so the encoding and the handling of an embedded NUL are both pinned down.
 * The tests share no state, so their order does not matter.
 */
#include "TestMain.h"

#include <zel/CleanKSLParamStringQT.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>
#include <zel/UserMsg.h>

#include <QtTest>

#include "CerrCapture.h"

#include <sstream>

class tst_QUserMsg : public QObject
{
    Q_OBJECT

private slots:
    void substitutesArgumentsInOrder_data();
    void substitutesArgumentsInOrder();
    void unusedTokenIsReportedAndCounterAdvances();
    void streamsAsLatin1();
    void userMsgAppliesArgumentsToBothTexts();
    void conversionsRoundTrip();
    void conversionsStopAtNul();
    void cleansParameterValues_data();
    void cleansParameterValues();
};

void tst_QUserMsg::substitutesArgumentsInOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one argument between bold marks") << "Details of <b>%1</b>" << QStringList{"abc"}
                                                     << "Details of <b>abc</b>";
    // With an empty list the loop in the test makes no arg() call, so %1 has to come through as
    // written.
    QTest::newRow("no argument keeps the token") << "Details of <b>%1</b>" << QStringList{}
                                                 << "Details of <b>%1</b>";
    QTest::newRow("two arguments in order") << "%1 already exists:\n%2" << QStringList{"A", "B"}
                                            << "A already exists:\nB";
    QTest::newRow("two arguments swapped") << "%1 already exists:\n%2" << QStringList{"B", "A"}
                                           << "B already exists:\nA";
    // One arg() call fills both places; the second %1 does not wait for a second argument.
    QTest::newRow("token twice") << "%1 and again %1" << QStringList{"x"} << "x and again x";
    // The value contains the token it replaces. Searching the result again from its start would
    // find %1 each time and not come to an end.
    QTest::newRow("value holding its own token is not searched again") << "[%1]" << QStringList{"%1%1"}
                                                                       << "[%1%1]";
    QTest::newRow("non-ASCII value") << "Datei %1" << QStringList{QString::fromUtf8("Größe")}
                                     << QString::fromUtf8("Datei Größe");
}

void tst_QUserMsg::substitutesArgumentsInOrder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    zel::QUserMsg message(zel::MakeStdString(text));
    // The position of the call picks the token: the first arg() fills %1, the second %2.
    for (const QString& argument : arguments)
        message.arg(zel::MakeStdString(argument));
    QCOMPARE(message.str(), expected);
    // The conversion to QString has to give the same text as str().
    QCOMPARE(QString(message), expected);
}

void tst_QUserMsg::unusedTokenIsReportedAndCounterAdvances()
{
    CerrCapture capture;
    zel::QUserMsg message("value %2 only");
    // The counter stands at 1 and the text has no %1, so a warning goes out and the text stays.
    // The counter still moves on to 2, which is why -42 lands in %2 below.
    message.arg("first");
    QCOMPARE(capture.text(), std::string("Warning: token %1 was not used in the message: \"first\""));
    QCOMPARE(message.str(), QStringLiteral("value %2 only"));
    message.arg(-42);
    QCOMPARE(message.str(), QStringLiteral("value -42 only"));
}

void tst_QUserMsg::streamsAsLatin1()
{
    // The é takes two bytes here, C3 A9, and leaves the stream as the single Latin-1 byte E9.
    zel::QUserMsg message("caf\xc3\xa9"); // UTF-8 "café"
    std::ostringstream stream;
    stream << message;
    QCOMPARE(stream.str(), std::string("caf\xe9"));
}

void tst_QUserMsg::userMsgAppliesArgumentsToBothTexts()
{
    zel::UserMsg message("%1(%2) : %1");
    // The value 7 is a number and fills %2, while "x" fills both places of %1: "x(7) : x".
    message.arg("x").arg(7);
    QCOMPARE(message.str(), std::string("x(7) : x"));
    // The source text gets the arguments too; it is not the untouched template.
    QCOMPARE(message.source(), std::string("x(7) : x"));
}

void tst_QUserMsg::conversionsRoundTrip()
{
    const QString text = QString::fromUtf8("Ωmega – naïve ✓ 𝄞");
    QCOMPARE(zel::MakeQString(zel::MakeStdString(text)), text);
    // Latin-1 has no Ω or ✓, so this way cannot bring the text back.
    QVERIFY(zel::MakeQString(zel::MakeLatin1StdString(text)) != text);

    const std::u16string wide = zel::MakeWString(text);
    // Both sizes count UTF-16 units. The clef 𝄞 lies above U+FFFF and counts as two in either
    // string.
    QCOMPARE(int(wide.size()), text.size());
    QCOMPARE(zel::MakeQString(wide), text);

    // A lone E9 is not valid UTF-8, yet it has to arrive as the Latin-1 é and not as a replacement
    // character.
    QCOMPARE(zel::MakeQString("plain \xe9"), QString::fromUtf8("plain é"));
}

void tst_QUserMsg::conversionsStopAtNul()
{
    // The length is given because the constructor without it would stop at the NUL and leave
    // nothing to test.
    const std::string withNul("ab\0cd", 5);
    QCOMPARE(zel::MakeQString(withNul), QStringLiteral("ab"));
    const QString qWithNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    QCOMPARE(zel::MakeStdString(qWithNul), std::string("ab"));
    QCOMPARE(zel::MakeLatin1StdString(qWithNul), std::string("ab"));

    // ASCII and non-ASCII on either side of the NUL, whole texts and parts.
    const QString nonAsciiAfter = QStringLiteral("ab") + QChar(0) + QString::fromUtf8("é");
    QCOMPARE(zel::MakeStdString(nonAsciiAfter), std::string("ab"));
    const QString nonAsciiBefore = QString::fromUtf8("é") + QChar(0) + QStringLiteral("x");
    QCOMPARE(zel::MakeStdString(nonAsciiBefore), std::string("\xc3\xa9"));
    QCOMPARE(zel::MakeStdString(QString(QChar(0))), std::string());
    QCOMPARE(zel::MakeStdString(QString()), std::string());
    // U+007F is the last character that UTF-8 writes in one byte, U+0080 the first that needs two:
    // C2 80.
    QCOMPARE(zel::MakeStdString(QString(QChar(0x7f))), std::string("\x7f"));
    QCOMPARE(zel::MakeStdString(QString(QChar(0x80))), std::string("\xc2\x80"));
    const QString path = QString::fromUtf8("/A:x/B:wänd");
    // Parts of a longer text have no NUL at their end, so the length of the view has to count.
    // left(4) is "/A:x" although "/B:wänd" follows directly in memory.
    QCOMPARE(zel::MakeStdString(QStringView(path).mid(5)), std::string("B:w\xc3\xa4nd"));
    QCOMPARE(zel::MakeStdString(QStringView(path).left(4)), std::string("/A:x"));
}

void tst_QUserMsg::cleansParameterValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain values unchanged") << "1.5 [m s^-1], -2, *" << "1.5 [m s^-1], -2, *";
    QTest::newRow("single blank kept") << " " << " ";
    // CR LF becomes one blank, not two.
    QTest::newRow("line breaks become blanks") << "a\nb\r\nc" << "a b c";
    QTest::newRow("path kept") << "/tmp/hc/pic.jpg" << "/tmp/hc/pic.jpg";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Düse") << QString::fromUtf8("Düse");
}

void tst_QUserMsg::cleansParameterValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(zel::CleanKSLParamStringQT(value).qstr(), expected);
}

ZEL_TEST_GUILESS_MAIN(tst_QUserMsg)
#include "tst_QUserMsg.moc"
