#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QPair>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QTextEdit;
class QTimer;
class QWheelEvent;
class TextProvider;

namespace zel {
class SearchBar;
}

// A read-only viewer of texts of any length that may keep growing: it shows
// only the lines that fit its window, fetched from its text provider, with a
// scroll bar standing for the whole text. It follows the end while the end is
// in view, selects across any number of lines (scrolling while a selection
// is dragged past an edge), copies, searches with the find bar, saves the
// whole text, and clears a clearable text.
class ZELGUIAPPLICATION_EXPORT TextView : public QWidget
{
    Q_OBJECT

public:
    enum SearchDirection { Backward = 0, InPlace = 1, Forward = 2 };

    explicit TextView(QWidget* parent = nullptr, bool autoUpdate = true, int updateIntervalMs = 100);
    ~TextView() override;

    // Takes ownership; the former provider is deleted. Null shows nothing.
    void setTextProvider(TextProvider* provider);
    void setFont(const QFont& font);

    // Entries after the standard ones of the context menu; choosing one emits handlePopupSelection.
    QAction* insertAction(const QString& text);
    QMenu* insertMenu(const QString& text);
    QAction* insertPopupSeparator();

    int getLineCount() const;
    int getViewTop() const { return m_viewTop; }
    int getViewBottom() const { return m_viewBottom; }
    int getViewSize() const { return m_viewSize; }

    // Writes the whole text to the file as bytes, in blocks of lines; an old
    // file of the name is replaced only once all is written. A failure is
    // reported to the user with its reason. Returns whether all was written.
    bool saveTextTo(const QString& fileName);

Q_SIGNALS:
    void handlePopupSelection(QAction* action); // null when the menu was dismissed

public Q_SLOTS:
    void scrollBarMoved(int p_value);
    void update(); // refreshes from the provider; not a repaint
    void scrollLine(int p_offSet);
    void scrollPage(int p_offSet);
    void scrollToBottom();
    void setView(int p_topLine, int p_bottomLine);
    virtual void findText();
    virtual void copyText();
    virtual void saveAs();
    virtual void clear();
    virtual void selectAll();
    void updateSelection();
    bool hasSelection() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* p_mEv) override;
    void mouseReleaseEvent(QMouseEvent* p_mEv) override;
    void mouseDoubleClickEvent(QMouseEvent* p_mEv) override;
    void mouseMoveEvent(QMouseEvent* p_mEv) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void autoScrollTimerDone();
    void setTextAreaFont();
    void setSearchPattern(QString p_searchText);
    void setCaseSensitivity(bool p_sensitive);
    void forwardSearch();
    void backwardSearch();

private:
    using Point = QPair<int, int>; // (line, column in characters)

    void buildMenu();
    void resetView();
    void showNothing();
    void keepSideways(int value);
    void layOutRows();
    void selectPastEdge(bool above, int x);
    void showFromWantedTop();
    void keepSelectionInside();
    Point textEnd() const;
    void wheelTurned(QWheelEvent* wheel);
    void computeViewSize();
    int fittingViewSize() const;
    void resizeView(int size);
    void fitShownRows(int askedTop);
    QRectF rowRect(int row) const;
    qreal rowsExcess() const;
    int rowsToDropAbove() const;
    void dropRowsAbove(int rows);
    void dropRowsBelow(int rows);
    void updateScrollBar();
    bool keyPressed(QKeyEvent* event);
    int rowAt(int y) const;
    int columnAt(int row, int x) const;
    int lastRowLength() const;
    Point orderedStart() const;
    Point orderedEnd() const;
    bool search(SearchDirection direction);
    void showSearchResult(bool found);
    void showSelectionSideways();
    QString lineText(int line) const; // decoded as shown
    bool appendBlock(int first, int last, std::string& text) const;
    void runPopup(const QPoint& globalPosition);
    void runPopupAtCursor();

    QTextEdit* m_textArea;
    QScrollBar* m_scrollBar;
    int m_viewTop = -1;
    int m_viewBottom = -1;
    int m_viewSize = 0;
    bool m_showingLines = false; // the text area is taking new lines
    bool m_showsEnd = false;     // the last line was shown when the view was last set
    int m_wantedTop = -1;        // the top held while a replaced text is taken in, -1 for none
    int m_askedRows = 0;         // the lines of the range last asked for, fitting or not
    int m_knownCount = 0;        // the line count when the view was last set or updated
    // What the text area was last asked to show, in a text area of that size:
    // the same request gives the same rows, so they are not laid out again.
    struct ShownRequest {
        QString text;
        int top = -1;
        int askedTop = -1;
        QSize area;
        bool operator==(const ShownRequest& other) const
        {
            return top == other.top && askedTop == other.askedTop && area == other.area && text == other.text;
        }
    } m_shownRequest;
    std::unique_ptr<TextProvider> m_provider;
    QMenu* m_popupMenu;
    std::vector<QAction*> m_popupActions; // find, select all, copy, save as, clear
    Point m_selectionStart{0, 0};
    Point m_selectionEnd{0, 0};
    bool m_selecting = false;
    QTimer* m_autoScrollTimer;
    QPoint m_pointer; // in the text area, at the last move of a selection
    int m_wheelTurned = 0; // vertical wheel turn not yet scrolled, of one direction
    int m_shownLines = 0;
    QStringList m_shownLineTexts;
    QVector<int> m_shownLineStarts;
    zel::SearchBar* m_findBar;
    QLabel* m_warningLabel;
    QString m_searchPattern;
    bool m_caseSensitive = false;
    QTimer* m_searchTimer; // coalesces the in-place searches of fast typing
};
