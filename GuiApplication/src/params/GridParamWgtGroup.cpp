/*
 * A parameter container that arranges its children in a grid, with the cell bookkeeping left to
 * GridCells. A child added as a parameter reaches doAddParamWgt, which puts it in the current cell
 * unless it is being attached. The calls that take a cell for a widget also make it the current
 * one, so later adds without a cell land there too.
 */
#include <zel/GridParamWgtGroup.h>

#include "params/GridCells.h"

#include <QGridLayout>
#include <QVBoxLayout>

GridParamWgtGroup::GridParamWgtGroup(QWidget* parent, const char* name)
    : ParamWgtContainer(parent, name, QString())
    , m_cells(std::make_unique<zel::GridCells>(new QGridLayout))
{
    m_cells->grid()->setContentsMargins(0, 0, 0, 0);
    m_cells->grid()->setSpacing(0);
    paramLayout()->setContentsMargins(0, 0, 0, 0);
    paramLayout()->setSpacing(0);
    // The grid is created without a parent; this call hands it to the outer layout, while
    // GridCells keeps only a plain pointer.
    paramLayout()->addLayout(m_cells->grid(), 0);
    // Takes the spare space after the grid, so the cells are not pulled apart.
    paramLayout()->addStretch();
}

GridParamWgtGroup::~GridParamWgtGroup() = default;

void GridParamWgtGroup::setCurrentCell(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    m_cells->setCurrent(row, column, rowSpan, columnSpan, alignment);
}

void GridParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    m_cells->place(widget);
}

void GridParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    // An attached child already has its place from the caller, so placing it here would move it
    // into the current cell.
    if (widget && !m_cells->attaching())
        addWidgetToLayout(widget);
}

void GridParamWgtGroup::addWidgetToCell(QWidget* widget, int row, int column, int rowSpan, int columnSpan,
                                        Qt::Alignment alignment)
{
    setCurrentCell(row, column, rowSpan, columnSpan, alignment);
    addWidgetToLayout(widget);
}

void GridParamWgtGroup::addParamWgtToCell(ParamWgt* widget, int row, int column, int rowSpan, int columnSpan,
                                          Qt::Alignment alignment)
{
    m_cells->addToCell(*this, widget, row, column, rowSpan, columnSpan, alignment);
}

void GridParamWgtGroup::attachParamWgt(ParamWgt* widget)
{
    m_cells->attach(*this, widget);
}

// Goes straight to the grid and leaves the current cell as it was.
void GridParamWgtGroup::addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan,
                                  Qt::Alignment alignment)
{
    m_cells->grid()->addLayout(layout, row, column, rowSpan, columnSpan, alignment);
}

void GridParamWgtGroup::setRowStretch(int row, int stretch)
{
    m_cells->grid()->setRowStretch(row, stretch);
}

void GridParamWgtGroup::setColumnStretch(int column, int stretch)
{
    m_cells->grid()->setColumnStretch(column, stretch);
}

void GridParamWgtGroup::setRowMinimumHeight(int row, int height)
{
    m_cells->grid()->setRowMinimumHeight(row, height);
}

void GridParamWgtGroup::setColumnMinimumWidth(int column, int width)
{
    m_cells->grid()->setColumnMinimumWidth(column, width);
}
