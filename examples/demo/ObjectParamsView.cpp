/*
 * Shows the editor of one object with a read-only text box of its state lines below. The
 * controller builds the editor inside the edit area and signals when one is shown. From then on,
 * changes in that editor refresh the text, which is read anew from the editor's page each time.
 */
#include "ObjectParamsView.h"

#include "DemoEditController.h"

#include <zel/KSLObjectEditor.h>
#include <zel/ParamPanel.h>

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

ObjectParamsView::ObjectParamsView(EngineInterface* engine, QWidget* parent)
    : QWidget(parent)
    , m_editorArea(new QWidget(this))
    , m_controller(new DemoEditController(engine))
    , m_state(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("objectParams"));
    m_editorArea->setObjectName(QStringLiteral("editArea"));
    auto* areaLayout = new QVBoxLayout(m_editorArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_state->setObjectName(QStringLiteral("stateLines"));
    m_state->setReadOnly(true);
    // A few lines, so that the editor above keeps the room for its rows.
    m_state->setMaximumHeight(m_state->fontMetrics().lineSpacing() * 4 + 2 * m_state->frameWidth()
                              + 2 * int(m_state->document()->documentMargin()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editorArea, 1);
    layout->addWidget(m_state);
    m_controller->init(m_editorArea);
    connect(m_controller, &DemoEditController::editorShown, this, &ObjectParamsView::editorShown);
}

ObjectParamsView::~ObjectParamsView()
{
    delete m_controller; // it has no Qt parent; the editor goes with the edit area
}

void ObjectParamsView::showObject(const QString& path)
{
    m_controller->editExistingObject(path);
    // Called directly, so the text is current on return whether or not the controller signalled a
    // new editor.
    updateStateText();
}

KSLObjectEditor* ObjectParamsView::editor() const
{
    return m_controller->editor();
}

ParamPanel* ObjectParamsView::panel() const
{
    // Looked up by type and name on each call, so no pointer to a replaced editor's page is kept.
    return editor() ? editor()->findChild<ParamPanel*>(QStringLiteral("objectPanel")) : nullptr;
}

// Each new editor's changes and re-reads show in the state lines.
void ObjectParamsView::editorShown()
{
    // An editor shown again must not be connected twice, or each change would refresh the text
    // twice. The guarded pointer turns null when its editor is destroyed, so a successor is
    // connected even at the same address.
    if (editor() && editor() != m_watched) {
        m_watched = editor();
        connect(m_watched, &KSLObjectEditor::updatedKSL, this, &ObjectParamsView::updateStateText);
        connect(panel(), &ParamWgt::stateChanged, this, &ObjectParamsView::updateStateText);
    }
    updateStateText();
}

void ObjectParamsView::updateStateText()
{
    ParamPanel* page = panel();
    // Without a page the box is emptied, so no closed object's lines linger.
    m_state->setPlainText(page ? page->getState() : QString());
}

QString ObjectParamsView::stateText() const
{
    return m_state->toPlainText();
}
