/*
 * Edits parameters under the paths the panels give them, without the conversion to and from the
 * object's own path that KSLObjectEditor makes.
 */
#include <zel/KSLBranchEditor.h>

#include <zel/EngineInterface.h>
#include <zel/KSLValueRefusal.h>

KSLBranchEditor::KSLBranchEditor(QWidget* parent, const char* name, QString parentPath, bool showButtons,
                                 const QString& action, bool isNew, bool useTabs, Qt::WindowFlags flags)
    : KSLObjectEditor(parent, name, parentPath, showButtons, action, isNew, useTabs, flags, false)
{
}

KSLBranchEditor::~KSLBranchEditor() = default;

void KSLBranchEditor::applyState(ParamCollection& state, QStringList& deleted)
{
    const auto command = zel::KSLCommandState::make(state, deleted);
    // The result is stored through setApplyRefused because okState in the base class reads it to
    // decide whether to close.
    setApplyRefused(zel::refuseKSL(command));
    if (applyRefused())
        return;
    setStateApplied(true);
    EngineInterface::instance()->setParameters(*command);
}

void KSLBranchEditor::setState(const ParamCollection& state)
{
    fillPanels(state);
}
