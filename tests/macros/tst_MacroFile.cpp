/*
 * Checks the parsing functions of zel::MacroFile against literal text, without opening a macro
 * file. Qt Test pairs each slot with the "_data" slot of the same name: the latter fills a table,
 * and the former runs once per row, fetching columns by name and comparing the result. Column
 * names and types must therefore agree between addColumn and QFETCH. Header and subroutine rows
 * hold a whole file in one string, which linesOf cuts into lines first.
 */
#include "TestMain.h"

#include "macros/MacroFile.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// Empty parts are kept, so "a\n\nb" gives "a", "", "b", and the blank-line row below depends on
// that. toStdString encodes each line as UTF-8.
std::vector<std::string> linesOf(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace

class tst_MacroFile : public QObject
{
    Q_OBJECT

private slots:
    void headerLines_data();
    void headerLines();
    void subroutines_data();
    void subroutines();
    void splitHeaderLine_data();
    void splitHeaderLine();
    void betaNames_data();
    void betaNames();
};

void tst_MacroFile::headerLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("markers as written") << "# Macro Gui Begin\n# macro name = Drop\n# Macro Gui End\n!sub run"
                                        << QStringList{"macro name = Drop"};
    // Outer blanks go and inner runs shrink to one, but case stays: "#   Macro Name   =  Drop  "
    // must give "Macro Name = Drop".
    QTest::newRow("markers in any case and spacing")
        << "#MACRO   gui\tbegin\n#   Macro Name   =  Drop  \n#  macro GUI end  " << QStringList{"Macro Name = Drop"};
    QTest::newRow("any first character is the comment mark")
        << "#Macro Gui Begin\n#a = 1\n#Macro Gui End" << QStringList{"a = 1"};
    // Four lines between the markers give three entries: "#" and "#   " each yield "", while the
    // empty line adds nothing yet does not end the block, as "a = 1" is still found.
    QTest::newRow("blank and bare comment lines give empty lines, an empty line none")
        << "# Macro Gui Begin\n#\n#   \n\n# a = 1\n# Macro Gui End" << QStringList{"", "", "a = 1"};
    QTest::newRow("comment lines before the header are skipped")
        << "# Pressure drop\n#\n# Macro Gui Begin\n# a = 1\n# Macro Gui End" << QStringList{"a = 1"};
    // The result is empty although "a = 1" follows the begin marker: lines count only once the end
    // marker is found.
    QTest::newRow("without an end marker: no header") << "# Macro Gui Begin\n# a = 1\n!sub run" << QStringList();
    QTest::newRow("an end marker before the begin marker is a line like any other")
        << "# Macro Gui End\n# Macro Gui Begin\n# a = 1\n# Macro Gui End" << QStringList{"a = 1"};
    QTest::newRow("markers after the first statement are not seen")
        << "# note\n!sub run\n# Macro Gui Begin\n# a = 1\n# Macro Gui End" << QStringList();
    // The blank before "#" stops the scan ahead of the end marker, so the whole header is lost,
    // not just this line.
    QTest::newRow("an indented comment ends the leading block")
        << "# Macro Gui Begin\n # a = 1\n# Macro Gui End" << QStringList();
    QTest::newRow("a file without comments") << "!sub run\n!}" << QStringList();
    QTest::newRow("UTF-8 text as written")
        << "# Macro Gui Begin\n# macro name = Druckabfall Prüfung 日本\n# macro report file = Bericht ü 日本.html\n"
           "# macro parameter = Länge\n# default = 5 µm\n# Macro Gui End"
        << QStringList{"macro name = Druckabfall Prüfung 日本", "macro report file = Bericht ü 日本.html",
                       "macro parameter = Länge", "default = 5 µm"};
    QTest::newRow("UTF-8 markers around an umlaut")
        << "# Prüfung\n#  MACRO gui BEGIN\n# Name = Ölförderung\n#macro gui end" << QStringList{"Name = Ölförderung"};
}

void tst_MacroFile::headerLines()
{
    QFETCH(QString, file);
    QFETCH(QStringList, header);
    QCOMPARE(zel::MacroFile::headerLines(linesOf(file)), header);
}

void tst_MacroFile::subroutines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("declarations in file order, repeats kept")
        << "!sub b {\n! }\n!sub a\n!sub b" << QStringList{"b", "a", "b"};
    // Blanks here include tabs, before the mark as well as on both sides of the keyword.
    QTest::newRow("blanks around the mark and the keyword")
        << "   !   sub   pdrop   {\n\t!\tsub\tflow" << QStringList{"pdrop", "flow"};
    QTest::newRow("the name ends at its first blank") << "!sub run ( a, b )" << QStringList{"run"};
    // The last two lines have the right keyword but no name, and must not add an empty entry.
    QTest::newRow("only a lower-case keyword followed by a blank declares")
        << "!SUB a\n!Sub b\n!subroutine c\n!sub\n!sub   " << QStringList();
    // The mark has to be the first non-blank character, so "!sub" later in a line does not count.
    QTest::newRow("lines without the mark declare nothing")
        << "sub a\n# !sub b\nA:a\n  x = !sub c\nEND" << QStringList();
    QTest::newRow("calls are not declarations") << "!run( \"1\" );\n! print \"sub x\";" << QStringList();
    QTest::newRow("names in UTF-8") << "!sub prüfe {\n!sub 日本 (a)" << QStringList{"prüfe", "日本"};
}

void tst_MacroFile::subroutines()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QCOMPARE(zel::MacroFile::subroutines(linesOf(file)), names);
}

void tst_MacroFile::splitHeaderLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // The key is expected in lower case, while the value keeps its case.
    QTest::newRow("key and value") << "Macro Name = Pressure Drop" << true << "macro name" << "Pressure Drop";
    QTest::newRow("no blanks") << "type=float" << true << "type" << "float";
    QTest::newRow("text after a second equals sign is dropped") << "default = a = b" << true << "default" << "a";
    // Empty parts go before key and value are picked; otherwise "default == b" would have an empty
    // value.
    QTest::newRow("an empty part between two equals signs is dropped")
        << "default == b" << true << "default" << "b";
    QTest::newRow("without an equals sign") << "macro name" << false << "" << "";
    QTest::newRow("key without value") << "key =" << false << "" << "";
    QTest::newRow("key and blanks after the equals sign") << "key =   " << false << "" << "";
    // One part is left here, and it must not be taken for a key.
    QTest::newRow("value without key") << "= value" << false << "" << "";
    QTest::newRow("an equals sign alone") << "=" << false << "" << "";
    QTest::newRow("an empty line") << "" << false << "" << "";
}

void tst_MacroFile::splitHeaderLine()
{
    QFETCH(QString, line);
    QFETCH(bool, read);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Preset text shows whether a failed read touches the outputs: for rows with read false both
    // must still hold it, and the empty key and value columns are not compared.
    QString gotKey = QStringLiteral("unchanged");
    QString gotValue = QStringLiteral("unchanged");
    QCOMPARE(zel::MacroFile::splitHeaderLine(line, gotKey, gotValue), read);
    QCOMPARE(gotKey, read ? key : QStringLiteral("unchanged"));
    QCOMPARE(gotValue, read ? value : QStringLiteral("unchanged"));
}

void tst_MacroFile::betaNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("beta");

    QTest::newRow("as written") << "Drop (Beta)" << true;
    QTest::newRow("lower case") << "drop (beta)" << true;
    QTest::newRow("upper case, in front") << "(BETA) Drop" << true;
    QTest::newRow("without parentheses") << "Beta Drop" << false;
    QTest::newRow("plain") << "Drop" << false;
}

void tst_MacroFile::betaNames()
{
    QFETCH(QString, name);
    QFETCH(bool, beta);
    QCOMPARE(zel::MacroFile::isBetaName(name), beta);
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class; without
// it the meta-object code would not link.
ZEL_TEST_GUILESS_MAIN(tst_MacroFile)
#include "tst_MacroFile.moc"
