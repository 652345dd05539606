#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QTabBar>

#include <set>

// The tab bar of the workspace tabs: a right click on a removable tab offers
// "Close <tab> tab", which is only passed on as a request.
class ZELGUIAPPLICATION_EXPORT WorkspaceTabBar : public QTabBar
{
    Q_OBJECT

public:
    // removableIndices belongs to the tab widget and outlives the bar.
    WorkspaceTabBar(QWidget* parent, const char* name, const std::set<int>& removableIndices);
    ~WorkspaceTabBar() override;

Q_SIGNALS:
    void deleteTabRequested(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private Q_SLOTS:
    void deletePressedTab();

private:
    int m_pressedTabIndex = -1;
    const std::set<int>& m_removableIndices;
};
