/*
 * Stacks parameter rows and other widgets in a column, inside a scroll area when the panel is
 * scrollable. Two layouts are nested: the one on m_content, reached through contentLayout, holds
 * m_panelLayout, and the methods that add rows, spacers or separators work on m_panelLayout. A
 * derived panel can thus put its own layout beside the column. Showing the panel also updates the
 * focus chain.
 */
#include <zel/ParamPanel.h>

#include "params/PanelScrollView.h"
#include "widgets/TabChain.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int c_panelMargin = 5;
constexpr int c_panelSpacing = 3;
constexpr int c_itemRowSpacing = 6;
} // namespace

ParamPanel::ParamPanel(QWidget* parent, const char* name, QString objectPath, bool scrollable)
    : ParamWgtContainer(parent, name, std::move(objectPath))
    , m_panelLayout(new QVBoxLayout)
    , m_content(new QWidget(this))
    , m_scrollable(scrollable)
{
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The column's cell takes the spare height, while the top alignment keeps the rows together at
    // the upper edge.
    contentLayout->addLayout(m_panelLayout, 1);
    contentLayout->setAlignment(m_panelLayout, Qt::AlignTop);

    if (m_scrollable) {
        auto* view = new PanelScrollView(this);
        // The layout is already on m_content here, as QScrollArea wants it before setWidget; the
        // view then takes ownership of m_content.
        view->setWidget(m_content);
        paramLayout()->addWidget(view);
    } else {
        paramLayout()->addWidget(m_content);
    }
    m_panelLayout->setContentsMargins(c_panelMargin, c_panelMargin, c_panelMargin, c_panelMargin);
    m_panelLayout->setSpacing(c_panelSpacing);
}

ParamPanel::~ParamPanel() = default;

QVBoxLayout* ParamPanel::contentLayout() const
{
    return static_cast<QVBoxLayout*>(m_content->layout());
}

void ParamPanel::showEvent(QShowEvent* event)
{
    ParamWgtContainer::showEvent(event);
    // Rows added while the page was hidden were passed over by ParamWgtContainer, which follows
    // shown pages only.
    zel::TabChain::follow(this);
}

void ParamPanel::doAddParamWgt(ParamWgt* widget)
{
    if (!widget)
        return;
    m_panelLayout->addWidget(widget, 0);
}

// A row moved here from elsewhere takes its place in the column.
void ParamPanel::doInsertParamWgt(ParamWgt* widget, int index)
{
    if (!widget)
        return;
    // The index counts the spacings and separators in the column too, and a negative one appends.
    m_panelLayout->insertWidget(index, widget, 0);
}

void ParamPanel::addWidgetToLayout(QWidget* widget, int stretch)
{
    m_panelLayout->addWidget(widget, stretch);
}

void ParamPanel::addLayoutToLayout(QLayout* layout)
{
    m_panelLayout->addLayout(layout, 0);
}

QLayout* ParamPanel::makeItemRow(QLayoutItem* item, QWidget* widget)
{
    // A widget without a parent gets one later, when the row is added to a layout that belongs to
    // a widget.
    if (widget->parentWidget() && widget->parentWidget() != m_content)
        widget->setParent(m_content);
    auto* row = new QHBoxLayout;
    row->setSpacing(c_itemRowSpacing);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget, 0);
    row->addItem(item);
    return row;
}

void ParamPanel::addItemAndWidget(QLayoutItem* item, QWidget* widget)
{
    m_panelLayout->addLayout(makeItemRow(item, widget), 0);
}

void ParamPanel::addSpacing(int size)
{
    m_panelLayout->addSpacing(size);
}

void ParamPanel::addSpacerToLayout()
{
    m_panelLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void ParamPanel::addSeparator()
{
    auto* line = new QFrame(m_content);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_panelLayout->addWidget(line, 0);
}

void ParamPanel::setLayoutSpacing(int spacing)
{
    m_panelLayout->setSpacing(spacing);
}

void ParamPanel::setLayoutMargins(int left, int top, int right, int bottom)
{
    m_panelLayout->setContentsMargins(left, top, right, bottom);
}

void ParamPanel::forceResize()
{
    // The scroll view sizes the content itself.
    if (m_scrollable)
        return;
    const int hinted = m_content->sizeHint().height();
    if (m_content->height() != hinted) {
        m_content->resize(m_content->width(), hinted);
        m_content->adjustSize();
    }
}
