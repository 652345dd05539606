/*
 * Checks the demo's text-handling helpers without starting an engine or opening a window:
 * command-line options, shell-like word splitting and joining, script blocks, and the kind of row
 * shown for a parameter. Most checks come in pairs: a slot ending in _data declares columns and
 * adds rows, then QtTest calls the slot without that ending once per row, which fetches the
 * columns by name and compares. Column names and types must therefore agree within a pair. Error
 * rows hold the exact message, and an empty message means the call has to succeed.
 */
#include "TestMain.h"

#include "DemoOptions.h"
#include "DemoRowTable.h"
#include "ScriptRunner.h"
#include "ShellWords.h"

#include <QtTest>

// QtTest finds the tests among the private slots and pairs them with their tables by name, so
// renaming a slot means renaming its _data partner too.
class tst_DemoParsers : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void replyTimeoutOption_data();
    void replyTimeoutOption();
    void generateOption_data();
    void generateOption();
    void toolCommandOption_data();
    void toolCommandOption();
    void shellWords_data();
    void shellWords();
    void shellWordsJoined_data();
    void shellWordsJoined();
    void scriptBlocks_data();
    void scriptBlocks();
    void rowKinds_data();
    void rowKinds();
    void findOption();
};

// Checked without a table: the pattern is kept as given, asterisk included. Both calls share the
// same error string, so the second comparison shows that the failing call writes its own message.
void tst_DemoParsers::findOption()
{
    DemoOptions options;
    QString error;
    QVERIFY(DemoOptions::parse({"--find", "Temp*"}, &options, &error));
    QCOMPARE(options.findText, QStringLiteral("Temp*"));
    QVERIFY(!DemoOptions::parse({"--find"}, &options, &error));
    QCOMPARE(error, QStringLiteral("Missing value after '--find'."));
}

void tst_DemoParsers::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("values"); // screenshot|host|port|script|quit-when-idle|solve|select|focus

    // The values column joins eight fields with seven bars. A text that was not given leaves
    // nothing between its bars, while the port and the two flags print as 0, which makes
    // "||0||0|0||" for an empty command line.
    QTest::newRow("nothing given") << QStringList() << "" << "||0||0|0||";
    QTest::newRow("every option")
        << QStringList{"--screenshot", "/tmp/a.png", "--connect", "localhost:4711", "--script", "s.ksl",
                       "--quit-when-idle", "--solve", "--select", "/A:a b/B", "--focus", "Var Min"}
        << "" << "/tmp/a.png|localhost|4711|s.ksl|1|1|/A:a b/B|Var Min";
    // The port is what follows the last colon: "::1:25600" gives host "::1" and port 25600. A
    // split at the first colon would leave the host empty.
    QTest::newRow("host name with colons keeps all but the port")
        << QStringList{"--connect", "::1:25600"} << "" << "|::1|25600||0|0||";
    // The first equals sign ends the option's name and later ones belong to the value, so
    // "--focus=a=b" yields "a=b".
    QTest::newRow("values after equals signs") << QStringList{"--connect=h:1", "--focus=a=b"} << "" << "|h|1||0|0||a=b";
    // Messages for unknown options and for missing or unexpected values are worded as in Qt's
    // QCommandLineParser; the others are the demo's own and quote the option in double quotes.
    // They are compared letter by letter, so a change of wording fails the row.
    QTest::newRow("unknown option") << QStringList{"--fast"} << "Unknown option 'fast'." << "";
    QTest::newRow("flag with a value") << QStringList{"--solve=yes"} << "Unexpected value after '--solve'." << "";
    QTest::newRow("stray argument") << QStringList{"--solve", "s.ksl"} << "unexpected argument \"s.ksl\"" << "";
    QTest::newRow("missing value") << QStringList{"--script"} << "Missing value after '--script'." << "";
    QTest::newRow("select without path") << QStringList{"--select"} << "Missing value after '--select'." << "";
    QTest::newRow("focus without name") << QStringList{"--focus"} << "Missing value after '--focus'." << "";
    // Both halves of HOST:PORT are required, and the port must be above 0 and fit 16 bits, so
    // 65536 is refused. Each of these rows expects the same message, which repeats the value as it
    // was typed.
    QTest::newRow("connect without port") << QStringList{"--connect", "localhost"}
                                          << "option \"--connect\" needs HOST:PORT, not \"localhost\"" << "";
    QTest::newRow("connect without host") << QStringList{"--connect", ":4711"}
                                          << "option \"--connect\" needs HOST:PORT, not \":4711\"" << "";
    QTest::newRow("port zero") << QStringList{"--connect", "h:0"}
                               << "option \"--connect\" needs HOST:PORT, not \"h:0\"" << "";
    QTest::newRow("port out of range") << QStringList{"--connect", "h:65536"}
                                       << "option \"--connect\" needs HOST:PORT, not \"h:65536\"" << "";
}

void tst_DemoParsers::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, values);
    DemoOptions options;
    QString seen;
    // The return value and the message must agree: true with an empty text, or false with the
    // expected one. Rows with an error end below, because their values column is left empty and
    // says nothing about the fields.
    QCOMPARE(DemoOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    if (!error.isEmpty())
        return;
    // The order must match the one noted at the values column. Numbers and flags become text here
    // so that one string comparison covers every field listed, and a failure shows them side by
    // side.
    const QStringList parts{options.screenshotFile, options.connectHost, QString::number(options.connectPort),
                            options.scriptFile, QString::number(options.quitWhenIdle),
                            QString::number(options.solve), options.selectPath, options.focusParameter};
    QCOMPARE(parts.join('|'), values);
}

void tst_DemoParsers::replyTimeoutOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("seconds");

    // The start shared by the messages for refused values; each row appends the value in quotes,
    // as in: not "1.5".
    const QString needs = QStringLiteral("option \"--reply-timeout\" needs a whole number of seconds above 0, not ");
    // 0 stands for "not given". As 0 is refused when typed, the field cannot confuse the two
    // cases.
    QTest::newRow("not given: the library's own") << QStringList() << "" << 0;
    QTest::newRow("seconds") << QStringList{"--reply-timeout", "30"} << "" << 30;
    QTest::newRow("zero") << QStringList{"--reply-timeout", "0"} << needs + "\"0\"" << 0;
    QTest::newRow("negative") << QStringList{"--reply-timeout=-5"} << needs + "\"-5\"" << 0;
    QTest::newRow("fraction") << QStringList{"--reply-timeout", "1.5"} << needs + "\"1.5\"" << 0;
    QTest::newRow("missing") << QStringList{"--reply-timeout"} << "Missing value after '--reply-timeout'." << 0;
}

void tst_DemoParsers::replyTimeoutOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(int, seconds);
    DemoOptions options;
    QString seen;
    QCOMPARE(DemoOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    // Compared after a failure as well: a refused value such as -5 must leave the field at 0
    // rather than store what was read.
    QCOMPARE(options.replyTimeoutSeconds, seconds);
}

void tst_DemoParsers::toolCommandOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("command");

    QTest::newRow("not given") << QStringList{} << "" << QStringList{};
    QTest::newRow("program alone") << QStringList{"--tool-command", "ls"} << "" << QStringList{"ls"};
    // The program receives three words: the double quotes hold the last one together, with both
    // blanks between a and b and the semicolon kept, and are themselves dropped.
    QTest::newRow("quoted argument stays one word")
        << QStringList{"--tool-command", "/bin/sh -c \"echo a  b; exit 2\""} << ""
        << QStringList{"/bin/sh", "-c", "echo a  b; exit 2"};
    QTest::newRow("single-quoted program and argument")
        << QStringList{"--tool-command", "'./my tool.sh' 'x y'"} << "" << QStringList{"./my tool.sh", "x y"};
    // Blanks split into no words without being a quoting error, so the option has to check for an
    // empty list itself.
    QTest::newRow("blanks only") << QStringList{"--tool-command", "  "} << "option \"--tool-command\" needs a program"
                                 << QStringList{};
    // The message is built from the option's name, the reason as ShellWords::split words it, and
    // the text that could not be split. A change to that reason shows up here and in the
    // shellWords table.
    QTest::newRow("unclosed quote")
        << QStringList{"--tool-command", "'./my tool.sh"}
        << "option \"--tool-command\" has an unclosed single quote: './my tool.sh" << QStringList{};
    QTest::newRow("missing") << QStringList{"--tool-command"} << "Missing value after '--tool-command'."
                             << QStringList{};
}

void tst_DemoParsers::toolCommandOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QStringList, command);
    DemoOptions options;
    QString seen;
    QCOMPARE(DemoOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    // A refused command leaves the list empty, so no half-read program name stays behind.
    QCOMPARE(options.toolCommand, command);
}

void tst_DemoParsers::shellWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("error");

    // Blanks, tabs and line feeds all separate words. Runs of them count once, and those at either
    // end produce no empty words.
    QTest::newRow("plain words, any blanks between") << " a\tb  c\n" << QStringList{"a", "b", "c"} << "";
    QTest::newRow("nothing") << "" << QStringList{} << "";
    QTest::newRow("single quotes keep a blank") << "'./my tool.sh' 'x y'" << QStringList{"./my tool.sh", "x y"}
                                                << "";
    QTest::newRow("double quotes keep a blank") << "\"./my tool.sh\" \"x y\"" << QStringList{"./my tool.sh", "x y"}
                                                << "";
    QTest::newRow("mixed quotes") << "'a b' \"c d\" e" << QStringList{"a b", "c d", "e"} << "";
    QTest::newRow("each quote inside the other") << "\"it's\" 'say \"hi\"'" << QStringList{"it's", "say \"hi\""}
                                                 << "";
    // Quotes do not end a word, only an unquoted blank does: pre, 'x y', "z w" and post have none
    // between them and form the single word "prex yz wpost".
    QTest::newRow("quoted parts and plain text make one word")
        << "pre'x y'\"z w\"post" << QStringList{"prex yz wpost"} << "";
    // A pair of quotes with nothing inside still makes a word, unlike extra blanks, so an empty
    // argument can be passed on.
    QTest::newRow("empty quotes are an empty word") << "a '' \"\" b" << QStringList{"a", "", "", "b"} << "";
    // The three backslash rules differ. Outside quotes it makes the next character literal, within
    // single quotes it is ordinary text, and within double quotes it escapes a quote or a
    // backslash but stays in place before another letter such as d.
    QTest::newRow("backslash outside quotes") << "c\\ d \\'e" << QStringList{"c d", "'e"} << "";
    QTest::newRow("backslash in single quotes stands for itself") << "'a\\b'" << QStringList{"a\\b"} << "";
    QTest::newRow("backslash in double quotes")
        << "\"a\\\"b\\\\c\\d\"" << QStringList{"a\"b\\c\\d"} << "";
    QTest::newRow("non-ASCII words") << "'Prüfung 日本' ü" << QStringList{"Prüfung 日本", "ü"} << "";
    QTest::newRow("unclosed single quote") << "a 'b c" << QStringList{} << "has an unclosed single quote";
    QTest::newRow("unclosed double quote") << "a \"b c" << QStringList{} << "has an unclosed double quote";
    QTest::newRow("lone backslash at the end") << "a b\\" << QStringList{} << "ends with a lone backslash";
}

void tst_DemoParsers::shellWords()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QFETCH(QString, error);
    // The list starts with a marker word so that the last comparison can show that a failed split
    // leaves the caller's list untouched, even when some words, such as the "a" before an open
    // quote, were already complete.
    QStringList seen{QStringLiteral("unchanged")};
    QString seenError;
    QCOMPARE(ShellWords::split(line, &seen, &seenError), error.isEmpty());
    QCOMPARE(seenError, error);
    QCOMPARE(seen, error.isEmpty() ? words : QStringList{QStringLiteral("unchanged")});
}

// The line a word list is shown as, and the words it splits into again.
void tst_DemoParsers::shellWordsJoined_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain words as they are") << QStringList{"/bin/ls", "-l", "a.txt"} << "/bin/ls -l a.txt";
    QTest::newRow("a word with a blank") << QStringList{"./my tool.sh", "x y"} << "'./my tool.sh' 'x y'";
    // Without the quotes the empty word would vanish when the line is split again.
    QTest::newRow("an empty word") << QStringList{"echo", ""} << "echo ''";
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote is
    // added and the quotes open again: 'it' then \' then 's'.
    QTest::newRow("a single quote") << QStringList{"it's"} << "'it'\\''s'";
    QTest::newRow("double quotes and a backslash") << QStringList{"say \"hi\"", "a\\b"}
                                                   << "'say \"hi\"' 'a\\b'";
    QTest::newRow("shell characters") << QStringList{"/bin/sh", "-c", "echo a; exit 2"}
                                      << "/bin/sh -c 'echo a; exit 2'";
    // Tab and line feed are written as themselves, not as escapes, but the word needs quotes
    // because split would otherwise divide it there.
    QTest::newRow("a tab and a line break") << QStringList{"a\tb", "c\nd"} << "'a\tb' 'c\nd'";
    QTest::newRow("non-ASCII without blanks as it is") << QStringList{"Prüfung", "日本"} << "Prüfung 日本";
}

// Checks both directions: join must give exactly this line, and splitting the line must return the
// same words. A character that join leaves unquoted but split treats specially would break the
// second half.
void tst_DemoParsers::shellWordsJoined()
{
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    QCOMPARE(ShellWords::join(words), line);
    QStringList again;
    QString error;
    QVERIFY(ShellWords::split(line, &again, &error));
    QCOMPARE(again, words);
}

void tst_DemoParsers::scriptBlocks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("blocks");

    QTest::newRow("empty") << "" << QStringList();
    // Each block comes back with its lines ended by a line feed, also when the script's last line
    // has none.
    QTest::newRow("one block without final line feed") << "A:a\n  x = 1\nEND" << QStringList{"A:a\n  x = 1\nEND\n"};
    QTest::newRow("blank lines separate blocks")
        << "A:a\nEND\n\n\n>solve\n" << QStringList{"A:a\nEND\n", ">solve\n"};
    QTest::newRow("a line of blanks separates too") << "A:a\nEND\n   \t\nB:b\nEND\n"
                                                    << QStringList{"A:a\nEND\n", "B:b\nEND\n"};
    QTest::newRow("comments stay with their block")
        << "# add a\nA:a\nEND\n" << QStringList{"# add a\nA:a\nEND\n"};
    // Comments go with the block they touch. Here a blank line cuts them off, leaving a block
    // without a command, which is dropped instead of being returned as something to run.
    QTest::newRow("a block of comments alone is no command")
        << "# heading\n# more\n\nA:a\nEND\n" << QStringList{"A:a\nEND\n"};
    // Carriage returns are removed before blocks are told apart, so "\r\n" on its own counts as a
    // blank line and the blocks hold plain line feeds.
    QTest::newRow("Windows line ends") << "A:a\r\nEND\r\n\r\nB:b\r\n" << QStringList{"A:a\nEND\n", "B:b\n"};
    QTest::newRow("non-ASCII names") << "A:Größe\n  x = é\nEND\n" << QStringList{"A:Größe\n  x = é\nEND\n"};
}

void tst_DemoParsers::scriptBlocks()
{
    QFETCH(QString, script);
    QFETCH(QStringList, blocks);
    QCOMPARE(ScriptRunner::splitBlocks(script), blocks);
}

void tst_DemoParsers::rowKinds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parameter");
    // Kinds are passed as int, which QFETCH and QCOMPARE handle directly; a mismatch is therefore
    // reported as two numbers.
    QTest::addColumn<int>("kind");

    QTest::newRow("logical") << "CONTOUR" << "Visibility" << int(DemoRows::Kind::Logical);
    QTest::newRow("radio") << "CONTOUR" << "Colour Scale" << int(DemoRows::Kind::Radio);
    QTest::newRow("two lists") << "CONTOUR" << "Domain" << int(DemoRows::Kind::TwoLists);
    QTest::newRow("variable") << "CONTOUR" << "Variable" << int(DemoRows::Kind::Variable);
    QTest::newRow("colour map") << "CONTOUR" << "Colour Map" << int(DemoRows::Kind::ColourMap);
    QTest::newRow("variable range group") << "ISOSURFACE" << "Colour Variable" << int(DemoRows::Kind::VariableRange);
    QTest::newRow("colour") << "ISOSURFACE" << "Colour" << int(DemoRows::Kind::Colour);
    QTest::newRow("group") << "CONTOUR" << "User Range" << int(DemoRows::Kind::Group);
    QTest::newRow("combo") << "UNIT SYSTEM" << "Preferred Units System" << int(DemoRows::Kind::Combo);
    QTest::newRow("combo over names and values") << "UNIT SYSTEM" << "Length Units"
                                                 << int(DemoRows::Kind::ComboPairs);
    QTest::newRow("picking") << "CONTOUR" << "Locations" << int(DemoRows::Kind::Picking);
    QTest::newRow("objects of a category") << "CONTOUR" << "Overlay Variables" << int(DemoRows::Kind::ObjectList);
    // Text is the fallback. The lookup goes by type and parameter together and respects letter
    // case, so a known name under another type, or "visibility" in lower case, ends here too.
    QTest::newRow("unlisted parameter") << "CONTOUR" << "Min" << int(DemoRows::Kind::Text);
    QTest::newRow("same name, other type") << "SCALAR VARIABLE" << "Visibility" << int(DemoRows::Kind::Text);
    QTest::newRow("names match exactly") << "CONTOUR" << "visibility" << int(DemoRows::Kind::Text);
}

void tst_DemoParsers::rowKinds()
{
    QFETCH(QString, type);
    QFETCH(QString, parameter);
    QFETCH(int, kind);
    const DemoRows::Entry entry = DemoRows::entryFor(type, parameter);
    QCOMPARE(int(entry.kind), kind);
    // The entry carries the name asked for, also when the table has no such parameter and the
    // fallback is returned.
    QCOMPARE(entry.parameter, parameter);
    // Every group's parameters have rows of their own kinds; none is a group.
    for (const QStringList& line : entry.lines) {
        for (const QString& member : line)
            QVERIFY(DemoRows::entryFor(type, member).kind != DemoRows::Kind::Group);
    }
}

void tst_DemoParsers::generateOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("objects");

    const QString needs = QStringLiteral("option \"--generate\" needs a number of objects above 0, not ");
    QTest::newRow("not given") << QStringList() << "" << 0;
    QTest::newRow("objects") << QStringList{"--generate", "100000"} << "" << 100000;
    QTest::newRow("zero") << QStringList{"--generate", "0"} << needs + "\"0\"" << 0;
    QTest::newRow("text") << QStringList{"--generate=lots"} << needs + "\"lots\"" << 0;
    // Each option is valid alone, so this refusal depends on the combination. The object count
    // also has to be 0 afterwards, although 10 by itself would be accepted.
    QTest::newRow("a running engine has its own model")
        << QStringList{"--generate", "10", "--connect", "h:4711"}
        << "option \"--generate\" needs the engine the demo starts, not \"--connect\"" << 0;
}

void tst_DemoParsers::generateOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(int, objects);
    DemoOptions options;
    QString seen;
    QCOMPARE(DemoOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    QCOMPARE(options.generatedObjects, objects);
}

// These tests need no widgets, hence the main function without a GUI. The moc output is included
// below because a class with Q_OBJECT is defined in this source file rather than in a header.
ZEL_TEST_GUILESS_MAIN(tst_DemoParsers)
#include "tst_DemoParsers.moc"
