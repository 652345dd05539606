#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QPointer>
#include <QTabWidget>

#include <set>

class QToolButton;

// The tab widget of the workspace container. Pages made removable can be
// asked to close, through a close button in the tab row's corner (shown for
// a removable current page) or the tab's context menu; the request leaves as
// a signal, and only removePage takes a tab away.
class ZELGUIAPPLICATION_EXPORT WorkspaceTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    WorkspaceTabWidget(QWidget* parent, const char* name);
    ~WorkspaceTabWidget() override;

    void setTabRemovable(QWidget* page);
    bool isTabRemovable(QWidget* page) const;
    void addCloseButton(); // only the first call acts

public Q_SLOTS:
    // Removes the tab of a removable page; any other page stays.
    virtual void removePage(QWidget* w);

Q_SIGNALS:
    void deleteTabRequested(QWidget* page);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private Q_SLOTS:
    void closeButtonClicked();
    void requestTabDeletion(int index);
    void currentChangedSlot(int index);

private:
    void updateRemovableIndices();

    QList<QPointer<QWidget>> m_removablePages;
    std::set<int> m_removableIndices; // read by the tab bar
    QToolButton* m_closeButton = nullptr;
};
