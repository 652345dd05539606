/*
 * Edits an expression as plain text over several lines, coloured by a highlighter that runs again
 * whenever the cursor moves. The context menu handler passes Qt's standard menu to
 * ExpressionContextMenu, together with execPopup as the way to show a menu.
 */
#include <zel/MultiLineExpressionEditor.h>

#include "expression/ExpressionContextMenu.h"
#include "expression/ExpressionSyntaxHighlighter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>

#include <memory>

MultiLineExpressionEditor::MultiLineExpressionEditor(QWidget* parent, const char* name)
    : QTextEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
    setAcceptRichText(false);
    // An expression holds no tabs; Tab and Shift+Tab move on, as in a form.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_highlighter = new ExpressionSyntaxHighlighter(this);
    // The bracket pair at the cursor depends on where the cursor is.
    connect(this, &QTextEdit::cursorPositionChanged, m_highlighter, &ExpressionSyntaxHighlighter::recolour);
}

MultiLineExpressionEditor::~MultiLineExpressionEditor() = default;

void MultiLineExpressionEditor::insertText(const QString& text, int offset)
{
    // The cursor ends up behind the inserted text, so a negative offset counts back from there:
    // "sin()" with -1 leaves it between the parentheses.
    insertPlainText(text);
    if (offset >= 0)
        return;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, -offset);
    setTextCursor(cursor);
}

void MultiLineExpressionEditor::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
}

void MultiLineExpressionEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the menu Qt creates here; it is deleted after run() returns.
    const std::unique_ptr<QMenu> standard(createStandardContextMenu());
    ExpressionContextMenu::run(this, this, standard.get(), event->globalPos(),
                               [this](QMenu* menu, const QPoint& at) { execPopup(menu, at); });
}

void MultiLineExpressionEditor::execPopup(QMenu* menu, const QPoint& globalPos)
{
    // exec() blocks until the menu closes, so the two signals enclose the time it is open.
    emit popupActive(true);
    menu->exec(globalPos);
    emit popupActive(false);
}
