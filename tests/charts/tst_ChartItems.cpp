/*
 * Checks histogram and curve items by their stored data and by the pixels they leave. For the
 * drawing tests an item is painted without a plot into a white image through known scale maps, and
 * the same maps then give the positions to probe, so no reference pictures are needed. Only the
 * log axis test shows a plot, because it takes its maps from the autoscaled axes. Probes stay a
 * few pixels away from edges, which leaves room for pen width and rounding.
 */
#include "TestMain.h"

#include <zel/HistogramItem.h>
#include <zel/PlotCurveItem.h>

#include "charts/HistogramOutline.h"

#include <qwt_graphic.h>
#include <qwt_plot.h>

#include <QPainter>
#include <QtTest>

#include <cfloat>

#include "ChartImage.h"
#include "PlotFixture.h"

using zel::test::inkIn;
using zel::test::isWhite;
using zel::test::pixelsNear;

namespace {

constexpr double kMissing = FLT_MAX; // the chart's missing-value marker

// Bins 0..3 across 10..290 pixels, values 0..5 from 190 (bottom) up to 10.
const QwtScaleMap kXMap = zel::test::scaleMap(0, 3, 10, 290);
const QwtScaleMap kYMap = zel::test::scaleMap(0, 5, 190, 10);

// Column of a scale value, rounded: px(1) is 10 + 280 / 3 = 103, px(2) is 197. The map carries on
// past its ends, so px(5) is 477, outside the 300 pixel wide image.
int px(double x) { return qRound(kXMap.transform(x)); }
// Row of a value, 36 pixels to the unit and growing downwards: py(0) is 190, py(4) is 46, and
// py(-1) is 226, below the image.
int py(double y) { return qRound(kYMap.transform(y)); }

// Calls draw() directly, so no plot, axis or grid adds ink of its own. Horizontal bars take their
// values from xMap and their bins from yMap.
QImage render(const QwtPlotItem& item, const QwtScaleMap& xMap = kXMap, const QwtScaleMap& yMap = kYMap)
{
    QImage image = zel::test::whiteImage(300, 200);
    QPainter painter(&image);
    item.draw(&painter, xMap, yMap, QRectF(image.rect()));
    return image;
}

// Bin i spans i to i + 1, so five values reach x = 5, beyond the 0..3 of kXMap.
QVector<QwtIntervalSample> bins(const QList<double>& values)
{
    QVector<QwtIntervalSample> samples;
    for (int i = 0; i < values.size(); ++i)
        samples.append(QwtIntervalSample(values.at(i), i, i + 1));
    return samples;
}

// The caller owns the item, since it is attached to no plot. The edges must hold one number more
// than the values, or setBinInfo leaves the item without bins.
HistogramItem* histogram(const QString& edges, const QString& values, HistogramItem::HistogramType type)
{
    auto* item = new HistogramItem(QStringLiteral("h"));
    item->setPen(QPen(Qt::blue, 1));
    item->setBinInfo(edges, values);
    item->setHistogramType(type);
    return item;
}

// The first and last row of the column holding ink, and how many of its pixels do (-1s: none).
struct ColumnInk {
    int first = -1;
    int last = -1;
    int count = 0;
};

// Scans the whole column from the top down. The ink is unbroken exactly when count equals last -
// first + 1, which is how the log axis test finds a hole in a bar.
ColumnInk columnInk(const QImage& image, int x)
{
    ColumnInk ink;
    for (int y = 0; y < image.height(); ++y) {
        if (isWhite(image, x, y))
            continue;
        if (ink.first < 0)
            ink.first = y;
        ink.last = y;
        ++ink.count;
    }
    return ink;
}

} // namespace

using Polygons = QVector<QPolygon>;

// Qt Test runs the private slots in the order declared here and calls a test once for each row
// that its _data slot of the same name adds. initTestCase comes first, so the font is set before a
// chart is shown.
class tst_ChartItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { zel::test::useDejaVuFonts(); }

    void binsFromTexts_data();
    void binsFromTexts();
    void mismatchedCountsKeepTheBins();
    void invertedAxisStoresTheBinsLastFirst();
    void boundingRectReachesTheBaseline_data();
    void boundingRectReachesTheBaseline();
    void settersAnnounceOnlyChanges();
    void logValueAxisBarsStandOnItsLowerEnd_data();
    void logValueAxisBarsStandOnItsLowerEnd();

    void outlinePolygons_data();
    void outlinePolygons();
    void outlineStrokeSkipsTheBaseline();
    void filledOutlineIsTranslucent();
    void emptyBinsDrawNoStrayLines();
    void binsTheValueAxisCannotShowDrawNothing_data();
    void binsTheValueAxisCannotShowDrawNothing();
    void touchingBarsOfOneSideKeepAGap_data();
    void touchingBarsOfOneSideKeepAGap();
    void horizontalBarsRiseAlongX();
    void legendIconIsALineInThePen();

    void runsAreDrawnWithGapsBetween();
};

void tst_ChartItems::binsFromTexts_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QList<double>>("expected"); // min, max, value per bin
    // Two bins flattened into triples: 0..1 with value 5, then 1..2 with value 6.
    const QList<double> two{0, 1, 5, 1, 2, 6};
    QTest::newRow("commas") << "0,1,2" << "5,6" << two;
    QTest::newRow("spaces") << "0 1 2" << "5  6" << two;
    QTest::newRow("mixed") << "0, 1 ,2" << "5,, 6" << two;
    // One edge and no values do match in count (values + 1), so this call succeeds and clears the
    // bin set before it.
    QTest::newRow("one edge, no values: no bins") << "7" << "" << QList<double>{};
    QTest::newRow("not a number reads as 0") << "x,1" << "y" << QList<double>{0, 1, 0};
}

// The first setBinInfo leaves a bin of 9..10 behind, so a row whose texts were rejected would show
// that bin instead of its own.
void tst_ChartItems::binsFromTexts()
{
    QFETCH(QString, edges);
    QFETCH(QString, values);
    QFETCH(QList<double>, expected);
    HistogramItem item;
    item.setBinInfo(QStringLiteral("9,10"), QStringLiteral("1")); // replaced by every matching call
    item.setBinInfo(edges, values);
    QList<double> stored;
    for (const QwtIntervalSample& bin : item.data())
        stored << bin.interval.minValue() << bin.interval.maxValue() << bin.value;
    QCOMPARE(stored, expected);
}

// A call whose edges are not one more than its values must leave the item alone. Both later calls
// break that rule, so the bin 0..1 with value 4 has to survive them.
void tst_ChartItems::mismatchedCountsKeepTheBins()
{
    HistogramItem item;
    item.setBinInfo(QStringLiteral("0 1"), QStringLiteral("4"));
    item.setBinInfo(QStringLiteral("0 1 2"), QStringLiteral("1 2 3")); // three values, two bins
    item.setBinInfo(QString(), QString());                              // no edges never match
    QCOMPARE(item.data().size(), 1);
    QCOMPARE(item.data().first().value, 4.0);
}

// The inversion is set before the bins and changes only their order: the bin 1..2 with value 6
// comes first, while each interval still runs from its lower to its higher edge.
void tst_ChartItems::invertedAxisStoresTheBinsLastFirst()
{
    HistogramItem item;
    item.setXAxisInverted(true);
    item.setBinInfo(QList<double>{0, 1, 2}, QList<double>{5, 6});
    QCOMPARE(item.data().size(), 2);
    QCOMPARE(item.data().at(0).interval, QwtInterval(1, 2));
    QCOMPARE(item.data().at(0).value, 6.0);
    QCOMPARE(item.data().at(1).interval, QwtInterval(0, 1));
    QCOMPARE(item.data().at(1).value, 5.0);
}

// The expected rectangle is in scale units and spans the bins one way and the values together with
// the baseline the other way. A value of -3 with baseline 1 gives y = -3 and height 4; horizontal
// bars swap the two directions.
void tst_ChartItems::boundingRectReachesTheBaseline_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("edges");
    QTest::addColumn<QString>("values");
    QTest::addColumn<double>("baseline");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("values above the baseline") << int(HistogramItem::Outline) << "0 1 2" << "2 5" << 0.0
                                               << QRectF(0, 0, 2, 5);
    QTest::newRow("values below the baseline") << int(HistogramItem::VerticalBars) << "0 1" << "-3" << 1.0
                                               << QRectF(0, -3, 1, 4);
    QTest::newRow("horizontal bars to the left of it") << int(HistogramItem::HorizontalBars) << "0 1 2" << "-3 -1"
                                                       << 0.0 << QRectF(-3, 0, 3, 2);
    QTest::newRow("flat histogram still shows its baseline") << int(HistogramItem::FilledOutline) << "0 1 2" << "3 3"
                                                             << 0.0 << QRectF(0, 0, 2, 3);
    QTest::newRow("one bin still shows its baseline") << int(HistogramItem::Outline) << "4 6" << "2" << 0.0
                                                      << QRectF(4, 0, 2, 2);
    QTest::newRow("one horizontal bar") << int(HistogramItem::HorizontalBars) << "4 6" << "2" << 0.0
                                        << QRectF(0, 4, 2, 2);
    // The marker as the chart's callers write it: six significant digits.
    QTest::newRow("a missing value stays out") << int(HistogramItem::FilledOutline) << "0 1 2 3" << "1 3.40282e+38 2"
                                               << 0.0 << QRectF(0, 0, 3, 2);
    // A missing bin at the end also shortens the bin range, to a width of 2, whereas the missing
    // middle bin of the row above leaves the full width of 3. The marker in that row's text,
    // 3.40282e+38, is slightly below FLT_MAX, so a test for equality with FLT_MAX would not
    // recognise it.
    QTest::newRow("a missing last bin stays out") << int(HistogramItem::VerticalBars) << "0 1 2 3" << "1 2 inf"
                                                  << 0.0 << QRectF(0, 0, 2, 2);
}

void tst_ChartItems::boundingRectReachesTheBaseline()
{
    QFETCH(int, type);
    QFETCH(QString, edges);
    QFETCH(QString, values);
    QFETCH(double, baseline);
    QFETCH(QRectF, rect);
    HistogramItem item;
    item.setHistogramType(HistogramItem::HistogramType(type));
    item.setBaseline(baseline);
    item.setBinInfo(edges, values);
    QCOMPARE(item.boundingRect(), rect);

    // Without bins the rectangle must have a negative size, which Qwt's autoscaling ignores. An
    // empty rectangle at the baseline would pull the axes towards it.
    HistogramItem empty;
    empty.setBaseline(baseline);
    const QRectF none = empty.boundingRect();
    QVERIFY(none.width() < 0 || none.height() < 0);
}

// Overrides itemChanged() to count the notices, so no plot has to be attached.
void tst_ChartItems::settersAnnounceOnlyChanges()
{
    // An attached item that changes asks its plot to replot; an unchanged value asks nothing.
    struct CountingItem : HistogramItem {
        int changes = 0;
        void itemChanged() override { ++changes; }
    } item;
    item.setPen(QPen(Qt::red));
    item.setPen(QPen(Qt::red));
    item.setBaseline(2);
    item.setBaseline(2);
    item.setHistogramType(HistogramItem::Outline);
    item.setHistogramType(HistogramItem::Outline);
    item.setBrush(QBrush(Qt::green));
    item.setBrush(QBrush(Qt::green));
    item.setColor(Qt::cyan);
    item.setColor(Qt::cyan);
    // Five pairs of calls give five notices, as the second call of a pair repeats the first. This
    // also needs each first call to differ from what the item already holds, so a new default
    // equal to one of these values would lower the count.
    QCOMPARE(item.changes, 5);
    // NaN is not equal to itself, so the same baseline set twice counts as two changes.
    item.setBaseline(qQNaN());
    item.setBaseline(qQNaN());
    QCOMPARE(item.changes, 7);
    // Inverting the axis gives no notice; the count stays where it was.
    item.setXAxisInverted(true);
    QCOMPARE(item.changes, 7);
}

void tst_ChartItems::logValueAxisBarsStandOnItsLowerEnd_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    const std::pair<const char*, HistogramItem::HistogramType> types[] = {
        {"filled outline", HistogramItem::FilledOutline}, {"bars", HistogramItem::VerticalBars}};
    for (const auto& [name, type] : types) {
        QTest::addRow("values between 0.01 and 0.3, %s", name) << int(type) << QList<double>{0.012, 0.05, 0.3, 0.02};
        QTest::addRow("a bin of 0 among positive ones, %s", name) << int(type) << QList<double>{0.02, 0, 0.3, 0.012};
        // With 0.01 as the smallest value, an axis starting exactly there would give that bin a
        // bar of no height. The test asks for at least 4 pixels, so the axis has to start lower.
        QTest::addRow("the smallest value on a decade, %s", name) << int(type) << QList<double>{0.05, 0.01, 0.3, 0.02};
    }
}

// Sends the bins through the plot's own calls, then draws the item again by itself and compares
// each bar with the axis. The values travel as text, as they do for the chart's callers.
void tst_ChartItems::logValueAxisBarsStandOnItsLowerEnd()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    plot->setChartType(Plot::HistogramChart);
    plot->setYAxisScaling(false);
    Plot::ChartLineProperties properties = zel::test::lineProperties(0);
    properties.binEdges = QStringLiteral("0 1 2 3 4");
    QStringList valueTexts;
    for (double value : values)
        valueTexts << QString::number(value);
    properties.binValues = valueTexts.join(QLatin1Char(' '));
    properties.fill = true;
    plot->addLine(QStringLiteral("h"), {}, {}, properties);
    auto* item = dynamic_cast<HistogramItem*>(plot->plotItem(QStringLiteral("h")));
    QVERIFY(item);
    // Set on the item after addLine has created it, so that the row's type is the one drawn. The
    // plot keeps the item; the test only borrows the pointer.
    item->setHistogramType(HistogramItem::HistogramType(type));
    plot->setBinIntervals(properties.binEdges, -1);
    plot->setAutoScale();
    // The ranges and canvas maps are read after this, because the replot is what brings the axes
    // up to date with the new scale.
    plot->replot();

    const auto [lower, upper] = plot->getYAxisRanges();
    // The smallest positive value is 0.012 or 0.01, so the axis must begin within the decade from
    // 0.001 to 0.01.
    QVERIFY2(lower >= 0.001f && lower <= 0.01f, qPrintable(QString::number(double(lower))));
    QVERIFY(upper >= 0.3f);

    // The item alone, in the canvas's maps, on an image reaching well below the canvas.
    const QwtScaleMap xMap = plot->qwtPlot()->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot->qwtPlot()->canvasMap(QwtPlot::yLeft);
    const QSize canvas = plot->qwtPlot()->canvas()->size();
    // On screen the canvas would clip a bar that runs past the axis. The 100 extra rows make such
    // a bar visible to the check of its last inked row.
    QImage image = zel::test::whiteImage(canvas.width(), canvas.height() + 100);
    {
        QPainter painter(&image);
        item->draw(&painter, xMap, yMap, QRectF(image.rect()));
    }
    const int bottom = qRound(yMap.transform(lower));
    // The axis's lower end lies within the last 10 rows of the canvas, so ink reaching into the
    // extra rows is clearly beyond it.
    QVERIFY2(bottom < canvas.height() && bottom > canvas.height() - 10, qPrintable(QString::number(bottom)));
    for (int i = 0; i < values.size(); ++i) {
        // The middle of the bin is probed, away from the sides it shares with its neighbours.
        const ColumnInk ink = columnInk(image, qRound(xMap.transform(i + 0.5)));
        const QString where = QStringLiteral("bin %1: ink %2..%3").arg(i).arg(ink.first).arg(ink.last);
        // A logarithmic axis has no place for 0, so this bin must stay blank; skipping the rest
        // also avoids asking the map for its position.
        if (values.at(i) <= 0.0) {
            QVERIFY2(ink.count == 0, qPrintable(where));
            continue;
        }
        const int top = qRound(yMap.transform(values.at(i)));
        QVERIFY2(bottom - top >= 4, qPrintable(where)); // a bar, not a line on the axis
        // Two pixels of slack at either end cover the pen width and the rounding of the positions.
        QVERIFY2(qAbs(ink.first - top) <= 2 && qAbs(ink.last - bottom) <= 2, qPrintable(where));
        QVERIFY2(ink.count == ink.last - ink.first + 1, qPrintable(where)); // no break in the bar
    }
}

// An outline lists its points from the top of its first bin's left side, along the tops and steps,
// down to the baseline and back to the start. The expected points go through px and py, so they
// are rounded just as the probes are.
void tst_ChartItems::outlinePolygons_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<Polygons>("outlines");
    const int b = py(0);
    // In pixels: (10,46), (197,46), (197,118), (290,118), (290,190), (10,190). There is no point
    // at x = 103, where the two bins of value 4 meet.
    QTest::newRow("equal neighbours share one flat top")
        << QList<double>{4, 4, 2}
        << Polygons{QPolygon({QPoint(px(0), py(4)), QPoint(px(2), py(4)), QPoint(px(2), py(2)), QPoint(px(3), py(2)),
                              QPoint(px(3), b), QPoint(px(0), b)})};
    QTest::newRow("an empty bin splits the outline")
        << QList<double>{1, 0, 1}
        << Polygons{QPolygon({QPoint(px(0), py(1)), QPoint(px(1), py(1)), QPoint(px(1), b), QPoint(px(0), b)}),
                    QPolygon({QPoint(px(2), py(1)), QPoint(px(3), py(1)), QPoint(px(3), b), QPoint(px(2), b)})};
    QTest::newRow("empty first bin and two in a row add no empty outline")
        << QList<double>{0, 2, 0, 0, 3}
        << Polygons{QPolygon({QPoint(px(1), py(2)), QPoint(px(2), py(2)), QPoint(px(2), b), QPoint(px(1), b)}),
                    QPolygon({QPoint(px(4), py(3)), QPoint(px(5), py(3)), QPoint(px(5), b), QPoint(px(4), b)})};
    // A bin whose value equals the baseline has no height, so it gives no polygon at all.
    QTest::newRow("all bins empty") << QList<double>{0, 0} << Polygons{};
    QTest::newRow("no bins") << QList<double>{} << Polygons{};
    // The order of the points stays the same when the bin hangs down; its "top" is then row 226,
    // below the baseline at 190.
    QTest::newRow("below the baseline")
        << QList<double>{-1}
        << Polygons{QPolygon({QPoint(px(0), py(-1)), QPoint(px(1), py(-1)), QPoint(px(1), b), QPoint(px(0), b)})};
    QTest::newRow("a missing value splits the outline")
        << QList<double>{1, kMissing, 2}
        << Polygons{QPolygon({QPoint(px(0), py(1)), QPoint(px(1), py(1)), QPoint(px(1), b), QPoint(px(0), b)}),
                    QPolygon({QPoint(px(2), py(2)), QPoint(px(3), py(2)), QPoint(px(3), b), QPoint(px(2), b)})};
}

// The comparison is exact, so the number of polygons and the order of their points are part of
// what is promised.
void tst_ChartItems::outlinePolygons()
{
    QFETCH(QList<double>, values);
    QFETCH(Polygons, outlines);
    QCOMPARE(zel::charts::histogramOutlines(bins(values), 0.0, kXMap, kYMap), outlines);
}

void tst_ChartItems::outlineStrokeSkipsTheBaseline()
{
    std::unique_ptr<HistogramItem> item(histogram(QStringLiteral("0 1 2 3"), QStringLiteral("4 4 2"),
                                                  HistogramItem::Outline));
    const QImage image = render(*item);
    // Up the first bar's left side, over the tops, down the last bar's right side.
    QVERIFY(!isWhite(image, px(0), py(2)));
    // Four pixels on the path are probed: (10,118) on the left side, (103,46) on the shared top,
    // (197,82) on the step from 4 down to 2, and (290,154) on the right side.
    QVERIFY(!isWhite(image, px(1), py(4)));
    QVERIFY(!isWhite(image, px(2), py(3)));
    QVERIFY(!isWhite(image, px(3), py(1)));
    // The baseline itself, the inside and the joint between the equal bars stay white.
    QCOMPARE(inkIn(image, QRect(px(0) + 3, py(0), px(3) - px(0) - 6, 1)), 0);
    // Five columns around x = 103, from row 49 for 138 rows: clear of the top stroke above and the
    // baseline below, so a divider between the equal bins would show up here.
    QCOMPARE(inkIn(image, QRect(px(1) - 2, py(4) + 3, 5, py(0) - py(4) - 6)), 0);
}

void tst_ChartItems::filledOutlineIsTranslucent()
{
    std::unique_ptr<HistogramItem> item(histogram(QStringLiteral("0 1"), QStringLiteral("4"),
                                                  HistogramItem::FilledOutline));
    const QImage filled = render(*item);
    // The centre of the only bin, (56,118), lies well away from the stroke. Red and green come to
    // 255 * 0.85, about 217, while blue stays at 255.
    const QColor inside = filled.pixelColor((px(0) + px(1)) / 2, py(2));
    // Blue at alpha 0.15 over white.
    QVERIFY2(inside.blue() == 255 && qAbs(inside.red() - 217) <= 2 && qAbs(inside.green() - 217) <= 2,
             qPrintable(inside.name()));
    QCOMPARE(filled.pixelColor(px(0), py(2)), QColor(Qt::blue)); // the stroke is opaque

    // The same item and pixel without the fill, which shows that the colour above came from the
    // fill and that changing the type takes it away.
    item->setHistogramType(HistogramItem::Outline);
    QVERIFY(isWhite(render(*item), (px(0) + px(1)) / 2, py(2)));
}

void tst_ChartItems::emptyBinsDrawNoStrayLines()
{
    std::unique_ptr<HistogramItem> item(histogram(QStringLiteral("0 1 2 3"), QStringLiteral("0 0 2"),
                                                  HistogramItem::FilledOutline));
    const QImage image = render(*item);
    // Covers columns 0 to 195. Column 196 is left out because the third bin's left side is stroked
    // at 197 and may touch it. A line along the baseline under the two zero bins would be counted.
    QCOMPARE(inkIn(image, QRect(0, 0, px(2) - 1, 200)), 0);
    QVERIFY(inkIn(image, QRect(px(2), 0, px(3) - px(2) + 1, 200)) > 0);
}

void tst_ChartItems::binsTheValueAxisCannotShowDrawNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("middle"); // the value of the middle of three bins
    const std::pair<const char*, HistogramItem::HistogramType> types[] = {
        {"vertical bars", HistogramItem::VerticalBars},
        {"horizontal bars", HistogramItem::HorizontalBars},
        {"filled outline", HistogramItem::FilledOutline},
        {"outline", HistogramItem::Outline}};
    // Each drawing type meets a marker, an infinity and, on a log axis, the values that have no
    // logarithm. The neighbours are 2 and 3 throughout, which fit both axes.
    for (const auto& [name, type] : types) {
        QTest::addRow("%s: missing value", name) << int(type) << false << kMissing;
        QTest::addRow("%s: infinite value", name) << int(type) << false << qInf();
        QTest::addRow("%s: missing value on a log axis", name) << int(type) << true << kMissing;
        QTest::addRow("%s: 0 on a log axis", name) << int(type) << true << 0.0;
        QTest::addRow("%s: below 0 on a log axis", name) << int(type) << true << -1.0;
    }
}

// One body serves both directions: valueMap carries the values and binMap the bins, and only the
// place each takes in render() depends on the type.
void tst_ChartItems::binsTheValueAxisCannotShowDrawNothing()
{
    QFETCH(int, type);
    QFETCH(bool, logarithmic);
    QFETCH(double, middle);
    auto item = std::make_unique<HistogramItem>(QStringLiteral("h"));
    item->setPen(QPen(Qt::blue, 1));
    item->setHistogramType(HistogramItem::HistogramType(type));
    item->setBinInfo(QList<double>{0, 1, 2, 3}, QList<double>{2, middle, 3});

    // Values 0..5 (linear) or 0.1..10 (log) over 190..10 pixels, or over 10..290 for horizontal bars.
    const bool horizontal = type == HistogramItem::HorizontalBars;
    const double from = logarithmic ? 0.1 : 0.0;
    const double to = logarithmic ? 10.0 : 5.0;
    const double pixelFrom = horizontal ? 10 : 190;
    const double pixelTo = horizontal ? 290 : 10;
    const QwtScaleMap valueMap = logarithmic ? zel::test::logScaleMap(from, to, pixelFrom, pixelTo)
                                             : zel::test::scaleMap(from, to, pixelFrom, pixelTo);
    // Bins on the y axis run upwards, so a higher bin number means a lower pixel. This is why
    // band() turns the sign of the inset around for horizontal bars.
    const QwtScaleMap binMap = horizontal ? zel::test::scaleMap(0, 3, 190, 10) : kXMap;
    const QImage image = horizontal ? render(*item, valueMap, binMap) : render(*item, binMap, valueMap);

    // The band of a bin across the value axis, inset pixels in from its edges.
    const auto band = [&](int bin, int inset, int valueFrom, int valueTo) {
        // Bin 1 with inset 3 covers columns 106 to 194 for upright types and rows 73 to 127 for
        // horizontal bars. A negative inset widens the band past the bin's edges instead.
        const int a = qRound(binMap.transform(bin)) + (horizontal ? -inset : inset);
        const int b = qRound(binMap.transform(bin + 1)) + (horizontal ? inset : -inset);
        const int low = std::min(valueFrom, valueTo);
        const int high = std::max(valueFrom, valueTo);
        return horizontal ? QRect(low, std::min(a, b), high - low + 1, std::abs(b - a) + 1)
                          : QRect(std::min(a, b), low, std::abs(b - a) + 1, high - low + 1);
    };
    // The middle bin leaves no ink: no bar, and no outline across it.
    const int extent = horizontal ? image.width() : image.height();
    // The inset of 3 keeps out the strokes of the neighbouring bins, which stand right on the
    // shared edges.
    QCOMPARE(inkIn(image, band(1, 3, 0, extent - 1)), 0);
    // Its neighbours (with their sides) stand on the value axis's lower end, and nothing lies beyond it.
    const int lowerEnd = qRound(pixelFrom);
    // The pixel direction that leads out of the chart at the value axis's lower end: down for
    // upright types, left for horizontal bars.
    const int outward = horizontal ? -1 : 1;
    for (int bin : {0, 2}) {
        QVERIFY2(inkIn(image, band(bin, -1, lowerEnd - 2 * outward, lowerEnd - 2 * outward)) > 0,
                 qPrintable(QStringLiteral("bin %1").arg(bin)));
        // From 3 pixels beyond the lower end to the image border, rows 193 to 199 or columns 7 to
        // 0, nothing may be drawn.
        QCOMPARE(inkIn(image, band(bin, -1, lowerEnd + 3 * outward, horizontal ? 0 : extent - 1)), 0);
    }
}

void tst_ChartItems::touchingBarsOfOneSideKeepAGap_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("gap");
    QTest::newRow("same side") << "3 2 1" << true;
    QTest::newRow("opposite sides") << "3 -2 1" << false;
}

// With 18 pixels to the unit, value 3 is at row 46 and the baseline at row 100. The bar's last
// column, 102, is checked over rows 50 to 95, clear of both ends.
void tst_ChartItems::touchingBarsOfOneSideKeepAGap()
{
    QFETCH(QString, values);
    QFETCH(bool, gap);
    std::unique_ptr<HistogramItem> item(histogram(QStringLiteral("0 1 2 3"), values, HistogramItem::VerticalBars));
    const QwtScaleMap yMap = zel::test::scaleMap(-5, 5, 190, 10);
    const QImage image = render(*item, kXMap, yMap);
    const int top = qRound(yMap.transform(3));
    const int base = qRound(yMap.transform(0));
    const int column = px(1) - 1; // the first bar's last column before its neighbour
    // One comparison serves both rows: the column must be blank when a gap is expected and must
    // hold ink when the neighbour lies on the other side of the baseline.
    QCOMPARE(inkIn(image, QRect(column, top + 4, 1, base - top - 8)) == 0, gap);
    // The square holds 400 pixels, and more than 300 of them must be close to the pen's blue.
    // Without this a bar that was not drawn would pass as a gap.
    QVERIFY(pixelsNear(image, QRect(px(0) + 4, top + 4, 20, 20), Qt::blue) > 300); // the bar's body
}

void tst_ChartItems::horizontalBarsRiseAlongX()
{
    std::unique_ptr<HistogramItem> item(histogram(QStringLiteral("0 1"), QStringLiteral("2"),
                                                  HistogramItem::HorizontalBars));
    // Values on x (0..3), bins on y (0..5).
    const QImage image = render(*item);
    // Value 2 ends at column 197 and the bin 0..1 fills rows 154 to 190, so ink is looked for
    // within that area.
    QVERIFY(pixelsNear(image, QRect(px(0) + 4, py(1) + 4, px(2) - px(0) - 8, py(0) - py(1) - 8), Qt::blue) > 0);
    // Nothing may lie right of the value or, in the next check, above the bin. The oversized
    // rectangles do no harm, as inkIn clips them to the image.
    QCOMPARE(inkIn(image, QRect(px(2) + 3, 0, 300, 200)), 0);
    QCOMPARE(inkIn(image, QRect(0, 0, 300, py(1) - 3)), 0);
}

void tst_ChartItems::legendIconIsALineInThePen()
{
    HistogramItem item;
    item.setPen(QPen(Qt::darkGreen, 2));
    const QImage icon = item.legendIcon(0, QSizeF(24, 8)).toImage();
    QCOMPARE(icon.size(), QSize(24, 8));
    QCOMPARE(icon.pixelColor(12, 4).rgb(), QColor(Qt::darkGreen).rgb());
    QCOMPARE(icon.pixelColor(12, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(12, 7).alpha(), 0);

    // Curves show their line too, not a filled box.
    PlotCurveItem curve;
    curve.setPen(QPen(Qt::darkGreen, 2));
    const QImage curveIcon = curve.legendIcon(0, QSizeF(24, 8)).toImage();
    QCOMPARE(curveIcon.pixelColor(12, 4).rgb(), QColor(Qt::darkGreen).rgb());
    QCOMPARE(curveIcon.pixelColor(12, 0).alpha(), 0);
}

// The index list is read in pairs of first and last point, both included: 0..2 joins x = 0 to 1,
// and 3..4 joins x = 2 to 3. Points 2 and 3 are not connected, so the stretch between x = 1 and 2
// stays blank.
void tst_ChartItems::runsAreDrawnWithGapsBetween()
{
    const QVector<double> xs{0, 0.5, 1, 2, 3};
    const QVector<double> ys{1, 1, 1, 1, 1};
    PlotCurveItem curve(QStringLiteral("c"));
    curve.setPen(QPen(Qt::red, 2));
    curve.setSegmentedData(xs, ys, {0, 2, 3, 4});
    QCOMPARE(curve.dataSize(), size_t(5));
    QImage image = render(curve);
    // Three rows around 154 are searched, since a 2 pixel pen may fall on either side of the exact
    // position.
    QVERIFY(pixelsNear(image, QRect(px(0.5), py(1) - 1, 1, 3), Qt::red) > 0);
    QVERIFY(pixelsNear(image, QRect(px(2.5), py(1) - 1, 1, 3), Qt::red) > 0);
    // Starts 3 pixels after px(1) and stops 3 before px(2), which leaves room for the ends of the
    // two runs.
    QCOMPARE(inkIn(image, QRect(px(1) + 3, 0, px(2) - px(1) - 6, 200)), 0); // the gap

    // An empty list means a single run over all the points, so the former gap at x = 1.5 now has
    // ink.
    curve.setSegmentedData(xs, ys, {});
    image = render(curve);
    QVERIFY(pixelsNear(image, QRect(px(1.5), py(1) - 1, 1, 3), Qt::red) > 0);
}

// The test class is declared in a .cpp file, so the moc output has to be included below, after the
// class.
ZEL_TEST_MAIN(tst_ChartItems)
#include "tst_ChartItems.moc"
