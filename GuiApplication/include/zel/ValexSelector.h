#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QPushButton>

class QMenu;

// The toggle beside a float editor that chooses between a plain value (up)
// and an expression (down). Every setting announces the state, also an
// unchanged one.
class ZELGUIAPPLICATION_EXPORT ValexSelector : public QPushButton
{
    Q_OBJECT

public:
    enum valex { Value = 0, Expression = 1 };

    ValexSelector(QWidget* parent, const char* name);

Q_SIGNALS:
    void valexChanged(int p_state);
    void loseFocus(QFocusEvent* p_event);
    void tabbedOut();

public Q_SLOTS:
    void toggleState();
    void setState(ValexSelector::valex p_state);
    void setToValue();
    void setToExpression();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QMenu* m_menu;
};
