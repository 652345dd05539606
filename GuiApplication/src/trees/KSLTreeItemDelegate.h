#pragma once

#include <QItemDelegate>
#include <QLineEdit>

namespace zel {
class KSLObjectTree;
}

// The item delegate of a KSL object tree: every row at least 18 pixels high,
// and the line editor of the in-place rename, which takes only names that fit
// the name format and hold no control character, and never writes into the item.
class KSLTreeItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // Used where the caller gives no name format: the name dialog's default
    // pattern (a letter, then letters, digits, blanks or "|").
    static QString defaultNameFormat();

    explicit KSLTreeItemDelegate(zel::KSLObjectTree* tree);

    void setNameFormat(const QString& format) { m_nameFormat = format; }
    // Whether the whole name fits the name format (or the default pattern)
    // and holds no control character.
    bool fitsNameFormat(const QString& name) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QRegExp nameFormat() const;

    zel::KSLObjectTree* m_tree;
    QString m_nameFormat;
};

// The rename editor: Tab never leaves it, deleting characters is never
// refused, and every way of losing the focus (but to a pop-up) ends the edit.
class KSLTreeItemEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit KSLTreeItemEdit(QWidget* parent);

    bool event(QEvent* event) override;
};
