#include <zel/TextView.h>

#include "core/StoreImages.h"
#include "core/StoreTextFont.h"
#include "files/StoreFileDialog.h"

#include <zel/FileSaver.h>
#include <zel/FileSelectionDialogBase.h>
#include <zel/MessageHandler.h>
#include <zel/QUserMsg.h>
#include <zel/SearchBar.h>
#include <zel/TextProvider.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

const int c_maxShownLineBytes = 1 << 16;      // a longer line is shown in part
const std::int64_t c_maxCopyBytes = std::int64_t(64) << 20;
const int c_linesPerBlock = 4096;             // lines fetched at once when saving or copying
const int c_searchDelayMs = 150;              // typing pauses this long before a search
const int c_textMargin = 4;                   // the text area's left margin in pixels
const int c_wheelPerLine = 30;                // wheel turn, in eighths of a degree, that scrolls a line
const QChar c_nulPlaceholder(0x2400);

// The bytes of one line decoded for display; NUL bytes get a visible placeholder.
QString decodeLine(const char* data, std::size_t size)
{
    QString text = QString::fromUtf8(data, int(std::min<std::size_t>(size, INT_MAX)));
    text.replace(QChar(0), c_nulPlaceholder);
    return text;
}

// At most the bounded part of a line, never cutting a UTF-8 character.
std::size_t shownPart(const std::string& line)
{
    std::size_t size = std::min<std::size_t>(line.size(), c_maxShownLineBytes);
    while (size < line.size() && size > 0 && (static_cast<unsigned char>(line[size]) & 0xC0) == 0x80)
        --size;
    return size;
}

// The keys that open the context menu from the keyboard: Menu and Shift+F10.
bool isMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

std::string withoutLineEnd(std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

} // namespace

TextView::TextView(QWidget* parent, bool autoUpdate, int updateIntervalMs)
    : QWidget(parent),
      m_textArea(new QTextEdit(this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_popupMenu(new QMenu(this)),
      m_autoScrollTimer(new QTimer(this)),
      m_findBar(new zel::SearchBar(this, "Text View Search Widget", false, 0, false, true)),
      m_warningLabel(new QLabel(this)),
      m_searchTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(0);
    textRow->addWidget(m_textArea);
    textRow->addWidget(m_scrollBar);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(m_warningLabel);
    findRow->addWidget(m_findBar, 1);
    layout->addLayout(textRow);
    layout->addLayout(findRow);

    m_textArea->setObjectName(QStringLiteral("text area"));
    m_textArea->setReadOnly(true);
    m_textArea->setLineWrapMode(QTextEdit::NoWrap);
    m_textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_textArea->setUndoRedoEnabled(false); // rows that do not fit are cut from the document
    m_textArea->installEventFilter(this);
    m_textArea->viewport()->installEventFilter(this);
    m_textArea->setFont(zel::StoreTextFont::font());
    zel::StoreTextFont::connectChanges(this, [this] { setTextAreaFont(); });

    m_scrollBar->setObjectName(QStringLiteral("scroll bar"));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &TextView::scrollBarMoved);
    m_warningLabel->setObjectName(QStringLiteral("warning label"));
    m_warningLabel->setPixmap(*zel::StoreImages::pixmap(QStringLiteral("warn.png")));
    m_warningLabel->hide();

    m_findBar->hide();
    connect(m_findBar, QOverload<const QString&>::of(&zel::SearchBar::search), this, &TextView::setSearchPattern);
    connect(m_findBar, QOverload<bool>::of(&zel::SearchBar::search), this, &TextView::setCaseSensitivity);
    connect(m_findBar, &zel::SearchBar::next, this, &TextView::forwardSearch);
    connect(m_findBar, &zel::SearchBar::prev, this, &TextView::backwardSearch);
    connect(m_findBar, &zel::SearchBar::searchBarHidden, m_warningLabel, &QWidget::hide);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(c_searchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { showSearchResult(search(InPlace)); });

    connect(m_autoScrollTimer, &QTimer::timeout, this, &TextView::autoScrollTimerDone);
    resetView();
    computeViewSize();
    updateScrollBar();
    buildMenu();

    if (autoUpdate) {
        auto* updateTimer = new QTimer(this);
        connect(updateTimer, &QTimer::timeout, this, &TextView::update);
        updateTimer->start(updateIntervalMs);
    }
}

TextView::~TextView() = default;

void TextView::buildMenu()
{
    m_popupMenu->setObjectName(QStringLiteral("text view menu"));
    for (const char* text : {"Find...", "Select All", "Copy", "Save As...", "Clear"})
        m_popupActions.push_back(m_popupMenu->addAction(QString::fromLatin1(text)));
}

QAction* TextView::insertAction(const QString& text)
{
    return m_popupMenu->addAction(text);
}

QMenu* TextView::insertMenu(const QString& text)
{
    return m_popupMenu->addMenu(text);
}

QAction* TextView::insertPopupSeparator()
{
    return m_popupMenu->addSeparator();
}

void TextView::setTextProvider(TextProvider* provider)
{
    m_provider.reset();
    resetView();
    m_provider.reset(provider);
    updateScrollBar();
    update();
}

void TextView::setFont(const QFont& font)
{
    m_textArea->setFont(font);
    m_shownRequest = ShownRequest(); // the rows are laid out anew in the new font
    computeViewSize();
}

void TextView::setTextAreaFont()
{
    m_textArea->setFont(zel::StoreTextFont::font());
    m_shownRequest = ShownRequest();
    computeViewSize();
}

int TextView::getLineCount() const
{
    return m_provider ? int(std::min<std::int64_t>(m_provider->getLineCount(), INT_MAX)) : 0;
}

void TextView::resetView()
{
    showNothing();
    m_selectionStart = m_selectionEnd = Point(0, 0);
}

// No rows: the next update that finds lines shows them from the end.
void TextView::showNothing()
{
    m_viewTop = m_viewBottom = -1;
    m_wantedTop = -1;
    m_showsEnd = false;
    m_askedRows = 0;
    m_knownCount = 0;
    m_shownRequest = ShownRequest();
    m_textArea->clear();
    m_shownLines = 0;
    m_shownLineTexts.clear();
    m_shownLineStarts.clear();
}

// The whole lines of the main font the text area shows, less one. The text
// area lays its lines out further apart than the font's line spacing, below
// the document's margin, so one line of the font is laid out to measure them.
// The height is the text area's without its horizontal scroll bar: the bar
// comes and goes with the lines shown, which are fitted to it one by one.
int TextView::fittingViewSize() const
{
    const QTextDocument* document = m_textArea->document();
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(m_textArea->viewport());
    probe.setDefaultFont(document->defaultFont());
    probe.setDocumentMargin(document->documentMargin());
    probe.setPlainText(QStringLiteral("X"));
    const qreal lineHeight = probe.documentLayout()->blockBoundingRect(probe.firstBlock()).height();
    const qreal usable = m_textArea->contentsRect().height() - document->documentMargin();
    return std::max(1, (lineHeight > 0 ? int(usable / lineHeight) : 0) - 1);
}

void TextView::computeViewSize()
{
    resizeView(fittingViewSize());
}

// The last page while the last line is in view, otherwise the same bottom line.
void TextView::resizeView(int size)
{
    const int count = getLineCount();
    m_viewSize = size;
    if (m_wantedTop >= 0)
        showFromWantedTop();
    else if (m_showsEnd && count > 0)
        setView(-1, count - 1);
    else if (m_viewBottom >= 0)
        setView(-1, m_viewBottom);
}

void TextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    computeViewSize();
}

void TextView::updateScrollBar()
{
    const int count = getLineCount();
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setEnabled(count > 0);
    // A page whose rows were dropped for a wide line's scroll bar can start
    // at the last page's top and still hide the last line: the bar then stays
    // below its end, which asks for the end.
    int maximum = std::max(0, count - m_viewSize);
    if (count > 0 && m_viewTop >= 0 && !m_showsEnd)
        maximum = std::max(maximum, m_viewTop + 1);
    m_scrollBar->setRange(0, maximum);
    m_scrollBar->setPageStep(m_viewSize);
    m_scrollBar->setValue(std::max(0, m_viewTop));
}

// Shows the lines of the range, as many as the viewport holds: a range asked
// for by its top keeps that line at the top, a range asked for by its bottom
// (or past the last page) keeps its last line in sight.
void TextView::setView(int p_topLine, int p_bottomLine)
{
    int top = p_topLine;
    int bottom = p_bottomLine;
    if (top < 0 && bottom < 0)
        return;
    m_wantedTop = -1;
    const int count = getLineCount();
    if (count == 0) {
        showNothing();
        updateScrollBar();
        return;
    }
    const int size = m_viewSize;
    const int askedTop = top;
    if (top < 0) {
        bottom = std::max(0, std::min(bottom, count - 1));
        top = std::max(0, bottom - size + 1);
    } else if (bottom < 0) {
        top = std::max(0, std::min(top, count - size));
        bottom = std::min(count - 1, top + size - 1);
    } else {
        top = std::max(0, std::min(top, count - size));
        if (bottom < top)
            bottom = top + size - 1;
        bottom = std::min({bottom, count - 1, top + size - 1});
    }

    // One byte past the shown part tells whether the cut splits a character.
    std::string text = m_provider->getTextBounded(top, bottom, c_maxShownLineBytes + 1);
    const int asked = bottom - top + 1;
    // The last line's own newline goes; a joined text that ends in a newline
    // ends in an empty line, which is a row too.
    if (!text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') >= asked) {
        text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    }
    std::replace(text.begin(), text.end(), '\r', ' ');
    // At most the lines asked for: a file rewritten since the last update can
    // give fewer or other lines, and the rows are what there is.
    QStringList texts;
    QVector<int> starts;
    QString shown;
    for (std::size_t begin = 0; texts.size() < asked;) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        if (!texts.isEmpty())
            shown += QLatin1Char('\n');
        starts.push_back(shown.size());
        texts << decodeLine(line.data(), shownPart(line));
        shown += texts.back();
        if (end >= text.size())
            break;
        begin = end + 1;
    }
    ShownRequest request{shown, top, askedTop, m_textArea->contentsRect().size()};
    // The same request gives the same rows, which stay as they are: laying
    // out a long line again would block.
    if (!(request == m_shownRequest)) {
        QScrollBar* sideways = m_textArea->horizontalScrollBar();
        const int sidewaysValue = sideways->value();
        m_showingLines = true;
        m_textArea->setPlainText(shown);
        layOutRows();
        m_shownLineTexts = std::move(texts);
        m_shownLineStarts = std::move(starts);
        m_shownLines = m_shownLineTexts.size();
        m_viewTop = top;
        m_viewBottom = top + m_shownLines - 1;
        m_askedRows = asked;
        fitShownRows(askedTop);
        m_showingLines = false;
        m_shownRequest = std::move(request);
        keepSideways(sidewaysValue);
    }
    m_knownCount = count;
    m_showsEnd = m_viewBottom == count - 1;
    updateScrollBar();
    updateSelection();
}

// The sideways position that the text area gave up when its text or cursor
// was set, within the width of the rows it now holds.
void TextView::keepSideways(int value)
{
    layOutRows();
    m_textArea->horizontalScrollBar()->setValue(value);
}

// The text area lays a tall text out a part at a time: its scroll bars take
// the size of the first part at once, and the whole size only once the
// event loop runs. Until then the horizontal bar's range can be narrower than
// the rows, and the bar itself missing. The rows are laid out whole here and
// the text area takes their size now, bars and all.
void TextView::layOutRows()
{
    QAbstractTextDocumentLayout* layout = m_textArea->document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

// Where the text area lays a shown row out, in document coordinates. A row is
// one block of the document unless its text holds a paragraph separator.
QRectF TextView::rowRect(int row) const
{
    const QTextDocument* document = m_textArea->document();
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    const int start = m_shownLineStarts[row];
    const QRectF first = layout->blockBoundingRect(document->findBlock(start));
    const QRectF last = layout->blockBoundingRect(document->findBlock(start + m_shownLineTexts[row].size()));
    return QRectF(first.topLeft(), QPointF(std::max(first.right(), last.right()), last.bottom()));
}

// The document's height beyond the viewport's; the rows fit at 0 or less.
qreal TextView::rowsExcess() const
{
    return m_textArea->document()->documentLayout()->documentSize().height() - m_textArea->viewport()->height();
}

// Rows of other heights than the main font's (a fallback font's glyphs are
// taller) and the horizontal scroll bar of a wide line can leave the rows
// taller than the viewport. Rows are then dropped: from the top while the
// asked-for top (askedTop) stays in sight, so that a range asked for by its
// bottom or past the last page keeps its last line; otherwise from the
// bottom, so that the asked-for top stays at the top. Dropping a row never
// makes the others taller or brings the bar, so this ends within the rows.
void TextView::fitShownRows(int askedTop)
{
    if (m_shownLines < 2 || rowsExcess() <= 0)
        return;
    const int above = rowsToDropAbove();
    const int keptTop = askedTop < 0 ? INT_MAX : askedTop;
    if (m_viewTop + above <= keptTop) {
        dropRowsAbove(above);
        return;
    }
    dropRowsAbove(std::max(0, keptTop - m_viewTop));
    qreal excess = rowsExcess();
    while (m_shownLines > 1 && excess > 0) {
        // The last row to keep is the last that ends high enough.
        const qreal limit = rowRect(m_shownLines - 1).bottom() - excess;
        int kept = 1;
        while (kept < m_shownLines - 1 && rowRect(kept).bottom() <= limit)
            ++kept;
        dropRowsBelow(m_shownLines - kept);
        excess = rowsExcess();
    }
}

// The fewest top rows whose going lets the rest fit the viewport, all but one at most.
int TextView::rowsToDropAbove() const
{
    const qreal excess = rowsExcess();
    const qreal firstTop = rowRect(0).top();
    int rows = 0;
    while (rows < m_shownLines - 1 && rowRect(rows).top() - firstTop < excess)
        ++rows;
    return rows;
}

void TextView::dropRowsAbove(int rows)
{
    if (rows <= 0)
        return;
    const int removed = m_shownLineStarts[rows];
    QTextCursor cursor(m_textArea->document());
    cursor.setPosition(removed, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_shownLineTexts.erase(m_shownLineTexts.begin(), m_shownLineTexts.begin() + rows);
    m_shownLineStarts.remove(0, rows);
    for (int& start : m_shownLineStarts)
        start -= removed;
    m_shownLines -= rows;
    m_viewTop += rows;
}

void TextView::dropRowsBelow(int rows)
{
    if (rows <= 0)
        return;
    const int kept = m_shownLines - rows;
    QTextCursor cursor(m_textArea->document());
    cursor.setPosition(m_shownLineStarts[kept] - 1); // the newline that ends the last kept row
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_shownLineTexts.erase(m_shownLineTexts.begin() + kept, m_shownLineTexts.end());
    m_shownLineStarts.resize(kept);
    m_shownLines = kept;
    if (m_viewBottom >= 0)
        m_viewBottom -= rows;
}

// The bar at its end asks for the end, as End does: the last line shows, also
// where a wide line's scroll bar leaves room for fewer rows than a page, and
// the view follows the text as it grows.
void TextView::scrollBarMoved(int p_value)
{
    if (p_value > 0 && p_value >= m_scrollBar->maximum())
        setView(INT_MAX, -1);
    else
        setView(p_value, -1);
}

void TextView::scrollLine(int p_offSet)
{
    setView(std::max(0, m_viewTop + p_offSet), -1);
}

void TextView::scrollPage(int p_offSet)
{
    setView(std::max(0, m_viewTop + p_offSet * m_viewSize), -1);
}

void TextView::scrollToBottom()
{
    if (getLineCount() > 0)
        setView(-1, getLineCount() - 1);
}

void TextView::update()
{
    if (!m_provider)
        return;
    const bool changed = m_provider->update();
    if (m_provider->hasPendingText()) // the rest in further short steps, events in between
        QTimer::singleShot(0, this, &TextView::update);
    if (!changed)
        return;
    const int count = getLineCount();
    if (count == 0) {
        resetView();
        updateScrollBar();
    } else if (m_viewTop < 0) {
        setView(-1, count - 1);
    } else if (m_wantedTop >= 0) {
        showFromWantedTop();
    } else if (m_showsEnd || m_askedRows < m_viewSize) {
        // A stream provider counts its lines as they come, before update():
        // the view follows when it showed the last line it was given, or when
        // the range it was asked for is shorter than a page.
        keepSelectionInside();
        scrollToBottom();
    } else if (count < m_knownCount || m_provider->wasReplaced()) {
        // The text was cut or replaced: the shown lines are no longer its
        // lines. They are shown again from the same top, as far as there are.
        m_wantedTop = m_viewTop;
        showFromWantedTop();
    } else {
        // Lines were only added, after the shown ones, which stay as they are.
        m_knownCount = count;
        updateScrollBar();
    }
}

// A text taken in anew over several updates (a large file rewritten) is
// shown from the top it had before, as far as it is taken in: the last page
// taken in so far is no end to follow. The top and the selection are held
// until the whole text is in, and only then fitted to it. Any other setting
// of the view gives them up.
void TextView::showFromWantedTop()
{
    const int wantedTop = m_wantedTop;
    const bool whole = !m_provider || !m_provider->hasPendingText();
    if (whole)
        keepSelectionInside();
    setView(wantedTop, -1);
    m_wantedTop = whole ? -1 : wantedTop;
}

// The ends of the selection that lie past a text that became shorter come
// back to its end; a selection wholly past it goes.
void TextView::keepSelectionInside()
{
    const int count = getLineCount();
    if (orderedEnd().first < count)
        return;
    if (orderedStart().first >= count) {
        m_selectionStart = m_selectionEnd = Point(0, 0);
        return;
    }
    const Point end = textEnd();
    if (m_selectionStart.first >= count)
        m_selectionStart = end;
    else
        m_selectionEnd = end;
}

// Past the last character of the text, the last line's newline included when it has one.
TextView::Point TextView::textEnd() const
{
    const int count = getLineCount();
    if (count == 0)
        return Point(0, 0);
    const std::string last = m_provider->getText(count - 1, count - 1);
    const std::string shown = withoutLineEnd(last);
    return Point(count - 1, decodeLine(shown.data(), shown.size()).size() + (shown.size() < last.size() ? 1 : 0));
}

bool TextView::hasSelection() const
{
    return m_selectionStart != m_selectionEnd;
}

TextView::Point TextView::orderedStart() const
{
    return std::min(m_selectionStart, m_selectionEnd);
}

TextView::Point TextView::orderedEnd() const
{
    return std::max(m_selectionStart, m_selectionEnd);
}

int TextView::lastRowLength() const
{
    return m_shownLines > 0 ? m_shownLineTexts.back().size() : 0;
}

void TextView::updateSelection()
{
    if (!m_provider || getLineCount() == 0 || m_shownLines == 0)
        return;
    const Point first = orderedStart();
    Point second = orderedEnd();
    const int firstRow = first.first - m_viewTop;
    int secondRow = second.first - m_viewTop;
    const int lastRow = m_shownLines - 1;
    if (firstRow > lastRow || secondRow < 0)
        return;
    if (secondRow > lastRow) {
        secondRow = lastRow;
        second.second = lastRowLength();
    }
    const int secondColumn = std::min(second.second, m_shownLineTexts[secondRow].size());
    const int start = firstRow < 0 ? m_shownLineStarts[0]
                                   : m_shownLineStarts[firstRow]
                                         + std::min(first.second, m_shownLineTexts[firstRow].size());
    const int end = m_shownLineStarts[secondRow] + secondColumn;
    QTextCursor cursor = m_textArea->textCursor();
    if (cursor.anchor() == start && cursor.position() == end)
        return;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const int sideways = m_textArea->horizontalScrollBar()->value();
    m_textArea->setTextCursor(cursor); // which scrolls to the cursor
    keepSideways(sideways);
}

// The shown row the text area draws at height y of its viewport: -1 above
// it, the number of shown rows below the last one. Rows are not all one line
// spacing high, so the text area's layout tells where each one lies.
int TextView::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const qreal documentY = y + m_textArea->verticalScrollBar()->value();
    int first = 0; // the first row whose bottom lies below the point
    int last = m_shownLines;
    while (first < last) {
        const int middle = (first + last) / 2;
        if (rowRect(middle).bottom() > documentY)
            last = middle;
        else
            first = middle + 1;
    }
    return first;
}

// The column under x of the viewport on a row, scrolled sideways as the text
// area is: beyond its end, the row's length; otherwise the character whose
// cell holds x. The text area's own layout tells, tabs and all: widths added
// up a character at a time drift away from it along a long line.
int TextView::columnAt(int row, int x) const
{
    if (row < 0 || row >= m_shownLines)
        return 0;
    const int length = m_shownLineTexts[row].size();
    const QTextBlock block = m_textArea->document()->findBlock(m_shownLineStarts[row]);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    const QTextLine line = layout->lineAt(0);
    const qreal layoutX = x + m_textArea->horizontalScrollBar()->value() - layout->position().x();
    if (layoutX > line.naturalTextWidth())
        return length;
    const int column = line.xToCursor(layoutX, QTextLine::CursorOnCharacter) - (m_shownLineStarts[row] - block.position());
    return std::max(0, std::min(column, length));
}

void TextView::mousePressEvent(QMouseEvent* p_mEv)
{
    if (p_mEv->button() == Qt::RightButton) {
        p_mEv->accept();
        runPopup(p_mEv->globalPos());
        return;
    }
    if (p_mEv->button() != Qt::LeftButton) {
        p_mEv->ignore();
        return;
    }
    p_mEv->accept();
    if (m_shownLines == 0 || m_viewTop < 0)
        return;
    m_selecting = true;
    int row = rowAt(p_mEv->pos().y());
    int column = 0;
    if (row > m_shownLines - 1) {
        row = m_shownLines - 1;
        column = lastRowLength();
    } else {
        row = std::max(row, 0);
        column = columnAt(row, p_mEv->pos().x());
    }
    m_selectionStart = m_selectionEnd = Point(m_viewTop + row, column);
    updateSelection();
}

void TextView::mouseMoveEvent(QMouseEvent* p_mEv)
{
    if (!m_selecting) {
        p_mEv->ignore();
        return;
    }
    p_mEv->accept();
    const QPoint pointer = p_mEv->pos();
    const int row = rowAt(pointer.y());
    if (row < 0 || row > m_shownLines - 1)
        selectPastEdge(row < 0, pointer.x());
    else
        m_selectionEnd = Point(m_viewTop + row, columnAt(row, pointer.x()));
    updateSelection();
    const int height = m_textArea->viewport()->height();
    if (pointer.y() < 0 || pointer.y() > height) {
        if (pointer.y() > height || !m_autoScrollTimer->isActive())
            m_autoScrollTimer->start(100);
    } else {
        m_autoScrollTimer->stop();
    }
    m_pointer = pointer;
}

void TextView::autoScrollTimerDone()
{
    if (!m_selecting) {
        m_autoScrollTimer->stop();
        return;
    }
    const QPoint pointer = m_pointer; // where the last move left the pointer
    if (pointer.y() < 0 || pointer.y() > m_textArea->viewport()->height())
        selectPastEdge(pointer.y() < 0, pointer.x());
    updateSelection();
}

// Past the top or the bottom edge, the view steps one line that way and the
// selection ends on the edge row, at the column under the pointer.
void TextView::selectPastEdge(bool above, int x)
{
    if (above) {
        setView(std::max(0, m_viewTop - 1), -1);
        m_selectionEnd = Point(m_viewTop, columnAt(0, x));
    } else {
        setView(m_viewTop + 1, -1);
        m_selectionEnd = Point(m_viewTop + m_shownLines - 1, columnAt(m_shownLines - 1, x));
    }
}

void TextView::mouseReleaseEvent(QMouseEvent* p_mEv)
{
    if (p_mEv->button() == Qt::RightButton) {
        p_mEv->accept();
        return;
    }
    if (p_mEv->button() != Qt::LeftButton) {
        p_mEv->ignore();
        return;
    }
    p_mEv->accept();
    m_autoScrollTimer->stop();
    if (m_shownLines == 0 || m_viewTop < 0)
        return;
    m_selecting = false;
    const int row = std::max(0, std::min(rowAt(p_mEv->pos().y()), m_shownLines - 1));
    m_selectionEnd = Point(m_viewTop + row, columnAt(row, p_mEv->pos().x()));
    updateSelection();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* p_mEv)
{
    p_mEv->accept(); // a double click selects nothing of its own
}

void TextView::runPopup(const QPoint& globalPosition)
{
    m_popupActions[2]->setEnabled(hasSelection());
    m_popupActions[4]->setVisible(m_provider && m_provider->isClearable());
    QAction* chosen = m_popupMenu->exec(globalPosition);
    if (chosen == m_popupActions[0])
        findText();
    else if (chosen == m_popupActions[1])
        selectAll();
    else if (chosen == m_popupActions[2])
        copyText();
    else if (chosen == m_popupActions[3])
        saveAs();
    else if (chosen == m_popupActions[4])
        clear();
    else
        emit handlePopupSelection(chosen);
}

// The menu for the keyboard, at the text cursor's row while a selection
// reaches into the shown rows, where the text area holds its cursor at the
// selection's end; otherwise at the view's top left.
void TextView::runPopupAtCursor()
{
    QWidget* viewport = m_textArea->viewport();
    QPoint at(0, 0);
    if (hasSelection() && m_shownLines > 0 && m_viewTop >= 0 && orderedStart().first < m_viewTop + m_shownLines
        && orderedEnd().first >= m_viewTop) {
        const QRect cursor = m_textArea->cursorRect();
        at = QPoint(std::max(0, std::min(cursor.left(), viewport->width() - 1)),
                    std::max(0, std::min(cursor.center().y(), viewport->height() - 1)));
    }
    runPopup(viewport->mapToGlobal(at));
}

// The window system's keyboard request (the Menu key under X11) comes before
// the key itself, which then goes to the open menu. A right click has run
// the menu at its press already.
void TextView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    runPopupAtCursor();
}

// The menu keys that reach the view from where else the focus sits in it.
void TextView::keyPressEvent(QKeyEvent* event)
{
    if (!isMenuKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    runPopupAtCursor();
}

bool TextView::keyPressed(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_A:
        if (!control)
            return false;
        selectAll();
        return true;
    case Qt::Key_C:
        if (!control)
            return false;
        copyText();
        return true;
    case Qt::Key_Home:
        setView(0, -1);
        return true;
    case Qt::Key_End:
        setView(INT_MAX, -1); // past the last page: keeps the last line in sight
        return true;
    case Qt::Key_Up:
        setView(std::max(0, m_viewTop - 1), -1);
        return true;
    case Qt::Key_Down:
        setView(std::max(0, m_viewTop + 1), -1);
        return true;
    case Qt::Key_PageUp:
        setView(std::max(0, m_viewTop - m_viewSize), -1);
        return true;
    case Qt::Key_PageDown:
        setView(std::max(0, m_viewTop + m_viewSize), -1);
        return true;
    default:
        return false;
    }
}

bool TextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_textArea && watched != m_textArea->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(mouse);
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseReleaseEvent(mouse);
        else if (event->type() == QEvent::MouseButtonDblClick)
            mouseDoubleClickEvent(mouse);
        else
            mouseMoveEvent(mouse);
        return mouse->isAccepted();
    }
    case QEvent::KeyPress:
        if (isMenuKey(static_cast<QKeyEvent*>(event))) {
            runPopupAtCursor();
            return true;
        }
        return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        wheelTurned(static_cast<QWheelEvent*>(event));
        // Accepted, or Qt offers a notch of the window system to the text
        // area too, where this filter would scroll a second time.
        event->accept();
        return true;
    case QEvent::Resize:
        // Setting the lines shows or hides the horizontal scroll bar at once;
        // the rows are fitted to it then. Other resizes change the view size,
        // or leave it and only the rows no longer fit.
        if (watched == m_textArea->viewport() && !m_showingLines
            && (fittingViewSize() != m_viewSize || rowsExcess() > 0))
            computeViewSize();
        return QWidget::eventFilter(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Vertical turns add up, as fine wheels and touchpads send them in small
// steps: each whole 30 scrolls a line (a usual notch of 120, 4 lines), and a
// turn the other way starts anew. A sideways turn goes to the text area's
// horizontal scroll bar, as the text area would send it.
void TextView::wheelTurned(QWheelEvent* wheel)
{
    const QPoint delta = wheel->angleDelta();
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        QWheelEvent sideways(wheel->position(), wheel->globalPosition(), QPoint(wheel->pixelDelta().x(), 0),
                             QPoint(delta.x(), 0), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(m_textArea->horizontalScrollBar(), &sideways);
        return;
    }
    if (delta.y() == 0)
        return;
    if ((delta.y() > 0) != (m_wheelTurned > 0))
        m_wheelTurned = 0;
    m_wheelTurned += delta.y();
    const int lines = m_wheelTurned / c_wheelPerLine;
    m_wheelTurned -= lines * c_wheelPerLine;
    if (lines != 0)
        setView(std::max(0, m_viewTop - lines), -1);
}

QString TextView::lineText(int line) const
{
    const std::string bytes = withoutLineEnd(m_provider->getText(line, line));
    return decodeLine(bytes.data(), bytes.size());
}

// The characters from the selection's start to its end: the lines between
// whole, the first from the start column on, the last up to the end column.
// An end past a line's last character takes the newline after it. The view
// is brought up to the text first, so that the copy holds what it then
// highlights.
void TextView::copyText()
{
    update();
    if (!m_provider || getLineCount() == 0 || !hasSelection())
        return;
    const Point first = orderedStart();
    const Point last = orderedEnd();
    // Fetched in blocks, so that a huge selection is refused before it is held.
    std::string bytes;
    for (int from = first.first; from <= last.first; from += c_linesPerBlock) {
        if (!appendBlock(from, std::min(last.first, from + c_linesPerBlock - 1), bytes))
            break;
        if (std::int64_t(bytes.size()) > c_maxCopyBytes) {
            MessageHandler::instance()->displayMessage(
                zel::QUserMsg("The selection is larger than 64 MiB and cannot be copied.\n"
                              "Use Save As... to keep the text in a file."),
                QStringLiteral("WARNING"), tr("Copy"));
            return;
        }
    }
    if (bytes.empty())
        return;
    // The selected lines, as many as there are. Columns count characters:
    // the lines are decoded before they are cut.
    const int selectedLines = last.first - first.first + 1;
    QStringList lines;
    bool lastEnded = false; // a newline follows the last of them
    for (std::size_t begin = 0; lines.size() < selectedLines && begin <= bytes.size();) {
        std::size_t end = bytes.find('\n', begin);
        lastEnded = end != std::string::npos;
        if (!lastEnded)
            end = bytes.size();
        lines << decodeLine(bytes.data() + begin, end - begin);
        begin = end + 1;
    }
    if (lines.size() == selectedLines) { // else the text became shorter: all there is
        QString& lastLine = lines.last();
        if (last.second < lastLine.size())
            lastLine.truncate(last.second);
        else if (last.second > lastLine.size() && lastEnded)
            lastLine += QLatin1Char('\n');
    }
    lines.first().remove(0, first.second);
    QString text = lines.join(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    text.replace(c_nulPlaceholder, QChar(0));
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
    clipboard->setText(text, QClipboard::Clipboard);
}

// Appends the lines' text with a newline after each that has one in the
// whole text: a provider that joins its lines gives none after the last of a
// block. Lines that read fewer than asked for lie past the text's end, which
// changed since the last update: they give no newline of their own, and false
// tells that no further lines follow.
bool TextView::appendBlock(int first, int last, std::string& text) const
{
    const std::string block = m_provider->getText(first, last);
    const auto newlines = std::count(block.begin(), block.end(), '\n');
    text += block;
    if (newlines < last - first)
        return false;
    if (last < getLineCount() - 1 && newlines == last - first)
        text += '\n';
    return true;
}

void TextView::selectAll()
{
    update(); // the end of the text as it is
    if (getLineCount() == 0)
        return;
    m_selectionStart = Point(0, 0);
    m_selectionEnd = textEnd();
    updateSelection();
}

// The find bar's text selected and its field focused, as opening the bar
// does, also when it is open already: what the user types goes to it.
void TextView::findText()
{
    if (m_findBar->isHidden()) {
        m_findBar->show();
        return;
    }
    if (auto* field = m_findBar->findChild<QLineEdit*>()) {
        field->selectAll();
        field->setFocus(Qt::OtherFocusReason);
    }
}

void TextView::clear()
{
    resetView();
    computeViewSize();
    if (m_provider)
        m_provider->reset();
    updateScrollBar();
}

void TextView::saveAs()
{
    FileSelectionDialogBase* dialog = zel::StoreFileDialog::dialog();
    if (!dialog)
        return;
    // The dialog asks before an existing file is replaced and adds the type's ".txt".
    const QString name = dialog->getFileName(QStringLiteral("Text File"), QStringLiteral("output.txt"), true, true);
    zel::StoreFileDialog::release();
    if (!name.isEmpty())
        saveTextTo(name);
}

bool TextView::saveTextTo(const QString& fileName)
{
    // The whole text as it is now: what a large text has not yet taken in
    // over its short updates is taken in first.
    do {
        update();
    } while (m_provider && m_provider->hasPendingText());
    // The text is saved whole or not at all: a file of the name stays as it
    // was until all of it is written, and is not touched when the text
    // cannot all be read.
    std::string failure = m_provider ? m_provider->readFailure() : std::string();
    QString reason;
    if (failure.empty()) {
        zel::FileSaver file(fileName);
        const int count = getLineCount();
        bool whole = true;
        std::string block;
        for (int from = 0; !file.hasError() && whole && failure.empty() && from < count; from += c_linesPerBlock) {
            block.clear();
            whole = appendBlock(from, std::min(count - 1, from + c_linesPerBlock - 1), block);
            failure = m_provider->readFailure();
            if (whole && failure.empty())
                file.write(block.data(), qint64(block.size()));
        }
        if (!whole && failure.empty())
            failure = "the text changed while it was saved";
        if (failure.empty() && file.commit())
            return true;
        reason = file.hasError() ? file.errorString() : QString::fromStdString(failure);
    } else {
        reason = QString::fromStdString(failure);
    }
    MessageHandler::instance()->displayMessage(
        zel::QUserMsg("Unable to write to file\n%1\n%2").arg(fileName.toStdString()).arg(reason.toStdString()),
        QStringLiteral("WARNING"), tr("Save File Error"));
    return false;
}

void TextView::setSearchPattern(QString p_searchText)
{
    m_searchPattern = p_searchText;
    m_searchTimer->start(); // typing on restarts it: one search once the typing pauses
}

void TextView::setCaseSensitivity(bool p_sensitive)
{
    m_caseSensitive = p_sensitive;
    m_searchTimer->stop();
    showSearchResult(search(InPlace));
}

void TextView::forwardSearch()
{
    if (m_searchTimer->isActive()) { // the typed text is searched in place first
        m_searchTimer->stop();
        search(InPlace);
    }
    showSearchResult(search(Forward));
}

void TextView::backwardSearch()
{
    if (m_searchTimer->isActive()) {
        m_searchTimer->stop();
        search(InPlace);
    }
    showSearchResult(search(Backward));
}

void TextView::showSearchResult(bool found)
{
    m_warningLabel->setVisible(!found);
}

bool TextView::search(SearchDirection direction)
{
    if (m_searchPattern.isEmpty())
        return false;
    update(); // searches the text as it is, from a selection inside it
    if (!m_provider || getLineCount() == 0)
        return false;
    int line = direction == Backward ? m_viewBottom : m_viewTop;
    std::int64_t byteColumn = -1;
    if (hasSelection()) {
        line = m_selectionStart.first;
        const int column = m_selectionStart.second + (direction == Forward ? 1 : 0);
        byteColumn = lineText(line).left(column).replace(c_nulPlaceholder, QChar(0)).toUtf8().size();
        if (column > lineText(line).size())
            byteColumn = INT_MAX; // past the end: nothing more in this line
    }
    const QByteArray pattern = m_searchPattern.toUtf8();
    const TextProvider::Position found =
        m_provider->search(std::string(pattern.constData(), std::size_t(pattern.size())), m_caseSensitive, line,
                           byteColumn, direction != Backward);
    if (found == TextProvider::noMatch())
        return false;
    const int matchLine = int(found.first);
    const std::string bytes = withoutLineEnd(m_provider->getText(matchLine, matchLine));
    const int column = decodeLine(bytes.data(), std::size_t(std::min<std::int64_t>(found.second, bytes.size()))).size();
    m_selectionStart = Point(matchLine, column);
    m_selectionEnd = Point(matchLine, column + m_searchPattern.size());
    setView(matchLine, -1);
    showSelectionSideways();
    return true;
}

// Sideways as far as the selection needs: its end, then its start, in sight.
void TextView::showSelectionSideways()
{
    QTextCursor edge = m_textArea->textCursor();
    const int matchStart = edge.selectionStart();
    edge.setPosition(edge.selectionEnd());
    const QRect end = m_textArea->cursorRect(edge);
    edge.setPosition(matchStart);
    const QRect start = m_textArea->cursorRect(edge);
    QScrollBar* sideways = m_textArea->horizontalScrollBar();
    const int width = m_textArea->viewport()->width();
    const int current = sideways->value();
    int value = current;
    if (end.right() >= width)
        value = current + end.right() - width + 1;
    if (start.left() + current < value) // a match wider than the viewport shows its start
        value = std::max(0, start.left() + current - c_textMargin);
    sideways->setValue(value);
}
