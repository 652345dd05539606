#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_samples.h>

#include <QPolygon>
#include <QVector>

class QwtScaleMap;
class QwtTransform;

namespace zel::charts {

// Whether a scale's transformation is a logarithmic one (null: linear).
bool isLogarithmic(const QwtTransform* transformation);

// The value histogram bins rise from along the value map: the baseline, or
// the map's lower end on a logarithmic map, which cannot show a baseline of 0.
double binBaseline(double baseline, const QwtScaleMap& valueMap);

// The stepped outlines of histogram bins in pixels, one polygon per stretch
// of bins off the baseline. Each polygon starts at the first bar's top left,
// steps over the tops and ends with the last bar's bottom right and the first
// bar's bottom left, both on the baseline (binBaseline along yMap). Bins on
// the baseline, and bins whose value yMap cannot show (missing, or 0 and
// below on a logarithmic map), break the outline and add no polygon, so no
// polygon is ever empty.
ZELGUIAPPLICATION_TEST_EXPORT QVector<QPolygon> histogramOutlines(const QVector<QwtIntervalSample>& bins, double baseline,
                                                                  const QwtScaleMap& xMap, const QwtScaleMap& yMap);

} // namespace zel::charts
