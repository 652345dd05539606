/*
 * Adds a close menu to the tab bar, opened by a right click on a removable tab. The clicked index
 * is kept in m_pressedTabIndex while the menu is open, and deletePressedTab reports it through
 * deleteTabRequested without removing the tab itself.
 */
#include <zel/WorkspaceTabBar.h>

#include <zel/ExpectImpl.h>
#include <zel/QUserMsg.h>

#include <QMenu>
#include <QMouseEvent>

WorkspaceTabBar::WorkspaceTabBar(QWidget* parent, const char* name, const std::set<int>& removableIndices)
    : QTabBar(parent)
    , m_removableIndices(removableIndices)
{
    setObjectName(QString::fromLatin1(name));
}

WorkspaceTabBar::~WorkspaceTabBar() = default;

void WorkspaceTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTabBar::mouseReleaseEvent(event);
        return;
    }
    int tab = -1;
    for (int i = 0; i < count() && tab < 0; ++i) {
        if (tabRect(i).contains(event->pos()))
            tab = i;
    }
    // A click beside the tabs leaves -1 and opens no menu.
    if (tab < 0 || !m_removableIndices.count(tab))
        return;
    m_pressedTabIndex = tab;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tab menu"));
    QAction* close = menu.addAction(zel::QUserMsg("Close %1 tab").arg(tabText(tab).toStdString()));
    connect(close, &QAction::triggered, this, &WorkspaceTabBar::deletePressedTab);
    menu.exec(event->globalPos());
    // exec returns after the menu has closed, so a chosen action has already read the index; this
    // clears it when the menu was dismissed.
    m_pressedTabIndex = -1;
}

void WorkspaceTabBar::deletePressedTab()
{
    if (!ZEL_EXPECT(m_pressedTabIndex != -1))
        return;
    // Copied and reset before the signal, since a receiver may remove tabs and change the indices.
    const int index = m_pressedTabIndex;
    m_pressedTabIndex = -1;
    emit deleteTabRequested(index);
}
