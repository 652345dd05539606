/*
 * Shows the engine's variables in a tree above a parameter editor and turns the tree's actions
 * into signals, which the page connects to the editor, the workspaces or its own delete. The tree
 * does not change the model itself: it re-reads the variables on the engine's notify signal and
 * adjusts its items to match. A newly created path is remembered until an update brings it in,
 * then selected and opened.
 */
#include "DemoVariablesPage.h"

#include "DemoEditController.h"
#include "DemoWorkspaces.h"
#include "ObjectParamsView.h"

#include <zel/EngineInterface.h>
#include <zel/KSLObjectEditor.h>
#include <zel/KSLValueRefusal.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include <QSplitter>
#include <QVBoxLayout>

#include <functional>
#include <set>

namespace {

const QString c_variables = QStringLiteral("variable");
const QString c_userVariables = QStringLiteral("user-variable"); // the kinds a user creates

} // namespace

DemoVariablesTree::DemoVariablesTree(EngineInterface* engine, QWidget* parent)
    : KSLTreeWgt(parent, "variablesTree", true, true)
    , m_engine(engine)
{
    setExtendedSelect(true);
    showToolBar(true);
    connect(this, &KSLTreeWgt::creatingNewObject, this, &DemoVariablesTree::selectCreated);
    connect(m_engine, &EngineInterface::notify, this, &KSLObjectWidget::updateKSL);
    // Fills the tree at once, without waiting for the first notification. In a constructor the
    // virtual call reaches this class's own version, even for a derived class.
    doUpdateKSL();
}

// The tree keeps its items, their selection and their opening: only the
// variables that came or went are added or removed. Objects that hold a
// variable stay as its parents.
void DemoVariablesTree::doUpdateKSL()
{
    const std::vector<QString> variables = m_engine->getObjectPathsByCategory(c_variables);
    std::set<QString> shown;
    for (const QString& path : variables) {
        // Collects the ancestors of each variable. The search starts at 1 to skip the leading
        // slash: for "/A:a/B:b" it finds the slash at 4 and inserts "/A:a", then finds no more;
        // the full path is inserted after the loop.
        for (int slash = path.indexOf(QLatin1Char('/'), 1); slash > 0; slash = path.indexOf(QLatin1Char('/'), slash + 1))
            shown.insert(path.left(slash));
        shown.insert(path);
    }
    QStringList gone;
    // A std::function because the lambda calls itself. It only collects: deleting during the walk
    // would take away the item that nextSibling starts from.
    std::function<void(const QString&)> walk = [&](const QString& parent) {
        for (QString child = firstChild(parent); !child.isEmpty(); child = nextSibling(child)) {
            // No need to look below such an item: a variable under it would have put it in shown
            // as an ancestor.
            if (!shown.count(child))
                gone << child;
            else
                walk(child);
        }
    };
    walk(QString());
    for (const QString& path : gone)
        deleteItem(path);
    for (const QString& path : variables)
        addObject(path, QString());
    // An update may arrive before the engine has the new object; the path then stays remembered
    // for a later one.
    if (!m_created.isEmpty() && exists(m_created)) {
        const QString created = m_created;
        // Cleared before the selection changes and the signal goes out, so an update set off by
        // either does not select the object again. The local copy keeps the path for the calls
        // below.
        m_created.clear();
        clearSelection();
        setSelected(created, true);
        setCurrentItem(created);
        // The editor follows the selection to the copy: an edit must not go to the original.
        emit editRequested(created);
    }
}

void DemoVariablesTree::selectCreated(const QString& path)
{
    // Holds one path only: a second creation before the next update replaces the first.
    m_created = path;
}

void DemoVariablesTree::newObject()
{
    QStringList types;
    for (const QString& type : m_engine->getTypesByCategory(c_userVariables))
        types << type;
    bool accepted = false;
    const QStringPair chosen = NameTypeDialog::getNameType(zel::QUserMsg("New Variable"), QString(), types, 0,
                                                           &accepted, this, "newVariable", QString(), nullptr,
                                                           nullptr, QString(), false, nullptr, nullptr);
    // Cancelling the dialog emits nothing. On acceptance only the path goes out; the engine is not
    // told here.
    if (accepted)
        emit newObjectRequested(QStringUtils::typeNameToPath(chosen.second, chosen.first));
}

void DemoVariablesTree::editObject()
{
    if (!currentItem().isEmpty())
        emit editRequested(currentItem());
}

void DemoVariablesTree::editObjectInCommandEditor()
{
    if (!currentItem().isEmpty())
        emit commandEditRequested(currentItem());
}

void DemoVariablesTree::deleteObject()
{
    // Gathers the whole selection into one signal, so the page can delete it with a single
    // command.
    QStringList paths;
    for (const QString& path : getSelected())
        paths << path;
    if (!paths.isEmpty())
        emit deleteRequested(paths);
}

DemoVariablesPage::DemoVariablesPage(EngineInterface* engine, DemoWorkspaces* workspaces, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
{
    setObjectName(QStringLiteral("variablesPage"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_tree = new DemoVariablesTree(engine, splitter);
    m_params = new ObjectParamsView(engine, splitter);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_params);
    // The editor, at index 1, takes the extra height when the page grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_tree, &DemoVariablesTree::newObjectRequested, m_params->controller(),
            &ObjectEditControllerBase::editNewObject);
    connect(m_tree, &DemoVariablesTree::editRequested, m_params, &ObjectParamsView::showObject);
    connect(m_tree, &DemoVariablesTree::commandEditRequested, workspaces, &DemoWorkspaces::editInCommandEditor);
    connect(m_tree, &DemoVariablesTree::deleteRequested, this, &DemoVariablesPage::deleteObjects);
}

DemoVariablesPage::~DemoVariablesPage() = default;

DemoVariablesPage* DemoVariablesPage::addTo(EngineInterface* engine, DemoWorkspaces* workspaces)
{
    // Created without a parent; the workspaces take the page in on the next line.
    auto* page = new DemoVariablesPage(engine, workspaces);
    workspaces->addPage(zel::QUserMsg("Variables"), page);
    return page;
}

// As the object list does: the editor of a deleted object closes first.
// A path that the command's list cannot carry deletes nothing.
void DemoVariablesPage::deleteObjects(const QStringList& paths)
{
    // Checked before the editor is touched, so a refused list leaves the editor open as well as
    // the objects in place.
    const auto deleted = zel::makeKSLList(paths, QStringLiteral("deleted path"));
    if (zel::refuseKSL(deleted))
        return;
    // There may be no editor open, hence the null check. An empty path makes the view let go of
    // the object.
    if (m_params->editor() && paths.contains(m_params->editor()->getPath()))
        m_params->showObject(QString());
    m_engine->sendKSL(QStringLiteral("> delete ") + zel::qText(*deleted) + QLatin1Char('\n'));
}
