#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSlider>

// A slider that, after its own handling, passes its mouse moves and releases
// on to its parent (the pop-up that tells a drag from a click).
class ZELGUIAPPLICATION_EXPORT TransparentSlider : public QSlider
{
    Q_OBJECT

public:
    using QSlider::QSlider;

    QRect handleRect() const; // where the style draws the handle, in the slider's coordinates

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
