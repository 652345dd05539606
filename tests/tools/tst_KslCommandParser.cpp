/*
 * Checks how one line, and then a whole text, of the command language is read into KslStatement
 * values. parseLine() is fed a table of lines, each with the expected statement and whether it is
 * valid; rejected lines have an expected statement too, because the parts read from them are
 * compared as well. parseText() covers what a single line cannot show: line numbers, skipped lines
 * and going on after an error.
 */
#include "TestMain.h"

#include "KslCommandParser.h"

#include <QtTest>

using zel::engine::KslCommandParser;
using zel::engine::KslStatement;
using Kind = KslStatement::Kind;

// Lets the test table hold a KslStatement, since addColumn() and QFETCH need a type known to the
// metatype system.
Q_DECLARE_METATYPE(KslStatement)

class tst_KslCommandParser : public QObject
{
    Q_OBJECT

private slots:
    void parseLine_data();
    void parseLine();
    void parseText();
};

void tst_KslCommandParser::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<KslStatement>("expected");
    QTest::addColumn<bool>("valid");

    QTest::newRow("named object") << "  A:a" << KslStatement{Kind::Object, "A", "a", 3} << true;
    QTest::newRow("singleton with colon") << "UNIT SYSTEM:" << KslStatement{Kind::Object, "UNIT SYSTEM", "", 3} << true;
    // A type repeated as the name counts as no name: B:B gives type B and an empty name.
    QTest::newRow("X:X is a singleton") << "B:B" << KslStatement{Kind::Object, "B", "", 3} << true;
    QTest::newRow("name with blanks") << "VECTOR:Vector 1" << KslStatement{Kind::Object, "VECTOR", "Vector 1", 3} << true;
    QTest::newRow("replacing object") << "  &replace A: a" << KslStatement{Kind::Object, "A", "a", 3, true} << true;
    QTest::newRow("replacing singleton") << "&replace LEGEND:" << KslStatement{Kind::Object, "LEGEND", "", 3, true} << true;
    QTest::newRow("parameter") << "    x = 1" << KslStatement{Kind::Parameter, "x", "1", 3} << true;
    QTest::newRow("empty value") << "x = " << KslStatement{Kind::Parameter, "x", "", 3} << true;
    // The first = splits the line, so a=b:c stays whole as the value.
    QTest::newRow("value with = and :") << "Expr = a=b:c" << KslStatement{Kind::Parameter, "Expr", "a=b:c", 3} << true;
    QTest::newRow("non-ASCII value") << "Title = Größe" << KslStatement{Kind::Parameter, "Title", "Größe", 3} << true;
    QTest::newRow("END") << "  END" << KslStatement{Kind::End, "", "", 3} << true;
    QTest::newRow("delete action") << "> delete /A:a/x,/A:a/y" << KslStatement{Kind::Action, "delete", "/A:a/x,/A:a/y", 3} << true;
    QTest::newRow("action without blank") << ">print" << KslStatement{Kind::Action, "print", "", 3} << true;
    QTest::newRow("preferences action") << ">setPreferences a=b, c=1&2" << KslStatement{Kind::Action, "setPreferences", "a=b, c=1&2", 3} << true;
    // The = makes this a parameter although a colon comes earlier. The name a:b is then refused,
    // but the statement still carries kind, name and value.
    QTest::newRow("colon before = in a name") << "a:b = 1" << KslStatement{Kind::Parameter, "a:b", "1", 3} << false;
    QTest::newRow("slash in a name") << "a/b = 1" << KslStatement{Kind::Parameter, "a/b", "1", 3} << false;
    QTest::newRow("empty name") << " = 1" << KslStatement{Kind::Parameter, "", "1", 3} << false;
    QTest::newRow("empty type") << ":a" << KslStatement{Kind::End, "", "", 3} << false;
    QTest::newRow("slash in an object name") << "A:a/b" << KslStatement{Kind::Object, "A", "a/b", 3} << false;
    QTest::newRow("bare word") << "print" << KslStatement{Kind::End, "", "", 3} << false;
    QTest::newRow("action without verb") << ">" << KslStatement{Kind::Action, "", "", 3} << false;
    // The engine's update text would carry it to the library, which rejects it.
    QTest::newRow("NUL in a value") << QStringLiteral("x = 1") + QChar(0) << KslStatement{Kind::End, "", "", 3} << false;
    // Both NUL rows expect an End statement with empty parts, whereas a slash in a name leaves the
    // parts filled in.
    QTest::newRow("NUL in an object name") << QStringLiteral("A:a") + QChar(0) + "b" << KslStatement{Kind::End, "", "", 3}
                                           << false;
}

void tst_KslCommandParser::parseLine()
{
    QFETCH(QString, line);
    QFETCH(KslStatement, expected);
    QFETCH(bool, valid);
    QString error;
    const KslStatement s = KslCommandParser::parseLine(line, 3, &error);
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
        QVERIFY2(error.startsWith("line 3:"), qPrintable(error));
    QCOMPARE(int(s.kind), int(expected.kind));
    QCOMPARE(s.first, expected.first);
    QCOMPARE(s.second, expected.second);
}

void tst_KslCommandParser::parseText()
{
    const QString text = "A:a\n  B:b\n    x = 1\n\n  # note\n  END\nbad line\nEND\n> delete /A:a/z\n";
    const KslCommandParser::Result r = KslCommandParser::parse(text);
    QCOMPARE(r.errors, QStringList{"line 7: cannot read \"bad line\""});
    const std::vector<KslStatement> expected{
        {Kind::Object, "A", "a", 1},     {Kind::Object, "B", "b", 2}, {Kind::Parameter, "x", "1", 3},
        {Kind::End, "", "", 6},          {Kind::End, "", "", 8},      {Kind::Action, "delete", "/A:a/z", 9}};
    QVERIFY(r.statements == expected);
}

ZEL_TEST_GUILESS_MAIN(tst_KslCommandParser)
#include "tst_KslCommandParser.moc"
