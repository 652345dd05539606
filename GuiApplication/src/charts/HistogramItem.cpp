/*
 * Turns bin edges and values into a Qwt plot item painted as bars or as a stepped outline.
 * setBinInfo stores the bins in left-to-right screen order, and the painting code relies on that
 * order to find touching neighbours. On a redraw draw puts the item's pen on the painter and hands
 * over to the routine for the histogram type, which takes its colours from that pen. boundingRect
 * tells autoscaling how much room the bins need, leaving out those the value axis cannot show. A
 * setter that receives a new value reports it through itemChanged, except for the inversion flag,
 * which waits for the next setBinInfo.
 */
#include <zel/HistogramItem.h>

#include "charts/ChartText.h"
#include "charts/ChartValues.h"
#include "charts/HistogramOutline.h"

#include <qwt_graphic.h>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>
#include <qwt_text.h>
#include <qwt_transform.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

struct HistogramItem::PrivateData {
    HistogramType histogramType = FilledOutline;
    // One sample per bin in screen order, so the highest interval comes first on an inverted x
    // axis. setBinInfo replaces the whole vector.
    QVector<QwtIntervalSample> data;
    QColor colour;
    double baseline = 0.0;
    QPen pen;
    QBrush brush;
    // Read only while bins are being stored, so it has to be set before setBinInfo.
    bool xAxisInverted = false;
};

HistogramItem::HistogramItem(const QString& title)
    : QwtPlotItem(QwtText(title))
{
    init();
}

HistogramItem::HistogramItem(const QwtText& title)
    : QwtPlotItem(title)
{
    init();
}

// Defaulted here, where PrivateData is a complete type and can be deleted.
HistogramItem::~HistogramItem() = default;

void HistogramItem::init()
{
    // The other methods use d without a check, so both constructors must come through here.
    d = std::make_unique<PrivateData>();
    setItemAttribute(QwtPlotItem::Legend, true);
    // Autoscaling asks only items with this attribute for their boundingRect.
    setItemAttribute(QwtPlotItem::AutoScale, true);
    // Qwt paints items in ascending z; its grid defaults to 10 and so stays beneath the bars.
    setZ(20.0);
}

// Needs one more edge than values; any other pairing leaves the old bins in place. Empty edges
// give -1 bins, which no value count matches, while a single edge with no values clears the
// histogram.
void HistogramItem::setBinInfo(const QList<double>& edges, const QList<double>& values)
{
    const int bins = edges.size() - 1;
    if (values.size() != bins)
        return;
    QVector<QwtIntervalSample> data(bins);
    for (int i = 0; i < bins; ++i) {
        // On an inverted axis edges 0, 1, 2 with values 5, 7 are stored as 7 over 1-2, then 5 over
        // 0-1, because the higher interval is drawn further left.
        const int position = d->xAxisInverted ? bins - 1 - i : i;
        data[position] = QwtIntervalSample(values.at(i), edges.at(i), edges.at(i + 1));
    }
    d->data = data;
    itemChanged();
}

void HistogramItem::setBinInfo(const QString& edges, const QString& values)
{
    // A part that is not a number still counts, as 0, while empty parts are dropped before the
    // sizes are compared.
    setBinInfo(zel::charts::numberList(edges), zel::charts::numberList(values));
}

void HistogramItem::setXAxisInverted(bool inverted)
{
    // Bins already stored keep their order, and no redraw is requested.
    d->xAxisInverted = inverted;
}

void HistogramItem::setHistogramType(HistogramType type)
{
    if (type == d->histogramType)
        return;
    d->histogramType = type;
    itemChanged();
}

HistogramItem::HistogramType HistogramItem::histogramType() const
{
    return d->histogramType;
}

void HistogramItem::setBaseline(double baseline)
{
    if (baseline == d->baseline) // a NaN baseline always counts as a change
        return;
    d->baseline = baseline;
    itemChanged();
}

double HistogramItem::baseline() const
{
    return d->baseline;
}

void HistogramItem::setColor(const QColor& colour)
{
    if (colour == d->colour)
        return;
    d->colour = colour;
    itemChanged();
}

QColor HistogramItem::color() const
{
    return d->colour;
}

void HistogramItem::setPen(const QPen& pen)
{
    if (pen == d->pen)
        return;
    d->pen = pen;
    itemChanged();
    legendChanged(); // the legend line is drawn in the pen
}

QPen HistogramItem::pen() const
{
    return d->pen;
}

void HistogramItem::setBrush(const QBrush& brush)
{
    if (brush == d->brush)
        return;
    d->brush = brush;
    itemChanged();
}

QBrush HistogramItem::brush() const
{
    return d->brush;
}

const QVector<QwtIntervalSample>& HistogramItem::data() const
{
    // A reference to the stored bins, in screen order; the next successful setBinInfo changes what
    // it shows.
    return d->data;
}

int HistogramItem::rtti() const
{
    return QwtPlotItem::Rtti_PlotHistogram;
}

namespace {

// Whether the plot's axis is logarithmic (no plot: it is not).
bool logarithmicAxis(const QwtPlot* plot, int axis)
{
    const QwtScaleEngine* engine = plot ? plot->axisScaleEngine(axis) : nullptr;
    if (!engine)
        return false;
    // The engine hands out a transformation the caller owns, so it is deleted here after the test.
    const std::unique_ptr<QwtTransform> transformation(engine->transformation());
    return zel::charts::isLogarithmic(transformation.get());
}

} // namespace

// The area autoscaling must cover, in axis coordinates: bin intervals along one axis, and values
// together with the baseline along the other.
QRectF HistogramItem::boundingRect() const
{
    // Horizontal bars show their values along x, so the logarithmic test has to look at that axis.
    const bool horizontal = d->histogramType == HorizontalBars;
    const bool logarithmic = logarithmicAxis(plot(), horizontal ? xAxis() : yAxis());
    // Bins the value axis cannot show take no part, as they draw nothing.
    const auto hidden = [logarithmic](const QwtIntervalSample& bin) {
        return !zel::charts::axisCanShow(bin.value, logarithmic);
    };
    const QVector<QwtIntervalSample>& bins = d->data;
    QRectF rect;
    // The usual case, nothing hidden, passes the stored bins on without building a filtered copy.
    if (std::none_of(bins.begin(), bins.end(), hidden)) {
        rect = QwtIntervalSeriesData(bins).boundingRect();
    } else {
        QVector<QwtIntervalSample> shown;
        shown.reserve(bins.size());
        std::remove_copy_if(bins.begin(), bins.end(), std::back_inserter(shown), hidden);
        rect = QwtIntervalSeriesData(shown).boundingRect();
    }
    // Only no shown bins give a negative size. A flat or one-bin histogram
    // has a zero height and still reaches down to its baseline.
    if (rect.width() < 0.0 || rect.height() < 0.0)
        return rect;
    // The series data puts intervals on x and values on y; horizontal bars need the two exchanged.
    if (horizontal)
        rect = QRectF(rect.y(), rect.x(), rect.height(), rect.width());
    if (logarithmic) {
        // The bins rise from the axis's lower end, wherever its autoscale puts
        // it: half the smallest value keeps the smallest bin a bar of its own.
        if (horizontal)
            rect.setLeft(rect.left() / 2);
        else
            rect.setTop(rect.top() / 2);
        return rect;
    }
    // Values from 4 to 10 with baseline 0 give 0 to 10, and values from -5 to -2 give -5 to 0. A
    // baseline inside the range changes nothing, and neither does NaN, since both comparisons are
    // then false.
    const double baseline = d->baseline;
    if (horizontal) {
        if (rect.left() > baseline)
            rect.setLeft(baseline);
        else if (rect.right() < baseline)
            rect.setRight(baseline);
    } else {
        if (rect.top() > baseline)
            rect.setTop(baseline);
        else if (rect.bottom() < baseline)
            rect.setBottom(baseline);
    }
    return rect;
}

void HistogramItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    // The bar and outline routines read their colour back from the painter's pen, so it must be
    // set before they run.
    painter->setPen(d->pen);
    switch (d->histogramType) {
    case VerticalBars:
        drawVerticalBars(painter, xMap, yMap);
        break;
    case HorizontalBars:
        drawHorizontalBars(painter, xMap, yMap);
        break;
    case FilledOutline:
    case Outline:
        drawOutline(painter, xMap, yMap);
        break;
    }
}

namespace {

int mapped(const QwtScaleMap& map, double value)
{
    // Rounding to whole pixels lets edges and heights be compared exactly when looking for
    // touching or flat bars.
    return qRound(map.transform(value));
}

// Whether two mapped values lie on the same side of the mapped baseline, both off it.
bool sameSide(int a, int b, int base)
{
    return a != base && b != base && (a < base) == (b < base);
}

} // namespace

void HistogramItem::drawVerticalBars(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    const bool logarithmic = zel::charts::isLogarithmic(yMap.transformation());
    const int y0 = mapped(yMap, zel::charts::binBaseline(d->baseline, yMap));
    const QVector<QwtIntervalSample>& bins = d->data;
    const int count = bins.size();
    for (int i = 0; i < count; ++i) {
        if (!zel::charts::axisCanShow(bins[i].value, logarithmic))
            continue;
        const int y2 = mapped(yMap, bins[i].value);
        // A value that rounds to the baseline pixel has no height to draw.
        if (y2 == y0)
            continue;
        int x1 = mapped(xMap, bins[i].interval.minValue());
        // An inverted map sends the lower edge to the larger pixel, hence the swap below.
        int x2 = mapped(xMap, bins[i].interval.maxValue());
        if (x1 > x2)
            std::swap(x1, x2);
        if (i < count - 2) {
            // Touching bars on the same side of the baseline keep a gap between them.
            const int next1 = mapped(xMap, bins[i + 1].interval.minValue());
            const int next2 = mapped(xMap, bins[i + 1].interval.maxValue());
            // The smaller of the neighbour's two pixels is its left side whichever way the axis
            // runs. If this bar ends at 40 and the neighbour starts at 40, this one is cut back to
            // 38.
            if (x2 == std::min(next1, next2) && zel::charts::axisCanShow(bins[i + 1].value, logarithmic)
                && sameSide(mapped(yMap, bins[i + 1].value), y2, y0))
                x2 -= 2;
        }
        // The height is negative for a bar rising above the baseline, as pixels grow downwards;
        // drawBar normalizes the rectangle.
        drawBar(painter, Qt::Vertical, QRectF(x1, y0, x2 - x1, y2 - y0));
    }
}

void HistogramItem::drawHorizontalBars(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    const bool logarithmic = zel::charts::isLogarithmic(xMap.transformation());
    const int x0 = mapped(xMap, zel::charts::binBaseline(d->baseline, xMap));
    const QVector<QwtIntervalSample>& bins = d->data;
    const int count = bins.size();
    for (int i = 0; i < count; ++i) {
        if (!zel::charts::axisCanShow(bins[i].value, logarithmic))
            continue;
        const int x2 = mapped(xMap, bins[i].value);
        if (x2 == x0)
            continue;
        // The same steps as in drawVerticalBars with the axes exchanged: intervals run along y and
        // values along x.
        int y1 = mapped(yMap, bins[i].interval.minValue());
        int y2 = mapped(yMap, bins[i].interval.maxValue());
        if (y1 > y2)
            std::swap(y1, y2);
        if (i < count - 2) {
            const int next1 = mapped(yMap, bins[i + 1].interval.minValue());
            const int next2 = mapped(yMap, bins[i + 1].interval.maxValue());
            if (y2 == std::min(next1, next2) && zel::charts::axisCanShow(bins[i + 1].value, logarithmic)
                && sameSide(mapped(xMap, bins[i + 1].value), x2, x0))
                y2 += 1;
        }
        drawBar(painter, Qt::Horizontal, QRectF(x0, y1, x2 - x0, y2 - y1));
    }
}

void HistogramItem::drawOutline(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    const QVector<QPolygon> outlines = zel::charts::histogramOutlines(d->data, d->baseline, xMap, yMap);
    painter->save();
    for (const QPolygon& outline : outlines) {
        // From the second outline on this is the opaque pen set below. The fill is unaffected,
        // because its alpha is set outright and not derived from the pen's.
        QPen pen = painter->pen();
        QColor colour = pen.color();
        if (d->histogramType == FilledOutline) {
            QColor fill = colour;
            fill.setAlphaF(0.15);
            // A transparent pen keeps drawPolygon from stroking the edge along the baseline.
            painter->setPen(QPen(Qt::transparent));
            painter->setBrush(QBrush(fill));
            painter->drawPolygon(outline, Qt::OddEvenFill);
        }
        colour.setAlpha(255);
        pen.setColor(colour);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Up the first bar's left side, over the tops and down the last bar's
        // right side; the edge along the baseline is not stroked.
        QPolygon stroke;
        stroke.reserve(outline.size());
        // The last point is the first bar's bottom left. A single bar's outline of four points,
        // top left, top right, bottom right, bottom left, becomes a polyline of three segments
        // starting at the bottom left.
        stroke << outline.last();
        for (int i = 0; i + 1 < outline.size(); ++i)
            stroke << outline.at(i);
        painter->drawPolyline(stroke);
    }
    painter->restore();
}

// Paints a raised bar: a flat fill, then lighter lines on the top and left and darker ones on the
// bottom and right, all derived from the pen colour.
void HistogramItem::drawBar(QPainter* painter, Qt::Orientation, const QRectF& rect) const
{
    painter->save();
    const QColor colour = painter->pen().color();
    const QColor light = colour.lighter(125);
    const QColor dark = colour.darker(125);
    // QRect::right() is left + width - 1, so for left 10 and width 20 it is 29 and the bar's true
    // right edge is right() + 1, or 30. The lines below use that offset.
    const QRect r = rect.normalized().toRect();

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(colour));
    painter->drawRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
    painter->setBrush(Qt::NoBrush);

    painter->setPen(QPen(light, 2));
    painter->drawLine(r.left() + 1, r.top() + 2, r.right() + 1, r.top() + 2);
    painter->setPen(QPen(dark, 2));
    painter->drawLine(r.left() + 1, r.bottom(), r.right() + 1, r.bottom());
    painter->setPen(QPen(light, 1));
    painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom());
    // The inner side lines are shorter than the outer ones, which bevels the corners.
    painter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 1);
    painter->setPen(QPen(dark, 1));
    painter->drawLine(r.right() + 1, r.top() + 1, r.right() + 1, r.bottom());
    painter->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 1);
    painter->restore();
}

QwtGraphic HistogramItem::legendIcon(int, const QSizeF& size) const
{
    QwtGraphic icon;
    if (size.isEmpty())
        return icon;
    icon.setDefaultSize(size);
    // Keeps the line's pen width unchanged when the legend scales the graphic.
    icon.setRenderHint(QwtGraphic::RenderPensUnscaled, true);
    QPainter painter(&icon);
    painter.setPen(d->pen);
    const double y = 0.5 * size.height();
    QwtPainter::drawLine(&painter, 0.0, y, size.width(), y);
    return icon;
}
