#pragma once

#include <zel/AppWinCommIntf.h>
#include <zel/MainWindowServices.h>
#include <zel/NonCopyable.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

class JavaHelpServer;
class ParamWgt;
class PickHandlerIF;
struct ProgressBarCustomisation;
class ProgressWgt;
class QStatusBar;
class QTextEdit;
class SplashScreen;

namespace zel {
class ExternalZELProtocol;
}

// Base of every application's main window and the process-wide window
// singleton: the central layout, status bar with progress, the splash screen
// during start-up, the window title, point picking, and host requests (load a
// file, new session, quit) deferred until the engine is idle. In host mode it
// also reports to the project host through the registered host interface.
class ZELGUIAPPLICATION_EXPORT AppWindowBase : public QMainWindow,
                                               public zel::AppWinCommIntf,
                                               public MainWindowServices,
                                               zel::NonCopyable
{
    Q_OBJECT

public:
    enum ZELApp { SetUpApp = 0, SolverManagerApp = 1, PostProcessingApp = 2, MeshingApp = 3 };

    ~AppWindowBase() override;

    static AppWindowBase* s_instance; // null while no window exists
    static AppWindowBase* baseInstance(); // fatal assertion when no window exists
    static void setApplicationIcon(const QString& name);

    virtual void initialize() {}
    // Called when the engine announces it is about to exit, before the engine
    // link ends the event loop; and when the engine ends the connection
    // unannounced, before the link reports its failure.
    void quitApplication() override = 0;
    virtual void show() { QWidget::show(); }
    virtual void hide() { QWidget::hide(); }
    virtual void showSplashScreen();
    virtual bool hasViewer() { return false; } // true: a host quit waits for an idle engine
    virtual bool isTurboMode() { return false; }
    virtual QString getCaseName() { return QString(); }
    virtual std::map<std::string, std::string> getDBNames() { return {}; }
    virtual void doSendQuit();
    virtual void doNewSession(const QString& name);
    virtual void doLoadFile(const QString& file, const QString& type, const QString& options);

    bool isEmbedded() const { return m_embedded; }
    bool isInQuillex() const { return m_externalPort > 0; }
    bool hasExternalComms() const override { return m_externalPort > 0; }
    int getExternalPort() const { return m_externalPort; }
    bool ignoreNextUpdate(bool flag); // returns the previous value

    // Status bar and progress.
    QStatusBar* getStatusBar(); // the external status bar when one was set
    void setExternalStatusBar(QStatusBar* bar);
    void createProgressBar();
    void setProgress(int percent, const QString& text) override;
    void resetProgress() override;
    void showStatusMessage(const QString& text, int timeoutMs) override;
    void setProgressBarLayout(int labelWidth, int barWidth, int extensionWidth);
    ProgressBarCustomisation* getProgressBarCustomisation();
    QString enableInterruptButton(); // the button's object name; empty without a progress widget
    ProgressWgt* progressWidget() const { return m_progress; }

    // Splash screen.
    void setShowSplash(bool show) { m_showSplash = show; }
    bool doesSplashExist() const { return m_splash != nullptr; }
    void setSplashComment(const QString& text);

    // Point picking through the application's handler, which the window owns.
    void setPickHandler(PickHandlerIF* handler);
    PickHandlerIF* getPickHandler() const override { return m_pickHandler; }
    void notifyPointPicking(ParamWgt* requester, bool on);
    void stopPickNotification();

    // Help through the help-server client that initializeHelp creates.
    void showHelp(const QString& topic, const QString& section) override;

    // Title: the host's prefix followed by the application's name.
    void setWindowTitlePrefix(const std::string& prefix) override; // UTF-8; " - " is appended
    void updateTitle();

    // Host requests, each served when the engine is idle.
    void loadFile(const std::string& file, const std::string& type, const std::string& options) override;
    void newSession(const std::string& name) override;
    void sendQuit() override;

    // The rest of what the host link asks of the window. The task hooks are
    // the applications'; the library never calls them.
    void resizeWindow(int width, int height) override;
    void showApp(bool show) override;
    void playSession(const std::string&) override {}
    void saveFiles(const std::string&, bool) override {} // the application saves, then notifyExternalDone()
    void setPreferences(const std::string& lines) override;
    void externalFileChange(const std::string&, const std::string&) override {}
    void defineRun(const std::string&) override {}
    void externalMonitorRun(const std::string&) override {}
    void setUserMode(const std::string&) override {}
    void setSavePending(bool pending) override { m_savePending = pending; }
    bool doesNeedSave() override { return false; }
    void createProcessInstructionFile(const std::string&) override {}
    void addMsg(const std::string& message) override;

    // Reports to the host; each is skipped without a registered host interface.
    void updateQXCaseName();
    void activateZELApplication(ZELApp app);
    void updateQXPreferences(ZELApp app);
    void registerFileChange(const QString& path, const QString& type);
    void registerFileChange(const QString& path); // the type from the name's ending, "res" by default

    static QObject* findAncestorByName(QObject* object, const QString& name);
    static QObject* findAncestorOfType(QObject* object, const QString& className); // exact class only

public Q_SLOTS:
    void setBusy(QString p_opName);
    void resetBusy();
    void preferencesChange();
    void helpInstallation();
    void printGraphics();
    virtual void hideSplashScreen();
    virtual void interruptOperation() {}
    void appFocusChanged(QWidget* old, QWidget* now);

Q_SIGNALS:
    void viewerPreferencesChanged();

protected Q_SLOTS:
    void sendProjectSave();
    void sendSaveData();
    void sendCellRefresh();
    void raiseQxProjectSchematic(bool);

protected:
    explicit AppWindowBase(bool embedded = false, int externalPort = 0, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::Window);

    void initializeHelp(const QString& applicationName);
    JavaHelpServer* getHelpServer() const { return m_helpServer.get(); }
    void showHelp(); // the topic of the widget under the mouse pointer

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override; // FOCS when the window becomes active

    // Host mode: the host interface (owned from here on), the start-up
    // handshake, the host-traffic window and the host tool bar.
    void registerHolvaneInterface(zel::ExternalZELProtocol* host);
    zel::ExternalZELProtocol* getHolvaneInterface() const { return m_host; }
    void notifyExternalInitialized();
    void initMsgDialog(); // only with ZEL_EXTERNAL_DEBUG set
    void addQxProjectActions();
    void notifyExternalDone(); // DONE, only while a save is pending
    void sendQxProjectMenuActivated(std::string action);
    void sendQxAppClose();
    bool savePending() const { return m_savePending; }

private Q_SLOTS:
    void quitWhenEngineIsAvailable();
    void loadFileWhenEngineIsAvailable();
    void newSessionWhenEngineIsAvailable();
    void performOnFocusCheck();

private:
    static constexpr int c_updateTitleEvent = 1001;

    void registerInstance(AppWindowBase* window);
    static bool isEngineIdle();
    static void startUnlessActive(QTimer* timer, int milliseconds);
    void doOnFocusCheck();
    bool askToRefreshForUpstreamData();

    SplashScreen* m_splash = nullptr;
    ProgressWgt* m_progress = nullptr;
    PickHandlerIF* m_pickHandler = nullptr;
    zel::ExternalZELProtocol* m_host = nullptr;
    std::unique_ptr<JavaHelpServer> m_helpServer; // its end closes the help server it started
    bool m_upstreamCheckEnabled = false;
    bool m_embedded;
    bool m_showSplash = true;
    bool m_savePending = false;
    int m_externalPort;
    QStatusBar* m_externalStatusBar = nullptr;
    QString m_titlePrefix;
    QString m_lastTitleSet;
    QTextEdit* m_msgDialog = nullptr; // lives to the end of the process
    int m_msgCount = 0;
    QTimer* m_loadFileTimer = nullptr;
    QTimer* m_quitTimer = nullptr;
    QTimer* m_newSessionTimer = nullptr;
    QStringList m_pendingFiles;
    QStringList m_pendingFileTypes;
    QStringList m_pendingFileOptions;
    QString m_pendingSessionName;
    QString m_lastUpstreamStatus;
    bool m_deferredUpstreamCheck = true;
    ProgressBarCustomisation* m_progressCustomisation = nullptr;
    bool m_ignoreNextUpdate = false;
};
