#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class ObjectWorkspace;
class WorkspaceEventHandler;
class WorkspaceTabWidget;

// The tabbed work area of an application: each tab is a workspace known by a
// text id, an ObjectWorkspace or any page with an optional event handler.
// It switches, enables and removes workspaces by id, refreshes and stores
// them all, and passes the user's wish to close a removable tab on as
// closeWorkspaceRequested; the application decides and calls removeWorkspace.
class ZELGUIAPPLICATION_EXPORT WorkspaceContainer : public QWidget
{
    Q_OBJECT

public:
    WorkspaceContainer(QWidget* parent, const char* name);
    ~WorkspaceContainer() override;

    // handler is the application's and may be null. An id used before is
    // a programming error: the old workspace is forgotten, its tab stays.
    void addWorkspace(const QString& id, QWidget* page, WorkspaceEventHandler* handler, const QString& label,
                      bool removable);
    void addWorkspace(const QString& id, ObjectWorkspace* workspace, const QString& label, bool removable);
    void addWorkspace(ObjectWorkspace* workspace, const QString& label, bool removable); // the label is the id

    void showWorkspace(const QString& id);
    void enableWorkspace(const QString& id, bool enabled);
    // Takes a removable workspace's tab away and hands its page back, not deleted.
    QWidget* removeWorkspace(const QString& id); // null: no such removable workspace
    bool removeWorkspace(QWidget* page);
    QString currentTab() const; // empty without a current workspace

    // For every workspace, in ascending order of id.
    void updateWorkspaces();
    void readPreferences();
    void writePreferences();

    void setCharWidth(int characters); // 0 clears the setting; 25 at first
    void useBottomTabs(bool bottom);

Q_SIGNALS:
    void closeWorkspaceRequested(QString id);

protected:
    // Runs whenever another workspace becomes current.
    virtual void workspaceChange(const QString& id);
    void changeEvent(QEvent* event) override; // font changes

private Q_SLOTS:
    void currentTabChange(QWidget* page);
    void closeRequestedFor(QWidget* page);

private:
    class WorkspaceHolder;
    class ObjectWorkspaceHolder;
    class QWidgetWorkspaceHolder;

    void addHolder(const QString& id, std::unique_ptr<WorkspaceHolder> holder, const QString& label, bool removable);
    WorkspaceHolder* holderOfPage(const QWidget* page) const;
    QWidget* removeHolder(WorkspaceHolder* holder);
    void applyCharWidth();

    WorkspaceTabWidget* m_tabs;
    std::map<QString, std::unique_ptr<WorkspaceHolder>> m_workspaces;
    std::map<WorkspaceHolder*, QString> m_removable;
    int m_charWidth = 25;
};
