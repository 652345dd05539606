#pragma once

#include <zel/KSLObjectTree.h>
#include <zel/KSLObjectWidget.h>
#include <zel/Pattern.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QIcon>
#include <QPointer>
#include <QString>

#include <set>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zel {

class KSLTreeItem;
class NameValidatorIF;
class SearchBar;

// A lazy filler that works by path: the tree's item calls arrive as the
// items' full path texts. Implementations bring the item overloads into
// scope (using KSLTreeWgtLazyAdder::lazyAddItemChildren; and the same for
// lazyUpdateItem), since overriding the path ones hides them.
class ZELGUIAPPLICATION_EXPORT KSLTreeWgtLazyAdder : public KSLObjectTree_LazyAdder
{
public:
    void lazyAddItemChildren(KSLTreeItem* item) override;
    void lazyUpdateItem(KSLTreeItem* item) override;
    // Adds the children of the object at path.
    virtual void lazyAddItemChildren(const QString& path) = 0;
    // Sets the properties of the item at path.
    virtual void lazyUpdateItem(const QString& path) = 0;

protected:
    ~KSLTreeWgtLazyAdder() = default; // not deleted through this interface
};

} // namespace zel

// A KSL object tree offered through full object path texts: adding, finding,
// opening, checking, selecting, captioning, moving and deleting objects, and
// reading their names, states and children. Above the tree a header row (an
// icon and a bold title) shows once a title is set; below it a find bar opens
// on Ctrl+F. The tree's own signals come out as path signals, so users never
// touch tree items. Subclasses re-read the engine in doUpdateKSL, may fill the
// top and bottom containers, and may fill the tree lazily by path.
//
// Lookups are strict (an unknown path is also an expectation failure) or
// quiet, as each operation says; both give the failure result.
class ZELGUIAPPLICATION_EXPORT KSLTreeAdaptor : public KSLObjectWidget
{
    Q_OBJECT

public:
    explicit KSLTreeAdaptor(QWidget* parent = nullptr, const char* name = nullptr);
    ~KSLTreeAdaptor() override;

    zel::KSLObjectTree* tree() const { return m_tree; } // for batches of changes, among others

    // The missing items of the path below root (empty: from the top); true
    // when the object has an item, new or already there.
    bool addObject(const QString& path, const QString& root);
    bool addObjectAfter(const QString& path, const QString& after);
    bool addObjectAfter(const zel::KSLPath& path, const zel::KSLPath& after);
    bool addParam(const QString& parameterPath, const QString& value);
    void sortObjectsChildren(const QString& path);

    // An empty caption keeps the caption, a null icon the icon; an empty state
    // shows the object "complete" again, an empty descriptive text clears the
    // value column. openParents opens every ancestor. Strict.
    bool setObjectProperties(const QString& path, bool selectable, bool checkable, const QString& caption,
                             const QIcon& icon, const QString& state, const QString& tip,
                             const QString& descriptiveText, bool openParents);
    // showIndicator: the branch indicator even before children are there. Strict.
    bool setObjectOpenState(const QString& path, bool open, bool showIndicator);

    const QString& selectedItem() const;
    const QString& currentItem() const; // empty when no item is current
    void setCurrentItem(const QString& path); // an unknown path leaves none current
    void clearTree();
    void setStateFormat(const QString& state, const QColor& colour, bool bold, bool italic);
    void makeCheckable(const QString& path, bool on);
    void decorateRootObject(bool on);
    void setExtendedSelect(bool on); // single selection otherwise
    void disableSorting(bool disable, bool ascending);
    const std::set<QString>& getSelected() const;
    const std::set<QString>& getUnselected() const;

    // Quiet; for "" or "/" the first top-level object. Empty when there is none.
    QString firstChild(const QString& path) const;
    QString nextSibling(const QString& path) const; // quiet; empty when there is none
    QString getParent(const QString& path) const; // strict; empty for a top-level object
    bool setOpen(const QString& path, bool open); // strict
    bool isOpen(const QString& path) const; // strict
    // Without any stateChanged: only the user's clicks are reported. Strict.
    bool setCheckbox(const QString& path, bool on);
    bool isChecked(const QString& path) const; // strict
    void clearSelection();
    void setSubtreeSelected(const QString& path, bool on);
    void setParentsSelected(const QString& path, bool on);
    bool isAllChildrenSelected(const QString& path);
    bool ensureItemVisible(const QString& path); // strict
    bool setCaption(const QString& path, const QString& caption); // trimmed; false when empty; strict
    bool setIcon(const QString& path, const QIcon& icon); // strict
    bool setSelectable(const QString& path, bool on); // strict
    bool setCheckable(const QString& path, bool on); // strict; no box until setCheckbox
    bool exists(const QString& path) const; // quiet
    QString getObjectState(const QString& path) const; // empty when there is no item
    std::pair<QString, QString> getName(const QString& path) const; // type, name; strict
    // The children's paths in tree order; valid until the next call.
    const std::vector<QString>& getChildren(const QString& path);
    bool setSelected(const QString& path, bool on); // quiet
    void deleteItem(const QString& path);
    // Starts the in-place rename of path: validNamePattern is what the editor
    // takes (empty: the default name pattern), validator judges the new name.
    void renameObject(const QString& path, const QString& validNamePattern, const zel::NameValidatorIF* validator);
    // Moves the object directly after its sibling afterPath, or first when
    // afterPath is its parent ("/" for a top-level object), keeping the
    // expansion of its subtree, the selection and the current item. Nothing
    // happens when it is there already; siblings only.
    void moveObject(const QString& path, const QString& afterPath);
    void setLazyAdder(zel::KSLTreeWgtLazyAdder* adder); // not owned
    void updateTree();
    void setTreeLabelText(const QString& text); // the header row; empty hides it
    int headerHeight() const;
    void keyUpOrDown(bool up);
    void collapseOrExpandCurrent(bool collapse);
    void toggleCurrent();

    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    void itemRenamed(QString path, QString newName);
    void stateChanged(QString path, bool checked); // the user's own check-box toggles
    void focusChanged(QString path); // the new current item, empty for none
    void focusChanged(bool in);
    void validSelection(bool noneSelected);
    void selectionChanged();
    void mouseOverObject(QString p_path);
    void mouseOverNothing();
    void editObjectPressed();
    void deleteObjectPressed();
    void moveUpObjectPressed();
    void moveDownObjectPressed();
    void rightButtonClicked(QTreeWidgetItem* item, QPoint position, int column);

protected Q_SLOTS:
    // Runs after every selection change; subclasses enable their actions here.
    virtual bool updateWidgetState(bool p_noneSelected);
    void find(); // opens the find bar, or finds the next match when it is open

protected:
    QVBoxLayout* getTopContainer() const { return m_topContainer; }
    QVBoxLayout* getBottomContainer() const { return m_bottomContainer; }
    QHBoxLayout* getTreeRow() const { return m_treeRow; } // the tree's row, for columns beside it
    zel::KSLTreeItem* moveChildTreeItem(QTreeWidgetItem* parent, int index, QTreeWidgetItem* after);
    void getExpansion(zel::KSLTreeItem* item, std::vector<short>& flags) const;
    void setExpansion(zel::KSLTreeItem* item, std::vector<short>& flags);

private Q_SLOTS:
    void search(zel::Pattern p_str);
    void next();
    void prev();
    void stateChanged(zel::KSLTreeItem* p_item);
    void setOpen(QTreeWidgetItem* p_item);
    void emitFocusChange(QTreeWidgetItem* p_item, QTreeWidgetItem*);
    void emitValidSelection();

private:
    void buildLayout();
    void connectTree();
    zel::KSLTreeItem* findItem(const QString& path, bool report) const;
    void sendKey(int key, const QString& text = QString());
    void placeTopLevel(QTreeWidgetItem* item, int row, QTreeWidgetItem* after);
    void keepCurrent(QTreeWidgetItem* current);

    QPointer<QWidget> m_headerRow;
    QPointer<QLabel> m_headerIcon;
    QPointer<QLabel> m_headerTitle;
    QPointer<zel::KSLObjectTree> m_tree;
    std::vector<QString> m_children;
    QHBoxLayout* m_treeRow = nullptr;
    QVBoxLayout* m_topContainer = nullptr;
    QVBoxLayout* m_bottomContainer = nullptr;
    zel::SearchBar* m_searchBar = nullptr;
    zel::Pattern m_pattern;
};
