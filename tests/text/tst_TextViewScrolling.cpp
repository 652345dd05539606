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
