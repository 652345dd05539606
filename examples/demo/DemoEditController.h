#pragma once

#include <zel/ObjectEditControllerBase.h>
#include <zel/TreeViewObserver.h>

#include <QPointer>

class EngineInterface;
class ObjectTreeView;

// The demo's edit area: for each object type an editor with one page of rows,
// "Parameters", whose kinds come from the demo's row table (DemoRowTable.h).
// The page lists the type's parameters from the engine's type catalogue and
// any others the edited object has. To give a type a page of its own, add a
// case to createEditor. Observing the object tree, it edits the object the
// tree selects alone (a parameter row stands for its object), keeps the
// editor while several are selected and closes it when none is.
class DemoEditController : public ObjectEditControllerBase, public zel::TreeViewObserver
{
    Q_OBJECT

public:
    explicit DemoEditController(EngineInterface* engine);
    ~DemoEditController() override;

    void observe(ObjectTreeView* tree);
    void onTreeViewSelectionChange(const TreeView* origin, const std::vector<zel::KSLPath>& selection) override;
    void onTreeViewDestroyed(const TreeView* origin) override;

    KSLObjectEditor* createEditor(const QString& type, const QString& name) override;
    bool isEditable(const QString& path) override; // every object of the tree
    void objectEdited(const QString& path) override;

    KSLObjectEditor* editor() const { return getEditor(); }

signals:
    void editorShown(); // an editor shows the object last handed to editObject, or the tree's selection closed it

private:
    EngineInterface* m_engine;
    QPointer<ObjectTreeView> m_tree;
};
