#include "TestMain.h"

// The GUI utilities' list texts: joining parts gives a text whose split gives
// the parts back.
#include <zel/QStringUtils.h>

#include <QtTest>

#include <vector>

class tst_QStringUtils : public QObject
{
    Q_OBJECT

private slots:
    void joinThenSplit_data();
    void joinThenSplit();
    void splitValue_data();
    void splitValue();
    void typeNameToPath_data();
    void typeNameToPath();
};

void tst_QStringUtils::joinThenSplit_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("joined");

    QTest::newRow("two parts, no blank") << QStringList{"a", "b"} << "a,b";
    QTest::newRow("one part") << QStringList{"alpha"} << "alpha";
    QTest::newRow("inner blanks kept") << QStringList{"US Customary", "SI"} << "US Customary,SI";
    QTest::newRow("empty part kept") << QStringList{"a", "", "c"} << "a,,c";
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Länge"), QString::fromUtf8("µm")}
                               << QString::fromUtf8("Länge,µm");
}

void tst_QStringUtils::joinThenSplit()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, joined);

    const std::vector<QString> vector(parts.begin(), parts.end());
    QCOMPARE(QStringUtils::qStringVectorToQString(vector, QLatin1Char(',')), joined);
    QCOMPARE(QStringUtils::qStringToQStringVector(joined, QLatin1Char(',')), vector);
    QCOMPARE(QStringUtils::qStringVectorToQString({}, QLatin1Char(',')), QString());
}

void tst_QStringUtils::splitValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("the empty text has no item") << "" << QStringList{};
    QTest::newRow("blanks and empty items kept") << "m, s,,K" << QStringList{"m", " s", "", "K"};
    QTest::newRow("a lone separator gives two empty items") << "," << QStringList{"", ""};
    QTest::newRow("a blank is an item") << " " << QStringList{" "};
}

void tst_QStringUtils::splitValue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(QStringUtils::splitValue(text, QLatin1Char(',')), items);
}

void tst_QStringUtils::typeNameToPath_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("engine type") << "SCALAR VARIABLE" << "Pressure" << "/SCALAR VARIABLE:Pressure";
    QTest::newRow("title-case type") << "Clip Plane" << "Cut 1" << "/CLIP PLANE:Cut 1";
    QTest::newRow("the name keeps its case") << "Contour" << "inlet Map" << "/CONTOUR:inlet Map";
    QTest::newRow("singleton") << "Hardcopy" << "" << "/HARDCOPY";
}

void tst_QStringUtils::typeNameToPath()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QTEST(QStringUtils::typeNameToPath(type, name), "path");
}

ZEL_TEST_MAIN(tst_QStringUtils)
#include "tst_QStringUtils.moc"
