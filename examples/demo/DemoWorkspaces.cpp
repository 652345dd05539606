/*
 * Holds the demo's workspace pages: an object selector wired to a parameter editor, and a Command
 * Editor that can be a tab, be put away or float in its own window. Whether the tab is there is
 * read from the widget tree, and whether the editor floats from m_floatingEditor, so no separate
 * flags need to be kept in step. The View menu actions, the closing of a tab and the closing of
 * the floating window all meet in two setters, which bring the check marks in line at the end.
 */
#include "DemoWorkspaces.h"

#include "CommandEditorPage.h"
#include "DemoEditController.h"
#include "ObjectParamsView.h"

#include <zel/EngineInterface.h>
#include <zel/KSLEditor.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLObjectSelector.h>
#include <zel/KSLValueRefusal.h>
#include <zel/PanelWindow.h>
#include <zel/QUserMsg.h>
#include <zel/SelectorEditorWorkspace.h>

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

const QString DemoWorkspaces::c_objects = QStringLiteral("Objects");
const QString DemoWorkspaces::c_commandEditor = QStringLiteral("Command Editor");

namespace {

// The window's View menu, shared with the other parts of the demo that add to it.
QMenu* viewMenu(QMainWindow* window)
{
    // Looks the menu up by object name, not by its title, which is display text. Whichever part
    // asks first creates it; later callers get the same menu.
    for (QAction* action : window->menuBar()->actions()) {
        if (action->menu() && action->menu()->objectName() == QLatin1String("viewMenu"))
            return action->menu();
    }
    QMenu* menu = window->menuBar()->addMenu(zel::QUserMsg("&View"));
    menu->setObjectName(QStringLiteral("viewMenu"));
    return menu;
}

} // namespace

// m_selector and m_params take m_objects as parent, so m_objects must be declared before them in
// the class.
DemoWorkspaces::DemoWorkspaces(EngineInterface* engine, QWidget* parent)
    : WorkspaceContainer(parent, "workspaces")
    , m_engine(engine)
    , m_objects(new SelectorEditorWorkspace(this, "Objects"))
    , m_selector(new KSLObjectSelector(m_objects, "Objects", QString(), true, true))
    , m_params(new ObjectParamsView(engine, m_objects))
    , m_commandEditor(new CommandEditorPage(this))
{
    m_objects->addPanel(m_selector, false);
    m_objects->addToLayout(m_params);
    m_objects->setCharHeights(8, 30);
    addWorkspace(c_objects, m_objects, zel::QUserMsg("Objects"), false);
    addWorkspace(c_commandEditor, m_commandEditor, nullptr, zel::QUserMsg("Command Editor"), true);

    connect(m_selector, &KSLObjectSelector::objectSelected, m_params, &ObjectParamsView::showObject);
    connect(m_selector, &KSLObjectSelector::objectSelectedForKSL, this, &DemoWorkspaces::editInCommandEditor);
    connect(m_selector, &KSLObjectSelector::newObjectRequested, m_params->controller(),
            &ObjectEditControllerBase::editNewObject);
    connect(m_selector, &KSLObjectSelector::objectDeleted, this, &DemoWorkspaces::deleteObject);
    connect(this, &WorkspaceContainer::closeWorkspaceRequested, this, &DemoWorkspaces::closeRequested);
}

// The window is going: a floating editor goes with its own window, while its
// page is still whole. Putting it back on the page now would move it between
// two windows that are being destroyed.
DemoWorkspaces::~DemoWorkspaces()
{
    if (PanelWindow* floatingWindow = m_floatingEditor) {
        // Disconnected first, so that a closing signal raised during the delete cannot call
        // setCommandEditorFloating(false) on a half-destroyed object.
        floatingWindow->disconnect(this);
        delete floatingWindow;
    }
}

void DemoWorkspaces::addPage(const QString& title, QWidget* page, bool removable, WorkspaceEventHandler* handler)
{
    addWorkspace(title, page, handler, title, removable);
}

bool DemoWorkspaces::hasCommandEditorTab() const
{
    const QWidget* tabs = findChild<QWidget*>(QStringLiteral("Workspace Tabs"));
    // The page counts as a tab only while it sits below the tab widget. Removing it must therefore
    // give it another parent, as setCommandEditorTab does.
    return tabs && tabs->isAncestorOf(m_commandEditor);
}

bool DemoWorkspaces::showPage(const QString& id)
{
    // This page may have been put away, so its tab is restored before it is shown.
    if (id == c_commandEditor)
        setCommandEditorTab(true);
    showWorkspace(id);
    // Compares with the tab that is really current, so an id that could not be shown gives false.
    return currentTab() == id;
}

void DemoWorkspaces::editInCommandEditor(const QString& path)
{
    // While floating, the editor is already in its own window and the page need not come forward.
    // The object goes through the page in both cases.
    if (!m_floatingEditor)
        showPage(c_commandEditor);
    m_commandEditor->showObject(path);
}

void DemoWorkspaces::addViewActions(QMainWindow* window)
{
    QMenu* menu = viewMenu(window);
    m_tabAction = menu->addAction(zel::QUserMsg("&Command Editor"));
    m_tabAction->setObjectName(QStringLiteral("commandEditorTabAction"));
    m_tabAction->setCheckable(true);
    // Set before the connection below, so the initial state does not count as a toggle by the
    // user.
    m_tabAction->setChecked(hasCommandEditorTab());
    connect(m_tabAction, &QAction::toggled, this, &DemoWorkspaces::setCommandEditorTab);
    m_floatAction = menu->addAction(zel::QUserMsg("&Float Command Editor"));
    m_floatAction->setObjectName(QStringLiteral("floatCommandEditorAction"));
    m_floatAction->setCheckable(true);
    connect(m_floatAction, &QAction::toggled, this, &DemoWorkspaces::setCommandEditorFloating);
}

void DemoWorkspaces::setCommandEditorTab(bool shown)
{
    // Makes repeated calls harmless. When the change comes from elsewhere, setChecked at the end
    // fires toggled, which calls this method again; by then the states agree and nothing more
    // happens.
    if (shown != hasCommandEditorTab()) {
        if (shown) {
            // The same page widget goes back in, so it is not rebuilt each time the tab returns.
            addWorkspace(c_commandEditor, m_commandEditor, nullptr, zel::QUserMsg("Command Editor"), true);
            showWorkspace(c_commandEditor);
        } else if (removeWorkspace(c_commandEditor)) {
            m_commandEditor->hide();
            m_commandEditor->setParent(this); // kept for its return
            m_commandEditor->hide();
        }
    }
    if (m_tabAction)
        m_tabAction->setChecked(shown);
}

// Floating, the page's KSL editor lives in a window of its own; closing that
// window puts the editor back on its page.
void DemoWorkspaces::setCommandEditorFloating(bool floating)
{
    // Already in the wanted state: a request to float again just shows the window. This check also
    // stops the second call that setChecked below sets off through the toggled signal.
    if (floating == bool(m_floatingEditor)) {
        if (m_floatingEditor)
            m_floatingEditor->show();
        return;
    }
    KSLEditor* editor = m_commandEditor->editor();
    if (floating) {
        m_floatingEditor = new PanelWindow(window(), "commandEditorWindow", Qt::Window, false);
        m_floatingEditor->setWindowTitle(zel::QUserMsg("Command Editor"));
        m_floatingEditor->setWidget(editor);
        m_floatingEditor->setCharWidth(70);
        m_floatingEditor->setCharHeight(30);
        // Closing the window by hand takes the same way back as unchecking the menu action, so the
        // action loses its check mark too.
        connect(m_floatingEditor, &PanelWindow::closingPanelWindow, this,
                [this] { setCommandEditorFloating(false); });
        m_floatingEditor->show();
    } else {
        PanelWindow* floatingWindow = m_floatingEditor;
        // Cleared before the editor moves, so that code reached from here on finds it docked. The
        // local pointer keeps the window for the steps below.
        m_floatingEditor.clear();
        m_commandEditor->layout()->addWidget(editor); // back on its page, out of the window
        editor->show();
        // The editor has left the window by now, so it is not deleted with it. This call may come
        // from the window's own closing signal, so the window is deleted later, once that signal
        // has been handled, and is disconnected so it cannot call back.
        floatingWindow->disconnect(this);
        floatingWindow->deleteLater();
    }
    if (m_floatAction)
        m_floatAction->setChecked(floating);
}

// Only the Command Editor stays at hand after its tab is closed; other pages go.
void DemoWorkspaces::closeRequested(const QString& id)
{
    if (id == c_commandEditor) {
        setCommandEditorTab(false);
        return;
    }
    // removeWorkspace may give back no page, and then there is nothing to delete. Otherwise the
    // deletion waits for the event loop, as the close request is still being handled.
    if (QWidget* page = removeWorkspace(id))
        page->deleteLater();
}

void DemoWorkspaces::deleteObject(const QString& path)
{
    // A path the command cannot carry stops everything here, before the editor closes.
    const auto deleted = zel::makeKSLList({path}, QStringLiteral("deleted path"));
    if (zel::refuseKSL(deleted))
        return;
    // The editor closes only if it shows this very object; one open on another object stays.
    if (m_params->editor() && m_params->editor()->getPath() == path)
        m_params->showObject(QString());
    m_engine->sendKSL(QStringLiteral("> delete ") + zel::qText(*deleted) + QLatin1Char('\n'));
}
