/*
 * Checks the legend of a Plot: how position words and rectangles are stored, where the legend ends
 * up, in how many columns and with which font, and whether its entries really get painted. The
 * first three tests only store settings and read them back. The later ones add curves, switch the
 * legend on, place it, call replot so that the layout is current, and then measure the widgets or
 * grab pixels. The legend doesn't exist until showLegend(true) is first called, so the helpers
 * that look into it may only be used after that. The last test drives LegendLayout alone, without
 * a plot.
 */
#include "TestMain.h"

#include <zel/Plot.h>

#include "charts/LegendLayout.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>

#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <cfloat>
#include <set>

#include "ChartImage.h"
#include "PlotFixture.h"

using zel::charts::LegendLayout;
using zel::test::floats;
using zel::test::lineProperties;

namespace {

// Curve i runs from height i to i + 1. The names are the prefix and the number, so a second batch
// needs another prefix, or it would update the first one instead of adding entries.
void addCurves(Plot& plot, int count, const QString& prefix = QStringLiteral("curve "))
{
    for (int i = 0; i < count; ++i)
        plot.addLine(prefix + QString::number(i), floats({0, 1}), floats({float(i), float(i + 1)}), lineProperties());
}

// The entries shown; those of deleted curves are hidden until they are deleted later.
QList<QwtLegendLabel*> labels(const Plot& plot)
{
    // isHidden is true only for a label that was itself hidden. Labels of a chart that isn't on
    // screen yet still count, which a check with isVisible would leave out.
    QList<QwtLegendLabel*> shown;
    for (QwtLegendLabel* label :
         plot.legend()->contentsWidget()->findChildren<QwtLegendLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->isHidden())
            shown << label;
    return shown;
}

// The legend's rectangle in the plot's coordinates.
QRect legendGeometry(const Plot& plot)
{
    // mapTo needs the legend to be somewhere below the QwtPlot in the widget tree. That holds
    // beside the canvas as well as inside it.
    const QWidget* legend = plot.legend();
    return QRect(legend->mapTo(plot.qwtPlot(), QPoint(0, 0)), legend->size());
}

// Counts the different left edges. This equals the number of columns because entries in the same
// column start at the same x.
int distinctColumns(const Plot& plot)
{
    std::set<int> lefts;
    for (const QwtLegendLabel* label : labels(plot))
        lefts.insert(label->x());
    return int(lefts.size());
}

} // namespace

class tst_PlotLegend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { zel::test::useDejaVuFonts(); }

    void outsideWords_data();
    void outsideWords();
    void insideRectangles_data();
    void insideRectangles();
    void reducedFontSize_data();
    void reducedFontSize();

    void outsideSides_data();
    void outsideSides();
    void entriesFollowTheOrderOfFirstAddition();
    void besideTheCanvasTakesTheFewestColumnsThatFit();
    void insideSitsInItsRectangleAndShrinksItsFont();
    void hiddenLegendTakesNoRoom();
    void emptyCurveKeepsItsEntry();
    void legendBuiltWhileHiddenShowsWithTheChart();
    void legendBuiltWhileUpdatesAreHeldOffIsPainted_data();
    void legendBuiltWhileUpdatesAreHeldOffIsPainted();
    void entryChangedWhileUpdatesAreHeldOffIsPaintedAgain();
    void heightForColumns();
};

// The position is stored as 0 for left, 1 for right, 2 for bottom and 3 for top. The alignment
// combines Qt's alignment flags along the side the legend is on: TopOrLeft means left (0x01) with
// vertical centring (0x80) at the bottom, but top (0x20) with horizontal centring (0x04) at the
// left.
void tst_PlotLegend::outsideWords_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<int>("storedPosition");
    QTest::addColumn<int>("storedAlignment");
    QTest::newRow("Bottom, TopOrLeft") << "Bottom" << "TopOrLeft" << 2 << 0x81;
    QTest::newRow("Left, TopOrLeft") << "Left" << "TopOrLeft" << 0 << 0x24;
    QTest::newRow("Right, BottomOrRight") << "Right" << "BottomOrRight" << 1 << 0x44;
    QTest::newRow("Top, BottomOrRight") << "Top" << "BottomOrRight" << 3 << 0x82;
    QTest::newRow("Top, Center") << "Top" << "Center" << 3 << 0x84;
    // Words that match nothing give the same values as "Bottom" and "Center", and so do empty
    // ones.
    QTest::newRow("words are case-sensitive") << "left" << "toporleft" << 2 << 0x84;
    QTest::newRow("empty words") << "" << "" << 2 << 0x84;
}

void tst_PlotLegend::outsideWords()
{
    QFETCH(QString, position);
    QFETCH(QString, alignment);
    QFETCH(int, storedPosition);
    QFETCH(int, storedAlignment);
    Plot plot;
    plot.setLegendOutside(position, alignment);
    QCOMPARE(plot.legendPosition(), storedPosition);
    QCOMPARE(int(plot.legendAlignment()), storedAlignment);
}

// Rectangles are given as fractions of the canvas, with y counted from the top once stored. A side
// word replaces the given x or y but never the width or height.
void tst_PlotLegend::insideRectangles_data()
{
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QRectF>("given");
    QTest::addColumn<QRectF>("stored");
    // Side words keep a margin of 0.015 from the edge: x = 1 - 0.25 - 0.015 = 0.735, and y is the
    // margin itself.
    QTest::newRow("right, top") << "Right" << "Top" << QRectF(0.2, 0.3, 0.25, 0.1) << QRectF(0.735, 0.015, 0.25, 0.1);
    // With the vertical word "None" the given y is the distance from the bottom: 1 - 0.2 - 0.1 =
    // 0.7. With "Other", as in the last two rows, y is already counted from the top.
    QTest::newRow("y from the bottom") << "Other" << "None" << QRectF(0.1, 0.2, 0.3, 0.1)
                                       << QRectF(0.1, 0.7, 0.3, 0.1);
    QTest::newRow("left, bottom") << "Left" << "Bottom" << QRectF(0.5, 0.5, 0.2, 0.3)
                                  << QRectF(0.015, 0.685, 0.2, 0.3);
    // Centring uses only the size: (1 - 0.4) / 2 = 0.3 and (1 - 0.2) / 2 = 0.4.
    QTest::newRow("centred") << "Center" << "Center" << QRectF(0.9, 0.9, 0.4, 0.2) << QRectF(0.3, 0.4, 0.4, 0.2);
    // An x of 1.2 would put the legend outside, so it goes to the same place as "Right", margin
    // included.
    QTest::newRow("x beyond the canvas is pulled in") << "Other" << "Other" << QRectF(1.2, 0.3, 0.25, 0.1)
                                                      << QRectF(0.735, 0.3, 0.25, 0.1);
    // On this side the limit is the edge itself, without the margin.
    QTest::newRow("negative y becomes 0") << "Other" << "Other" << QRectF(0.1, -0.5, 0.25, 0.1)
                                          << QRectF(0.1, 0, 0.25, 0.1);
}

void tst_PlotLegend::insideRectangles()
{
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(QRectF, given);
    QFETCH(QRectF, stored);
    Plot plot;
    plot.setLegendInside(horizontal, vertical, given);
    // 4 is the position for a legend inside the canvas, beyond the four sides. The alignment is
    // then the centred one, whatever the words say.
    QCOMPARE(plot.legendPosition(), 4);
    QCOMPARE(int(plot.legendAlignment()), 0x84);
    const QRectF rect = plot.legendRect();
    // The position is calculated and may carry rounding errors, so it gets a wider tolerance than
    // the size, which is passed through. The message prints the stored rectangle, as the condition
    // alone wouldn't show which number is off.
    QVERIFY2(qAbs(rect.x() - stored.x()) < 1e-6 && qAbs(rect.y() - stored.y()) < 1e-6
                 && qAbs(rect.width() - stored.width()) < 1e-9 && qAbs(rect.height() - stored.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
}

void tst_PlotLegend::reducedFontSize_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("reduction");
    QTest::addColumn<int>("size");
    QTest::newRow("9 - 2") << 9 << 2 << 7;
    // 9 - 20 is below zero, and Qt accepts only point sizes above 0, so a result of 0 or less
    // becomes 2.
    QTest::newRow("to nothing gives 2") << 9 << 20 << 2;
    QTest::newRow("exactly 0 gives 2") << 9 << 9 << 2;
}

void tst_PlotLegend::reducedFontSize()
{
    QFETCH(int, points);
    QFETCH(int, reduction);
    QFETCH(int, size);
    Plot plot;
    // Starts from the plot's own font but sets the size, so the result doesn't depend on the
    // default size.
    QFont font = plot.legendFont();
    font.setPointSize(points);
    plot.setFont(Plot::Legend, font);
    plot.reduceLegendFontSize(reduction);
    QCOMPARE(plot.legendFont().pointSize(), size);
}

void tst_PlotLegend::outsideSides_data()
{
    QTest::addColumn<QString>("side");
    QTest::newRow("Right") << "Right";
    QTest::newRow("Left") << "Left";
    QTest::newRow("Bottom") << "Bottom";
    QTest::newRow("Top") << "Top";
}

void tst_PlotLegend::outsideSides()
{
    QFETCH(QString, side);
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    // The curves come before the legend, so showLegend has to create entries for curves that
    // already exist.
    addCurves(*plot, 3);
    plot->showLegend(true);
    plot->setLegendOutside(side, QStringLiteral("Center"));
    plot->replot();
    QVERIFY(plot->legend()->isVisible());
    QCOMPARE(labels(*plot).size(), 3);
    const QRect legend = legendGeometry(*plot);
    const QRect canvas = plot->qwtPlot()->canvas()->geometry();
    QVERIFY(!legend.isEmpty());
    QVERIFY(!legend.intersects(canvas));
    // right() and bottom() are the last pixels inside a rectangle. The comparisons below would
    // allow one shared pixel line, which the check for overlap above rules out.
    if (side == QLatin1String("Right"))
        QVERIFY(legend.left() >= canvas.right());
    else if (side == QLatin1String("Left"))
        QVERIFY(legend.right() <= canvas.left());
    else if (side == QLatin1String("Bottom"))
        QVERIFY(legend.top() >= canvas.bottom());
    else
        QVERIFY(legend.bottom() <= canvas.top());
    QCOMPARE(plot->legend()->lineWidth(), 0); // no frame outside the canvas
    for (const QwtLegendLabel* label : labels(*plot))
        QVERIFY(label->isVisible());
}

void tst_PlotLegend::entriesFollowTheOrderOfFirstAddition()
{
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    plot->showLegend(true);
    plot->setLegendOutside(QStringLiteral("Right"), QString());
    // Names the plot's own map would sort differently.
    for (const char* name : {"zeta", "alpha", "mu"})
        plot->addLine(QString::fromLatin1(name), floats({0, 1}), floats({0, 1}), lineProperties());
    plot->replot();
    // A deleted curve loses its place in the legend. When "alpha" comes back it goes to the end,
    // after "mu", and not to its old second place.
    plot->deleteLine(QStringLiteral("alpha"));
    plot->addLine(QStringLiteral("alpha"), floats({0, 1}), floats({0, 1}), lineProperties());
    plot->replot();
    QList<QwtLegendLabel*> entries = labels(*plot);
    // The order of the child widgets needn't be the order on screen, so the entries are sorted by
    // row and then from left to right before their texts are read.
    std::sort(entries.begin(), entries.end(), [](QwtLegendLabel* a, QwtLegendLabel* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList texts;
    for (const QwtLegendLabel* entry : entries)
        texts << entry->text().text();
    QCOMPARE(texts, (QStringList{QStringLiteral("zeta"), QStringLiteral("mu"), QStringLiteral("alpha")}));
}

void tst_PlotLegend::besideTheCanvasTakesTheFewestColumnsThatFit()
{
    auto plot = zel::test::shownPlot(QSize(600, 300));
    QVERIFY(plot);
    plot->showLegend(true);
    plot->setLegendOutside(QStringLiteral("Right"), QString());
    addCurves(*plot, 5);
    plot->replot();
    QCOMPARE(distinctColumns(*plot), 1);

    // There are 85 entries now. Even four columns need 22 rows, more than a chart 300 pixels high
    // can show.
    addCurves(*plot, 80, QStringLiteral("more "));
    plot->replot();
    QCOMPARE(distinctColumns(*plot), 4); // at most four, even when they do not fit
    auto* layout = dynamic_cast<LegendLayout*>(plot->legend()->contentsWidget()->layout());
    QVERIFY(layout);
    // The layout's own count has to match the columns counted from the label positions.
    QCOMPARE(layout->columns(), 4u);

    plot->setLegendOutside(QStringLiteral("Bottom"), QString());
    plot->replot();
    QVERIFY(distinctColumns(*plot) > 1); // as many as the width allows
    const QRect legend = legendGeometry(*plot);
    // However many columns are chosen below the canvas, the last one must not reach past the
    // legend's right edge.
    for (const QwtLegendLabel* label : labels(*plot))
        QVERIFY(label->x() + label->width() <= legend.width());
}

void tst_PlotLegend::insideSitsInItsRectangleAndShrinksItsFont()
{
    auto plot = zel::test::shownPlot(QSize(600, 400));
    QVERIFY(plot);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    plot->setFont(Plot::Legend, font);
    plot->showLegend(true);
    addCurves(*plot, 12);
    // Twelve entries at 12 points are too many for a quarter of the canvas height, which forces
    // the font to shrink. The words place the legend at the margin, so the 0, 0 in the rectangle
    // has no effect.
    plot->setLegendInside(QStringLiteral("Left"), QStringLiteral("Top"), QRectF(0, 0, 0.5, 0.25));
    plot->replot();

    const QWidget* canvas = plot->qwtPlot()->canvas();
    // Inside, the legend is a child of the canvas, so its geometry is in canvas coordinates and
    // can be compared directly.
    QCOMPARE(plot->legend()->parentWidget(), canvas);
    // The fractions are cut down to whole pixels and not rounded: half of a width of 501 is 250.
    const QRect expected(int(canvas->width() * 0.015f), int(canvas->height() * 0.015f), int(canvas->width() * 0.5),
                         int(canvas->height() * 0.25));
    QCOMPARE(plot->legend()->geometry(), expected);
    // The frame is drawn only inside the canvas; outside it the width is 0.
    QCOMPARE(plot->legend()->lineWidth(), 2);
    const QList<QwtLegendLabel*> entries = labels(*plot);
    QCOMPARE(entries.size(), 12);
    const qreal shrunk = entries.first()->font().pointSizeF();
    QVERIFY2(shrunk < 12.0, qPrintable(QString::number(shrunk)));
    QCOMPARE(plot->legendFont().pointSize(), 12); // the stored font stays
    // The lowest edge of the entries must lie within the contents widget, or the font wasn't made
    // small enough.
    int bottom = 0;
    for (const QwtLegendLabel* label : entries)
        bottom = qMax(bottom, label->geometry().bottom());
    QVERIFY(bottom <= plot->legend()->contentsWidget()->height());

    // A roomy rectangle: the fitting starts again from the stored font.
    plot->setLegendInside(QStringLiteral("Left"), QStringLiteral("Top"), QRectF(0, 0, 0.9, 0.9));
    plot->replot();
    // The fitting must not start from the size it reached last time, or the font could only ever
    // get smaller.
    QCOMPARE(labels(*plot).first()->font().pointSizeF(), 12.0);

    // Back outside, in the plot's layout again.
    plot->setLegendOutside(QStringLiteral("Right"), QString());
    plot->replot();
    // The QwtPlot must know the legend as its own again, since its layout keeps room only for that
    // one.
    QCOMPARE(plot->qwtPlot()->legend(), plot->legend());
    QVERIFY(!legendGeometry(*plot).intersects(canvas->geometry()));
}

void tst_PlotLegend::hiddenLegendTakesNoRoom()
{
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    addCurves(*plot, 3);
    plot->replot();
    // The canvas width without a legend, which has to come back exactly once the legend is hidden.
    const int fullWidth = plot->qwtPlot()->canvas()->width();
    QVERIFY(!plot->legend()); // none until first shown

    plot->showLegend(true);
    plot->setLegendOutside(QStringLiteral("Right"), QString());
    plot->replot();
    QVERIFY(plot->qwtPlot()->canvas()->width() < fullWidth);

    plot->showLegend(false);
    plot->replot();
    QCOMPARE(plot->qwtPlot()->canvas()->width(), fullWidth);
    // Hiding keeps the legend object, so legend() isn't null from here on and the entries are
    // there when it is shown again.
    QVERIFY(!plot->legend()->isVisible());
    QCOMPARE(plot->legend()->lineWidth(), 0);

    plot->showLegend(true);
    plot->replot();
    QVERIFY(plot->legend()->isVisible());
    QCOMPARE(labels(*plot).size(), 3);
}

void tst_PlotLegend::emptyCurveKeepsItsEntry()
{
    auto plot = zel::test::shownPlot();
    QVERIFY(plot);
    plot->showLegend(true);
    // These values all count as missing, so this curve has no points, just like the one added with
    // empty lists. Both still need an entry.
    plot->addLine(QStringLiteral("all missing"), floats({0, 1}), floats({FLT_MAX, FLT_MAX}), lineProperties());
    plot->addLine(QStringLiteral("empty"), {}, {}, lineProperties());
    plot->replot();
    QStringList texts;
    for (const QwtLegendLabel* label : labels(*plot))
        texts << label->text().text();
    // Only the presence of the entries matters here, so sorting makes the comparison independent
    // of their order.
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("all missing"), QStringLiteral("empty")}));
}

// The legend and its labels are created before the window is shown. They must not keep a hidden
// state of their own, or they would stay away when the chart appears.
void tst_PlotLegend::legendBuiltWhileHiddenShowsWithTheChart()
{
    Plot plot;
    plot.resize(600, 400);
    plot.showLegend(true);
    plot.setLegendOutside(QStringLiteral("Right"), QStringLiteral("Center"));
    addCurves(plot, 3);
    plot.replot();
    plot.show();
    QVERIFY(zel::test::waitForWindowExposed(&plot));
    // Events may still have to run before the legend is shown, so these checks wait, while the
    // ones on the labels come after and can be immediate.
    QTRY_VERIFY(plot.legend()->isVisible());
    QTRY_VERIFY(plot.legend()->contentsWidget()->isVisible());
    QCOMPARE(labels(plot).size(), 3);
    for (const QwtLegendLabel* label : labels(plot))
        QVERIFY(label->isVisible() && !label->geometry().isEmpty());
}

void tst_PlotLegend::legendBuiltWhileUpdatesAreHeldOffIsPainted_data()
{
    QTest::addColumn<bool>("inHiddenTab");
    // The tab widget holds updates off while it brings a tab forward, and the
    // chart refreshes its legend then.
    QTest::newRow("built in a tab brought forward later") << true;
    QTest::newRow("built while the window holds updates off") << false;
}

void tst_PlotLegend::legendBuiltWhileUpdatesAreHeldOffIsPainted()
{
    QFETCH(bool, inHiddenTab);
    QTabWidget tabs;
    tabs.resize(700, 500);
    // The first tab added becomes the current one, so the page with the chart starts hidden unless
    // it is chosen below.
    tabs.addTab(new QWidget, QStringLiteral("front"));
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    tabs.addTab(page, QStringLiteral("chart"));
    if (!inHiddenTab)
        tabs.setCurrentWidget(page);
    tabs.show();
    QVERIFY(zel::test::waitForWindowExposed(&tabs));

    if (!inHiddenTab)
        tabs.setUpdatesEnabled(false);
    // The page owns the plot, and the tab widget on the stack deletes both at the end.
    auto* plot = new Plot(page, "chart");
    pageLayout->addWidget(plot);
    plot->showLegend(true);
    plot->setLegendOutside(QStringLiteral("Right"), QStringLiteral("Center"));
    addCurves(*plot, 3);
    // A child added to a parent that is already visible stays hidden until show is called. In the
    // hidden tab this only marks it to appear with its page.
    plot->show();
    plot->replot();
    if (inHiddenTab)
        tabs.setCurrentWidget(page);
    else
        tabs.setUpdatesEnabled(true);

    // Drawn as soon as the chart is, without waiting for later refreshes.
    const QImage image = tabs.grab().toImage();
    // The image is in the coordinates of the tab widget, so the legend's rectangle is mapped to
    // them.
    const QRect legendArea(plot->legend()->mapTo(&tabs, QPoint(0, 0)), plot->legend()->size());
    QVERIFY(!legendArea.isEmpty());
    // Red, blue and green are the automatic colours of the first three curves. Finding each of
    // them inside the legend's area proves that the entries were painted and not merely laid out.
    for (const QColor& curveColour : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0)})
        QVERIFY2(zel::test::pixelsNear(image, legendArea, curveColour, 30) > 0, qPrintable(curveColour.name()));
    // A label left with its updates off would not repaint itself when its curve changes later.
    for (const QwtLegendLabel* label : labels(*plot))
        QVERIFY(label->updatesEnabled());
}

// A curve's new colour reaches its entry straight from the item, with no
// legend refresh, while the window holds updates off.
void tst_PlotLegend::entryChangedWhileUpdatesAreHeldOffIsPaintedAgain()
{
    QWidget window;
    window.resize(600, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* plot = new Plot(&window, "chart");
    layout->addWidget(plot);
    plot->showLegend(true);
    plot->setLegendOutside(QStringLiteral("Right"), QStringLiteral("Center"));
    addCurves(*plot, 2);
    plot->replot();
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));

    // From here on a label that asks to be repainted gets no paint event until updates are allowed
    // again.
    window.setUpdatesEnabled(false);
    Plot::ChartLineProperties magenta = lineProperties();
    magenta.automaticColour = false;
    magenta.lineColour = QStringLiteral("255,0,255");
    // The name exists already, so this changes the second entry, which was blue, and adds no third
    // one.
    plot->addLine(QStringLiteral("curve 1"), floats({0, 1}), floats({1, 2}), magenta);
    window.setUpdatesEnabled(true);

    // The size is tested first, so at(1) is reached only when there are two entries. The wait
    // allows for updates being switched on again through later events.
    QTRY_VERIFY(labels(*plot).size() == 2 && labels(*plot).at(1)->updatesEnabled());
    const QImage image = window.grab().toImage();
    const QRect legendArea(plot->legend()->mapTo(&window, QPoint(0, 0)), plot->legend()->size());
    // Neither curve was magenta before, so this colour can only come from the changed entry.
    QVERIFY(zel::test::pixelsNear(image, legendArea, QColor(255, 0, 255), 30) > 0);
}

// Gives a bare widget a LegendLayout with seven entries, to check the height it predicts for a
// number of columns and then the places it really gives to the items.
void tst_PlotLegend::heightForColumns()
{
    QWidget contents;
    auto* layout = new LegendLayout(&contents);
    layout->setSpacing(3);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QwtLegendLabel(&contents);
        label->setText(QwtText(QStringLiteral("entry %1").arg(i)));
        layout->addWidget(label);
    }
    // The entries differ only in one digit, so the height of the first one stands for each row.
    const int rowHeight = layout->itemAt(0)->sizeHint().height();
    // Zero columns gives height 0 and no division by zero.
    QCOMPARE(LegendLayout::heightForColumns(*layout, 0), 0);
    // Seven entries in three columns need three rows, with two gaps of 3 pixels between them.
    // Seven columns need one row and no gap.
    QCOMPARE(LegendLayout::heightForColumns(*layout, 3), 3 * rowHeight + 2 * 3);
    QCOMPARE(LegendLayout::heightForColumns(*layout, 7), rowHeight);

    // The number of columns has to be known before setGeometry, which places the items.
    layout->setColumns(3);
    layout->setGeometry(QRect(0, 0, 600, 200));
    // Row by row, left to right: the fourth item starts the second row.
    QCOMPARE(layout->itemAt(3)->geometry().x(), layout->itemAt(0)->geometry().x());
    // The second row starts one row height and one gap further down, so spare height in the
    // rectangle isn't spread over the rows.
    QCOMPARE(layout->itemAt(3)->geometry().y(), layout->itemAt(0)->geometry().y() + rowHeight + 3);
    QVERIFY(layout->itemAt(1)->geometry().x() > layout->itemAt(0)->geometry().x());
}

ZEL_TEST_MAIN(tst_PlotLegend)
#include "tst_PlotLegend.moc"
