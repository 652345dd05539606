#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFont>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QPainter;
class QwtLegend;
class QwtLegendLabel;
class QwtPlot;
class QwtPlotGrid;
class QwtPlotItem;

// The chart widget the applications embed: named line curves or histograms
// on a Qwt plot, with a grid, a legend outside or inside the canvas, linear
// or logarithmic axes and printing into any painter. Curves are styled from
// a small property record: colour and line style from cycles or from words,
// symbols from words. Points with the missing-value marker, values that a
// logarithmic axis cannot show, and values that are not finite numbers leave
// gaps. Nothing replots by itself: call replot() after changing curves.
class ZELGUIAPPLICATION_EXPORT Plot : public QWidget
{
    Q_OBJECT

public:
    enum ChartType { LineChart = 0, HistogramChart = 1 };
    // XAxis: bottom and top; YAxis, or any other value: left and right.
    enum AxisType : int { XAxis = 0, YAxis = 1 };
    enum ChartComponent { Title = 0, TickLabels = 1, AxisTitles = 2, Legend = 3 };

    // The style of one curve, given with every addLine.
    struct ChartLineProperties {
        QString name; // the application's own; the chart does not read it
        QString lineStyle = QStringLiteral("Automatic"); // "Automatic", "None", "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"
        bool automaticColour = true;                     // true: the colour cycle; false: lineColour
        QString lineColour;                              // "r,g,b", each 0-255
        QString symbolStyle = QStringLiteral("None");    // "Ellipse", "Rectangle", "Diamond", ... or "None"
        QString symbolColour;                            // "r,g,b"
        int curveIndex = -1;                             // place in the cycles; negative: the name's own index
        QString binEdges;                                // histograms: edges separated by blanks or commas
        QString binValues;                               // histograms: one value per bin
        bool fill = false;                               // curves: fill below; histograms: filled outline
    };

    explicit Plot(QWidget* parent = nullptr, const char* name = nullptr);
    ~Plot() override;

    // Curves.
    void setChartType(ChartType type); // for names added from now on
    ChartType chartType() const { return m_chartType; }
    void addLine(const QString& name, const std::vector<float>& xs, const std::vector<float>& ys,
                 const ChartLineProperties& properties);
    void deleteLine(const QString& name);
    void clearLines();
    void clear(); // clearLines, and the plot's other curves and markers
    void replot();
    void setPenWidth(int width);
    void setSymbolSize(int halfSize); // symbols become 2 * halfSize pixels wide and high

    // Titles.
    void setTitle(const QString& title);
    void setXLabel(const QString& label);
    void setXLabelTop(const QString& label);
    void setYLabel(const QString& label);
    void setYLabelRight(const QString& label);

    // Legend: placement words are compared exactly; words outside their table fall back.
    void showLegend(bool show);
    void setLegendOutside(const QString& position, const QString& alignment);
    void setLegendInside(const QString& horizontal, const QString& vertical, const QRectF& canvasFractions);
    void reduceLegendFontSize(int points);

    // Axes.
    void setXAxisScaling(bool linear); // false: base-10 logarithmic
    void setYAxisScaling(bool linear);
    void setXAxisDirection(bool inverted);
    void setYAxisDirection(bool inverted);
    void setXAxisAutoScale();
    void setYAxisAutoScale();
    void setAutoScale();
    void setXAxisRange(double first, double second);
    void setYAxisRange(double first, double second);
    void setRanges(double xFirst, double xSecond, double yFirst, double ySecond);
    std::pair<float, float> getXAxisRanges() const; // lower and upper bound of the bottom axis
    std::pair<float, float> getYAxisRanges() const; // of the left axis
    void setMajorGrid(AxisType axis, bool on);
    void setMinorGrid(AxisType axis, bool on);
    void setMajorGridWidth(int width);
    void setMinorGridWidth(int width);
    // "%W.Pc" with c one of e, E, f, g, G; any other text keeps the format the axes have.
    void setAxisNumberFormat(AxisType axis, bool automatic, const QString& format);
    // Major ticks of the bottom and top axes at the edges; precision -1 keeps them as written.
    void setBinIntervals(const QString& edges, int precision);
    void setFont(ChartComponent component, const QFont& font);

    // Draws the chart into the painter over paintSize; a smaller chartSize lays
    // the chart out at that size and scales it up. The widget is left as it was.
    void print(QPainter* painter, const QSize& paintSize, const QSize& chartSize);

    // For inspection by the applications and tests.
    QwtPlot* qwtPlot() const { return m_plot; }
    QwtPlotItem* plotItem(const QString& name) const { return m_plotItems.value(name); }
    QwtLegend* legend() const { return m_legend; }
    int legendPosition() const { return m_legendPosition; } // 0 left, 1 right, 2 bottom, 3 top, 4 inside
    Qt::Alignment legendAlignment() const { return m_legendAlignment; }
    QRectF legendRect() const { return m_legendRect; }
    QFont legendFont() const { return m_legendFont; }
    float xLabelRotation() const { return m_xLabelRotation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCurvePen(const QString& name, const ChartLineProperties& properties);
    void setCurveSymbol(const QString& name, const ChartLineProperties& properties);
    void replotAndTurnLabels();

    void refreshLegend();
    void placeLegend();
    QList<QwtLegendLabel*> legendLabels() const;
    void takeLegendOutOfPlot();
    void orderLegendEntries();
    void releaseLegendEntryUpdates();
    void applyLegendVisibility();
    void calcOutsideLegend();
    void calcInsideLegend();

    void adjustXAxisLabels(const QSize& size, QPainter* painter);
    void adjustYAxisLabels();

    QwtPlot* m_plot = nullptr;
    QwtPlotGrid* m_grid = nullptr;
    QwtLegend* m_legend = nullptr;
    QMap<QString, QwtPlotItem*> m_plotItems; // owned
    std::vector<QString> m_lineNames;         // in order of first addition: the legend order
    QMap<QString, int> m_lineIndices;         // never shrinks: a re-added name keeps its style
    int m_lineCount = 0;
    std::vector<QColor> m_colours;
    std::vector<Qt::PenStyle> m_lineStyles;
    int m_penWidth = 2;
    int m_symbolSize = 8;
    ChartType m_chartType = LineChart;

    bool m_legendShown = false;
    QFont m_legendFont;
    int m_legendPosition = 1;
    Qt::Alignment m_legendAlignment = Qt::AlignLeft | Qt::AlignTop;
    QRectF m_legendRect;

    bool m_xInverted = false;
    bool m_yInverted = false;
    bool m_xLinear = true;
    bool m_yLinear = true;
    float m_xLabelRotation = 0.0f;
    bool m_xAutoScaleRequested = false;
    bool m_yAutoScaleRequested = false;
};
