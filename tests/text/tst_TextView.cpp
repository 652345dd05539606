// Mouse events of QTest go through the window, as the window system's do:
// a press grabs the mouse for the widget under it, and moves carry the buttons.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "../files/FileDialogTestSupport.h"
#include "ChildRun.h"
#include "FailingWrite.h"
#include "ModalAnswerer.h"
#include "SpecialPaths.h"
#include "TestApplication.h"
#include "TextViewFixture.h"
#include "UserInput.h"

#include <zel/FileTextProvider.h>
#include <zel/StreamTextProvider.h>
#include <zel/TextView.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

using DialogStore = RecordingDialogStore<TestStore>;

// Counts the resize events of a widget while it lives.
class ViewportResizeCounter : public QObject
{
public:
    // The counter has no parent and installs itself as an event filter, so a local variable is
    // enough: Qt drops a destroyed QObject from the filters of the widget it watched. The int
    // behind count must outlive the counter, since resizes are added through the pointer.
    ViewportResizeCounter(QWidget* widget, int* count)
        : m_count(count)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ++*m_count;
        // Returning false passes the event on. With true the widget would never see its own
        // resize, and the layout under test would change because it was being watched.
        return false;
    }

private:
    int* m_count;
};

} // namespace

// Drives a TextView through keys, mouse, wheel, menu and find bar, and checks the line numbers it
// reports against what its text area draws. QtTest runs the private slots as tests; a slot with a
// _data partner runs once for each row that partner adds, with init() and cleanup() around the
// run. The fixture holds the view and the helpers that write files and measure rows, while the
// store stays the same for the whole run. QObject has to remain the first base class, because moc
// requires it.
class tst_TextView : public QObject, public TextViewFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One store serves all tests, so whatever a test changes in it, such as the text font, has
        // to be put back by that test.
        m_store = new DialogStore; // lives until the process ends
        // QSignalSpy keeps signal arguments as QVariants by their registered type;
        // menuEntriesDependOnTheProvider() reads the QAction pointers back out of them.
        qRegisterMetaType<QAction*>();
    }

    // A new view for each test and each data row: scroll position, provider, font and size of one
    // run do not reach the next.
    void init() { createView(); }
    // Runs after a failed run too. A failing QCOMPARE returns from the test function at once, so
    // tests leave the view to be destroyed here rather than at their own end.
    void cleanup() { m_view.reset(); }

    // Lines are counted from 0 and both ends of the view are inclusive. With a view size of 20,
    // for example, the file's 1000 lines open at 980 to 999, and Home shows 0 to 19.
    void showsTheEndAndMovesWithKeys()
    {
        const QString path = writeFile(numberedLines(1000));
        m_view->setTextProvider(new FileTextProvider(path.toStdString()));
        const int size = m_view->getViewSize();
        QCOMPARE(m_view->getViewTop(), 1000 - size);
        QCOMPARE(m_view->getViewBottom(), 999);
        QCOMPARE(shownText().split('\n').first(), QStringLiteral("line %1").arg(1000 - size));

        QTest::keyClick(textArea(), Qt::Key_Home);
        QCOMPARE(m_view->getViewTop(), 0);
        QCOMPARE(m_view->getViewBottom(), size - 1);
        QCOMPARE(shownText().split('\n').first(), QStringLiteral("line 0"));
        QTest::keyClick(textArea(), Qt::Key_Down);
        QCOMPARE(m_view->getViewTop(), 1);
        QTest::keyClick(textArea(), Qt::Key_PageDown);
        // A page step is the whole view size, without an overlapping line: with 20 lines the top
        // goes from 1 to 21, and Page Up brings it back to 1.
        QCOMPARE(m_view->getViewTop(), 1 + size);
        QTest::keyClick(textArea(), Qt::Key_PageUp);
        QTest::keyClick(textArea(), Qt::Key_Up);
        QTest::keyClick(textArea(), Qt::Key_Up);
        QCOMPARE(m_view->getViewTop(), 0);
        QTest::keyClick(textArea(), Qt::Key_End);
        QCOMPARE(m_view->getViewBottom(), 999);
        // Already at the end, Page Down must not push the top past the last full page.
        QTest::keyClick(textArea(), Qt::Key_PageDown);
        QCOMPARE(m_view->getViewTop(), 1000 - size);
        // The bar's value is the number of the top line, not of the last one, so its maximum is
        // the top of the last page: 980 for 1000 lines and a view of 20.
        QCOMPARE(scrollBar()->maximum(), 1000 - size);
        QCOMPARE(scrollBar()->value(), 1000 - size);
    }

    void followsTheEndOnlyWhileItIsInView()
    {
        const QString path = writeFile(numberedLines(1000));
        m_view->setTextProvider(new FileTextProvider(path.toStdString()));
        const int size = m_view->getViewSize();
        appendFile(path, numberedLines(10, 1000));
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), 1009);
        QCOMPARE(m_view->getViewTop(), 1010 - size);

        // With the end out of sight, the same growth may only widen the scroll bar's range; the
        // lines the user is reading stay where they are.
        QTest::keyClick(textArea(), Qt::Key_Home);
        appendFile(path, numberedLines(10, 1010));
        m_view->update();
        QCOMPARE(m_view->getViewTop(), 0);
        QCOMPARE(scrollBar()->maximum(), 1020 - size);
    }

    // What the user sees: at either end of a long file and in between, the
    // first and the last shown line lie wholly inside the text area's
    // viewport, in any font and height, with and without the horizontal scroll
    // bar of a wide line, and with rows drawn taller in a fallback font, on
    // every line or on a few.
    void shownLinesFitTheViewport_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("wideLine");
        QTest::addColumn<int>("tallEvery"); // 0: no taller rows
        const struct {
            const char* name;
            bool wideLine;
            int tallEvery;
        } contents[] = {{"", false, 0}, {", wide line", true, 0}, {", all tall", false, 1}, {", few tall", false, 7}};
        // Two families, three sizes, four heights and four contents give 96 rows. The family, size
        // and height go into the row's name, so a failure tells which layout did not fit.
        for (const char* family : {"DejaVu Sans Mono", "DejaVu Sans"}) {
            for (int pointSize : {7, 10, 16}) {
                for (int height : {160, 300, 480, 998}) {
                    for (const auto& content : contents) {
                        QTest::addRow("%s %dpt, %dpx%s", family, pointSize, height, content.name)
                            << QString::fromLatin1(family) << pointSize << height << content.wideLine
                            << content.tallEvery;
                    }
                }
            }
        }
    }

    void shownLinesFitTheViewport()
    {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(int, height);
        QFETCH(bool, wideLine);
        QFETCH(int, tallEvery);
        const QFont font = setViewFont(family, pointSize);
        // The taller rows come from characters the main font lacks. Without a fallback font that
        // draws them higher than plain text, these rows would pass without testing anything, so
        // that is checked first.
        if (tallEvery > 0) {
            verifyFallbackFontPresent();
            QVERIFY2(laidOutHeight(font, QStringLiteral("\u65e5\u672c")) > laidOutHeight(font, QStringLiteral("line")),
                     "the characters are not drawn taller than the font's own");
        }
        m_view->resize(720, height);
        QByteArray content = linesWithTallGlyphs(1000, tallEvery);
        if (wideLine) // one near each end, so the scroll bar shows on the first and the last page
            content = numberedLines(2) + QByteArray(400, 'w') + '\n' + numberedLines(995, 3) + QByteArray(400, 'w')
                      + '\n' + numberedLines(1, 999);
        const QString path = writeFile(content);
        // The content ends with a newline, so the split gives one more, empty entry at the end;
        // indexes 0 to 999 still match the file's line numbers.
        QStringList lines = QString::fromUtf8(content).split('\n');
        // Captures the list by reference: once lines is assigned again for the grown file, the
        // same lambda looks up the new last line. The helper answers with a description of what
        // does not fit, so comparing it with an empty string prints that description on failure.
        const auto misfitEndingWith = [&](int line) { return misfitOfShownRows(lines.at(line)); };
        m_view->setTextProvider(new FileTextProvider(path.toStdString()));
        QCOMPARE(m_view->getViewBottom(), 999);
        QCOMPARE(misfitEndingWith(999), QString());

        QTest::keyClick(textArea(), Qt::Key_Home);
        QCOMPARE(m_view->getViewTop(), 0);
        QCOMPARE(shownText().split('\n').first(), lines.first());
        QCOMPARE(misfitEndingWith(m_view->getViewBottom()), QString());
        m_view->setView(500, -1);
        QCOMPARE(m_view->getViewTop(), 500);
        QCOMPARE(misfitEndingWith(m_view->getViewBottom()), QString());
        QTest::keyClick(textArea(), Qt::Key_End);
        QCOMPARE(m_view->getViewBottom(), 999);
        QCOMPARE(misfitEndingWith(999), QString());

        // Up from the end shows the line above the first shown one at the top; Down goes back.
        const int endTop = m_view->getViewTop();
        // Rows of different heights make this step delicate: the page one line up may hold another
        // number of lines, yet the top must move by exactly one, and Down must lead back to the
        // same top and bottom.
        QTest::keyClick(textArea(), Qt::Key_Up);
        QCOMPARE(m_view->getViewTop(), endTop - 1);
        QCOMPARE(misfitEndingWith(m_view->getViewBottom()), QString());
        QTest::keyClick(textArea(), Qt::Key_Down);
        QCOMPARE(m_view->getViewTop(), endTop);
        QCOMPARE(m_view->getViewBottom(), 999);

        // A growing file keeps its newest line in sight.
        const QByteArray more = linesWithTallGlyphs(10, tallEvery, 1000);
        // Numbering goes on from 1000, with taller rows as in the first part, so the view has to
        // fit the last page again and not just shift it by ten lines.
        appendFile(path, more);
        lines = QString::fromUtf8(content + more).split('\n');
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), 1009);
        QCOMPARE(misfitEndingWith(1009), QString());
    }

    // Making room for the horizontal scroll bar can drop the wide line that
    // needed it; the bar then goes, and the view must not grow back and take
    // turns with the bar for ever. Here the wide line leads the last page, in
    // taller glyphs, and with its bar that page is one pixel too tall.
    void theScrollBarOfAWideTopLineSettles()
    {
        verifyFallbackFontPresent();
        const QFont font = setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        auto* stream = new StreamTextProvider;
        // Two plain rows, there only to measure: the distance between their tops is the height of
        // one row as the text area lays it out.
        stream->addText("a\nb");
        m_view->setTextProvider(stream);
        QWidget* viewport = textArea()->viewport();
        const int lineHeight = lineRect(1).top() - lineRect(0).top();
        const int margin = int(textArea()->document()->documentMargin());
        const QByteArray wide = "\xe6\x97\xa5\xe6\x9c\xac " + QByteArray(400, 'w');
        // Layout heights are fractions of a pixel. Rounding up gives the whole pixels the row
        // needs, so that the page built below misses by one pixel and not by a part of one.
        const int wideHeight = int(std::ceil(laidOutHeight(font, QString::fromUtf8(wide))));
        // The bar is not shown yet, so its height is taken from its size hint.
        const int barHeight = textArea()->horizontalScrollBar()->sizeHint().height();
        QVERIFY(wideHeight > lineHeight);
        // The view size holds pages of the wide line and `size - 1` others.
        const int spare = margin + wideHeight + barHeight - 1;
        // The view size should come to 14. By the formula of pageLines in
        // rowsFitAgainWhenTheFindBarOpens(), a viewport with 13 plain rows and this spare height
        // counts 13 + 2 - 1 = 14 lines, provided the spare holds at least two and less than three
        // line heights.
        QVERIFY2(spare >= 2 * lineHeight && spare < 3 * lineHeight, "the fonts' heights do not suit the case");
        const int size = 14;
        // The view's height minus the viewport's is what frame and other widgets take; the rest is
        // the viewport height wanted. With the horizontal bar shown, 13 plain rows, the wide one
        // and both margins lack one pixel; without the bar they have room.
        m_view->resize(720, m_view->height() - viewport->height() + 2 * margin + (size - 1) * lineHeight
                                + wideHeight + barHeight - 1);
        // The resize reaches the text area through the event loop, so the test waits for the new
        // size before it relies on it.
        QTRY_COMPARE(m_view->getViewSize(), size);

        const int wideLine = 1000 - size; // the first line of the last page
        const QByteArray content = numberedLines(wideLine) + wide + '\n' + numberedLines(999 - wideLine, wideLine + 1);
        int resizes = 0;
        // Installed after the view has taken its size, so that the count holds just the resizes
        // that come from showing the text.
        ViewportResizeCounter counter(viewport, &resizes);
        m_view->setTextProvider(new FileTextProvider(writeFile(content).toStdString()));
        // A view and a bar that take turns need the event loop to do so. Twenty rounds give them
        // time to, and the number of resizes would then go well past two.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // The bar came with the wide line and went with it: the view made room once.
        QVERIFY2(resizes <= 2, qPrintable(QStringLiteral("the viewport was resized %1 times").arg(resizes)));
        QVERIFY(!textArea()->horizontalScrollBar()->isVisible());
        QCOMPARE(m_view->getViewTop(), wideLine + 1);
        QCOMPARE(misfitOfShownLines(999), QString());

        // Asked for by its top, the page keeps the wide line and drops its last line instead.
        m_view->setView(wideLine, -1);
        QCOMPARE(m_view->getViewTop(), wideLine);
        QVERIFY(textArea()->horizontalScrollBar()->isVisible());
        QCOMPARE(m_view->getViewBottom(), 998);
        QCOMPARE(misfitOfShownLines(998), QString());
    }

    // The find bar takes less than a line of the main font from the text
    // area, so the view size stays; the rows, taller in a fallback font, are
    // fitted again so that the last line stays in sight.
    void rowsFitAgainWhenTheFindBarOpens()
    {
        verifyFallbackFontPresent();
        const QFont font = setViewFont(QStringLiteral("DejaVu Sans Mono"), 28);
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        const int closedHeight = textArea()->contentsRect().height();
        // Opened and hidden once just to measure how much height the find bar takes from the text
        // area. Both changes pass through the layout, hence the waiting comparisons.
        m_view->findText();
        QTRY_VERIFY(textArea()->contentsRect().height() < closedHeight);
        const int taken = closedHeight - textArea()->contentsRect().height();
        findBar->hide();
        QTRY_COMPARE(textArea()->contentsRect().height(), closedHeight);

        // A text area height whose page keeps its size without the find bar's
        // height, holding fewer tall rows than the page has lines, with less
        // than that height to spare below them.
        const QByteArray content = linesWithTallGlyphs(200, 1);
        const qreal lineHeight = laidOutHeight(font, QStringLiteral("X"));
        const qreal rowHeight = laidOutHeight(font, QString::fromUtf8(content.split('\n').first()));
        // Two preconditions of the case: the find bar must take less than a plain line, or the
        // view size would have to change, and the rows must be taller than a plain line, or the
        // view size alone would tell how many fit.
        QVERIFY(taken < lineHeight && rowHeight > lineHeight);
        const int margin = int(textArea()->document()->documentMargin());
        // The number of lines the view is expected to count for a text area of height h, by the
        // main font's line height; the row heights play no part in it.
        const auto pageLines = [&](int h) { return int((h - margin) / lineHeight) - 1; };
        // Example with a margin of 4, lines of 40, rows of 50 and a find bar of 30: height 434
        // counts 9 lines, and so does 404. Its 426 pixels for rows hold 8 tall ones and leave 26,
        // less than the bar takes, so opening the bar cuts the eighth row.
        const auto suits = [&](int h) {
            const qreal rows = h - 2 * margin;
            return pageLines(h) == pageLines(h - taken) && int(rows / rowHeight) < pageLines(h)
                   && std::fmod(rows, rowHeight) < taken - 1;
        };
        int height = 400;
        // Tries one height after another from 400; reaching 2000 means that none suits these
        // fonts, and the test then fails with that reason instead of checking a case that proves
        // nothing.
        while (height < 2000 && !suits(height))
            ++height;
        QVERIFY2(height < 2000, "no height suits the case");
        m_view->resize(720, m_view->height() - closedHeight + height);
        QTRY_COMPARE(textArea()->contentsRect().height(), height);
        m_view->setTextProvider(new FileTextProvider(writeFile(content).toStdString()));
        const QString lastLine = QString::fromUtf8(content.split('\n').at(199));
        QCOMPARE(misfitOfShownRows(lastLine), QString());
        const int size = m_view->getViewSize();
        m_view->findText();
        QTRY_COMPARE(textArea()->contentsRect().height(), height - taken);
        // An unchanged view size is the point of the case: a view that fitted its rows only when
        // this number changes would leave the last row cut off.
        QCOMPARE(m_view->getViewSize(), size);
        QCOMPARE(m_view->getViewBottom(), 199);
        QCOMPARE(misfitOfShownRows(lastLine), QString());
    }

    // A line wider than the window on the first page brings the horizontal
    // scroll bar; every way to the top still shows line 0 at the top.
    void theTopStaysAboveAWideLine_data()
    {
        QTest::addColumn<int>("wideLine");
        QTest::addColumn<int>("height");
        for (int wideLine : {0, 5, 10}) {
            for (int height : {160, 300, 480})
                QTest::addRow("wide line %d, %dpx", wideLine, height) << wideLine << height;
        }
    }

    void theTopStaysAboveAWideLine()
    {
        QFETCH(int, wideLine);
        QFETCH(int, height);
        m_view->resize(720, height);
        const QByteArray content =
            numberedLines(wideLine) + "line " + QByteArray::number(wideLine) + ' ' + QByteArray(400, 'w') + '\n'
            + numberedLines(999 - wideLine, wideLine + 1);
        m_view->setTextProvider(new FileTextProvider(writeFile(content).toStdString()));
        QCOMPARE(m_view->getViewBottom(), 999);
        // QVERIFY2 returns from the function it stands in, here the lambda: after a failure the
        // test goes on to the next way to the top, and still counts as failed. The name passed in
        // tells which way it was.
        const auto verifyTopLineZero = [&](const char* how) {
            QVERIFY2(m_view->getViewTop() == 0, how);
            QVERIFY2(shownText().startsWith(QStringLiteral("line 0")), how);
            const QString misfit = misfitOfShownRows(shownText().split('\n').last());
            QVERIFY2(misfit.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(how), misfit)));
        };

        QTest::keyClick(textArea(), Qt::Key_Home);
        verifyTopLineZero("Home");
        // Goes away from the top before the next way is tried; otherwise that one would pass by
        // doing nothing.
        QTest::keyClick(textArea(), Qt::Key_End);
        m_view->setView(0, -1);
        verifyTopLineZero("setView(0, -1)");
        QTest::keyClick(textArea(), Qt::Key_End);
        scrollBar()->setValue(0);
        verifyTopLineZero("the scroll bar");
        m_view->setView(3, -1);
        wheel(120);
        verifyTopLineZero("the wheel");
        m_view->setView(1, -1);
        QTest::keyClick(textArea(), Qt::Key_Up);
        verifyTopLineZero("Up");
    }

    // A match just above a wide line is shown at the top, inside the viewport.
    void aMatchAboveAWideLineIsShown_data()
    {
        QTest::addColumn<int>("height");
        for (int height = 160; height <= 520; height += 40)
            QTest::addRow("%dpx", height) << height;
    }

    void aMatchAboveAWideLineIsShown()
    {
        QFETCH(int, height);
        m_view->resize(720, height);
        // The find bar is open before the text is shown, so the pages are fitted to the height it
        // leaves, and typing in it later does not resize the text area.
        m_view->findText();
        const QByteArray content = numberedLines(100) + "needle\n" + numberedLines(4, 101) + QByteArray(400, 'w')
                                   + '\n' + numberedLines(894, 106);
        m_view->setTextProvider(new FileTextProvider(writeFile(content).toStdString()));
        QTest::keyClick(textArea(), Qt::Key_Home);
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        // Typing alone starts the search; no Return is pressed. The result is waited for below.
        QTest::keyClicks(findBar->findChild<QComboBox*>()->lineEdit(), QStringLiteral("needle"));
        QTRY_COMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
        QCOMPARE(m_view->getViewTop(), 100);
        // cursorRect() is in viewport coordinates, so 0 and the viewport's height are the limits
        // for a match that is in sight.
        const QRect match = textArea()->cursorRect();
        QVERIFY2(match.top() >= 0 && match.bottom() < textArea()->viewport()->height(),
                 qPrintable(QStringLiteral("the match lies at %1 to %2 in a viewport %3 high")
                                .arg(match.top())
                                .arg(match.bottom())
                                .arg(textArea()->viewport()->height())));
    }

    // A press, or a drag along a row, selects the row the text area draws
    // under the pointer, wherever in the row's height the pointer is; a drag
    // over all shown rows copies exactly the shown lines.
    void thePointerSelectsTheRowItIsOver_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("every");
        for (const char* family : {"DejaVu Sans Mono", "DejaVu Sans"}) {
            for (int pointSize : {7, 10, 16}) {
                for (int height : {300, 700})
                    QTest::addRow("%s %dpt, %dpx", family, pointSize, height)
                        << QString::fromLatin1(family) << pointSize << height << 0;
            }
        }
        // The rows above differ in font and height but have lines of one kind. This one mixes row
        // heights, where dividing the pointer's y by a fixed line height would pick the wrong row.
        QTest::newRow("rows of different heights") << QStringLiteral("DejaVu Sans Mono") << 10 << 700 << 3;
    }

    void thePointerSelectsTheRowItIsOver()
    {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(int, height);
        QFETCH(int, every);
        if (every > 0)
            verifyFallbackFontPresent();
        setViewFont(family, pointSize);
        m_view->resize(720, height);
        m_view->setTextProvider(new FileTextProvider(writeFile(linesWithTallGlyphs(1000, every)).toStdString()));
        // A page in the middle of the file can scroll either way, so the check at the end that the
        // top is still 500 would notice a scroll up as well as down.
        m_view->setView(500, -1);
        QCOMPARE(m_view->getViewTop(), 500);
        QWidget* viewport = textArea()->viewport();
        const QStringList rows = shownText().split('\n');
        QVERIFY(rows.size() > 5);
        // Right of the text but still inside the viewport: the drag takes the row to its end and
        // does not count as leaving the area.
        const int pastTheEnd = viewport->width() - 2;
        for (int row = 0; row < rows.size(); ++row) {
            const QRect rect = lineRect(row);
            // QRect::bottom() is the last pixel row inside the rectangle, so all three heights
            // belong to the row. The two edges are where a rounding error would select a
            // neighbour.
            for (int y : {rect.top(), rect.center().y(), rect.bottom()}) {
                QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, y));
                QTest::mouseMove(viewport, QPoint(pastTheEnd, y));
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(pastTheEnd, y));
                QVERIFY2(textArea()->textCursor().selectedText() == rows[row],
                         qPrintable(QStringLiteral("row %1 at y %2 selects \"%3\"")
                                        .arg(row)
                                        .arg(y)
                                        .arg(textArea()->textCursor().selectedText())));
            }
            // Copy must agree with the selection on screen. It follows the drag at the row's
            // bottom edge, the last of the three.
            QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), rows[row]);
        }

        const QRect last = lineRect(rows.size() - 1);
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, lineRect(0).center().y()));
        QTest::mouseMove(viewport, QPoint(pastTheEnd, last.center().y()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(pastTheEnd, last.center().y()));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        // The drag ends at the end of the last row and not at the start of a next line, so the
        // copied text has newlines between the lines but none after the last.
        QCOMPARE(QApplication::clipboard()->text(), rows.join('\n'));
        QCOMPARE(m_view->getViewTop(), 500); // nothing scrolled on the way
    }

    void aShortTextFillsFromTheTop()
    {
        auto* stream = new StreamTextProvider;
        stream->addText("first\nsecond");
        m_view->setTextProvider(stream);
        QCOMPARE(m_view->getViewTop(), 0);
        QCOMPARE(m_view->getViewBottom(), 1);
        QVERIFY(scrollBar()->isEnabled());
        const int size = m_view->getViewSize();
        // The leading newline ends "second", and chopping the last one avoids an empty line at the
        // end. That makes size + 4 lines: with a view of 20, 24 lines, the last being 23 and the
        // top 4.
        stream->addText(QByteArray("\n" + numberedLines(size + 2)).chopped(1).toStdString());
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), size + 3);
        QCOMPARE(m_view->getViewTop(), 4);
        // A full view at the end follows what comes; scrolled away, it stays.
        stream->addText("\nmore\nand more");
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), size + 5);
        QCOMPARE(shownText().split('\n').last(), QStringLiteral("and more"));
        QTest::keyClick(textArea(), Qt::Key_Home);
        stream->addText("\nlast");
        m_view->update();
        QCOMPARE(m_view->getViewTop(), 0);
        // Resetting the stream takes away the lines the view is showing, with fewer lines than its
        // current top or bottom; update() has to cope with that.
        stream->reset();
        m_view->update();
        QCOMPARE(shownText(), QString()); // a text that falls to no lines clears the area
        QVERIFY(!scrollBar()->isEnabled());
    }

    // End shows lines that the stream counted before the view's update; the
    // view still follows the updates, and a completed line is shown whole.
    void aStreamViewAtItsEndFollowsAfterEnd()
    {
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(numberedLines(30)));
        m_view->setTextProvider(stream);
        // The text must be longer than the view, or the view would show all of it and being at the
        // end would mean nothing.
        QVERIFY(m_view->getViewSize() < 30);
        QCOMPARE(m_view->getViewBottom(), 30); // the open line after the last newline
        stream->addText("more\npart");
        QTest::keyClick(textArea(), Qt::Key_End);
        QVERIFY(shownText().endsWith(QStringLiteral("\nmore\npart")));
        // The first bytes belong to a line already on screen. The view has to read "part" again to
        // show "partial"; adding just the new lines below would leave the old half there.
        stream->addText("ial\nnext\n");
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), m_view->getLineCount() - 1);
        // The stream's text ends with a newline: its last line, empty, is a row too.
        QVERIFY2(shownText().endsWith(QStringLiteral("\nmore\npartial\nnext\n")), qPrintable(shownText()));
        // Goes into the empty last line that is already shown, so the number of lines stays the
        // same while the text changes.
        stream->addText("last");
        m_view->update();
        QVERIFY2(shownText().endsWith(QStringLiteral("\nnext\nlast")), qPrintable(shownText()));
    }

    void theScrollBarIsDisabledWithoutLines_data()
    {
        QTest::addColumn<int>("provider");
        QTest::newRow("none") << 0;
        QTest::newRow("an empty stream") << 1;
        QTest::newRow("an empty file") << 2;
    }

    void theScrollBarIsDisabledWithoutLines()
    {
        QFETCH(int, provider);
        TextView view(nullptr, false);
        view.resize(400, 300);
        view.show();
        QVERIFY(zel::test::waitForWindowExposed(&view));
        if (provider == 1)
            view.setTextProvider(new StreamTextProvider);
        else if (provider == 2)
            view.setTextProvider(new FileTextProvider(writeFile(QByteArray()).toStdString()));
        // Tests find the view's parts by object name, so renaming one in TextView makes the lookup
        // return null.
        auto* bar = view.findChild<QScrollBar*>(QStringLiteral("scroll bar"));
        QVERIFY(!bar->isEnabled());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 0);
    }

    // A viewer polling a path that is no file to read (a folder opens, but
    // gives no bytes) sees a change at most once, and the window stays free.
    void pollingAPathThatIsNoFile_data() { SpecialPaths::addRows(SpecialPaths::SpecialFilesOnly); }
    void pollingAPathThatIsNoFile()
    {
        ZEL_SPECIAL_PATH_ROW(paths, path, words);
        // Hands the work to FileTextProvider and just counts: calls shows that the polling goes
        // on, changes how often it reported something new.
        struct CountingProvider : FileTextProvider {
            using FileTextProvider::FileTextProvider;
            bool update() override
            {
                ++calls;
                const bool changed = FileTextProvider::update();
                changes += changed ? 1 : 0;
                return changed;
            }
            int calls = 0;
            int changes = 0;
        };
        // Nothing in this test calls update(); the view made with these arguments polls by itself,
        // and the calls counted below come from that.
        TextView view(nullptr, true, 5);
        view.resize(400, 300);
        auto* provider = new CountingProvider(path.toStdString());
        view.setTextProvider(provider);
        view.show();
        QVERIFY(zel::test::waitForWindowExposed(&view));
        // Twenty polls can only pass while the event loop runs, so this wait also shows that no
        // read of the path blocks the window.
        QTRY_VERIFY(provider->calls >= 20);
        QVERIFY2(provider->changes <= 1, qPrintable(QString::number(provider->changes)));
        QCOMPARE(view.getLineCount(), 0);
    }

    void wheelScrollsFourLinesANotch()
    {
        m_view->setTextProvider(new FileTextProvider(writeFile(numberedLines(100)).toStdString()));
        const int top = m_view->getViewTop();
        // Qt gives wheel turns in eighths of a degree, and 120 is the usual notch of 15 degrees.
        // Positive turns go up the text.
        wheel(120);
        QCOMPARE(m_view->getViewTop(), top - 4);
        // Two notches would go eight lines down, but the view is four lines above its last page,
        // so it must stop there.
        wheel(-240);
        QCOMPARE(m_view->getViewTop(), top);
        QTest::keyClick(textArea(), Qt::Key_Home);
        wheel(120);
        QCOMPARE(m_view->getViewTop(), 0);
    }

    void mouseSelectionIsCopied()
    {
        auto* stream = new StreamTextProvider;
        stream->addText("abcd\nefgh");
        m_view->setTextProvider(stream);
        QWidget* viewport = textArea()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(0, 2));
        mouseMove(viewport, pointAt(1, 1));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(1, 1));
        QVERIFY(m_view->hasSelection());
        // QTextCursor::selectedText() separates lines with U+2029 instead of a newline. The
        // clipboard must get a plain newline, which the copy below checks.
        QCOMPARE(textArea()->textCursor().selectedText(), QStringLiteral("cd\u2029e"));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("cd\ne"));

        // A click past the end of a row gives an empty selection there: Copy does nothing.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        // The press clears the selection of the drag before it, and at x 380, past the four
        // characters of the row, there is nothing to select.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(380, pointAt(0, 0).y()));
        QVERIFY(!m_view->hasSelection());
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // A stream whose text ends with a newline ends in an empty line, where
    // Select All ends: the line before it is copied whole.
    void selectAllCopiesTheWholeText_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::addColumn<QByteArray>("content");
        for (bool stream : {false, true}) {
            const char* kind = stream ? "stream" : "file";
            // A file that ends in a newline has as many lines as newlines, while a stream counts
            // one more, empty line after it. Both must copy "a\nb\n" with its last newline.
            QTest::addRow("%s, ended lines", kind) << stream << QByteArray("a\nb\n");
            QTest::addRow("%s, open last line", kind) << stream << QByteArray("a\nb");
            QTest::addRow("%s, non-ASCII", kind) << stream << QByteArray("gr\xc3\xbc\xc3\x9f\n\xe2\x82\xac\n");
        }
    }

    void selectAllCopiesTheWholeText()
    {
        QFETCH(bool, stream);
        QFETCH(QByteArray, content);
        showText(stream, content);
        QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(content));
    }

    void searchWithTheFindBar()
    {
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(numberedLines(50) + "needle one needle\n" + numberedLines(50, 51)));
        m_view->setTextProvider(stream);
        m_view->findText();
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        QVERIFY(findBar && findBar->isVisible());
        auto* warning = m_view->findChild<QLabel*>(QStringLiteral("warning label"));

        QLineEdit* findText = findBar->findChild<QComboBox*>()->lineEdit();
        QTest::keyClick(textArea(), Qt::Key_Home);
        QTest::keyClicks(findText, QStringLiteral("needle"));
        QTRY_COMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
        QCOMPARE(m_view->getViewTop(), 50);
        QVERIFY(!warning->isVisible());
        // Next searches on from the match: the second one on the line.
        QTest::keyClick(findText, Qt::Key_Return);
        // The selection start counts characters from the beginning of the shown text. The match
        // line is the top row, so this equals its column: 11, the length of "needle one ".
        QTRY_COMPARE(textArea()->textCursor().selectionStart(), QStringLiteral("needle one ").size());
        // The search text becomes "needlex", which the stream does not contain, and the warning is
        // the find bar's answer.
        QTest::keyClicks(findText, QStringLiteral("x"));
        QTRY_VERIFY(warning->isVisible());
    }

    void previousSearchesBackFromTheMatch()
    {
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(numberedLines(50) + "needle one needle\n" + numberedLines(50, 51)));
        m_view->setTextProvider(stream);
        m_view->findText();
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        auto* warning = m_view->findChild<QLabel*>(QStringLiteral("warning label"));
        auto* previous = findBar->findChild<QToolButton*>(QStringLiteral("SearchBar:PrevB"));
        QVERIFY(previous);
        QLineEdit* findText = findBar->findChild<QComboBox*>()->lineEdit();
        QTest::keyClick(textArea(), Qt::Key_Home);
        QTest::keyClicks(findText, QStringLiteral("needle"));
        QTRY_COMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
        // Moves on to the second match first; from the first one, Previous would have nothing to
        // go back to.
        QTest::keyClick(findText, Qt::Key_Return);
        QTRY_COMPARE(textArea()->textCursor().selectionStart(), QStringLiteral("needle one ").size());

        // Back to the first match on the line, then nothing before it: no wrap-around.
        QTest::mouseClick(previous, Qt::LeftButton);
        QTRY_COMPARE(textArea()->textCursor().selectionStart(), 0);
        QCOMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
        QCOMPARE(m_view->getViewTop(), 50);
        QVERIFY(!warning->isVisible());
        QTest::mouseClick(previous, Qt::LeftButton);
        QTRY_VERIFY(warning->isVisible());
        // A search that finds nothing leaves the view where it was.
        QCOMPARE(m_view->getViewTop(), 50);
    }

    void showsTabsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        // A CR is shown as a space, except the one right before the file's final newline, which
        // goes with it. So "a\r\nb\r\n" becomes "a ", then "b", and in "a\r\r\n" the first CR
        // stays as a space while the second disappears.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a \nb");
        QTest::newRow("open last line after CR LF") << QByteArray("a\r\nb") << QStringLiteral("a \nb");
        QTest::newRow("lone CR") << QByteArray("a\rb\n") << QStringLiteral("a b");
        QTest::newRow("CR before the final newline only") << QByteArray("a\r\r\n") << QStringLiteral("a ");
        QTest::newRow("tab") << QByteArray("a\tb\n\tc") << QStringLiteral("a\tb\n\tc");
        // The file's three lines, two empty and one "x"; the newline that ends the last adds no
        // row.
        QTest::newRow("empty lines") << QByteArray("\n\nx\n") << QStringLiteral("\n\nx");
    }

    void showsTabsAndLineEnds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        m_view->setTextProvider(new FileTextProvider(writeFile(content).toStdString()));
        QCOMPARE(shownText(), shown);
    }

    // A press right of a tab stop starts at the character after the tab.
    void selectionAfterATab()
    {
        auto* stream = new StreamTextProvider;
        stream->addText("a\tbc\n");
        m_view->setTextProvider(stream);
        const qreal tabStop = textArea()->tabStopDistance();
        // The upper limit keeps the press left of x 380, where the drag ends; with a wider tab
        // stop the drag would not run to the right.
        QVERIFY(tabStop > 0 && tabStop < 300);
        QWidget* viewport = textArea()->viewport();
        const int y = pointAt(0, 0).y();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(4 + int(tabStop) + 1, y));
        mouseMove(viewport, QPoint(380, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(380, y));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bc"));
    }

    // Dragging past the top or bottom edge scrolls line by line and extends
    // the selection to the edge line, at the column under the pointer: the
    // start of the line left of it, the end of the line right of it.
    void dragPastTheEdgeScrolls_data()
    {
        QTest::addColumn<bool>("upward");
        QTest::newRow("up") << true;
        QTest::newRow("down") << false;
    }

    void dragPastTheEdgeScrolls()
    {
        QFETCH(bool, upward);
        m_view->setTextProvider(new FileTextProvider(writeFile(numberedLines(100)).toStdString()));
        // Starts at the end opposite to the drag's direction, so that there are lines to scroll
        // through.
        QTest::keyClick(textArea(), upward ? Qt::Key_End : Qt::Key_Home);
        const int top = m_view->getViewTop();
        QWidget* viewport = textArea()->viewport();
        // Five pixels beyond the edge. Dragging up, the x lies left of the text, so the selection
        // reaches the start of the top line; dragging down it lies right of it, and the selection
        // reaches the end of the bottom line.
        const QPoint outside(upward ? 1 : viewport->width() - 2, upward ? -5 : viewport->height() + 5);
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(2, 0));
        // The pointer moves once and then rests. Scrolling by three or more lines below shows that
        // the view goes on by itself while the button is held.
        mouseMove(viewport, outside);
        if (upward)
            QTRY_VERIFY(m_view->getViewTop() <= top - 3);
        else
            QTRY_VERIFY(m_view->getViewTop() >= top + 3);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, outside);
        // Read after the release: until then the view may go on scrolling, and the expected text
        // depends on where it stopped.
        const int scrolledTop = m_view->getViewTop();
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QString expected;
        if (upward) {
            // The selection runs from the start of the top line to the start of the pressed line,
            // top + 2, which is itself left out. If the top went from 80 to 77, that makes five
            // lines, 77 to 81, the last with its newline.
            expected = QString::fromLatin1(numberedLines(top + 2 - scrolledTop, scrolledTop));
        } else {
            const int bottom = m_view->getViewBottom();
            expected = QString::fromLatin1(numberedLines(bottom - top - 1, top + 2)).chopped(1);
        }
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    // Only the shown start of a very long line is read, cut before a
    // character that would not fit whole.
    void aVeryLongLineIsReadInPart()
    {
        // Keeps the size of the largest text the view asked for. Both ways to read text are
        // overridden, so a view that fetched the whole line through getText() would be noticed as
        // well.
        struct RecordingProvider : FileTextProvider {
            using FileTextProvider::FileTextProvider;
            std::string getText(Line first, Line last) const override
            {
                return recorded(FileTextProvider::getText(first, last));
            }
            std::string getTextBounded(Line first, Line last, std::int64_t maxLineBytes) const override
            {
                return recorded(FileTextProvider::getTextBounded(first, last, maxLineBytes));
            }
            std::string recorded(std::string text) const
            {
                largest = std::max(largest, text.size());
                return text;
            }
            // Mutable because the reading methods are const in the base class.
            mutable std::size_t largest = 0;
        };
        const int shown = 1 << 16;
        // The first 65535 bytes are "y", and the two-byte character after them would begin at the
        // last byte within 65536. Cutting there would split it, so the shown part ends before it,
        // at 65535 characters. Four more MiB follow.
        const QByteArray line = QByteArray(shown - 1, 'y') + "\xc3\xbc" + QByteArray(1 << 22, 'z');
        auto* provider = new RecordingProvider(writeFile("short\n" + line).toStdString());
        m_view->setTextProvider(provider);
        QTRY_COMPARE(m_view->getViewBottom(), 1);
        QCOMPARE(shownText(), QStringLiteral("short\n") + QString(shown - 1, QLatin1Char('y')));
        // Twice the shown length leaves room for the short line and some surplus, but is far below
        // the four MiB that reading the whole line would bring.
        QVERIFY2(provider->largest < std::size_t(2 * shown), std::to_string(provider->largest).c_str());
    }

    void menuEntriesDependOnTheProvider()
    {
        auto* menu = m_view->findChild<QMenu*>(QStringLiteral("text view menu"));
        // Added before any provider is set. It comes after the view's own entries and has to stay
        // last when the entries for a provider are shown or hidden.
        QAction* custom = m_view->insertAction(QStringLiteral("Mine"));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"Find...", "Select All", "Copy", "Save As...", "Clear", "Mine"}));

        QSignalSpy chosen(m_view.get(), &TextView::handlePopupSelection);
        m_view->setTextProvider(new FileTextProvider(writeFile("a\n").toStdString()));
        // With a file there is no Clear. Closing the menu without a choice still sends the signal,
        // with a null action, so a receiver has to check for null.
        QCOMPARE(popupAndChoose(menu, nullptr), QStringList({"Find...", "Select All", "Copy", "Save As...", "Mine"}));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.takeFirst().at(0).value<QAction*>(), nullptr);

        auto* stream = new StreamTextProvider;
        stream->addText("log line\n");
        m_view->setTextProvider(stream);
        popupAndChoose(menu, custom);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.takeFirst().at(0).value<QAction*>(), custom);
        // Entry 4 of the full list is Clear, which is there again because the provider is a
        // stream.
        QCOMPARE(popupAndChoose(menu, menu->actions().at(4)).last(), QStringLiteral("Mine"));
        QCOMPARE(stream->getLineCount(), 0); // Clear empties the view and the provider
        QCOMPARE(shownText(), QString());
    }

    void saveWritesTheBytesAsTheyAre()
    {
        // Line 4095, the last of the first block of lines written at once, is empty.
        QByteArray whole("valid \xc3\xbc, invalid \xff\xfe, NUL ");
        whole += QByteArray(1, '\0') + " inside\r\n" + numberedLines(4094) + '\n' + numberedLines(4905, 4094) + "open end";
        m_view->setTextProvider(new FileTextProvider(writeFile(whole).toStdString()));
        const QString copy = m_dir.filePath(QStringLiteral("copy.txt"));
        QVERIFY(m_view->saveTextTo(copy));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole);

        auto* stream = new StreamTextProvider;
        // The same bytes from a stream, written over the copy that exists by now.
        stream->addText(bytes(whole));
        m_view->setTextProvider(stream);
        QVERIFY(m_view->saveTextTo(copy));
        file.seek(0);
        QCOMPARE(file.readAll(), whole);
    }

    void saveAsAsksTheApplicationDialogForATextFile_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a name chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void saveAsAsksTheApplicationDialogForATextFile()
    {
        QFETCH(bool, chosen);
        const QByteArray text = numberedLines(20);
        m_view->setTextProvider(new FileTextProvider(writeFile(text).toStdString()));
        RecordingDialog* dialog = m_store->dialog();
        // The dialog belongs to the store and is shared by all runs, so older requests are
        // cleared, and releases are compared with the count before the call.
        dialog->requests.clear();
        const int released = m_store->released;
        // The counter makes the name new for each run. A file left by the row before would
        // otherwise make the cancelled one look as if it had saved.
        const QString target = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_files));
        dialog->answer = chosen ? target : QString();

        auto* menu = m_view->findChild<QMenu*>(QStringLiteral("text view menu"));
        // Entry 3 is Save As..., in the order that menuEntriesDependOnTheProvider() checks.
        popupAndChoose(menu, menu->actions().at(3));

        QCOMPARE(dialog->requests, QStringList{"Text File start=output.txt check=1 extension=1 local=0"});
        QCOMPARE(m_store->released, released + 1); // the store may let the dialog go again
        QCOMPARE(QFile::exists(target), chosen);
        if (chosen) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), text);
        }
    }

    void saveReportsAWriteError()
    {
        // On Linux this device opens for writing but fails the writes with "no space left", which
        // gives a write error without filling a disk.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no full device to write to");
        m_view->setTextProvider(new FileTextProvider(writeFile(numberedLines(100)).toStdString()));
        QString title;
        QString text;
        // Has to exist before saveTextTo(): the message box is modal and the call returns after it
        // is closed. The title is taken before the button is clicked, while the box is still
        // there.
        ModalAnswerer answerer(QStringLiteral("ErrorMessage"), [&](QWidget* box) {
            title = box->windowTitle();
            ModalAnswerer::clickButton(QStringLiteral("OK button"))(box);
        });
        QVERIFY(!m_view->saveTextTo(QStringLiteral("/dev/full")));
        QVERIFY(answerer.answered());
        QCOMPARE(title, QStringLiteral("Save File Error"));
        QVERIFY(answerer.text().contains(QStringLiteral("Unable to write to file\n/dev/full")));
    }

    // A failed save leaves the file it was to replace as it was, and no
    // fragment of the new text beside it; the message names the reason.
    void saveKeepsTheOldFileWhenTheWriteFails_data() { FailingWrite::addRows(16 * 1024); }

    void saveKeepsTheOldFileWhenTheWriteFails()
    {
        const FailingWrite::Case failing;
        // Cases with a size limit run in a child process, so that the limit does not hold for the
        // tests that come after.
        if (failing.sizeLimit > 0)
            ZEL_RUN_IN_CHILD();
        QVERIFY(failing.prepare());
        const QByteArray text = numberedLines(20000);
        // The text must be much larger than the limit, so that the write fails midway and not at
        // its start. For a limit of 16 KiB, 20000 lines give 208890 bytes against the 163840 asked
        // for.
        QVERIFY(text.size() > 10 * failing.sizeLimit);
        m_view->setTextProvider(new FileTextProvider(writeFile(text).toStdString()));
        // The limit comes last: the source file written just before is itself larger than the
        // limit allows.
        QVERIFY(failing.limit());

        ModalAnswerer answerer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QVERIFY(!m_view->saveTextTo(failing.fileName()));
        QCOMPARE(failing.leftOver(), QString());
        QVERIFY(answerer.answered());
        QCOMPARE(answerer.text(),
                 QStringLiteral("Unable to write to file\n%1\n%2").arg(failing.fileName(), failing.reason));
    }

    void followsTheStoresTextFont()
    {
        const QFont before = m_store->getTextFont();
        // A guard, because a failing check returns early and would otherwise leave the larger font
        // in the store that all tests share.
        const auto restore = qScopeGuard([&] { m_store->setTextFont(before); }); // for the later tests
        const int lines = m_view->getViewSize();
        QFont larger = before;
        larger.setPointSize(before.pointSize() * 3);
        m_store->setTextFont(larger);
        QCOMPARE(textArea()->font().pointSize(), larger.pointSize());
        QVERIFY(m_view->getViewSize() < lines); // the view counted its lines again

        // A view made after the change must start with the font the store has now; it gets no
        // notice of a change that happened before it existed.
        TextView later(nullptr, false);
        QCOMPARE(later.findChild<QTextEdit*>(QStringLiteral("text area"))->font().pointSize(), larger.pointSize());
    }

    void copyRefusesAHugeSelection()
    {
        // With the newline a line has 1024 bytes, so the 66560 lines written below make 65 MiB.
        QByteArray line(1023, 'x');
        line += '\n';
        const QString path = m_dir.filePath(QStringLiteral("huge.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 65 * 1024; ++i)
            file.write(line);
        file.close();
        m_view->setTextProvider(new FileTextProvider(path.toStdString()));
        // Waits until all lines are counted; Select All before that could cover less text than
        // Copy refuses.
        QTRY_COMPARE(m_view->getLineCount(), 65 * 1024);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        // Created before the keys are sent, since Copy opens a modal message and the key click
        // returns after it has been closed.
        ModalAnswerer answerer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QTest::keyClick(textArea(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(answerer.answered());
        QVERIFY(answerer.text().contains(QStringLiteral("Save As")));
        // The refusal must leave the clipboard as it was, neither empty nor filled with a part of
        // the text.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

private:
    DialogStore* m_store = nullptr;
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the moc output has to be
// included here, after the definition, for the program to link.
ZEL_TEST_MAIN(tst_TextView)
#include "tst_TextView.moc"
