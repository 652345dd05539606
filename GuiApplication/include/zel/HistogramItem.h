#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_plot_item.h>
#include <qwt_samples.h>

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QVector>

#include <memory>

class QString;

// Histogram bins (an interval with a value each) drawn against a baseline,
// as raised bars or as one stepped outline per stretch of non-empty bins.
// On a logarithmic value axis (y, or x for horizontal bars) the bins rise
// from the axis's lower end instead. A bin whose value the value axis cannot
// show (the missing-value marker, a value that is not finite, or 0 and below
// on a logarithmic axis) is empty: it draws nothing, breaks the outline and
// stays out of the bounding rectangle. Its legend entry is a line in the item's pen.
class ZELGUIAPPLICATION_EXPORT HistogramItem : public QwtPlotItem
{
public:
    enum HistogramType {
        VerticalBars = 0,
        HorizontalBars = 1,
        FilledOutline = 2, // outline filled with the pen colour at alpha 0.15
        Outline = 3
    };

    explicit HistogramItem(const QString& title = QString());
    explicit HistogramItem(const QwtText& title);
    ~HistogramItem() override;

    // N + 1 edges and N values give N bins; any other count is ignored and
    // the item keeps its bins. An inverted x axis stores the bins last first.
    void setBinInfo(const QList<double>& edges, const QList<double>& values);
    // The same from texts of numbers separated by white space or commas;
    // a part that is not a number reads as 0.
    void setBinInfo(const QString& edges, const QString& values);
    // Acts on the next setBinInfo.
    void setXAxisInverted(bool inverted);

    void setHistogramType(HistogramType type);
    HistogramType histogramType() const;
    void setBaseline(double baseline); // not used on a logarithmic value axis
    double baseline() const;
    void setColor(const QColor& colour); // kept, not used for drawing
    QColor color() const;
    void setPen(const QPen& pen); // bars, outlines and the legend line
    QPen pen() const;
    void setBrush(const QBrush& brush); // kept, not used for drawing
    QBrush brush() const;

    const QVector<QwtIntervalSample>& data() const;

    int rtti() const override;
    QRectF boundingRect() const override;
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QwtGraphic legendIcon(int index, const QSizeF& size) const override;

protected:
    // A raised bar in the painter's pen colour: lighter top and left edges, darker bottom and right.
    virtual void drawBar(QPainter* painter, Qt::Orientation orientation, const QRectF& rect) const;

private:
    void init();
    void drawVerticalBars(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;
    void drawHorizontalBars(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;
    void drawOutline(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;

    struct PrivateData;
    std::unique_ptr<PrivateData> d;
};
