#pragma once

#include <QRectF>

class QwtPlot;

// The two calls the chart makes on Qwt's plot layout. Qwt's layout header
// needs Qt API older than this library allows itself, so only
// PlotLayoutAccess.cpp includes it.
namespace zel::charts {

// Lays the plot out for the rectangle, ignoring scroll bars and frames, without moving its widgets.
void activatePlotLayout(QwtPlot* plot, const QRectF& rect);
// 0 left, 1 right, 2 bottom, 3 top, with the plot's default share.
void setPlotLegendPosition(QwtPlot* plot, int position);

} // namespace zel::charts
