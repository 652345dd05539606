/*
 * Checks the command text written for a set of objects and parameters, a list of deleted paths and
 * an action. These three first pass through KSLCommandState::make, which either yields a command
 * or refuses with a reason; the writer is given the accepted command. The text holds nested blocks
 * closed by END, then one delete line, then the action. Consecutive objects share the blocks their
 * paths have in common, so the order of the entries decides which blocks are closed and opened
 * again.
 */
#include "TestMain.h"

#include "engine/KSLCommandWriter.h"

#include <zel/KSLCommandState.h>

#include <QtTest>

// Lets the type travel through a test data column, from addColumn to QFETCH.
Q_DECLARE_METATYPE(ParamCollection)

class tst_KSLCommandWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesCommandText_data();
    void writesCommandText();
    void blockTransitionLeavesOpenEqualToNext();
    void refusesControlCharactersInPathsAndNames_data();
    void refusesControlCharactersInPathsAndNames();
    void keepsCommasOutsideTheDeletedList();
};

void tst_KSLCommandWriter::writesCommandText_data()
{
    QTest::addColumn<ParamCollection>("state");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty collection, nothing else") << ParamCollection{} << QStringList{} << QString() << QString();
    // The second path continues the first, so B:b stays open and D:d is opened inside it. The
    // delete line follows once the blocks are closed.
    QTest::newRow("nested objects share their leading blocks")
        << ParamCollection{{"/A:a/B:b", {{"x", "1"}}}, {"/A:a/B:b/D:d", {{"y", "2"}}}}
        << QStringList{"/A:a/B:b/z"} << QString()
        << "A:a\n  B:b\n    x = 1\n    D:d\n      y = 2\n    END\n  END\nEND\n> delete /A:a/B:b/z\n";
    // The paths have A:a in common: one END closes B:b, and C:c opens at the same depth without
    // A:a being written again.
    QTest::newRow("two siblings: first closed before the second opens")
        << ParamCollection{{"/A:a/B:b", {{"x", "1"}}}, {"/A:a/C:c", {{"y", "2"}}}} << QStringList{} << QString()
        << "A:a\n  B:b\n    x = 1\n  END\n  C:c\n    y = 2\n  END\nEND\n";
    // Going from /A:a/B:b to /C:c leaves nothing in common but the root, so two END lines come
    // before C:c.
    QTest::newRow("parameters of a parent after a child's block")
        << ParamCollection{{"/A:a", {{"p", "0"}}}, {"/A:a/B:b", {{"x", "1"}}}, {"/C:c", {{"q", "2"}}}}
        << QStringList{} << QString()
        << "A:a\n  p = 0\n  B:b\n    x = 1\n  END\nEND\nC:c\n  q = 2\nEND\n";
    // Names sort by character code, so the capital "C" comes before "a" and "b".
    QTest::newRow("parameters in name order")
        << ParamCollection{{"/A:a", {{"b", "2"}, {"a", "1"}, {"C", "3"}}}} << QStringList{} << QString()
        << "A:a\n  C = 3\n  a = 1\n  b = 2\nEND\n";
    // The path part has no ":", so one is added to the header; a part such as "A:a" is written as
    // it stands.
    QTest::newRow("singleton header gets a colon")
        << ParamCollection{{"/UNIT SYSTEM", {{"Preferred Units System", "SI"}}}} << QStringList{} << QString()
        << "UNIT SYSTEM:\n  Preferred Units System = SI\nEND\n";
    // Both spellings count as the same block, so A: is opened once. D:d comes out first although
    // it is given second, which fits the order of the paths: "/" sorts before ":", so "/A/D:d"
    // stands before "/A:A/B:b".
    QTest::newRow("X:X and X share one block, written X")
        << ParamCollection{{"/A:A/B:b", {{"x", "1"}}}, {"/A/D:d", {{"y", "2"}}}} << QStringList{} << QString()
        << "A:\n  D:d\n    y = 2\n  END\n  B:b\n    x = 1\n  END\nEND\n";
    // A block is opened for the sake of a parameter to write. Without one there is neither a
    // header nor an END, just the delete line.
    QTest::newRow("entry without parameters writes nothing")
        << ParamCollection{{"/A:a", {}}} << QStringList{"/A:a/x"} << QString() << "> delete /A:a/x\n";
    // C:c has no parameter that can be written, so it must not disturb the blocks around it: A:a
    // stays open from B:b to D:d, and no empty C:c block appears.
    QTest::newRow("entry with only an empty name writes nothing and keeps blocks open")
        << ParamCollection{{"/A:a/B:b", {{"x", "1"}}}, {"/A:a/C:c", {{"", "lost"}}}, {"/A:a/D:d", {{"z", "3"}}}}
        << QStringList{} << QString()
        << "A:a\n  B:b\n    x = 1\n  END\n  D:d\n    z = 3\n  END\nEND\n";
    // The line for the empty value keeps the blank after "=", so the expected text has "e = "
    // before its line end.
    QTest::newRow("empty value is written, empty name is not")
        << ParamCollection{{"/A:a", {{"", "v"}, {"e", ""}}}} << QStringList{} << QString() << "A:a\n  e = \nEND\n";
    // The empty path is the root, which has no header, no END and no indentation.
    QTest::newRow("parameters of the root stand unindented")
        << ParamCollection{{"", {{"r", "1"}}}} << QStringList{} << QString() << "r = 1\n";
    // The paths are joined by a bare ",", which is why a deleted path holding a comma is refused
    // in the rows further down.
    QTest::newRow("two deleted paths, comma without blank")
        << ParamCollection{} << QStringList{"/A:a/x", "/B:b/y"} << QString() << "> delete /A:a/x,/B:b/y\n";
    // The action goes last and is copied as given; a caller that needs a line end there has to
    // bring it along.
    QTest::newRow("action appended without a line end")
        << ParamCollection{{"/A:a", {{"x", "1"}}}} << QStringList{} << ">print" << "A:a\n  x = 1\nEND\n>print";
    QTest::newRow("non-ASCII names and values unchanged")
        << ParamCollection{{QString::fromUtf8("/Größe:ä"), {{QString::fromUtf8("Maß"), QString::fromUtf8("1,5 µm")}}}}
        << QStringList{} << QString() << QString::fromUtf8("Größe:ä\n  Maß = 1,5 µm\nEND\n");
}

void tst_KSLCommandWriter::writesCommandText()
{
    QFETCH(ParamCollection, state);
    QFETCH(QStringList, deleted);
    QFETCH(QString, action);
    QFETCH(QString, expected);

    const auto command = zel::KSLCommandState::make(state, deleted, action);
    // On failure this shows the reason for the refusal and returns before the command is
    // dereferenced below.
    QVERIFY2(command, command.refusal().c_str());
    QCOMPARE(KSLCommandWriter::commandText(*command), expected);
}

void tst_KSLCommandWriter::blockTransitionLeavesOpenEqualToNext()
{
    // The first element stands for the root, so an element's index less one gives its indentation
    // in steps of two blanks. Here "" and "A:a" are common: B:b at index 2 is closed with "  END",
    // C:c opens with two blanks and D:d with four.
    std::vector<QString> open{"", "A:a", "B:b"};
    std::vector<QString> next{"", "A:a", "C:c", "D:d"};
    QCOMPARE(KSLCommandWriter::writeKSLBlockTransition(open, next), QString("  END\n  C:c\n    D:d\n"));
    // The call brings open up to date, so the next transition can start from it.
    QCOMPARE(open, next);
}

void tst_KSLCommandWriter::refusesControlCharactersInPathsAndNames_data()
{
    QTest::addColumn<ParamCollection>("state");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("error");

    // Besides line ends and tabs the list has other control characters and U+2028, the Unicode
    // line separator. For each character five rows follow, one for each place where it could reach
    // the text.
    for (const QString& character : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\t"),
                                     QStringLiteral("\x01"), QStringLiteral("\x7f"), QStringLiteral("\u0085"),
                                     QStringLiteral("\u2028")}) {
        // The character stands in the middle of the name. With "\n" the name would leave END on a
        // line of its own.
        const QString bad = QStringLiteral("W") + character + QStringLiteral("END");
        // The row name shows the code in place of the unprintable character: "\n" becomes
        // "U+000A".
        const QString code = QStringLiteral("U+%1").arg(character.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
        // newRow returns a reference, which a lambda with a deduced return type would turn into a
        // copy. The address is returned instead, and the rows dereference it.
        const auto row = [&code](const char* where) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(code, where)));
        };
        // The object before it is fine: nothing is written all the same.
        *row("an object name") << ParamCollection{{"/A:a", {{"x", "1"}}}, {"/CONTOUR:c/ISOSURFACE:" + bad, {{"y", "2"}}}}
                               << QStringList{} << "The object path";
        *row("a type") << ParamCollection{{"/" + bad + ":x", {{"y", "2"}}}} << QStringList{}
                       << "The object path";
        *row("a parameter name") << ParamCollection{{"/A:a", {{bad, "1"}}}} << QStringList{}
                                 << "The parameter name";
        *row("a deleted path") << ParamCollection{{"/A:a", {{"x", "1"}}}} << QStringList{"/B:b", "/CHART:" + bad}
                               << "The deleted path";
        *row("a value") << ParamCollection{{"/A:a", {{"x", "1"}}}, {"/PRINT:", {{"Print File", "/tmp/" + bad}}}}
                        << QStringList{} << "The value of Print File";
    }
    // The deleted paths are one list: a path holding its separator would name others.
    for (const QString& name : {QStringLiteral("odd,Comma"), QStringLiteral("odd, Comma")}) {
        // The second name has a blank after the comma and is refused as well: the "," alone
        // counts, not what follows it.
        QTest::newRow(qPrintable("\"" + name + "\" in a deleted path"))
            << ParamCollection{{"/A:a", {{"x", "1"}}}} << QStringList{"/POINT:" + name}
            << "The deleted path \"/POINT:" + name + "\" holds \",\"";
    }
}

// Outside a list a "," is a character like any other.
void tst_KSLCommandWriter::keepsCommasOutsideTheDeletedList()
{
    const auto command = zel::KSLCommandState::make({{"/POINT:odd,Comma", {{"Label", "a, b"}}}}, {});
    QVERIFY(command);
    const QString text = KSLCommandWriter::commandText(*command);
    QCOMPARE(text, QStringLiteral("POINT:odd,Comma\n  Label = a, b\nEND\n"));
}

// A control character would end the command's line inside the name and let
// the rest be read as commands of their own: the state is refused whole, with
// the text that says why, and there is nothing for the writer to write.
void tst_KSLCommandWriter::refusesControlCharactersInPathsAndNames()
{
    QFETCH(ParamCollection, state);
    QFETCH(QStringList, deleted);
    QFETCH(QString, error);
    const auto command = zel::KSLCommandState::make(state, deleted);
    QVERIFY(!command);
    const QString refusal = QString::fromStdString(command.refusal());
    // The expected text is the start of the refusal and tells which check refused, so a refusal
    // for another reason does not pass.
    QVERIFY2(refusal.startsWith(error), qPrintable(refusal));
}

ZEL_TEST_GUILESS_MAIN(tst_KSLCommandWriter)
#include "tst_KSLCommandWriter.moc"
