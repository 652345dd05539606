#pragma once

#include <zel/PanelWindow.h>
#include <zel/WorkspaceContainer.h>

#include <QPointer>

class CommandEditorPage;
class EngineInterface;
class KSLObjectSelector;
class ObjectParamsView;
class QAction;
class QMainWindow;
class SelectorEditorWorkspace;

// The demo's work area on the right of the window, one tab per workspace:
// "Objects", the object list over the edit area (New names an object and
// opens its editor; Delete asks the engine), and "Command Editor", which the
// user may close (View > Command Editor brings it back) and float in a
// window of its own. Other parts of the demo add their tabs with addPage.
class DemoWorkspaces : public WorkspaceContainer
{
    Q_OBJECT

public:
    DemoWorkspaces(EngineInterface* engine, QWidget* parent);
    ~DemoWorkspaces() override;

    // A tab of its own for a part of the demo; the title is also its id. A
    // removable page is taken away and deleted when the user closes its tab.
    void addPage(const QString& title, QWidget* page, bool removable = false,
                 WorkspaceEventHandler* handler = nullptr);
    // Brings the workspace of that id to the front (a closed Command Editor comes back).
    bool showPage(const QString& id);
    // The Command Editor shows the object's KSL, in front.
    void editInCommandEditor(const QString& path);
    // The View menu's entries: the Command Editor's tab, and its floating window.
    void addViewActions(QMainWindow* window);

    ObjectParamsView* objectParams() const { return m_params; }
    CommandEditorPage* commandEditor() const { return m_commandEditor; }
    KSLObjectSelector* selector() const { return m_selector; }
    SelectorEditorWorkspace* objectsWorkspace() const { return m_objects; }
    PanelWindow* floatingCommandEditor() const { return m_floatingEditor; }
    bool hasCommandEditorTab() const;

    static const QString c_objects;
    static const QString c_commandEditor;

public slots:
    void setCommandEditorTab(bool shown);
    void setCommandEditorFloating(bool floating);

private:
    void closeRequested(const QString& id);
    void deleteObject(const QString& path);

    EngineInterface* m_engine;
    SelectorEditorWorkspace* m_objects;
    KSLObjectSelector* m_selector;
    ObjectParamsView* m_params;
    CommandEditorPage* m_commandEditor;
    QPointer<PanelWindow> m_floatingEditor;
    QPointer<QAction> m_tabAction;
    QPointer<QAction> m_floatAction;
};
