/*
 * Checks what Plot does with its axes, grid and fonts, and that printing leaves the widget as it
 * was. A setting goes through Plot, and its effect is read from the QwtPlot inside, often on both
 * axes of a pair: bottom with top, left with right. Order matters for ranges: the plot remembers
 * direction and autoscale requests, and a range set later is turned round according to them. The
 * scale division of a fixed range is worked out in replot, so tests that read its limits call
 * replot first. The rotation and print tests need a chart that is really shown, as they depend on
 * its size.
 */
#include "TestMain.h"

#include <zel/Plot.h>

#include "charts/ScaleDraw.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QLayout>
#include <QPainter>
#include <QtTest>

#include "ChartImage.h"
#include "PlotFixture.h"

using zel::charts::ScaleDraw;
using zel::test::floats;
using zel::test::lineProperties;

namespace {

// Null if the axis has a scale draw of another class. labelText doesn't check for that, so it
// needs an axis that still has the plot's own ScaleDraw.
ScaleDraw* scaleDrawOf(const Plot& plot, int axis)
{
    return dynamic_cast<ScaleDraw*>(plot.qwtPlot()->axisScaleDraw(axis));
}

QString labelText(const Plot& plot, int axis, double value)
{
    return scaleDrawOf(plot, axis)->label(value).text();
}

// Reads the division that is in force now, whether it came from a range or from bin edges.
QList<double> majorTicks(const Plot& plot, int axis)
{
    return plot.qwtPlot()->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
}

} // namespace

class tst_PlotAxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { zel::test::useDejaVuFonts(); }

    void numberFormats();
    void rangesWithDirections_data();
    void rangesWithDirections();
    void autoscaleFollowsTheData();
    void histogramXAutoscaleOnlyRecordsTheRequest();
    void logScalesKeepTheDirection();
    void binIntervals_data();
    void binIntervals();
    void binTextWithoutNumbersChangesNothing();
    void crowdedBottomLabelsTurn_data();
    void crowdedBottomLabelsTurn();
    void gridAndFonts();
    void printScalesAndRestores();
    void printAtPaintSizeMeasuresWithoutAntialiasing();
};

void tst_PlotAxes::numberFormats()
{
    Plot plot;
    // Taken before a format is set, as the reference for a label in automatic mode.
    const QString automatic = labelText(plot, QwtPlot::yLeft, 3.14159);
    plot.setAxisNumberFormat(Plot::YAxis, false, QStringLiteral("%8.2f"));
    QCOMPARE(labelText(plot, QwtPlot::yLeft, 3.14159), QStringLiteral("    3.14"));
    QCOMPARE(labelText(plot, QwtPlot::xBottom, 3.14159), automatic); // the other pair is untouched
    QVERIFY(scaleDrawOf(plot, QwtPlot::yRight)->isAutomatic());     // the right axis is not enabled

    // Each refused text must leave the earlier %8.2f at work, instead of clearing it or going back
    // to automatic labels.
    for (const char* refused : {"%8.2", "8.2f", "%8.2s", "%8.2n", "%12.4p", ""}) {
        plot.setAxisNumberFormat(Plot::YAxis, false, QString::fromLatin1(refused));
        QCOMPARE(labelText(plot, QwtPlot::yLeft, 3.14159), QStringLiteral("    3.14"));
    }
    // With automatic set to true, the format text plays no part, even though this one is valid.
    plot.setAxisNumberFormat(Plot::YAxis, true, QStringLiteral("%9.1e"));
    QCOMPARE(labelText(plot, QwtPlot::yLeft, 3.14159), automatic);

    // 3.1e+01 has seven characters, so two blanks fill it up to the width of 9.
    plot.setAxisNumberFormat(Plot::XAxis, false, QStringLiteral("%9.1e"));
    QCOMPARE(labelText(plot, QwtPlot::xBottom, 31.4159), QStringLiteral("  3.1e+01"));

    // An axis that was never given a format stays automatic on a refused one.
    Plot fresh;
    fresh.setAxisNumberFormat(Plot::YAxis, false, QStringLiteral("%8.2n"));
    QVERIFY(scaleDrawOf(fresh, QwtPlot::yLeft)->isAutomatic());
}

// Lower and upper are the limits in scale order, so an axis running from right to left has lower
// 10 and upper 0. Limits are exchanged only when the axis is inverted and autoscaling was
// requested before; with just one of the two they stay as passed.
void tst_PlotAxes::rangesWithDirections_data()
{
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("autoscaleRequested");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("plain") << false << false << 0.0 << 10.0 << 0.0 << 10.0;
    QTest::newRow("inverted without an autoscale request: as passed") << true << false << 0.0 << 10.0 << 0.0 << 10.0;
    QTest::newRow("inverted after an autoscale request: exchanged") << true << true << 0.0 << 10.0 << 10.0 << 0.0;
    QTest::newRow("autoscale request alone") << false << true << 0.0 << 10.0 << 0.0 << 10.0;
    // The caller can also turn an axis by hand: limits passed from high to low aren't sorted.
    QTest::newRow("passed high to low") << false << false << 5.0 << -5.0 << 5.0 << -5.0;
}

void tst_PlotAxes::rangesWithDirections()
{
    QFETCH(bool, inverted);
    QFETCH(bool, autoscaleRequested);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(double, lower);
    QFETCH(double, upper);
    Plot plot;
    plot.setXAxisDirection(inverted);
    plot.setYAxisDirection(inverted);
    if (autoscaleRequested)
        plot.setAutoScale();
    plot.setRanges(first, second, first, second);
    // Qwt only records fixed limits when they are set and computes the scale division in replot,
    // so the limits must be read after it.
    plot.replot();
    QCOMPARE(plot.getXAxisRanges(), std::make_pair(float(lower), float(upper)));
    QCOMPARE(plot.getYAxisRanges(), std::make_pair(float(lower), float(upper)));
    QVERIFY(!plot.qwtPlot()->axisAutoScale(QwtPlot::xBottom)); // a fixed range ends autoscaling
    // The top axis has to follow the bottom one, even though only the bottom axis is asked about
    // above.
    QCOMPARE(plot.qwtPlot()->axisScaleDiv(QwtPlot::xTop).lowerBound(), lower);
}

void tst_PlotAxes::autoscaleFollowsTheData()
{
    Plot plot;
    // A fixed range comes first, so that setAutoScale has something to undo.
    plot.setXAxisRange(0, 1);
    plot.setAutoScale();
    plot.addLine(QStringLiteral("c"), floats({2, 3, 4}), floats({-7, 0, 12}), lineProperties());
    plot.replot();
    const auto [yLower, yUpper] = plot.getYAxisRanges();
    // Autoscaling may round the limits outwards to whole steps, so the test only asks that the
    // data lies within them.
    QVERIFY(yLower <= -7 && yUpper >= 12);
    const auto [xLower, xUpper] = plot.getXAxisRanges();
    // A lower limit above 0 shows that the old range from 0 to 1 is gone and that the scale wasn't
    // stretched to include zero.
    QVERIFY(xLower <= 2 && xUpper >= 4 && xLower > 0);
}

void tst_PlotAxes::histogramXAutoscaleOnlyRecordsTheRequest()
{
    Plot plot;
    plot.setChartType(Plot::HistogramChart);
    plot.setXAxisRange(0, 10);
    plot.setXAxisAutoScale();
    // For a histogram the axis stays fixed, yet the request is stored. The direction set next
    // therefore turns the following range round, from 0 to 10 into 10 to 0.
    QVERIFY(!plot.qwtPlot()->axisAutoScale(QwtPlot::xBottom));
    plot.setXAxisDirection(true);
    plot.setXAxisRange(0, 10); // the request counts: exchanged
    plot.replot();
    QCOMPARE(plot.getXAxisRanges(), std::make_pair(10.0f, 0.0f));
}

void tst_PlotAxes::logScalesKeepTheDirection()
{
    Plot plot;
    plot.setYAxisDirection(true);
    // False selects the logarithmic scale. The direction is an attribute of the scale engine, and
    // a change of scaling puts a new engine on the axis, so the attribute has to be carried over,
    // here and on the way back.
    plot.setYAxisScaling(false);
    for (int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        const QwtScaleEngine* engine = plot.qwtPlot()->axisScaleEngine(axis);
        QVERIFY(dynamic_cast<const QwtLogScaleEngine*>(engine));
        QCOMPARE(engine->base(), 10.0);
        QVERIFY(engine->testAttribute(QwtScaleEngine::Inverted));
    }
    QVERIFY(dynamic_cast<const QwtLinearScaleEngine*>(plot.qwtPlot()->axisScaleEngine(QwtPlot::xBottom)));
    plot.setYAxisScaling(true);
    QVERIFY(dynamic_cast<const QwtLinearScaleEngine*>(plot.qwtPlot()->axisScaleEngine(QwtPlot::yLeft)));
    QVERIFY(plot.qwtPlot()->axisScaleEngine(QwtPlot::yLeft)->testAttribute(QwtScaleEngine::Inverted));
}

// A precision of -1 leaves the ticks unrounded. Rounding applies to the ticks alone, while the
// limits keep the exact first and last edge.
void tst_PlotAxes::binIntervals_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    const QList<double> half{0, 0.5, 1};
    QTest::newRow("commas") << "0,0.5,1" << -1 << false << half << 0.0 << 1.0;
    QTest::newRow("spaces") << "0 0.5 1" << -1 << false << half << 0.0 << 1.0;
    QTest::newRow("both") << "0, 0.5 ,1" << -1 << false << half << 0.0 << 1.0;
    // 0.123 becomes 0.12 and 0.4567 becomes 0.46, so both ticks end up just outside the exact
    // range.
    QTest::newRow("rounded ticks, exact range") << "0.123 0.4567" << 2 << false << QList<double>{0.12, 0.46} << 0.123
                                                << 0.4567;
    // The direction alone exchanges the limits here; unlike a range, bin edges need no autoscale
    // request for it. The ticks stay in rising order.
    QTest::newRow("inverted") << "0 1" << -1 << true << QList<double>{0, 1} << 1.0 << 0.0;
}

void tst_PlotAxes::binIntervals()
{
    QFETCH(QString, edges);
    QFETCH(int, precision);
    QFETCH(bool, inverted);
    QFETCH(QList<double>, ticks);
    QFETCH(double, lower);
    QFETCH(double, upper);
    Plot plot;
    plot.setXAxisDirection(inverted);
    plot.setBinIntervals(edges, precision);
    for (int axis : {QwtPlot::xBottom, QwtPlot::xTop}) {
        QCOMPARE(majorTicks(plot, axis), ticks);
        QCOMPARE(plot.qwtPlot()->axisScaleDiv(axis).lowerBound(), lower);
        QCOMPARE(plot.qwtPlot()->axisScaleDiv(axis).upperBound(), upper);
        // Only the bin edges are marked, so nothing may be drawn between them.
        QVERIFY(plot.qwtPlot()->axisScaleDiv(axis).ticks(QwtScaleDiv::MinorTick).isEmpty());
    }
}

void tst_PlotAxes::binTextWithoutNumbersChangesNothing()
{
    Plot plot;
    plot.setBinIntervals(QStringLiteral("2 4 6"), -1);
    // numberList reads a word as 0, so "abc" would give a single tick at 0. Text without one real
    // number must be ignored instead, and the ticks at 2, 4 and 6 stay.
    for (const char* text : {"", " , ", "abc", "a, b"}) {
        plot.setBinIntervals(QString::fromLatin1(text), -1);
        QCOMPARE(majorTicks(plot, QwtPlot::xBottom), (QList<double>{2, 4, 6}));
    }
}

void tst_PlotAxes::crowdedBottomLabelsTurn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("edges");
    QTest::addColumn<float>("rotation");
    QTest::newRow("few ticks on a wide chart") << 1000 << "0 1 2 3" << 0.0f;
    // Thirteen labels of at least six characters each don't fit side by side into 300 pixels.
    QTest::newRow("many ticks on a narrow chart") << 300 << "0 1 2 3 4 5 6 7 8 9 10 11 12" << 45.0f;
    // The chart is very narrow, but one label has no neighbour to run into.
    QTest::newRow("a single tick stays level") << 100 << "5" << 0.0f;
}

void tst_PlotAxes::crowdedBottomLabelsTurn()
{
    QFETCH(int, width);
    QFETCH(QString, edges);
    QFETCH(float, rotation);
    auto plot = zel::test::shownPlot(QSize(width, 300));
    QVERIFY(plot);
    // The format gives the labels a width of six characters, so the outcome depends on their
    // number and the chart's width and not on automatic formatting.
    plot->setAxisNumberFormat(Plot::XAxis, false, QStringLiteral("%6.2f"));
    plot->setBinIntervals(edges, -1);
    // The plot's own record of the angle and the angle the scale draw uses must agree.
    QCOMPARE(plot->xLabelRotation(), rotation);
    QCOMPARE(plot->qwtPlot()->axisScaleDraw(QwtPlot::xBottom)->labelRotation(), double(rotation));

    // Widening the chart gives the labels room again.
    if (rotation != 0.0f) {
        // The new size arrives through events, so QTRY_COMPARE keeps the event loop running until
        // the labels are level or the time is up.
        plot->resize(3000, 300);
        QTRY_COMPARE(plot->xLabelRotation(), 0.0f);
    }
}

void tst_PlotAxes::gridAndFonts()
{
    Plot plot;
    // value(0) gives null when no grid is attached, which the next line then reports.
    const QwtPlotGrid* grid = dynamic_cast<QwtPlotGrid*>(plot.qwtPlot()->itemList(QwtPlotItem::Rtti_PlotGrid).value(0));
    QVERIFY(grid);
    QVERIFY(grid->xEnabled() && grid->yEnabled() && !grid->xMinEnabled() && !grid->yMinEnabled());
    plot.setMinorGrid(Plot::XAxis, true);
    plot.setMajorGrid(Plot::YAxis, false);
    plot.setMinorGrid(Plot::AxisType(7), true); // any other value means the y pair
    // Major lines are off for y only. Minor lines are on for both: for x from the first call, for
    // y from the call with 7.
    QVERIFY(grid->xEnabled() && !grid->yEnabled() && grid->xMinEnabled() && grid->yMinEnabled());
    plot.setMajorGridWidth(3);
    plot.setMinorGridWidth(2);
    // Setting a width must keep the rest of the pen, hence the checks on style and colour.
    QCOMPARE(grid->majorPen().width(), 3);
    QCOMPARE(grid->majorPen().style(), Qt::DotLine);
    QCOMPARE(grid->minorPen().width(), 2);
    QCOMPARE(grid->minorPen().color(), QColor(Qt::lightGray));

    QFont font(QStringLiteral("DejaVu Serif"), 14);
    plot.setTitle(QStringLiteral("Pressure"));
    plot.setXLabel(QStringLiteral("Time"));
    plot.setFont(Plot::Title, font);
    plot.setFont(Plot::TickLabels, font);
    plot.setFont(Plot::AxisTitles, font);
    QCOMPARE(plot.qwtPlot()->title().text(), QStringLiteral("Pressure"));
    QCOMPARE(plot.qwtPlot()->title().font(), font);
    QCOMPARE(plot.qwtPlot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time"));
    for (int axis : {QwtPlot::xBottom, QwtPlot::xTop, QwtPlot::yLeft, QwtPlot::yRight}) {
        QCOMPARE(plot.qwtPlot()->axisFont(axis).family(), font.family());
        QCOMPARE(plot.qwtPlot()->axisFont(axis).pointSize(), 14);
        QCOMPARE(plot.qwtPlot()->axisTitle(axis).font(), font);
    }
    // The legend font is a setting of its own, which the three calls above must not touch.
    QVERIFY(plot.legendFont() != font);
    plot.setFont(Plot::Legend, font);
    QCOMPARE(plot.legendFont(), font);
}

void tst_PlotAxes::printScalesAndRestores()
{
    auto plot = zel::test::shownPlot(QSize(500, 400));
    QVERIFY(plot);
    QwtPlot* qwt = plot->qwtPlot();
    auto* canvas = qobject_cast<QwtPlotCanvas*>(qwt->canvas());
    QVERIFY(canvas);
    // The frame, the pen width and the minimum size get unusual values, so a print that put back
    // defaults instead of the earlier state would be noticed.
    canvas->setLineWidth(3);
    qwt->axisWidget(QwtPlot::xBottom)->scaleDraw()->setPenWidth(4);
    qwt->setMinimumSize(50, 40);
    plot->showLegend(true);
    plot->setTitle(QStringLiteral("Chart"));
    Plot::ChartLineProperties properties = lineProperties(0);
    plot->addLine(QStringLiteral("c"), floats({0, 10}), floats({1, 1}), properties);
    plot->setRanges(0, 10, 0, 2);
    plot->replot();
    // Kept for comparison, because the size limits have to be the same after printing.
    const QSize maximum = qwt->maximumSize();

    QImage image = zel::test::whiteImage(2000, 1500);
    {
        QPainter painter(&image);
        const QTransform before = painter.transform();
        plot->print(&painter, QSize(2000, 1500), QSize(1000, 750));
        // Drawing at twice the size needs a scaled painter, and the caller must get its transform
        // back unchanged.
        QCOMPARE(painter.transform(), before);
    }
    // Laid out at 1000 x 750 and drawn twice as large: the red curve runs across the right half too.
    QVERIFY(zel::test::pixelsNear(image, QRect(1200, 0, 600, 1500), QColor(255, 0, 0)) > 200);
    QVERIFY(zel::test::inkIn(image, QRect(0, 0, 2000, 150)) > 0); // the title

    QCOMPARE(canvas->lineWidth(), 3);
    QCOMPARE(qwt->axisWidget(QwtPlot::xBottom)->scaleDraw()->penWidth(), 4);
    QCOMPARE(qwt->minimumSize(), QSize(50, 40));
    QCOMPARE(qwt->maximumSize(), maximum);
    // The backing store and the grid's render hint are drawing settings, and they too must be as
    // before.
    QVERIFY(canvas->testPaintAttribute(QwtPlotCanvas::BackingStore));
    const QwtPlotGrid* grid = dynamic_cast<QwtPlotGrid*>(qwt->itemList(QwtPlotItem::Rtti_PlotGrid).value(0));
    QVERIFY(!grid->testRenderHint(QwtPlotItem::RenderAntialiased));
    // The widget goes back to the size its layout gives it.
    QTRY_COMPARE(qwt->size(), plot->contentsRect().marginsRemoved(plot->layout()->contentsMargins()).size());
}

void tst_PlotAxes::printAtPaintSizeMeasuresWithoutAntialiasing()
{
    auto plot = zel::test::shownPlot(QSize(400, 300));
    QVERIFY(plot);
    plot->addLine(QStringLiteral("c"), floats({0, 1}), floats({0, 1}), lineProperties());
    plot->replot();
    QImage image = zel::test::whiteImage(400, 300);
    QPainter painter(&image);
    // The caller's hint is on before the print and has to be on afterwards, whatever print
    // switches meanwhile.
    painter.setRenderHint(QPainter::Antialiasing, true);
    plot->print(&painter, image.size(), image.size());
    QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
    // Painting has to end before the image is read.
    painter.end();
    // The curve crosses the whole data range, so even a thin line leaves far more than 50 red
    // pixels on a chart of this size.
    QVERIFY(zel::test::pixelsNear(image, image.rect(), QColor(255, 0, 0)) > 50);
}

ZEL_TEST_MAIN(tst_PlotAxes)
#include "tst_PlotAxes.moc"
