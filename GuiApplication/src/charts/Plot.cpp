/*
 * Keeps named chart lines as Qwt plot items and feeds them data, pens and symbols. addLine creates
 * or reuses the item for a name, styles it, and then passes it bins or the points its axes can
 * show. It reads the chart type, axis scaling and direction at that moment, so these have to be
 * set beforehand. The items are owned here through m_plotItems and are detached before they are
 * deleted. replot refreshes the legend, draws, and draws again if the bottom labels had to be
 * turned.
 */
#include <zel/Plot.h>

#include <zel/HistogramItem.h>
#include <zel/PlotCurveItem.h>

#include "charts/ChartText.h"
#include "charts/ChartValues.h"
#include "charts/ScaleDraw.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_grid.h>
#include <qwt_symbol.h>

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Matching is exact and case-sensitive; the automatic style is used only for the word "Automatic".
Qt::PenStyle styleFromWord(const QString& word, Qt::PenStyle automatic)
{
    if (word == QLatin1String("Automatic"))
        return automatic;
    if (word == QLatin1String("None"))
        return Qt::NoPen;
    if (word == QLatin1String("Dash"))
        return Qt::DashLine;
    if (word == QLatin1String("Dot"))
        return Qt::DotLine;
    if (word == QLatin1String("Dash Dot"))
        return Qt::DashDotLine;
    if (word == QLatin1String("Dash Dot Dot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine; // "Solid" and any other word
}

QwtSymbol::Style symbolFromWord(const QString& word)
{
    static const QMap<QString, QwtSymbol::Style> symbols{
        {QStringLiteral("Ellipse"), QwtSymbol::Ellipse}, {QStringLiteral("Rectangle"), QwtSymbol::Rect},
        {QStringLiteral("Diamond"), QwtSymbol::Diamond}, {QStringLiteral("Triangle"), QwtSymbol::Triangle},
        {QStringLiteral("Cross"), QwtSymbol::Cross},     {QStringLiteral("XCross"), QwtSymbol::XCross},
        {QStringLiteral("HLine"), QwtSymbol::HLine},     {QStringLiteral("VLine"), QwtSymbol::VLine},
        {QStringLiteral("Star1"), QwtSymbol::Star1},     {QStringLiteral("Star2"), QwtSymbol::Star2},
        {QStringLiteral("Hexagon"), QwtSymbol::Hexagon},
    };
    // An unknown or empty word draws no symbol.
    return symbols.value(word, QwtSymbol::NoSymbol);
}

QPen chartPen(const QColor& colour, int width, Qt::PenStyle style)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

Plot::Plot(QWidget* parent, const char* name)
    : QWidget(parent)
    , m_colours{QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(255, 0, 255),
                QColor(127, 0, 127), QColor(0, 255, 255), QColor(255, 127, 0), QColor(255, 0, 127)}
    , m_lineStyles{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine}
{
    // A null name is accepted and gives an empty object name.
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    m_plot = new QwtPlot(QwtText(QStringLiteral("qwtplot")), this);
    m_plot->setFrameStyle(QFrame::NoFrame);
    m_plot->setCanvasBackground(QBrush(Qt::white));
    layout->addWidget(m_plot);

    m_grid = new QwtPlotGrid;
    m_grid->attach(m_plot);
    m_grid->setMajorPen(QPen(QBrush(Qt::black), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    m_grid->setMinorPen(QPen(QBrush(Qt::lightGray), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));

    for (int axis : {QwtPlot::xBottom, QwtPlot::xTop, QwtPlot::yLeft, QwtPlot::yRight})
        m_plot->setAxisScaleDraw(axis, new zel::charts::ScaleDraw);
}

Plot::~Plot()
{
    // The items must go while m_plot still exists; as a child widget it is destroyed later, by the
    // base class.
    for (QwtPlotItem* item : std::as_const(m_plotItems)) {
        item->detach();
        delete item;
    }
    m_plotItems.clear();
    delete m_legend;
    m_legend = nullptr;
    m_grid->detach();
    delete m_grid;
}

void Plot::setChartType(ChartType type)
{
    // Only later calls look at this; items already created keep their class.
    m_chartType = type;
}

void Plot::addLine(const QString& name, const std::vector<float>& xs, const std::vector<float>& ys,
                   const ChartLineProperties& properties)
{
    // An existing name keeps the item it was created with. If the chart type has changed since,
    // the casts below fail and its data stays as it was.
    QwtPlotItem* item = m_plotItems.value(name);
    if (!item) {
        if (m_chartType == HistogramChart)
            item = new HistogramItem(name);
        else
            item = new PlotCurveItem(name);
        item->attach(m_plot);
        m_plotItems.insert(name, item);
        m_lineNames.push_back(name);
        // deleteLine and clearLines leave the index in place, so a line added again under its old
        // name gets its automatic colour and style back.
        if (!m_lineIndices.contains(name))
            m_lineIndices.insert(name, m_lineCount++);
    }
    // Pen and symbol look the item up by name, so it must already be in m_plotItems.
    setCurvePen(name, properties);
    setCurveSymbol(name, properties);

    if (m_chartType == HistogramChart) {
        if (auto* histogram = dynamic_cast<HistogramItem*>(item)) {
            // Must precede setBinInfo, which fixes the order of the bins by this flag.
            histogram->setXAxisInverted(m_xInverted);
            histogram->setBinInfo(properties.binEdges, properties.binValues);
            histogram->setHistogramType(properties.fill ? HistogramItem::FilledOutline : HistogramItem::Outline);
        }
        return;
    }
    auto* curve = dynamic_cast<PlotCurveItem*>(item);
    if (!curve)
        return;

    // A point is dropped when it is missing, when a logarithmic axis cannot
    // show it, or when it is not a finite number (Qwt would carry a NaN into
    // its clipping and the autoscale). Every drop ends the run before it.
    const std::size_t count = std::min(xs.size(), ys.size());
    const auto kept = [&](std::size_t i) {
        return zel::charts::axisCanShow(xs[i], !m_xLinear) && zel::charts::axisCanShow(ys[i], !m_yLinear);
    };
    // Counting first lets both vectors be sized once and then filled through plain pointers.
    std::size_t keptCount = 0;
    for (std::size_t i = 0; i < count; ++i)
        keptCount += kept(i) ? 1 : 0;

    // The curve's previous vectors, refilled: no fresh memory for a replaced curve.
    QVector<double> keptXs;
    QVector<double> keptYs;
    curve->takeSamples(&keptXs, &keptYs);
    keptXs.resize(static_cast<int>(keptCount));
    keptYs.resize(static_cast<int>(keptCount));
    // Taken only after the resize, which may move the storage.
    double* x = keptXs.data();
    double* y = keptYs.data();
    // Pairs of first and last index, both inclusive, into the kept points. Of five points with the
    // third dropped, four are kept and the runs are 0,1 and 2,3, so no line is drawn across the
    // hole.
    std::vector<int> runs;
    int j = 0;
    int runStart = -1;
    for (std::size_t i = 0; i < count; ++i) {
        if (!kept(i)) {
            if (runStart >= 0)
                runs.insert(runs.end(), {runStart, j - 1});
            runStart = -1;
            continue;
        }
        x[j] = xs[i];
        y[j] = ys[i];
        if (runStart < 0)
            runStart = j;
        // A run reaching the final point has no drop after it and is closed here.
        if (i + 1 == count)
            runs.insert(runs.end(), {runStart, j});
        ++j;
    }
    curve->setSegmentedData(std::move(keptXs), std::move(keptYs), std::move(runs));
}

void Plot::setCurvePen(const QString& name, const ChartLineProperties& properties)
{
    // A negative curveIndex means the line's own position, counted in order of first use.
    const int index = properties.curveIndex >= 0 ? properties.curveIndex : m_lineIndices.value(name, 0);
    const QColor colour = properties.automaticColour ? m_colours[index % m_colours.size()]
                                                     : zel::charts::colourFromRgbText(properties.lineColour);
    // Colours change first and styles after each full round: with 8 colours, index 9 is blue and
    // dashed. The 5 styles give 40 different pairs before they repeat.
    const Qt::PenStyle automaticStyle = m_lineStyles[(index / m_colours.size()) % m_lineStyles.size()];
    const QPen pen = chartPen(colour, m_penWidth, styleFromWord(properties.lineStyle, automaticStyle));

    QwtPlotItem* item = m_plotItems.value(name);
    if (!item)
        return;
    if (m_chartType == HistogramChart) {
        if (auto* histogram = dynamic_cast<HistogramItem*>(item))
            histogram->setPen(pen);
    } else if (auto* curve = dynamic_cast<PlotCurveItem*>(item)) {
        curve->setPen(pen);
        if (properties.fill) {
            QColor fill = colour;
            fill.setAlphaF(0.15);
            curve->setBrush(QBrush(fill));
        }
    }
}

void Plot::setCurveSymbol(const QString& name, const ChartLineProperties& properties)
{
    if (m_chartType == HistogramChart)
        return;
    auto* curve = dynamic_cast<PlotCurveItem*>(m_plotItems.value(name));
    if (!curve)
        return;
    const QColor colour = zel::charts::colourFromRgbText(properties.symbolColour);
    curve->setSymbol(new QwtSymbol(symbolFromWord(properties.symbolStyle), QBrush(colour), chartPen(colour, 1, Qt::SolidLine),
                                   QSize(m_symbolSize, m_symbolSize)));
}

void Plot::deleteLine(const QString& name)
{
    // take removes the entry as well, so an unknown name ends here and no stale pointer remains.
    QwtPlotItem* item = m_plotItems.take(name);
    if (!item)
        return;
    item->detach();
    delete item;
    const auto found = std::find(m_lineNames.begin(), m_lineNames.end(), name);
    if (found != m_lineNames.end())
        m_lineNames.erase(found);
}

void Plot::clearLines()
{
    // Detaching an item takes its entry out of the legend.
    for (QwtPlotItem* item : std::as_const(m_plotItems)) {
        item->detach();
        delete item;
    }
    m_plotItems.clear();
    m_lineNames.clear();
}

void Plot::clear()
{
    // Must come first: detachItems deletes what it finds and could otherwise free items
    // m_plotItems still points to.
    clearLines();
    // Curves and markers only: the grid stays attached and owned here.
    m_plot->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    m_plot->detachItems(QwtPlotItem::Rtti_PlotMarker, true);
}

void Plot::replot()
{
    refreshLegend();
    replotAndTurnLabels();
    // Turned labels change the canvas an inside legend was fitted to.
    if (m_legendShown && m_legendPosition == 4)
        calcInsideLegend();
}

void Plot::replotAndTurnLabels()
{
    // The first pass brings the scales up to date, since label crowding is judged from their
    // current ticks. The second runs only when the rotation actually changed.
    m_plot->replot();
    const float rotation = m_xLabelRotation;
    adjustXAxisLabels(size(), nullptr);
    adjustYAxisLabels();
    if (rotation != m_xLabelRotation)
        m_plot->replot();
}

void Plot::setPenWidth(int width)
{
    m_penWidth = width;
}

void Plot::setSymbolSize(int halfSize)
{
    // Callers give half the size; the symbol's box is twice that on each side.
    m_symbolSize = 2 * halfSize;
}

void Plot::setTitle(const QString& title)
{
    m_plot->setTitle(title);
}

void Plot::setXLabel(const QString& label)
{
    m_plot->setAxisTitle(QwtPlot::xBottom, label);
}

void Plot::setXLabelTop(const QString& label)
{
    m_plot->setAxisTitle(QwtPlot::xTop, label);
}

void Plot::setYLabel(const QString& label)
{
    m_plot->setAxisTitle(QwtPlot::yLeft, label);
}

void Plot::setYLabelRight(const QString& label)
{
    m_plot->setAxisTitle(QwtPlot::yRight, label);
}
