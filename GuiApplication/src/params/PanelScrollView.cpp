#include "params/PanelScrollView.h"

#include <QScrollBar>

PanelScrollView::PanelScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(0);
    setWidgetResizable(true);
    // The content covers the viewport, so its paint events alone may not come
    // here; follow the scroll bar's range as well.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PanelScrollView::updateFrame,
            Qt::QueuedConnection);
}

void PanelScrollView::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
    updateFrame();
}

void PanelScrollView::updateFrame()
{
    const int wanted = verticalScrollBar()->isVisible() ? 1 : 0;
    if (lineWidth() != wanted)
        setLineWidth(wanted);
}
