#pragma once

// A shown text viewer over files of a temporary folder, as its tests use it,
// and what its text area shows.

#include "TestWaits.h"
#include "UserInput.h"
#include "WordLines.h"

#include <zel/FileTextProvider.h>
#include <zel/StreamTextProvider.h>
#include <zel/TextView.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>

inline QByteArray numberedLines(int count, int from = 0)
{
    QByteArray text;
    for (int i = from; i < from + count; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    return text;
}

// Numbered lines, every `every`-th of them led by characters that the usual
// fonts lack, drawn in a taller fallback font (0: none).
inline QByteArray linesWithTallGlyphs(int count, int every, int from = 0)
{
    QByteArray text;
    for (int i = from; i < from + count; ++i)
        text += (every > 0 && i % every == 0 ? "\xe6\x97\xa5\xe6\x9c\xac \xe2\x9c\x93 line " : "line ")
                + QByteArray::number(i) + '\n';
    return text;
}

inline std::string bytes(const QByteArray& text)
{
    return std::string(text.constData(), std::size_t(text.size()));
}

// The height a block of the text takes in a document of the font.
inline qreal laidOutHeight(const QFont& font, const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    return document.documentLayout()->blockBoundingRect(document.firstBlock()).height();
}

class TextViewFixture
{
protected:
    // A viewer of 400 by 300 without an update timer, shown.
    void createView()
    {
        m_view.reset(new TextView(nullptr, false));
        m_view->resize(400, 300);
        m_view->show();
        QVERIFY(zel::test::waitForWindowExposed(m_view.get()));
        QVERIFY(m_view->getViewSize() > 5);
    }

    QTextEdit* textArea() const { return m_view->findChild<QTextEdit*>(QStringLiteral("text area")); }
    QScrollBar* scrollBar() const { return m_view->findChild<QScrollBar*>(QStringLiteral("scroll bar")); }
    QString shownText() const { return textArea()->toPlainText(); }

    // Shows the text, given to a stream or written to a file (whose path is
    // set); the viewer owns the provider.
    TextProvider* showText(bool stream, const QByteArray& content, QString* path = nullptr)
    {
        TextProvider* provider = nullptr;
        if (stream) {
            auto* streamProvider = new StreamTextProvider;
            streamProvider->addText(bytes(content));
            provider = streamProvider;
        } else {
            const QString written = writeFile(content);
            if (path)
                *path = written;
            provider = new FileTextProvider(written.toStdString());
        }
        m_view->setTextProvider(provider);
        return provider;
    }

    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("view%1.log").arg(++m_files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    void appendFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        file.open(QIODevice::Append);
        file.write(content);
    }

    // The rectangle of a shown row, as the text area places it in its viewport.
    QRect lineRect(int row) const
    {
        QTextCursor cursor(textArea()->document()->findBlockByNumber(row));
        return textArea()->cursorRect(cursor);
    }

    // What is wrong with the shown rows, if anything: the last one should show
    // the line given, the first sit at the top, and both lie wholly inside the viewport.
    QString misfitOfShownLines(int lastLine) const
    {
        return misfitOfShownRows(QStringLiteral("line %1").arg(lastLine));
    }

    QString misfitOfShownRows(const QString& lastRow) const
    {
        const QStringList rows = shownText().split('\n');
        if (rows.last() != lastRow)
            return QStringLiteral("the last row shows \"%1\"").arg(rows.last());
        if (textArea()->verticalScrollBar()->value() != 0)
            return QStringLiteral("the text area is scrolled down");
        const int viewportHeight = textArea()->viewport()->height();
        for (int row : {0, int(rows.size()) - 1}) {
            const QRect rect = lineRect(row);
            if (rect.top() < 0 || rect.bottom() >= viewportHeight)
                return QStringLiteral("row %1 of %2 lies at %3 to %4 in a viewport %5 high")
                    .arg(row)
                    .arg(rows.size())
                    .arg(rect.top())
                    .arg(rect.bottom())
                    .arg(viewportHeight);
        }
        return QString();
    }

    // A point inside the row, as the text area draws it, at the column's
    // character, the text area scrolled sideways as it is.
    QPoint pointAt(int row, int column) const
    {
        const QFontMetrics metrics(textArea()->font());
        const QString line = shownText().split('\n').at(row);
        return QPoint(4 + metrics.horizontalAdvance(line.left(column)) + 1 - textArea()->horizontalScrollBar()->value(),
                      lineRect(row).center().y());
    }

    QFont setViewFont(const QString& family, int pointSize)
    {
        QFont font(family);
        font.setPointSize(pointSize);
        m_view->setFont(font);
        return font;
    }

    static void verifyFallbackFontPresent()
    {
        QVERIFY2(QFontDatabase().families().contains(QStringLiteral("Droid Sans Fallback")),
                 "no fallback font for CJK characters: install the Debian package fonts-droid-fallback");
    }

    void mouseMove(QWidget* widget, const QPoint& position)
    {
        QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    void wheel(int delta) { QVERIFY(turnWheel(textArea()->viewport(), delta)); }

    // Opens the context menu with a right click, chooses the action (none:
    // dismisses it) and returns the texts of the entries it showed.
    QStringList popupAndChoose(QMenu* menu, QAction* action)
    {
        QStringList shown;
        QTimer::singleShot(0, menu, [&] {
            QTRY_VERIFY(menu->isVisible());
            for (QAction* entry : menu->actions()) {
                if (entry->isVisible())
                    shown << entry->text();
            }
            if (action) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(textArea()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        return shown;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<TextView> m_view;
};
