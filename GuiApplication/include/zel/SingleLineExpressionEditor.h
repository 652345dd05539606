#pragma once

#include <zel/IExpressionPopupEditor.h>
#include <zel/LineEditWgt.h>

class QMenu;

// The one-line editor of an expression. Its context menu offers the
// registered provider's vocabulary menus, whose entries are inserted at its
// cursor. It announces its pop-up menus with popupActive, so that its owner
// can tell a menu taking the focus from the user leaving the editor.
class ZELGUIAPPLICATION_EXPORT SingleLineExpressionEditor : public LineEditWgt, public IExpressionPopupEditor
{
    Q_OBJECT
    Q_INTERFACES(IExpressionPopupEditor)

public:
    explicit SingleLineExpressionEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~SingleLineExpressionEditor() override;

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
};
