// The text viewer shows and copies the text as it is: a file rewritten under
// it, rows dropped to fit, a text that gets its first lines or becomes
// shorter, the characters between a selection's ends, and a copy, a save or
// a search right after the text changed.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "../files/FileDialogTestSupport.h"
#include "ChildRun.h"
#include "FailingWrite.h"
#include "ModalAnswerer.h"
#include "OtherUser.h"
#include "TestApplication.h"
#include "TextViewFixture.h"

#include <zel/FileTextProvider.h>
#include <zel/StreamTextProvider.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace {

using DialogStore = RecordingDialogStore<TestStore>;

// A line of the provider as the viewer shows it.
QString providerLine(const TextProvider& provider, int line)
{
    std::string text = provider.getText(line, line);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return QString::fromUtf8(text.data(), int(text.size()));
}

QByteArray repeatedLines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

// Lines first to last of the text, each with its newline; the text after the
// last newline counts as a line. Found by scanning, not by splitting: the
// large texts have 100,000 lines and more.
QByteArray linesOf(const QByteArray& text, int first, int last)
{
    int from = 0;
    for (int line = 0; line < first; ++line) {
        const int newline = text.indexOf('\n', from);
        if (newline < 0)
            return "(the text has no line " + QByteArray::number(first) + ')';
        from = newline + 1;
    }
    int to = from;
    for (int line = first; line <= last; ++line) {
        const int newline = text.indexOf('\n', to);
        if (newline >= 0) {
            to = newline + 1;
        } else if (line == last) {
            return text.mid(from) + '\n';
        } else {
            return "(the text has no line " + QByteArray::number(last) + ')';
        }
    }
    return text.mid(from, to - from);
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Writes the text over the file: from byte 0 on, leaving what lies past it,
// or into the emptied file.
void rewriteFile(const QString& path, const QByteArray& text, bool truncated)
{
    QFile file(path);
    QVERIFY(file.open(truncated ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
    QCOMPARE(file.write(text), qint64(text.size()));
}

// A file's provider that takes in no change while held, as when the file
// changes between an update and the reads that follow it.
class HeldFileProvider : public FileTextProvider
{
public:
    using FileTextProvider::FileTextProvider;
    bool update() override { return !held && FileTextProvider::update(); }
    bool held = false;
};

// A file's provider that changes the file once a save has read its first
// block of lines, as another process might while a large text is saved.
class ChangedWhileSavedProvider : public FileTextProvider
{
public:
    using FileTextProvider::FileTextProvider;
    std::string getText(Line first, Line last) const override
    {
        std::string text = FileTextProvider::getText(first, last);
        if (first == 0 && last > 0 && change)
            std::exchange(change, nullptr)();
        return text;
    }
    mutable std::function<void()> change;
};

const QString c_nothingCopied = QStringLiteral("(nothing copied)");

} // namespace

class tst_TextViewCopy : public QObject, public TextViewFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { m_store = new DialogStore; } // lives until the process ends
    void init() { createView(); }
    void cleanup() { m_view.reset(); }

    // Another process rewrites the shown file before the viewer's next
    // update: whatever the viewer then reads, every action goes on. The file
    // is indexed anew, shorter or longer, and the rows show its lines.
    void aFileRewrittenUnderTheViewer_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("longer lines") << repeatedLines(20, QByteArray(300, 'x')) << false;
        QTest::newRow("shorter") << repeatedLines(10, "xy") << false;
        QTest::newRow("one line without an end") << QByteArray(1000, 'x') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("deleted") << QByteArray() << true;
    }

    void aFileRewrittenUnderTheViewer()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, deleted);
        const QString path = writeFile(repeatedLines(70, "line"));
        auto* provider = new FileTextProvider(path.toStdString());
        m_view->setTextProvider(provider);
        QTest::keyClick(textArea(), Qt::Key_Home);
        if (deleted) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(rewrite), qint64(rewrite.size()));
        }

        try {
            dragOverRows(1, 2);
            QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);

            m_store->dialog()->answer = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_files));
            auto* menu = m_view->findChild<QMenu*>(QStringLiteral("text view menu"));
            popupAndChoose(menu, menu->actions().at(3));

            m_view->findText();
            auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
            QLineEdit* findText = findBar->findChild<QComboBox*>()->lineEdit();
            QTest::keyClicks(findText, QStringLiteral("x"));
            QTest::keyClick(findText, Qt::Key_Return);
            QTest::mouseClick(findBar->findChild<QToolButton*>(QStringLiteral("SearchBar:PrevB")), Qt::LeftButton);

            for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home})
                QTest::keyClick(textArea(), key);
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QStringLiteral("an action threw %1").arg(QString::fromLocal8Bit(error.what()))));
        }

        m_view->update();
        QCOMPARE(recordsMisfit(*provider), QString());
    }

    // End twice on a last page whose wide line's scroll bar leaves room for
    // one row less: the second End asks for what the first did, and the rows
    // and what a drag over them copies stay those shown.
    void endTwiceOnALastPageWithDroppedRows()
    {
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        m_view->resize(400, 295);
        auto* provider =
            new FileTextProvider(writeFile(repeatedLines(50, "a\nbbbbbbbbbbbb") + QByteArray(400, 'w') + '\n').toStdString());
        m_view->setTextProvider(provider);
        QTest::keyClick(textArea(), Qt::Key_End);
        QVERIFY2(m_view->getViewTop() > m_view->getLineCount() - m_view->getViewSize(), "no row was dropped above");
        QTest::keyClick(textArea(), Qt::Key_End);
        QCOMPARE(m_view->getViewBottom(), 100);
        QCOMPARE(recordsMisfit(*provider), QString());
        const QStringList rows = shownText().split('\n');
        QCOMPARE(dragOverRows(3, 5), QStringList(rows.mid(3, 3)).join('\n'));
    }

    // A stream whose text ends with a newline ends in an empty line, which is
    // a row of its own, also when taller rows leave room for fewer.
    void aStreamEndingInAnEmptyLine_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tallEvery");
        for (int height : {295, 480}) {
            for (int tallEvery : {0, 3})
                QTest::addRow("%dpx, tall rows every %d", height, tallEvery) << height << tallEvery;
        }
    }

    void aStreamEndingInAnEmptyLine()
    {
        QFETCH(int, height);
        QFETCH(int, tallEvery);
        if (tallEvery > 0)
            verifyFallbackFontPresent();
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        m_view->resize(400, height);
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(linesWithTallGlyphs(99, tallEvery)));
        m_view->setTextProvider(stream);
        QCOMPARE(m_view->getViewBottom(), 99);
        QCOMPARE(recordsMisfit(*stream), QString());
        for (int top : {100 - m_view->getViewSize(), std::min(79, 100 - m_view->getViewSize() - 3)}) {
            m_view->setView(top, -1);
            QCOMPARE(m_view->getViewTop(), top);
            QCOMPARE(recordsMisfit(*stream), QString());
            const QStringList rows = shownText().split('\n');
            QCOMPARE(dragOverRows(0, rows.size() - 1), rows.join('\n'));
        }
    }

    // A key or a view set on an empty text shows nothing; the lines that
    // come are shown from the end, also in a view one line high.
    void anEmptyTextShowsTheLinesItGets_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("oneLineHigh");
        QTest::newRow("stream, 14 lines, one line high") << true << numberedLines(14).chopped(1) << true;
        QTest::newRow("stream, 14 lines") << true << numberedLines(14).chopped(1) << false;
        QTest::newRow("file, one empty line") << false << QByteArray("\n") << false;
        QTest::newRow("file, 14 lines, one line high") << false << numberedLines(14) << true;
    }

    void anEmptyTextShowsTheLinesItGets()
    {
        QFETCH(bool, stream);
        QFETCH(QByteArray, lines);
        QFETCH(bool, oneLineHigh);
        if (oneLineHigh) // lines higher than the viewer's least height lets it be
            setViewFont(QStringLiteral("DejaVu Sans Mono"), 28);
        for (int height = m_view->height(); oneLineHigh && m_view->getViewSize() > 1 && height > 20; height -= 4)
            m_view->resize(400, height);
        QVERIFY(!oneLineHigh || m_view->getViewSize() == 1);
        QString path;
        TextProvider* provider = showText(stream, QByteArray(), &path);
        QTest::keyClick(textArea(), Qt::Key_Home);
        m_view->setView(0, -1);
        QCOMPARE(m_view->getViewBottom(), -1);
        if (stream)
            static_cast<StreamTextProvider*>(provider)->addText(bytes(lines));
        else
            appendFile(path, lines);
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), m_view->getLineCount() - 1);
        QCOMPARE(recordsMisfit(*provider), QString());
    }

    // Copy gives the characters from the selection's start to its end: a
    // selection to column 0 of the next line takes the newline, and one in a
    // line only the characters between.
    void copyGivesTheCharactersBetweenTheEnds_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QPoint>("from"); // (column, row)
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("copied");
        for (bool stream : {true, false}) {
            const char* kind = stream ? "stream" : "file";
            // A file's empty last line is ended too.
            QTest::addRow("%s, to column 0 of the last, empty line", kind)
                << stream << QByteArray(stream ? "a\nbc\n" : "a\nbc\n\n") << QPoint(0, 1) << QPoint(0, 2)
                << QStringLiteral("bc\n");
            QTest::addRow("%s, to column 0 of the next line", kind)
                << stream << QByteArray("a\nbc\nd") << QPoint(0, 1) << QPoint(0, 2) << QStringLiteral("bc\n");
            QTest::addRow("%s, inside a line", kind)
                << stream << QByteArray("a\nbcde\nf\n") << QPoint(1, 1) << QPoint(3, 1) << QStringLiteral("cd");
            QTest::addRow("%s, from inside a line to inside the next", kind)
                << stream << QByteArray("abc\ndef") << QPoint(2, 0) << QPoint(1, 1) << QStringLiteral("c\nd");
        }
    }

    void copyGivesTheCharactersBetweenTheEnds()
    {
        QFETCH(bool, stream);
        QFETCH(QByteArray, content);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, copied);
        showText(stream, content);
        QWidget* viewport = textArea()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(from.y(), from.x()));
        QTest::mouseMove(viewport, pointAt(to.y(), to.x()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(to.y(), to.x()));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // A text that became shorter, or was replaced by a longer one, while
    // earlier lines were shown is shown again from the same top, as far as
    // the new text allows; the selection stays where the text still reaches,
    // and Copy gives what is shown.
    void aShorterTextIsShownAgain_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("lines"); // the new text's
        for (bool stream : {true, false}) {
            const char* kind = stream ? "stream" : "file";
            QTest::addRow("%s of 50 lines, shown from the top", kind) << stream << 0 << 50;
            QTest::addRow("%s of 50 lines, shown from line 70", kind) << stream << 70 << 50;
            QTest::addRow("%s of no lines", kind) << stream << 20 << 0;
            QTest::addRow("%s of 150 lines, shown from line 20", kind) << stream << 20 << 150;
        }
    }

    void aShorterTextIsShownAgain()
    {
        QFETCH(bool, stream);
        QFETCH(int, top);
        QFETCH(int, lines);
        const auto text = [](const char* word, int count) {
            QByteArray text;
            for (int i = 0; i < count; ++i)
                text += word + QByteArray::number(i) + '\n';
            return text;
        };
        QString path;
        TextProvider* provider = showText(stream, text("old ", 100), &path);
        m_view->setView(top, -1);
        QCOMPARE(m_view->getViewTop(), top);
        QWidget* viewport = textArea()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(3, 0));
        QTest::mouseMove(viewport, pointAt(3, 5));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(3, 5));
        QCOMPARE(textArea()->textCursor().selectedText(), QStringLiteral("old %1").arg(top + 3).left(5));

        if (stream) {
            provider->reset();
            static_cast<StreamTextProvider*>(provider)->addText(bytes(text("shorter ", lines)));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text("shorter ", lines));
        }
        m_view->update();
        if (lines == 0) {
            QCOMPARE(shownText(), QString());
            QCOMPARE(m_view->getViewBottom(), -1);
            QVERIFY(!m_view->hasSelection());
            return;
        }
        const int count = m_view->getLineCount();
        QCOMPARE(m_view->getViewTop(), std::min(top, count - m_view->getViewSize()));
        QCOMPARE(recordsMisfit(*provider), QString());
        if (top + 3 >= count) {
            QVERIFY(!m_view->hasSelection());
            return;
        }
        const QString selected = textArea()->textCursor().selectedText();
        QCOMPARE(selected, QStringLiteral("shorter %1").arg(top + 3).left(5));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), selected);
    }

    // While earlier lines are shown, a text that only grows keeps them as
    // they are, not even laid out again; only the scroll bar takes the growth.
    void growthWhileScrolledUpLaysNothingOut_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::newRow("stream") << true;
        QTest::newRow("file") << false;
    }

    void growthWhileScrolledUpLaysNothingOut()
    {
        QFETCH(bool, stream);
        QString path;
        TextProvider* provider = showText(stream, numberedLines(100), &path);
        QTest::keyClick(textArea(), Qt::Key_Home);
        const QString shown = shownText();
        QSignalSpy laidOut(textArea()->document(), &QTextDocument::contentsChanged);
        if (stream)
            static_cast<StreamTextProvider*>(provider)->addText(bytes(numberedLines(10, 100)));
        else
            appendFile(path, numberedLines(10, 100));
        m_view->update();
        QCOMPARE(laidOut.count(), 0);
        QCOMPARE(shownText(), shown);
        QCOMPARE(m_view->getViewTop(), 0);
        QCOMPARE(scrollBar()->maximum(), m_view->getLineCount() - m_view->getViewSize());
    }

    // A file written over in place while the viewer shows earlier lines, to
    // a larger or the same size: the next update shows the text as it now
    // is, from the same top as far as it reaches, and a drag copies exactly
    // the rows it shows.
    void aFileRewrittenInPlaceIsShownAsItIs_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<int>("top");
        const QByteArray longer = wordLines("new", 100, 300);
        QTest::newRow("written over by longer lines, from the top") << longer << false << 0;
        QTest::newRow("written over by longer lines, from line 40") << longer << false << 40;
        QTest::newRow("truncated and written longer") << longer << true << 0;
        QTest::newRow("written over to the same size, from the top") << wordLines("new", 100) << false << 0;
        QTest::newRow("written over to the same size, from line 40") << wordLines("new", 100) << false << 40;
        QTest::newRow("written over by fewer, longer lines, from line 80")
            << wordLines("new", 50, 300) << false << 80;
    }

    void aFileRewrittenInPlaceIsShownAsItIs()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, truncated);
        QFETCH(int, top);
        QString path;
        TextProvider* provider = showText(false, wordLines("old", 100), &path);
        m_view->setView(top, -1);
        QCOMPARE(m_view->getViewTop(), top);
        rewriteFile(path, rewrite, truncated);
        QCOMPARE(fileContent(path), rewrite);

        m_view->update();
        const int count = rewrite.count('\n');
        QCOMPARE(m_view->getLineCount(), count);
        QCOMPARE(m_view->getViewTop(), std::min(top, count - m_view->getViewSize()));
        QCOMPARE(recordsMisfit(*provider), QString());
        const QList<QByteArray> fileLines = rewrite.split('\n');
        const QStringList rows = shownText().split('\n');
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(rows[row], QString::fromLatin1(fileLines.at(m_view->getViewTop() + row)));
        QCOMPARE(scrollBar()->maximum(), count - m_view->getViewSize());

        const int shownTop = m_view->getViewTop();
        QCOMPARE(dragFromTo(1, 0, 4, 0), QString::fromLatin1(linesOf(rewrite, shownTop + 1, shownTop + 3)));
        QCOMPARE(highlighted(), QApplication::clipboard()->text());
    }

    // A file too large to be indexed in one update, written over in place
    // while lines past its first indexed part are shown and some selected:
    // once the whole text is indexed, the view shows it from the same top,
    // or its last page when it has fewer lines, and holds the same selected
    // lines. The change comes in through an update, or through Copy, Select
    // All or Save As, which take it in first.
    void aLargeFileRewrittenInPlaceKeepsItsTop_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("action");
        const QByteArray more = wordLines("new", 125000, 99);
        const QByteArray fewer = wordLines("new", 95000, 140);
        const QByteArray shorter = wordLines("new", 110000, 99);
        for (const char* action : {"update", "Copy", "Select All", "Save As"}) {
            const QString name = QString::fromLatin1(action);
            QTest::addRow("more lines, then %s", action) << more << false << name;
            QTest::addRow("fewer, longer lines, then %s", action) << fewer << false << name;
            QTest::addRow("emptied and written shorter, then %s", action) << shorter << true << name;
        }
    }

    void aLargeFileRewrittenInPlaceKeepsItsTop()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, truncated);
        QFETCH(QString, action);
        const QByteArray old = wordLines("old", 120000, 99);
        QString path;
        TextProvider* provider = showText(false, old, &path);
        QTRY_VERIFY(!provider->hasPendingText());
        const int shownTop = 100000;
        m_view->setView(shownTop, -1);
        QCOMPARE(m_view->getViewTop(), shownTop);
        QCOMPARE(dragFromTo(1, 0, 3, 0), QString::fromLatin1(linesOf(old, shownTop + 1, shownTop + 2)));
        QApplication::clipboard()->setText(c_nothingCopied);
        rewriteFile(path, rewrite, truncated);

        if (action == QLatin1String("update"))
            m_view->update();
        else if (action == QLatin1String("Copy"))
            QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        else if (action == QLatin1String("Select All"))
            QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        else
            QCOMPARE(saveThroughTheMenu(), rewrite);
        QTRY_VERIFY(!provider->hasPendingText());
        const int count = rewrite.count('\n');
        QCOMPARE(m_view->getLineCount(), count);
        const int top = std::min(shownTop, count - m_view->getViewSize());
        QCOMPARE(m_view->getViewTop(), top);
        QCOMPARE(recordsMisfit(*provider), QString());
        QCOMPARE(shownText().section('\n', 0, 0), QString::fromLatin1(linesOf(rewrite, top, top).chopped(1)));
        QCOMPARE(scrollBar()->value(), top);

        QApplication::clipboard()->setText(c_nothingCopied);
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m_view->getViewTop(), top);
        const QString copied = QApplication::clipboard()->text();
        if (action == QLatin1String("Select All"))
            QVERIFY2(copied.size() > 1000 && rewrite.startsWith(copied.toLatin1()), qPrintable(copied.right(40)));
        else if (top == shownTop)
            QCOMPARE(copied, QString::fromLatin1(linesOf(rewrite, shownTop + 1, shownTop + 2)));
        else // the selected lines are gone
            QCOMPARE(copied, c_nothingCopied);
    }

    // While the rewritten file is still indexed, a key the user presses sets
    // the view as it asks, and a resize keeps the top the view is held to.
    void aLargeFileRewrittenInPlaceWhileTheViewMoves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("top"); // -1: the last page
        QTest::newRow("Home") << QStringLiteral("Home") << 0;
        QTest::newRow("End") << QStringLiteral("End") << -1;
        QTest::newRow("resize") << QStringLiteral("resize") << 100000;
    }

    void aLargeFileRewrittenInPlaceWhileTheViewMoves()
    {
        QFETCH(QString, move);
        QFETCH(int, top);
        QString path;
        TextProvider* provider = showText(false, wordLines("old", 120000, 99), &path);
        QTRY_VERIFY(!provider->hasPendingText());
        m_view->setView(100000, -1);
        const QByteArray rewrite = wordLines("new", 125000, 99);
        rewriteFile(path, rewrite, false);

        m_view->update();
        QVERIFY(provider->hasPendingText());
        if (move == QLatin1String("resize"))
            m_view->resize(400, 200);
        else
            QTest::keyClick(textArea(), move == QLatin1String("Home") ? Qt::Key_Home : Qt::Key_End);
        QTRY_VERIFY(!provider->hasPendingText());
        QCOMPARE(m_view->getViewTop(), top < 0 ? rewrite.count('\n') - m_view->getViewSize() : top);
        QCOMPARE(recordsMisfit(*provider), QString());
    }

    // Save As writes the whole text also while a large one is still taken
    // in over the viewer's updates: right after it was shown, or grew.
    void saveAsWritesAllOfALargeText_data()
    {
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("added");
        const QByteArray large = wordLines("old", 200000, 99); // taken in over several updates
        QTest::newRow("just shown") << large << QByteArray();
        QTest::newRow("grown") << wordLines("old", 10) << large;
        QTest::newRow("shown and grown") << large << large;
    }

    void saveAsWritesAllOfALargeText()
    {
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, added);
        QString path;
        showText(false, shown, &path);
        if (!added.isEmpty()) {
            appendFile(path, added);
            m_view->update();
        }
        const QString saved = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_files));
        QVERIFY(m_view->saveTextTo(saved));
        const QByteArray savedText = fileContent(saved);
        QCOMPARE(savedText.size(), shown.size() + added.size());
        QCOMPARE(savedText, shown + added);
        QCOMPARE(m_view->getLineCount(), (shown + added).count('\n'));
    }

    // Right after the file changed, before the viewer's next update, Copy and
    // Save As first take the change in: the copy holds what the view then
    // highlights, Save As writes what the file holds.
    void copyAndSaveRightAfterAChange_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("copied");
        QTest::newRow("replaced by 30 shorter lines")
            << wordLines("short", 30) << true << QStringLiteral("short 28\nshort 29\n");
        QTest::newRow("written over to the same size")
            << wordLines("new", 100) << false << QStringLiteral("new 28\nnew 29\nnew 30");
        const QByteArray longer = wordLines("new", 100, 300);
        QTest::newRow("written over by longer lines")
            << longer << false << QString::fromLatin1(linesOf(longer, 28, 30).chopped(300 - 5));
        QTest::newRow("emptied") << QByteArray() << true << c_nothingCopied;
    }

    void copyAndSaveRightAfterAChange()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(bool, truncated);
        QFETCH(QString, copied);
        QString path;
        showText(false, wordLines("old", 100), &path);
        m_view->setView(20, -1);
        QCOMPARE(dragFromTo(8, 0, 10, 6), QStringLiteral("old 28\nold 29\nold 30"));
        QApplication::clipboard()->setText(c_nothingCopied);
        rewriteFile(path, rewrite, truncated);

        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
        // The last row's own newline is copied, though the text area has none to highlight.
        const QString shownPart = copied == c_nothingCopied ? QString() : copied.endsWith('\n') ? copied.chopped(1) : copied;
        QCOMPARE(highlighted(), shownPart);
        QCOMPARE(saveThroughTheMenu(), rewrite);
    }

    // All of a text of more than one block of lines selected, then the file
    // changed: Copy and Save As give what the file now holds, nothing for an
    // emptied file.
    void selectAllOfAChangedText_data()
    {
        QTest::addColumn<QByteArray>("rewrite");
        QTest::addColumn<QString>("copied"); // before the next Select All
        QTest::newRow("emptied") << QByteArray() << c_nothingCopied;
        QTest::newRow("cut to 5 lines") << wordLines("old", 5) << QString::fromLatin1(wordLines("old", 5));
        QTest::newRow("replaced by as many other lines")
            << wordLines("new", 4097) << QString::fromLatin1(wordLines("new", 4097));
        // The selection ends where the old text did.
        QTest::newRow("replaced by more lines")
            << wordLines("new", 9000) << QString::fromLatin1(wordLines("new", 4097));
    }

    void selectAllOfAChangedText()
    {
        QFETCH(QByteArray, rewrite);
        QFETCH(QString, copied);
        QString path;
        showText(false, wordLines("old", 4097), &path);
        QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c_nothingCopied);
        rewriteFile(path, rewrite, true);

        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QCOMPARE(saveThroughTheMenu(), rewrite);
        QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), rewrite.isEmpty() ? c_nothingCopied : QString::fromLatin1(rewrite));
    }

    // Lines past the text's end, where it changed after the last update, give
    // nothing: no newline for a block of lines that reads empty.
    void linesPastTheEndGiveNothing_data()
    {
        QTest::addColumn<int>("keptLines");
        QTest::newRow("emptied") << 0;
        QTest::newRow("cut inside the second block of lines") << 6000;
        QTest::newRow("cut inside the last block of lines") << 8194;
    }

    void linesPastTheEndGiveNothing()
    {
        QFETCH(int, keptLines);
        const QByteArray old = wordLines("old", 8197);
        const QString path = writeFile(old);
        auto* provider = new HeldFileProvider(path.toStdString());
        m_view->setTextProvider(provider);
        QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c_nothingCopied);
        provider->held = true;
        const QByteArray kept = linesOf(old, 0, keptLines - 1);
        rewriteFile(path, kept, true);

        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        if (keptLines == 0)
            QCOMPARE(copied, c_nothingCopied);
        else
            QVERIFY2(kept.startsWith(copied.toLatin1()) && !copied.isEmpty(), qPrintable(copied.right(40)));
        // A save reads the whole text the view counted, or writes nothing.
        const QString saved = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_files));
        ModalAnswerer answerer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QVERIFY(!m_view->saveTextTo(saved));
        QVERIFY(!QFile::exists(saved));
        QCOMPARE(answerer.text(), QStringLiteral("Unable to write to file\n%1\nCannot read \"%2\": "
                                                 "the file became shorter while it was read")
                                      .arg(saved, path));
    }

    void aTextThatCannotAllBeReadIsNotSaved_data()
    {
        QTest::addColumn<bool>("asUser"); // in a child, as an ordinary user, whom permissions stop
        QTest::addColumn<bool>("duringTheSave"); // or before it
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why");
        QTest::newRow("made unreadable before the save") << true << false << "unreadable" << "Permission denied";
        QTest::newRow("made unreadable during the save") << true << true << "unreadable" << "Permission denied";
        QTest::newRow("removed during the save") << false << true << "removed" << "No such file or directory";
        QTest::newRow("cut short during the save")
            << false << true << "cut short" << "the file became shorter while it was read";
    }

    // A Save As over an old file that cannot get the whole text leaves the old
    // file as it was, makes no file beside it, and tells why.
    void aTextThatCannotAllBeReadIsNotSaved()
    {
        QFETCH(bool, asUser);
        QFETCH(bool, duringTheSave);
        QFETCH(QString, change);
        QFETCH(QString, why);
        if (asUser && !ChildRun::isChild()) {
            if (!OtherUser::canSwitch())
                QSKIP("only root can run a child as another user");
            ZEL_RUN_IN_CHILD();
        }
        if (asUser) {
            // The user may then remove the test's folder when it ends.
            QVERIFY(OtherUser::setOwner(m_dir.path(), OtherUser::c_user, OtherUser::c_group, 0700));
            QVERIFY(OtherUser::become());
        }
        const QString path = writeFile(wordLines("shown", 10000));
        const QString target = m_dir.filePath(QStringLiteral("target.txt"));
        const QByteArray oldBytes = "an old file of forty-two bytes, kept whole";
        QCOMPARE(oldBytes.size(), 42);
        QVERIFY(FailingWrite::writeFile(target, oldBytes));
        auto* provider = new ChangedWhileSavedProvider(path.toStdString());
        m_view->setTextProvider(provider);
        QVERIFY(!provider->hasPendingText());
        const auto doChange = [path, change] {
            if (change == QLatin1String("unreadable"))
                QFile::setPermissions(path, QFileDevice::Permissions());
            else if (change == QLatin1String("removed"))
                QFile::remove(path);
            else
                QFile(path).resize(1000);
        };
        if (duringTheSave)
            provider->change = doChange;
        else
            doChange();
        const auto entries = [this, path] {
            QStringList names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            names.removeOne(QFileInfo(path).fileName());
            return names;
        };
        const QStringList before = entries();

        ModalAnswerer answerer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QVERIFY(!m_view->saveTextTo(target));
        QVERIFY(answerer.answered());
        QCOMPARE(answerer.text(), QStringLiteral("Unable to write to file\n%1\nCannot read \"%2\": %3").arg(target, path, why));
        QCOMPARE(fileContent(target), oldBytes);
        QCOMPARE(entries(), before);
    }

    // A search right after the file changed finds the text as it now is.
    void aSearchRightAfterAChange()
    {
        QString path;
        TextProvider* provider = showText(false, wordLines("old", 100), &path);
        QTest::keyClick(textArea(), Qt::Key_Home);
        rewriteFile(path, wordLines("short", 30), true);

        m_view->findText();
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        QLineEdit* findText = findBar->findChild<QComboBox*>()->lineEdit();
        QTest::keyClicks(findText, QStringLiteral("short 29"));
        QTest::keyClick(findText, Qt::Key_Return);
        QTRY_COMPARE(highlighted(), QStringLiteral("short 29"));
        QVERIFY(m_view->getViewTop() <= 29 && m_view->getViewBottom() >= 29);
        QCOMPARE(m_view->getLineCount(), 30);
        QCOMPARE(recordsMisfit(*provider), QString());
    }

private:
    // What is wrong with what the viewer reports, if anything: the text area
    // holds one row for each line from the view's top to its bottom, showing
    // that line, and its first and last rows lie inside the viewport.
    QString recordsMisfit(const TextProvider& provider) const
    {
        const int top = m_view->getViewTop();
        const int bottom = m_view->getViewBottom();
        if (top < 0 || bottom < 0) {
            if (top != -1 || bottom != -1 || !shownText().isEmpty())
                return QStringLiteral("lines %1 to %2 reported, \"%3\" shown").arg(top).arg(bottom).arg(shownText());
            return QString();
        }
        const QStringList rows = shownText().split('\n');
        if (rows.size() != bottom - top + 1)
            return QStringLiteral("lines %1 to %2 reported, %3 rows shown").arg(top).arg(bottom).arg(rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row] != providerLine(provider, top + row))
                return QStringLiteral("row %1 shows \"%2\", line %3 is \"%4\"")
                    .arg(row)
                    .arg(rows[row])
                    .arg(top + row)
                    .arg(providerLine(provider, top + row));
        }
        return misfitOfShownRows(rows.last());
    }

    // Drags from the start of the first row past the end of the last and
    // copies; gives what was copied.
    QString dragOverRows(int first, int last)
    {
        QWidget* viewport = textArea()->viewport();
        const int pastTheEnd = viewport->width() - 2;
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, lineRect(first).center().y()));
        QTest::mouseMove(viewport, QPoint(pastTheEnd, lineRect(last).center().y()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(pastTheEnd, lineRect(last).center().y()));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    // Drags from (row, column) to (row, column) of the shown rows and copies;
    // gives what was copied.
    QString dragFromTo(int fromRow, int fromColumn, int toRow, int toColumn)
    {
        QWidget* viewport = textArea()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(fromRow, fromColumn));
        QTest::mouseMove(viewport, pointAt(toRow, toColumn));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(toRow, toColumn));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    // The characters the text area highlights, rows ended by newlines.
    QString highlighted() const
    {
        return textArea()->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }

    // Chooses Save As in the context menu, answering the file dialog with a
    // new file; gives what was written to it.
    QByteArray saveThroughTheMenu()
    {
        const QString saved = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_files));
        m_store->dialog()->answer = saved;
        auto* menu = m_view->findChild<QMenu*>(QStringLiteral("text view menu"));
        popupAndChoose(menu, menu->actions().at(3));
        return fileContent(saved);
    }

    DialogStore* m_store = nullptr;
};

ZEL_TEST_MAIN(tst_TextViewCopy)
#include "tst_TextViewCopy.moc"
