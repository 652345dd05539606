/*
 * Arranges legend items in a fixed number of columns, or leaves the arrangement to Qwt's dynamic
 * grid while that number is 0. The same grid calculation also gives the height a column count
 * would need, without moving any item.
 */
#include "charts/LegendLayout.h"

#include <QVector>
#include <QWidget>

namespace zel::charts {

LegendLayout::LegendLayout(QWidget* parent)
    : QwtDynGridLayout(parent, 0, -1)
{
}

LegendLayout::~LegendLayout() = default;

QSize LegendLayout::sizeHint() const
{
    // Both sides must be non-negative for the override to count; 0 by 0 is therefore a valid hint.
    if (m_sizeHint.width() >= 0 && m_sizeHint.height() >= 0)
        return m_sizeHint;
    return QwtDynGridLayout::sizeHint();
}

void LegendLayout::setGeometry(const QRect& rect)
{
    if (m_columns == 0) {
        QwtDynGridLayout::setGeometry(rect);
        return;
    }
    QLayout::setGeometry(rect);
    if (isEmpty())
        return;
    const int columns = int(m_columns);
    const int items = count();
    // Rounds up: 7 items in 3 columns need 3 rows.
    const int rows = (items + columns - 1) / columns;
    QVector<int> rowHeight(rows);
    QVector<int> columnWidth(columns);
    layoutGrid(m_columns, rowHeight, columnWidth);
    if (expandingDirections() != Qt::Orientations())
        stretchGrid(rect, m_columns, rowHeight, columnWidth);

    const QRect aligned = alignmentRect(rect);
    // A direction the layout expands in has already been stretched to the rectangle, so only the
    // other takes an alignment offset.
    const int xOffset = (expandingDirections() & Qt::Horizontal) ? 0 : qMax(aligned.x(), 0);
    const int yOffset = (expandingDirections() & Qt::Vertical) ? 0 : qMax(aligned.y(), 0);
    const QMargins margins = contentsMargins();
    QVector<int> rowTop(rows);
    QVector<int> columnLeft(columns);
    // Each row starts where the previous one ends plus the spacing, so tops must be computed in
    // order.
    for (int r = 0; r < rows; ++r)
        rowTop[r] = r == 0 ? yOffset + margins.top() : rowTop[r - 1] + rowHeight[r - 1] + spacing();
    for (int c = 0; c < columns; ++c)
        columnLeft[c] = c == 0 ? xOffset + margins.left() : columnLeft[c - 1] + columnWidth[c - 1] + spacing();

    for (int i = 0; i < items; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        itemAt(i)->setGeometry(QRect(columnLeft[column], rowTop[row], columnWidth[column], rowHeight[row]));
    }
}

int LegendLayout::heightForColumns(const LegendLayout& layout, int columns)
{
    if (columns < 1)
        return 0;
    layout.maxItemWidth(); // brings the item sizes up to date
    const int items = int(layout.itemCount());
    const int rows = (items + columns - 1) / columns;
    QVector<int> rowHeight(rows);
    QVector<int> columnWidth(columns);
    layout.layoutGrid(uint(columns), rowHeight, columnWidth);
    const QMargins margins = layout.contentsMargins();
    // Spacing lies only between rows: 3 rows have 2 gaps. With no items just the margins remain.
    int height = qMax(rows - 1, 0) * layout.spacing() + margins.top() + margins.bottom();
    for (int rowHeightValue : rowHeight)
        height += rowHeightValue;
    return height;
}

} // namespace zel::charts
