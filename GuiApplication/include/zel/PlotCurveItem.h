#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_plot_curve.h>

#include <QVector>

#include <vector>

// A curve that draws only given runs of its points, so that a curve with
// missing values shows gaps instead of lines across them.
class ZELGUIAPPLICATION_EXPORT PlotCurveItem : public QwtPlotCurve
{
public:
    explicit PlotCurveItem(const QString& title = QString());
    ~PlotCurveItem() override;

    // The points (as many as the shorter vector holds; the curve shares the
    // vectors) and the runs: pairs (first, last) of inclusive point indices,
    // each drawn as its own polyline. No runs: the whole curve is one polyline.
    void setSegmentedData(QVector<double> xs, QVector<double> ys, std::vector<int> segments);
    const std::vector<int>& segments() const { return m_segments; }
    // Leaves the curve without points and hands its point vectors to the
    // caller, who can fill them again without new memory.
    void takeSamples(QVector<double>* xs, QVector<double>* ys);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    std::vector<int> m_segments;
};
