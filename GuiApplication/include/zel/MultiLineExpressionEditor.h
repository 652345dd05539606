#pragma once

#include <zel/IExpressionPopupEditor.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QTextEdit>

class ExpressionSyntaxHighlighter;
class QMenu;

// A plain-text area for longer expressions, coloured by the expression
// highlighter, which colours the whole text again after every cursor move.
// Its context menu offers the registered provider's vocabulary menus, whose
// entries are inserted at its cursor.
class ZELGUIAPPLICATION_EXPORT MultiLineExpressionEditor : public QTextEdit, public IExpressionPopupEditor
{
    Q_OBJECT
    Q_INTERFACES(IExpressionPopupEditor)

public:
    explicit MultiLineExpressionEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~MultiLineExpressionEditor() override;

    void insertText(const QString& text, int offset) override;
    using QWidget::setFocus;
    void setFocus() override; // Qt::OtherFocusReason

Q_SIGNALS:
    // True just before a pop-up menu runs, false as soon as it has closed.
    void popupActive(bool p_active);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void execPopup(QMenu* menu, const QPoint& globalPos);

    ExpressionSyntaxHighlighter* m_highlighter; // a child
};
