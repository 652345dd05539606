#pragma once

#include <zel/KSLTreeWgt.h>

#include <QString>
#include <QWidget>

class DemoWorkspaces;
class EngineInterface;
class ObjectParamsView;

// The model's variables (objects of the engine's "variable" category) as a
// tree with actions: New names a user variable and opens it in the editor
// below, Edit opens the selected one there, Edit In Command Editor shows its
// KSL, Duplicate copies it under a free name and opens the copy in the editor,
// Delete removes the selection.
class DemoVariablesTree : public KSLTreeWgt
{
    Q_OBJECT

public:
    DemoVariablesTree(EngineInterface* engine, QWidget* parent);

signals:
    void newObjectRequested(QString path); // named in the dialog, not yet in the engine
    void editRequested(QString path);
    void commandEditRequested(QString path);
    void deleteRequested(QStringList paths);

protected:
    void doUpdateKSL() override;
    void newObject() override;
    void editObject() override;
    void editObjectInCommandEditor() override;
    void deleteObject() override;

private:
    void selectCreated(const QString& path);

    EngineInterface* m_engine;
    QString m_created; // a duplicate to select once the engine has it
};

// The "Variables" workspace page: the tree over an edit area of its own.
class DemoVariablesPage : public QWidget
{
    Q_OBJECT

public:
    DemoVariablesPage(EngineInterface* engine, DemoWorkspaces* workspaces, QWidget* parent = nullptr);
    ~DemoVariablesPage() override;

    // Adds the page as the workspace tab "Variables".
    static DemoVariablesPage* addTo(EngineInterface* engine, DemoWorkspaces* workspaces);

    DemoVariablesTree* tree() const { return m_tree; }
    ObjectParamsView* params() const { return m_params; }

private:
    void deleteObjects(const QStringList& paths);

    EngineInterface* m_engine;
    DemoVariablesTree* m_tree;
    ObjectParamsView* m_params;
};
