#pragma once

#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLTreeAdaptor.h>
#include <zel/NameValidatorIF.h>
#include <zel/ParamMap.h>
#include <zel/refcnt_ptr.h>

#include <QHash>

class RemoteEngineInterface;

// The engine's object tree under the header "Objects": one item per object of
// the engine model, with its external parameters as "PARAM" rows showing
// their values. refresh() brings it up to date by path, so expansion and
// selection survive; the objects the last update changed are shown bold. An
// object with a Visibility parameter has a check box that switches it; Delete
// deletes the selected object in the engine, F2 renames it in place, Ctrl+F
// finds objects by name.
class ObjectTreeView : public KSLTreeAdaptor
{
    Q_OBJECT

public:
    static QString changedState() { return QStringLiteral("changed"); }

    explicit ObjectTreeView(RemoteEngineInterface* engine, QWidget* parent = nullptr);

    zel::KSLObjectTree* view() const { return tree(); }

    // The object to select once it is in the tree (once only: the user's
    // choices count after that); until then the first object is selected.
    void selectWhenShown(const QString& path) { m_wanted = path; }
    const QString& pendingSelection() const { return m_wanted; } // empty once selected

    QTreeWidgetItem* itemForPath(const QString& path) const; // null when the view shows no such object
    QString currentObjectPath() const; // the selected object, or the object of a selected parameter
    QString objectPathAt(const QPoint& viewportPos) const; // the object under the point, or of its parameter

    void findText(const QString& text); // opens the find bar with the text, which finds at once
    void renameCurrentObject(); // the in-place editor on the current object's name

    void keyPressEvent(QKeyEvent* event) override;

signals:
    void objectSelected(const QString& path); // empty when nothing is selected
    void editRequested(const QString& path); // Return on an object or one of its parameters
    void commandEditRequested(const QString& path); // "Edit in Command Editor" from the context menu

public slots:
    void refresh();

protected:
    void doUpdateKSL() override { refresh(); }

private:
    // A new name is free when no object of the engine has the path.
    class FreePaths : public zel::NameValidatorIF
    {
    public:
        explicit FreePaths(RemoteEngineInterface* engine) : m_engine(engine) {}
        bool isValidPath(const zel::KSLPath&) const override { return true; }
        bool isPathAvailable(const zel::KSLPath& path) const override;

    private:
        RemoteEngineInterface* m_engine;
    };

    void showTree(const zel::KSLPath& parent, QHash<QString, ParamMap>& shown);
    void showObject(const QString& path, const ParamMap& parameters);
    void showVisibility(const QString& path, const QString& value);
    void forgetVanished(const QHash<QString, ParamMap>& shown);
    void selectAfterRefresh(const QString& selected);
    void toggleVisibility(const QString& path, bool checked);
    void deleteSelectedObject();
    void showContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    void sendRename(const QString& path, const QString& newName);
    void appendObjectKSL(QString& out, const zel::KSLPath& path, const QString& header, int depth) const;
    QString objectPathOf(const QTreeWidgetItem* item) const; // a parameter item gives its object

    RemoteEngineInterface* m_engine;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> m_model;
    FreePaths m_freePaths;
    QHash<QString, ParamMap> m_shown; // the objects and parameters of the last refresh
    QString m_wanted;
    bool m_refreshing = false; // selection changes are told once, after the refresh
};
