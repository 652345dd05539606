/*
 * Lays child widgets side by side in one row. The constructor nests the layout of m_inner in an
 * outer one that may end in an extension spacer; added widgets, items, stretches and spacings go
 * to the inner layout, in call order. Parameter rows and plain widgets take the same path through
 * appendToHolder, which moves them into m_inner.
 */
#include <zel/HorizontalParamWgtGroup.h>

#include "params/LayoutGroupParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace zel::layoutgroup;

HorizontalParamWgtGroup::HorizontalParamWgtGroup(QWidget* parent, const char* name, bool extensionSpace, bool tight)
    : ParamWgtContainer(parent, name, QString())
    , m_inner(new QWidget(this))
{
    auto* outer = new QHBoxLayout;
    auto* inner = new QHBoxLayout(m_inner);
    inner->setContentsMargins(0, 0, 0, 0);
    if (tight) {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        inner->setSpacing(0);
    } else {
        outer->setContentsMargins(2, 2, 2, 2);
        inner->setSpacing(6);
    }
    outer->addWidget(m_inner);
    if (extensionSpace)
        outer->addWidget(extensionSpacer(this));
    paramLayout()->addLayout(outer);
}

HorizontalParamWgtGroup::~HorizontalParamWgtGroup() = default;

QHBoxLayout* HorizontalParamWgtGroup::innerLayout() const
{
    // The cast holds because the constructor gives m_inner a QHBoxLayout and no method here
    // replaces it.
    return static_cast<QHBoxLayout*>(m_inner->layout());
}

void HorizontalParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    if (widget)
        appendToHolder(m_inner, widget);
}

void HorizontalParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    addWidgetToLayout(widget);
}

void HorizontalParamWgtGroup::addItemToLayout(QLayoutItem* item)
{
    if (item)
        innerLayout()->addItem(item);
}

void HorizontalParamWgtGroup::addStretch(int stretch)
{
    innerLayout()->addStretch(stretch);
}

void HorizontalParamWgtGroup::addSpacing(int size)
{
    innerLayout()->addSpacing(size);
}

void HorizontalParamWgtGroup::setStretch(QWidget* widget, int stretch)
{
    innerLayout()->setStretchFactor(widget, stretch);
}
