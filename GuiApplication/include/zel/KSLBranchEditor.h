#pragma once

#include <zel/KSLObjectEditor.h>
#include <zel/ZELGuiApplicationExport.h>

// An object editor whose panels address objects by their full paths, so that
// one panel can edit several objects of a branch: the state passes between the
// engine and the panels unchanged, and is applied without the action text.
class ZELGUIAPPLICATION_EXPORT KSLBranchEditor : public KSLObjectEditor
{
    Q_OBJECT

public:
    explicit KSLBranchEditor(QWidget* parent = nullptr, const char* name = nullptr,
                             QString parentPath = QString(), bool showButtons = true,
                             const QString& action = QString(), bool isNew = false, bool useTabs = true,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~KSLBranchEditor() override;

protected:
    using KSLObjectEditor::applyState;
    using KSLObjectEditor::setState;
    void applyState(ParamCollection& state, QStringList& deleted) override;
    void setState(const ParamCollection& state) override;
};
