#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_plot_curve.h>

#include <vector>

// A curve that draws only given runs of its points, so that a curve with
// missing values shows gaps instead of lines across them.
class ZELGUIAPPLICATION_EXPORT PlotCurveItem : public QwtPlotCurve
{
public:
    explicit PlotCurveItem(const QString& title = QString());
    ~PlotCurveItem() override;

    // Copies the first xs.size() points (ys at least as long) and keeps the
    // runs: pairs (first, last) of inclusive point indices, each drawn as its
    // own polyline. No runs: the whole curve is one polyline.
    void setSegmentedData(const std::vector<double>& xs, const std::vector<double>& ys, std::vector<int> segments);
    const std::vector<int>& segments() const { return m_segments; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    std::vector<int> m_segments;
};
