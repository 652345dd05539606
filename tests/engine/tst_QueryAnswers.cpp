/*
 * Checks the functions that turn the engine's plain text answers into maps, lists, flags, ranges
 * and free names. They work on strings alone, so the tests need no engine or connection, and the
 * tables spell out what becomes of malformed answers: some lines are dropped, some answers are
 * discarded whole, and some fields fall back to 0. Two of the readers also report bad input on the
 * error stream, which their tests capture and compare. The last test covers general text helpers
 * for lists, name and value lines, and paths.
 */
#include "TestMain.h"

#include "engine/QueryAnswers.h"

#include "CerrCapture.h"

#include <zel/QStringMapUtils.h>
#include <zel/QStringUtils.h>

#include <QtTest>

using Pairs = std::vector<std::pair<QString, int>>;
using Cases = std::map<QString, QStringList>;
using Constants = std::map<QString, QString>;
using Names = std::set<QString>;

// The metatypes let these types be table columns. Pairs, Cases and Constants need their alias
// here, since a comma between template arguments would split the macro's argument in two.
Q_DECLARE_METATYPE(QueryAnswers::TypesByCategory)
Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(Cases)
Q_DECLARE_METATYPE(Constants)
Q_DECLARE_METATYPE(Names)

class tst_QueryAnswers : public QObject
{
    Q_OBJECT

private slots:
    void typesByCategory_data();
    void typesByCategory();
    void trueTestAndCount_data();
    void trueTestAndCount();
    void expressionConstants_data();
    void expressionConstants();
    void builtInFunctions_data();
    void builtInFunctions();
    void transientInfo_data();
    void transientInfo();
    void localRange_data();
    void localRange();
    void firstFreeName_data();
    void firstFreeName();
    void listsAndNameValueLines();
};

void tst_QueryAnswers::typesByCategory_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QueryAnswers::TypesByCategory>("expected");
    // Line breaks separate the categories, and the blank after a comma does not become part of the
    // type name.
    QTest::newRow("two categories") << "variable;SCALAR VARIABLE, VECTOR VARIABLE\nselectable;PART"
                                    << QueryAnswers::TypesByCategory{{"variable", {"SCALAR VARIABLE", "VECTOR VARIABLE"}},
                                                                     {"selectable", {"PART"}}};
    // The second line for "a" takes the place of the first; X and Y are not merged with Z.
    QTest::newRow("later line replaces") << "a;X,Y\na;Z" << QueryAnswers::TypesByCategory{{"a", {"Z"}}};
    // "a;X;Y" has two semicolons and is dropped whole, just like the line without one and the
    // empty line. Only "b;W" remains.
    QTest::newRow("lines without one ; ignored") << "a;X;Y\nno separator\n\nb;W"
                                                 << QueryAnswers::TypesByCategory{{"b", {"W"}}};
    QTest::newRow("empty") << "" << QueryAnswers::TypesByCategory{};
}

void tst_QueryAnswers::typesByCategory()
{
    QFETCH(QString, answer);
    QFETCH(QueryAnswers::TypesByCategory, expected);
    QCOMPARE(QueryAnswers::typesByCategory(answer), expected);
}

void tst_QueryAnswers::trueTestAndCount_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<int>("count");
    QTest::newRow("true") << "true" << true << 0;
    // Only the exact lower case word counts as true.
    QTest::newRow("True differs in case") << "True" << false << 0;
    QTest::newRow("yes is no true") << "yes" << false << 0;
    QTest::newRow("number") << "12" << false << 12;
    // The whole text has to be a number: 12 is not picked out of "12 files".
    QTest::newRow("not a number") << "12 files" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void tst_QueryAnswers::trueTestAndCount()
{
    QFETCH(QString, answer);
    QFETCH(bool, isTrue);
    QFETCH(int, count);
    // Both readers run on every row, which also shows that "true" counts as 0 and that a number is
    // not true.
    QCOMPARE(QueryAnswers::isTrue(answer), isTrue);
    QCOMPARE(QueryAnswers::count(answer), count);
}

void tst_QueryAnswers::expressionConstants_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Constants>("expected");
    QTest::addColumn<QString>("report");
    QTest::newRow("pairs") << "pi,3.14159,e,2.71828" << Constants{{"pi", "3.14159"}, {"e", "2.71828"}} << "";
    QTest::newRow("repeated name keeps last") << "a,1,a,2" << Constants{{"a", "2"}} << "";
    QTest::newRow("empty answer") << "" << Constants{} << "";
    // A name without a value makes the pairing of the whole answer doubtful, so nothing is kept,
    // not even the complete pair for pi.
    QTest::newRow("odd length") << "pi,3.14,e" << Constants{}
                                << "Result of \"expression constants\" query has odd length!";
}

void tst_QueryAnswers::expressionConstants()
{
    QFETCH(QString, answer);
    QFETCH(Constants, expected);
    QFETCH(QString, report);
    // The capture has to be in place before the reader runs, as the report is written during the
    // call.
    CerrCapture err;
    QCOMPARE(QueryAnswers::expressionConstants(answer), expected);
    const QString written = QString::fromStdString(err.text());
    // An empty report column demands silence: a good answer must not write anything at all.
    if (report.isEmpty())
        QVERIFY2(written.isEmpty(), qPrintable(written));
    else
        QVERIFY2(written.contains(QStringLiteral("RemoteEngineInterface(1420) : Expectation failed: ") + report),
                 qPrintable(written));
}

void tst_QueryAnswers::builtInFunctions_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Pairs>("expected");
    QTest::addColumn<QString>("report");
    // The result is a vector and keeps the order of the answer; a map would put atan2 first.
    QTest::newRow("pairs in order") << "sin,1,atan2,2,pi,0" << Pairs{{"sin", 1}, {"atan2", 2}, {"pi", 0}} << "";
    QTest::newRow("odd length") << "sin,1,cos" << Pairs{}
                                << "(1444) : Expectation failed: Result of \"expression built in function\" query "
                                   "has odd length!";
    // Unlike an odd length, one unreadable count does not spoil the rest: sin stays in the list
    // with 0 arguments and cos is still read.
    QTest::newRow("bad count kept as 0") << "sin,one,cos,1" << Pairs{{"sin", 0}, {"cos", 1}}
                                         << "(1454) : Expectation failed: Invalid 'number of arguments' field in "
                                            "result of \"expression built in function\" query.";
}

void tst_QueryAnswers::builtInFunctions()
{
    QFETCH(QString, answer);
    QFETCH(Pairs, expected);
    QFETCH(QString, report);
    CerrCapture err;
    QCOMPARE(QueryAnswers::builtInFunctions(answer), expected);
    const QString written = QString::fromStdString(err.text());
    if (report.isEmpty())
        QVERIFY2(written.isEmpty(), qPrintable(written));
    else
        QVERIFY2(written.contains(report), qPrintable(written));
}

void tst_QueryAnswers::transientInfo_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Cases>("expected");
    // The key keeps the blank after "Case:", so it is " a" and not "a". Data lines are trimmed and
    // runs of blanks inside them shrink to one: "  1   0.5 " becomes "1 0.5".
    QTest::newRow("two cases") << "Case: a\n  1   0.5 \n2 1.0\nEND\nCase: b\n3 1.5\nEND\n"
                               << Cases{{" a", {"1 0.5", "2 1.0"}}, {" b", {"3 1.5"}}};
    // END closes the case, so "data 2" belongs to none. A bare "Case:" does not open one either
    // when none is open, and "data 3" is lost as well.
    QTest::newRow("outside a case and a bare Case:")
        << "Case: run\ndata 1\nEND\ndata 2\nCase:\ndata 3\n" << Cases{{" run", {"data 1"}}};
    // With x still open, the bare "Case:" changes the name to the empty one, and lines are
    // collected under it until END.
    QTest::newRow("bare Case: keeps an open case open under the empty name")
        << "Case: x\nd1\nCase:\nd2\nEND" << Cases{{" x", {"d1"}}, {"", {"d2"}}};
    // This key is the line without its first five characters, the same cut that turns "Case: a"
    // into " a".
    QTest::newRow("Case: inside a line") << "Step Case: 1\nd\nEND" << Cases{{"Case: 1", {"d"}}};
    // A line made up of blanks counts as empty too.
    QTest::newRow("empty lines skipped") << "Case: c\n\n   \nd\nEND" << Cases{{" c", {"d"}}};
    QTest::newRow("empty") << "" << Cases{};
}

void tst_QueryAnswers::transientInfo()
{
    QFETCH(QString, answer);
    QFETCH(Cases, expected);
    QCOMPARE(QueryAnswers::transientInfo(answer), expected);
}

void tst_QueryAnswers::localRange_data()
{
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    // The entries are separated by commas, and each reads variable:location:min:max.
    const QString ranges = QStringLiteral("Pressure:inlet:0:10,Pressure:outlet:5:20,Velocity:inlet:-1:1");
    QTest::newRow("variable and location") << ranges << "Pressure" << "outlet" << true << "5" << "20";
    // An empty location matches any, and the first entry of the variable wins: inlet, not outlet.
    QTest::newRow("any location: first entry") << ranges << "Pressure" << "" << true << "0" << "10";
    QTest::newRow("no such location") << ranges << "Velocity" << "outlet" << false << "old" << "old";
    QTest::newRow("no such variable") << ranges << "Density" << "" << false << "old" << "old";
    // Three parts are too few for a range. The search goes on and finds the complete entry for the
    // same place.
    QTest::newRow("short entry skipped") << "Pressure:inlet:0,Pressure:inlet:1:2" << "Pressure" << "inlet" << true
                                         << "1" << "2";
    // Empty parts vanish before the parts are counted, so "Pressure::inlet:3::4" still comes down
    // to four: Pressure, inlet, 3 and 4.
    QTest::newRow("empty parts dropped") << ",,Pressure::inlet:3::4," << "Pressure" << "inlet" << true << "3"
                                         << "4";
}

void tst_QueryAnswers::localRange()
{
    QFETCH(QString, ranges);
    QFETCH(QString, variable);
    QFETCH(QString, location);
    QFETCH(bool, found);
    // The preset text shows whether a failed search leaves the caller's variables alone: these
    // rows expect "old" back.
    QString min = QStringLiteral("old");
    QString max = QStringLiteral("old");
    QCOMPARE(QueryAnswers::findLocalRange(ranges, variable, location, min, max), found);
    QTEST(min, "min");
    QTEST(max, "max");
}

void tst_QueryAnswers::firstFreeName_data()
{
    QTest::addColumn<Names>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none taken") << Names{} << "Vector 1";
    // The lowest free number is taken, so the gap at 3 is filled although 4 is in use; counting
    // the names or adding to the highest would not give 3.
    QTest::newRow("1 and 2 taken") << Names{"Vector 1", "Vector 2", "Vector 4"} << "Vector 3";
    QTest::newRow("a gap at 1") << Names{"Vector 2"} << "Vector 1";
    // Names are compared exactly: another case or a leading zero does not occupy "Vector 1".
    QTest::newRow("other names ignored") << Names{"Vector", "vector 1", "Vector 01"} << "Vector 1";
}

void tst_QueryAnswers::firstFreeName()
{
    QFETCH(Names, taken);
    QFETCH(QString, expected);
    // The number is appended directly, so the blank must be part of the prefix.
    QCOMPARE(QueryAnswers::firstFreeName(QStringLiteral("Vector "), taken), expected);
}

// The readers of the sibling text helpers the queries rely on.
void tst_QueryAnswers::listsAndNameValueLines()
{
    // The empty part between two commas is kept as an entry, while the blank before "Air" is
    // removed.
    QCOMPARE(QStringUtils::qStringToQStringList(QStringLiteral("Water, Air,,Oil")),
             (QStringList{"Water", "Air", "", "Oil"}));
    // A null string gives an empty list, not a list with one empty entry.
    QCOMPARE(QStringUtils::qStringToQStringList(QString()), QStringList());
    // Each line is split at its first equals sign, so the value of Units may contain another one.
    // A line without the sign is skipped, and a name with nothing behind the sign is kept with an
    // empty value.
    QCOMPARE(QStringMapUtils::createNameValueMap(QStringLiteral("Length = 2\nUnits=m = s\nno value\n Id =  \n")),
             (ParamMap{{"Length", "2"}, {"Units", "m = s"}, {"Id", ""}}));
    QCOMPARE(QStringUtils::toTitleCase(QStringLiteral("USER SCALAR VARIABLE")), QStringLiteral("User Scalar Variable"));
    // Name and type come from the last step of the path, not from "A:a".
    QCOMPARE(QStringUtils::getNameFromPath(QStringLiteral("/A:a/VECTOR:Vector 1")), QStringLiteral("Vector 1"));
    QCOMPARE(QStringUtils::getTypeFromPath(QStringLiteral("/A:a/VECTOR:Vector 1")), QStringLiteral("VECTOR"));
    // Each step of the path opens a block indented by two more blanks and closed by its own END.
    // The parameters go into the innermost block, and a step without a name still gets its colon.
    QCOMPARE(QStringUtils::createKSLFromParamMap(zel::KSLValue::literal("/A:a/UNIT SYSTEM"),
                                                 *zel::KSLParamSet::make(ParamMap{{"x", "1"}, {"y", "b c"}})),
             QStringLiteral("A:a\n  UNIT SYSTEM:\n    x = 1\n    y = b c\n  END\nEND\n"));
}

ZEL_TEST_GUILESS_MAIN(tst_QueryAnswers)
#include "tst_QueryAnswers.moc"
