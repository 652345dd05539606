#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QStandardItem>

// A row of a locator tree: it may be bold or unselectable, expanded at first,
// have its children sorted when the tree is shown, and sort behind the rows
// without an order. A user value, when set, stands for the row in the
// dialog's value instead of its text.
class ZELGUIAPPLICATION_EXPORT LocatorSelectionDialogItem : public QStandardItem
{
public:
    static constexpr int UserValueRole = Qt::UserRole;
    static constexpr int SortKeyRole = Qt::UserRole + 1;

    // order: negative for none; 0 to 8999 sort in that order behind the others.
    LocatorSelectionDialogItem(const QString& text, const QIcon& icon, bool selectable, bool expand, bool displaySorted,
                               bool bold, int order);
    LocatorSelectionDialogItem(const QString& text, bool selectable, bool expand, bool displaySorted, bool bold,
                               int order);
    LocatorSelectionDialogItem(const LocatorSelectionDialogItem& other);
    LocatorSelectionDialogItem& operator=(const LocatorSelectionDialogItem& other);
    ~LocatorSelectionDialogItem() override;

    bool expand() const { return m_expand; }
    bool displaySorted() const { return m_displaySorted; }

    bool hasUserValue() const;
    QString getUserValue() const; // a null text without a user value
    void setUserValue(const QString& value);

private:
    void setUp(bool selectable, bool bold, int order);

    bool m_expand;
    bool m_displaySorted;
};
