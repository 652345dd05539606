/*
 * Fills a standard item with what a locator dialog row needs: a sort key under its own role,
 * selectability, an optional bold font and an optional user value. Both constructors store the
 * expand and sort flags and leave the rest to setUp. The user value is kept apart from the shown
 * text, under UserValueRole.
 */
#include <zel/LocatorSelectionDialogItem.h>

#include <QFont>

LocatorSelectionDialogItem::LocatorSelectionDialogItem(const QString& text, const QIcon& icon, bool selectable,
                                                       bool expand, bool displaySorted, bool bold, int order)
    : QStandardItem(icon, text)
    , m_expand(expand)
    , m_displaySorted(displaySorted)
{
    setUp(selectable, bold, order);
}

LocatorSelectionDialogItem::LocatorSelectionDialogItem(const QString& text, bool selectable, bool expand,
                                                       bool displaySorted, bool bold, int order)
    : QStandardItem(text)
    , m_expand(expand)
    , m_displaySorted(displaySorted)
{
    setUp(selectable, bold, order);
}

LocatorSelectionDialogItem::LocatorSelectionDialogItem(const LocatorSelectionDialogItem& other) = default;

LocatorSelectionDialogItem& LocatorSelectionDialogItem::operator=(const LocatorSelectionDialogItem& other)
{
    // The base assignment copies data and flags, which brings the sort key and the user value
    // along, but not the children.
    QStandardItem::operator=(other);
    m_expand = other.m_expand;
    m_displaySorted = other.m_displaySorted;
    return *this;
}

LocatorSelectionDialogItem::~LocatorSelectionDialogItem() = default;

void LocatorSelectionDialogItem::setUp(bool selectable, bool bold, int order)
{
    if (bold) {
        QFont boldFont = font();
        boldFont.setWeight(QFont::Bold);
        setFont(boldFont);
    }
    // Ordered rows sort behind the others ("zzzz"), by order while it has four digits.
    const QString key = order < 0 ? text() : QStringLiteral("zzzz") + QString::number(order + 1000) + text();
    // With the text "Pipe", order -1 gives the key "Pipe" and order 7 gives "zzzz1007Pipe". Adding
    // 1000 lets 12 ("1012") sort behind 7 ("1007") as text. The key is made once: a later setText
    // does not change it.
    setData(key, SortKeyRole);
    setSelectable(selectable);
}

bool LocatorSelectionDialogItem::hasUserValue() const
{
    // An empty text that was set still counts as a value.
    return data(UserValueRole).isValid();
}

QString LocatorSelectionDialogItem::getUserValue() const
{
    return hasUserValue() ? data(UserValueRole).toString() : QString();
}

void LocatorSelectionDialogItem::setUserValue(const QString& value)
{
    setData(value, UserValueRole);
}
