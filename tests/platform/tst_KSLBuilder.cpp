#include "TestMain.h"

#include <zel/KSLBuilder.h>

#include <QtTest>

#include <functional>

using Build = std::function<void(zel::KSLBuilder&)>;
Q_DECLARE_METATYPE(Build)

class tst_KSLBuilder : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void tst_KSLBuilder::text_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("ksl");

    QTest::newRow("singleton root with a nested object")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot("/PARAMETERIZATION");
               b.pushObject("INPUT FIELD", "Size");
               b.addParam("Method", "Parameter");
               b.addParam("Parameter Path", "/A:a/N, /B:b/M");
               b.popAll();
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Size\n    Method = Parameter\n    Parameter Path = /A:a/N, /B:b/M\n"
           "  END\nEND\n";
    QTest::newRow("siblings share the open parent")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot("/P");
               b.pushObject("F", "a");
               b.addParam("x", "1");
               b.popObject();
               b.pushObject("F", "b");
               b.addParam("y", "2");
               b.popObject();
               b.popObject();
           })
        << "P:\n  F:a\n    x = 1\n  END\n  F:b\n    y = 2\n  END\nEND\n";
    QTest::newRow("objects without parameters write nothing")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot("/P");
               b.pushObject("F", "a");
               b.popAll();
           })
        << "";
    QTest::newRow("a root path of several components")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot("/A:a/B:B");
               b.addParam("z", "");
           })
        << "A:a\n  B:\n    z = \n";
    QTest::newRow("actions close every block")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot("/P");
               b.addParam("x", "1");
               b.addAction("deleteQXParam", "Size");
               b.addAction("print", "");
               b.popObject(); // nothing is open any more
           })
        << "P:\n  x = 1\nEND\n>deleteQXParam Size\n>print\n";
}

void tst_KSLBuilder::text()
{
    QFETCH(Build, build);
    QFETCH(QString, ksl);
    zel::KSLBuilder builder;
    build(builder);
    QCOMPARE(QString::fromStdString(builder.getKSL()), ksl);
}

ZEL_TEST_APPLESS_MAIN(tst_KSLBuilder)
#include "tst_KSLBuilder.moc"
