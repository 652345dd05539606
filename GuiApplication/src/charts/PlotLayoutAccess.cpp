/*
 * Forwards to the layout object owned by the plot, which must not be null; the legend position is
 * cast straight to Qwt's enum, unchanged.
 */
#include "charts/PlotLayoutAccess.h"

#include <qwt_plot.h>
#include <qwt_plot_layout.h>

namespace zel::charts {

void activatePlotLayout(QwtPlot* plot, const QRectF& rect)
{
    plot->plotLayout()->activate(plot, rect, QwtPlotLayout::IgnoreScrollbars | QwtPlotLayout::IgnoreFrames);
}

void setPlotLegendPosition(QwtPlot* plot, int position)
{
    plot->plotLayout()->setLegendPosition(QwtPlot::LegendPosition(position), -1);
}

} // namespace zel::charts
