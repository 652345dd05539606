#pragma once

#include <QGridLayout>

class ParamWgt;
class ParamWgtContainer;

namespace zel {

// The current cell of a grid that a container places its children in, shared
// by the grid panel and the grid group. Every placement goes to the cell last
// set (row 0, column 0, 1 x 1 until one is); an attached child is indexed by
// the container but placed by its caller.
class GridCells
{
public:
    explicit GridCells(QGridLayout* grid) : m_grid(grid) {}

    QGridLayout* grid() const { return m_grid; }
    bool attaching() const { return m_attaching; }

    void setCurrent(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment);
    void place(QWidget* widget) const;
    void place(QLayout* layout) const;
    void addToCell(ParamWgtContainer& container, ParamWgt* widget, int row, int column, int rowSpan, int columnSpan,
                   Qt::Alignment alignment);
    void attach(ParamWgtContainer& container, ParamWgt* widget);

private:
    QGridLayout* m_grid;
    int m_row = 0;
    int m_column = 0;
    int m_rowSpan = 1;
    int m_columnSpan = 1;
    Qt::Alignment m_alignment;
    bool m_attaching = false;
};

} // namespace zel
