#include "widgets/TabChain.h"

#include <QLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace zel {
namespace TabChain {

namespace {

void collect(QWidget* widget, QList<QWidget*>& order);

void collectLayout(const QLayout* layout, QList<QWidget*>& order, QList<QWidget*>& laidOut)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (QWidget* widget = item->widget()) {
            laidOut.append(widget);
            collect(widget, order);
        } else if (const QLayout* inner = item->layout()) {
            collectLayout(inner, order, laidOut);
        }
    }
}

void collectChildren(QWidget* parent, QList<QWidget*>& order)
{
    QList<QWidget*> laidOut;
    QList<QWidget*> inLayout;
    if (const QLayout* layout = parent->layout())
        collectLayout(layout, inLayout, laidOut);
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !laidOut.contains(widget))
            collect(widget, order);
    }
    order.append(inLayout);
}

void collect(QWidget* widget, QList<QWidget*>& order)
{
    if (widget->isWindow())
        return;
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget())
            collect(scroll->widget(), order);
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        order.append(tabs->tabBar());
        for (int index = 0; index < tabs->count(); ++index)
            collect(tabs->widget(index), order);
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        for (int index = 0; index < stack->count(); ++index)
            collect(stack->widget(index), order);
        return;
    }
    // A widget that takes Tab and lays out nothing is one stop; Qt moves the
    // children it hands its focus to (a spin box's line edit) with it.
    if (!widget->layout() && (widget->focusPolicy() & Qt::TabFocus)) {
        order.append(widget);
        return;
    }
    collectChildren(widget, order);
}

} // namespace

QList<QWidget*> shownOrder(QWidget* root)
{
    QList<QWidget*> order;
    if (root)
        collectChildren(root, order);
    return order;
}

void link(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void follow(QWidget* root)
{
    link(shownOrder(root));
}

} // namespace TabChain
} // namespace zel
