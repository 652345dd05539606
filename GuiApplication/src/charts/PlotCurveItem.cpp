#include <zel/PlotCurveItem.h>

#include <qwt_point_data.h>
#include <qwt_text.h>

#include <QPainter>

PlotCurveItem::PlotCurveItem(const QString& title)
    : QwtPlotCurve(QwtText(title))
{
    // The legend shows the curve's line and symbol, not a filled box.
    setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
}

PlotCurveItem::~PlotCurveItem() = default;

void PlotCurveItem::setSegmentedData(QVector<double> xs, QVector<double> ys, std::vector<int> segments)
{
    m_segments = std::move(segments);
    setSamples(xs, ys); // shared, not copied
}

void PlotCurveItem::takeSamples(QVector<double>* xs, QVector<double>* ys)
{
    if (const auto* points = dynamic_cast<const QwtPointArrayData*>(data())) {
        *xs = points->xData();
        *ys = points->yData();
    }
    m_segments.clear();
    setSamples(QVector<double>(), QVector<double>()); // the vectors are the caller's alone now
}

void PlotCurveItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_segments.empty()) {
        QwtPlotCurve::draw(painter, xMap, yMap, canvasRect);
        return;
    }
    // Each run on its own, so no line joins one run's end to the next run's start.
    for (std::size_t k = 0; k + 1 < m_segments.size(); k += 2)
        drawSeries(painter, xMap, yMap, canvasRect, m_segments[k], m_segments[k + 1]);
}
