#pragma once

#include <zel/AppWindowBase.h>
#include <zel/HelpLink.h>

class CommandEditorPage;
class DemoEngineInterface;
class DemoExpressionPane;
class DemoToolRunner;
class DemoWorkspaces;
class ObjectParamsView;
class ObjectTreeView;
class QSplitter;
class RemoteEngineInterface;
class StreamTextProvider;
class TextView;

// The demo's main window: the engine's object tree on the left of a splitter
// and the edit area on the right, a File menu that runs the slow solve, a Help
// menu, and F1 for context help. File > Save State... asks for a state file and
// the objects it holds, and asks the engine to save them once the name passed the
// writability check; Tools > Run Tool runs a child program whose output goes to
// the log pane at the bottom, shown from the first run, solve, engine error or
// warning on. Progress and messages go to the status bar, and the engine's
// progress steps, errors and warnings to the log pane too. File > View File... opens a viewer that follows
// a file as it grows.
// The selected object opens in its editor, with the state lines it would send
// below it; Apply sends them. Beside the editor, the Command Editor page shows
// an object's KSL to edit and process as text. After every update of the object cache the
// window tells the editors (the engine API's notify()), so tree and editor
// follow the engine.
class DemoMainWindow : public AppWindowBase, public HelpLink
{
    Q_OBJECT

public:
    // An external port above 0 is host mode.
    explicit DemoMainWindow(int externalPort = 0);
    ~DemoMainWindow() override;

    // Shows the engine's objects and follows its updates and errors; logs the commands sent to it.
    void attachEngine(DemoEngineInterface* engine);
    ObjectTreeView* objectTree() const { return m_tree; }
    ObjectParamsView* objectParams() const { return m_params; }
    CommandEditorPage* commandEditor() const { return m_commandEditor; }
    // Brings the workspace of that id ("Objects", "Command Editor") to the front.
    bool showPage(const QString& title);
    DemoWorkspaces* workspaces() const { return m_workspaces; }
    DemoExpressionPane* expressionPane() const { return m_expressionPane; }
    bool engineHasQuit() const { return m_engineHasQuit; }
    TextView* logPane() const { return m_log; }
    QString logText() const; // all the log pane holds
    void showLogPane(); // hidden until a tool runs, the engine solves or reports an error or warning
    // The size a new window takes where the screen has room for it.
    static QSize preferredSize();
    static QSize defaultSize(); // a new window's, for the screen
    DemoToolRunner* toolRunner() const { return m_tools; }

    void quitApplication() override;
    // A progress step new to the log is added to it as well.
    void setProgress(int percent, const QString& text) override;
    void resetProgress() override;

    // Host mode: registers the host link (owned from here on), the traffic
    // window and the host tool bar; announceReady() ends the start-up.
    void startHostMode(zel::ExternalZELProtocol* hostLink);
    void announceReady() { notifyExternalInitialized(); }

    // The host's traffic and tasks are printed on standard output.
    void addMsg(const std::string& message) override;
    void doLoadFile(const QString& file, const QString& type, const QString& options) override;
    void doNewSession(const QString& name) override;
    void playSession(const std::string& session) override;
    void defineRun(const std::string& run) override;
    void externalMonitorRun(const std::string& run) override;
    void setUserMode(const std::string& mode) override;

public slots:
    void interruptOperation() override;
    void solve();
    void runTool(); // shows the log pane, hidden until then
    void viewFile(); // asks for the file
    // A window of its own that shows the file and follows it as it grows; null,
    // having told the user why, for a path that is no file to read.
    TextView* viewFile(const QString& fileName);
    // Asks for a state file and the objects it holds, and sends the choice to the engine.
    void saveState();
    // False, having told the user why, when the name cannot be written. No objects named: all of them.
    bool saveStateTo(const QString& fileName, const QStringList& objects = {});
    void contextHelp();

private:
    void createMenus();
    void createLogPane();
    void objectListsUpdated();
    void addTreeDataAction();
    void editObject(const QString& path);
    void editInCommandEditor(const QString& path);
    void newObject(); // the Objects workspace's New: named in a dialog, then made in its editor
    void reportHostTask(const QString& text);
    void logLine(const QString& line, bool showPane);
    void fitLogPane();

    QSplitter* m_splitter;
    ObjectTreeView* m_tree = nullptr;
    ObjectParamsView* m_params = nullptr;
    DemoWorkspaces* m_workspaces = nullptr;
    CommandEditorPage* m_commandEditor = nullptr;
    DemoExpressionPane* m_expressionPane = nullptr;
    RemoteEngineInterface* m_engine = nullptr;
    TextView* m_log = nullptr;
    StreamTextProvider* m_logText = nullptr; // owned by the log pane
    QString m_lastProgress; // the progress step the log shows last
    int m_lastProgressTenth = 0;
    int m_logPaneLines = 0; // the lines the log pane was last made tall enough for
    DemoToolRunner* m_tools = nullptr;
    bool m_engineHasQuit = false;
    QString m_stateFile; // the last state file saved, and the objects it held
    QStringList m_stateSelection; // empty: every object
};
