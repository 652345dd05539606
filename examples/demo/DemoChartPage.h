#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

class EngineInterface;
class Plot;
class QComboBox;
class QMainWindow;
class DemoWorkspaces;

// The demo's "Chart" page: one CHART object of the engine's tree plotted
// from its data file (shipped with the demo in charts/) with the object's
// title, axis titles, line or histogram type, log scale, legend position and
// line colours. It re-plots when the engine's update changes the object.
class DemoChartPage : public QWidget
{
    Q_OBJECT

public:
    explicit DemoChartPage(EngineInterface* engine, QWidget* parent = nullptr);
    ~DemoChartPage() override;

    // Adds the page as a workspace tab and File > Export Chart... to the window's File menu.
    static DemoChartPage* addTo(QMainWindow* window, EngineInterface* engine, DemoWorkspaces* workspaces);

    // The values the chart reads, in the order the chart object's rows offer them.
    static QStringList chartTypes();      // a line chart, or a histogram
    static QStringList logScaleValues();  // a logarithmic y axis, or a linear one
    static QStringList legendPositions(); // beside the canvas, inside it, or no legend
    // "Line Colours": "Automatic" (no colours: each curve takes the next of the
    // plot's cycle) or one "r,g,b" per curve, each from 0 to 255, separated by
    // ";"; blanks around the separators are allowed. False for any other text.
    static bool readLineColours(const QString& text, QStringList* colours);
    static QString lineColoursError(const QString& text); // empty when readLineColours takes the text

    Plot* plot() const { return m_plot; }
    QString chartPath() const; // the CHART object shown
    // Draws the chart into a PNG file the size the chart has on its page,
    // shown or not. An old file of the name is replaced only once the whole
    // picture is written; false, with the reason in *reason, when it cannot be.
    bool exportChart(const QString& fileName, QString* reason = nullptr);

public slots:
    void refresh(); // re-reads the CHART objects; re-plots the shown one if it changed
    void exportChartAs(); // asks for the file

private:
    void showChart(const QString& path);
    void layOutAsShown();

    EngineInterface* m_engine;
    QComboBox* m_charts;
    Plot* m_plot = nullptr; // a child, replaced with every re-plot
    QString m_plottedState; // the parameters the shown chart was drawn from
};
