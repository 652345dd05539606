/*
 * Remembers one grid cell and places widgets or layouts there. Children go through the container's
 * addParamWgt, and m_attaching tells the container's add hook whether to place them.
 */
#include "params/GridCells.h"

#include <zel/ParamWgtContainer.h>

namespace zel {

void GridCells::setCurrent(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    m_row = row;
    m_column = column;
    m_rowSpan = rowSpan;
    m_columnSpan = columnSpan;
    m_alignment = alignment;
}

void GridCells::place(QWidget* widget) const
{
    if (widget)
        m_grid->addWidget(widget, m_row, m_column, m_rowSpan, m_columnSpan, m_alignment);
}

void GridCells::place(QLayout* layout) const
{
    m_grid->addLayout(layout, m_row, m_column, m_rowSpan, m_columnSpan, m_alignment);
}

void GridCells::addToCell(ParamWgtContainer& container, ParamWgt* widget, int row, int column, int rowSpan,
                          int columnSpan, Qt::Alignment alignment)
{
    // Must precede addParamWgt, since placing reads the stored cell, which stays current
    // afterwards.
    setCurrent(row, column, rowSpan, columnSpan, alignment);
    m_attaching = false;
    container.addParamWgt(widget, true);
}

void GridCells::attach(ParamWgtContainer& container, ParamWgt* widget)
{
    m_attaching = true;
    container.addParamWgt(widget, true);
    // Lowered again so that later plain adds are placed.
    m_attaching = false;
}

} // namespace zel
