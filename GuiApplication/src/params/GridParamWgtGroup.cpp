#include <zel/GridParamWgtGroup.h>

#include <QGridLayout>
#include <QVBoxLayout>

GridParamWgtGroup::GridParamWgtGroup(QWidget* parent, const char* name)
    : ParamWgtContainer(parent, name, QString())
    , m_gridLayout(new QGridLayout)
{
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    paramLayout()->setContentsMargins(0, 0, 0, 0);
    paramLayout()->setSpacing(0);
    paramLayout()->addLayout(m_gridLayout, 0);
    paramLayout()->addStretch();
}

GridParamWgtGroup::~GridParamWgtGroup() = default;

void GridParamWgtGroup::setCurrentCell(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    m_row = row;
    m_column = column;
    m_rowSpan = rowSpan;
    m_columnSpan = columnSpan;
    m_alignment = alignment;
}

void GridParamWgtGroup::addWidgetToLayout(QWidget* widget)
{
    if (widget)
        m_gridLayout->addWidget(widget, m_row, m_column, m_rowSpan, m_columnSpan, m_alignment);
}

void GridParamWgtGroup::doAddParamWgt(ParamWgt* widget)
{
    if (widget && !m_attaching)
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
    setCurrentCell(row, column, rowSpan, columnSpan, alignment);
    m_attaching = false;
    addParamWgt(widget, true);
}

void GridParamWgtGroup::attachParamWgt(ParamWgt* widget)
{
    m_attaching = true;
    addParamWgt(widget, true);
    m_attaching = false;
}

void GridParamWgtGroup::addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan,
                                  Qt::Alignment alignment)
{
    m_gridLayout->addLayout(layout, row, column, rowSpan, columnSpan, alignment);
}

void GridParamWgtGroup::setRowStretch(int row, int stretch)
{
    m_gridLayout->setRowStretch(row, stretch);
}

void GridParamWgtGroup::setColumnStretch(int column, int stretch)
{
    m_gridLayout->setColumnStretch(column, stretch);
}

void GridParamWgtGroup::setRowMinimumHeight(int row, int height)
{
    m_gridLayout->setRowMinimumHeight(row, height);
}

void GridParamWgtGroup::setColumnMinimumWidth(int column, int width)
{
    m_gridLayout->setColumnMinimumWidth(column, width);
}
