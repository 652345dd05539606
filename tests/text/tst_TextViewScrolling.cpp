// The text viewer's scrolling as the user drives it: the scroll bar at its
// end, the sideways position of lines wider than the window, and wheels
// that turn in small steps or sideways.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "TextViewFixture.h"

#include <zel/FileTextProvider.h>
#include <zel/StreamTextProvider.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Lines "r000 " on, each followed by the letters a to z over and over up to 300 characters.
QByteArray wideLines(int count, int from = 0)
{
    QByteArray text;
    for (int i = from; i < from + count; ++i) {
        QByteArray line = "r" + QByteArray::number(i).rightJustified(3, '0') + ' ';
        while (line.size() < 300)
            line += char('a' + line.size() % 26);
        text += line + '\n';
    }
    return text;
}

// Lines "r000 " on of `width` characters, the letters a to z over and over;
// the lines of `narrow` have `narrowWidth` characters.
QByteArray linesOfWidths(int count, int width, const QList<int>& narrow, int narrowWidth)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        QByteArray line = "r" + QByteArray::number(i).rightJustified(3, '0') + ' ';
        const int size = narrow.contains(i) ? narrowWidth : width;
        while (line.size() < size)
            line += char('a' + line.size() % 26);
        text += line + '\n';
    }
    return text;
}

// Drags the handle of the scroll bar to the far end of its groove.
void dragHandleToTheEnd(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(bar, QPoint(handle.center().x(), bar->height() + 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(handle.center().x(), bar->height() + 20));
}

} // namespace

class tst_TextViewScrolling : public QObject, public TextViewFixture
{
    Q_OBJECT

private slots:
    void init() { createView(); }
    void cleanup() { m_view.reset(); }

    // The scroll bar moved to its end asks for the end, as End does: the last
    // line shows although a wide line's scroll bar leaves room for a row
    // less, and the view follows the text that comes.
    void theScrollBarAtItsEndShowsTheEnd_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("value set") << 0;
        QTest::newRow("End on the bar") << 1;
        QTest::newRow("Page Down on the bar") << 2;
        QTest::newRow("handle dragged") << 3;
    }

    void theScrollBarAtItsEndShowsTheEnd()
    {
        QFETCH(int, how);
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        m_view->resize(400, 295);
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(numberedLines(200)) + std::string(400, 'w'));
        m_view->setTextProvider(stream);
        QScrollBar* bar = scrollBar();
        bar->setValue(0);
        QCOMPARE(m_view->getViewTop(), 0);
        switch (how) {
        case 0:
            bar->setValue(bar->maximum());
            break;
        case 1:
            QTest::keyClick(bar, Qt::Key_End);
            break;
        case 2:
            for (int presses = 0; presses < 100 && bar->value() < bar->maximum(); ++presses)
                QTest::keyClick(bar, Qt::Key_PageDown);
            break;
        default:
            dragHandleToTheEnd(bar);
        }
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(m_view->getViewBottom(), 200);
        QCOMPARE(misfitOfShownRows(QString(400, QLatin1Char('w'))), QString());

        stream->addText("\nnew line");
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), 201);
        QCOMPARE(misfitOfShownRows(QStringLiteral("new line")), QString());

        // Anywhere else, the value is the top.
        bar->setValue(bar->maximum() - 1);
        QCOMPARE(m_view->getViewTop(), bar->maximum() - 1);
    }

    // The sideways position stays across every vertical move and update,
    // as far as the rows then shown are wide.
    void theSidewaysPositionStays()
    {
        const QString path = writeFile(wideLines(100) + "short\n");
        m_view->setTextProvider(new FileTextProvider(path.toStdString()));
        QTest::keyClick(textArea(), Qt::Key_Home);
        QScrollBar* sideways = textArea()->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 100);
        const int value = sideways->maximum() / 2;
        sideways->setValue(value);
        const auto verifyKept = [&](const char* after) {
            QVERIFY2(sideways->value() == value,
                     qPrintable(QStringLiteral("after %1 the sideways position is %2, not %3")
                                    .arg(QLatin1String(after))
                                    .arg(sideways->value())
                                    .arg(value)));
        };
        QTest::keyClick(textArea(), Qt::Key_Down);
        QCOMPARE(m_view->getViewTop(), 1);
        verifyKept("Down");
        QTest::keyClick(textArea(), Qt::Key_PageDown);
        verifyKept("Page Down");
        QVERIFY(turnWheel(textArea()->viewport(), -120));
        verifyKept("a wheel notch");
        QTest::keyClick(textArea(), Qt::Key_End);
        verifyKept("End");
        appendFile(path, wideLines(5, 100));
        m_view->update();
        QCOMPARE(m_view->getViewBottom(), 105);
        verifyKept("a followed growth");

        // Rows narrower than the position take it as far as they reach.
        appendFile(path, QByteArray("short\n").repeated(m_view->getViewSize() + 1));
        m_view->update();
        QCOMPARE(sideways->maximum(), 0);
        QCOMPARE(sideways->value(), 0);
    }

    // The text area lays a tall page of long rows out a part at a time; the
    // first part must not bound the sideways position. After any move it is
    // the one before, here well within the rows shown: the page moved to
    // leads with rows narrower than the position, or with short rows, down
    // past the first part.
    void theSidewaysPositionStaysOnEveryMove_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("narrowWidth"); // in characters, of the leading rows
        for (const char* move :
             {"Home", "Up", "Down", "Page Up", "Page Down", "wheel up", "wheel down", "scroll bar", "End"}) {
            QTest::addRow("%s, rows narrower than the position", move) << QString::fromLatin1(move) << 200;
            QTest::addRow("%s, short rows", move) << QString::fromLatin1(move) << 40;
        }
    }

    void theSidewaysPositionStaysOnEveryMove()
    {
        QFETCH(QString, move);
        QFETCH(int, narrowWidth);
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        m_view->resize(500, 2600);
        const int size = m_view->getViewSize();
        QVERIFY(size > 100);
        const int count = 600;
        // Where the view starts from, and the top the move leads to.
        const QMap<QString, QPair<int, int>> moves{{QStringLiteral("Home"), {300, 0}},
                                                   {QStringLiteral("Up"), {201, 200}},
                                                   {QStringLiteral("Down"), {199, 200}},
                                                   {QStringLiteral("Page Up"), {200 + size, 200}},
                                                   {QStringLiteral("Page Down"), {200 - size, 200}},
                                                   {QStringLiteral("wheel up"), {204, 200}},
                                                   {QStringLiteral("wheel down"), {196, 200}},
                                                   {QStringLiteral("scroll bar"), {350, 200}},
                                                   {QStringLiteral("End"), {300, count - size}}};
        const int start = moves[move].first;
        const int target = moves[move].second;
        QList<int> narrow; // all but the last rows of the page moved to
        for (int line = target; line < target + size - 10; ++line)
            narrow << line;
        m_view->setTextProvider(
            new FileTextProvider(writeFile(linesOfWidths(count, 600, narrow, narrowWidth)).toStdString()));
        m_view->setView(start, -1);
        QCOMPARE(m_view->getViewTop(), start);
        QCoreApplication::processEvents(); // the start, as the user sees it, with its whole width
        QScrollBar* sideways = textArea()->horizontalScrollBar();
        const qreal charWidth = QFontMetricsF(textArea()->font()).horizontalAdvance(QLatin1Char('x'));
        const int value = int(350 * charWidth);
        sideways->setValue(value);
        QCOMPARE(sideways->value(), value);

        if (move == QLatin1String("Home"))
            QTest::keyClick(textArea(), Qt::Key_Home);
        else if (move == QLatin1String("Up"))
            QTest::keyClick(textArea(), Qt::Key_Up);
        else if (move == QLatin1String("Down"))
            QTest::keyClick(textArea(), Qt::Key_Down);
        else if (move == QLatin1String("Page Up"))
            QTest::keyClick(textArea(), Qt::Key_PageUp);
        else if (move == QLatin1String("Page Down"))
            QTest::keyClick(textArea(), Qt::Key_PageDown);
        else if (move == QLatin1String("wheel up"))
            wheel(120);
        else if (move == QLatin1String("wheel down"))
            wheel(-120);
        else if (move == QLatin1String("scroll bar"))
            scrollBar()->setValue(target);
        else
            QTest::keyClick(textArea(), Qt::Key_End);
        QCOMPARE(m_view->getViewTop(), target);
        const auto verifyKept = [&](const char* when) {
            QVERIFY2(sideways->value() == value,
                     qPrintable(QStringLiteral("%1 the sideways position is %2, not %3")
                                    .arg(QLatin1String(when))
                                    .arg(sideways->value())
                                    .arg(value)));
            // A wide row shows its characters from the same column on at the left edge.
            const int row = size - 10;
            QVERIFY(!narrow.contains(m_view->getViewTop() + row));
            const int column =
                textArea()->cursorForPosition(QPoint(0, lineRect(row).center().y())).positionInBlock();
            QVERIFY2(std::abs(column - (value - 4) / charWidth) <= 1.5,
                     qPrintable(QStringLiteral("%1 the left edge shows column %2 of a wide row")
                                    .arg(QLatin1String(when))
                                    .arg(column)));
        };
        verifyKept("after the move");
        QCoreApplication::processEvents(); // the text area takes the document's size as it lays it out
        verifyKept("once the text area settled,");
    }

    // A row dropped for the horizontal scroll bar of a wide line can hide the
    // last line of the last page. The bar then stays below its end, and moved
    // to its end it shows the last line.
    void theBarIsBelowItsEndWhileTheLastLineIsHidden_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("drag"); // else the value set
        for (const char* move : {"Up from the end", "Page Down", "wheel down", "top set"}) {
            QTest::addRow("%s, handle dragged", move) << QString::fromLatin1(move) << true;
            QTest::addRow("%s, value set", move) << QString::fromLatin1(move) << false;
        }
    }

    void theBarIsBelowItsEndWhileTheLastLineIsHidden()
    {
        QFETCH(QString, move);
        QFETCH(bool, drag);
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        m_view->resize(400, 295);
        QByteArray content = numberedLines(295) + QByteArray(400, 'w') + '\n' + numberedLines(5, 296);
        content.chop(1);
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(content));
        m_view->setTextProvider(stream);
        QCOMPARE(m_view->getLineCount(), 301);
        const int size = m_view->getViewSize();
        if (move == QLatin1String("Up from the end")) {
            QTest::keyClick(textArea(), Qt::Key_End);
            QTest::keyClick(textArea(), Qt::Key_Up);
        } else if (move == QLatin1String("Page Down")) {
            m_view->setView(301 - 2 * size, -1);
            QTest::keyClick(textArea(), Qt::Key_PageDown);
        } else if (move == QLatin1String("wheel down")) {
            m_view->setView(301 - size - 4, -1);
            wheel(-120);
        } else {
            m_view->setView(301 - size, -1);
        }
        QCOMPARE(m_view->getViewTop(), 301 - size);
        QVERIFY2(shownText().split('\n').last() != QLatin1String("line 300"), "the case does not hide the last line");
        QCOMPARE(misfitOfShownLines(m_view->getViewBottom()), QString());
        QScrollBar* bar = scrollBar();
        QVERIFY2(bar->value() < bar->maximum(),
                 qPrintable(QStringLiteral("the bar stands at %1 of %2").arg(bar->value()).arg(bar->maximum())));

        if (drag)
            dragHandleToTheEnd(bar);
        else
            bar->setValue(bar->maximum());
        QCOMPARE(m_view->getViewBottom(), 300);
        QCOMPARE(misfitOfShownLines(300), QString());
        QCOMPARE(bar->value(), bar->maximum());
    }

    // A page taller than the part the text area lays out first, of rows
    // drawn taller in a fallback font, with a wide line below that part: its
    // horizontal scroll bar takes room, and after every resize the rows that
    // no longer fit go, from the top, so that the last line shows whole.
    void tallRowsFitAfterResizes()
    {
        verifyFallbackFontPresent();
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 7);
        QByteArray content =
            linesWithTallGlyphs(300, 1) + QByteArray(600, 'w') + '\n' + linesWithTallGlyphs(10, 1, 301);
        content.chop(1);
        const QString last = QString::fromUtf8(content.mid(content.lastIndexOf('\n') + 1));
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(content));
        m_view->setTextProvider(stream);
        for (const QSize& size : {QSize(300, 1900), QSize(406, 2094), QSize(512, 2288), QSize(618, 2482),
                                  QSize(724, 2676), QSize(777, 1973), QSize(330, 2070)}) {
            m_view->resize(size);
            QCoreApplication::processEvents(); // the text area takes the rows' size
            QCOMPARE(m_view->getViewBottom(), 310);
            const QString misfit = misfitOfShownRows(last);
            QVERIFY2(misfit.isEmpty(),
                     qPrintable(QStringLiteral("at %1 by %2 %3").arg(size.width()).arg(size.height()).arg(misfit)));
            const qreal height = textArea()->document()->documentLayout()->documentSize().height();
            QVERIFY2(height <= textArea()->viewport()->height(),
                     qPrintable(QStringLiteral("at %1 by %2 the rows are %3 high in a viewport %4 high")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(height)
                                    .arg(textArea()->viewport()->height())));
        }
    }

    // While the text area is scrolled sideways, a press and a drag select
    // the characters under the pointer, also past the bottom edge.
    void aDragSelectsWhatIsUnderThePointer()
    {
        setViewFont(QStringLiteral("DejaVu Sans Mono"), 10);
        const QByteArray text = wideLines(100);
        const QStringList lines = QString::fromLatin1(text).split('\n');
        m_view->setTextProvider(new FileTextProvider(writeFile(text).toStdString()));
        QTest::keyClick(textArea(), Qt::Key_Home);
        QScrollBar* sideways = textArea()->horizontalScrollBar();
        sideways->setValue(sideways->maximum() / 2);
        const int charWidth = QFontMetrics(textArea()->font()).horizontalAdvance(QLatin1Char('x'));
        const int from = sideways->value() / charWidth + 3;
        const int to = from + 10;
        QWidget* viewport = textArea()->viewport();
        QVERIFY(pointAt(2, from).x() > 0 && pointAt(2, to).x() < viewport->width());

        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(2, from));
        QTest::mouseMove(viewport, pointAt(2, to));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(2, to));
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), lines[2].mid(from, to - from));
        QCOMPARE(textArea()->textCursor().selectedText(), lines[2].mid(from, to - from));

        // Past the bottom edge the view scrolls; the selection ends under the pointer on the last row.
        const QPoint below(pointAt(2, to).x(), viewport->height() + 5);
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(2, from));
        QTest::mouseMove(viewport, below);
        QTRY_VERIFY(m_view->getViewTop() >= 2);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
        const int last = m_view->getViewBottom();
        QTest::keyClick(textArea(), Qt::Key_C, Qt::ControlModifier);
        QStringList expected = lines.mid(2, last - 1);
        expected.first().remove(0, from);
        expected.last().truncate(to);
        QCOMPARE(QApplication::clipboard()->text(), expected.join('\n'));
        QCOMPARE(sideways->value(), sideways->maximum() / 2);
    }

    // A search scrolls sideways as far as its match needs.
    void aMatchFarRightIsShown()
    {
        m_view->setTextProvider(new FileTextProvider(
            writeFile(numberedLines(50) + QByteArray(350, '-') + "needle\n" + numberedLines(50, 51)).toStdString()));
        QTest::keyClick(textArea(), Qt::Key_Home);
        m_view->findText();
        auto* findBar = m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget"));
        QTest::keyClicks(findBar->findChild<QComboBox*>()->lineEdit(), QStringLiteral("needle"));
        QTRY_COMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
        QCOMPARE(m_view->getViewTop(), 50);
        QTextCursor edge = textArea()->textCursor();
        const int end = edge.selectionEnd();
        edge.setPosition(edge.selectionStart());
        const QRect start = textArea()->cursorRect(edge);
        edge.setPosition(end);
        const QRect stop = textArea()->cursorRect(edge);
        const int width = textArea()->viewport()->width();
        QVERIFY2(start.left() >= 0 && stop.right() < width,
                 qPrintable(QStringLiteral("the match lies from x %1 to %2 in a viewport %3 wide")
                                .arg(start.left())
                                .arg(stop.right())
                                .arg(width)));
    }

    // Wheel turns add up: each whole 30 scrolls a line, and a turn the other
    // way starts the count anew.
    void smallWheelTurnsAddUp_data()
    {
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("lines"); // scrolled down
        QTest::newRow("8 turns of 15") << QList<int>{15, 15, 15, 15, 15, 15, 15, 15} << -4;
        QTest::newRow("15 turns of -8") << QList<int>{-8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8} << 4;
        QTest::newRow("3 turns of 40") << QList<int>{40, 40, 40} << -4;
        QTest::newRow("a notch") << QList<int>{120} << -4;
        QTest::newRow("a notch down") << QList<int>{-120} << 4;
        QTest::newRow("turned back") << QList<int>{20, -20, -10} << 1;
    }

    void smallWheelTurnsAddUp()
    {
        QFETCH(QList<int>, turns);
        QFETCH(int, lines);
        m_view->setTextProvider(new FileTextProvider(writeFile(numberedLines(300)).toStdString()));
        m_view->setView(100, -1);
        for (int turn : turns)
            QVERIFY(turnWheel(textArea()->viewport(), QPoint(0, turn)));
        QCOMPARE(m_view->getViewTop(), 100 + lines);
        QCOMPARE(shownText().split('\n').first(), QStringLiteral("line %1").arg(100 + lines));
    }

    // A sideways turn scrolls the text area sideways as its scroll bar does
    // for a turn over it; the top stays.
    void aSidewaysTurnScrollsSideways()
    {
        m_view->setTextProvider(new FileTextProvider(writeFile(wideLines(100)).toStdString()));
        m_view->setView(50, -1);
        QScrollBar* sideways = textArea()->horizontalScrollBar();
        QCOMPARE(sideways->value(), 0);
        const int step = QApplication::wheelScrollLines() * sideways->singleStep();
        QVERIFY(turnWheel(textArea()->viewport(), QPoint(-120, 0)));
        QCOMPARE(sideways->value(), step);
        QVERIFY(turnWheel(textArea()->viewport(), QPoint(-120, 0)));
        QCOMPARE(sideways->value(), 2 * step);
        QVERIFY(turnWheel(textArea()->viewport(), QPoint(120, 10)));
        QCOMPARE(sideways->value(), step);
        QCOMPARE(m_view->getViewTop(), 50);
    }
};

ZEL_TEST_MAIN(tst_TextViewScrolling)
#include "tst_TextViewScrolling.moc"
