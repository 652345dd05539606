/*
 * Keeps the edit area in step with an object tree's selection. A selection change, or observe() on
 * a tree already filled, becomes an object path that goes to the base class's editExistingObject;
 * createEditor supplies the editor, with one page built from the engine's parameter lists. The
 * tree reports to this object by pointer, so every attach needs its detach.
 */
#include "DemoEditController.h"

#include "DemoRowTable.h"
#include "ObjectTreeView.h"

#include <zel/EngineInterface.h>
#include <zel/KSLObjectEditor.h>
#include <zel/ParamPanel.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include <QLabel>
#include <QLayout>

DemoEditController::DemoEditController(EngineInterface* engine)
    : m_engine(engine)
{
}

DemoEditController::~DemoEditController()
{
    if (m_tree)
        m_tree->detach(this);
}

void DemoEditController::observe(ObjectTreeView* tree)
{
    // Done before m_tree is overwritten: after that the old tree could not be reached and would go
    // on reporting here. A null tree just ends the observation.
    if (m_tree)
        m_tree->detach(this);
    m_tree = tree;
    if (!m_tree)
        return;
    m_tree->attach(this);
    // A tree filled before it was observed has already told its selection.
    onTreeViewSelectionChange(m_tree, m_tree->getSelected());
}

// The same object again keeps its editor and what the user typed into it.
void DemoEditController::onTreeViewSelectionChange(const TreeView* origin, const std::vector<zel::KSLPath>& selection)
{
    // A selection of several objects leaves the current editor open, and reports from a tree other
    // than the observed one are ignored.
    if (origin != m_tree || selection.size() > 1)
        return;
    const QString path = selection.empty() ? QString() : m_tree->objectPathOf(selection.front());
    // An empty path that is already the active one leaves nothing to close. A path that is active
    // but has no editor goes on, so that its editor is built.
    if (path == getActiveObject() && (path.isEmpty() || editor()))
        return;
    editExistingObject(path);
    if (path.isEmpty())
        emit editorShown();
}

void DemoEditController::onTreeViewDestroyed(const TreeView* origin)
{
    // Forgotten here so that neither the destructor nor observe() calls detach on a tree that is
    // being destroyed.
    if (origin == m_tree)
        m_tree = nullptr;
}

KSLObjectEditor* DemoEditController::createEditor(const QString& type, const QString& name)
{
    auto* editor = new KSLObjectEditor(getContainer(), (type + QLatin1Char(':') + name).toLatin1().constData());
    editor->setCaptionEnabled(true);

    // The catalogue's parameters, then those only the edited object has.
    ParamMap parameters = m_engine->getParamsForObjectType(type);
    // Merged before addRows, which builds the page from this one map.
    if (!getActiveObject().isEmpty()) {
        for (const auto& parameter : m_engine->getObjectParamsByPath(getActiveObject(), EngineInterface::Cache))
            parameters.insert(parameter);
    }
    auto* panel = new ParamPanel(nullptr, "objectPanel");
    panel->setHelpId(QStringUtils::toTitleCase(type) + QStringLiteral(" Editor:Parameters"));
    DemoRows::addRows(panel, type, parameters);
    if (parameters.empty()) {
        auto* none = new QLabel(zel::QUserMsg("This object has no parameters."));
        none->setObjectName(QStringLiteral("noParameters"));
        panel->addWidgetToLayout(none, 0);
    }
    editor->addPanel(panel, QStringLiteral("Parameters"), true);

    getContainer()->layout()->addWidget(editor);
    return editor;
}

bool DemoEditController::isEditable(const QString& path)
{
    return !path.isEmpty();
}

void DemoEditController::objectEdited(const QString&)
{
    emit editorShown();
}
