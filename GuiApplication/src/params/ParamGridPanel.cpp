/*
 * Places a panel's children in the cells of a grid instead of stacking them in a column. The grid
 * sits above the column that ParamPanel builds, so spacings and separators added through the base
 * class come below it. Cell placement works in two steps, setCurrentCell choosing the cell and
 * addWidgetToLayout filling it, while layouts and row or column settings go straight to the grid.
 */
#include <zel/ParamGridPanel.h>

#include "params/GridCells.h"

#include <QGridLayout>
#include <QVBoxLayout>

ParamGridPanel::ParamGridPanel(QWidget* parent, const char* name, QString objectPath, bool scrollable)
    : ParamPanel(parent, name, std::move(objectPath), scrollable)
    , m_cells(std::make_unique<zel::GridCells>(new QGridLayout))
{
    m_cells->grid()->setContentsMargins(0, 0, 0, 0);
    // Stretch 0 leaves the spare height to the panel's column below, which was added with stretch
    // 1.
    contentLayout()->insertLayout(0, m_cells->grid(), 0);
}

ParamGridPanel::~ParamGridPanel() = default;

void ParamGridPanel::setCurrentCell(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    m_cells->setCurrent(row, column, rowSpan, columnSpan, alignment);
}

void ParamGridPanel::addWidgetToLayout(QWidget* widget)
{
    m_cells->place(widget);
}

void ParamGridPanel::addWidgetToCell(QWidget* widget, int row, int column, int rowSpan, int columnSpan,
                                     Qt::Alignment alignment)
{
    // The cell comes first, since addWidgetToLayout is given no position of its own.
    setCurrentCell(row, column, rowSpan, columnSpan, alignment);
    addWidgetToLayout(widget);
}

void ParamGridPanel::addParamWgtToCell(ParamWgt* widget, int row, int column, int rowSpan, int columnSpan,
                                       Qt::Alignment alignment)
{
    m_cells->addToCell(*this, widget, row, column, rowSpan, columnSpan, alignment);
}

void ParamGridPanel::attachParamWgt(ParamWgt* widget)
{
    m_cells->attach(*this, widget);
}

void ParamGridPanel::doAddParamWgt(ParamWgt* widget)
{
    // While m_cells reports attaching, a row added through addParamWgt is registered but gets no
    // cell here.
    if (widget && !m_cells->attaching())
        addWidgetToLayout(widget);
}

void ParamGridPanel::addItemAndWidget(QLayoutItem* item, QWidget* widget)
{
    m_cells->place(makeItemRow(item, widget));
}

void ParamGridPanel::addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan,
                               Qt::Alignment alignment)
{
    m_cells->grid()->addLayout(layout, row, column, rowSpan, columnSpan, alignment);
}

void ParamGridPanel::setRowStretch(int row, int stretch)
{
    m_cells->grid()->setRowStretch(row, stretch);
}

void ParamGridPanel::setColumnStretch(int column, int stretch)
{
    m_cells->grid()->setColumnStretch(column, stretch);
}

void ParamGridPanel::setRowMinimumHeight(int row, int height)
{
    m_cells->grid()->setRowMinimumHeight(row, height);
}

void ParamGridPanel::setColumnMinimumWidth(int column, int width)
{
    m_cells->grid()->setColumnMinimumWidth(column, width);
}
