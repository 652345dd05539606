#pragma once

#include <zel/KSLPath.h>
#include <zel/KSLTreeAdaptor.h>
#include <zel/TreeAndLeafReadModel.h>
#include <zel/TreeModelObserver.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QPoint>
#include <QString>

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class ObjectRenamerIF;
class QStatusBar;
class QTreeWidgetItem;

namespace zel {
class MenuSource;
class PathContextAction;
class TreeModelAvailability;
class TreePresentation;
class TreeViewObserver;
} // namespace zel

// A tree of KSL objects that follows a tree model. Items are made lazily: an
// object's children when it is opened (or must be shown or selected), an
// item's look when its row is first painted after a change; the look comes
// from a presentation. Every notification of the model resynchronises the
// whole shown tree: items are added, moved into the model's order and
// removed. Double click or Return, Delete, Ctrl+Up/Down and the check boxes
// run the view's actions when they apply; a right click shows a menu from the
// menu source. Three selection modes; in the hierarchical one a selected
// object selects its subtree and an object whose children are all selected
// is selected too. Observers hear of every selection change.
class ZELGUIAPPLICATION_EXPORT TreeView : public KSLTreeAdaptor,
                                          public zel::KSLTreeWgtLazyAdder,
                                          public zel::TreeModelObserver
{
    Q_OBJECT

public:
    enum SelectionMode { SingleSelectionMode = 0, ExtendedSelectionMode = 1, HierarchicalSelectionMode = 2 };

    static const std::string c_nonEdit; // "nonEdit", a display state every view defines
    static const std::string c_different; // "different"

    // Presentation (the default one when null), status bar and observers are not owned.
    TreeView(zel::refcnt_ptr<zel::TreeAndLeafReadModel> model, zel::TreePresentation* presentation = nullptr,
             QStatusBar* statusBar = nullptr, QWidget* parent = nullptr, const char* name = nullptr);
    ~TreeView() override;

    zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model() const;
    // Attaches to the new model; the next notification resynchronises.
    void setModel(zel::refcnt_ptr<zel::TreeAndLeafReadModel> model);
    bool exists(const zel::KSLPath& path) const; // in the model

    // The selected objects in the order of their path texts.
    std::vector<zel::KSLPath> getSelected() const;
    // Selects exactly these objects (adding their items first) and tells the
    // observers the list as given.
    void setSelected(const std::vector<zel::KSLPath>& paths);
    void ensureItemsVisible(const std::vector<zel::KSLPath>& paths); // the first scrolled to last
    bool isAllChildrenSelected(const zel::KSLPath& path);
    SelectionMode selectionMode() const { return m_selectionMode; }
    void setSelectionMode(SelectionMode mode);

    void setDefaultAction(zel::refcnt_ptr<zel::PathContextAction> action); // double click, Return
    void setDeleteAction(zel::refcnt_ptr<zel::PathContextAction> action);
    void setMoveUpAction(zel::refcnt_ptr<zel::PathContextAction> action); // Ctrl+Up
    void setMoveDownAction(zel::refcnt_ptr<zel::PathContextAction> action); // Ctrl+Down
    // Run on the one toggled object when the user checks or unchecks its box.
    void setShowHideActions(zel::refcnt_ptr<zel::PathContextAction> show,
                            zel::refcnt_ptr<zel::PathContextAction> hide);
    void setTreeMenuSource(zel::MenuSource* source); // once; not owned
    void setObjectRenamer(ObjectRenamerIF* renamer); // told of in-place renames; not owned
    void registerTreeModelAvailability(zel::TreeModelAvailability* availability); // null removes it

    virtual void attach(zel::TreeViewObserver* observer);
    virtual void detach(zel::TreeViewObserver* observer); // every occurrence

    void doUpdateKSL() override; // the resynchronisation
    void dumpTreeData(); // walks the whole model, reporting nothing

    void onTreeModelUpdate(const zel::TreeAndLeafReadModel* source, const zel::TreeModelChange& change) override;
    void onTreeModelDestroyed(const zel::TreeAndLeafReadModel* source) override;

public Q_SLOTS:
    // A modal window over the view with the model as KSL, in an editor that cannot send it.
    void viewTreeDataAsKSL();
    void keyPressEvent(QKeyEvent* p_e) override;

protected:
    virtual bool addObject(const zel::KSLPath& path, const zel::KSLPath& after, bool hasChildren);
    virtual void updateObject(const zel::KSLPath& path);
    // Adds the deferred children of a shown object; force: its whole subtree.
    virtual void lazyAddItemChildren(const zel::KSLPath& path, bool force);
    virtual void lazyUpdateItem(const zel::KSLPath& path);

    bool someItemsNotAdded() const { return !m_deferred.empty(); }
    void ensureItemAdded(const zel::KSLPath& path); // the deferred children of its ancestors
    void ensureItemsAdded(const std::vector<zel::KSLPath>& paths);

protected Q_SLOTS:
    void updateCheckbox(zel::KSLPath p_path);
    void handleCBToggle(QString p_path, bool p_isOn);

private Q_SLOTS:
    void fixAndNotifySelection();
    void onMouseOverObject(QString p_object);
    void onMouseOverNothing();
    void handleDoubleClick();
    void handleDelete();
    void handleMoveUp();
    void handleMoveDown();
    void showPopup(QTreeWidgetItem* p_item, QPoint p_pos, int p_i);
    void informObjectRenamer(QString before, QString after);

private:
    void lazyAddItemChildren(const QString& path) override;
    void lazyUpdateItem(const QString& path) override;
    using zel::KSLTreeWgtLazyAdder::lazyAddItemChildren;
    using zel::KSLTreeWgtLazyAdder::lazyUpdateItem;

    struct Walk;
    struct Placement
    {
        int index; // of the item among its siblings
        bool isNew; // the path was not shown before
        std::size_t shownEnd; // in the shown list: where the subtree's run ends, or would stand
    };
    // Indexes of a run of shown paths: the descendants of one object.
    struct ShownRange
    {
        std::size_t first;
        std::size_t last;
    };
    // Where a walk stands among the tree's items: the item whose children it
    // places (null: the top level) when it is known.
    struct ItemCursor
    {
        QTreeWidgetItem* parent;
        bool known;
    };
    // Places path after after (its parent or previous sibling; the item of
    // after sits at afterIndex, -1 for the parent) and walks its children,
    // recording in walk what it meets. siblings: the shown descendants of
    // path's parent; expected: where path stands in the shown list when the
    // model keeps its order.
    Placement addSubTree(const zel::KSLPath& path, bool hasChildren, ShownRange siblings, std::size_t expected,
                         ItemCursor items, Walk& walk, const zel::KSLPath& after, int afterIndex, bool addAll,
                         bool moveExisting, bool keepOpenState = false);
    // The children of one object as the model gives them: their components,
    // or from a model that answers with whole paths, those paths.
    struct Children
    {
        std::vector<zel::TreeAndLeafReadModel::ChildObject> objects;
        std::vector<zel::KSLPath> paths; // empty, or one per object
    };
    void readChildren(const zel::KSLPath& parent, Children& children) const;
    // The item's open state and expand indicator as the presentation asks; item: null when unknown.
    void applyOpenState(zel::KSLTreeItem* item, const zel::KSLPath& path, bool hasChildren, bool isNew);
    void addChildren(const zel::KSLPath& parent, ShownRange below, ItemCursor items, Children& children, Walk& walk,
                     bool addAll);
    ShownRange shownBelow(const zel::KSLPath& object) const;
    ShownRange descendantsFrom(std::size_t first, std::size_t last, const zel::KSLPath& object) const;
    int placeItem(const zel::KSLPath& path, bool existed, ItemCursor items, const zel::KSLPath& after,
                  int afterIndex, bool hasChildren, bool moveExisting, zel::KSLTreeItem** placed);
    bool isShown(const zel::KSLPath& path) const;
    bool childrenNeedToBeAdded(const zel::KSLPath& path) const { return m_deferred.count(path.getFullPath()) > 0; }
    void addPathWhoseChildrenNeedToBeAdded(const zel::KSLPath& path) { m_deferred.insert(path.getFullPath()); }
    void removePathWhoseChildrenNeedToBeAdded(const zel::KSLPath& path) { m_deferred.erase(path.getFullPath()); }
    void addSubtrees(const std::vector<zel::KSLPath>& objects); // everything below them still deferred
    void addDeferredChildren(const std::vector<zel::KSLPath>& deferred, bool addAll);
    void removeItems(const std::vector<zel::KSLPath>& removed);
    void focusOnNewChildren(Walk& walk) const;
    bool takeGuard(); // whether this caller owns it; "guard" is reported when it is held
    void releaseGuard(bool owned);
    void runAction(const zel::refcnt_ptr<zel::PathContextAction>& action, const std::vector<zel::KSLPath>& selection);
    void notifySelection(const std::vector<zel::KSLPath>& selection);

    // Selection.
    void setItemSelected(const zel::KSLPath& path, bool on);
    // Each with its items added first; on: the whole subtrees. The paths lie below none of the others.
    void setSubtreesSelected(const std::vector<zel::KSLPath>& tops, bool on);
    void setParentsSelected(const std::vector<zel::KSLPath>& paths, bool on);
    void updateHierarchicalSelection();
    std::vector<zel::KSLPath> pickedSelection() const; // without the objects selected for their children
    void forgetPromotions(const zel::KSLPath& path); // of the path and everything below it
    void keepLastSelection(); // the selection as it is now, its unchanged paths not parsed again
    void keepSelectionAfterRemovals(const std::vector<zel::KSLPath>& removed); // sorted
    class SelectionParser;
    // The shown list's path of a selected text (or the text parsed, when it
    // is not shown); shownNext: where the search starts, then after the path.
    zel::KSLPath shownPathOf(const QString& text, SelectionParser& parser, std::size_t& shownNext) const;

    zel::refcnt_ptr<zel::TreeAndLeafReadModel> m_data;
    zel::TreeModelAvailability* m_availability = nullptr;
    zel::TreePresentation* m_presentation;
    bool m_hierarchicalReentry = false;
    bool m_removingItems = false; // the selection they leave is told once, after the last
    bool m_toldByModel = false; // while a notification of the model is handled
    std::optional<unsigned long long> m_walkedAtNotification; // the model's notifications at the last walk
    std::vector<zel::KSLPath> m_shown; // sorted: every path with an item
    // Shown objects whose children wait to be added, by path text: every
    // walked object is looked up, a wide branch's thousands included.
    std::unordered_set<std::string> m_deferred;
    std::set<zel::KSLPath> m_updated; // items whose look was set since the last resynchronisation
    SelectionMode m_selectionMode = SingleSelectionMode;
    std::vector<zel::KSLPath> m_lastSelection; // hierarchical mode, in the order of the path texts
    std::vector<QString> m_lastSelectionTexts; // the same paths' texts
    std::set<zel::KSLPath> m_promoted; // hierarchical mode: selected because all their children are
    QStatusBar* m_statusBar;
    std::vector<zel::TreeViewObserver*> m_observers;
    zel::MenuSource* m_menuSource = nullptr;
    zel::refcnt_ptr<zel::PathContextAction> m_defaultAction;
    zel::refcnt_ptr<zel::PathContextAction> m_deleteAction;
    zel::refcnt_ptr<zel::PathContextAction> m_showAction;
    zel::refcnt_ptr<zel::PathContextAction> m_hideAction;
    zel::refcnt_ptr<zel::PathContextAction> m_moveUpAction;
    zel::refcnt_ptr<zel::PathContextAction> m_moveDownAction;
    bool m_updateGuard = false;
    ObjectRenamerIF* m_renamer = nullptr;
};
