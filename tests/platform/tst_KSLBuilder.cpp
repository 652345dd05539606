/*
 * Drives KSLBuilder through sequences of push, add and pop calls and compares the text from getKSL
 * with an exact expected text. Each row of the first test carries a callable that fills a fresh
 * builder, so blocks left open by one row can't reach the next. Block names and values are passed
 * as ready KSLValue objects, built by the two helpers L and made. The second test expects literal
 * to end the process when its text holds a control character.
 */
#include "ChildRun.h"
#include "TestMain.h"

#include <zel/KSLBuilder.h>

#include <QtTest>

#include <functional>

using Build = std::function<void(zel::KSLBuilder&)>;
// Qt Test stores table cells by meta-type, so addColumn and QFETCH need Build registered. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Build)

namespace {

zel::KSLValue L(const char* text)
{
    return zel::KSLValue::literal(text);
}

// A value made from a text that came from elsewhere.
zel::KSLValue made(const std::string& text)
{
    const auto value = zel::KSLValue::make(text, "value");
    // A refused text aborts the whole run here with its reason, so the dereference below is
    // reached only with a value present.
    if (!value)
        qFatal("%s", value.refusal().c_str());
    return *value;
}

} // namespace

class tst_KSLBuilder : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void literalWithAControlCharacterIsAFault_data();
    void literalWithAControlCharacterIsAFault();
};

void tst_KSLBuilder::text_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("ksl");

    QTest::newRow("singleton root with a nested object")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(L("/PARAMETERIZATION"));
               b.pushObject(L("INPUT FIELD"), made("Size"));
               b.addParam(L("Method"), L("Parameter"));
               b.addParam(L("Parameter Path"), *zel::KSLList::make({"/A:a/N", "/B:b/M"}, "path"));
               b.popAll();
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Size\n    Method = Parameter\n    Parameter Path = /A:a/N, /B:b/M\n"
           "  END\nEND\n";
    // Popping F:a leaves P open, so F:b lands at the same depth and P's header is written once.
    // The third popObject closes P itself.
    QTest::newRow("siblings share the open parent")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(L("/P"));
               b.pushObject(L("F"), made("a"));
               b.addParam(L("x"), made("1"));
               b.popObject();
               b.pushObject(L("F"), made("b"));
               b.addParam(L("y"), made("2"));
               b.popObject();
               b.popObject();
           })
        << "P:\n  F:a\n    x = 1\n  END\n  F:b\n    y = 2\n  END\nEND\n";
    // Neither block receives a parameter, so no header and no END may appear, even after popAll.
    QTest::newRow("objects without parameters write nothing")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(L("/P"));
               b.pushObject(L("F"), made("a"));
               b.popAll();
           })
        << "";
    // Two components open two nested blocks, and B:B prints as the bare type. Nothing is popped,
    // so no END follows: getKSL doesn't close blocks. The empty value still leaves "z = " with its
    // trailing space.
    QTest::newRow("a root path of several components")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(made("/A:a/B:B"));
               b.addParam(L("z"), made(""));
           })
        << "A:a\n  B:\n    z = \n";
    // The first action closes P, which puts END before the first ">" line. An empty argument
    // leaves no space after the action's name.
    QTest::newRow("actions close every block")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(L("/P"));
               b.addParam(L("x"), made("1"));
               b.addAction(L("deleteQXParam"), made("Size"));
               b.addAction(L("print"), made(""));
               b.popObject(); // nothing is open any more
           })
        << "P:\n  x = 1\nEND\n>deleteQXParam Size\n>print\n";
    // What a line can carry goes whole: no quoting, no splitting at "," or "=".
    QTest::newRow("made values are written as they are")
        << Build([](zel::KSLBuilder& b) {
               b.pushRoot(made("/CONTOUR:a, b"));
               b.pushObject(L("ISOSURFACE"), made("\xc3\xa9t\xc3\xa9 \xf0\x9f\x8c\x8a"));
               b.addParam(L("Title"), made("=;>#&\"x\" a, b"));
               b.addParam(L("Overlay Variables"), *zel::KSLList::make({"u v", "w"}, "variable"));
               b.addParam(L("Empty List"), zel::KSLList());
               b.addAction(L("delete"), made("/CONTOUR:a, b"));
           })
        << QString::fromUtf8("CONTOUR:a, b\n  ISOSURFACE:\u00e9t\u00e9 \U0001F30A\n    Title = =;>#&\"x\" a, b\n"
                             "    Overlay Variables = u v, w\n    Empty List = \n  END\nEND\n>delete /CONTOUR:a, b\n");
}

void tst_KSLBuilder::text()
{
    QFETCH(Build, build);
    QFETCH(QString, ksl);
    zel::KSLBuilder builder;
    build(builder);
    QCOMPARE(QString::fromStdString(builder.getKSL()), ksl);
}

void tst_KSLBuilder::literalWithAControlCharacterIsAFault_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("line feed") << QByteArray("Method\n> delete A:a");
    QTest::newRow("tab") << QByteArray("Me\tthod");
    // These three bytes are U+2028 in UTF-8, so a check for single bytes below 0x20 would miss it.
    QTest::newRow("line separator") << QByteArray("Method\xe2\x80\xa8");
}

// The builder takes texts only as made values; the program's own texts are
// made as they stand, and one that holds a control character stops it.
void tst_KSLBuilder::literalWithAControlCharacterIsAFault()
{
    QFETCH(QByteArray, text);
    // The expected message stops right after the file name's colon, so moving the assertion within
    // its source file doesn't break the test.
    ZEL_VERIFY_CHILD_DIES(zel::KSLValue::literal(text.constData()),
                          "ASSERTION FAILED: StringUtilities::findControlCharacter(utf8) == std::string::npos "
                          "(platform/ZELUtilities/src/KSLValue.cpp:");
}

ZEL_TEST_GUILESS_MAIN(tst_KSLBuilder)
#include "tst_KSLBuilder.moc"
