#pragma once

#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>

// What the frameless layout groups share.
namespace zel::layoutgroup {

constexpr int c_extensionWidth = 25; // a labelled row's extension column

// A child's own layout adds no margins or spacing inside a layout group.
inline void tightenChildLayout(QWidget* widget)
{
    if (QLayout* layout = widget->layout()) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

// Moves widget into holder (when it is elsewhere) at the end of holder's layout.
inline void appendToHolder(QWidget* holder, QWidget* widget)
{
    if (widget->parentWidget() != holder)
        widget->setParent(holder);
    holder->layout()->addWidget(widget);
    tightenChildLayout(widget);
}

// An empty column as wide as a labelled row's extension column.
inline QWidget* extensionSpacer(QWidget* parent)
{
    auto* spacer = new QWidget(parent);
    spacer->setFixedWidth(c_extensionWidth);
    new QHBoxLayout(spacer);
    return spacer;
}

} // namespace zel::layoutgroup
