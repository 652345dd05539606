/*
 * Checks the reading of an update text: an id on the first line, then sections with a header in
 * brackets. A parsed text is either valid, with its sections in the order of the text, or invalid,
 * with an error that names the line and no sections. The sections refer to the text they were read
 * from, so that text has to outlive the parsed object. The steps below the parser are tested on
 * their own too: decoding a STATE line, scanning a line for its marks, and converting UTF-8.
 */
#include "TestMain.h"

#include "engine/KSLUpdateText.h"

#include <QtTest>

#include <random>
#include <type_traits>

// The sections point into the text: a temporary text must not compile.
static_assert(std::is_constructible_v<KSLUpdateText, const QString&>);
// The deleted case is a temporary, such as the result of a function passed straight to the
// constructor.
static_assert(!std::is_constructible_v<KSLUpdateText, QString&&>);
// The trait treats a plain QString as an rvalue, so this must fail just as the line above does.
static_assert(!std::is_constructible_v<KSLUpdateText, QString>);

using Kind = KSLUpdateText::SectionKind;
// Needed for the "kinds" column, whose vector is stored and fetched through Qt's meta type system.
Q_DECLARE_METATYPE(std::vector<KSLUpdateText::SectionKind>)

class tst_KSLUpdateText : public QObject
{
    Q_OBJECT

private slots:
    void readsWellFormedTexts_data();
    void readsWellFormedTexts();
    void rejectsMalformedTexts_data();
    void rejectsMalformedTexts();
    void decodesStateLines();
    void iteratesSectionLines();
    void scanFindsTheMarksAnywhereInALine();
    void decodesLargeTextsAsFromUtf8_data();
    void decodesLargeTextsAsFromUtf8();
};

void tst_KSLUpdateText::readsWellFormedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::addColumn<std::vector<Kind>>("kinds");

    QTest::newRow("id only") << "12" << 12 << std::vector<Kind>{};
    QTest::newRow("id only with line end") << "12\n" << 12 << std::vector<Kind>{};
    // The STATE section opens A:a and then B: inside it, so it takes two END lines to get back to
    // the root. "y=NI;" is a parameter with an empty value, and the last header needs no line end.
    QTest::newRow("every section")
        << "12\n[STATE]\nA:a\nx=SX;1\nB:\ny=NI;\nEND\nEND\n[DEL OBJS]\n/D:d\n[DEL PARAMS]\n/A:a/z\n[RESET]"
        << 12 << std::vector<Kind>{Kind::State, Kind::DelObjs, Kind::DelParams, Kind::Reset};
    // One line end at the very end closes the last line and does not start an empty one.
    QTest::newRow("trailing line end after the last section line") << "3\n[DEL OBJS]\n/D:d\n" << 3
                                                                    << std::vector<Kind>{Kind::DelObjs};
    QTest::newRow("lines before the first header are ignored") << "4\nnoise\n\n[RESET]" << 4
                                                               << std::vector<Kind>{Kind::Reset};
    QTest::newRow("text after the closing bracket is ignored") << "5\n[RESET] since 4" << 5
                                                               << std::vector<Kind>{Kind::Reset};
    // "END=SI;" is a parameter named END, because the "=" is what counts. Read as a closing END it
    // would fail, since no object is open here. A repeated section gives a second entry and is not
    // merged with the first.
    QTest::newRow("section repeated, empty sections") << "6\n[STATE]\n[STATE]\nEND=SI;\n[DEL PARAMS]" << 6
                                                      << std::vector<Kind>{Kind::State, Kind::State, Kind::DelParams};
    // DEL OBJS is more lenient than STATE and DEL PARAMS, where an empty line makes the text
    // malformed.
    QTest::newRow("empty line in DEL OBJS is accepted") << "7\n[DEL OBJS]\n\n/D:d" << 7
                                                        << std::vector<Kind>{Kind::DelObjs};
    // The first "=" ends the name, two flags and a ";" follow, and the rest is the value
    // "a=b:c;[d]" with its marks untouched.
    QTest::newRow("value holding = : ; and [") << "8\n[STATE]\nx=SI;a=b:c;[d]" << 8 << std::vector<Kind>{Kind::State};
    QTest::newRow("negative id") << "-1" << -1 << std::vector<Kind>{};
}

void tst_KSLUpdateText::readsWellFormedTexts()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(std::vector<Kind>, kinds);

    const KSLUpdateText parsed(text);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.errorText()));
    QCOMPARE(parsed.updateId(), id);
    std::vector<Kind> actual;
    for (const auto& section : parsed.sections())
        actual.push_back(section.kind);
    QVERIFY(actual == kinds);
}

void tst_KSLUpdateText::rejectsMalformedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // a part of the error text

    QTest::newRow("empty text") << "" << "line 1: the first line must be the update id";
    QTest::newRow("id not an integer") << "12a\n[RESET]" << "line 1: the first line must be the update id";
    QTest::newRow("header without ]") << "1\n[STATE\nA:a\nEND" << "line 2: a section header must end its name with \"]\": \"[STATE\"";
    QTest::newRow("unknown section") << "1\n[CHANGES]" << "line 2: unknown section: \"[CHANGES]\"";
    // The ":" comes at index 1 and the "=" at index 3, so the line is refused. A ":" after the
    // first "=" belongs to the value and is fine.
    QTest::newRow("colon before equals") << "1\n[STATE]\na:b=SX;1" << "line 3: a \":\" stands before the \"=\"";
    QTest::newRow("neither object nor parameter") << "1\n[STATE]\nA:a\nEN\nEND" << "line 4: a STATE line must be";
    QTest::newRow("empty line in STATE") << "1\n[STATE]\nA:a\n\nEND" << "line 4: empty line in a section";
    QTest::newRow("two trailing line ends") << "1\n[STATE]\nx=SX;1\n\n" << "line 4: empty line in a section";
    // After "=" come two characters, one too few for two flags and the ";", so this gets the same
    // message as a single flag. "SX1" below is long enough and gets the message about the ";".
    QTest::newRow("parameter ends after its flags") << "1\n[STATE]\nx=SX" << "line 3: a parameter line must have two flags";
    QTest::newRow("parameter with one flag") << "1\n[STATE]\nx=S" << "line 3: a parameter line must have two flags";
    QTest::newRow("no ; after the flags") << "1\n[STATE]\nx=SX1" << "line 3: the two flags of a parameter line must be followed by \";\"";
    QTest::newRow("bad first flag") << "1\n[STATE]\nx=QX;1" << "line 3: the first flag of a parameter line must be S or N";
    QTest::newRow("bad second flag") << "1\n[STATE]\nx=SQ;1" << "line 3: the second flag of a parameter line must be X or I";
    QTest::newRow("END with only the root open") << "1\n[STATE]\nA:a\nEND\nEND" << "line 5: END without an open object";
    QTest::newRow("object left open at the end") << "1\n[STATE]\nA:a\nx=SX;1" << "line 4: objects are left open";
    QTest::newRow("object left open before the next header") << "1\n[STATE]\nA:a\n[RESET]" << "line 3: objects are left open";
    QTest::newRow("DEL PARAMS without slash") << "1\n[DEL PARAMS]\n/A:a/x\nx" << "line 4: a DEL PARAMS line must be";
    QTest::newRow("empty line in DEL PARAMS") << "1\n[DEL PARAMS]\n\n/A:a/x" << "line 3: a DEL PARAMS line must be";
    QTest::newRow("RESET with a line") << "1\n[RESET]\n/A:a" << "line 3: a RESET section has no lines";
    // A NUL could end the text early wherever it goes on as a C string.
    QTest::newRow("NUL in a value") << QStringLiteral("1\n[STATE]\nx=SX;1") + QChar(0) + "2"
                                    << "line 3: the line holds a NUL character: \"x=SX;1\\02\"";
    // The check covers the lists of deleted paths as well as STATE, and finds a NUL that is the
    // last character of the text.
    QTest::newRow("NUL in a path to delete") << QStringLiteral("1\n[DEL OBJS]\n/A:a") + QChar(0)
                                             << "line 3: the line holds a NUL character";
}

void tst_KSLUpdateText::rejectsMalformedTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const KSLUpdateText parsed(text);
    QVERIFY(!parsed.isValid());
    // Good lines before the bad one do not count: a malformed text gives no partial result that
    // could be applied.
    QVERIFY(parsed.sections().empty());
    QVERIFY2(parsed.errorText().startsWith("Malformed update text, "), qPrintable(parsed.errorText()));
    QVERIFY2(parsed.errorText().contains(expected), qPrintable(parsed.errorText()));
}

void tst_KSLUpdateText::decodesStateLines()
{
    // One object is used for three lines in a row, so a decode must not leave anything behind from
    // the line before.
    KSLUpdateText::StateLine line;
    QVERIFY(KSLUpdateText::decodeStateLine(u"UNIT SYSTEM:", line));
    QVERIFY(line.kind == KSLUpdateText::StateLine::Kind::Object);
    QCOMPARE(line.first.toString(), QStringLiteral("UNIT SYSTEM"));
    QVERIFY(line.second.isEmpty());

    // Blanks around the name are kept: the name is " name ". The flags NI give the status {2, 1},
    // and SX further down gives {1, 2}.
    QVERIFY(KSLUpdateText::decodeStateLine(u" name =NI;v=1", line));
    QVERIFY(line.kind == KSLUpdateText::StateLine::Kind::Parameter);
    QCOMPARE(line.first.toString(), QStringLiteral(" name "));
    QCOMPARE(line.second.toString(), QStringLiteral("v=1"));
    QVERIFY(line.status == (KSLQueryInterface::ParamStatus{2, 1}));

    QVERIFY(KSLUpdateText::decodeStateLine(u"x=SX;", line));
    QVERIFY(line.status == (KSLQueryInterface::ParamStatus{1, 2}));
    // The value "v=1" of the line before has to be gone, as "x=SX;" has an empty one.
    QVERIFY(line.second.isEmpty());
}

void tst_KSLUpdateText::iteratesSectionLines()
{
    // A named variable, because the views handed out by forEachLine point into it.
    const QString text = "1\n[DEL OBJS]\n/A:a\n\n/B:b\n[DEL PARAMS]\n/C:c/x\n";
    const KSLUpdateText parsed(text);
    QVERIFY(parsed.isValid());
    QCOMPARE(int(parsed.sections().size()), 2);
    QStringList lines;
    for (const auto& section : parsed.sections())
        parsed.forEachLine(section, [&lines](QStringView line) { lines << line.toString(); });
    // Headers are not passed on, while the empty line within DEL OBJS is. The line end at the end
    // of the text adds no further line.
    QCOMPARE(lines, (QStringList{"/A:a", "", "/B:b", "/C:c/x"}));
}

// The line end, the first "=" and ":" and any NUL, at every place in lines
// longer and shorter than the stretches the scan takes at once.
void tst_KSLUpdateText::scanFindsTheMarksAnywhereInALine()
{
    // The fixed seed makes the rounds repeatable, so a failing text comes up again on the next
    // run.
    std::mt19937 random(7);
    // Both bytes of U+3D3D equal the code of "=", so a scan comparing bytes instead of whole
    // 16-bit characters would report a false "=".
    const QString alphabet = QStringLiteral("ab =:\n") + QChar(0) + QChar(0xe9) + QChar(0x3d3d);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int size = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < size; ++i) {
            // About five characters in six are a plain "x", which leaves long stretches without a
            // mark between the interesting ones.
            const bool plain = std::uniform_int_distribution<int>(0, 5)(random) > 0;
            text += plain ? QLatin1Char('x') : alphabet[std::uniform_int_distribution<int>(0, alphabet.size() - 1)(random)];
        }
        // begin may equal size, which gives an empty line at the end of the text.
        const int begin = size == 0 ? 0 : std::uniform_int_distribution<int>(0, size)(random);
        const KSLUpdateText::LineMarks marks = KSLUpdateText::scanLine(text.constData(), begin, size);
        int end = text.indexOf(QLatin1Char('\n'), begin);
        if (end < 0)
            end = size;
        const QStringView line = QStringView(text).mid(begin, end - begin);
        // end counts from the start of the text, but equals and colon count from begin, with -1
        // for none. For "xx=x" and begin 1, end is 4 and equals is 1.
        QCOMPARE(marks.end, end);
        QCOMPARE(marks.equals, int(line.indexOf(QLatin1Char('='))));
        QCOMPARE(marks.colon, int(line.indexOf(QLatin1Char(':'))));
        // A NUL after the line end belongs to a later line and must not be reported here.
        QCOMPARE(marks.nul, line.contains(QChar(0)));
    }
}

void tst_KSLUpdateText::decodesLargeTextsAsFromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");

    // The block has 15 bytes, so this makes about 1.5 million bytes of pure ASCII.
    const QByteArray large = QByteArray("1\n[STATE]\n") + QByteArray("A:a\nx=SX;1\nEND\n").repeated(100000);
    QTest::newRow("small") << QByteArray("1\n[STATE]\nA:\xc3\xa9\nEND");
    QTest::newRow("large ASCII") << large;
    // The "x" after the NUL shows whether decoding goes on past it.
    QTest::newRow("large with a NUL") << large + QByteArray(1, '\0') + "x";
    // The text ends with a complete two-byte character and then the first two bytes of a
    // three-byte one. The cut sequence must come out just as QString::fromUtf8 renders it.
    QTest::newRow("large, not ASCII at the end") << large + "\xc3\xa9\xe2\x82";
}

void tst_KSLUpdateText::decodesLargeTextsAsFromUtf8()
{
    QFETCH(QByteArray, utf8);
    const QString decoded = KSLUpdateText::fromUtf8(utf8.constData(), utf8.size());
    const QString expected = QString::fromUtf8(utf8.constData(), utf8.size()); // a NUL does not end it
    // Comparing the sizes first gives a short message with both numbers if the text was cut or
    // grew.
    QCOMPARE(decoded.size(), expected.size());
    QVERIFY(decoded == expected);
}

ZEL_TEST_GUILESS_MAIN(tst_KSLUpdateText)
#include "tst_KSLUpdateText.moc"
