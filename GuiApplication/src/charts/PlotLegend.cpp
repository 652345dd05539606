// The chart legend: outside the canvas in the plot's own layout, inside the
// canvas as a child of the canvas, or hidden. Qwt 6.1 only lays out a legend
// it holds on one of the four sides, so inside and hidden legends leave the
// plot (re-parented first, since the plot deletes a legend it parents) and
// keep receiving the entries through the plot's legendDataChanged signal.
#include <zel/Plot.h>

#include "charts/LegendLayout.h"
#include "charts/PlotLayoutAccess.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <QScrollArea>

#include <cmath>

using zel::charts::LegendLayout;

namespace {

constexpr int kInside = 4;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

LegendLayout* legendLayoutOf(QwtLegend* legend)
{
    return legend ? dynamic_cast<LegendLayout*>(legend->contentsWidget()->layout()) : nullptr;
}

} // namespace

// The entries of the chart's items; entries of detached items are on their way out.
QList<QwtLegendLabel*> Plot::legendLabels() const
{
    QList<QwtLegendLabel*> labels;
    for (const QString& name : m_lineNames)
        if (QwtPlotItem* item = m_plotItems.value(name))
            for (QWidget* entry : m_legend->legendWidgets(m_plot->itemToInfo(item)))
                if (auto* label = qobject_cast<QwtLegendLabel*>(entry))
                    labels.append(label);
    return labels;
}

void Plot::showLegend(bool show)
{
    m_legendShown = show;
    applyLegendVisibility();
}

void Plot::applyLegendVisibility()
{
    if (!m_plot || !m_grid || !m_legend || !m_legend->contentsWidget())
        return;
    QWidget* viewport = m_legend->contentsWidget()->parentWidget();
    if (!viewport)
        return;
    viewport->setVisible(m_legendShown);
    if (auto* scrollArea = qobject_cast<QScrollArea*>(viewport->parentWidget())) {
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void Plot::setLegendOutside(const QString& position, const QString& alignment)
{
    if (position == QLatin1String("Right"))
        m_legendPosition = QwtPlot::RightLegend;
    else if (position == QLatin1String("Top"))
        m_legendPosition = QwtPlot::TopLegend;
    else if (position == QLatin1String("Left"))
        m_legendPosition = QwtPlot::LeftLegend;
    else
        m_legendPosition = QwtPlot::BottomLegend;

    const bool beside = m_legendPosition == QwtPlot::LeftLegend || m_legendPosition == QwtPlot::RightLegend;
    if (alignment == QLatin1String("TopOrLeft"))
        m_legendAlignment = beside ? (Qt::AlignTop | Qt::AlignHCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    else if (alignment == QLatin1String("BottomOrRight"))
        m_legendAlignment = beside ? (Qt::AlignBottom | Qt::AlignHCenter) : (Qt::AlignRight | Qt::AlignVCenter);
    else
        m_legendAlignment = kCentred;
}

void Plot::setLegendInside(const QString& horizontal, const QString& vertical, const QRectF& canvasFractions)
{
    const float margin = 0.015f;
    const double width = canvasFractions.width();
    const double height = canvasFractions.height();
    double x = canvasFractions.x();
    double y = canvasFractions.y();
    if (y < 0)
        y = 0;
    else if (y >= 1)
        y = 1 - height - margin;
    if (x < 0)
        x = 0;
    else if (x >= 1)
        x = 1 - width - margin;

    if (horizontal == QLatin1String("Left"))
        x = margin;
    else if (horizontal == QLatin1String("Center"))
        x = (1 - width) / 2;
    else if (horizontal == QLatin1String("Right"))
        x = 1 - width - margin;

    if (vertical == QLatin1String("None"))
        y = (1 - y) - height; // given from the bottom of the canvas
    else if (vertical == QLatin1String("Top"))
        y = margin;
    else if (vertical == QLatin1String("Center"))
        y = (1 - height) / 2;
    else if (vertical == QLatin1String("Bottom"))
        y = 0.985 - height;

    m_legendRect = QRectF(x, y, width, height);
    m_legendPosition = kInside;
    m_legendAlignment = kCentred;
}

void Plot::reduceLegendFontSize(int points)
{
    const int size = m_legendFont.pointSize() - points;
    m_legendFont.setPointSize(size > 0 ? size : 2);
}

void Plot::refreshLegend()
{
    if (!m_legendShown) {
        if (m_legend) {
            takeLegendOutOfPlot();
            m_legend->setLineWidth(0);
            m_legend->hide();
        }
        applyLegendVisibility();
        return;
    }
    if (!m_legend) {
        m_legend = new QwtLegend(m_plot->canvas());
        takeLegendOutOfPlot();
        // Entry data can also come from item changes between refreshes;
        // released once the entries have taken it.
        connect(m_plot, &QwtPlot::legendDataChanged, this, [this] {
            QMetaObject::invokeMethod(this, [this] { releaseLegendEntryUpdates(); }, Qt::QueuedConnection);
        });
    }
    if (!legendLayoutOf(m_legend)) {
        QWidget* contents = m_legend->contentsWidget();
        delete contents->layout();
        new LegendLayout(contents);
    }
    placeLegend();

    for (QwtPlotItem* item : std::as_const(m_plotItems))
        item->setLegendIconSize(QSize(3 * m_symbolSize, m_symbolSize));
    m_plot->updateLegend();
    releaseLegendEntryUpdates();
    orderLegendEntries();

    LegendLayout* layout = legendLayoutOf(m_legend);
    layout->setAlignment(m_legendAlignment);
    layout->setExpandingDirections(Qt::Orientations());
    for (QwtLegendLabel* label : legendLabels()) {
        label->setFont(m_legendFont);
        label->show();
    }
    m_legend->contentsWidget()->setFont(m_legendFont);
    m_legend->show();
    m_legend->contentsWidget()->show();
    m_legend->setBackgroundRole(QPalette::Base);
    m_legend->setFrameStyle(QFrame::Box | QFrame::Raised);
    m_legend->setLineWidth(2);

    if (m_legendPosition == kInside)
        calcInsideLegend();
    else
        calcOutsideLegend();
    applyLegendVisibility();
}

// Outside: in the plot's layout on its side. Inside: out of the layout, over the canvas.
void Plot::placeLegend()
{
    if (m_legendPosition == kInside) {
        takeLegendOutOfPlot();
        m_legend->raise();
        return;
    }
    const auto position = QwtPlot::LegendPosition(m_legendPosition);
    if (m_plot->legend() == m_legend) {
        zel::charts::setPlotLegendPosition(m_plot, position);
        return;
    }
    // The plot connects its own feed again.
    disconnect(m_plot, nullptr, m_legend, nullptr);
    m_plot->insertLegend(m_legend, position, -1);
}

// Over the canvas, fed by the plot without a place in its layout.
void Plot::takeLegendOutOfPlot()
{
    if (m_legend->parentWidget() != m_plot->canvas())
        m_legend->setParent(m_plot->canvas());
    if (m_plot->legend() == m_legend)
        m_plot->insertLegend(nullptr); // would delete a legend the plot parents
    disconnect(m_plot, nullptr, m_legend, nullptr);
    connect(m_plot, &QwtPlot::legendDataChanged, m_legend, &QwtLegend::updateLegend);
}

// The entries in the order in which their curves were first added.
void Plot::orderLegendEntries()
{
    LegendLayout* layout = legendLayoutOf(m_legend);
    for (const QString& name : m_lineNames) {
        QwtPlotItem* item = m_plotItems.value(name);
        if (!item)
            continue;
        for (QWidget* entry : m_legend->legendWidgets(m_plot->itemToInfo(item)))
            layout->addWidget(entry); // moves an entry already in the layout to the end
    }
}

// A Qwt legend entry turns its updates off while it takes new data and back
// on only if they were on before. Data arriving while an ancestor holds
// updates off (a tab widget bringing the chart's tab forward does) would
// leave the entries unpainted for good: they follow their parent again.
void Plot::releaseLegendEntryUpdates()
{
    if (!m_legend)
        return;
    for (QwtLegendLabel* label :
         m_legend->contentsWidget()->findChildren<QwtLegendLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->testAttribute(Qt::WA_ForceUpdatesDisabled))
            label->setUpdatesEnabled(true); // stays off until the parent's updates are on
}

void Plot::calcOutsideLegend()
{
    LegendLayout* layout = legendLayoutOf(m_legend);
    if (!layout)
        return;
    layout->maxItemWidth();
    m_legend->setLineWidth(0); // no frame outside the canvas
    m_plot->updateLayout();
    const QRect legendRect = m_legend->geometry();
    const int height = legendRect.height();

    layout->setColumns(0);
    layout->setMaxColumns(0);
    int columns = 0;
    int need = height;
    if (m_legendPosition == QwtPlot::LeftLegend || m_legendPosition == QwtPlot::RightLegend) {
        // The fewest of one to four columns whose height fits.
        while (need > height - 4 && columns < 4)
            need = LegendLayout::heightForColumns(*layout, ++columns);
    } else {
        columns = int(layout->columnsForWidth(legendRect.width() - 4));
        need = LegendLayout::heightForColumns(*layout, columns);
    }
    layout->invalidate();
    columns = qMin(columns, int(layout->itemCount()));
    layout->setColumns(uint(qMax(columns, 0)));
    layout->setMaxColumns(uint(qMax(columns, 0)));
    // The plot gives the legend the room of those columns.
    m_plot->updateLayout();
    layout->setGeometry(QRect(0, 0, m_legend->contentsWidget()->width(), need));
}

void Plot::calcInsideLegend()
{
    LegendLayout* layout = legendLayoutOf(m_legend);
    if (!layout)
        return;
    layout->maxItemWidth();
    layout->setSizeHintOverride(QSize(-1, -1));
    layout->setColumns(0);
    layout->setMaxColumns(0);
    m_plot->updateLayout();

    const QWidget* canvas = m_plot->canvas();
    const int canvasWidth = canvas->width();
    const int canvasHeight = canvas->height();
    const int x = qMax(int(canvasWidth * m_legendRect.x()), 0);
    const int y = qMax(int(canvasHeight * m_legendRect.y()), 0);
    int width = int(canvasWidth * m_legendRect.width());
    if (x + width > canvasWidth)
        width = canvasWidth - x;
    int height = int(canvasHeight * m_legendRect.height());
    if (y + height > canvasHeight)
        height = canvasHeight - y;
    const QRect area = QRect(x, y, width, height) & canvas->rect();
    m_legend->setGeometry(area);

    layout->invalidate();
    int columns = int(layout->numColumns());
    if (columns <= 0) // not laid out yet
        columns = int(layout->columnsForWidth(area.width() - 4));
    int need = LegendLayout::heightForColumns(*layout, columns);
    layout->setColumns(uint(qMax(columns, 0)));
    layout->setMaxColumns(uint(qMax(columns, 0)));

    // Shrink a copy of the legend font by 5 % a step until the entries fit.
    QFont font = m_legendFont;
    while (need > height) {
        float size = float(font.pointSizeF());
        size -= 0.05f * size;
        if (size <= 1.0f)
            break;
        font.setPointSizeF(size);
        for (QwtLegendLabel* label : legendLabels())
            label->setFont(font);
        layout->invalidate();
        const int widest = layout->maxItemWidth();
        if (widest == -4)
            break;
        columns = qMax((area.width() - 4) / (widest + 4), 0);
        layout->setMaxColumns(uint(columns));
        layout->setColumns(uint(columns));
        need = LegendLayout::heightForColumns(*layout, columns);
    }
    layout->setGeometry(QRect(QPoint(0, 0), m_legend->contentsWidget()->size()));
}
