#include <zel/ParamGridPanel.h>

#include <QGridLayout>
#include <QVBoxLayout>

ParamGridPanel::ParamGridPanel(QWidget* parent, const char* name, QString objectPath, bool scrollable)
    : ParamPanel(parent, name, std::move(objectPath), scrollable)
    , m_gridLayout(new QGridLayout)
{
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout()->insertLayout(0, m_gridLayout, 0);
}

ParamGridPanel::~ParamGridPanel() = default;

void ParamGridPanel::setCurrentCell(int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    m_row = row;
    m_column = column;
    m_rowSpan = rowSpan;
    m_columnSpan = columnSpan;
    m_alignment = alignment;
}

void ParamGridPanel::addWidgetToLayout(QWidget* widget)
{
    m_gridLayout->addWidget(widget, m_row, m_column, m_rowSpan, m_columnSpan, m_alignment);
}

void ParamGridPanel::addWidgetToCell(QWidget* widget, int row, int column, int rowSpan, int columnSpan,
                                     Qt::Alignment alignment)
{
    setCurrentCell(row, column, rowSpan, columnSpan, alignment);
    addWidgetToLayout(widget);
}

void ParamGridPanel::addParamWgtToCell(ParamWgt* widget, int row, int column, int rowSpan, int columnSpan,
                                       Qt::Alignment alignment)
{
    setCurrentCell(row, column, rowSpan, columnSpan, alignment);
    m_attaching = false;
    addParamWgt(widget, true);
}

void ParamGridPanel::attachParamWgt(ParamWgt* widget)
{
    m_attaching = true;
    addParamWgt(widget, true);
    m_attaching = false;
}

void ParamGridPanel::doAddParamWgt(ParamWgt* widget)
{
    if (widget && !m_attaching)
        addWidgetToLayout(widget);
}

void ParamGridPanel::addItemAndWidget(QLayoutItem* item, QWidget* widget)
{
    m_gridLayout->addLayout(makeItemRow(item, widget), m_row, m_column, m_rowSpan, m_columnSpan, m_alignment);
}

void ParamGridPanel::addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan,
                               Qt::Alignment alignment)
{
    m_gridLayout->addLayout(layout, row, column, rowSpan, columnSpan, alignment);
}

void ParamGridPanel::setRowStretch(int row, int stretch)
{
    m_gridLayout->setRowStretch(row, stretch);
}

void ParamGridPanel::setColumnStretch(int column, int stretch)
{
    m_gridLayout->setColumnStretch(column, stretch);
}

void ParamGridPanel::setRowMinimumHeight(int row, int height)
{
    m_gridLayout->setRowMinimumHeight(row, height);
}

void ParamGridPanel::setColumnMinimumWidth(int column, int width)
{
    m_gridLayout->setColumnMinimumWidth(column, width);
}
