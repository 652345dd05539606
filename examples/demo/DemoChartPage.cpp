/*
 * Turns the parameters of a chosen object and a comma-separated data file into a freshly built
 * Plot, and writes that Plot as a PNG. An engine notification and a new choice in the combo box
 * both end in showChart, which compares the object's parameters with those last drawn and stops
 * when nothing changed. The combo box keeps the object paths as item data, so refresh must fill it
 * before chartPath has an answer. Exporting lays the page out first, then paints the same Plot
 * into an image of its size.
 */
#include "DemoChartPage.h"

#include "DemoWorkspaces.h"

#include <zel/EngineInterface.h>
#include <zel/FileSaver.h>
#include <zel/Plot.h>
#include <zel/QUserMsg.h>
#include <zel/ReadableFile.h>
#include <zel/TypedNameFileDialog.h>
#include <zel/ZELStream.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

const QString c_chartType = QStringLiteral("CHART");
// The parameters showChart fetches, both to draw with and to tell whether anything changed. A
// parameter used there but not listed here would read as an empty string, and a change to it would
// not cause a new plot.
const QStringList c_chartParameters{
    QStringLiteral("Chart Title"), QStringLiteral("Chart Type"),      QStringLiteral("Data File"),
    QStringLiteral("X Label"),     QStringLiteral("Y Label"),         QStringLiteral("Log Scale"),
    QStringLiteral("Legend Position"), QStringLiteral("Line Colours"),
};

// The words of the parameters the chart reads; any other word gives a line
// chart, a linear axis or a legend below the canvas. The chart object's rows
// offer only these (DemoRowTable.cpp).
const QString c_line = QStringLiteral("Line");
const QString c_histogram = QStringLiteral("Histogram");
const QString c_on = QStringLiteral("On");
const QString c_off = QStringLiteral("Off");
const QString c_legendInside = QStringLiteral("Inside");
const QString c_noLegend = QStringLiteral("None");
const QString c_automatic = QStringLiteral("Automatic");

// A data file: a header of column names, then rows of numbers separated by
// commas; the first column is x (or the bin edges), an empty cell is missing.
struct ChartColumns {
    QStringList names;
    // values[i] is the column named names[i]. Every column gets one entry per data row, so they
    // stay equally long and a row index fits all of them.
    std::vector<std::vector<float>> values;
};

// False when the file gives no columns; problem then says why it could not
// be read, or is empty for a file read without data.
bool readColumns(const QString& fileName, ChartColumns* columns, QString* problem)
{
    *problem = zel::whyNotReadable(fileName);
    if (!problem->isEmpty())
        return false;
    zel::ZELStream file(QFile::encodeName(fileName).toStdString(), std::ios::in | std::ios::binary);
    const QByteArray bytes = QByteArray::fromStdString(file.getFileAsString());
    QTextStream in(bytes, QIODevice::ReadOnly);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        if (columns->names.isEmpty()) {
            for (const QString& cell : cells)
                columns->names << cell.trimmed();
            columns->values.resize(cells.size());
            continue;
        }
        // The header decides the width: under the header "x,a,b" the row "1,,3" stores 1, missing,
        // 3, the row "1,2" stores 1, 2, missing, and a fourth cell would be ignored. Text that is
        // not a number counts as missing too.
        for (int i = 0; i < columns->names.size(); ++i) {
            bool ok = false;
            const float value = i < cells.size() ? cells[i].trimmed().toFloat(&ok) : 0.0f;
            columns->values[i].push_back(ok ? value : FLT_MAX); // the chart's missing value
        }
    }
    return columns->names.size() >= 2;
}

// Writes the first count values as text separated by blanks, the form in which the bins are handed
// to the plot; {0, 0.5, 1} with count 2 gives "0 0.5". A count beyond the end stops at the last
// value.
QString joined(const std::vector<float>& values, std::size_t count)
{
    QStringList parts;
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        parts << QString::number(double(values[i]));
    return parts.join(QLatin1Char(' '));
}

// Counts the values before the first missing one, not all present ones: 0, 10, missing, 30 gives
// 2.
std::size_t presentCount(const std::vector<float>& values)
{
    std::size_t count = 0;
    while (count < values.size() && values[count] != FLT_MAX)
        ++count;
    return count;
}

} // namespace

QStringList DemoChartPage::chartTypes()
{
    return {c_line, c_histogram};
}

QStringList DemoChartPage::logScaleValues()
{
    return {c_on, c_off};
}

QStringList DemoChartPage::legendPositions()
{
    // The four sides are the plot's own words for a legend beside the canvas.
    return {QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Bottom"),
            c_legendInside, c_noLegend};
}

bool DemoChartPage::readLineColours(const QString& text, QStringList* colours)
{
    static const QRegularExpression rgb(QStringLiteral("^\\s*([0-9]{1,3})\\s*,\\s*([0-9]{1,3})\\s*,\\s*([0-9]{1,3})\\s*$"));
    // Collected apart so that a text refused halfway leaves the caller's list as it was. For
    // "Automatic" it stays empty, and that empty list is what the caller gets.
    QStringList read;
    if (text.trimmed() != c_automatic) {
        // Empty parts are kept by the split and fail the pattern, so an empty text or a semicolon
        // after the last colour is refused. "255,0,0; 0,128,255" gives the two entries "255,0,0"
        // and "0,128,255", without the blanks.
        for (const QString& part : text.split(QLatin1Char(';'))) {
            const QRegularExpressionMatch match = rgb.match(part);
            if (!match.hasMatch())
                return false;
            QStringList levels;
            for (int i = 1; i <= 3; ++i) {
                if (match.captured(i).toInt() > 255)
                    return false;
                levels << match.captured(i);
            }
            read << levels.join(QLatin1Char(','));
        }
    }
    if (colours)
        *colours = read;
    return true;
}

QString DemoChartPage::lineColoursError(const QString& text)
{
    if (readLineColours(text, nullptr))
        return QString();
    return zel::QUserMsg("\"Line Colours\" takes \"Automatic\" or one \"r,g,b\" per curve, each from 0 to 255, "
                         "separated by semicolons, not \"%1\".")
        .arg(text.toStdString());
}

DemoChartPage::DemoChartPage(EngineInterface* engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_charts(new QComboBox(this))
{
    setObjectName(QStringLiteral("chartPage"));
    setMinimumSize(240, 180); // a chart's own minimum would widen the whole edit area
    m_charts->setObjectName(QStringLiteral("chartObjects"));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(zel::QUserMsg("Chart:"), this));
    choice->addWidget(m_charts, 1);
    layout->addLayout(choice);
    connect(m_charts, &QComboBox::currentTextChanged, this, [this] {
        // Without this a chart whose parameters equal those of the previous one would be taken as
        // unchanged and not plotted.
        m_plottedState.clear();
        showChart(chartPath());
    });
    connect(m_engine, &EngineInterface::notify, this, &DemoChartPage::refresh);
    refresh();
}

DemoChartPage::~DemoChartPage() = default;

DemoChartPage* DemoChartPage::addTo(QMainWindow* window, EngineInterface* engine, DemoWorkspaces* workspaces)
{
    auto* page = new DemoChartPage(engine);
    workspaces->addPage(zel::QUserMsg("Chart"), page);
    for (QAction* menuAction : window->menuBar()->actions()) {
        QMenu* menu = menuAction->menu();
        if (!menu || menuAction->text() != QString(zel::QUserMsg("&File")))
            continue;
        auto* exportAction = new QAction(zel::QUserMsg("E&xport Chart..."), menu);
        exportAction->setObjectName(QStringLiteral("exportChartAction"));
        connect(exportAction, &QAction::triggered, page, &DemoChartPage::exportChartAs);
        const QList<QAction*> actions = menu->actions();
        const auto separator = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); });
        // Goes in front of the menu's first separator; a null position makes Qt append the action
        // at the end.
        menu->insertAction(separator == actions.end() ? nullptr : *separator, exportAction);
    }
    return page;
}

QString DemoChartPage::chartPath() const
{
    // The item's data holds the full path, its text just the part after the last colon. An empty
    // box gives an empty path, which showChart takes as no chart.
    return m_charts->currentData().toString();
}

void DemoChartPage::refresh()
{
    const QString shown = chartPath();
    const std::vector<QString> paths = m_engine->getObjectPathsByType(c_chartType);
    QStringList listed;
    for (int i = 0; i < m_charts->count(); ++i)
        listed << m_charts->itemData(i).toString();
    QStringList current;
    for (const QString& path : paths)
        current << path;
    if (listed != current) {
        // Rebuilding the list could emit currentTextChanged several times and plot charts on the
        // way; with the signals blocked, the single showChart below does the work.
        const QSignalBlocker blocker(m_charts);
        m_charts->clear();
        for (const QString& path : paths)
            m_charts->addItem(path.section(QLatin1Char(':'), -1), path);
        const int index = m_charts->findData(shown);
        // Falls back to the first chart when the one shown is gone. With no charts left the index
        // stays -1 and the path is empty.
        m_charts->setCurrentIndex(index >= 0 ? index : 0);
    }
    showChart(chartPath());
}

void DemoChartPage::showChart(const QString& path)
{
    QMap<QString, QString> values;
    QString state;
    if (!path.isEmpty() && m_engine->doesObjectExist(path)) {
        for (const QString& parameter : c_chartParameters) {
            values[parameter] = m_engine->getObjectParamValueByPath(path, parameter);
            state += parameter + QLatin1Char('=') + values[parameter] + QLatin1Char('\n');
        }
    }
    // The test of m_plot lets the first call through even without a chart, when both states are
    // empty.
    if (m_plot && state == m_plottedState)
        return; // unchanged: the update was about other objects
    // Covers the parameters, not the contents of the data file: the file is read again after a
    // parameter changes or another chart is chosen.
    m_plottedState = state;
    // A new chart each time: a chart's items keep the kind they were created with.
    delete m_plot;
    m_plot = new Plot(this, "demoChart");
    layout()->addWidget(m_plot);
    if (state.isEmpty())
        return;

    ChartColumns columns;
    QString problem;
    const QString dataFile = QDir(QStringLiteral(ZEL_DEMO_DATA_DIR "/charts")).filePath(values[QStringLiteral("Data File")]);
    if (!readColumns(dataFile, &columns, &problem)) {
        m_plot->setTitle(problem.isEmpty()
                             ? QString(zel::QUserMsg("No data in \"%1\"").arg(values[QStringLiteral("Data File")].toStdString()))
                             : problem);
        return;
    }
    const bool histogram = values[QStringLiteral("Chart Type")] == c_histogram;
    // Has to come before addLine, as the items take their kind when they are created.
    m_plot->setChartType(histogram ? Plot::HistogramChart : Plot::LineChart);
    m_plot->setTitle(values[QStringLiteral("Chart Title")]);
    m_plot->setXLabel(values[QStringLiteral("X Label")]);
    m_plot->setYLabel(values[QStringLiteral("Y Label")]);
    m_plot->setYAxisScaling(values[QStringLiteral("Log Scale")] != c_on);

    const QString legend = values[QStringLiteral("Legend Position")];
    m_plot->showLegend(legend != c_noLegend);
    if (legend == c_legendInside)
        m_plot->setLegendInside(QStringLiteral("Right"), QStringLiteral("Top"), QRectF(0, 0, 0.35, 0.2));
    else
        m_plot->setLegendOutside(legend, QStringLiteral("Center"));

    // Colours the chart cannot read leave every curve its automatic one.
    QStringList colours;
    readLineColours(values[QStringLiteral("Line Colours")], &colours);
    // A histogram has one edge more than bins: x values 0, 10, 20, 30 give 4 edges, and each curve
    // then sends its first 3 values as bins, the cell beside the last edge being left out.
    const std::size_t edges = presentCount(columns.values[0]);
    for (int i = 1; i < columns.names.size(); ++i) {
        Plot::ChartLineProperties properties;
        properties.name = columns.names[i];
        // Column 0 is x, so curve i takes colour i - 1. With two colours and three curves the
        // third one gets its automatic colour.
        properties.automaticColour = i - 1 >= colours.size();
        if (!properties.automaticColour)
            properties.lineColour = colours[i - 1];
        properties.binEdges = joined(columns.values[0], edges);
        properties.binValues = joined(columns.values[i], edges - 1);
        properties.fill = histogram;
        m_plot->addLine(columns.names[i], columns.values[0], columns.values[i], properties);
    }
    if (histogram)
        m_plot->setBinIntervals(joined(columns.values[0], edges), 3);
    m_plot->setAutoScale();
    m_plot->replot();
}

// Behind another tab the page is left out of the window's layout: never
// sized when it was never shown, its old size after the window changed, and
// a chart plotted meanwhile keeps a new widget's small default. The page
// takes the place its tab would give it, and its layout places the chart.
void DemoChartPage::layOutAsShown()
{
    if (!isVisible() && parentWidget())
        setGeometry(parentWidget()->contentsRect());
    // activate does nothing on a layout that counts as up to date, so it is marked stale first.
    layout()->invalidate();
    layout()->activate();
}

bool DemoChartPage::exportChart(const QString& fileName, QString* reason)
{
    if (!m_plot) {
        if (reason)
            *reason = zel::QUserMsg("There is no chart to export.");
        return false;
    }
    // Must run before the image is made, as the image takes its size from the chart.
    layOutAsShown();
    QImage image(m_plot->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        m_plot->print(&painter, image.size(), image.size());
    }
    return zel::FileSaver::saveImage(fileName, image, "PNG", reason);
}

void DemoChartPage::exportChartAs()
{
    const QString fileName = zel::TypedNameFileDialog::askSaveFileName(this, zel::QUserMsg("Export Chart"),
                                                                       QStringLiteral("chart.png"),
                                                                       zel::QUserMsg("PNG images (*.png)"));
    if (fileName.isEmpty())
        return;
    QString reason;
    if (!exportChart(fileName, &reason))
        QMessageBox::warning(this, zel::QUserMsg("Export Chart"),
                             zel::QUserMsg("Could not write the chart to \"%1\": %2.")
                                 .arg(fileName.toStdString())
                                 .arg(reason.toStdString()));
}
