/*
 * Checks how Plot turns addLine calls into Qwt items: which points and runs a curve keeps, which
 * pen, brush and symbol it gets, and which item a name stands for after updates, deletes and
 * clears. The usual path is to set up a Plot, add a line under a name with properties from
 * lineProperties, and read the item back by that name. Plot-wide settings such as scaling, pen
 * width and chart type are made before the line is added. The last test goes further: it shows a
 * plot, prints it into an image and looks for red pixels where the curve should and shouldn't be.
 */
#include "TestMain.h"

#include <zel/HistogramItem.h>
#include <zel/Plot.h>
#include <zel/PlotCurveItem.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_symbol.h>

#include <QPainter>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

#include "ChartImage.h"
#include "PlotFixture.h"

using zel::test::floats;
using zel::test::lineProperties;

namespace {

// Gives null for a name without an item and also for an item of another kind, because dynamic_cast
// returns null in both cases. Callers that use the result unchecked have just added a line under
// that name.
PlotCurveItem* curveOf(const Plot& plot, const QString& name)
{
    return dynamic_cast<PlotCurveItem*>(plot.plotItem(name));
}

// Reads the samples out of the curve itself, so the list shows what was left after missing values
// were dropped, with the indices that segments() refers to.
QList<QPointF> pointsOf(const PlotCurveItem& curve)
{
    QList<QPointF> points;
    for (size_t i = 0; i < curve.dataSize(); ++i)
        points << curve.sample(int(i));
    return points;
}

// FLT_MAX stands for a missing value in the input of these tests.
constexpr float kMissing = FLT_MAX;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

} // namespace

using Runs = std::vector<int>;

class tst_Plot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the other slots, so the font setup comes before the
    // first Plot.
    void initTestCase() { zel::test::useDejaVuFonts(); }

    void pointsAndRuns_data();
    void pointsAndRuns();
    void coloursAndStyles_data();
    void coloursAndStyles();
    void registryKeepsIndicesAcrossDeletes();
    void fillBrushFollowsTheColour();
    void symbols_data();
    void symbols();
    void itemsKeepTheirKind();
    void clearKeepsTheGrid();
    void gapsAndNonFiniteValuesRender();
};

// Runs holds pairs of first and last index, both inclusive, into the points that were kept and not
// into the input. {0, 2} is one run of three points.
void tst_Plot::pointsAndRuns_data()
{
    QTest::addColumn<std::vector<float>>("xs");
    QTest::addColumn<std::vector<float>>("ys");
    QTest::addColumn<bool>("logY");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<Runs>("runs");
    const auto xs6 = floats({0, 1, 2, 3, 4, 5});
    QTest::newRow("one run") << floats({0, 1, 2}) << floats({5, 6, 7}) << false
                             << QList<QPointF>{{0, 5}, {1, 6}, {2, 7}} << Runs{0, 2};
    // The input point at x = 3 is dropped, so the one at x = 4 moves to index 3. The runs are
    // therefore 0 to 2 and 3 to 4, and no line may join them.
    QTest::newRow("a missing value splits the runs")
        << xs6 << floats({1, 1, 1, kMissing, 1, 1}) << false
        << QList<QPointF>{{0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}} << Runs{0, 2, 3, 4};
    // A missing x drops the pair just as a missing y does. The point (1, 2) then has index 0.
    QTest::newRow("a missing first point shifts the indices")
        << floats({kMissing, 1, 2}) << floats({1, 2, 3}) << false << QList<QPointF>{{1, 2}, {2, 3}} << Runs{0, 1};
    // The second y is slightly below FLT_MAX and still counts as missing, so a plain comparison
    // for equality wouldn't do. The two points left stand alone, and a single point is a run whose
    // first and last index are the same.
    QTest::newRow("near the largest float and infinity are missing")
        << floats({0, 1, 2, 3}) << floats({1, FLT_MAX * 0.999999f, kInf, 4}) << false
        << QList<QPointF>{{0, 1}, {3, 4}} << Runs{0, 0, 1, 1};
    // The expected value goes through float as well, because 1e37f widened to double isn't the
    // same number as the double 1e37.
    QTest::newRow("large but not missing stays") << floats({0, 1}) << floats({1, 1e37f}) << false
                                                 << QList<QPointF>{{0, 1}, {1, double(1e37f)}} << Runs{0, 1};
    QTest::newRow("not a number and minus infinity split like missing values")
        << floats({0, 1, 2, 3, 4}) << floats({1, kNaN, 2, -kInf, 3}) << false
        << QList<QPointF>{{0, 1}, {2, 2}, {4, 3}} << Runs{0, 0, 1, 1, 2, 2};
    // Zero and negative values have no logarithm, so they split the curve like missing ones. The
    // next row has such values on linear axes, where they stay.
    QTest::newRow("log axis drops zero and negative values")
        << floats({0, 1, 2, 3, 4}) << floats({1, 0, 2, -3, 4}) << true
        << QList<QPointF>{{0, 1}, {2, 2}, {4, 4}} << Runs{0, 0, 1, 1, 2, 2};
    QTest::newRow("linear axes keep zero and negative values")
        << floats({0, 1, 2}) << floats({0, -3, 2}) << false << QList<QPointF>{{0, 0}, {1, -3}, {2, 2}} << Runs{0, 2};
    QTest::newRow("extra x values are ignored") << floats({0, 1, 2, 3}) << floats({4, 5}) << false
                                                << QList<QPointF>{{0, 4}, {1, 5}} << Runs{0, 1};
    QTest::newRow("all missing: no points, no runs") << floats({0, 1}) << floats({kMissing, kMissing}) << false
                                                     << QList<QPointF>{} << Runs{};
    QTest::newRow("empty") << floats({}) << floats({}) << false << QList<QPointF>{} << Runs{};
}

void tst_Plot::pointsAndRuns()
{
    QFETCH(std::vector<float>, xs);
    QFETCH(std::vector<float>, ys);
    QFETCH(bool, logY);
    QFETCH(QList<QPointF>, points);
    QFETCH(Runs, runs);
    Plot plot;
    // True means a linear axis, hence the negation. The scaling has to be in force when addLine
    // takes the values, since it decides whether zero and negative ones are kept.
    plot.setYAxisScaling(!logY);
    plot.addLine(QStringLiteral("c"), xs, ys, lineProperties());
    PlotCurveItem* curve = curveOf(plot, QStringLiteral("c"));
    QVERIFY(curve);
    QCOMPARE(pointsOf(*curve), points);
    QCOMPARE(curve->segments(), runs);
}

// An automatic colour is picked by the index modulo 8. The style "Automatic" moves on by one each
// time the eight colours are used up, so index 8 has the colour of index 0 but is dashed.
void tst_Plot::coloursAndStyles_data()
{
    QTest::addColumn<int>("curveIndex");
    QTest::addColumn<bool>("automaticColour");
    QTest::addColumn<QString>("colourText");
    QTest::addColumn<QString>("styleWord");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("style");
    QTest::newRow("first curve") << 0 << true << "" << "Automatic" << QColor(255, 0, 0) << int(Qt::SolidLine);
    QTest::newRow("fourth is magenta") << 3 << true << "" << "Automatic" << QColor(255, 0, 255) << int(Qt::SolidLine);
    QTest::newRow("ninth is red again, dashed") << 8 << true << "" << "Automatic" << QColor(255, 0, 0)
                                                << int(Qt::DashLine);
    QTest::newRow("index 10: green, dashed") << 10 << true << "" << "Automatic" << QColor(0, 255, 0)
                                             << int(Qt::DashLine);
    // 41 = 5 * 8 + 1, so the colour is that of index 1, blue. Five full passes bring the five
    // styles back to the first one, solid.
    QTest::newRow("index 41: styles cycle after five") << 41 << true << "" << "Automatic" << QColor(0, 0, 255)
                                                       << int(Qt::SolidLine);
    QTest::newRow("index 7") << 7 << true << "" << "Automatic" << QColor(255, 0, 127) << int(Qt::SolidLine);
    QTest::newRow("colour text") << 0 << false << "0, 128, 0" << "Dot" << QColor(0, 128, 0) << int(Qt::DotLine);
    // Index 2 would be green if the colour were automatic, so the red here can only come from the
    // malformed text.
    QTest::newRow("two components give red") << 2 << false << "255,0" << "Dash Dot" << QColor(255, 0, 0)
                                             << int(Qt::DashDotLine);
    QTest::newRow("no line") << 0 << true << "" << "None" << QColor(255, 0, 0) << int(Qt::NoPen);
    QTest::newRow("dash dot dot") << 0 << true << "" << "Dash Dot Dot" << QColor(255, 0, 0)
                                  << int(Qt::DashDotDotLine);
    // Index 9 would be dashed under "Automatic"; a named style overrides that and leaves the
    // automatic colour alone.
    QTest::newRow("solid") << 9 << true << "" << "Solid" << QColor(0, 0, 255) << int(Qt::SolidLine);
    // Style words are case-sensitive. Index 8 would be dashed under "Automatic", so the solid line
    // shows that an unknown word isn't treated as "Automatic".
    QTest::newRow("unknown word is solid") << 8 << true << "" << "dash" << QColor(255, 0, 0) << int(Qt::SolidLine);
}

void tst_Plot::coloursAndStyles()
{
    QFETCH(int, curveIndex);
    QFETCH(bool, automaticColour);
    QFETCH(QString, colourText);
    QFETCH(QString, styleWord);
    QFETCH(QColor, colour);
    QFETCH(int, style);
    Plot plot;
    plot.setPenWidth(3);
    Plot::ChartLineProperties properties = lineProperties(curveIndex);
    properties.automaticColour = automaticColour;
    properties.lineColour = colourText;
    properties.lineStyle = styleWord;
    plot.addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), properties);
    const QPen pen = curveOf(plot, QStringLiteral("c"))->pen();
    QCOMPARE(pen.color(), colour);
    QCOMPARE(int(pen.style()), style);
    QCOMPARE(pen.width(), 3);
    QCOMPARE(pen.capStyle(), Qt::SquareCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
}

// A name keeps its index for as long as the plot lives, even while it has no item. That way a
// curve that is deleted and added again comes back in the same colour. The lines are added without
// an index of their own, so the colours seen here follow the plot's numbering: red, blue, green,
// magenta.
void tst_Plot::registryKeepsIndicesAcrossDeletes()
{
    Plot plot;
    // Adds the line, or updates it if the name is already there, and returns the colour it ended
    // up with.
    const auto add = [&](const char* name) {
        plot.addLine(QString::fromLatin1(name), floats({0, 1}), floats({0, 1}), lineProperties());
        return curveOf(plot, QString::fromLatin1(name))->pen().color();
    };
    QCOMPARE(add("a"), QColor(255, 0, 0));
    QCOMPARE(add("b"), QColor(0, 0, 255));
    QCOMPARE(add("c"), QColor(0, 255, 0));
    plot.deleteLine(QStringLiteral("b"));
    QVERIFY(!plot.plotItem(QStringLiteral("b")));
    plot.deleteLine(QStringLiteral("never added")); // ignored
    QCOMPARE(add("d"), QColor(255, 0, 255)); // the fourth index, not the freed second
    QCOMPARE(add("b"), QColor(0, 0, 255));   // back with its own colour
    QCOMPARE(add("a"), QColor(255, 0, 0));   // an update keeps the item
    // The four are a, b, c and d. Adding "a" a second time must not attach a second curve.
    QCOMPARE(plot.qwtPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 4);

    // clearLines removes the items but not the numbering: "c" is still the third name and stays
    // green, and the new name "e" takes the fifth index.
    plot.clearLines();
    QVERIFY(plot.qwtPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
    QCOMPARE(add("c"), QColor(0, 255, 0));
    QCOMPARE(add("e"), QColor(127, 0, 127));
}

void tst_Plot::fillBrushFollowsTheColour()
{
    Plot plot;
    Plot::ChartLineProperties properties = lineProperties(1);
    plot.addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), properties);
    QCOMPARE(curveOf(plot, QStringLiteral("c"))->brush().style(), Qt::NoBrush);
    // Adding under the same name updates the curve, so the brush has to change on an item that
    // already exists.
    properties.fill = true;
    plot.addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), properties);
    const QBrush brush = curveOf(plot, QStringLiteral("c"))->brush();
    QCOMPARE(brush.style(), Qt::SolidPattern);
    // rgb() leaves the alpha value out, which is checked on its own in the next line.
    QCOMPARE(brush.color().rgb(), QColor(0, 0, 255).rgb());
    // QColor stores alpha as an integer, so 0.15 can't be met exactly; 38 of 255, for example,
    // gives 0.149.
    QVERIFY(qAbs(brush.color().alphaF() - 0.15) < 0.01);
}

void tst_Plot::symbols_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("style");
    QTest::newRow("None") << "None" << int(QwtSymbol::NoSymbol);
    QTest::newRow("Ellipse") << "Ellipse" << int(QwtSymbol::Ellipse);
    QTest::newRow("Rectangle") << "Rectangle" << int(QwtSymbol::Rect);
    QTest::newRow("Diamond") << "Diamond" << int(QwtSymbol::Diamond);
    QTest::newRow("Triangle") << "Triangle" << int(QwtSymbol::Triangle);
    QTest::newRow("Cross") << "Cross" << int(QwtSymbol::Cross);
    QTest::newRow("XCross") << "XCross" << int(QwtSymbol::XCross);
    QTest::newRow("HLine") << "HLine" << int(QwtSymbol::HLine);
    QTest::newRow("VLine") << "VLine" << int(QwtSymbol::VLine);
    QTest::newRow("Star1") << "Star1" << int(QwtSymbol::Star1);
    QTest::newRow("Star2") << "Star2" << int(QwtSymbol::Star2);
    QTest::newRow("Hexagon") << "Hexagon" << int(QwtSymbol::Hexagon);
    QTest::newRow("unknown word") << "Circle" << int(QwtSymbol::NoSymbol);
}

void tst_Plot::symbols()
{
    QFETCH(QString, word);
    QFETCH(int, style);
    Plot plot;
    // The symbol size works like a radius: 5 gives a symbol 10 wide and 10 high.
    plot.setSymbolSize(5);
    Plot::ChartLineProperties properties = lineProperties();
    properties.symbolStyle = word;
    properties.symbolColour = QStringLiteral("0,0,255");
    plot.addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), properties);
    const QwtSymbol* symbol = curveOf(plot, QStringLiteral("c"))->symbol();
    // A symbol object is expected for "None" and for unknown words too. It then has the style
    // NoSymbol but the same size and colours as the others.
    QVERIFY(symbol);
    QCOMPARE(int(symbol->style()), style);
    QCOMPARE(symbol->size(), QSize(10, 10));
    QCOMPARE(symbol->brush().color(), QColor(0, 0, 255));
    QCOMPARE(symbol->pen().color(), QColor(0, 0, 255));
    QCOMPARE(symbol->pen().width(), 1);
}

// The chart type decides what kind of item a new name gets. A later addLine with another chart
// type must leave an existing item of the old kind as it is, with its data and colour.
void tst_Plot::itemsKeepTheirKind()
{
    Plot plot;
    plot.setChartType(Plot::HistogramChart);
    Plot::ChartLineProperties properties = lineProperties();
    // Three edges bound two bins, so there are two values. The x and y lists stay empty, since a
    // histogram takes its data from these texts.
    properties.binEdges = QStringLiteral("0 1 2");
    properties.binValues = QStringLiteral("3 4");
    properties.fill = true;
    plot.addLine(QStringLiteral("h"), {}, {}, properties);
    auto* histogram = dynamic_cast<HistogramItem*>(plot.plotItem(QStringLiteral("h")));
    QVERIFY(histogram);
    QCOMPARE(histogram->data().size(), 2);
    QCOMPARE(histogram->histogramType(), HistogramItem::FilledOutline);
    QCOMPARE(histogram->pen().color(), QColor(255, 0, 0));

    plot.setChartType(Plot::LineChart);
    properties.binValues = QStringLiteral("7 8");
    properties.automaticColour = false;
    properties.lineColour = QStringLiteral("0,0,255");
    plot.addLine(QStringLiteral("h"), floats({0, 1}), floats({0, 1}), properties);
    // It must be the same object, still with the first bin at 3 instead of 7 and still red instead
    // of blue: the call changed nothing.
    QCOMPARE(plot.plotItem(QStringLiteral("h")), histogram);
    QCOMPARE(histogram->data().at(0).value, 3.0);
    QCOMPARE(histogram->pen().color(), QColor(255, 0, 0));

    plot.addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), properties);
    QVERIFY(curveOf(plot, QStringLiteral("c")));
}

void tst_Plot::clearKeepsTheGrid()
{
    Plot plot;
    plot.addLine(QStringLiteral("a"), floats({0, 1}), floats({0, 1}), lineProperties());
    plot.clear();
    QVERIFY(plot.qwtPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
    // The grid belongs to the plot and not to the lines, so clear must neither remove it nor
    // attach another one.
    QCOMPARE(plot.qwtPlot()->itemList(QwtPlotItem::Rtti_PlotGrid).size(), 1);
    plot.replot(); // and the destructor deletes the grid once
}

void tst_Plot::gapsAndNonFiniteValuesRender()
{
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    Plot::ChartLineProperties properties = lineProperties(0);
    properties.lineStyle = QStringLiteral("Solid");
    // The values at x = 2 and 3 drop out, which leaves one run from 0 to 1 and one from 4 to 5,
    // both at the middle height of the range set next.
    plot->addLine(QStringLiteral("c"), floats({0, 1, 2, 3, 4, 5}), floats({1, 1, kNaN, kMissing, 1, 1}), properties);
    plot->setRanges(0, 5, 0, 2);
    plot->replot(); // a Qt warning here fails the test

    // The image is as large as the widget, so the print isn't scaled and the widget's own scale
    // maps give the pixel positions in it.
    QImage image = zel::test::whiteImage(plot->qwtPlot()->width(), plot->qwtPlot()->height());
    {
        // The painter lives in its own block, so that painting has ended before the pixels are
        // read.
        QPainter painter(&image);
        plot->print(&painter, image.size(), image.size());
    }
    // canvasMap gives positions within the canvas; this offset turns them into positions in the
    // image.
    const QPoint canvas = plot->qwtPlot()->canvas()->geometry().topLeft();
    const QwtScaleMap xMap = plot->qwtPlot()->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot->qwtPlot()->canvasMap(QwtPlot::yLeft);
    const auto at = [&](double x, double y) {
        return canvas + QPoint(qRound(xMap.transform(x)), qRound(yMap.transform(y)));
    };
    const QColor red(255, 0, 0);
    // The box is 3 by 5 pixels with the curve point in its middle, which allows for rounding and
    // for the thickness of the line.
    QVERIFY(zel::test::pixelsNear(image, QRect(at(0.5, 1) - QPoint(1, 2), QSize(3, 5)), red) > 0);
    QVERIFY(zel::test::pixelsNear(image, QRect(at(4.5, 1) - QPoint(1, 2), QSize(3, 5)), red) > 0);
    // The strip between the two runs must hold no red. It starts and ends 4 pixels inside the gap,
    // because square pen caps reach past the end points at x = 1 and x = 4.
    const QPoint gapFrom = at(1, 1);
    const QPoint gapTo = at(4, 1);
    QCOMPARE(zel::test::pixelsNear(image, QRect(gapFrom.x() + 4, gapFrom.y() - 3, gapTo.x() - gapFrom.x() - 8, 7), red),
             0);
}

ZEL_TEST_MAIN(tst_Plot)
#include "tst_Plot.moc"
