#include "TestMain.h"

// The demo's Chart page against the stand-in engine with the demo's model:
// it plots the CHART objects from the demo's data files, re-plots when the
// engine's update changes the shown object, and exports the chart as a PNG.
#include "DemoChartPage.h"
#include "EngineInterfaceFixture.h"

#include <zel/HistogramItem.h>
#include <zel/Plot.h>
#include <zel/PlotCurveItem.h>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_scale_engine.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray demoFile(const char* name)
{
    QFile file(QStringLiteral(ZEL_DEMO_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int itemCount(const Plot& plot, int rtti)
{
    return plot.qwtPlot()->itemList(rtti).size();
}

} // namespace

class tst_DemoChartPage : public QObject
{
    Q_OBJECT

private slots:
    void plotsTheChartObjectsAndFollowsTheEngine();
};

void tst_DemoChartPage::plotsTheChartObjectsAndFollowsTheEngine()
{
    ZEL_RUN_IN_CHILD();
    TracedEngine engine(demoFile("demo.model"), QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    // As the demo's window does: every update of the cache reaches the pages.
    connect(api.engine, &RemoteEngineInterface::updateObjectLists, api.engine, &EngineInterface::notify);
    api.engine->sendKSL(QString::fromUtf8(demoFile("demo.ksl")));
    QTRY_VERIFY(api.engine->doesObjectExist(QStringLiteral("/CHART:Pressure Distribution")));

    DemoChartPage page(api.engine);
    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* charts = page.findChild<QComboBox*>(QStringLiteral("chartObjects"));
    QCOMPARE(charts->count(), 2);
    QCOMPARE(page.chartPath(), QStringLiteral("/CHART:Convergence"));

    Plot* plot = page.plot();
    QCOMPARE(plot->qwtPlot()->title().text(), QStringLiteral("Convergence history"));
    QCOMPARE(plot->qwtPlot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Iteration"));
    QCOMPARE(itemCount(*plot, QwtPlotItem::Rtti_PlotCurve), 3);
    QVERIFY(dynamic_cast<const QwtLogScaleEngine*>(plot->qwtPlot()->axisScaleEngine(QwtPlot::yLeft)));
    QCOMPARE(plot->qwtPlot()->legend(), plot->legend()); // beside the canvas
    // The energy residual was not written for five iterations: two runs.
    auto* energy = dynamic_cast<PlotCurveItem*>(plot->plotItem(QStringLiteral("Energy")));
    QVERIFY(energy);
    QCOMPARE(energy->segments().size(), size_t(4));

    charts->setCurrentIndex(1);
    plot = page.plot();
    QCOMPARE(itemCount(*plot, QwtPlotItem::Rtti_PlotHistogram), 2);
    auto* outlet = dynamic_cast<HistogramItem*>(plot->plotItem(QStringLiteral("Outlet")));
    QVERIFY(outlet);
    QCOMPARE(outlet->data().size(), 12);
    QCOMPARE(outlet->pen().color(), QColor(200, 60, 0));
    QCOMPARE(plot->legendPosition(), 4); // inside the canvas

    // An edit applied to the engine re-plots after the engine's update.
    api.engine->sendKSL(QStringLiteral("CHART:Pressure Distribution\n  Chart Title = Outlet only\n"
                                       "  Legend Position = Bottom\nEND\n"));
    QTRY_COMPARE(page.plot()->qwtPlot()->title().text(), QStringLiteral("Outlet only"));
    QCOMPARE(page.plot()->legendPosition(), 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.png"));
    QVERIFY(page.exportChart(file));
    const QImage image(file);
    QCOMPARE(image.size(), page.plot()->size());
    int inlet = 0; // the inlet's outline colour
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inlet += image.pixelColor(x, y) == QColor(0, 90, 200) ? 1 : 0;
    QVERIFY(inlet > 50);
    QVERIFY(!page.exportChart(dir.filePath(QStringLiteral("missing/chart.png"))));
}

ZEL_TEST_MAIN(tst_DemoChartPage)
#include "tst_DemoChartPage.moc"
