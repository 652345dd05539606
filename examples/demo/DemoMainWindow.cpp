#include "DemoMainWindow.h"

#include "CommandEditorPage.h"
#include "DemoEditController.h"
#include "DemoChartPage.h"
#include "DemoEngineInterface.h"
#include "DemoMacrosPage.h"
#include "DemoExpressionPane.h"
#include "DemoFileDialog.h"
#include "DemoOptionsDialog.h"
#include "DemoPickHandler.h"
#include "DemoPictureEditor.h"
#include "DemoToolRunner.h"
#include "DemoTreeToolbar.h"
#include "DemoVariablesPage.h"
#include "DemoWorkspaces.h"
#include "ObjectParamsView.h"
#include "ObjectTreeView.h"

#include <zel/ConfigStoreBase.h>
#include <zel/FileChecker.h>
#include <zel/FileTextProvider.h>
#include <zel/JavaHelpServer.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectSelector.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ParamPanel.h>
#include <zel/QUserMsg.h>
#include <zel/ReadableFile.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/StreamTextProvider.h>
#include <zel/TextView.h>
#include <zel/TypedNameFileDialog.h>

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const int c_messageMs = 4000;
// The log pane grows with its lines from the fewest to the most; from then
// on its height is the user's.
const int c_logFewestLines = 2;
const int c_logMostLines = 8;
const QSize c_smallestSize(960, 600);

// The state file and the saved objects are items of the ">savestate" command's list.
const QString c_stateFile = QStringLiteral("state file");
const QString c_savedObject = QStringLiteral("saved object");
} // namespace

DemoMainWindow::DemoMainWindow(int externalPort)
    : AppWindowBase(false, externalPort)
    , HelpLink(QStringLiteral("Demo Main Window"))
    , m_splitter(new QSplitter(Qt::Horizontal, centralWidget()))
{
    setObjectName(QStringLiteral("demoMainWindow"));
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->setChildrenCollapsible(false);
    centralWidget()->layout()->addWidget(m_splitter);
    createLogPane();
    createMenus();
    createProgressBar();
    enableInterruptButton();
    initializeHelp(QStringLiteral("Tarvo-Pre"));
    updateTitle();
    resize(defaultSize());
}

// The preferred size where the screen has room for it; on a smaller screen
// its room, but no less than a usable window.
QSize DemoMainWindow::defaultSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return preferredSize();
    return preferredSize().boundedTo(screen->availableSize()).expandedTo(c_smallestSize);
}

// Room for the tree's names and values, and for an editor's rows under the
// object list beside it.
QSize DemoMainWindow::preferredSize()
{
    return {1200, 840};
}

// The base window keeps its help client for good; the demo has one window,
// so the client (and the help server it started) ends with it.
void DemoMainWindow::createMenus()
{
    QMenu* file = menuBar()->addMenu(zel::QUserMsg("&File"));
    QAction* solveAction = file->addAction(zel::QUserMsg("&Solve"), this, &DemoMainWindow::solve);
    solveAction->setObjectName(QStringLiteral("solveAction"));
    solveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* saveStateAction = file->addAction(zel::QUserMsg("Save &State..."), this, &DemoMainWindow::saveState);
    saveStateAction->setObjectName(QStringLiteral("saveStateAction"));
    QAction* savePictureAction = file->addAction(zel::QUserMsg("Save &Picture..."), this, [this] {
        if (m_engine)
            DemoPictureEditor::run(*this);
    });
    savePictureAction->setObjectName(QStringLiteral("savePictureAction"));
    QAction* viewFileAction = file->addAction(zel::QUserMsg("&View File..."), this, qOverload<>(&DemoMainWindow::viewFile));
    viewFileAction->setObjectName(QStringLiteral("viewFileAction"));
    file->addSeparator();
    QAction* quitAction = file->addAction(zel::QUserMsg("&Quit"), this, &QWidget::close);
    quitAction->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(zel::QUserMsg("&Edit"));
    QAction* optionsAction = edit->addAction(zel::QUserMsg("&Options..."), this, [this] { DemoOptionsDialog::run(*this); });
    optionsAction->setObjectName(QStringLiteral("optionsAction"));

    QMenu* tools = menuBar()->addMenu(zel::QUserMsg("&Tools"));
    QAction* runToolAction = tools->addAction(zel::QUserMsg("&Run Tool"), this, &DemoMainWindow::runTool);
    runToolAction->setObjectName(QStringLiteral("runToolAction"));

    QMenu* help = menuBar()->addMenu(zel::QUserMsg("&Help"));
    QAction* contextAction = help->addAction(zel::QUserMsg("&Context Help"), this, &DemoMainWindow::contextHelp);
    contextAction->setObjectName(QStringLiteral("contextHelpAction"));
    contextAction->setShortcut(QKeySequence(Qt::Key_F1));
    contextAction->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(zel::QUserMsg("&Installation"), this, &AppWindowBase::helpInstallation);
}

void DemoMainWindow::createLogPane()
{
    auto* dock = new QDockWidget(zel::QUserMsg("Log"), this);
    dock->setObjectName(QStringLiteral("logDock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_log = new TextView(dock);
    m_log->setObjectName(QStringLiteral("logPane"));
    m_logText = new StreamTextProvider;
    m_log->setTextProvider(m_logText);
    dock->setWidget(m_log);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide(); // until there is something to read: the edit area keeps its height
    m_tools = new DemoToolRunner(m_logText, getStatusBar(), this);
    connect(m_tools, &DemoToolRunner::logged, this, &DemoMainWindow::fitLogPane);
}

// As tall as the log's lines, within the fewest and the most, and never
// shorter than it was made before: an empty log takes little from the edit area.
void DemoMainWindow::fitLogPane()
{
    auto* dock = static_cast<QDockWidget*>(m_log->parentWidget());
    if (dock->isHidden() || m_logPaneLines >= c_logMostLines)
        return;
    const int lines = std::clamp(int(m_logText->getLineCount()), c_logFewestLines, c_logMostLines);
    if (lines <= m_logPaneLines)
        return;
    m_logPaneLines = lines;
    // The viewer shows one line less than fits its text area's viewport, whose lines
    // start below the frame and the document's margin, and a long line brings a scroll bar.
    const auto* text = m_log->findChild<QTextEdit*>(QStringLiteral("text area"));
    const QTextDocument* document = text->document();
    const qreal lineHeight = document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
    const int around = dock->sizeHint().height() - text->sizeHint().height() + 2 * text->frameWidth()
                       + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const qreal lineArea = document->documentMargin() + (lines + 1) * lineHeight;
    resizeDocks({dock}, {around + int(std::ceil(lineArea))}, Qt::Vertical);
}

QString DemoMainWindow::logText() const
{
    return QString::fromStdString(m_logText->getText(0, -1));
}

void DemoMainWindow::showLogPane()
{
    m_log->parentWidget()->show();
    m_log->update(); // the lines logged since the viewer last looked
    fitLogPane();
}

void DemoMainWindow::logLine(const QString& line, bool showPane)
{
    appendLogLine(*m_logText, line);
    if (showPane)
        showLogPane();
    else
        fitLogPane();
}

// A new text or a new tenth of the way: the predicted steps in between would flood the log.
void DemoMainWindow::setProgress(int percent, const QString& text)
{
    AppWindowBase::setProgress(percent, text);
    if (text.isEmpty() || (text == m_lastProgress && percent / 10 == m_lastProgressTenth))
        return;
    m_lastProgress = text;
    m_lastProgressTenth = percent / 10;
    logLine(QStringLiteral("%1 (%2%)").arg(text).arg(percent), true);
}

void DemoMainWindow::resetProgress()
{
    AppWindowBase::resetProgress();
    m_lastProgress.clear();
}

void DemoMainWindow::viewFile()
{
    const QString fileName = zel::TypedNameFileDialog::askOpenFileName(this, zel::QUserMsg("View File"));
    if (!fileName.isEmpty())
        viewFile(fileName);
}

TextView* DemoMainWindow::viewFile(const QString& fileName)
{
    const QString problem = zel::whyNotReadable(fileName);
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, zel::QUserMsg("View File"), problem);
        return nullptr;
    }
    auto* viewer = new TextView(this);
    viewer->setWindowFlags(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setObjectName(QStringLiteral("fileViewer"));
    viewer->setWindowTitle(zel::QUserMsg("View File - %1").arg(fileName.toStdString()));
    viewer->setTextProvider(new FileTextProvider(QFile::encodeName(fileName).toStdString()));
    viewer->resize(720, 480);
    viewer->show();
    return viewer;
}

void DemoMainWindow::attachEngine(DemoEngineInterface* engine)
{
    m_engine = engine;
    // The tree, with the expression pane below it.
    auto* treeColumn = new QWidget(m_splitter);
    auto* columnLayout = new QVBoxLayout(treeColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new ObjectTreeView(engine, getStatusBar(), treeColumn);
    columnLayout->addWidget(DemoTreeToolbar::besideTree(m_tree, treeColumn), 1);
    m_expressionPane = new DemoExpressionPane(treeColumn);
    columnLayout->addWidget(m_expressionPane);
    m_splitter->insertWidget(0, treeColumn);
    setPickHandler(new DemoPickHandler(m_tree)); // rows waiting for a pick take objects clicked in the tree
    m_workspaces = new DemoWorkspaces(engine, m_splitter);
    m_workspaces->addViewActions(this);
    m_params = m_workspaces->objectParams();
    m_commandEditor = m_workspaces->commandEditor();
    DemoChartPage::addTo(this, engine, m_workspaces);
    DemoVariablesPage::addTo(engine, m_workspaces);
    DemoMacrosPage::addTo(m_workspaces, engine, getStatusBar());
    m_splitter->addWidget(m_workspaces);
    // The tree keeps its share, for the names and values of parameter rows.
    m_splitter->setStretchFactor(0, 5);
    m_splitter->setStretchFactor(1, 7);
    const int treeWidth = width() * 5 / 12;
    m_splitter->setSizes({treeWidth, width() - treeWidth});
    m_params->controller()->observe(m_tree);
    addTreeDataAction();
    connect(m_tree, &ObjectTreeView::editRequested, this, &DemoMainWindow::editObject);
    connect(m_tree, &ObjectTreeView::commandEditRequested, this, &DemoMainWindow::editInCommandEditor);
    connect(m_tree, &ObjectTreeView::newObjectRequested, this, &DemoMainWindow::newObject);
    connect(engine, &RemoteEngineInterface::updateObjectLists, this, &DemoMainWindow::objectListsUpdated);
    connect(engine, qOverload<QString>(&RemoteEngineInterface::error), this, [this](const QString& text) {
        getStatusBar()->showMessage(text, c_messageMs);
        logLine(zel::QUserMsg("Error: %1").arg(text.toStdString()), true);
    });
    connect(engine, &RemoteEngineInterface::warning, this,
            [this](const QString& text) { logLine(zel::QUserMsg("Warning: %1").arg(text.toStdString()), true); });
    // Each command sent, by its first line: a model load is one line, not the whole model.
    connect(engine, &DemoEngineInterface::commandSent, this, [this](const QString& text) {
        const QString trimmed = text.trimmed();
        const int lines = trimmed.count(QLatin1Char('\n')) + 1;
        const QString first = trimmed.section(QLatin1Char('\n'), 0, 0);
        logLine(lines > 1 ? zel::QUserMsg("Sent: %1 (%2 lines)").arg(first.toStdString()).arg(lines)
                          : zel::QUserMsg("Sent: %1").arg(first.toStdString()),
                false);
    });
    connect(engine, &RemoteEngineInterface::updateObjectLists, m_expressionPane, &DemoExpressionPane::vocabularyChanged);
}

// The engine outlives the window: what it reports while the window's parts and
// bases are destroyed (a command the closing editors send) must not reach
// this part any more.
DemoMainWindow::~DemoMainWindow()
{
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
}

// View > Tree Data as KSL: the tree's model as KSL text, read only.
void DemoMainWindow::addTreeDataAction()
{
    QMenu* view = nullptr;
    for (QAction* entry : menuBar()->actions()) {
        if (entry->menu() && entry->menu()->objectName() == QLatin1String("viewMenu"))
            view = entry->menu();
    }
    if (!view) {
        view = new QMenu(zel::QUserMsg("&View"), menuBar());
        view->setObjectName(QStringLiteral("viewMenu"));
        const QList<QAction*> entries = menuBar()->actions();
        menuBar()->insertMenu(entries.isEmpty() ? nullptr : entries.last(), view); // before Help
    }
    QAction* treeData = view->addAction(zel::QUserMsg("Tree Data as &KSL"), m_tree, &TreeView::viewTreeDataAsKSL);
    treeData->setObjectName(QStringLiteral("treeDataAction"));
}

// Return in the tree: the object's editor opens and takes the keyboard at the first row of its page.
void DemoMainWindow::editObject(const QString& path)
{
    if (!m_params->editor() || m_params->editor()->getPath() != path)
        m_params->showObject(path);
    QWidget* page = m_params->panel();
    if (!page)
        return;
    // The rows follow the shown order in the window's focus chain, which need
    // not put them right after the page itself.
    QWidget* window = page->window();
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        // Not the page's scrolling frame.
        const bool row = page->isAncestorOf(widget) && !qobject_cast<QAbstractScrollArea*>(widget);
        if (row && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DemoMainWindow::editInCommandEditor(const QString& path)
{
    m_workspaces->editInCommandEditor(path);
}

void DemoMainWindow::newObject()
{
    showPage(DemoWorkspaces::c_objects);
    m_workspaces->selector()->newObject();
}

bool DemoMainWindow::showPage(const QString& title)
{
    return m_workspaces && m_workspaces->showPage(title);
}

// The tree follows the engine model by itself. The update comes right after
// the command that caused it: a message still shown (an error, the command
// sent) says more, and stays.
void DemoMainWindow::objectListsUpdated()
{
    emit m_engine->notify();
    if (getStatusBar()->currentMessage().isEmpty())
        getStatusBar()->showMessage(zel::QUserMsg("Objects updated"), c_messageMs);
}

void DemoMainWindow::solve()
{
    if (!m_engine)
        return;
    getStatusBar()->showMessage(zel::QUserMsg("Solving..."), c_messageMs);
    m_engine->sendKSL(QStringLiteral(">solve\n"));
}

void DemoMainWindow::runTool()
{
    showLogPane();
    m_tools->run();
}

void DemoMainWindow::saveState()
{
    ConfigStoreBase* store = ConfigStoreBase::baseInstance();
    auto* dialog = static_cast<DemoFileDialog*>(store->getBaseFileDialog());
    dialog->setSaveStateSelection(m_stateSelection);
    // A file the command cannot carry is refused in the dialog, which stays open.
    dialog->refuseChoicesBy([](const QString& path) { return zel::kslItemRefusal(path, c_stateFile); });
    // So is an object the command's list cannot carry.
    dialog->refuseSaveStateObjectsAs(c_savedObject);
    // The writability check asks before an existing file is replaced, so the dialog does not.
    const QString file = dialog->getFileName(DemoFileDialog::c_stateFileType, m_stateFile, false, true);
    const QStringList objects = dialog->getSaveStateSelection();
    store->destroyFileDialog();
    if (file.isEmpty() || !saveStateTo(file, objects))
        return;
    m_stateFile = file;
    m_stateSelection = objects;
}

bool DemoMainWindow::saveStateTo(const QString& fileName, const QStringList& objects)
{
    if (!m_engine)
        return false;
    // The file name and the objects are the items of the command's list.
    const auto file = zel::makeKSLList({fileName}, c_stateFile);
    const auto saved = zel::makeKSLList(objects, c_savedObject);
    if (zel::refuseKSL(file, saved))
        return false;
    if (!FileChecker::isGoodForWriting(fileName, zel::QUserMsg("State file"), this))
        return false;
    m_engine->sendKSL(QStringLiteral(">savestate filename = %1, objects = %2\n")
                          .arg(zel::qText(*file), zel::qText(*saved)));
    getStatusBar()->showMessage(zel::QUserMsg("State saved to %1").arg(fileName.toStdString()), c_messageMs);
    return true;
}

void DemoMainWindow::contextHelp()
{
    showHelp(); // the topic of the widget under the mouse pointer
}

void DemoMainWindow::interruptOperation()
{
    if (m_engine)
        m_engine->sendInterrupt(RemoteEngineInterface::OperationStop);
}

void DemoMainWindow::quitApplication()
{
    m_engineHasQuit = true; // the engine link sends the last word and ends the event loop
}

// --- host mode ---------------------------------------------------------------

void DemoMainWindow::startHostMode(zel::ExternalZELProtocol* hostLink)
{
    registerHolvaneInterface(hostLink);
    initMsgDialog();
    addQxProjectActions();
}

void DemoMainWindow::addMsg(const std::string& message)
{
    AppWindowBase::addMsg(message);
    std::printf("host traffic: %s\n", QString::fromStdString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
}

void DemoMainWindow::reportHostTask(const QString& text)
{
    getStatusBar()->showMessage(text, c_messageMs);
    std::printf("host task: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void DemoMainWindow::doLoadFile(const QString& file, const QString& type, const QString& options)
{
    reportHostTask(zel::QUserMsg("Load file %1 (%2) %3").arg(file.toStdString()).arg(type.toStdString()).arg(options.toStdString()));
}

void DemoMainWindow::doNewSession(const QString& name)
{
    reportHostTask(zel::QUserMsg("New session %1").arg(name.toStdString()));
}

void DemoMainWindow::playSession(const std::string& session)
{
    reportHostTask(zel::QUserMsg("Play session %1").arg(session));
}

void DemoMainWindow::defineRun(const std::string& run)
{
    reportHostTask(zel::QUserMsg("Define run %1").arg(run));
}

void DemoMainWindow::externalMonitorRun(const std::string& run)
{
    reportHostTask(zel::QUserMsg("Monitor run %1").arg(run));
}

void DemoMainWindow::setUserMode(const std::string& mode)
{
    reportHostTask(zel::QUserMsg("User mode %1").arg(mode));
}
