/*
 * A row that fills its columns from a list of texts and takes its column alignments from the
 * ListWidget it is created in. Alignment is applied once, during construction.
 */
#include <zel/ListWidgetItem.h>

#include <zel/ListWidget.h>

ListWidgetItem::ListWidgetItem(ListWidget* list, const QStringList& texts, ListWidgetItem* preceding)
    : QTreeWidgetItem(list, preceding, QTreeWidgetItem::Type)
{
    setTexts(texts);
    if (list)
        list->assimilateItem(this);
}

ListWidgetItem::ListWidgetItem(ListWidgetItem* parent, const QStringList& texts, ListWidgetItem* preceding)
    : QTreeWidgetItem(parent, preceding, QTreeWidgetItem::Type)
{
    setTexts(texts);
    // A row under a plain tree widget takes no alignment.
    if (auto* list = qobject_cast<ListWidget*>(treeWidget()))
        list->assimilateItem(this);
}

ListWidgetItem::ListWidgetItem(const ListWidgetItem& other) = default;

ListWidgetItem& ListWidgetItem::operator=(const ListWidgetItem& other)
{
    // Copies the data but leaves this item at its own place in its tree.
    QTreeWidgetItem::operator=(other);
    return *this;
}

ListWidgetItem::~ListWidgetItem() = default;

// Columns beyond the end of the list keep the text they had.
void ListWidgetItem::setTexts(const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        setText(column, texts.at(column));
}
