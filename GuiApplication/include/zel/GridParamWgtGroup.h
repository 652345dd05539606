#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

#include <memory>

class QLayout;

namespace zel {
class GridCells;
}

// A frameless container that lays its children out in the cells of a grid. A
// child goes to the current cell (row 0, column 0, 1 x 1 until one is set),
// so callers set a cell before each placement.
class ZELGUIAPPLICATION_EXPORT GridParamWgtGroup : public ParamWgtContainer
{
    Q_OBJECT

public:
    explicit GridParamWgtGroup(QWidget* parent = nullptr, const char* name = nullptr);
    ~GridParamWgtGroup() override;

    void addSeparator() override {}
    virtual void addWidgetToLayout(QWidget* widget); // at the current cell, laid out only

    void setCurrentCell(int row, int column, int rowSpan = 1, int columnSpan = 1,
                        Qt::Alignment alignment = Qt::Alignment());
    void addWidgetToCell(QWidget* widget, int row, int column, int rowSpan = 1, int columnSpan = 1,
                         Qt::Alignment alignment = Qt::Alignment());
    void addParamWgtToCell(ParamWgt* widget, int row, int column, int rowSpan = 1, int columnSpan = 1,
                           Qt::Alignment alignment = Qt::Alignment());
    // Takes part in the state and the change flow, but is placed by the caller.
    void attachParamWgt(ParamWgt* widget);
    void addLayout(QLayout* layout, int row, int column, int rowSpan = 1, int columnSpan = 1,
                   Qt::Alignment alignment = Qt::Alignment());

    void setRowStretch(int row, int stretch);
    void setColumnStretch(int column, int stretch);
    void setRowMinimumHeight(int row, int height);
    void setColumnMinimumWidth(int column, int width);

protected:
    void doAddParamWgt(ParamWgt* widget) override;

private:
    std::unique_ptr<zel::GridCells> m_cells;
};
