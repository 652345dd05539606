/*
 * Handles mouse moves and releases as a slider, then passes them to the parent as well, which lets
 * a popup around it count the moves of a drag.
 */
#include <zel/TransparentSlider.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

QRect TransparentSlider::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TransparentSlider::mouseMoveEvent(QMouseEvent* event)
{
    QSlider::mouseMoveEvent(event);
    // The event goes on unchanged, its position still in the slider's coordinates.
    if (parentWidget())
        QCoreApplication::sendEvent(parentWidget(), event);
}

void TransparentSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (parentWidget())
        QCoreApplication::sendEvent(parentWidget(), event);
}
