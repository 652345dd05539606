/*
 * Converts histogram bins into pixel polygons by walking them once from left to right and
 * extending one open polygon until a bin breaks it. The open polygon always ends with its two
 * baseline points, which each further bin replaces. Bins must therefore arrive in screen order.
 */
#include "charts/HistogramOutline.h"

#include "charts/ChartValues.h"

#include <qwt_scale_map.h>
#include <qwt_transform.h>

#include <algorithm>
#include <optional>

namespace zel::charts {

bool isLogarithmic(const QwtTransform* transformation)
{
    // A null pointer casts to null and so counts as linear.
    return dynamic_cast<const QwtLogTransform*>(transformation) != nullptr;
}

double binBaseline(double baseline, const QwtScaleMap& valueMap)
{
    if (!isLogarithmic(valueMap.transformation()))
        return baseline;
    // An inverted map has s1 above s2: with 1000 and 1 the result is 1.
    return std::min(valueMap.s1(), valueMap.s2());
}

QVector<QPolygon> histogramOutlines(const QVector<QwtIntervalSample>& bins, double baseline, const QwtScaleMap& xMap,
                                    const QwtScaleMap& yMap)
{
    QVector<QPolygon> outlines;
    const bool logarithmic = isLogarithmic(yMap.transformation());
    const int y0 = qRound(yMap.transform(binBaseline(baseline, yMap)));
    QPolygon current;
    std::optional<int> previousTop;
    const auto finish = [&] {
        if (!current.isEmpty())
            outlines.append(current);
        current.clear();
    };
    for (const QwtIntervalSample& bin : bins) {
        if (!axisCanShow(bin.value, logarithmic)) {
            finish();
            continue;
        }
        const int y2 = qRound(yMap.transform(bin.value));
        if (y2 == y0) {
            finish();
            continue;
        }
        int x1 = qRound(xMap.transform(bin.interval.minValue()));
        int x2 = qRound(xMap.transform(bin.interval.maxValue()));
        if (x1 > x2)
            std::swap(x1, x2);
        if (current.isEmpty()) {
            current << QPoint(x1, y2) << QPoint(x2, y2) << QPoint(x2, y0) << QPoint(x1, y0);
        } else {
            const QPoint firstBottom = current.last();
            if (y2 != previousTop) {
                // A step from the previous top to this one: two more points.
                current.resize(current.size() - 2);
                current << QPoint(x1, y2) << QPoint(x2, y2) << QPoint(x2, y0) << firstBottom;
            } else {
                // The same height: the flat top simply reaches further.
                current.resize(current.size() - 3);
                current << QPoint(x2, y2) << QPoint(x2, y0) << firstBottom;
            }
        }
        // Compared only while a polygon is open, so a value left from before a break is not used.
        previousTop = y2;
    }
    finish();
    return outlines;
}

} // namespace zel::charts
