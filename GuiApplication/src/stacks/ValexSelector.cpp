/*
 * A checkable button that switches between value and expression, with the checked state as its
 * only record of the mode. A click flips that state and toggleState reports it; the menu entries
 * go through setState, which sets and reports it. Both paths end in valexChanged.
 */
#include <zel/ValexSelector.h>

#include <zel/QUserMsg.h>

#include "core/StoreImages.h"
#include "stacks/SelectorFocusOut.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

ValexSelector::ValexSelector(QWidget* parent, const char* name)
    : QPushButton(parent), m_menu(new QMenu(this))
{
    setIcon(QIcon(*zel::StoreImages::pixmap(QStringLiteral("expression.xpm"))));
    setObjectName(QString::fromLatin1(name));
    connect(this, &QPushButton::clicked, this, &ValexSelector::toggleState);
    m_menu->setObjectName(QStringLiteral("FloatPopup"));
    m_menu->addAction(zel::QUserMsg("Value"), this, &ValexSelector::setToValue);
    m_menu->addAction(zel::QUserMsg("Expression"), this, &ValexSelector::setToExpression);
    setToolTip(zel::QUserMsg("Enter Expression"));
    setCheckable(true);
}

void ValexSelector::toggleState()
{
    // Qt flips a checkable button before it emits clicked, so isChecked() is already the new
    // state.
    emit valexChanged(isChecked() ? Expression : Value);
}

void ValexSelector::setState(ValexSelector::valex p_state)
{
    // setChecked does not emit clicked, so toggleState stays out of it and valexChanged is sent
    // once, from here, even if the state was the same.
    setChecked(p_state == Expression);
    emit valexChanged(p_state == Expression ? Expression : Value);
}

void ValexSelector::setToValue()
{
    setState(Value);
}

void ValexSelector::setToExpression()
{
    setState(Expression);
}

void ValexSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // popup returns at once, so the menu has to outlive this call and is a member.
        m_menu->popup(QCursor::pos());
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ValexSelector::focusOutEvent(QFocusEvent* event)
{
    if (announceFocusOut(*this, event))
        QPushButton::focusOutEvent(event);
}
