#include "TestMain.h"

#include <zel/StringUtilities.h>

#include <QtTest>

class tst_StringUtilities : public QObject
{
    Q_OBJECT

private slots:
    void splitString_data();
    void splitString();
    void stringToVector_data();
    void stringToVector();
    void splitValue_data();
    void splitValue();
    void stringToVectorUntrimmed_data();
    void stringToVectorUntrimmed();
    void nameTexts_data();
    void nameTexts();
};

void tst_StringUtilities::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("at the first comma") << "Parse KSL,A:a\n x = 1,2" << "Parse KSL" << "A:a\n x = 1,2";
    QTest::newRow("no comma") << "New Session" << "New Session" << "";
    QTest::newRow("leading comma") << ",x" << "" << "x";
    QTest::newRow("trailing comma") << "x," << "x" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_StringUtilities::splitString()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const auto parts = zel::StringUtilities::splitString(text.toStdString());
    QCOMPARE(QString::fromStdString(parts.first), first);
    QCOMPARE(QString::fromStdString(parts.second), second);
}

void tst_StringUtilities::stringToVector_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("parts trimmed") << " /A:a/N ,  /B:b/M" << QStringList{"/A:a/N", "/B:b/M"};
    QTest::newRow("one part") << "/A:a/N" << QStringList{"/A:a/N"};
    QTest::newRow("empty parts kept") << "a,,b," << QStringList{"a", "", "b", ""};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("blanks only") << "  " << QStringList{};
}

void tst_StringUtilities::stringToVector()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QStringList got;
    for (const std::string& part : zel::StringUtilities::stringToVector(text.toStdString()))
        got << QString::fromStdString(part);
    QCOMPARE(got, parts);
}

void tst_StringUtilities::splitValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("pieces as they are") << " a , b" << QStringList{" a ", " b"};
    QTest::newRow("two commas, three pieces") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("empty at both ends") << ",a," << QStringList{"", "a", ""};
    QTest::newRow("only a comma") << "," << QStringList{"", ""};
    QTest::newRow("one piece") << "1 [m]" << QStringList{"1 [m]"};
    QTest::newRow("blanks only") << "  " << QStringList{"  "};
    QTest::newRow("empty text") << "" << QStringList{};
}

void tst_StringUtilities::splitValue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (const std::string& piece : zel::StringUtilities::splitValue(text.toStdString(), ','))
        got << QString::fromStdString(piece);
    QCOMPARE(got, pieces);
}

void tst_StringUtilities::stringToVectorUntrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("no piece after a final newline") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("open last piece") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("blanks and carriage returns kept") << " a\r\n b " << QStringList{" a\r", " b "};
    QTest::newRow("only a newline") << "\n" << QStringList{""};
    QTest::newRow("two newlines") << "\n\n" << QStringList{"", ""};
    QTest::newRow("empty text") << "" << QStringList{};
}

void tst_StringUtilities::stringToVectorUntrimmed()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (const std::string& piece : zel::StringUtilities::stringToVectorUntrimmed(text.toStdString(), '\n'))
        got << QString::fromStdString(piece);
    QCOMPARE(got, pieces);
}

// The texts that make object names: trimmed candidates and title-cased types.
void tst_StringUtilities::nameTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trim keeps inner blanks") << "removeWhitespace" << " Copy 2 of  x \t" << "Copy 2 of  x";
    QTest::newRow("trim of blanks only") << "removeWhitespace" << " \n " << "";
    QTest::newRow("trim of a trailing blank") << "removeWhitespace" << "Unnamed 2 " << "Unnamed 2";
    QTest::newRow("title case of words") << "toTitleCaseWithPunct" << "CLIP PLANE" << "Clip Plane";
    QTest::newRow("title case after punctuation") << "toTitleCaseWithPunct" << "USER-DEFINED (NEW)_FIELD"
                                                  << "User-Defined (New)_Field";
    QTest::newRow("title case: digits join the word") << "toTitleCaseWithPunct" << "2D PLOT x3" << "2d Plot X3";
    QTest::newRow("title case leaves non-ASCII letters") << "toTitleCaseWithPunct" << "ÉCOLE über" << "École über";
    QTest::newRow("title case of nothing") << "toTitleCaseWithPunct" << "" << "";
}

void tst_StringUtilities::nameTexts()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string input = text.toStdString();
    const std::string result = function == QLatin1String("removeWhitespace")
                                   ? zel::StringUtilities::removeWhitespace(input)
                                   : zel::StringUtilities::toTitleCaseWithPunct(input);
    QCOMPARE(QString::fromStdString(result), expected);
}

ZEL_TEST_APPLESS_MAIN(tst_StringUtilities)
#include "tst_StringUtilities.moc"
