// The chart's axes (scales, directions, ranges, grid, number formats, bin
// ticks, fonts), the turning of crowded bottom labels, and printing.
#include <zel/Plot.h>

#include "charts/ChartText.h"
#include "charts/PlotLayoutAccess.h"
#include "charts/ScaleDraw.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

#include <map>

using zel::charts::ScaleDraw;

namespace {

constexpr int kXAxes[] = {QwtPlot::xBottom, QwtPlot::xTop};
constexpr int kYAxes[] = {QwtPlot::yLeft, QwtPlot::yRight};
constexpr int kAllAxes[] = {QwtPlot::xBottom, QwtPlot::xTop, QwtPlot::yLeft, QwtPlot::yRight};

// Returns a new engine on each call, because the plot takes ownership and every axis needs its
// own.
QwtScaleEngine* scaleEngine(bool linear)
{
    if (linear)
        return new QwtLinearScaleEngine;
    return new QwtLogScaleEngine; // base 10
}

void setInverted(QwtPlot* plot, const int (&axes)[2], bool inverted)
{
    for (int axis : axes)
        if (QwtScaleEngine* engine = plot->axisScaleEngine(axis))
            engine->setAttribute(QwtScaleEngine::Inverted, inverted);
}

// What print changes of the widget, put back when printing ends, however it ends.
class PrintStateGuard
{
public:
    // Must be built before print changes anything, as it records the values found at that moment.
    // The plot, grid and painter must outlive it.
    PrintStateGuard(QwtPlot* plot, QwtPlotGrid* grid, QPainter* painter)
        : m_plot(plot)
        , m_grid(grid)
        , m_painter(painter)
        , m_maximumSize(plot->maximumSize())
        , m_minimumSize(plot->minimumSize())
        , m_gridAntialiased(grid->testRenderHint(QwtPlotItem::RenderAntialiased))
    {
        m_painter->save();
        // The cast gives null for any other kind of canvas, which is then left alone here and in
        // the destructor.
        if (auto* canvas = qobject_cast<QwtPlotCanvas*>(plot->canvas()))
            m_canvasLineWidth = canvas->lineWidth();
        for (int axis : kAllAxes)
            if (const QwtScaleWidget* widget = plot->axisWidget(axis))
                m_axisPenWidths[axis] = widget->scaleDraw()->penWidth();
    }

    ~PrintStateGuard()
    {
        // An exception leaving a destructor would end the program.
        try {
            m_painter->restore();
            if (auto* canvas = qobject_cast<QwtPlotCanvas*>(m_plot->canvas()))
                canvas->setLineWidth(m_canvasLineWidth);
            // These two undo setFixedSize, which pins the minimum and maximum to the same size.
            m_plot->setMaximumSize(m_maximumSize);
            m_plot->setMinimumSize(m_minimumSize);
            // Holds only axes that had a widget when the guard was built.
            for (const auto& [axis, width] : m_axisPenWidths)
                if (QwtScaleWidget* widget = m_plot->axisWidget(axis))
                    widget->scaleDraw()->setPenWidth(width);
            m_grid->setRenderHint(QwtPlotItem::RenderAntialiased, m_gridAntialiased);
        } catch (...) {
            // Nothing to report from a destructor; the chart stays usable.
        }
    }

    // A copy would restore the painter a second time.
    PrintStateGuard(const PrintStateGuard&) = delete;
    PrintStateGuard& operator=(const PrintStateGuard&) = delete;

private:
    QwtPlot* m_plot;
    QwtPlotGrid* m_grid;
    QPainter* m_painter;
    QSize m_maximumSize;
    QSize m_minimumSize;
    std::map<int, int> m_axisPenWidths;
    int m_canvasLineWidth = 0;
    bool m_gridAntialiased;
};

} // namespace

// Lines already added keep the points chosen under the previous scaling until addLine is called
// for them again.
void Plot::setXAxisScaling(bool linear)
{
    for (int axis : kXAxes)
        m_plot->setAxisScaleEngine(axis, scaleEngine(linear));
    m_xLinear = linear;
    // The new engines start without the Inverted attribute, so the direction has to be applied
    // again.
    setInverted(m_plot, kXAxes, m_xInverted);
}

void Plot::setYAxisScaling(bool linear)
{
    for (int axis : kYAxes)
        m_plot->setAxisScaleEngine(axis, scaleEngine(linear));
    m_yLinear = linear;
    setInverted(m_plot, kYAxes, m_yInverted);
}

void Plot::setXAxisDirection(bool inverted)
{
    // Remembered as well as applied, because replaced engines, fixed ranges, bin ticks and addLine
    // all consult it later.
    m_xInverted = inverted;
    setInverted(m_plot, kXAxes, inverted);
}

void Plot::setYAxisDirection(bool inverted)
{
    m_yInverted = inverted;
    setInverted(m_plot, kYAxes, inverted);
}

void Plot::setXAxisAutoScale()
{
    // Recorded even for a histogram, since setXAxisRange checks it.
    m_xAutoScaleRequested = true;
    if (m_chartType == HistogramChart)
        return; // a histogram's x axis follows its bin intervals
    for (int axis : kXAxes)
        m_plot->setAxisAutoScale(axis, true);
}

void Plot::setYAxisAutoScale()
{
    m_yAutoScaleRequested = true;
    for (int axis : kYAxes)
        m_plot->setAxisAutoScale(axis, true);
}

void Plot::setAutoScale()
{
    setXAxisAutoScale();
    setYAxisAutoScale();
}

void Plot::setXAxisRange(double first, double second)
{
    // Qwt heeds the Inverted attribute only when autoscaling; a fixed range is reversed by giving
    // its larger end first. After an autoscale request 0 to 10 is therefore passed as 10 to 0.
    // Without one the caller's order stands.
    if (m_xInverted && m_xAutoScaleRequested)
        std::swap(first, second);
    for (int axis : kXAxes)
        m_plot->setAxisScale(axis, first, second);
}

void Plot::setYAxisRange(double first, double second)
{
    if (m_yInverted && m_yAutoScaleRequested)
        std::swap(first, second);
    for (int axis : kYAxes)
        m_plot->setAxisScale(axis, first, second);
}

void Plot::setRanges(double xFirst, double xSecond, double yFirst, double ySecond)
{
    setXAxisRange(xFirst, xSecond);
    setYAxisRange(yFirst, ySecond);
}

std::pair<float, float> Plot::getXAxisRanges() const
{
    // On an inverted axis the first number of the pair can be the larger one.
    const QwtScaleDiv& division = m_plot->axisScaleDiv(QwtPlot::xBottom);
    return {float(division.lowerBound()), float(division.upperBound())};
}

std::pair<float, float> Plot::getYAxisRanges() const
{
    const QwtScaleDiv& division = m_plot->axisScaleDiv(QwtPlot::yLeft);
    return {float(division.lowerBound()), float(division.upperBound())};
}

void Plot::setMajorGrid(AxisType axis, bool on)
{
    if (axis == XAxis)
        m_grid->enableX(on);
    else
        m_grid->enableY(on);
}

void Plot::setMinorGrid(AxisType axis, bool on)
{
    if (axis == XAxis)
        m_grid->enableXMin(on);
    else
        m_grid->enableYMin(on);
}

void Plot::setMajorGridWidth(int width)
{
    // Works on a copy of the current pen, so colour and dash style survive the new width.
    QPen pen = m_grid->majorPen();
    pen.setWidth(width);
    m_grid->setMajorPen(pen);
}

void Plot::setMinorGridWidth(int width)
{
    QPen pen = m_grid->minorPen();
    pen.setWidth(width);
    m_grid->setMinorPen(pen);
}

void Plot::setAxisNumberFormat(AxisType axis, bool automatic, const QString& format)
{
    static constexpr int xPair[] = {QwtPlot::xTop, QwtPlot::xBottom};
    // Both choices are arrays of two, so the conditional yields an array the loop can run over.
    for (int plotAxis : axis == XAxis ? xPair : kYAxes) {
        // A disabled axis is passed over and keeps its previous format.
        if (!m_plot->axisEnabled(plotAxis))
            continue;
        if (auto* scaleDraw = dynamic_cast<ScaleDraw*>(m_plot->axisScaleDraw(plotAxis))) {
            scaleDraw->setNumberFormat(automatic, format);
            m_plot->axisWidget(plotAxis)->update(); // the labels' sizes may change
        }
    }
    m_plot->updateAxes();
}

void Plot::setBinIntervals(const QString& edges, int precision)
{
    const QStringList parts = zel::charts::numberParts(edges);
    // Text without a single number changes nothing.
    const bool anyNumber = std::any_of(parts.begin(), parts.end(), [](const QString& part) {
        bool ok = false;
        part.toDouble(&ok);
        return ok;
    });
    if (!anyNumber)
        return;
    // At least one part was a number, so the list is not empty. A part that is not a number reads
    // as 0.
    const double first = parts.first().toDouble();
    const double last = parts.last().toDouble();
    QList<double> ticks[QwtScaleDiv::NTickTypes];
    for (const QString& part : parts) {
        double edge = part.toDouble();
        // Rounds to significant digits, not decimals: 12.3456 with precision 3 becomes 12.3. Only
        // the ticks are rounded; the ends of the scale keep their full values, and -1 turns
        // rounding off.
        if (precision != -1)
            edge = QString::number(edge, 'g', precision).toDouble();
        ticks[QwtScaleDiv::MajorTick].append(edge);
    }
    // Exchanging the ends makes the axis run right to left; the tick list itself stays in the
    // order given.
    const QwtScaleDiv division = m_xInverted ? QwtScaleDiv(last, first, ticks) : QwtScaleDiv(first, last, ticks);
    for (int axis : kXAxes)
        m_plot->setAxisScaleDiv(axis, division);
    setInverted(m_plot, kXAxes, m_xInverted);

    adjustXAxisLabels(size(), nullptr);
    refreshLegend();
    replotAndTurnLabels();
}

void Plot::setFont(ChartComponent component, const QFont& font)
{
    switch (component) {
    case Title: {
        // Changes the font on a copy of the title and sets it back, which keeps the text.
        QwtText title = m_plot->title();
        title.setFont(font);
        m_plot->setTitle(title);
        break;
    }
    case TickLabels:
        for (int axis : kAllAxes)
            m_plot->setAxisFont(axis, font);
        break;
    case AxisTitles:
        for (int axis : kAllAxes) {
            QwtText title = m_plot->axisTitle(axis);
            title.setFont(font);
            m_plot->setAxisTitle(axis, title);
        }
        break;
    case Legend:
        // Only stored here; the legend itself is not touched.
        m_legendFont = font;
        break;
    }
}

void Plot::resizeEvent(QResizeEvent* event)
{
    refreshLegend();
    // Uses the size from the event, so the labels are judged against the new width.
    adjustXAxisLabels(event->size(), nullptr);
    adjustYAxisLabels();
    QWidget::resizeEvent(event);
}

// Turns the bottom labels by 45 degrees when the closest two ticks leave
// fewer than 15 pixels beside the widest label, laid out for the given size.
void Plot::adjustXAxisLabels(const QSize& size, QPainter* painter)
{
    QwtScaleDraw* scaleDraw = m_plot->axisScaleDraw(QwtPlot::xBottom);
    QwtScaleWidget* axisWidget = m_plot->axisWidget(QwtPlot::xBottom);
    if (!scaleDraw || !axisWidget)
        return;
    QRect area = rect();
    area.setSize(size);
    const int margin = axisWidget->margin();
    int startDistance = 0;
    int endDistance = 0;
    axisWidget->getBorderDistHint(startDistance, endDistance);
    // The scale is moved and resized below only to measure it; position and length are put back
    // afterwards.
    const QPointF position = scaleDraw->pos();
    const double length = scaleDraw->length();

    // When printing, the painter takes the axis font and pen width for the time of the
    // measurement.
    if (painter) {
        painter->save();
        painter->setFont(axisWidget->font());
        QPen pen = painter->pen();
        pen.setWidth(scaleDraw->penWidth());
        painter->setPen(pen);
    }
    zel::charts::activatePlotLayout(m_plot, QRectF(area));
    scaleDraw->move(QPointF(area.left() + startDistance, area.top() + margin));
    scaleDraw->setLength(area.width() - startDistance - endDistance);
    const QwtScaleMap map = scaleDraw->scaleMap();
    // Labels are measured unturned. Otherwise the result would depend on the rotation chosen last
    // time.
    scaleDraw->setLabelAlignment(Qt::Alignment());
    scaleDraw->setLabelRotation(0.0);

    // With fewer than two ticks the gap stays at 1000, so a lone label is turned only if it is
    // wider than 985 pixels.
    int smallestGap = 1000;
    int widestLabel = 0;
    int previous = 0;
    bool first = true;
    const QFont font = axisWidget->font();
    for (double tick : scaleDraw->scaleDiv().ticks(QwtScaleDiv::MajorTick)) {
        const int labelWidth = qCeil(scaleDraw->labelSize(font, tick).width());
        const int pixel = qRound(map.transform(tick));
        if (!first)
            smallestGap = qMin(smallestGap, qAbs(pixel - previous)); // inverted axes run right to left
        widestLabel = qMax(widestLabel, labelWidth);
        previous = pixel;
        first = false;
    }
    // Ticks 60 pixels apart with a widest label of 48 leave 12, which is crowded; a label of 45
    // leaves exactly 15 and stays level.
    const bool crowded = smallestGap - widestLabel < 15;
    // replotAndTurnLabels compares this member before and after the call to decide on a second
    // replot.
    m_xLabelRotation = crowded ? 45.0f : 0.0f;

    scaleDraw->move(position);
    scaleDraw->setLength(length);
    axisWidget->setLabelAlignment(crowded ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment());
    axisWidget->setLabelRotation(m_xLabelRotation);
    if (painter)
        painter->restore();
    if (m_xInverted)
        axisWidget->setMinBorderDist(50, 50);
    else
        axisWidget->setMinBorderDist(7, 20);
}

void Plot::adjustYAxisLabels()
{
    for (int axis : kYAxes) {
        QwtScaleWidget* axisWidget = m_plot->axisWidget(axis);
        if (!axisWidget || !m_plot->axisScaleDraw(axis))
            continue;
        // The end distance is worked out from the start distance each time, so repeated calls do
        // not add up: a start of 4 gives an end of 6.
        const int start = axisWidget->startBorderDist();
        axisWidget->setBorderDist(start, start + 2);
        axisWidget->setMinBorderDist(start, start + 2);
    }
}

void Plot::print(QPainter* painter, const QSize& paintSize, const QSize& chartSize)
{
    PrintStateGuard guard(m_plot, m_grid, painter);
    auto* canvas = qobject_cast<QwtPlotCanvas*>(m_plot->canvas());
    if (canvas) {
        canvas->setLineWidth(0);
        // Without the backing store the canvas paints straight to the printer's painter instead of
        // through a pixmap of screen resolution.
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    }

    QSize working = paintSize;
    // Scaling applies when the chart is smaller than the paper in at least one direction.
    // Otherwise, or if either size is empty, the chart is laid out at the paper size.
    if (paintSize.isValid() && !paintSize.isEmpty() && chartSize.isValid() && !chartSize.isEmpty()
        && (chartSize.width() < paintSize.width() || chartSize.height() < paintSize.height())) {
        m_grid->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        for (int axis : kAllAxes)
            if (QwtScaleWidget* widget = m_plot->axisWidget(axis))
                widget->scaleDraw()->setPenWidth(1);
        // The two factors are independent: a 500 by 500 chart on 2000 by 1000 is stretched 4 times
        // across and 2 times down.
        painter->scale(float(paintSize.width()) / float(chartSize.width()),
                       float(paintSize.height()) / float(chartSize.height()));
        // The painter now does the enlarging, so layout and label measurement continue in chart
        // units.
        working = chartSize;
    }
    if (working.width() > 0 && working.height() > 0) {
        // Labels are measured as the screen would measure them.
        const bool antialiasingOff = working == paintSize && painter->testRenderHint(QPainter::Antialiasing);
        if (antialiasingOff)
            painter->setRenderHint(QPainter::Antialiasing, false);
        adjustXAxisLabels(working, painter);
        adjustYAxisLabels();
        if (antialiasingOff)
            painter->setRenderHint(QPainter::Antialiasing, true);
        // Forces the plot to the printed size for rendering; the guard restores the old limits.
        m_plot->setFixedSize(working);
    }
    refreshLegend();
    // Brings the scales and canvas up to date with the new size before the plot is rendered.
    m_plot->replot();
    m_plot->render(painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    if (canvas)
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, true);
}
