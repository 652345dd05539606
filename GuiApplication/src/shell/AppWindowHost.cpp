// The side of the main window that faces the project host: registration and
// handshake, notifications, host preferences, the host-traffic window, the
// host tool bar and the upstream-data check.
#include <zel/AppWindowBase.h>

#include <zel/ConfigStoreBase.h>
#include <zel/EngineInterface.h>
#include <zel/ExternalZELProtocol.h>
#include <zel/KSLValueRefusal.h>
#include <zel/MessageValidatorIF.h>
#include <zel/PreferencesIF.h>
#include <zel/QStringMapUtils.h>
#include <zel/QUserMsg.h>
#include <zel/QXConstants.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StringConversions.h>
#include <zel/AbsolutePathInfo.h>

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <map>

namespace {

// Preferences handled by the viewer: setPreferences() stores them and emits a signal for them, but
// keeps them out of the command to the engine.
const char* const s_viewerMouseKeys[] = {
    "Left Button Function",       "Middle Button Function",       "Right Button Function",
    "Shift Left Button Function", "Shift Middle Button Function", "Shift Right Button Function",
    "Ctrl Left Button Function",  "Ctrl Middle Button Function",  "Ctrl Right Button Function",
};

// The whole name has to match, including case and spaces.
bool isViewerMouseKey(const QString& name)
{
    for (const char* key : s_viewerMouseKeys) {
        if (name == QLatin1String(key))
            return true;
    }
    return false;
}

// The host's entry as one item of ">setPreferences"'s list, "name=value",
// with the value's own "," replaced; an entry the list cannot carry (a "," in
// the name, a control character) stays out of the command.
QString preferenceItem(const QString& name, const QString& value)
{
    // The list uses "," between its items, so a name "Range" with the value "1,5" becomes
    // "Range=1&5".
    const QString item = name + QLatin1Char('=') + QString(value).replace(QLatin1Char(','), QLatin1Char('&'));
    return zel::kslItemRefusal(item, QStringLiteral("preference")).isEmpty() ? item : QString();
}

const QString s_resType = QStringLiteral("res");

} // namespace

// --- registration and handshake ----------------------------------------------

void AppWindowBase::registerHolvaneInterface(zel::ExternalZELProtocol* host)
{
    // The window takes ownership of the host, which its destructor deletes. The engine interface
    // gets the host only as a message validator; if the host does not implement that interface,
    // the cast gives null and null is registered.
    m_host = host;
    if (auto* remote = qobject_cast<RemoteEngineInterface*>(EngineInterface::instance()))
        remote->registerHolvaneIF(dynamic_cast<MessageValidatorIF*>(host));
}

// Tells the host that the window is ready, then turns on the upstream-data check, which stays off
// until this call. Without a host nothing happens.
void AppWindowBase::notifyExternalInitialized()
{
    if (!m_host)
        return;
    m_host->notifyExternal(zel::qx::codeREDY,
                           "GUI PID = " + zel::MakeStdString(ConfigStoreBase::baseInstance()->getPid()));
    m_upstreamCheckEnabled = true;
    if (auto* remote = qobject_cast<RemoteEngineInterface*>(EngineInterface::instance())) {
        remote->startENBTimer();
        // The signal picks up a check that was put off while the engine was busy. The unique
        // connection keeps a repeated call from running it twice for each signal.
        connect(remote, &RemoteEngineInterface::updateObjectLists, this, &AppWindowBase::performOnFocusCheck,
                Qt::UniqueConnection);
    }
}

// --- notifications -----------------------------------------------------------

void AppWindowBase::notifyExternalDone()
{
    // The host is told only about a save that is pending, so further calls for the same save send
    // nothing.
    if (!m_host || !m_savePending)
        return;
    setSavePending(false);
    m_host->notifyExternal(zel::qx::codeDONE);
}

void AppWindowBase::sendProjectSave()
{
    if (!m_host)
        return;
    m_host->notifyExternal(zel::qx::codePRJS);
    // Once the project save has been requested, the commands sent so far no longer count as
    // unsaved changes.
    EngineInterface::instance()->setKSLSentToEngineFlag(false);
}

void AppWindowBase::sendSaveData()
{
    if (m_host)
        m_host->notifyExternal(zel::qx::codeSDAT);
}

void AppWindowBase::sendCellRefresh()
{
    if (m_host)
        m_host->notifyExternal(zel::qx::codeREFC);
}

void AppWindowBase::sendQxProjectMenuActivated(std::string action)
{
    if (m_host)
        m_host->notifyExternal(zel::qx::codePMNU, action);
}

// The argument is the checked state from the button's clicked signal and plays no part here.
void AppWindowBase::raiseQxProjectSchematic(bool)
{
    sendQxProjectMenuActivated(zel::qx::actionSwitchToQX);
}

void AppWindowBase::sendQxAppClose()
{
    if (m_host)
        m_host->notifyExternal(zel::qx::messageQUIT, std::string());
}

void AppWindowBase::updateQXCaseName()
{
    if (m_host)
        m_host->notifyExternal(zel::qx::codeCASE, zel::MakeStdString(getCaseName()));
}

// ActivationChange arrives both when the window becomes active and when it stops being active; the
// isActiveWindow() test lets only the first reach the host.
void AppWindowBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_host)
        m_host->notifyExternal(zel::qx::codeFOCS);
    QMainWindow::changeEvent(event);
}

// Chooses the host task and the status text together, so both are set whenever the code after the
// switch is reached. An application without a task of its own returns early, with no message and
// no request.
void AppWindowBase::activateZELApplication(ZELApp app)
{
    if (!m_host)
        return;
    const std::string* task = nullptr;
    const char* status = nullptr;
    switch (app) {
    case SetUpApp:
        task = &zel::qx::taskActivatePreProcessor;
        status = "Starting Tarvo-Pre...";
        break;
    case SolverManagerApp:
        task = &zel::qx::taskActivateSolverManager;
        status = "Starting Tarvo-Solver Manager...";
        break;
    case PostProcessingApp:
        task = &zel::qx::taskActivatePostProcessor;
        status = "Starting Pellar...";
        break;
    default:
        return;
    }
    getStatusBar()->showMessage(zel::QUserMsg(status), 1000);
    m_host->notifyExternal(zel::qx::codePTSK, *task);
}

void AppWindowBase::updateQXPreferences(ZELApp)
{
    // The host has no request for updating an application's preferences.
}

// Sends the host a map with one entry, the absolute path as key and the file type as value.
void AppWindowBase::registerFileChange(const QString& path, const QString& type)
{
    if (!m_host)
        return;
    const std::map<std::string, std::string> entry{
        {zel::MakeStdString(zel::absoluteFilePath(zel::MakeStdString(path))), zel::MakeStdString(type)}};
    m_host->notifyExternal(zel::qx::codeFILE, entry);
}

// Derives the type from the end of the path and hands over to the form with two arguments. The
// types are tried in the order listed and the first match wins; a path that ends in none of them
// is registered as "res". An empty path is ignored.
void AppWindowBase::registerFileChange(const QString& path)
{
    if (path.isEmpty())
        return;
    static const std::string* const types[] = {
        &zel::qx::fileTypeTarvo, &zel::qx::fileTypeDef, &zel::qx::fileTypeGtm, &zel::qx::fileTypeCst,
        &zel::qx::fileTypeOut,   &zel::qx::fileTypeRes, &zel::qx::fileTypeBak, &zel::qx::fileTypeErr,
        &zel::qx::fileTypeXml,
    };
    for (const std::string* type : types) {
        const QString suffix = zel::MakeQString(*type);
        if (path.endsWith(suffix)) {
            registerFileChange(path, suffix);
            return;
        }
    }
    registerFileChange(path, s_resType);
}

// --- what the host asks of the window ----------------------------------------

void AppWindowBase::resizeWindow(int width, int height)
{
    QWidget::resize(width, height);
}

void AppWindowBase::showApp(bool show)
{
    if (!show) {
        hide();
        return;
    }
    // The parameter has the same name as the method, so the call needs the explicit object.
    this->show();
    ConfigStoreBase::baseInstance()->getBaseFileDialog();
}

// Reads name and value pairs from the host's text and stores each as a preference. Mouse button
// functions are then announced by a signal, and the others go to the engine in a single command.
// Without a viewer nothing is stored or sent.
void AppWindowBase::setPreferences(const std::string& lines)
{
    const ParamMap entries = QStringMapUtils::createNameValueMap(zel::MakeQString(lines));
    if (!hasViewer())
        return;
    bool viewerKeyChanged = false;
    QStringList forEngine;
    for (const auto& [name, value] : entries) {
        PreferencesIF::instance()->setPrefValue(name, value);
        if (isViewerMouseKey(name)) {
            viewerKeyChanged = true;
            continue;
        }
        // An entry that the command cannot carry has already been stored as a preference above;
        // only the engine does not get it.
        const QString item = preferenceItem(name, value);
        if (!item.isEmpty())
            forEngine << item;
    }
    const auto settings = zel::makeKSLList(forEngine, QStringLiteral("preference"));
    // Nothing is sent if the list was refused or if the host set only mouse button functions.
    if (settings && !settings->empty()) {
        // The host's preferences are no change of the model that needs saving.
        EngineInterface* engine = EngineInterface::instance();
        // Sending may change the flag, so its value is read before the command and put back
        // afterwards. Changes that were already unsaved stay marked as such.
        const bool kslSent = engine->getKSLSentToEngineFlag();
        RemoteEngineInterface::derivedInstance()->sendKSL(QStringLiteral(">setPreferences ") + zel::qText(*settings)
                                                          + QLatin1Char('\n'));
        engine->setKSLSentToEngineFlag(kslSent);
    }
    // Emitted once after the loop, when all values are stored, so a receiver reads the complete
    // new set however many keys changed.
    if (viewerKeyChanged)
        emit viewerPreferencesChanged();
}

// --- host-traffic window and tool bar ----------------------------------------

void AppWindowBase::initMsgDialog()
{
    // The window appears only if the environment variable is set, whatever its value, and a second
    // call keeps the existing one.
    if (!std::getenv("ZEL_EXTERNAL_DEBUG") || m_msgDialog)
        return;
    // Created without a parent, so it is a separate top-level window.
    m_msgDialog = new QTextEdit;
    m_msgDialog->setObjectName(QStringLiteral("external process messages"));
    m_msgDialog->setPlainText(QStringLiteral("External Process messages"));
    m_msgDialog->setWindowTitle(windowTitle() + QStringLiteral(" : External Process messages"));
    m_msgDialog->show();
}

void AppWindowBase::addMsg(const std::string& message)
{
    // Messages are counted even without a window, so the numbers give the position in the whole
    // traffic. If three messages came before the window was opened, the first one shown starts
    // with "4 :".
    ++m_msgCount;
    if (!m_msgDialog)
        return;
    m_msgDialog->append(QString::number(m_msgCount) + QStringLiteral(" :") + zel::MakeQString(message));
    m_msgDialog->append(QString(100, QLatin1Char('-')));
}

void AppWindowBase::addQxProjectActions()
{
    const QIcon icon(*ConfigStoreBase::baseInstance()->getPixmap(QStringLiteral("Project3D16.xpm")));
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("project button"));
    button->setText(zel::QUserMsg("Project"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(icon);
    const QString help = zel::QUserMsg("Return to the project view of Quillex");
    button->setToolTip(help);
    button->setWhatsThis(help);
    button->setStatusTip(help);
    connect(button, &QToolButton::clicked, this, &AppWindowBase::raiseQxProjectSchematic);

    auto* toolBar = new QToolBar(zel::QUserMsg("Quillex Tools"), this);
    // QMainWindow::saveState() and restoreState() recognise a tool bar by its object name, so it
    // should stay the same and not be translated.
    toolBar->setObjectName(QStringLiteral("Quillex Tools"));
    addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->addWidget(button);
}

// --- upstream-data check -----------------------------------------------------

void AppWindowBase::appFocusChanged(QWidget* old, QWidget*)
{
    // A null old widget means that no widget of this application had the focus before, as when the
    // user comes back from another program. Focus moving between the window's own widgets starts
    // no check.
    if (!old)
        doOnFocusCheck();
}

void AppWindowBase::performOnFocusCheck()
{
    if (!m_deferredUpstreamCheck)
        return;
    // Cleared before the check, because doOnFocusCheck() sets it again if the engine is still
    // busy.
    m_deferredUpstreamCheck = false;
    doOnFocusCheck();
}

// Asks the engine whether upstream data has changed and, if the user agrees, has the host refresh
// the cell. It needs a host port above 0 and does nothing while another check is under way. If the
// engine is busy, the check is noted and performOnFocusCheck() runs it later.
void AppWindowBase::doOnFocusCheck()
{
    if (m_externalPort <= 0 || !m_upstreamCheckEnabled)
        return;
    if (ConfigStoreBase::baseInstance()->isProcessing()) {
        m_deferredUpstreamCheck = true;
        return;
    }
    // Focus changes while the engine is asked and the question is open start no other check.
    m_upstreamCheckEnabled = false;
    const QString status = EngineInterface::instance()->requestRefreshRequiredStatusString();
    // Each status is asked about once. If the user declines at status "A", another "A" is passed
    // over, while a change to "B" brings the question up again. An empty status asks nothing and
    // leaves the remembered one in place.
    if (!status.isEmpty() && status != m_lastUpstreamStatus) {
        const QString previous = m_lastUpstreamStatus;
        m_lastUpstreamStatus = status;
        if (askToRefreshForUpstreamData()) {
            // The engine may have started work while the question was open, so its state is tested
            // again. The refresh is then not sent; with the earlier status put back, the deferred
            // check sees this one as new.
            if (ConfigStoreBase::baseInstance()->isProcessing()) {
                m_lastUpstreamStatus = previous; // asked again after the engine's work
                m_deferredUpstreamCheck = true;
            } else {
                sendCellRefresh();
            }
        }
    }
    // No path returns between switching the check off and this line; an early return added there
    // would have to switch it on again.
    m_upstreamCheckEnabled = true;
}

bool AppWindowBase::askToRefreshForUpstreamData()
{
    QMessageBox box(QMessageBox::Warning, zel::QUserMsg("New Upstream Data Found!"),
                    zel::QUserMsg("New upstream data exists!\nDo you want to refresh this simulation?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("new upstream data"));
    QPushButton* yes = box.addButton(zel::QUserMsg("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(zel::QUserMsg("&No"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("yes button"));
    no->setObjectName(QStringLiteral("no button"));
    box.setDefaultButton(yes);
    // Closing the box with Escape counts as No, so a refresh needs an explicit Yes.
    box.setEscapeButton(no);
    box.exec();
    // The buttons are custom ones, so the answer is taken from the clicked button and not from the
    // result of exec().
    return box.clickedButton() == yes;
}
