#include "TestMain.h"

#include <zel/Error.h>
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
    void refusesControlCharacters_data();
    void refusesControlCharacters();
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

void tst_KSLBuilder::refusesControlCharacters_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("error");

    const std::vector<std::pair<const char*, std::string>> characters{
        {"line feed", "\n"},          {"carriage return", "\r"},   {"tab", "\t"},
        {"NUL", std::string(1, '\0')}, {"start of heading", "\x01"}, {"delete", "\x7f"},
        {"next line", "\xc2\x85"},     {"line separator", "\xe2\x80\xa8"}};
    for (const auto& [character, text] : characters) {
        const std::string bad = "W" + text + "END";
        const auto row = [&character = character](const char* where) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(character, where)));
        };
        *row("an object name") << Build([bad](zel::KSLBuilder& b) { b.pushObject("CHART", bad); })
                               << "KSLBuilder::pushObject: The object name";
        *row("an object type") << Build([bad](zel::KSLBuilder& b) { b.pushObject(bad, "x"); })
                               << "KSLBuilder::pushObject: The object type";
        *row("a root path") << Build([bad](zel::KSLBuilder& b) { b.pushRoot("/CONTOUR:c/ISOSURFACE:" + bad); })
                            << "KSLBuilder::pushRoot: The object path";
        *row("a parameter name") << Build([bad](zel::KSLBuilder& b) { b.addParam(bad, "1"); })
                                 << "KSLBuilder::addParam: The parameter name";
        *row("an action") << Build([bad](zel::KSLBuilder& b) { b.addAction("delete", "/A:" + bad); })
                          << "KSLBuilder::addAction: The action's arguments";
        *row("a value") << Build([bad](zel::KSLBuilder& b) { b.addParam("Label", bad); })
                        << "KSLBuilder::addParam: The value of Label";
    }
}

// Whatever was written before stays as it was; nothing of the refused text
// is written, and its block is not opened.
void tst_KSLBuilder::refusesControlCharacters()
{
    QFETCH(Build, build);
    QFETCH(QString, error);
    zel::KSLBuilder builder;
    builder.pushRoot("/P");
    builder.addParam("x", "1");
    const std::string before = builder.getKSL();
    QString thrown;
    try {
        build(builder);
    } catch (const zel::data::refusedValue& e) {
        thrown = QString::fromStdString(e.what());
    }
    QVERIFY2(thrown.startsWith(error), qPrintable(thrown));
    QCOMPARE(QString::fromStdString(builder.getKSL()), QString::fromStdString(before));
    builder.addParam("y", "2");
    builder.popAll();
    QCOMPARE(QString::fromStdString(builder.getKSL()), QStringLiteral("P:\n  x = 1\n  y = 2\nEND\n"));
}

ZEL_TEST_APPLESS_MAIN(tst_KSLBuilder)
#include "tst_KSLBuilder.moc"
