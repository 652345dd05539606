#pragma once

#include "DemoObjectRenamer.h"
#include "DemoTreeMenuSource.h"
#include "DemoTreePresentation.h"

#include <zel/EITreeAndLeafModel.h>
#include <zel/KSLPath.h>
#include <zel/ParamMap.h>
#include <zel/Pattern.h>
#include <zel/TreeView.h>
#include <zel/refcnt_ptr.h>

#include <QHash>
#include <QSet>
#include <QVector>

class RemoteEngineInterface;

namespace zel {
class SearchBar;
}

// The engine's object tree under the header "Objects", a TreeView over the
// engine model: objects are added as their parents open, and each shown
// object has its external parameters as "PARAM" rows with their values, made
// once the object opens or its row shows, or the find bar, which searches
// them, comes to a row whose name it matches. The objects the last update changed are shown bold, singletons in the "nonEdit"
// state. An object with a Visibility parameter has a check box that shows or
// hides it; double click or Return opens its editor, Delete deletes the
// selected objects, F2 renames in place, Ctrl+F finds objects by name, and
// the context menu offers the actions of DemoTreeMenuSource. A parameter row
// made current selects its object, for the editor and the actions alike;
// only the Delete key on the row deletes nothing. A selected
// object renamed stays selected under its new name once the engine's update
// has brought it. After an update, only the objects whose rows show are read
// again, each as its row first shows: an object's parameters are compared
// with what its rows showed last, so an object shows changed when an update
// changed it since. The changes found stay shown until the first change of a
// later update is found.
class ObjectTreeView : public TreeView
{
    Q_OBJECT

public:
    static QString changedState() { return QStringLiteral("changed"); }

    // Tips go to the status bar when there is one.
    ObjectTreeView(RemoteEngineInterface* engine, QStatusBar* statusBar, QWidget* parent = nullptr);
    ~ObjectTreeView() override;

    zel::KSLObjectTree* view() const { return tree(); }
    DemoTreeMenuSource* menuSource() { return &m_menuSource; } // its menus' and its toolbar's
    RemoteEngineInterface* engine() const { return m_engine; }

    // The object to select once it is in the tree (once only: the user's
    // choices count after that); until then the first object is selected.
    void selectWhenShown(const QString& path) { m_wanted = path; }
    const QString& pendingSelection() const { return m_wanted; } // empty once selected

    // The object's item, added first when its parent was not opened yet; null
    // for a path that is neither an object nor a shown parameter.
    QTreeWidgetItem* itemForPath(const QString& path);
    QString currentObjectPath() const; // the selected object, or the object of a selected parameter
    QString objectPathAt(const QPoint& viewportPos) const; // the object under the point, or of its parameter
    // The object a selected path stands for: itself, or the object of a parameter row; empty for neither.
    QString objectPathOf(const zel::KSLPath& path) const;
    bool isParameterRowCurrent() const;

    void findText(const QString& text); // opens the find bar with the text, which finds at once
    void renameCurrentObject(); // the in-place editor on the current object's name
    void renameInPlace(const QString& path); // the in-place editor on that object's name

    void keyPressEvent(QKeyEvent* event) override;
    void doUpdateKSL() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void editRequested(const QString& path); // Return, double click or Edit on an object or one of its parameters
    void commandEditRequested(const QString& path); // "Edit in Command Editor" from the context menu
    void newObjectRequested(); // New from the toolbar

public slots:
    void refresh() { doUpdateKSL(); }

protected:
    bool addObject(const zel::KSLPath& path, const zel::KSLPath& after, bool hasChildren) override;
    void updateObject(const zel::KSLPath& path) override; // objects only: parameter rows keep their look
    void lazyAddMatchingRows(zel::KSLTreeItem* item, const zel::Pattern& pattern) override;

private:
    void showParameters(const QString& path, const ParamMap& parameters);
    void makeWaitingRows(QTreeWidgetItem* item); // an object's rows that wait to show
    static bool rowsWait(const zel::KSLTreeItem* object); // false for a parameter row or no object
    zel::SearchBar* searchBar() const;
    void showShownParameters(); // of the objects whose rows show and were not read since the update
    void showChanged(); // the objects found changed, in the "changed" state
    void selectAfterRefresh(bool renamedWasSelected);
    void showAndSelect(const zel::KSLPath& path, bool open = true);
    void followRename(const zel::KSLPath& before, const zel::KSLPath& after);
    void selectObjectOfParameter(QTreeWidgetItem* current);
    void keepObjectOfCurrentRowSelected();
    void tellSelection(); // what the adaptor tells of a change of the tree's selection
    QString objectPathOf(const QTreeWidgetItem* item) const; // a parameter item gives its object

    RemoteEngineInterface* m_engine;
    zel::refcnt_ptr<zel::EITreeAndLeafModel> m_model;
    DemoTreePresentation m_presentation;
    DemoObjectRenamer m_renamer;
    DemoTreeMenuSource m_menuSource;
    QString m_wanted;
    // The selected object's rename on its way to the engine: its path before and after.
    zel::KSLPath m_renamedFrom;
    zel::KSLPath m_renamedTo;
    // An object's parameters as its rows showed them last, and the update
    // after which they were read: names and values one after the other in one
    // list, which every object with an item keeps.
    class ShownParameters
    {
    public:
        ShownParameters(const ParamMap& parameters, int readAt);
        bool isEmpty() const { return m_texts.isEmpty(); }
        bool holds(const ParamMap& parameters) const;
        bool anyNameMatches(const zel::Pattern& pattern) const;
        ParamMap parameters() const;
        int readAt;

    private:
        QVector<QString> m_texts;
    };
    QHash<QString, ShownParameters> m_parameters; // of each object with an item
    int m_update = 0; // counts the updates: an object read since the last one was read at this count
    QSet<QString> m_changed; // the objects found changed since the last update
    QSet<QString> m_shownChanged; // the objects the presentation shows changed
    bool m_refreshing = false; // objects added meanwhile are new to the engine, not just opened
    QSet<QString> m_new; // the objects the running refresh added
};
