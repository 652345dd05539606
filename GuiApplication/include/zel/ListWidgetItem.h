#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QStringList>
#include <QTreeWidgetItem>

class ListWidget;

// A row of a ListWidget: text i goes to column i, and the row takes the
// list's column alignments when it is made.
class ZELGUIAPPLICATION_EXPORT ListWidgetItem : public QTreeWidgetItem
{
public:
    // A top-level row placed right after `preceding` (first when null).
    ListWidgetItem(ListWidget* list, const QStringList& texts, ListWidgetItem* preceding);
    // A child row; it takes the alignments of the ListWidget that holds the parent, if any.
    ListWidgetItem(ListWidgetItem* parent, const QStringList& texts, ListWidgetItem* preceding);
    ListWidgetItem(const ListWidgetItem& other);
    ListWidgetItem& operator=(const ListWidgetItem& other);
    ~ListWidgetItem() override;

private:
    void setTexts(const QStringList& texts);
};
