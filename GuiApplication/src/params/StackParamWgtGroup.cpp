/*
 * Keeps parameter widgets as pages of a QStackedWidget, which shows one at a time; setTopParamWgt
 * chooses the page.
 */
#include <zel/StackParamWgtGroup.h>

#include "params/LayoutGroupParts.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

StackParamWgtGroup::StackParamWgtGroup(QWidget* parent, const char* name, unsigned int margin)
    : ParamWgtContainer(parent, name, QString())
    , m_stack(new QStackedWidget(this))
{
    auto* outer = new QHBoxLayout;
    const int m = int(margin);
    outer->setContentsMargins(m, m, m, m);
    outer->addWidget(m_stack);
    paramLayout()->addLayout(outer);
}

StackParamWgtGroup::~StackParamWgtGroup() = default;

void StackParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    if (!widget || !m_stack)
        return;
    m_stack->addWidget(widget);
    zel::layoutgroup::tightenChildLayout(widget);
}

void StackParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    addWidgetToLayout(widget);
}

void StackParamWgtGroup::doRemoveParamWgt(ParamWgt* widget)
{
    // removeWidget takes the page out of the stack but does not delete the widget.
    if (widget && m_stack)
        m_stack->removeWidget(widget);
}

void StackParamWgtGroup::setTopParamWgt(ParamWgt* widget)
{
    // indexOf gives -1 for a widget that is not a page; the current page then stays.
    if (widget && m_stack && m_stack->indexOf(widget) >= 0)
        m_stack->setCurrentWidget(widget);
}
