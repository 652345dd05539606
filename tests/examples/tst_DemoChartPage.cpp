#include "TestMain.h"

// The demo's Chart page against the stand-in engine with the demo's model:
// it plots the CHART objects from the demo's data files, re-plots when the
// engine's update changes the shown object, and exports the chart as a PNG.
// The chart object's editor offers the values the chart reads.
#include "DemoChartPage.h"
#include "DemoEngineWindow.h"
#include "DemoWorkspaces.h"
#include "EngineInterfaceFixture.h"
#include "FailingWrite.h"
#include "ModalAnswerer.h"
#include "SpecialPaths.h"

#include <zel/ComboParamWgt.h>
#include <zel/HistogramItem.h>
#include <zel/ParamPanel.h>
#include <zel/Plot.h>
#include <zel/PlotCurveItem.h>
#include <zel/StringParamWgt.h>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_scale_engine.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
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

// What the plot shows for a chart parameter, in the parameter's own words.
QString plotted(const Plot& plot, const QString& parameter)
{
    if (parameter == QLatin1String("Chart Type"))
        return itemCount(plot, QwtPlotItem::Rtti_PlotHistogram) > 0 ? QStringLiteral("Histogram")
                                                                    : QStringLiteral("Line");
    if (parameter == QLatin1String("Log Scale"))
        return dynamic_cast<const QwtLogScaleEngine*>(plot.qwtPlot()->axisScaleEngine(QwtPlot::yLeft))
                   ? QStringLiteral("On")
                   : QStringLiteral("Off");
    if (!plot.legend() || plot.legend()->isHidden())
        return QStringLiteral("None");
    static const QStringList positions{"Left", "Right", "Bottom", "Top", "Inside"};
    return positions.value(plot.legendPosition());
}

// Picks the entry showing `text` in the row's drop-down with the mouse.
bool choose(ComboParamWgt* row, const QString& text)
{
    auto* combo = row->findChild<QComboBox*>();
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0)
        return false;
    combo->showPopup();
    if (!zel::test::waitFor([combo] { return combo->view()->isVisible(); }))
        return false;
    const QPoint centre = combo->view()->visualRect(combo->view()->model()->index(index, 0)).center();
    QTest::mouseMove(combo->view()->viewport(), centre);
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, centre);
    return zel::test::waitFor([combo] { return !combo->view()->isVisible(); });
}

// The pixels of each colour in the image.
QList<int> pixelsOf(const QImage& image, const QList<QColor>& colours)
{
    QList<int> counts;
    for (const QColor& colour : colours) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        counts << count;
    }
    return counts;
}

// The stand-in engine with the demo's model, sent the demo's objects, and a
// link to it whose updates reach the pages, as in the demo's window.
struct DemoModelEngine : TracedEngine
{
    DemoModelEngine()
        : TracedEngine(demoFile("demo.model"), QByteArray())
        , api(process.port())
    {
        QObject::connect(api.engine, &RemoteEngineInterface::updateObjectLists, api.engine, &EngineInterface::notify);
        if (started)
            api.engine->sendKSL(QString::fromUtf8(demoFile("demo.ksl")));
    }
    EngineInterfaceFixture api;
};

} // namespace

class tst_DemoChartPage : public QObject
{
    Q_OBJECT

private slots:
    void plotsTheChartObjectsAndFollowsTheEngine();
    void exportsAtThePageSizeWhetherOrNotThePageWasShown();
    void failedExportKeepsTheOldPicture_data();
    void failedExportKeepsTheOldPicture();
    void choiceRowsOfferWhatTheChartReads_data();
    void choiceRowsOfferWhatTheChartReads();
    void lineColoursTakeAutomaticOrRgbTriples_data();
    void lineColoursTakeAutomaticOrRgbTriples();
    void lineColoursRowRefusesWhatTheChartCannotRead_data();
    void lineColoursRowRefusesWhatTheChartCannotRead();
    void lineColoursRowJudgesOnlyWhereTheEditEnds();
    void lineColoursRowLeftByADroppingClick_data();
    void lineColoursRowLeftByADroppingClick();
    void dataFileThatIsNoFile_data();
    void dataFileThatIsNoFile();
    void exportToAPipeOrSocketIsToldInOneSentence_data();
    void exportToAPipeOrSocketIsToldInOneSentence();
};

void tst_DemoChartPage::plotsTheChartObjectsAndFollowsTheEngine()
{
    DemoModelEngine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture& api = engine.api;
    QTRY_VERIFY(api.engine->doesObjectExist(QStringLiteral("/CHART:Pressure Distribution")));

    DemoChartPage page(api.engine);
    page.resize(700, 500);
    page.show();
    QVERIFY(zel::test::waitForWindowExposed(&page));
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

// In the demo's window the Chart page waits behind the Objects tab. Exported
// from there, the chart is laid out at the size the page gets in its tab and
// draws its curves, as it does once the page has been shown; after the
// window is resized, the hidden page follows.
void tst_DemoChartPage::exportsAtThePageSizeWhetherOrNotThePageWasShown()
{
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    f.window.resize(1000, 700);
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    auto* page = f.window.findChild<DemoChartPage*>();
    QVERIFY(page);
    QTRY_COMPARE(page->chartPath(), QStringLiteral("/CHART:Convergence"));
    QTRY_COMPARE(itemCount(*page->plot(), QwtPlotItem::Rtti_PlotCurve), 3);
    QVERIFY(!page->isVisible());
    // The three curves in the plot's first automatic colours.
    const QList<QColor> curves{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0)};

    QTemporaryDir dir;
    const QString hiddenFile = dir.filePath(QStringLiteral("hidden.png"));
    QVERIFY(page->exportChart(hiddenFile));
    const QImage hidden(hiddenFile);
    QVERIFY(!page->isVisible());

    QVERIFY(f.window.workspaces()->showPage(QStringLiteral("Chart")));
    QTRY_VERIFY(page->isVisible());
    const QString shownFile = dir.filePath(QStringLiteral("shown.png"));
    QVERIFY(page->exportChart(shownFile));
    const QImage shown(shownFile);
    QCOMPARE(shown.size(), page->plot()->size());
    QCOMPARE(hidden.size(), shown.size());
    for (int count : pixelsOf(shown, curves))
        QVERIFY2(count > 100, qPrintable(QString::number(count)));
    for (int count : pixelsOf(hidden, curves))
        QVERIFY2(count > 100, qPrintable(QString::number(count)));

    // Hidden again, the chart is plotted anew after an edit: a new chart
    // widget that the page's layout has not placed yet.
    QVERIFY(f.window.workspaces()->showPage(QStringLiteral("Objects")));
    QTRY_VERIFY(!page->isVisible());
    f.engine->sendKSL(QStringLiteral("CHART:Convergence\n  Chart Title = Edited behind the tab\nEND\n"));
    QTRY_COMPARE(page->plot()->qwtPlot()->title().text(), QStringLiteral("Edited behind the tab"));
    const QString replottedFile = dir.filePath(QStringLiteral("replotted.png"));
    QVERIFY(page->exportChart(replottedFile));
    const QImage replotted(replottedFile);
    QCOMPARE(replotted.size(), shown.size());
    for (int count : pixelsOf(replotted, curves))
        QVERIFY2(count > 100, qPrintable(QString::number(count)));

    // In a smaller window, the export follows the size the page now gets.
    f.window.resize(800, 600);
    QTRY_COMPARE(f.window.size(), QSize(800, 600));
    const QString smallerFile = dir.filePath(QStringLiteral("smaller.png"));
    QVERIFY(page->exportChart(smallerFile));
    const QImage smaller(smallerFile);
    QVERIFY(f.window.workspaces()->showPage(QStringLiteral("Chart")));
    QTRY_VERIFY(page->isVisible());
    QCOMPARE(smaller.size(), page->plot()->size());
    QVERIFY(smaller.width() < shown.width());
    for (int count : pixelsOf(smaller, curves))
        QVERIFY2(count > 100, qPrintable(QString::number(count)));
}

// An export that cannot be written leaves the picture it was to replace as
// it was, and no cut picture beside it; the reason is the system's.
void tst_DemoChartPage::failedExportKeepsTheOldPicture_data()
{
    FailingWrite::addRows(2048);
}

void tst_DemoChartPage::failedExportKeepsTheOldPicture()
{
    const FailingWrite::Case failing;
    ZEL_RUN_IN_CHILD();
    TracedEngine engine(demoFile("demo.model"), QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    api.engine->sendKSL(QString::fromUtf8(demoFile("demo.ksl")));
    QTRY_VERIFY(api.engine->doesObjectExist(QStringLiteral("/CHART:Convergence")));
    DemoChartPage page(api.engine);
    page.resize(700, 500);
    QTRY_COMPARE(page.chartPath(), QStringLiteral("/CHART:Convergence"));

    QVERIFY(failing.prepare());
    const QString whole = QDir(failing.folderPath()).filePath(QStringLiteral("whole.png"));
    QVERIFY(page.exportChart(whole));
    QVERIFY(QFileInfo(whole).size() > 2 * failing.sizeLimit); // the limit cuts the picture
    QVERIFY(QFile::remove(whole));
    QVERIFY(failing.limit());

    QString failure;
    QVERIFY(!page.exportChart(failing.fileName(), &failure));
    QCOMPARE(failing.leftOver(), QString());
    QCOMPARE(failure, failing.reason);
}

void tst_DemoChartPage::choiceRowsOfferWhatTheChartReads_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("chart type") << "Chart Type" << QStringList{"Line", "Histogram"};
    QTest::newRow("log scale") << "Log Scale" << QStringList{"On", "Off"};
    QTest::newRow("legend position") << "Legend Position"
                                     << QStringList{"Right", "Left", "Top", "Bottom", "Inside", "None"};
}

// The chart object's editor offers these parameters as drop-downs of the
// values the chart reads, and nothing else: each one chosen and applied
// shows on the Chart page's plot.
void tst_DemoChartPage::choiceRowsOfferWhatTheChartReads()
{
    QFETCH(QString, parameter);
    QFETCH(QStringList, values);
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString chart = QStringLiteral("/CHART:Convergence");
    QVERIFY(f.openEditor(chart));
    auto* page = f.window.findChild<DemoChartPage*>();
    QVERIFY(page);
    QTRY_COMPARE(page->chartPath(), chart);

    auto* row = f.window.objectParams()->panel()->findChild<ComboParamWgt*>(parameter);
    QVERIFY2(row, "not a choice row");
    QCOMPARE(row->getValueList(), values);
    auto* combo = row->findChild<QComboBox*>();
    QVERIFY(combo && !combo->isEditable());
    QCOMPARE(combo->currentText(), f.engine->getObjectParamValueByPath(chart, parameter));

    for (const QString& value : values) {
        row = f.window.objectParams()->panel()->findChild<ComboParamWgt*>(parameter);
        QVERIFY(choose(row, value));
        QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(f.engine->getObjectParamValueByPath(chart, parameter), value);
        QTRY_COMPARE(plotted(*page->plot(), parameter), value);
    }
}

void tst_DemoChartPage::lineColoursTakeAutomaticOrRgbTriples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("automatic") << "Automatic" << true << QStringList();
    QTest::newRow("automatic with blanks around") << " Automatic " << true << QStringList();
    QTest::newRow("one colour") << "255,0,0" << true << QStringList{"255,0,0"};
    QTest::newRow("two colours") << "0,0,255;10,20,30" << true << QStringList{"0,0,255", "10,20,30"};
    QTest::newRow("blanks around the separators") << " 0 , 90 ,200 ; 200, 60,0 " << true
                                                  << QStringList{"0,90,200", "200,60,0"};
    QTest::newRow("lowest and highest") << "0,0,0; 255,255,255" << true << QStringList{"0,0,0", "255,255,255"};
    QTest::newRow("a word and a level above 255") << "abc; 300,0,0" << false << QStringList();
    QTest::newRow("a level above 255") << "300,0,0" << false << QStringList();
    QTest::newRow("two levels") << "1,2" << false << QStringList();
    QTest::newRow("four levels") << "1,2,3,4" << false << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
    QTest::newRow("blanks only") << "  " << false << QStringList();
    QTest::newRow("empty colours after the last") << "1,2,3;;" << false << QStringList();
    QTest::newRow("trailing semicolon") << "1,2,3;" << false << QStringList();
    QTest::newRow("negative level") << "-1,0,0" << false << QStringList();
    QTest::newRow("decimal level") << "1.5,0,0" << false << QStringList();
    QTest::newRow("blank inside a number") << "2 55,0,0" << false << QStringList();
    QTest::newRow("lower case automatic") << "automatic" << false << QStringList();
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661,2,3") << false << QStringList();
}

// "Automatic" or one "r,g,b" per curve, each 0-255, separated by semicolons:
// any other text is refused, with a reason that names it.
void tst_DemoChartPage::lineColoursTakeAutomaticOrRgbTriples()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(QStringList, colours);
    QStringList read{QStringLiteral("untouched")};
    QCOMPARE(DemoChartPage::readLineColours(text, &read), taken);
    QCOMPARE(read, taken ? colours : QStringList{QStringLiteral("untouched")});
    const QString error = DemoChartPage::lineColoursError(text);
    QCOMPARE(error.isEmpty(), taken);
    if (!taken)
        QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(text)), qPrintable(error));
}

void tst_DemoChartPage::lineColoursRowRefusesWhatTheChartCannotRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("two colours") << "0,0,255; 10,20,30" << true;
    QTest::newRow("automatic") << "Automatic" << true;
    QTest::newRow("a word and a level above 255") << "abc; 300,0,0" << false;
    QTest::newRow("two levels") << "1,2" << false;
}

// Typed into the chart object's row and confirmed with Return: a text the
// chart can read is applied; any other is refused with a message, the row
// shows the engine's value again and Apply changes nothing.
void tst_DemoChartPage::lineColoursRowRefusesWhatTheChartCannotRead()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    const QString parameter = QStringLiteral("Line Colours");
    QVERIFY(f.openEditor(chart));
    QTRY_VERIFY(f.engine->isIdle());
    const QString before = f.engine->getObjectParamValueByPath(chart, parameter);
    QCOMPARE(before, QStringLiteral("0,90,200; 200,60,0"));

    auto* row = f.window.objectParams()->panel()->findChild<StringParamWgt*>(parameter);
    QVERIFY(row);
    QLineEdit* edit = row->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QString message;
    ModalAnswerer answer(QStringLiteral("refusedValueBox"), [&message](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), taken ? typed : before);
    if (taken)
        QCoreApplication::processEvents(); // a message would come now
    QTRY_COMPARE(answer.answered(), !taken);
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(f.engine->isIdle());
    if (taken) {
        QTRY_COMPARE(f.engine->getObjectParamValueByPath(chart, parameter), typed);
        return;
    }
    QVERIFY2(message.contains(typed), qPrintable(message));
    QCOMPARE(f.engine->getObjectParamValueByPath(chart, parameter), before);
    QCOMPARE(row->getValue(), before);
}

// A text typed into the chart's Line Colours row is judged only where the
// user ends the edit: another window's activation and an engine update leave
// it as typed, without a message, the engine's value behind it; Return then
// refuses it, and the row shows the engine's value.
void tst_DemoChartPage::lineColoursRowJudgesOnlyWhereTheEditEnds()
{
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    const QString parameter = QStringLiteral("Line Colours");
    QVERIFY(f.openEditor(chart));
    QTRY_VERIFY(f.engine->isIdle());
    auto* row = f.window.objectParams()->panel()->findChild<StringParamWgt*>(parameter);
    QVERIFY(row);
    QLineEdit* edit = row->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("red"));

    QString message;
    ModalAnswerer answer(QStringLiteral("refusedValueBox"), [&message](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&other));
    const QString engineValue = QStringLiteral("1,2,3; 4,5,6");
    f.engine->sendKSL(QStringLiteral("CHART:Pressure Distribution\n  Line Colours = %1\nEND\n").arg(engineValue));
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(chart, parameter), engineValue);
    QTRY_VERIFY(f.engine->isIdle());
    f.window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_VERIFY(edit->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(!answer.answered());
    QCOMPARE(edit->text(), QStringLiteral("red"));

    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(answer.answered());
    QVERIFY2(message.contains(QLatin1String("red")), qPrintable(message));
    QCOMPARE(edit->text(), engineValue);
    QCOMPARE(row->getValue(), engineValue);
}

void tst_DemoChartPage::lineColoursRowLeftByADroppingClick_data()
{
    QTest::addColumn<QString>("button"); // of the editor
    QTest::addColumn<QString>("shown"); // in the row afterwards
    QTest::newRow("Reset") << "resetButton" << "0,90,200; 200,60,0";
    QTest::newRow("Defaults") << "defaultsButton" << "Automatic";
}

// A text the chart cannot read typed into the Line Colours row, then a click
// on the editor's Reset or Defaults: the click's press ends the edit, but the
// button drops the text: no message, the click not lost, and nothing sent.
void tst_DemoChartPage::lineColoursRowLeftByADroppingClick()
{
    QFETCH(QString, button);
    QFETCH(QString, shown);
    DemoEngineWindow f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    const QString parameter = QStringLiteral("Line Colours");
    QVERIFY(f.openEditor(chart));
    QTRY_VERIFY(f.engine->isIdle());
    auto* row = f.window.objectParams()->panel()->findChild<StringParamWgt*>(parameter);
    QVERIFY(row);
    QLineEdit* edit = row->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("red"));

    ModalAnswerer answer(QStringLiteral("refusedValueBox"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         1000);
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    auto* pressed = f.window.objectParams()->editor()->findChild<QPushButton*>(button);
    QVERIFY(pressed && pressed->isVisible());
    QSignalSpy clicked(pressed, &QPushButton::clicked);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());
    QCOMPARE(edit->text(), shown);
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.engine->getObjectParamValueByPath(chart, parameter), QStringLiteral("0,90,200; 200,60,0"));
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(QLatin1String("red")), qPrintable(command.at(0).toString()));
}

// A data file that is a folder, pipe, socket or device, or that cannot be
// opened, is refused at once: the chart's title says why.
void tst_DemoChartPage::dataFileThatIsNoFile_data()
{
    SpecialPaths::addRows();
}

void tst_DemoChartPage::dataFileThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    DemoModelEngine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture& api = engine.api;
    QTRY_VERIFY(api.engine->doesObjectExist(QStringLiteral("/CHART:Convergence")));
    DemoChartPage page(api.engine);
    page.show();
    QVERIFY(zel::test::waitForWindowExposed(&page));
    QCOMPARE(page.plot()->qwtPlot()->title().text(), QStringLiteral("Convergence history"));

    // A plain open of a pipe would hold the page, and the child, past its deadline.
    api.engine->sendKSL(QStringLiteral("CHART:Convergence\n  Data File = %1\nEND\n").arg(path));
    QTRY_VERIFY(page.plot()->qwtPlot()->title().text() != QStringLiteral("Convergence history"));
    const QString title = page.plot()->qwtPlot()->title().text();
    QVERIFY2(saysWhy(title, path, words), qPrintable(title));
}

void tst_DemoChartPage::exportToAPipeOrSocketIsToldInOneSentence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    QTest::newRow("named pipe") << "fifo" << "Is a named pipe (FIFO), not a file";
    QTest::newRow("socket") << "socket" << "Is a socket, not a file";
}

// File > Export Chart... onto a pipe or socket: the user confirms the
// overwrite, and is told in one sentence, which names the path once.
void tst_DemoChartPage::exportToAPipeOrSocketIsToldInOneSentence()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    DemoModelEngine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture& api = engine.api;
    QTRY_VERIFY(api.engine->doesObjectExist(QStringLiteral("/CHART:Convergence")));
    DemoChartPage page(api.engine);
    page.show();
    QVERIFY(zel::test::waitForWindowExposed(&page));
    QTRY_COMPARE(page.chartPath(), QStringLiteral("/CHART:Convergence"));

    // The file dialog, its overwrite question, then the warning, each answered once it is the modal one.
    QStringList warnings;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Written into the name field as typing would: selectFile() leaves
            // a field that has the focus as it is, with the suggested name.
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(field);
            {
                const QSignalBlocker silent(field);
                field->setText(path);
            }
            if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
                list->clearSelection();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* replace = box->button(QMessageBox::Yes)) {
                replace->click(); // the dialog's question whether to replace the file
            } else {
                warnings << box->text();
                box->accept();
            }
        }
    });
    answer.start(50);
    page.exportChartAs();
    answer.stop();
    QCOMPARE(warnings, QStringList{QStringLiteral("Could not write the chart to \"%1\": %2.").arg(path, words)});
    QVERIFY(!QFileInfo(path).isFile());
}

ZEL_TEST_MAIN(tst_DemoChartPage)
#include "tst_DemoChartPage.moc"
