#pragma once

#include <zel/HelpLink.h>
#include <zel/KSLObjectTree.h>
#include <zel/ParamMap.h>

#include <QHash>

class EngineInterface;

// The engine's cached object tree as a KSL object tree: one item per object
// with its external parameters as "PARAM" rows showing their values. refresh()
// brings it up to date by path, so expansion and selection survive; the
// objects the last update changed are shown bold. An object with a Visibility
// parameter has a check box that switches it; Delete deletes the selected
// object in the engine.
class ObjectTreeView : public zel::KSLObjectTree, public HelpLink
{
    Q_OBJECT

public:
    static QString changedState() { return QStringLiteral("changed"); }

    explicit ObjectTreeView(EngineInterface* engine, QWidget* parent = nullptr);

    // The object to select once it is in the tree (once only: the user's
    // choices count after that); until then the first object is selected.
    void selectWhenShown(const QString& path) { m_wanted = path; }
    const QString& pendingSelection() const { return m_wanted; } // empty once selected

    QTreeWidgetItem* itemForPath(const QString& path) const; // null when the view shows no such object
    QString currentObjectPath() const; // the selected object, or the object of a selected parameter
    QString objectPathAt(const QPoint& viewportPos) const; // the object under the point, or of its parameter

signals:
    void objectSelected(const QString& path); // empty when nothing is selected
    void editRequested(const QString& path); // Return on an object or one of its parameters
    void commandEditRequested(const QString& path); // "Edit in Command Editor" from the context menu

public slots:
    void refresh();

private:
    void showObject(const QString& path, const ParamMap& parameters);
    void showVisibility(const QString& path, const QString& value);
    void forgetVanished(const QHash<QString, ParamMap>& shown);
    void selectAfterRefresh(const QString& selected);
    void toggleVisibility(zel::KSLTreeItem* item);
    void deleteSelectedObject();
    void showContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    QString objectPathOf(const QTreeWidgetItem* item) const; // a parameter item gives its object

    EngineInterface* m_engine;
    QHash<QString, ParamMap> m_shown; // the objects and parameters of the last refresh
    QString m_wanted;
    bool m_refreshing = false; // selection changes are told once, after the refresh
};
