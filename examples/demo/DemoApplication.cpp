#include "DemoApplication.h"

#include "CommandEditorPage.h"
#include "DemoConfigStore.h"
#include "DemoEngineInterface.h"
#include "DemoExpressionPopups.h"
#include "DemoHostLink.h"
#include "DemoMainWindow.h"
#include "DemoOptionsDialog.h"
#include "DemoToolRunner.h"
#include "DemoWorkspaces.h"
#include "ObjectTreeView.h"
#include "ScriptRunner.h"
#include "ScreenKeeper.h"

#include <zel/ConfigStoreBase.h>
#include <zel/EngineProtocolInterface.h>
#include <zel/EngineStarter.h>
#include <zel/ExpressionPopupsDataBase.h>
#include <zel/FileSaver.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ParamWgt.h>
#include <zel/PreferencesIF.h>
#include <zel/ProgressWgt.h>
#include <zel/Error.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/SocketServer.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <iostream>

namespace {

const int c_splashMs = 1500;
const int c_readyMs = 4000; // then the status bar is free for the engine's news
// Any port above 0 is host mode; the demo's host speaks through the engine.
const int c_demoExternalPort = 1;

QString dataFile(const QString& name)
{
    return QDir(QString::fromUtf8(ZEL_DEMO_DATA_DIR)).filePath(name);
}

bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zel-demo: cannot read %s\n", qPrintable(path));
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// The widget's picture in the file; says on standard output whether it was
// written, as "<What> written to FILE" or "Could not write <what> FILE: reason".
bool writeScreenshot(QWidget* widget, const QString& file, const QString& what)
{
    QString reason;
    const bool saved = zel::FileSaver::saveImage(file, widget->grab().toImage(), nullptr, &reason);
    if (saved)
        std::printf("%s written to %s\n", qPrintable(what), qPrintable(file));
    else
        std::printf("Could not write %s %s: %s\n", qPrintable(what.toLower()), qPrintable(file), qPrintable(reason));
    return saved;
}

// FILE.png -> FILE-splash.png
QString splashScreenshotFile(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-splash.") + info.suffix());
}

QString fileDialogScreenshotFile(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-filedialog.") + info.suffix());
}

QString optionsScreenshotFile(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-options.") + info.suffix());
}

// Edit > Options... on the page, written to the file once it shows, then cancelled.
bool takeOptionsScreenshot(DemoMainWindow& window, const QString& page, const QString& file)
{
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* dialog = qobject_cast<DemoOptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        poll.stop();
        saved = writeScreenshot(dialog, file, QStringLiteral("Options screenshot"));
        dialog->reject();
    });
    poll.start(20);
    DemoOptionsDialog::run(window, page);
    return saved;
}

// File > Save State..., written to the file once it shows, then cancelled.
bool takeFileDialogScreenshot(DemoMainWindow& window, const QString& file)
{
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        saved = writeScreenshot(dialog, file, QStringLiteral("File dialog screenshot"));
        dialog->reject();
    });
    poll.start(20);
    window.saveState();
    return saved;
}

} // namespace

// Run unattended, nobody could answer the fatal-error dialog: the report goes
// to standard error alone and the demo ends.
void DemoApplication::unexpectedError(const std::string& text)
{
    if (!m_options.quitWhenIdle) {
        QTApplication::unexpectedError(text);
        return;
    }
    BasicApplication::unexpectedError(text);
    std::cerr << "zel-demo: unexpected error: " << text << std::endl;
}

int DemoApplication::run(int, char**)
{
    zel::leakcheck::keepPlatformScreens(); // so a leak check needs no stacks through Qt for them
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QString error;
    if (!DemoOptions::parse(arguments, &m_options, &error)) {
        std::fprintf(stderr, "zel-demo: %s\n%s", qPrintable(error), qPrintable(DemoOptions::usage()));
        return 2;
    }
    if (!m_options.scriptFile.isEmpty() && !readText(m_options.scriptFile, &m_script))
        return 2;
    initInternationalization(qApp, {QStringLiteral("Demo")});
    PreferencesIF::instance(PreferencesIF::PostProcessing); // before anything reads a preference (pane heights too)
    DemoOptionsDialog::setDefaultPreferences();
    auto* store = new DemoConfigStore; // registered for the whole run
    store->setUseRemoteHost(!m_options.connectHost.isEmpty());

    // The engine builds its model while the window is made.
    std::optional<zel::EngineStarter> starter = startEngine();
    if (!starter)
        return 1;
    DemoMainWindow window(m_options.host ? c_demoExternalPort : 0);
    window.showSplashScreen();
    window.setSplashComment(zel::QUserMsg("Starting the engine"));
    EngineProtocolInterface* protocol = connectToEngine(*starter);
    if (!protocol)
        return 1;
    auto* engine = new DemoEngineInterface(store); // lives as long as the process
    engine->initialize(protocol);
    window.setSplashComment(zel::QUserMsg("Loading the model"));
    // The expression vocabulary and its menus; the words go stale whenever the engine's objects change.
    auto* vocabulary = new ExpressionPopupsDataBase(engine); // lives as long as the process, like the engine
    store->setExpressionPopupsDataSource(vocabulary);
    store->setExpressionPopupsProvider(new DemoExpressionPopups(&window));
    QObject::connect(engine, &RemoteEngineInterface::updateObjectLists, &window,
                     [vocabulary] { vocabulary->invalidateCache(); });
    window.attachEngine(engine);
    window.workspaces()->readPreferences();
    if (!m_options.toolCommand.isEmpty())
        window.toolRunner()->setCommand({m_options.toolCommand.cbegin(), m_options.toolCommand.cend()});
    window.objectTree()->selectWhenShown(m_options.selectPath);
    if (m_options.host) {
        m_hostLink = new DemoHostLink(&window);
        window.startHostMode(m_hostLink);
    }

    ScriptRunner runner(engine);
    if (!m_options.scriptFile.isEmpty())
        runner.setPrintStates(stdout);
    QObject::connect(&runner, &ScriptRunner::allDone, &window, [this, &window] { allCommandsDone(window); });
    queueCommands(runner);
    if (runner.isDone()) // nothing to send: done as soon as the event loop runs
        QTimer::singleShot(0, &window, [this, &window] { allCommandsDone(window); });
    window.show();
    window.getStatusBar()->showMessage(zel::QUserMsg("Ready"), c_readyMs);
    if (!m_options.viewFile.isEmpty())
        window.viewFile(m_options.viewFile);
    if (m_options.host)
        window.announceReady(); // the last step of the start-up in host mode
    if (m_options.screenshotFile.isEmpty())
        QTimer::singleShot(c_splashMs, &window, &AppWindowBase::hideSplashScreen);
    else if (m_options.solve)
        screenshotWhileSolving(window);
    const int code = QApplication::exec();
    if (m_options.screenshotFile.isEmpty() && !m_options.quitWhenIdle) { // a user's run, not an unattended one
        window.workspaces()->writePreferences();
        PreferencesIF::instance()->saveData();
    }
    // An engine that said goodbye has had its quit; one whose link failed, already
    // reported, has nobody to take it.
    auto* link = dynamic_cast<RemoteEngineProtocol*>(protocol);
    if (!window.engineHasQuit() && (!link || link->isConnected()))
        engine->sendQuit();
    return code;
}

std::optional<zel::EngineStarter> DemoApplication::startEngine()
{
    const bool startEngine = m_options.connectHost.isEmpty();
    if (startEngine && qEnvironmentVariableIsEmpty("ZEL_ENGINE_SCENARIO"))
        qputenv("ZEL_ENGINE_SCENARIO",
                dataFile(m_options.host ? QStringLiteral("host.scenario") : QStringLiteral("demo.scenario"))
                    .toLocal8Bit());
    if (startEngine && qEnvironmentVariableIsEmpty("ZEL_ENGINE_MODEL"))
        qputenv("ZEL_ENGINE_MODEL", dataFile(QStringLiteral("demo.model")).toLocal8Bit());
    if (startEngine && m_options.generatedObjects > 0) // the engine's fixed command line cannot say it
        qputenv("ZEL_ENGINE_GENERATE", QByteArray::number(m_options.generatedObjects));
    // The engine we start listens on a port kept for it until it is connected.
    if (startEngine)
        m_enginePort = std::make_unique<zel::ReservedPort>();
    zel::EngineStarter starter(0, startEngine ? "127.0.0.1" : m_options.connectHost.toStdString(),
                               startEngine ? m_enginePort->port() : m_options.connectPort, !startEngine, 0);
    try {
        starter.startEngine();
    } catch (const zel::Error& e) {
        reportNoEngine(starter, e);
        return std::nullopt;
    }
    return starter;
}

void DemoApplication::reportNoEngine(const zel::EngineStarter& starter, const zel::Error& error)
{
    std::fprintf(stderr, "zel-demo: no engine on %s:%u: %s\n", starter.host().c_str(), unsigned(starter.port()),
                 error.text().c_str());
}

EngineProtocolInterface* DemoApplication::connectToEngine(zel::EngineStarter& starter)
{
    const std::unique_ptr<zel::ReservedPort> keptUntilConnected = std::move(m_enginePort);
    try {
        EngineProtocolInterface* protocol = starter.makeConnection();
        if (auto* remote = dynamic_cast<RemoteEngineProtocol*>(protocol); remote && m_options.replyTimeoutSeconds > 0)
            remote->setReplyTimeout(std::chrono::seconds(m_options.replyTimeoutSeconds));
        return protocol;
    } catch (const zel::Error& e) {
        reportNoEngine(starter, e);
        return nullptr;
    }
}

void DemoApplication::queueCommands(ScriptRunner& runner)
{
    QString text;
    if (readText(dataFile(QStringLiteral("demo.ksl")), &text))
        runner.append(text);
    if (m_options.solve)
        runner.append(QStringLiteral(">solve\n"));
    for (const QString& block : ScriptRunner::splitBlocks(m_script))
        runner.append(block);
}

// In host mode the commands count as done once the host has had its say:
// it has sent its messages and given the engine's lock back.
void DemoApplication::allCommandsDone(DemoMainWindow& window)
{
    if (m_hostLink && !m_hostExchangeDone) {
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [this, &window, poll] {
            if (m_hostLink->messagesHandled() == 0 || !RemoteEngineInterface::derivedInstance()->isIdle()
                || ConfigStoreBase::baseInstance()->isProcessing())
                return;
            poll->deleteLater();
            m_hostExchangeDone = true;
            allCommandsDone(window);
        });
        poll->start(50);
        return;
    }
    if (!window.objectTree()->pendingSelection().isEmpty())
        std::fprintf(stderr, "zel-demo: no object \"%s\" to select\n",
                     qPrintable(window.objectTree()->pendingSelection()));
    if (!m_options.tab.isEmpty())
        showStartPage(window);
    if (!m_options.findText.isEmpty())
        window.objectTree()->findText(m_options.findText);
    if (!m_options.focusParameter.isEmpty())
        focusParameterRow(window);
    if (!m_options.screenshotFile.isEmpty()) {
        QCoreApplication::exit(takeScreenshots(window) ? 0 : 1);
        return;
    }
    if (!m_options.optionsPage.isEmpty())
        QTimer::singleShot(0, &window, [this, &window] { DemoOptionsDialog::run(window, m_options.optionsPage); });
    if (m_options.quitWhenIdle)
        QCoreApplication::exit(0);
}

// --tab: the page in front; the Command Editor shows the selected object's KSL.
void DemoApplication::showStartPage(DemoMainWindow& window)
{
    if (!window.showPage(m_options.tab)) {
        std::fprintf(stderr, "zel-demo: no page \"%s\" to show\n", qPrintable(m_options.tab));
        return;
    }
    const QString selected = window.objectTree()->currentObjectPath();
    if (m_options.tab == QStringLiteral("Command Editor") && !selected.isEmpty())
        window.commandEditor()->showObject(selected);
}

void DemoApplication::focusParameterRow(DemoMainWindow& window)
{
    auto* row = window.findChild<ParamWgt*>(m_options.focusParameter);
    if (!row) {
        std::fprintf(stderr, "zel-demo: no parameter \"%s\" to focus\n", qPrintable(m_options.focusParameter));
        return;
    }
    window.activateWindow();
    row->setFocus(Qt::TabFocusReason); // as a Tab into the row: a float row opens its editor
}

// With --solve, the screenshot shows the engine's progress in the status bar.
void DemoApplication::screenshotWhileSolving(DemoMainWindow& window)
{
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [this, &window, poll] {
        const auto* bar = window.progressWidget() ? window.progressWidget()->findChild<QProgressBar*>() : nullptr;
        if (!bar || window.progressWidget()->isHidden() || bar->value() < 30)
            return;
        poll->stop();
        QCoreApplication::exit(takeScreenshots(window) ? 0 : 1);
    });
    poll->start(50);
}

bool DemoApplication::takeScreenshots(DemoMainWindow& window)
{
    window.showLogPane(); // the picture shows what the demo has logged so far
    if (window.layout())
        window.layout()->activate();
    bool saved = writeScreenshot(&window, m_options.screenshotFile, QStringLiteral("Screenshot"));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("SplashScreen") || !widget->isVisible())
            continue;
        const QString splashFile = splashScreenshotFile(m_options.screenshotFile);
        saved = writeScreenshot(widget, splashFile, QStringLiteral("Splash screenshot")) && saved;
    }
    if (m_options.fileDialog)
        saved = takeFileDialogScreenshot(window, fileDialogScreenshotFile(m_options.screenshotFile)) && saved;
    if (!m_options.optionsPage.isEmpty())
        saved = takeOptionsScreenshot(window, m_options.optionsPage, optionsScreenshotFile(m_options.screenshotFile))
                && saved;
    std::fflush(stdout);
    window.hideSplashScreen();
    return saved;
}
