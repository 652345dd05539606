#pragma once

#include <zel/KSLTreeItem.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class KSLTreeItemDelegate;
class QTreeWidgetItemIterator;

namespace zel {

class ItemsByPath;
class KSLPath;
class KSLTreeItem;
class NameValidatorIF;
class Pattern;
class TreeSelectionSentry;

// Fills a tree lazily: children when an item opens, properties when its row is painted.
class KSLObjectTree_LazyAdder
{
public:
    virtual void lazyAddItemChildren(KSLTreeItem* item) = 0;
    virtual void lazyUpdateItem(KSLTreeItem* item) = 0;
    // Asked by the find walk before it looks below an item: a filler that
    // holds an item's rows back until they can show makes them now if the
    // pattern matches one of their names, so that the walk meets them, and
    // leaves every other item's rows waiting.
    virtual void lazyAddMatchingRows(KSLTreeItem* /*item*/, const Pattern& /*pattern*/) {}

protected:
    ~KSLObjectTree_LazyAdder() = default; // not deleted through this interface
};

// The tree widget under the object tree views: KSL objects and parameters as
// KSLTreeItem rows found by full path text. It keeps the sets of selected and
// unselected paths and the last selected path, display states, user check
// boxes reported as state changes, a cyclic wildcard search, hooks for a lazy
// filler, a guard that restores the selection around item moves, and mouse
// handling that keeps the selection when branches open or close.
//
// Callers' programming errors (unknown paths in reporting look-ups) are
// reported as expectation failures, and the operation carries on.
class ZELGUIAPPLICATION_EXPORT KSLObjectTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum SearchType { Forward = 0, Backward = 1 };

    // While one lives, a changed text only marks its column; as the outermost
    // one ends, each marked column is fitted to its texts once. The tree's
    // bulk changes open one, so that N rows cost one measurement, not N.
    class ColumnFitBatch
    {
    public:
        explicit ColumnFitBatch(KSLObjectTree* tree)
            : m_tree(tree)
        {
            if (m_tree)
                m_tree->beginColumnFitBatch();
        }
        ~ColumnFitBatch()
        {
            if (m_tree)
                m_tree->endColumnFitBatch();
        }
        ColumnFitBatch(const ColumnFitBatch&) = delete;
        ColumnFitBatch& operator=(const ColumnFitBatch&) = delete;

    private:
        QPointer<KSLObjectTree> m_tree;
    };

    // While one lives, a new object item made under an item of the tree waits
    // outside the tree, with whatever is made below it, and the items waiting
    // under one parent join it in one insertion as the outermost one ends:
    // after the parent's other children, in the order they were made, opened
    // as setItemExpanded asked. Thousands of rows then cost the view one
    // notice per parent instead of one per row. For callers that add the new
    // children of items in their order, after the children those items have;
    // deleting, moving or clearing items joins the waiting ones first.
    class InsertionBatch
    {
    public:
        explicit InsertionBatch(KSLObjectTree* tree)
            : m_tree(tree)
        {
            if (m_tree)
                ++m_tree->m_insertionBatches;
        }
        ~InsertionBatch()
        {
            if (m_tree && --m_tree->m_insertionBatches == 0)
                m_tree->joinWaiting();
        }
        InsertionBatch(const InsertionBatch&) = delete;
        InsertionBatch& operator=(const InsertionBatch&) = delete;

    private:
        QPointer<KSLObjectTree> m_tree;
    };

    static QString completeState(); // "complete", the default display state
    static QString paramType(); // "PARAM", the type of parameter items

    explicit KSLObjectTree(QWidget* parent = nullptr, const char* name = nullptr);
    ~KSLObjectTree() override;

    // The items along path below root (empty: the whole tree), made where
    // missing; the item of the path, or null when the path is not below root.
    // With a root, the top level shows the root's children.
    KSLTreeItem* addObject(const QString& path, const QString& root);
    // The object's item, placed after or before its sibling after (or first
    // under after when after is its parent) when it exists already; a new
    // item is appended. path and after must be siblings or parent and child
    // (a fatal assertion otherwise).
    KSLTreeItem* addObjectAfter(const QString& path, const QString& after);
    // The same for parsed paths, which callers adding many siblings hold already.
    KSLTreeItem* addObjectAfter(const KSLPath& path, const KSLPath& after);
    // A "PARAM" row named after the text behind the last "/" under its
    // object, showing value; null when the text has no object or no name.
    KSLTreeItem* addParam(const QString& parameterPath, const QString& value);
    // The item the last addObject or addObjectAfter gave (null after any
    // deletion): a caller that has just added an object, and its rows below
    // it, has its item without a look-up by path.
    KSLTreeItem* lastAddedObject() const { return m_lastAdded; }

    // The item of exactly that path text; report: a missing one is an expectation failure.
    KSLTreeItem* find(const QString& path, bool report) const;
    // The item of the path or of its nearest ancestor that has one.
    KSLTreeItem* getClosestItem(const QString& path) const;
    // The item and its descendants, with every path they leave in the sets.
    void deleteItem(const QString& path);
    virtual void clear();

    // Selects the next item (forward or backward, wrapping, collapsed branches
    // included) whose name matches; "No match found" on the status bar otherwise.
    // Rows the lazy filler holds back are made where they match, as the walk
    // comes to them.
    bool search(const Pattern& pattern, SearchType type, QTreeWidgetItem* start);
    // The item after (Forward) or before (Backward) item in the order of that
    // walk, with the rows the walk would make on the way; null past the end.
    QTreeWidgetItem* searchNeighbour(QTreeWidgetItem* item, const Pattern& pattern, SearchType type);

    void setStateFormat(const QString& state, const QColor& colour, bool bold, bool italic);
    // False when no item is there or the state was never defined (an expectation failure).
    bool setObjectState(const QString& path, const QString& state);
    bool makeCheckable(const QString& path, bool on);

    void setSubtreeSelected(const QString& path, bool on);
    void setParentsSelected(const QString& path, bool on);
    // The rows are laid out once, when next needed: items added meanwhile, even
    // thousands, then cost no look-up among the rows shown.
    void layOutLater();
    // Those of all the paths in one selection change; missing paths are expectation failures.
    void setSubtreesSelected(const QStringList& paths, bool on);
    void setParentsSelected(const QStringList& paths, bool on);
    // Whether every selectable child is selected; false when the path is missing.
    bool isAllChildrenSelected(const QString& path);
    void sortObjectsChildren(const QString& path);

    const std::set<QString>& getSelected() const { return m_selected; }
    // Selectable items not selected, as far as the items' own operations
    // recorded them; in order, as of this call.
    const std::set<QString>& getUnselected() const;
    // Set by the items' own setSelected only, not by the user's clicks.
    const QString& lastSelected() const;
    void clearSelection();
    void recursivelyOpenOrClose(KSLTreeItem* item, bool open); // the item and all its ancestors
    // Opens or closes the item; one waiting to join the tree, when it joins.
    void setItemExpanded(QTreeWidgetItem* item, bool open);
    // Whether the item was made during an InsertionBatch and is not in the tree yet.
    bool waitsToJoin(const QTreeWidgetItem* item) const;

    void dirtyTree(); // repaints every row, so the lazy adder is asked again
    void setLazyAdder(KSLObjectTree_LazyAdder* adder) { m_lazyAdder = adder; } // not owned
    void lazyAddChildren(KSLTreeItem* item);
    void lazyUpdateItem(KSLTreeItem* item);

    bool ignoreItemChangedSignal(bool ignore); // the previous setting
    void registerSelectionSentry(TreeSelectionSentry* sentry);
    void deregisterSelectionSentry(TreeSelectionSentry* sentry);

    // Opens an editor on the name of the one selected item. Nothing happens
    // unless exactly one is selected, for a singleton (it has no name of its
    // own), or while an editor is open: that one stays as it is. The editor
    // takes only text that fits nameFormat (a regular expression; empty: the
    // default name pattern) and holds no control character: a paste of a
    // line break or a tab is refused. A new name that validator accepts as
    // free under the parent of path is reported by itemRenamed; a taken one,
    // or the object's type name, by an error box. The item keeps its text:
    // the tree shows the new name once it is filled again.
    void renameItem(const QString& path, const QString& nameFormat, const NameValidatorIF* validator);

    // The item's row under its parent (or among the top-level items), -1 for
    // a foreign item; constant time for an item whose place is known already.
    int rowOf(const QTreeWidgetItem* item) const;

    void addChild(KSLTreeItem* item);
    void insertChild(int index, KSLTreeItem* item);
    QTreeWidgetItem* takeChild(int index);
    QTreeWidgetItem* firstItem() const;
    QTreeWidgetItem* lastItem() const; // depth first, collapsed branches included

Q_SIGNALS:
    void rightButtonClicked(QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void stateChanged(zel::KSLTreeItem* item);
    void deletePressed();
    void returnPressed(QTreeWidgetItem* item);
    void moveUpPressed();
    void moveDownPressed();
    void mouseOverObject(const QString& path);
    void mouseOverNothing();
    void focusChanged(bool in);
    // An accepted in-place rename: the object's full path and its new name.
    void itemRenamed(const QString& before, const QString& after);

public Q_SLOTS:
    void deleteItem(QTreeWidgetItem* item); // with its children and their paths
    void setAlteredName(const QString& name); // the rename editor's text

protected Q_SLOTS:
    void handleOnItem(QTreeWidgetItem* item);
    void handleOffItem();
    void itemToggled(QTreeWidgetItem* item, int column);
    void itemsSelected();
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // the Menu key and Shift+F10 open the item menu
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private Q_SLOTS:
    void branchToggled(QTreeWidgetItem* item);
    void editorClosed();

private:
    friend class KSLTreeItem;

    void openMenuForCurrentItem();
    friend class ::KSLTreeItemDelegate;

    // The find walk's steps; each item whose subtree the walk enters is
    // offered to the lazy filler first (see lazyAddMatchingRows).
    void stepSearch(QTreeWidgetItemIterator& it, const Pattern& pattern, SearchType type);
    void offerRows(QTreeWidgetItem* item, const Pattern& pattern);
    QTreeWidgetItem* lastLeafBelow(QTreeWidgetItem* item, const Pattern& pattern); // the item itself when it has no children
    QTreeWidgetItem* lastItemOffered(const Pattern& pattern);

    // Used by the items.
    void itemSelected(KSLTreeItem* item, bool on);
    void addSelectable(KSLTreeItem* item, bool on);
    void emitStateChange(KSLTreeItem* item);
    void columnTextChanged(int column); // a text or its font: the column may need another width
    void beginColumnFitBatch();
    void endColumnFitBatch();
    void fitPendingColumns();

    KSLTreeItem* addAlong(const KSLPath& path, std::size_t first, KSLTreeItem* parent, int position);
    // afterItem: after's item when known, else null.
    KSLTreeItem* addAfter(const KSLPath& path, const KSLPath& after, const QString& afterText, KSLTreeItem* afterItem);
    KSLTreeItem* newRow(KSLTreeItem* object, const QString& path, const QString& name, const QString& value);
    // An object's item may wait to join the tree (InsertionBatch), a parameter row not.
    KSLTreeItem* newItem(KSLTreeItem* parent, const QString& path, const QString& type, const QString& name,
                         bool mayWait);
    // The parent of an item of the tree, or the one a waiting item will join.
    QTreeWidgetItem* parentOf(const QTreeWidgetItem* item) const;
    void joinWaiting();
    bool childrenShow(const QTreeWidgetItem* item) const; // it and all its ancestors open
    void textChangedWhileWaiting(int column, bool shown); // shown: setText, not a font
    // One text of each type for all its items: a wide branch repeats a few types many times.
    QString typeText(const std::string& type);
    void place(QTreeWidgetItem* item, KSLTreeItem* parent, int position);
    void forgetBelow(const QTreeWidgetItem* item);
    void forgetPath(const QString& path);
    void forgetSavedSelection(const QTreeWidgetItem* item);
    void selectThroughView(const QList<QTreeWidgetItem*>& items, bool on);
    // An item with its row among its siblings, or -1 where that is not known.
    struct ItemRow
    {
        QTreeWidgetItem* item;
        int row;
    };
    void selectRows(const std::vector<ItemRow>& rows, bool on);
    std::vector<ItemRow> selectedRowsBelow(const std::vector<ItemRow>& tops) const;
    // The selected set after one side of a change; false when a row's path is unknown.
    bool followSelection(const QItemSelection& ranges, bool on);
    void handleRelease(QMouseEvent* event);
    void restoreSelection(const std::set<QString>& paths);
    void deselectHidden(const std::set<QString>& before);
    // The selected set as it was when a mouse event began, kept at the set's
    // first change during the event: an event that changes nothing copies
    // nothing, and one that rebuilds the set hands the old one over whole.
    class SelectionBefore
    {
    public:
        explicit SelectionBefore(KSLObjectTree* tree);
        ~SelectionBefore();
        SelectionBefore(const SelectionBefore&) = delete;
        SelectionBefore& operator=(const SelectionBefore&) = delete;
        bool differs() const; // from the selected set now
        const std::set<QString>& paths() const { return m_paths; }

    private:
        friend class KSLObjectTree;
        KSLObjectTree* m_tree;
        SelectionBefore* m_outer; // an event's that was under way when this one began
        bool m_kept = false;
        std::set<QString> m_paths;
    };
    // Called before every change of the selected set. leaving: the set's
    // contents as they were, which the set no longer holds.
    void keepSelectionBefore(std::set<QString>* leaving = nullptr);
    bool checkAlteredName(const QString& name) const;
    // Used by the rename delegate.
    QString renamedName() const; // the name the edit starts from
    // Whether the editor's text may end the edit: no change (nothing, or the
    // old name) or a name that fits the format.
    bool endsRename(const QString& text) const;

    std::set<QString> m_selected;
    // Every new item joins it: a table by path, which the items' count does
    // not slow down, and an ordered copy only when asked for.
    std::unique_ptr<ItemsByPath> m_unselected;
    mutable std::set<QString> m_unselectedInOrder;
    std::unique_ptr<ItemsByPath> m_items; // by full path; the widget owns the items
    std::unordered_map<std::string, QString> m_typeTexts;
    QString m_lastRowName; // of the parameter row made last, whose text the next one of that name shares
    QString m_lastSelected;
    StateManager* m_stateManager;
    StateManager::ObjectState* m_completeState; // the state of new items
    bool m_branchToggled = false;
    int m_nameColumn = 0;
    int m_valueColumn = 1;
    KSLTreeItemDelegate* m_delegate;
    KSLObjectTree_LazyAdder* m_lazyAdder = nullptr;
    bool m_ignoreItemChanged = false;
    bool m_painting = false;
    bool m_resizePending[2] = {false, false}; // changed during a paint or a batch
    int m_columnFitBatches = 0; // open ColumnFitBatch scopes
    int m_insertionBatches = 0; // open InsertionBatch scopes
    // Items waiting to join, by parent, each list in the order of making.
    std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> m_waiting;
    std::vector<QTreeWidgetItem*> m_expandWhenJoined;
    std::vector<KSLTreeItem*> m_unselectedLater; // made selectable during a batch, not in the tree yet
    // A waiting item's text or font changed in the column; shown: its text was set.
    bool m_waitingTextChanged[2] = {false, false};
    bool m_waitingTextShown[2] = {false, false};
    TreeSelectionSentry* m_sentry = nullptr;
    SelectionBefore* m_selectionBefore = nullptr; // the innermost event's
    QList<QTreeWidgetItem*> m_sentrySelection;
    bool m_selectionChanged = false;
    bool m_selectionFollowed = false; // the selected set follows the change being reported
    const QTreeWidgetItem* m_deleting = nullptr; // by deleteItem, its paths forgotten
    KSLTreeItem* m_lastAdded = nullptr; // see lastAddedObject()

    // The in-place rename; kept after the edit until the next one.
    const NameValidatorIF* m_renameValidator = nullptr;
    QString m_renameType;
    QString m_renamePath;
    QString m_alteredName;
    bool m_renameOpen = false; // an edit whose end was not judged yet
};

} // namespace zel
