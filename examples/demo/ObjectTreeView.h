#pragma once

#include <zel/HelpLink.h>

#include <QHash>
#include <QTreeWidget>

class EngineInterface;

// A plain read-only view of the engine's cached object tree: one item per
// object ("TYPE: name", or the type of a singleton) with its external
// parameters as child items. refresh() rebuilds it from the engine API.
class ObjectTreeView : public QTreeWidget, public HelpLink
{
    Q_OBJECT

public:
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

public slots:
    void refresh();

private:
    QTreeWidgetItem* addObject(const QString& path);
    QString pathOf(const QTreeWidgetItem* item) const;
    QString objectPathOf(const QTreeWidgetItem* item) const; // a parameter item gives its object

    EngineInterface* m_engine;
    QHash<QString, QTreeWidgetItem*> m_items; // object path -> its item
    QString m_wanted;
};
