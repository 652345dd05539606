#pragma once

#include <zel/ParamPanel.h>
#include <zel/ZELGuiApplicationExport.h>

#include <memory>

namespace zel {
class GridCells;
}

// A panel with a grid above its column, for editors that place their widgets
// in cells. Widgets go into the current cell, which stays as last set.
class ZELGUIAPPLICATION_EXPORT ParamGridPanel : public ParamPanel
{
    Q_OBJECT

public:
    explicit ParamGridPanel(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString(),
                            bool scrollable = true);
    ~ParamGridPanel() override;

    void setCurrentCell(int row, int column, int rowSpan = 1, int columnSpan = 1,
                        Qt::Alignment alignment = Qt::Alignment());
    void addWidgetToLayout(QWidget* widget); // at the current cell
    void addWidgetToCell(QWidget* widget, int row, int column, int rowSpan = 1, int columnSpan = 1,
                         Qt::Alignment alignment = Qt::Alignment());
    void addParamWgtToCell(ParamWgt* widget, int row, int column, int rowSpan = 1, int columnSpan = 1,
                           Qt::Alignment alignment = Qt::Alignment());
    void attachParamWgt(ParamWgt* widget); // indexed, not placed
    void addItemAndWidget(QLayoutItem* item, QWidget* widget) override;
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
