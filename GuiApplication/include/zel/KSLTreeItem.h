#pragma once

#include <zel/StateManager.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QChar>
#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QTreeWidgetItem>

#include <utility>

namespace zel {

class KSLObjectTree;

// One row of a KSL object tree: a KSL object or one of its parameters. It
// knows the object's key (type, name), its full path, its display state, its
// tool tip and whether it carries a user check box. An object's row shows
// "TYPE : name", and a parameter row its name and value, made from the key
// and the value when they are asked for, until a text is set: thousands of
// rows then hold no texts of their own. Every data change runs
// with its tree's item-change reports switched off, so only the user's own
// check-box toggles reach the tree as state changes. Use it through
// KSLTreeItem pointers: its operations hide QTreeWidgetItem's of the same name.
class ZELGUIAPPLICATION_EXPORT KSLTreeItem : public QTreeWidgetItem
{
public:
    using Key = std::pair<QString, QString>; // type, name

    // Which part of the key decides equality.
    enum SignificantIdentifier : int { Type = 0, Name = 1, TypeAndName = 2 };

    // Appended as the last top-level item of the tree, or the last child of parent.
    KSLTreeItem(KSLObjectTree* tree, const Key& key, const QString& path, StateManager::ObjectState* state,
                bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance);
    KSLTreeItem(KSLTreeItem* parent, const Key& key, const QString& path, StateManager::ObjectState* state,
                bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance);
    KSLTreeItem(const KSLTreeItem& other); // the copy belongs to no tree
    KSLTreeItem& operator=(const KSLTreeItem&) = delete;

    virtual void setIcon(const QIcon& icon);
    virtual QIcon icon() const;
    virtual void setSelected(bool on); // also records the path in the tree's selection sets
    virtual void setSelectable(bool on);
    // Shows the column; control characters in the text show as escapes ("\t").
    virtual void setText(int column, const QString& text);
    virtual void setText(const QString& text);
    virtual void setDescriptiveText(const QString& text); // the value column, in italics
    virtual QString text(int column) const; // a blank between an icon and the text
    virtual QString text() const;
    // The label made from the key into buffer, whose room stays for the
    // next: a walk over many rows reads them without allocating. False, and
    // buffer left alone, where column 0 shows a text of its own.
    bool writeLabel(QString& buffer) const;
    QVariant data(int column, int role) const override;
    // As QTreeWidgetItem's; an item of a view first gets the columns the
    // view reports a flag change for, which an item that shows only texts
    // made on demand does not have yet.
    void setFlags(Qt::ItemFlags flags);
    QTreeWidgetItem* clone() const override; // a plain item with the texts shown, as the base makes
    virtual void setOpen(bool open);

    const Key& getName() const { return m_key; }
    const QString& getPath() const { return m_path; }
    const QString& getState() const; // the display state's name
    const QString& getToolTipMsg() const { return m_toolTipMsg; }
    bool isCheckable() const { return m_checkable; }
    QString key(int column, bool ascending) const; // the full path, whatever the arguments

    // Gives column 0 the state's font and text brush; later changes of the
    // state reach the item when it is given again. A null state is ignored.
    void setState(StateManager::ObjectState* state);
    void setCheckable(bool on);
    void setToolTipMsg(const QString& message) { m_toolTipMsg = message; }
    // Reports a check-box change as the tree's stateChanged, for checkable items only.
    void stateChange(bool on);

    bool operator==(const Key& key) const;
    bool operator==(const KSLTreeItem& other) const;

protected:
    virtual void init(const QIcon& icon);
    KSLObjectTree* getTree() const { return m_tree; }

private:
    void appendLabel(QString& buffer) const;
    friend class KSLObjectTree; // makes items that join the tree later
    class QuietChange;
    struct Detached
    {
        KSLObjectTree* tree;
    };
    KSLTreeItem(Detached detached, const Key& key, const QString& path, StateManager::ObjectState* state,
                bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance);
    // A parameter row that shows the key's name and the value given.
    KSLTreeItem(Detached detached, const Key& key, const QString& path, StateManager::ObjectState* state,
                const QChar& separator, const QString& value);
    void initFlags();
    void setColumnFont(int column, const QFont& font);

    KSLObjectTree* m_tree;
    Key m_key;
    QString m_path;
    QChar m_separator;
    bool m_checkable;
    bool m_valueRow = false; // shows the name and m_value, not the label
    SignificantIdentifier m_significance;
    StateManager::ObjectState* m_state; // owned by the tree's state manager
    QString m_toolTipMsg;
    QString m_value; // a parameter row's, as shown
};

} // namespace zel

Q_DECLARE_METATYPE(zel::KSLTreeItem*)
