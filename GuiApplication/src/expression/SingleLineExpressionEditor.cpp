/*
 * Edits an expression on one line, with the same insertion, focus and context menu handling as the
 * multi-line editor.
 */
#include <zel/SingleLineExpressionEditor.h>

#include "expression/ExpressionContextMenu.h"
#include "numeric/TypedTextEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

SingleLineExpressionEditor::SingleLineExpressionEditor(QWidget* parent, const char* name)
    : LineEditWgt(parent, name)
{
    zel::TypedTextEdit::of(*this);
}

SingleLineExpressionEditor::~SingleLineExpressionEditor() = default;

void SingleLineExpressionEditor::insertText(const QString& text, int offset)
{
    insert(text);
    // insert() leaves the cursor behind the new text; "max(,)" with offset -2 moves it back to
    // just after the opening parenthesis.
    if (offset < 0)
        cursorBackward(false, -offset);
}

void SingleLineExpressionEditor::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
}

void SingleLineExpressionEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> standard(createStandardContextMenu());
    ExpressionContextMenu::run(this, this, standard.get(), event->globalPos(),
                               [this](QMenu* menu, const QPoint& at) { execPopup(menu, at); });
}

void SingleLineExpressionEditor::execPopup(QMenu* menu, const QPoint& globalPos)
{
    // Receivers hear true before the menu opens and false once exec() returns, whether or not an
    // entry was chosen.
    emit popupActive(true);
    menu->exec(globalPos);
    emit popupActive(false);
}
