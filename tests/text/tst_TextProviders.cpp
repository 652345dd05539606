/*
 * Runs QtTest cases against two text providers: one indexes a file on disk, the other holds text
 * that is added to it in pieces. The file cases write a temporary file, call update() to index it,
 * then compare lines, ranges, searches and chunk positions with the known content or with a second
 * provider that reads the same bytes fresh. Changes on disk enter the index through update(), so
 * the order of write, update and query matters. The index groups lines in chunks of eight, which
 * is behind many of the line numbers used. Lines and columns count from 0, and a last line of -1
 * asks for text to the end.
 */
#include "SpecialPaths.h"
#include "TestMain.h"
#include "WordLines.h"

#include <zel/FileTextProvider.h>
#include <zel/StreamTextProvider.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <exception>
#include <memory>
#include <random>
#include <vector>

namespace {

// The explicit length carries NUL bytes over. Built from the pointer alone, the string would end
// at the first NUL and "a\0b" would become "a".
std::string bytes(const QByteArray& text)
{
    return std::string(text.constData(), std::size_t(text.size()));
}

// Takes the length from the string for the same reason as bytes(). The size is narrowed to int, so
// a text must stay below 2 GiB; the largest one here is about 20 MB.
QByteArray fromBytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

// The text of every line, one getText call each.
QList<QByteArray> allLines(const TextProvider& provider)
{
    // Lines of the file provider come back with their newline, those of the stream provider
    // without it, so the expected lists for the two differ.
    QList<QByteArray> lines;
    for (TextProvider::Line line = 0; line < provider.getLineCount(); ++line)
        lines << fromBytes(provider.getText(line, line));
    return lines;
}

QList<qint64> chunkStarts(const FileTextProvider& provider)
{
    // The list includes a chunk that has no line yet: after exactly eight ended lines there is a
    // second entry, equal to the file's size.
    QList<qint64> starts;
    for (std::int64_t chunk = 0; chunk < provider.chunkCount(); ++chunk)
        starts << provider.getChunkStartPos(chunk);
    return starts;
}

// A text file in a temporary directory that tests write, grow, shrink and remove.
class TextFile
{
public:
    // Each object has a directory of its own, so several files named text.log can exist side by
    // side in one test.
    TextFile() : m_path(m_dir.filePath(QStringLiteral("text.log"))) {}

    std::string path() const { return m_path.toStdString(); }
    // The file is closed when the function returns, which flushes the buffered bytes, so a
    // provider can see them at once. A failed QVERIFY or QCOMPARE in these helpers marks the test
    // as failed but returns from the helper alone; the calling test goes on.
    void write(const QByteArray& text, QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate)
    {
        QFile file(m_path);
        QVERIFY(file.open(mode));
        QCOMPARE(file.write(text), qint64(text.size()));
    }
    // Append mode keeps the bytes already there and creates the file if it is missing. Tests that
    // grow a file from nothing rely on the latter.
    void append(const QByteArray& text) { write(text, QIODevice::WriteOnly | QIODevice::Append); }
    // Writes over the file from the offset on, without truncating it first.
    void overwrite(const QByteArray& text, qint64 offset = 0)
    {
        // Bytes behind the written range stay. Writing "xy" at offset 1 over "abcde" leaves
        // "axyde", so a text shorter than the old one does not shorten the file.
        QFile file(m_path);
        // ReadWrite is needed here because WriteOnly by itself makes Qt truncate the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(offset));
        QCOMPARE(file.write(text), qint64(text.size()));
    }
    void remove() { QVERIFY(QFile::remove(m_path)); }

private:
    // Must be declared before m_path, whose initializer asks it for the file's path. Its
    // destructor deletes the directory with the file in it, so a provider must not be expected to
    // read the file after this object is gone.
    QTemporaryDir m_dir;
    QString m_path;
};

QByteArray numberedLines(int count, int from = 0)
{
    QByteArray text;
    for (int i = from; i < from + count; ++i)
        text += "line " + QByteArray::number(i) + QByteArray(i % 5, '.') + '\n';
    return text;
}

// Works on a copy and keeps the size, so a change made with it can't be noticed from the file's
// length. An ASCII letter changes case ('n' becomes 'N'), while a newline becomes '*', which joins
// two lines. The index must lie inside the text.
QByteArray withByteFlipped(QByteArray text, int at)
{
    text[at] = char(text[at] ^ 0x20);
    return text;
}

} // namespace

// QtTest runs the private slots as tests and calls a slot once for each row that the slot of the
// same name with the suffix _data has added. A failed check ends the current row, and the locals,
// temporary files among them, are cleaned up on the way out.
class tst_TextProviders : public QObject
{
    Q_OBJECT

private slots:
    void fileCounting_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<qint64>>("chunks");

        using Lines = QList<QByteArray>;
        // An empty file has no line and no chunk, not one empty line at position 0.
        QTest::newRow("empty file") << QByteArray() << Lines{} << QList<qint64>{};
        QTest::newRow("two ended lines") << QByteArray("a\nb\n") << Lines{"a\n", "b\n"} << QList<qint64>{0};
        QTest::newRow("last line open") << QByteArray("a\nb") << Lines{"a\n", "b"} << QList<qint64>{0};
        QTest::newRow("empty lines") << QByteArray("\n\n") << Lines{"\n", "\n"} << QList<qint64>{0};
        QTest::newRow("carriage returns stay") << QByteArray("a\r\nb\r\n") << Lines{"a\r\n", "b\r\n"}
                                               << QList<qint64>{0};
        // The lengths are given explicitly because a literal without one would be cut at its first
        // NUL.
        QTest::newRow("NUL bytes are ordinary bytes")
            << QByteArray("a\0b\n\0\nc", 7) << Lines{QByteArray("a\0b\n", 4), QByteArray("\0\n", 2), "c"}
            << QList<qint64>{0};
        Lines eight;
        for (int i = 0; i < 8; ++i)
            eight << QByteArray::number(i) + '\n';
        // Eight lines of two bytes fill chunk 0, and the end of the eighth line already records
        // where the next chunk starts: 8 * 2 = 16, which is also the file's size.
        QTest::newRow("eight lines: the second entry points at the end") << eight.join() << eight
                                                                        << QList<qint64>{0, 16};
        // The chunk list is the same as in the row before. The ninth line starts at byte 16, where
        // the entry already points, so it adds no entry of its own.
        QTest::newRow("a ninth line opens chunk 1") << eight.join() + "8" << eight + Lines{"8"}
                                                    << QList<qint64>{0, 16};
    }

    void fileCounting()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QByteArray>, lines);
        TextFile file;
        file.write(content);
        FileTextProvider provider(file.path());
        QCOMPARE(provider.getLineCount(), 0); // nothing is read before the first update
        // The first update reports a change unless the file is empty, and the second finds nothing
        // new. A viewer that redraws on true depends on both.
        QCOMPARE(provider.update(), !content.isEmpty());
        QCOMPARE(provider.update(), false);
        QCOMPARE(provider.getLineCount(), TextProvider::Line(lines.size()));
        QCOMPARE(allLines(provider), lines);
        QTEST(chunkStarts(provider), "chunks");
        QCOMPARE(fromBytes(provider.getText(0, -1)), content);
        // The length counts the line's newline, and a carriage return too: "a\r\n" has length 3.
        // The stream provider leaves the newline out of its length.
        for (int line = 0; line < lines.size(); ++line)
            QCOMPARE(provider.getLineLength(line), std::int64_t(lines[line].size()));
    }

    // Growth in every possible two pieces, and byte by byte, gives what one read gives.
    void fileGrowthSplitsNothing()
    {
        // Nineteen ended lines and an open one reach into the third chunk, so the split falls on
        // chunk borders as well as inside lines and right before and after newlines.
        const QByteArray content = numberedLines(19) + "open";
        TextFile whole;
        whole.write(content);
        FileTextProvider reference(whole.path());
        reference.update();
        // Both ends are included. Split 0 starts from an empty file, and at split == size the
        // appended piece is empty, which is the one case where the second update must report no
        // change.
        for (int split = 0; split <= content.size(); ++split) {
            TextFile file;
            file.write(content.left(split));
            FileTextProvider provider(file.path());
            provider.update();
            file.append(content.mid(split));
            QCOMPARE(provider.update(), split < content.size());
            QCOMPARE(provider.getLineCount(), reference.getLineCount());
            QCOMPARE(chunkStarts(provider), chunkStarts(reference));
            QCOMPARE(allLines(provider), allLines(reference));
        }
        // Here the provider is created before its file exists; the first append creates it. Each
        // single byte must then count as a change, whether it ends a line or not.
        TextFile file;
        FileTextProvider provider(file.path());
        for (const char byte : content) {
            file.append(QByteArray(1, byte));
            QVERIFY(provider.update());
        }
        QCOMPARE(chunkStarts(provider), chunkStarts(reference));
        QCOMPARE(allLines(provider), allLines(reference));
    }

    // A last line without a newline is already counted and readable. Text appended later has to
    // extend that line, not start a new one: "x" followed by "y\nz\n" is "xy\n" and "z\n", two
    // lines and not three.
    void fileAppendContinuesTheOpenLine()
    {
        TextFile file;
        file.write("x");
        FileTextProvider provider(file.path());
        QVERIFY(provider.update());
        QCOMPARE(allLines(provider), QList<QByteArray>{"x"});
        file.append("y\nz\n");
        QVERIFY(provider.update());
        QCOMPARE(allLines(provider), (QList<QByteArray>{"xy\n", "z\n"}));
    }

    void fileGetText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<QByteArray>("text");

        const QByteArray five("a\nb\nc\nd\ne\n");
        const QByteArray twenty = numberedLines(20);
        QTest::newRow("one line") << five << 3LL << 3LL << QByteArray("d\n");
        QTest::newRow("the open last line") << QByteArray("a\nb\nc\nd\ne") << 4LL << 4LL << QByteArray("e");
        QTest::newRow("all lines") << five << 0LL << -1LL << five;
        QTest::newRow("across chunks") << twenty << 6LL << 9LL << numberedLines(4, 6);
        QTest::newRow("a whole middle chunk") << twenty << 8LL << 15LL << numberedLines(8, 8);
        QTest::newRow("to the end from chunk 2") << twenty << 17LL << -1LL << numberedLines(3, 17);
        QTest::newRow("last below first") << five << 3LL << 2LL << QByteArray();
        QTest::newRow("first below 0") << five << -1LL << 2LL << QByteArray();
        QTest::newRow("last past the end") << five << 0LL << 5LL << QByteArray();
        QTest::newRow("first past the end") << five << 5LL << -1LL << QByteArray();
        QTest::newRow("empty file, all lines") << QByteArray() << 0LL << -1LL << QByteArray();
    }

    void fileGetText()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        TextFile file;
        file.write(content);
        FileTextProvider provider(file.path());
        provider.update();
        QTEST(fromBytes(provider.getText(first, last)), "text");
    }

    // Lines cut to a bound, a cut last line without its newline: the file
    // provider reads only the bounded parts, the stream provider cuts what it
    // holds.
    void boundedText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QByteArray>("text");

        // The middle line is longer than the bound and its neighbours are shorter, so a cut line
        // must not shift where the next one starts.
        const QByteArray longMiddle = "a\n" + QByteArray(10, 'y') + "\nb\n";
        // Inside the range a cut line still gets its newline, as the lines would otherwise run
        // together: ten y become "yyyy\n" at a bound of 4.
        QTest::newRow("long middle line") << longMiddle << 0LL << -1LL << 4LL << QByteArray("a\nyyyy\nb\n");
        QTest::newRow("cut last asked line") << longMiddle << 0LL << 1LL << 4LL << QByteArray("a\nyyyy");
        QTest::newRow("from the long line") << longMiddle << 1LL << 2LL << 4LL << QByteArray("yyyy\nb\n");
        QTest::newRow("long open last line") << "a\n" + QByteArray(10, 'y') << 0LL << -1LL << 4LL
                                             << QByteArray("a\nyyyy");
        // The bound applies to the line's text without its newline. "abcd" has exactly 4 bytes, so
        // it isn't cut, and the last line keeps its newline too.
        QTest::newRow("as long as the bound") << QByteArray("abcd\nxy\n") << 0LL << -1LL << 4LL
                                              << QByteArray("abcd\nxy\n");
        QTest::newRow("one past the bound") << QByteArray("abcde\nxy") << 0LL << -1LL << 4LL
                                            << QByteArray("abcd\nxy");
        // Empty lines are below the bound and come back as bare newlines, while the last line is
        // cut to "ab" and so loses its ending.
        QTest::newRow("empty lines") << QByteArray("\n\nabcdef\n") << 0LL << -1LL << 2LL
                                     << QByteArray("\n\nab");
        QTest::newRow("across chunks") << numberedLines(20) << 6LL << 9LL << 5LL
                                       << QByteArray("line \nline \nline \nline ");
        // With nothing left of either line, what remains is the newline between them.
        QTest::newRow("bound 0") << QByteArray("ab\ncd") << 0LL << -1LL << 0LL << QByteArray("\n");
        QTest::newRow("last below first") << longMiddle << 2LL << 1LL << 4LL << QByteArray();
        QTest::newRow("last past the end") << longMiddle << 0LL << 3LL << 4LL << QByteArray();
    }

    void boundedText()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(qint64, bound);
        TextFile file;
        file.write(content);
        FileTextProvider fromFile(file.path());
        // Indexes until an update changes nothing or leaves nothing pending. Both conditions are
        // needed: an empty file makes update() return false at the first call, and a file indexed
        // in one go has nothing pending after it.
        while (fromFile.update() && fromFile.hasPendingText()) {
        }
        QTEST(fromBytes(fromFile.getTextBounded(first, last, bound)), "text");
        // A stream counts one more line after a final newline: only whole
        // texts without one compare.
        if (last != -1 || content.endsWith('\n'))
            return;
        StreamTextProvider fromStream;
        fromStream.addText(bytes(content));
        fromStream.update();
        QTEST(fromBytes(fromStream.getTextBounded(first, last, bound)), "text");
    }

    void fileChunkQueries()
    {
        TextFile file;
        file.write(numberedLines(8));
        FileTextProvider provider(file.path());
        provider.update();
        // The eight lines have 8 * 7 = 56 bytes without their dots and 0+1+2+3+4+0+1+2 = 13 dots,
        // 69 bytes in all. Chunk 1 therefore starts at 69, and both end positions are 68, since an
        // end position is inclusive.
        const std::int64_t size = numberedLines(8).size();
        QCOMPARE(provider.chunkCount(), 2);
        QCOMPARE(provider.getChunkStartPos(1), size);
        QCOMPARE(provider.getChunkEndPos(0), size - 1);
        QCOMPARE(provider.getChunkEndPos(1), size - 1); // the last chunk ends at the last indexed byte
        QCOMPARE(provider.getChunkNumber(7), 0);
        QCOMPARE(provider.getLastLineForChunk(0), 7);
        // With two chunks the valid numbers are 0 and 1, so these are the nearest ones outside on
        // both sides.
        for (const std::int64_t outside : {std::int64_t(-1), std::int64_t(2)}) {
            QCOMPARE(provider.getChunkStartPos(outside), -1);
            QCOMPARE(provider.getChunkEndPos(outside), -1);
            QCOMPARE(provider.getFirstLineForChunk(outside), -1);
            QCOMPARE(provider.getLastLineForChunk(outside), -1);
        }
        QCOMPARE(provider.getChunkNumber(8), -1);
        QCOMPARE(provider.getChunkNumber(-1), -1);

        file.append("ninth\n");
        provider.update();
        // The ninth line fills the chunk that was already counted, so the count stays at 2 while
        // the line queries for chunk 1 now have an answer.
        QCOMPARE(provider.chunkCount(), 2);
        QCOMPARE(provider.getChunkNumber(8), 1);
        QCOMPARE(provider.getFirstLineForChunk(1), 8);
        QCOMPARE(provider.getLastLineForChunk(1), 8);
        QCOMPARE(fromBytes(provider.getText(8, 8)), QByteArray("ninth\n"));
    }

    void fileShrinksOrVanishes()
    {
        TextFile file;
        file.write(numberedLines(12));
        FileTextProvider provider(file.path());
        provider.update();
        QCOMPARE(provider.getLineCount(), 12);

        // From twelve lines to two: the old index has to be dropped, including the entry for chunk
        // 1, which would point behind the end of the new file.
        file.write("new\nfile\n");
        QVERIFY(provider.update());
        QCOMPARE(allLines(provider), (QList<QByteArray>{"new\n", "file\n"}));
        QCOMPARE(chunkStarts(provider), QList<qint64>{0});

        // Losing the file is reported as a change once, with an empty index as the result. The
        // next update sees the same missing file and stays silent.
        file.remove();
        QVERIFY(provider.update());
        QCOMPARE(provider.getLineCount(), 0);
        QCOMPARE(fromBytes(provider.getText(0, -1)), QByteArray());
        QVERIFY(!provider.update());

        // The same provider picks the path up again when a file appears there, so no new object is
        // needed.
        file.write("back\n");
        QVERIFY(provider.update());
        QCOMPARE(allLines(provider), QList<QByteArray>{"back\n"});
    }

    // Before the next update the file is rewritten: every range and search
    // over the old index answers with bytes of the file as it now is, or
    // with nothing, and throws nothing.
    void fileRewrittenBeforeTheUpdate_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("deleted");
        // Every line is now 301 bytes long, so the old line starts fall inside runs of x and old
        // line lengths fit nothing.
        QByteArray longer;
        for (int i = 0; i < 20; ++i)
            longer += QByteArray(300, 'x') + '\n';
        QTest::newRow("longer lines") << longer << false;
        QTest::newRow("shorter") << QByteArray("ab\ncd\n") << false;
        QTest::newRow("lines cut in the middle") << numberedLines(70).replace(".\n", ".") << false;
        QTest::newRow("one line without an end") << QByteArray(1000, 'y') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("deleted") << QByteArray() << true;
    }

    void fileRewrittenBeforeTheUpdate()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, deleted);
        TextFile file;
        file.write(numberedLines(70));
        FileTextProvider provider(file.path());
        provider.update();
        // Taken before the rewrite and used for the whole test: the ranges below are valid for the
        // old index, though the file may no longer have such lines.
        const TextProvider::Line count = provider.getLineCount();
        if (deleted)
            file.remove();
        else
            file.write(rewrite);
        try {
            for (TextProvider::Line first = 0; first < count; ++first) {
                for (TextProvider::Line last : {first, first + 1, first + 9, count - 1, TextProvider::Line(-1)}) {
                    const QByteArray text = fromBytes(provider.getText(first, std::min(last, count - 1)));
                    // Empty text is contained in anything, so giving nothing passes. For the empty
                    // and the deleted file it is the one answer that does.
                    QVERIFY2(rewrite.contains(text), qPrintable(QStringLiteral("lines %1 to %2 gave \"%3\"")
                                                                    .arg(first)
                                                                    .arg(last)
                                                                    .arg(QString::fromLatin1(text))));
                    // The result is not compared here or in the searches below; these calls have
                    // to return without throwing.
                    provider.getTextBounded(first, std::min(last, count - 1), 5);
                }
            }
            // In a chunk's middle, near the start, the middle and the end.
            for (TextProvider::Line line : {4, 36, 68}) {
                for (std::int64_t column : {-1, 3}) {
                    provider.search("x", false, line, column, true);
                    provider.search("line", true, line, column, false);
                }
            }
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    // A file written over in place, to a larger, the same or any size, is
    // indexed anew, whatever the update sees of its size; one that only grew
    // keeps its index and takes the new lines.
    void fileRewrittenInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("truncated"); // first, else written over from byte 0
        QTest::addColumn<bool>("replaced");

        // For rows that are not truncated the new text must be at least as long as the old one,
        // because the test writes it from byte 0 and an old tail would otherwise remain and differ
        // from the expected content.
        const QByteArray old = wordLines("old", 100);
        const QByteArray large = numberedLines(1000); // more than twice what is kept of the indexed bytes
        QTest::newRow("written over by longer lines") << old << wordLines("new", 100, 300) << false << true;
        QTest::newRow("truncated and written longer") << old << wordLines("new", 100, 300) << true << true;
        QTest::newRow("written over to the same size") << old << wordLines("new", 100) << false << true;
        QTest::newRow("truncated and written to the same size") << old << wordLines("new", 100) << true << true;
        // Size and line count stay the same here, so neither can reveal the change; the bytes
        // themselves have to be compared.
        QTest::newRow("its first byte changed") << old << withByteFlipped(old, 0) << false << true;
        QTest::newRow("its last line changed") << old << withByteFlipped(old, old.size() - 2) << false << true;
        QTest::newRow("large, its first line changed") << large << withByteFlipped(large, 2) << false << true;
        QTest::newRow("large, its last line changed")
            << large << withByteFlipped(large, large.size() - 3) + "more\n" << false << true;
        // One byte inside a line becomes a newline: the size stays, but there is one more line, so
        // keeping the old index would give wrong line numbers.
        QTest::newRow("large, a line ending moved near its end")
            << large << QByteArray(large).replace(large.size() - 20, 1, "\n") << false << true;
        // The old part is written again with identical bytes and the new part follows. That counts
        // as growth, since what matters is the content and not how it was written.
        QTest::newRow("grown") << old << old + wordLines("more", 50) << false << false;
        QTest::newRow("large, grown") << large << large + wordLines("more", 500) << false << false;
        // The old text ended in the middle of a line. Its beginning is unchanged, so the index is
        // kept and the open line extended.
        QTest::newRow("its open last line continued") << old + "open" << old + "open and ended\n" << false << false;
        // Nothing differs afterwards, so the update must report no change even though the file was
        // truncated and written in between.
        QTest::newRow("the same bytes written again") << large << large << true << false;
    }

    void fileRewrittenInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, truncated);
        QFETCH(bool, replaced);
        TextFile file;
        file.write(before);
        FileTextProvider provider(file.path());
        provider.update();
        QVERIFY(!provider.wasReplaced());
        if (truncated)
            file.write(after);
        else
            file.overwrite(after);

        QCOMPARE(provider.update(), after != before);
        QCOMPARE(provider.wasReplaced(), replaced);
        // A second provider without any history gives the expected index for the new content.
        // Whatever the first one kept from before must lead to the same lines and chunk starts.
        TextFile fresh;
        fresh.write(after);
        FileTextProvider reference(fresh.path());
        reference.update();
        QCOMPARE(provider.getLineCount(), reference.getLineCount());
        QCOMPARE(chunkStarts(provider), chunkStarts(reference));
        QCOMPARE(allLines(provider), allLines(reference));
        // Both answers belong to the latest update: once nothing changes any more, wasReplaced()
        // goes back to false.
        QVERIFY(!provider.update());
        QVERIFY(!provider.wasReplaced());
    }

    // Seeded runs of growth in pieces of any size and of changes near the
    // file's start or end (where a rewrite shows first): after each update
    // the provider gives the file's text as it is, and takes growth as
    // growth. Pieces smaller and larger than what is kept of the indexed
    // bytes are mixed.
    void fileFollowsGrowthAndRewrites()
    {
        for (const unsigned seed : {1u, 2u, 3u}) {
            std::mt19937 random(seed);
            // Gives a number from 0 to bound - 1, so the bound must be at least 1. It uses the
            // generator directly, which makes a seed repeat the same run and a failing step
            // reproducible.
            const auto below = [&random](int bound) { return int(random() % unsigned(bound)); };
            TextFile file;
            QByteArray content;
            FileTextProvider provider(file.path());
            for (int step = 0; step < 100; ++step) {
                // An empty text can just grow: the other kinds need a byte to change, and below()
                // can't take a bound of 0.
                const int kind = below(content.isEmpty() ? 1 : 5);
                const QByteArray before = content;
                if (kind == 0) { // growth
                    QByteArray piece;
                    const int size = std::vector<int>{1, 9, 300, 4095, 4097, 9000}[std::size_t(below(6))];
                    for (int i = 0; i < size; ++i)
                        piece += below(12) == 0 ? '\n' : char('a' + below(26));
                    content += piece;
                    file.append(piece);
                } else if (kind == 1 || kind == 2) { // a byte near the start or the end
                    // Shorter texts limit the span to their own size, so the index stays valid.
                    // For 10 bytes kind 2 picks from 0 to 9, for 10000 bytes from 5904 to 9999.
                    const int span = std::min<int>(content.size(), 4096);
                    const int at = kind == 1 ? below(span) : content.size() - 1 - below(span);
                    content = withByteFlipped(content, at);
                    file.overwrite(content.mid(at, 1), at);
                } else if (kind == 3) { // the same size, other text
                    // Each byte other than a newline changes (a to b, z to a) and none becomes a
                    // newline, so the size and the line starts stay while the text is different.
                    for (char& byte : content)
                        byte = byte == '\n' ? '\n' : char('a' + (byte - 'a' + 1) % 26);
                    file.write(content);
                } else { // written over by longer text
                    // Rotates the text and adds a piece of its start, so the result is longer by
                    // that piece. For "abcd" and a piece of one byte, longer is "abcda" and the
                    // new content is "bcda" + "a". If the piece is as long as the text, the result
                    // is the text twice, which is plain growth.
                    const QByteArray longer = content + content.left(below(std::min(content.size(), 3000)) + 1);
                    content = longer.right(content.size()) + longer.left(longer.size() - content.size());
                    file.overwrite(content);
                }
                provider.update();
                const QByteArray where = "seed " + QByteArray::number(seed) + ", step " + QByteArray::number(step);
                // The expectation comes from the bytes and not from the kind of step, because a
                // rewrite can happen to begin with the old text: "a" written over by "aa" is
                // growth.
                QVERIFY2(provider.wasReplaced() == !content.startsWith(before), where.constData());
                QVERIFY2(fromBytes(provider.getText(0, -1)) == content, where.constData());
                // A newline ends a line here, so one more line is counted only for text behind the
                // last newline: "a\nb" has two lines, "a\n" has one.
                const qint64 lines = content.count('\n') + (content.endsWith('\n') || content.isEmpty() ? 0 : 1);
                QVERIFY2(provider.getLineCount() == lines, where.constData());
            }
        }
    }

    // A path that is no file to read gives no lines, at once, and no
    // update reports a change or leaves text pending.
    void fileThatIsNoFile_data() { SpecialPaths::addRows(); }
    void fileThatIsNoFile()
    {
        ZEL_SPECIAL_PATH_ROW(paths, path, words);
        FileTextProvider provider(path.toStdString());
        const RefusalClock clock;
        // The second round makes sure that the refusal doesn't leave a state behind that the next
        // update would report as a change.
        for (int update = 0; update < 2; ++update) {
            QVERIFY(!provider.update());
            QVERIFY(!provider.hasPendingText());
        }
        QCOMPARE(provider.getLineCount(), 0);
        ZEL_VERIFY_AT_ONCE(clock);
    }

    // A kernel file says it holds a page and gives a line: the line is taken
    // in once, and the update that reads nothing more reports no change.
    void fileGivesLessThanItsSize()
    {
        const std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
        QFile file(QString::fromStdString(path));
        // Reads the file to find out whether it really gives less than it claims. On a system
        // without it, or where the sizes agree, the case is skipped because it would show nothing.
        if (!file.open(QIODevice::ReadOnly) || file.size() <= file.readAll().size())
            QSKIP("no kernel file that gives less than its size");
        FileTextProvider provider(path);
        QVERIFY(provider.update());
        QCOMPARE(provider.getLineCount(), 1);
        // The reported size is still larger than what was read. Taking that difference for pending
        // text would keep a loop that updates until nothing is pending running without end.
        QVERIFY(!provider.hasPendingText());
        QVERIFY(!provider.update());
        QVERIFY(!provider.hasPendingText());
        QCOMPARE(provider.getLineCount(), 1);
    }

    void fileWithoutName()
    {
        // Without a path there is nothing to open, yet each call must answer as for an empty text.
        FileTextProvider unnamed;
        QVERIFY(!unnamed.update());
        QCOMPARE(unnamed.getLineCount(), 0);
        QVERIFY(!unnamed.isClearable());
        QCOMPARE(unnamed.search("a", true, 0, 0, true), TextProvider::noMatch());
    }

    // One table for both providers: the file holds the lines joined by
    // newlines (its last line open), the stream is given the same text.
    void search_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("column");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("foundLine");
        QTest::addColumn<qint64>("foundColumn");

        const QByteArray abab("abab");
        // Searching forward includes the start column. The match at 0 lies before column 1, so the
        // next one at 2 is found.
        QTest::newRow("forward from inside a match") << abab << QByteArray("ab") << true << 0LL << 1LL << true << 0LL << 2LL;
        QTest::newRow("forward from the start") << abab << QByteArray("ab") << true << 0LL << 0LL << true << 0LL << 0LL;
        QTest::newRow("forward from column -1") << abab << QByteArray("ba") << true << 0LL << -1LL << true << 0LL << 1LL;
        QTest::newRow("backward before column 2") << abab << QByteArray("ab") << true << 0LL << 2LL << false << 0LL << 0LL;
        // Searching backward limits where a match starts, not where it ends: the match at 2
        // reaches to column 4 and still counts as before column 3. In the row above, column 2
        // itself is excluded, so the match at 0 is found.
        QTest::newRow("backward before column 3") << abab << QByteArray("ab") << true << 0LL << 3LL << false << 0LL << 2LL;
        QTest::newRow("backward from column 0: nothing before")
            << abab << QByteArray("ab") << true << 0LL << 0LL << false << -1LL << -1LL;
        QTest::newRow("backward from (1, 0) takes line 0 whole")
            << QByteArray("abab\nxx") << QByteArray("ab") << true << 1LL << 0LL << false << 0LL << 2LL;
        // Column -1 means the whole start line in both directions: forward from its beginning,
        // backward from its end.
        QTest::newRow("backward from column -1") << QByteArray("x\nabab") << QByteArray("ab") << true << 1LL << -1LL
                                                 << false << 1LL << 2LL;
        QTest::newRow("case folded") << QByteArray("xx\nab") << QByteArray("AB") << false << 0LL << 0LL << true << 1LL
                                     << 0LL;
        QTest::newRow("case kept") << QByteArray("xx\nab") << QByteArray("AB") << true << 0LL << 0LL << true << -1LL
                                   << -1LL;
        QTest::newRow("text folded too") << QByteArray("ABC") << QByteArray("bc") << false << 0LL << 0LL << true << 0LL
                                         << 1LL;
        // Columns count bytes, not characters. The text has four characters, but the last one
        // starts at byte 4, after g, r and a two-byte character.
        QTest::newRow("non-ASCII bytes compared as they are")
            << QByteArray("gr\xc3\xbc\xc3\x9f") << QByteArray("\xc3\x9f") << false << 0LL << 0LL << true << 0LL << 4LL;
        QTest::newRow("forward from the last line") << QByteArray("ab\nx ab") << QByteArray("ab") << true << 1LL << 0LL
                                                    << true << 1LL << 2LL;
        QTest::newRow("backward reaches line 0") << QByteArray("ab\nx\ny") << QByteArray("ab") << true << 2LL << -1LL
                                                 << false << 0LL << 0LL;
        QTest::newRow("no wrap-around forward") << QByteArray("ab\nx") << QByteArray("ab") << true << 1LL << 0LL << true
                                                << -1LL << -1LL;
        QTest::newRow("no wrap-around backward") << QByteArray("x\nab") << QByteArray("ab") << true << 0LL << -1LL
                                                 << false << -1LL << -1LL;
        QTest::newRow("column past the line end: next line from its start")
            << QByteArray("abc\nzz") << QByteArray("zz") << true << 0LL << 9LL << true << 1LL << 0LL;
        QTest::newRow("never across a newline") << QByteArray("a\nb") << QByteArray("ab") << true << 0LL << -1LL << true
                                                << -1LL << -1LL;
        QTest::newRow("after NUL bytes") << QByteArray("a\0b ab", 6) << QByteArray("ab") << true << 0LL << 0LL << true
                                         << 0LL << 4LL;
        QByteArray many = numberedLines(30);
        // Removes the final newline, as the stream would otherwise have one more, empty line than
        // the file.
        many.chop(1);
        QTest::newRow("forward in a later chunk") << many << QByteArray("line 27") << true << 0LL << -1LL << true
                                                  << 27LL << 0LL;
        QTest::newRow("backward in an earlier chunk") << many << QByteArray("e 3.") << true << 29LL << -1LL << false
                                                      << 3LL << 3LL;
        QTest::newRow("empty pattern") << abab << QByteArray() << true << 0LL << 0LL << true << -1LL << -1LL;
        QTest::newRow("start line past the end") << abab << QByteArray("ab") << true << 1LL << 0LL << true << -1LL
                                                 << -1LL;
        QTest::newRow("start line below 0") << abab << QByteArray("ab") << true << -1LL << 0LL << true << -1LL << -1LL;
    }

    void search()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(qint64, line);
        QFETCH(qint64, column);
        QFETCH(bool, forward);
        QFETCH(qint64, foundLine);
        QFETCH(qint64, foundColumn);
        const TextProvider::Position expected{foundLine, foundColumn};

        TextFile file;
        file.write(text);
        FileTextProvider fileProvider(file.path());
        fileProvider.update();
        QCOMPARE(fileProvider.search(bytes(pattern), caseSensitive, line, column, forward), expected);

        StreamTextProvider streamProvider;
        // There is no update() on the stream before the search: added text can be searched at
        // once, and update() just reports that something changed.
        streamProvider.addText(bytes(text));
        QCOMPARE(streamProvider.search(bytes(pattern), caseSensitive, line, column, forward), expected);
    }

    // A short file is read through buffers of its own size: from every start,
    // both ways, patterns as long as what is left or longer are found as the
    // text in memory finds them.
    void fileSearchFromEveryStartOfAShortFile()
    {
        // Five lines with an open last one, so both providers count the same. Repeated and
        // overlapping letters, an upper case line and an empty line make start column, folding and
        // line borders matter.
        const QByteArray text("abcab\nAB\n\ncabca\nb");
        TextFile file;
        file.write(text);
        FileTextProvider fromFile(file.path());
        fromFile.update();
        StreamTextProvider fromStream;
        fromStream.addText(bytes(text));
        QCOMPARE(fromFile.getLineCount(), fromStream.getLineCount());
        // The longest lines have 5 bytes, so "abcabx" fits in none of them. The last pattern has a
        // newline in it and does occur in the file's raw bytes, so treating lines apart matters
        // for it.
        for (const QByteArray pattern : {"a", "b", "ab", "ca", "bca", "cabca", "abcab", "abcabx", "b\nAB"}) {
            for (const bool caseSensitive : {true, false}) {
                for (TextProvider::Line line = 0; line < fromFile.getLineCount(); ++line) {
                    // Goes from -1, the whole line, to 6, one past the end of the longest line, so
                    // that shorter lines also get columns far behind their end.
                    for (qint64 column = -1; column <= 6; ++column) {
                        for (const bool forward : {true, false}) {
                            QCOMPARE(fromFile.search(bytes(pattern), caseSensitive, line, column, forward),
                                     fromStream.search(bytes(pattern), caseSensitive, line, column, forward));
                        }
                    }
                }
            }
        }
    }

    // Matches that straddle the file's read pieces (a few MiB) are found both ways.
    void fileSearchAcrossReadPieces()
    {
        const int pieceSize = 1 << 22;
        // The word of six bytes crosses the first border with three bytes before it, then with
        // one, then starts right on it, and last crosses the second border with two bytes before
        // it.
        for (const int offset : {pieceSize - 3, pieceSize - 1, pieceSize, 2 * pieceSize - 2}) {
            QByteArray content(2 * pieceSize + 100, 'x');
            for (int i = 99; i < content.size(); i += 100)
                content[i] = '\n';
            content.replace(offset, 6, "NEEDLE");
            TextFile file;
            file.write(content);
            FileTextProvider provider(file.path());
            while (provider.update()) {
            }
            const qint64 line = content.left(offset).count('\n');
            const qint64 column = offset - (content.lastIndexOf('\n', offset) + 1);
            if (content.mid(offset, 6) != "NEEDLE")
                continue; // a newline fell inside: no match by construction
            QCOMPARE(provider.search("NEEDLE", true, 0, 0, true), TextProvider::Position(line, column));
            QCOMPARE(provider.search("needle", false, provider.getLineCount() - 1, -1, false),
                     TextProvider::Position(line, column));
        }
    }

    // A file of several update() slices is read through one buffer: what
    // changes between two of its updates (growth, a shorter rewrite, a
    // rewrite of one slice's size) is indexed as a fresh read would index it.
    void fileChangedBetweenTheSlicesOfItsIndexing()
    {
        // Lines of 100 bytes, each after the first named by its number.
        const auto lines = [](int count, char fill) {
            QByteArray text(100 * count, fill);
            for (int i = 0; i < count; ++i) {
                const QByteArray number = QByteArray::number(i);
                // Replaces as many bytes as the number has digits, so each line keeps its 100
                // bytes and line i starts at 100 * i.
                text.replace(100 * i, number.size(), number);
                text[100 * i + 99] = '\n';
            }
            return text;
        };
        const QByteArray large = lines(200000, 'x'); // 20 MB: three slices
        const QList<QByteArray> changes{large + numberedLines(3, 7), lines(4000, 'y'),
                                        lines(90000, 'z') + "open"};
        for (int change = 0; change < changes.size(); ++change) {
            TextFile file;
            file.write(large);
            FileTextProvider provider(file.path());
            QVERIFY(provider.update());
            // The change has to come while indexing is under way. If a single update took in the
            // whole file, the rest of the test would check an ordinary rewrite instead.
            QVERIFY(provider.hasPendingText());
            if (change == 0)
                file.append(numberedLines(3, 7));
            else
                file.write(changes.at(change));
            while (provider.update() && provider.hasPendingText()) {
            }
            QVERIFY(!provider.hasPendingText());
            const QByteArray& content = changes.at(change);
            TextFile fresh;
            fresh.write(content);
            FileTextProvider model(fresh.path());
            while (model.update() && model.hasPendingText()) {
            }
            QCOMPARE(provider.getLineCount(), model.getLineCount());
            const TextProvider::Line last = model.getLineCount() - 1;
            // Reads four sample lines instead of up to 200003. The line count above and the byte
            // count below cover what lies between them.
            for (TextProvider::Line line : {TextProvider::Line(0), last / 2, last - 1, last})
                QCOMPARE(fromBytes(provider.getText(line, line)), fromBytes(model.getText(line, line)));
            // After growth this is 20000000 + 30 bytes, after the short rewrite 400000. A count
            // still holding bytes of the first slice of the old file would be larger.
            QCOMPARE(provider.bytesIndexed(), qint64(content.size()));
        }
    }

    void streamAddText_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("lines");

        using Lines = QList<QByteArray>;
        // The second piece goes on with "ab" and ends that line, and the lone newline then ends
        // "d". How the text is cut into pieces leaves no trace in the lines.
        QTest::newRow("the first piece continues the last line")
            << Lines{"ab", "c\nd", "\n", "e"} << Lines{"abc", "d", "e"};
        // Differs from the file provider, which counts one line for the same bytes. Here a newline
        // separates lines, so there is an empty one behind it that the next piece continues.
        QTest::newRow("a final newline opens an empty line") << Lines{"one\n"} << Lines{"one", ""};
        QTest::newRow("empty lines kept") << Lines{"a\n\n\nb"} << Lines{"a", "", "", "b"};
        QTest::newRow("only newlines") << Lines{"\n", "\n"} << Lines{"", "", ""};
        QTest::newRow("NUL bytes kept") << Lines{QByteArray("a\0", 2), QByteArray("\0b\n", 3)}
                                        << Lines{QByteArray("a\0\0b", 4), ""};
        // Not even an empty line comes from empty text, so the provider still has no lines at all.
        QTest::newRow("empty text adds nothing") << Lines{""} << Lines{};
    }

    void streamAddText()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, lines);
        StreamTextProvider provider;
        for (const QByteArray& piece : pieces)
            provider.addText(bytes(piece));
        QCOMPARE(allLines(provider), lines);
        // Joining by newlines gives back the added text, because the newlines are left out of the
        // lines and stand between them.
        QCOMPARE(fromBytes(provider.getText(0, -1)), lines.join('\n'));
    }

    void streamChangeFlag()
    {
        StreamTextProvider provider;
        QVERIFY(provider.isClearable());
        QVERIFY(provider.update()); // a new provider counts as changed
        QVERIFY(!provider.update());
        provider.addText(std::string());
        QVERIFY(!provider.update());
        provider.addText("one\n");
        QVERIFY(provider.update());
        QCOMPARE(fromBytes(provider.getText(0, -1)), QByteArray("one\n"));
        QCOMPARE(provider.getLineLength(0), 3);
        QCOMPARE(provider.getLineLength(2), 0);
        QVERIFY(!provider.wasReplaced());
        // reset() takes effect at once on the line count. The provider also has to remember it
        // until the next update, so that text added in between is reported as a replacement and
        // not as growth.
        provider.reset();
        QCOMPARE(provider.getLineCount(), 0);
        provider.addText("other\ntext\n");
        QVERIFY(provider.update());
        QVERIFY(provider.wasReplaced()); // though it has more lines than before
        QCOMPARE(fromBytes(provider.getText(0, -1)), QByteArray("other\ntext\n"));
        provider.addText("more");
        QVERIFY(provider.update());
        // The replacement was reported by the update before; adding to the new text is growth
        // again.
        QVERIFY(!provider.wasReplaced());
        provider.reset();
        // A reset with nothing added after it is a change too, otherwise a view would go on
        // showing the old text.
        QVERIFY(provider.update());
        QCOMPARE(fromBytes(provider.getText(0, -1)), QByteArray());
    }
};

ZEL_TEST_GUILESS_MAIN(tst_TextProviders)
#include "tst_TextProviders.moc"
