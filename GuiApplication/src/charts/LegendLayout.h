#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <qwt_dyngrid_layout.h>

namespace zel::charts {

// The chart legend's grid: a column count the chart fixes, or the base
// layout's own choice while it is 0. Items fill rows left to right.
class ZELGUIAPPLICATION_TEST_EXPORT LegendLayout : public QwtDynGridLayout
{
public:
    explicit LegendLayout(QWidget* parent);
    ~LegendLayout() override;

    void setColumns(uint columns) { m_columns = columns; }
    uint columns() const { return m_columns; }
    void setSizeHintOverride(const QSize& size) { m_sizeHint = size; } // invalid: the base layout's hint

    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The height of the items laid out in that many columns; 0 below one column.
    static int heightForColumns(const LegendLayout& layout, int columns);

private:
    uint m_columns = 0;
    QSize m_sizeHint{-1, -1};
};

} // namespace zel::charts
