#pragma once

// Pixel checks on charts rendered into images.
#include <qwt_scale_map.h>
#include <qwt_transform.h>

#include <QColor>
#include <QImage>
#include <QRect>

namespace zel::test {

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

inline QwtScaleMap scaleMap(double scaleFrom, double scaleTo, double pixelFrom, double pixelTo)
{
    QwtScaleMap map;
    map.setScaleInterval(scaleFrom, scaleTo);
    map.setPaintInterval(pixelFrom, pixelTo);
    return map;
}

// The same over a base-10 logarithmic scale; both scale ends must be above 0.
inline QwtScaleMap logScaleMap(double scaleFrom, double scaleTo, double pixelFrom, double pixelTo)
{
    QwtScaleMap map;
    map.setTransformation(new QwtLogTransform);
    map.setScaleInterval(scaleFrom, scaleTo);
    map.setPaintInterval(pixelFrom, pixelTo);
    return map;
}

inline bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == QColor(Qt::white).rgb();
}

// Pixels of the rectangle (clipped to the image) that are not white.
inline int inkIn(const QImage& image, const QRect& rect)
{
    const QRect area = rect & image.rect();
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += isWhite(image, x, y) ? 0 : 1;
    return ink;
}

// Pixels of the rectangle whose colour is near the given one (antialiasing aside).
inline int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 60)
{
    const QRect area = rect & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                <= tolerance)
                ++count;
        }
    return count;
}

} // namespace zel::test
