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

ZEL_TEST_APPLESS_MAIN(tst_StringUtilities)
#include "tst_StringUtilities.moc"
