#pragma once

#include <zel/LineEditWgt.h>

// The one-line editor of an expression. It announces its pop-up menus with
// popupActive, so that its owner can tell a menu taking the focus from the
// user leaving the editor.
class ZELGUIAPPLICATION_EXPORT SingleLineExpressionEditor : public LineEditWgt
{
    Q_OBJECT

public:
    SingleLineExpressionEditor(QWidget* parent, const char* name);
    ~SingleLineExpressionEditor() override;

signals:
    // True just before a pop-up menu runs, false as soon as it has closed.
    void popupActive(bool p_active);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
