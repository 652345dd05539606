/*
 * Checks the splitting, trimming, title-casing and escaping of texts, and the KSL values and lists
 * that accept or refuse a text. Most checks are pairs of a data function and a test function: the
 * table holds the texts, the test converts them to std::string, calls the library and converts the
 * result back for a readable failure. Two checks go beyond tables: one walks through Unicode code
 * points, the other escapes random byte strings and decodes them with a small reader written here.
 * They keep no state between tests, so the order of running does not matter.
 */
#include "TestMain.h"

#include <zel/Error.h>
#include <zel/KSLValue.h>
#include <zel/StringUtilities.h>

#include <QRandomGenerator>
#include <QtTest>

#include <iterator>

class tst_StringUtilities : public QObject
{
    Q_OBJECT

private slots:
    void splitString_data();
    void splitString();
    void stringToVector_data();
    void stringToVector();
    void splitValue_data();
    void splitValue();
    void stringToVectorUntrimmed_data();
    void stringToVectorUntrimmed();
    void nameTexts_data();
    void nameTexts();
    void controlCharactersAreThoseOfUnicode();
    void kslValueAndListItem_data();
    void kslValueAndListItem();
    void kslListKeepsItsItems();
    void quotedKSLValue_data();
    void quotedKSLValue();
    void quoted_data();
    void quoted();
    void quotedReadsBack();
};

void tst_StringUtilities::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Only the first comma splits; later ones stay in the second part, which is neither trimmed
    // nor cut at the newline.
    QTest::newRow("at the first comma") << "Parse KSL,A:a\n x = 1,2" << "Parse KSL" << "A:a\n x = 1,2";
    // Without a comma the second part is empty, just as with a trailing one: "x" and "x," give the
    // same pair, and a caller cannot tell them apart.
    QTest::newRow("no comma") << "New Session" << "New Session" << "";
    QTest::newRow("leading comma") << ",x" << "" << "x";
    QTest::newRow("trailing comma") << "x," << "x" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_StringUtilities::splitString()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const auto parts = zel::StringUtilities::splitString(text.toStdString());
    QCOMPARE(QString::fromStdString(parts.first), first);
    QCOMPARE(QString::fromStdString(parts.second), second);
}

void tst_StringUtilities::stringToVector_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("parts trimmed") << " /A:a/N ,  /B:b/M" << QStringList{"/A:a/N", "/B:b/M"};
    QTest::newRow("one part") << "/A:a/N" << QStringList{"/A:a/N"};
    // Three commas make four parts, the last one empty, so positions in the list are kept.
    QTest::newRow("empty parts kept") << "a,,b," << QStringList{"a", "", "b", ""};
    QTest::newRow("empty text") << "" << QStringList{};
    // Blanks alone count as no part at all here, while splitValue returns them as one piece.
    QTest::newRow("blanks only") << "  " << QStringList{};
}

void tst_StringUtilities::stringToVector()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QStringList got;
    for (const std::string& part : zel::StringUtilities::stringToVector(text.toStdString()))
        got << QString::fromStdString(part);
    QCOMPARE(got, parts);
}

void tst_StringUtilities::splitValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    // Unlike stringToVector, this split leaves the blanks around a piece in place.
    QTest::newRow("pieces as they are") << " a , b" << QStringList{" a ", " b"};
    QTest::newRow("two commas, three pieces") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("empty at both ends") << ",a," << QStringList{"", "a", ""};
    QTest::newRow("only a comma") << "," << QStringList{"", ""};
    QTest::newRow("one piece") << "1 [m]" << QStringList{"1 [m]"};
    QTest::newRow("blanks only") << "  " << QStringList{"  "};
    // An empty text has no pieces, although a single comma has two empty ones.
    QTest::newRow("empty text") << "" << QStringList{};
}

void tst_StringUtilities::splitValue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (const std::string& piece : zel::StringUtilities::splitValue(text.toStdString(), ','))
        got << QString::fromStdString(piece);
    QCOMPARE(got, pieces);
}

void tst_StringUtilities::stringToVectorUntrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    // The separator ends a piece here instead of standing between two: "a\nb\n" gives two pieces,
    // where splitValue would give three for "a,b,".
    QTest::newRow("no piece after a final newline") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("open last piece") << "a\nb" << QStringList{"a", "b"};
    // Only the newline separates, so a line ended by "\r\n" keeps its "\r" as the last character.
    QTest::newRow("blanks and carriage returns kept") << " a\r\n b " << QStringList{" a\r", " b "};
    // One newline ends one empty line and two end two; nothing is added for the empty rest behind
    // the last.
    QTest::newRow("only a newline") << "\n" << QStringList{""};
    QTest::newRow("two newlines") << "\n\n" << QStringList{"", ""};
    QTest::newRow("empty text") << "" << QStringList{};
}

void tst_StringUtilities::stringToVectorUntrimmed()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (const std::string& piece : zel::StringUtilities::stringToVectorUntrimmed(text.toStdString(), '\n'))
        got << QString::fromStdString(piece);
    QCOMPARE(got, pieces);
}

// The texts that make object names: trimmed candidates and title-cased types.
void tst_StringUtilities::nameTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trim keeps inner blanks") << "removeWhitespace" << " Copy 2 of  x \t" << "Copy 2 of  x";
    QTest::newRow("trim of blanks only") << "removeWhitespace" << " \n " << "";
    QTest::newRow("trim of a trailing blank") << "removeWhitespace" << "Unnamed 2 " << "Unnamed 2";
    QTest::newRow("title case of words") << "toTitleCaseWithPunct" << "CLIP PLANE" << "Clip Plane";
    QTest::newRow("title case after punctuation") << "toTitleCaseWithPunct" << "USER-DEFINED (NEW)_FIELD"
                                                  << "User-Defined (New)_Field";
    // A digit counts as part of a word: in "2D" the word has already begun, so D becomes small,
    // while the x of "x3" begins one and becomes large.
    QTest::newRow("title case: digits join the word") << "toTitleCaseWithPunct" << "2D PLOT x3" << "2d Plot X3";
    // Letters outside ASCII are left alone but still belong to the word: after the unchanged É the
    // C becomes small, and the b after ü is not raised.
    QTest::newRow("title case leaves non-ASCII letters") << "toTitleCaseWithPunct" << "ÉCOLE über" << "École über";
    QTest::newRow("title case of nothing") << "toTitleCaseWithPunct" << "" << "";
}

void tst_StringUtilities::nameTexts()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string input = text.toStdString();
    // The row names its function as text; whatever is not "removeWhitespace" is run through the
    // title-casing.
    const std::string result = function == QLatin1String("removeWhitespace")
                                   ? zel::StringUtilities::removeWhitespace(input)
                                   : zel::StringUtilities::toTitleCaseWithPunct(input);
    QCOMPARE(QString::fromStdString(result), expected);
}

// Code points against Qt's character categories: the C0 and C1 controls and
// the line and paragraph separators, inside a text. Every one of the basic
// plane; above it (four bytes, none a control) one in 97.
void tst_StringUtilities::controlCharactersAreThoseOfUnicode()
{
    QStringList wrong;
    // The step depends on the current value: 0xffff still moves by 1 to 0x10000, and from there
    // the loop moves by 97. The last step passes 0x10ffff by less than 97, far from overflowing
    // char32_t.
    for (char32_t codePoint = 0; codePoint <= 0x10ffff; codePoint += codePoint < 0x10000 ? 1 : 97) {
        // These are the surrogates, which have no valid UTF-8 form, so no proper text could be
        // built from them.
        if (codePoint >= 0xd800 && codePoint <= 0xdfff)
            continue; // no character of its own
        // Qt puts U+2028 and U+2029 into separator categories of their own, not into
        // Other_Control, so they are named separately.
        const bool control = QChar::category(codePoint) == QChar::Other_Control || codePoint == 0x2028
                             || codePoint == 0x2029;
        // The leading "a" makes 1 the expected byte offset for a control character of any encoded
        // length; the "b" behind shows that the search copes with text that goes on.
        const std::string text = "a" + QString::fromUcs4(&codePoint, 1).toStdString() + "b";
        const std::size_t found = zel::StringUtilities::findControlCharacter(text);
        // Mismatches are collected rather than compared one by one, so a failing run names up to
        // 20 code points instead of stopping at the first.
        if (found != (control ? 1 : std::string::npos))
            wrong << QString::number(uint(codePoint), 16);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char(' '))));
    // The length 4 keeps the null inside the string; built from the bare literal, it would end
    // after "ab" and hold no control character.
    QCOMPARE(zel::StringUtilities::findControlCharacter(std::string("ab\0c", 4)), std::size_t(2));
    QCOMPARE(zel::StringUtilities::findControlCharacter(""), std::string::npos);
}

void tst_StringUtilities::kslValueAndListItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator"); // '\0': a value of no list; ',': an item of a list
    // A text that is not empty is searched for within the refusal, so a row may give the whole
    // message or just its telling part.
    QTest::addColumn<QString>("error"); // empty: accepted

    QTest::newRow("a name") << "Wall Surface" << '\0' << "";
    QTest::newRow("non-ASCII and a no-break space") << "Größe\u00a0…|x" << '\0' << "";
    QTest::newRow("a comma outside a list") << "a, b" << '\0' << "";
    QTest::newRow("line feed") << "W\nEND" << '\0'
                               << "The object name \"W\\nEND\" holds the control character U+000A (line "
                                  "feed), which a KSL command cannot carry.";
    // The first control character is the one named: the carriage return here, although a line feed
    // follows it. The quoted text shows both as escapes.
    QTest::newRow("carriage return and line feed")
        << "W\r\nEND" << '\0' << "\"W\\r\\nEND\" holds the control character U+000D (carriage return)";
    QTest::newRow("tab") << "a\tb" << '\0' << "\"a\\tb\" holds the control character U+0009 (tab)";
    // Given with its length, as the text would otherwise end at the null and be accepted as "a".
    QTest::newRow("null") << QString::fromLatin1("a\0b", 3) << '\0'
                          << "\"a\\u0000b\" holds the control character U+0000 (null)";
    QTest::newRow("start of heading") << "\x01x" << '\0'
                                      << "\"\\u0001x\" holds the control character U+0001 (control character)";
    QTest::newRow("delete") << "x\x7f" << '\0' << "\"x\\u007F\" holds the control character U+007F (delete)";
    QTest::newRow("next line") << "x\u0085y" << '\0'
                               << "\"x\\u0085y\" holds the control character U+0085 (next line)";
    QTest::newRow("line separator") << "W\u2028END" << '\0'
                                    << "\"W\\u2028END\" holds the control character U+2028 (line separator)";
    QTest::newRow("paragraph separator")
        << "W\u2029" << '\0' << "\"W\\u2029\" holds the control character U+2029 (paragraph separator)";
    QTest::newRow("the list's separator")
        << "/POINT:odd,Comma" << ','
        << "The object name \"/POINT:odd,Comma\" holds \",\", which separates the items of its list in a "
           "KSL command: it would be read as more than one.";
    QTest::newRow("the list's separator and a blank") << "/POINT:a, b" << ',' << "holds \",\", which separates";
    // The comma stands before the tab, yet the tab is reported: control characters are looked for
    // in the whole text before the separator is.
    QTest::newRow("a control character is told first") << "a,\tb" << ',' << "U+0009 (tab)";
    // A semicolon is an ordinary character for this list, whose items are separated by commas.
    QTest::newRow("another list's separator") << "/POINT:a;b" << ',' << "";
}

void tst_StringUtilities::quotedKSLValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("quote"); // the quote the value is written between
    QTest::addColumn<QString>("refusal"); // empty: carried

    // The message shows the value in escaped form, so its inner quotes appear with a backslash,
    // while the offending quote itself is named bare.
    QTest::newRow("a quote inside quotes")
        << "Say \"hi\"" << '"'
        << "The argument \"Say \\\"hi\\\"\" holds the quote \", which ends the quoted value in a KSL command: "
           "the rest would be read as more of the command.";
    QTest::newRow("a lone quote at the end") << "a\"" << '"' << "holds the quote \"";
    QTest::newRow("no quote") << "Say hi, twice" << '"' << "";
    // The row's '\0' selects the unquoted form, in which a quote cannot end anything early and is
    // therefore accepted.
    QTest::newRow("a value written bare keeps its quotes") << "\"a\", 2" << '\0' << "";
    QTest::newRow("another quote") << "it's" << '"' << "";
    // Both rules are broken here, and the quote even comes first; the control character still
    // decides the message.
    QTest::newRow("a control character is told first") << "\"\n" << '"' << "U+000A (line feed)";
}

// The same rule for the writers and the places where values are chosen: a
// value written between quotes cannot hold that quote.
void tst_StringUtilities::quotedKSLValue()
{
    QFETCH(QString, text);
    QFETCH(char, quote);
    QFETCH(QString, refusal);
    const auto made = quote == '"' ? zel::KSLValue::makeQuoted(text.toStdString(), "argument")
                                   : zel::KSLValue::make(text.toStdString(), "argument");
    const QString told = QString::fromStdString(made.refusal());
    if (refusal.isEmpty()) {
        // Compared before the value is looked at, so that an unexpected refusal shows its text in
        // the failure.
        QCOMPARE(told, QString());
        QVERIFY(made);
        QCOMPARE(QString::fromStdString(made->text()), text);
    } else {
        QVERIFY(!made);
        QVERIFY2(told.contains(refusal), qPrintable(told));
    }
}

// A value is made whole or refused with a text that says why; an item of a
// list is refused for the list's separator too. Nothing is thrown.
void tst_StringUtilities::kslValueAndListItem()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(QString, error);
    const std::string utf8 = text.toStdString();
    std::string refusal;
    if (separator == '\0') {
        const auto value = zel::KSLValue::make(utf8, "object name");
        // Value and refusal exclude each other: a value exists exactly when the refusal is empty,
        // so callers may test either one.
        QCOMPARE(bool(value), value.refusal().empty());
        if (value)
            QCOMPARE(value->text(), utf8);
        refusal = value.refusal();
    } else {
        // A good item stands first, so a bad second one must refuse the list as a whole rather
        // than shorten it.
        const auto list = zel::KSLList::make({"first", utf8}, "object name");
        QCOMPARE(bool(list), list.refusal().empty());
        if (list)
            QCOMPARE(list->items(), (std::vector<std::string>{"first", utf8}));
        refusal = list.refusal();
        // The check of a single item gives the same text as the list would, empty when accepted,
        // so an item can be judged before a list is made.
        QCOMPARE(zel::KSLList::itemRefusal(utf8, "object name"), refusal);
    }
    if (error.isEmpty())
        QCOMPARE(QString::fromStdString(refusal), QString());
    else
        QVERIFY2(QString::fromStdString(refusal).contains(error), qPrintable(QString::fromStdString(refusal)));
}

// A list is joined by its writer only: ", " in a parameter's value, "," in an
// action's list; the empty list writes nothing.
void tst_StringUtilities::kslListKeepsItsItems()
{
    // The last item is empty and is still kept, which is why both joined texts below end in their
    // separator.
    const auto list = zel::KSLList::make({"/A:a", "Größe x", ""}, "item");
    QVERIFY(list);
    QCOMPARE(list->text(), std::string("/A:a, Größe x, "));
    QCOMPARE(list->compactText(), std::string("/A:a,Größe x,"));
    QCOMPARE(zel::KSLList().text(), std::string());
    QVERIFY(zel::KSLList().empty());
    const auto one = zel::KSLList::make({"u, v"}, "item of Overlay Variables");
    QVERIFY(!one);
    // The description passed to make becomes the subject of the sentence, followed by the item as
    // quoted text.
    QCOMPARE(one.refusal(), std::string("The item of Overlay Variables \"u, v\" holds \",\", which separates the items "
                                        "of its list in a KSL command: it would be read as more than one."));
}

void tst_StringUtilities::quoted_data()
{
    // Bytes rather than QString, because some rows hold sequences that are not UTF-8 and would be
    // changed by a conversion.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("blanks and non-ASCII as they are") << QByteArray("/opt/Größe x/engine")
                                                      << QByteArray("\"/opt/Größe x/engine\"");
    QTest::newRow("empty") << QByteArray("") << QByteArray("\"\"");
    // The input holds a backslash and the letter n, not a newline. Doubling the backslash keeps it
    // apart from the \n that the next row shows for a real line feed.
    QTest::newRow("quotes and backslashes") << QByteArray("a \"b\" \\n") << QByteArray("\"a \\\"b\\\" \\\\n\"");
    QTest::newRow("line feed, carriage return, tab") << QByteArray("a\nb\r\tc") << QByteArray("\"a\\nb\\r\\tc\"");
    // Escaping the one ESC byte is enough to turn the sequence into plain text; "[2J" is printable
    // and stays.
    QTest::newRow("a terminal's escape sequence") << QByteArray("a\x1b[2Jb") << QByteArray("\"a\\u001B[2Jb\"");
    QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << QByteArray("\"a\\u0000b\\u007F\"");
    // The literal is split after \x9b because a hexadecimal escape takes in all hex digits that
    // follow, and b is one. The bytes C2 9B are U+009B, and E2 80 A8 are U+2028.
    QTest::newRow("C1 control and line separator") << QByteArray("a\xc2\x9b" "b\xe2\x80\xa8")
                                                   << QByteArray("\"a\\u009Bb\\u2028\"");
    // FF never begins a character; C3 lacks its second byte, so it alone is escaped and the "("
    // survives; ED A0 80 would be a surrogate; F0 9F 98 stops one byte short. Each bad byte gets
    // its own \x escape.
    QTest::newRow("bytes that are not UTF-8") << QByteArray("a\xff\xc3(\xed\xa0\x80\xf0\x9f\x98")
                                              << QByteArray("\"a\\xFF\\xC3(\\xED\\xA0\\x80\\xF0\\x9F\\x98\"");
    // C0 AF is a two-byte spelling of "/", which UTF-8 forbids, so it is shown as bytes and not
    // decoded to a slash.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << QByteArray("\"\\xC0\\xAF\"");
    QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\"\xf0\x9f\x98\x80\"");
}

void tst_StringUtilities::quoted()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(zel::StringUtilities::quoted(text.toStdString())), shown);
}

namespace {

// The text a quoted() text shows; false when it is not one.
bool readBack(const QByteArray& shown, QByteArray* text)
{
    // The size is tested as well because a lone quote both starts and ends with one.
    if (shown.size() < 2 || !shown.startsWith('"') || !shown.endsWith('"'))
        return false;
    text->clear();
    for (int i = 1; i < shown.size() - 1; ++i) {
        const char c = shown.at(i);
        // Inside the outer quotes a bare quote would end the text early, so it must have come with
        // a backslash.
        if (c == '"')
            return false;
        if (c != '\\') {
            *text += c;
            continue;
        }
        // The index size() - 1 is the closing quote. A backslash right before it would consume
        // that quote, so the text is not complete.
        if (++i >= shown.size() - 1)
            return false;
        const char kind = shown.at(i);
        // Zero digits stands for the one-letter escapes, which are handled just below.
        const int digits = kind == 'u' ? 4 : kind == 'x' ? 2 : 0;
        if (digits == 0) {
            // The two arrays correspond by position: t is at index 2 of the first, and index 2 of
            // the second is the tab. A letter not listed is no known escape.
            const QByteArray plain("nrt\"\\"), meant("\n\r\t\"\\");
            if (!plain.contains(kind))
                return false;
            *text += meant.at(plain.indexOf(kind));
            continue;
        }
        bool ok = false;
        const uint value = shown.mid(i + 1, digits).toUInt(&ok, 16);
        if (!ok || i + digits >= shown.size() - 1)
            return false;
        // Moves to the last digit; the loop's own increment then steps past it.
        i += digits;
        if (kind == 'x')
            *text += char(value);
        else
            *text += QString(QChar(ushort(value))).toUtf8(); // the escaped controls are of the basic plane
    }
    return true;
}

} // namespace

// Different texts are shown differently, and no control character is shown
// raw: every shown text reads back as its text, for random texts of the
// pieces that matter (escapes' letters, controls, quotes, backslashes, bytes
// that are UTF-8 alone, together or not at all).
void tst_StringUtilities::quotedReadsBack()
{
    // Chosen to combine: "\xc3" followed by "\x80" forms a valid character though neither is one
    // alone, and a backslash followed by "u" or "x" looks like an escape already. The null is
    // built by count, since a literal would give an empty array.
    const QByteArray pieces[] = {"a", "n", "u", "x", "0", "F", "\\", "\"", "\n", "\r", "\t", "\x1b",
                                 QByteArray(1, '\0'), "\xc2\x85", "\xe2\x80\xa8", "\xc3\xa9", "\xff", "\xc3",
                                 "\x80", "\xed\xa0\x80", "\xf0\x9f\x98\x80", "\xe2\x80"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(1414);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        // The bound is exclusive: a text has 0 to 9 pieces, so the empty text occurs too. The
        // count is drawn once, before the loop runs.
        for (int count = random.bounded(10); count > 0; --count)
            text += pieces[random.bounded(int(std::size(pieces)))];
        const std::string shown = zel::StringUtilities::quoted(text.toStdString());
        QByteArray back;
        // The failing text is printed in hex, as its bytes may be controls or broken UTF-8.
        QVERIFY2(readBack(QByteArray::fromStdString(shown), &back) && back == text,
                 qPrintable(QString::fromLatin1(text.toHex(' ')) + " shown as " + QString::fromStdString(shown)));
        QCOMPARE(zel::StringUtilities::findControlCharacter(shown), std::string::npos);
        // Decoding replaces invalid bytes, so the text survives the way to QString and back only
        // if quoted() produced valid UTF-8, even from input that was not.
        QVERIFY(QString::fromUtf8(shown.data(), int(shown.size())).toUtf8() == QByteArray::fromStdString(shown));
    }
}

ZEL_TEST_APPLESS_MAIN(tst_StringUtilities)
#include "tst_StringUtilities.moc"
