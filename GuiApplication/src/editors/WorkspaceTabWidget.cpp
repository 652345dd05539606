/*
 * Lets chosen pages be closed, by a corner button or through the tab bar's menu. Removable pages
 * are remembered as pointers, and their indices are recomputed from these whenever tabs change.
 * Both ways of closing end in deleteTabRequested with the page; removePage then takes the tab out.
 */
#include <zel/WorkspaceTabWidget.h>

#include <zel/WorkspaceTabBar.h>

#include "core/StoreImages.h"

#include <QToolButton>

WorkspaceTabWidget::WorkspaceTabWidget(QWidget* parent, const char* name)
    : QTabWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setContentsMargins(0, 0, 0, 0);
    auto* bar = new WorkspaceTabBar(this, "Workspace Tab Bar", m_removableIndices);
    setTabBar(bar);
    connect(bar, &WorkspaceTabBar::deleteTabRequested, this, &WorkspaceTabWidget::requestTabDeletion);
}

WorkspaceTabWidget::~WorkspaceTabWidget() = default;

void WorkspaceTabWidget::setTabRemovable(QWidget* page)
{
    // Prevents a second entry for the same page.
    if (!page || isTabRemovable(page))
        return;
    m_removablePages.append(page);
    updateRemovableIndices();
    // The page may already be current, in which case no tab change would make the close button
    // appear.
    currentChangedSlot(currentIndex());
}

bool WorkspaceTabWidget::isTabRemovable(QWidget* page) const
{
    return page && m_removablePages.contains(page);
}

void WorkspaceTabWidget::removePage(QWidget* w)
{
    if (!isTabRemovable(w))
        return;
    // Forgotten before removeTab, so the updates triggered by the removal no longer count the page
    // as removable. The page itself is not deleted.
    m_removablePages.removeAll(w);
    removeTab(indexOf(w));
    updateRemovableIndices();
}

void WorkspaceTabWidget::addCloseButton()
{
    // A second call would add another button and connect the slots twice.
    if (m_closeButton)
        return;
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("tab close button"));
    // The button is 12 pixels smaller than the tab bar is high: 30 gives 18.
    const int side = tabBar()->height() - 12;
    m_closeButton->setFixedSize(side, side);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(zel::StoreImages::icon(QStringLiteral("close.xpm")));
    setCornerWidget(m_closeButton, Qt::TopRightCorner);
    m_closeButton->setEnabled(true);
    // Hidden until currentChangedSlot finds a removable page in front.
    m_closeButton->hide();
    connect(m_closeButton, &QToolButton::clicked, this, &WorkspaceTabWidget::closeButtonClicked);
    connect(this, &QTabWidget::currentChanged, this, &WorkspaceTabWidget::currentChangedSlot);
}

// Pages may come and go in front of a removable one: its index follows.
void WorkspaceTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    updateRemovableIndices();
}

void WorkspaceTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    updateRemovableIndices();
}

void WorkspaceTabWidget::updateRemovableIndices()
{
    m_removableIndices.clear();
    for (const QPointer<QWidget>& page : qAsConst(m_removablePages)) {
        // Destroyed pages and pages not in a tab give -1 and are left out.
        const int index = page ? indexOf(page) : -1;
        if (index >= 0)
            m_removableIndices.insert(index);
    }
}

void WorkspaceTabWidget::currentChangedSlot(int index)
{
    // Before addCloseButton there is nothing to switch. An index of -1 yields no page and hides
    // the button.
    if (m_closeButton)
        m_closeButton->setVisible(isTabRemovable(widget(index)));
}

void WorkspaceTabWidget::closeButtonClicked()
{
    if (QWidget* page = currentWidget(); isTabRemovable(page))
        emit deleteTabRequested(page);
}

// Turns the tab bar's index into a page, so receivers do not depend on tab positions.
void WorkspaceTabWidget::requestTabDeletion(int index)
{
    if (m_removableIndices.count(index))
        emit deleteTabRequested(widget(index));
}
