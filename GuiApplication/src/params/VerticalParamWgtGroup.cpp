/*
 * Arranges parameter widgets in a column inside m_inner, which sits in an outer row that may also
 * hold a spacer.
 */
#include <zel/VerticalParamWgtGroup.h>

#include "params/LayoutGroupParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace zel::layoutgroup;

VerticalParamWgtGroup::VerticalParamWgtGroup(QWidget* parent, const char* name, bool extensionSpace)
    : ParamWgtContainer(parent, name, QString())
    , m_inner(new QWidget(this))
{
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(2, 2, 2, 2);
    auto* inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(6);
    outer->addWidget(m_inner);
    if (extensionSpace)
        outer->addWidget(extensionSpacer(this));
    // The outer layout was made without a parent; addLayout hands it to the parameter layout,
    // which then owns it.
    paramLayout()->addLayout(outer);
}

VerticalParamWgtGroup::~VerticalParamWgtGroup() = default;

void VerticalParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    // A null widget is ignored.
    if (widget)
        appendToHolder(m_inner, widget);
}

void VerticalParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    addWidgetToLayout(widget);
}
