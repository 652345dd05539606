/*
 * Implements the general part of the main window: the single-instance registration, status bar and
 * progress display, splash screen, title, help, and requests that must wait for the engine. Load,
 * new-session and quit requests are stored and a repeating timer polls until the engine is idle,
 * then the matching do method runs. The progress widget and the splash screen are created on first
 * use, so many methods do nothing while these do not exist. The window registers itself in its
 * constructor and withdraws in its destructor, which also deletes the helper objects it owns.
 */
#include <zel/AppWindowBase.h>

#include <zel/ConfigStoreBase.h>
#include <zel/DialogWindow.h>
#include <zel/EngineInterface.h>
#include <zel/ExternalZELProtocol.h>
#include <zel/JavaHelpServer.h>
#include <zel/PickHandlerIF.h>
#include <zel/PrintEditor.h>
#include <zel/PreferencesIF.h>
#include <zel/ProgressBarCustomisation.h>
#include <zel/ProgressWgt.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>
#include <zel/ZELAssert.h>

#include "core/HardcopyDefaults.h"
#include "shell/SplashScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPushButton>
#include <QEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <iostream>
#include <utility>

// Set by registerInstance() and cleared by the destructor of the same window.
AppWindowBase* AppWindowBase::s_instance = nullptr;

AppWindowBase::AppWindowBase(bool embedded, int externalPort, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_embedded(embedded)
    , m_externalPort(externalPort)
{
    // Registration comes first, so a second window ends the process before it has created widgets
    // or timers.
    registerInstance(this);
    setIconSize(QSize(16, 16));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 3, 3, 3);
    setCentralWidget(central);

    // The timers are only created here and start when a request arrives. They repeat by default,
    // so each handler is called again until it stops its own timer.
    m_loadFileTimer = new QTimer(this);
    m_quitTimer = new QTimer(this);
    m_newSessionTimer = new QTimer(this);
    connect(m_loadFileTimer, &QTimer::timeout, this, &AppWindowBase::loadFileWhenEngineIsAvailable);
    connect(m_quitTimer, &QTimer::timeout, this, &AppWindowBase::quitWhenEngineIsAvailable);
    connect(m_newSessionTimer, &QTimer::timeout, this, &AppWindowBase::newSessionWhenEngineIsAvailable);
    connect(qApp, &QApplication::focusChanged, this, &AppWindowBase::appFocusChanged);
}

AppWindowBase::~AppWindowBase()
{
    // Focus moves while the widget part is destroyed: this part is gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, &AppWindowBase::appFocusChanged);
    // The window owns the handler given to setPickHandler().
    delete m_pickHandler;
    if (m_host) {
        // A host message arriving later must not reach the deleted host interface.
        if (auto* remote = qobject_cast<RemoteEngineInterface*>(EngineInterface::instance()))
            remote->registerHolvaneIF(nullptr);
        delete m_host;
    }
    delete m_progressCustomisation;
    delete m_splash; // a splash screen never hidden is a top-level widget of its own
    // A late baseInstance() must meet the assertion, not a destroyed window.
    if (s_instance == this) {
        // The case name source holds a plain pointer to this window, so it has to be emptied
        // before the window is gone.
        s_instance = nullptr;
        zel::HardcopyDefaults::setCaseNameSource({});
    }
    MainWindowServices::unregisterInstance(this);
}

// Makes the window reachable through baseInstance() and as the source of case names. A second
// registration is fatal: it writes to the error stream and ends the process.
void AppWindowBase::registerInstance(AppWindowBase* window)
{
    if (s_instance) {
        std::cerr << "GUI: FATAL: AppWindowBase could not register Instance,"
                  << "instance already exists." << std::endl;
        std::exit(-1);
    }
    s_instance = window;
    zel::HardcopyDefaults::setCaseNameSource([window] { return window->getCaseName(); });
    MainWindowServices::registerInstance(window);
}

AppWindowBase* AppWindowBase::baseInstance()
{
    if (!s_instance)
        zel::ZELAssertImpl::assertFail("s_instance", "GuiApplication/src/AppWindowBase", __LINE__);
    return s_instance;
}

void AppWindowBase::setApplicationIcon(const QString& name)
{
    QApplication::setWindowIcon(ConfigStoreBase::baseInstance()->getIcon(name));
}

// Sets the flag and returns the value it had before, so reading and resetting take one call.
bool AppWindowBase::ignoreNextUpdate(bool flag)
{
    return std::exchange(m_ignoreNextUpdate, flag);
}

// --- Status bar and progress -------------------------------------------------

QStatusBar* AppWindowBase::getStatusBar()
{
    return m_externalStatusBar ? m_externalStatusBar : statusBar();
}

void AppWindowBase::showStatusMessage(const QString& text, int timeoutMs)
{
    getStatusBar()->showMessage(text, timeoutMs);
}

// Once a bar is given, getStatusBar() returns it in place of the window's own bar, which is
// hidden. A null bar is ignored and leaves the current one in use.
void AppWindowBase::setExternalStatusBar(QStatusBar* bar)
{
    if (!bar)
        return;
    statusBar()->hide();
    m_externalStatusBar = bar;
    if (m_progress) {
        // QStatusBar::removeWidget() hides the widget without deleting it, so the same progress
        // widget can move to the new bar.
        statusBar()->removeWidget(m_progress);
        bar->addPermanentWidget(m_progress, 1);
        m_progress->hide();
    }
}

// Does nothing if the widget exists, so callers may ask for it each time. The customisation
// pointer is passed as it stands now, so getProgressBarCustomisation() has to be called earlier
// for the widget to receive that object.
void AppWindowBase::createProgressBar()
{
    if (m_progress)
        return;
    m_progress = new ProgressWgt(getStatusBar(), m_progressCustomisation);
    m_progress->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    getStatusBar()->addPermanentWidget(m_progress, 0);
    m_progress->hide();
}

void AppWindowBase::setProgress(int percent, const QString& text)
{
    createProgressBar();
    m_progress->show();
    m_progress->setProgress(percent, text);
}

void AppWindowBase::setBusy(QString p_opName)
{
    createProgressBar();
    m_progress->show();
    m_progress->setBusy(p_opName);
}

void AppWindowBase::resetProgress()
{
    if (!m_progress)
        return;
    m_progress->hide();
    m_progress->resetProgress();
}

// Unlike resetProgress(), this reports 100 percent before clearing. The widget is hidden first, so
// the final state does not flash up.
void AppWindowBase::resetBusy()
{
    if (!m_progress)
        return;
    m_progress->hide();
    m_progress->setProgress(100, QStringLiteral("Finished"));
    m_progress->resetProgress();
}

// The widths go straight to the progress widget and are not remembered, so a call made before the
// widget exists has no effect.
void AppWindowBase::setProgressBarLayout(int labelWidth, int barWidth, int extensionWidth)
{
    if (!m_progress)
        return;
    m_progress->setLabelWidth(labelWidth);
    m_progress->setBarWidth(barWidth);
    m_progress->setExtensionWidth(extensionWidth);
}

// Created on the first call and owned by the window; later calls return the same object.
ProgressBarCustomisation* AppWindowBase::getProgressBarCustomisation()
{
    if (!m_progressCustomisation)
        m_progressCustomisation = new ProgressBarCustomisation;
    return m_progressCustomisation;
}

// Returns the name the progress widget gives its button, or an empty string while there is no
// progress widget.
QString AppWindowBase::enableInterruptButton()
{
    if (!m_progress)
        return QString();
    const QString name = m_progress->enableInterruptButton();
    // One connection however often the button is asked for.
    connect(m_progress, &ProgressWgt::interruptRequested, this, &AppWindowBase::interruptOperation,
            Qt::UniqueConnection);
    return name;
}

// --- Splash screen -----------------------------------------------------------

void AppWindowBase::showSplashScreen()
{
    if (m_showSplash) {
        if (!m_splash)
            m_splash = new SplashScreen;
        // Without a configured file the splash screen is still shown, just without a pixmap set
        // here.
        const QString splashFile = ConfigStoreBase::baseInstance()->getSplashFile();
        if (!splashFile.isEmpty())
            m_splash->setPixmap(*ConfigStoreBase::baseInstance()->getPixmap(splashFile));
        if (!windowIcon().isNull())
            m_splash->setWindowIcon(windowIcon());
        m_splash->show();
    }
    // Lets the splash screen paint before the caller goes on with long work. Other pending events
    // are handled too, so slots may run inside this call, even when no splash screen is wanted.
    QCoreApplication::processEvents();
}

void AppWindowBase::setSplashComment(const QString& text)
{
    if (m_showSplash && m_splash)
        m_splash->setComment(text);
    QCoreApplication::processEvents();
}

void AppWindowBase::hideSplashScreen()
{
    if (!m_splash)
        return;
    // The pointer is reset after the deletion, so comments that arrive later are ignored and
    // another showSplashScreen() creates a new screen.
    m_splash->hide();
    delete m_splash;
    m_splash = nullptr;
}

// --- Picking -----------------------------------------------------------------

void AppWindowBase::setPickHandler(PickHandlerIF* handler)
{
    m_pickHandler = handler;
}

void AppWindowBase::notifyPointPicking(ParamWgt* requester, bool on)
{
    if (m_pickHandler)
        m_pickHandler->notifyPointPicking(requester, on);
}

void AppWindowBase::stopPickNotification()
{
    if (m_pickHandler)
        m_pickHandler->stopPickNotification();
}

// --- Title -------------------------------------------------------------------

void AppWindowBase::setWindowTitlePrefix(const std::string& prefix)
{
    // The separator is part of the stored prefix, so the comparison below is made with it. A
    // prefix "Case 1" and an application name "App" give the title "Case 1 - App".
    const QString newPrefix = zel::MakeQString(prefix) + QStringLiteral(" - ");
    if (newPrefix == m_titlePrefix)
        return;
    m_titlePrefix = newPrefix;
    updateTitle();
}

void AppWindowBase::updateTitle()
{
    // Remembered so that paintEvent() can tell this title from one set elsewhere.
    m_lastTitleSet = m_titlePrefix + ConfigStoreBase::baseInstance()->getAppName();
    setWindowTitle(m_lastTitleSet);
}

// The repair is posted as an event instead of being done while painting. event() receives it later
// and calls updateTitle(), after which the two titles match and no more events are posted.
void AppWindowBase::paintEvent(QPaintEvent* event)
{
    // Once the host has set a prefix, a title changed from elsewhere is put back.
    if (!m_titlePrefix.isEmpty() && windowTitle() != m_lastTitleSet)
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(c_updateTitleEvent)));
    QMainWindow::paintEvent(event);
}

bool AppWindowBase::event(QEvent* event)
{
    if (event->type() == QEvent::Type(c_updateTitleEvent)) {
        updateTitle();
        return true;
    }
    return QMainWindow::event(event);
}

// --- Deferred host requests --------------------------------------------------

void AppWindowBase::startUnlessActive(QTimer* timer, int milliseconds)
{
    // Starting a running QTimer again would restart its interval, so a quick series of requests
    // could keep putting off the poll.
    if (!timer->isActive())
        timer->start(milliseconds);
}

// Queues the request in three lists that belong together by position, so entries must be added and
// removed in all three at once.
void AppWindowBase::loadFile(const std::string& file, const std::string& type, const std::string& options)
{
    m_pendingFiles << QString::fromStdString(file);
    m_pendingFileTypes << QString::fromStdString(type);
    m_pendingFileOptions << QString::fromStdString(options);
    startUnlessActive(m_loadFileTimer, 200);
}

void AppWindowBase::loadFileWhenEngineIsAvailable()
{
    if (m_pendingFiles.isEmpty()) {
        m_loadFileTimer->stop();
        return;
    }
    // The timer is still running here, so the next timeout tries again.
    if (!isEngineIdle())
        return;
    m_loadFileTimer->stop();
    // Dequeue first: a nested event loop inside doLoadFile must not load it again.
    const QString file = m_pendingFiles.takeFirst();
    const QString type = m_pendingFileTypes.takeFirst();
    const QString options = m_pendingFileOptions.takeFirst();
    doLoadFile(file, type, options);
    // Each pass loads one file. With two files queued, the first is loaded now and the second at a
    // later timeout that finds the engine idle.
    if (!m_pendingFiles.isEmpty())
        startUnlessActive(m_loadFileTimer, 200);
}

// Only one name is kept: a second request made while the first still waits replaces its name, and
// one session is started.
void AppWindowBase::newSession(const std::string& name)
{
    m_pendingSessionName = QString::fromStdString(name);
    startUnlessActive(m_newSessionTimer, 200);
}

void AppWindowBase::newSessionWhenEngineIsAvailable()
{
    if (!isEngineIdle())
        return;
    // Stopped before the session starts, so that a nested event loop cannot fire the timer and
    // start it again.
    m_newSessionTimer->stop();
    doNewSession(m_pendingSessionName);
}

// Without a viewer the window quits at once; with one it waits until the engine is idle, checked
// every 100 milliseconds.
void AppWindowBase::sendQuit()
{
    if (!hasViewer()) {
        doSendQuit();
        return;
    }
    startUnlessActive(m_quitTimer, 100);
}

void AppWindowBase::quitWhenEngineIsAvailable()
{
    if (!isEngineIdle())
        return;
    m_quitTimer->stop();
    doSendQuit();
}

void AppWindowBase::doSendQuit()
{
    // The host state is cleared before close(), so code that runs during closing already sees a
    // window without a host port. A port of 0 also keeps doOnFocusCheck() from doing anything.
    m_externalPort = 0;
    m_embedded = false;
    EngineInterface::instance()->setKSLSentToEngineFlag(false);
    close();
}

void AppWindowBase::doNewSession(const QString&)
{
}

void AppWindowBase::doLoadFile(const QString&, const QString&, const QString&)
{
}

// The load, new-session and quit requests all wait for this answer.
bool AppWindowBase::isEngineIdle()
{
    return RemoteEngineInterface::derivedInstance()->isIdle();
}

// --- Help and hardcopy -------------------------------------------------------

void AppWindowBase::initializeHelp(const QString& applicationName)
{
    // Both forms of showHelp() use this server, so help has to be initialised before either is
    // called. A further call replaces the server.
    m_helpServer = std::make_unique<JavaHelpServer>(applicationName);
}

void AppWindowBase::showHelp(const QString& topic, const QString& section)
{
    m_helpServer->showHelp(topic, section, JavaHelpServer::RegularHelp);
}

// Shows help for the widget under the mouse pointer. widgetAt() returns null when the pointer is
// over no widget of this application, and then the master contents are opened.
void AppWindowBase::showHelp()
{
    if (QWidget* widget = QApplication::widgetAt(QCursor::pos())) {
        getStatusBar()->showMessage(zel::QUserMsg("Showing context help..."), 1000);
        m_helpServer->showHelp(widget);
        return;
    }
    getStatusBar()->showMessage(zel::QUserMsg("Showing master contents..."), 1000);
    showHelp(QStringLiteral("Master Contents"), QString());
}

void AppWindowBase::helpInstallation()
{
    showHelp(QStringLiteral("Installation"), QString());
}

void AppWindowBase::printGraphics()
{
    auto* editor = new PrintEditor(nullptr, nullptr);
    // An existing HARDCOPY object supplies the editor's settings; otherwise the editor starts from
    // its defaults.
    if (EngineInterface::instance()->countObjectsByType(QStringLiteral("HARDCOPY")) != 0)
        editor->updateKSLFrom(QStringLiteral("HARDCOPY"));
    else
        editor->defaultState();

    DialogWindow dialog(this, zel::QUserMsg("Save Picture"), true);
    dialog.setOkText(zel::QUserMsg("Save"));
    dialog.setWidget(editor); // the dialog deletes it
    if (dialog.exec() == QDialog::Accepted)
        statusBar()->showMessage(zel::QUserMsg("Saving graphics data to file... "), 2000);
}

// --- Other operations --------------------------------------------------------

void AppWindowBase::preferencesChange()
{
    PreferencesIF::instance();
}

// The search begins with the object itself, so it may be its own result. A null object or a chain
// without a match gives null.
QObject* AppWindowBase::findAncestorByName(QObject* object, const QString& name)
{
    for (; object; object = object->parent()) {
        if (object->objectName() == name)
            return object;
    }
    return nullptr;
}

// Compares the exact class name at each level, so an object of a derived class does not match the
// name of its base class.
QObject* AppWindowBase::findAncestorOfType(QObject* object, const QString& className)
{
    for (; object; object = object->parent()) {
        if (QLatin1String(object->metaObject()->className()) == className)
            return object;
    }
    return nullptr;
}
