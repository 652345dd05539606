#pragma once

#include <zel/ObjectEditControllerBase.h>

class EngineInterface;

// The demo's edit area: for each object type an editor with one page of rows,
// "Parameters", whose kinds come from the demo's row table (DemoRowTable.h).
// The page lists the type's parameters from the engine's type catalogue and
// any others the edited object has. To give a type a page of its own, add a
// case to createEditor.
class DemoEditController : public ObjectEditControllerBase
{
    Q_OBJECT

public:
    explicit DemoEditController(EngineInterface* engine);

    KSLObjectEditor* createEditor(const QString& type, const QString& name) override;
    bool isEditable(const QString& path) override; // every object of the tree
    void objectEdited(const QString& path) override;

    KSLObjectEditor* editor() const { return getEditor(); }

signals:
    void editorShown(); // an editor shows the object last handed to editObject

private:
    EngineInterface* m_engine;
};
