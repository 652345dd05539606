#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_samples.h>

#include <QPolygon>
#include <QVector>

class QwtScaleMap;

namespace zel::charts {

// The stepped outlines of histogram bins in pixels, one polygon per stretch
// of bins off the baseline. Each polygon starts at the first bar's top left,
// steps over the tops and ends with the last bar's bottom right and the first
// bar's bottom left, both on the baseline. Bins on the baseline break the
// outline and add no polygon, so no polygon is ever empty.
ZELGUIAPPLICATION_TEST_EXPORT QVector<QPolygon> histogramOutlines(const QVector<QwtIntervalSample>& bins, double baseline,
                                                                  const QwtScaleMap& xMap, const QwtScaleMap& yMap);

} // namespace zel::charts
