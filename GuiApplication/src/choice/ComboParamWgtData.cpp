/*
 * Keeps the choices of a combo as rows of a standard item model and translates between displayed
 * text and actual value in both directions. Each row carries its actual value and a tag for shown
 * or hidden; a composite row also carries the items of a multiple selection. All translation ends
 * in map, which takes the text whole or splits it into list items, and may add rows for what it
 * does not find. In multiple mode markRefusal disables choices that a list could not carry, and
 * findChoice passes over them.
 */
#include <zel/ComboParamWgtData.h>

#include <zel/KSLValueRefusal.h>

namespace {

// The combo's filter looks for the shown tag as part of a row's tag, so the hidden tag must not
// contain it.
const QString c_shownTag = QStringLiteral("E");
const QString c_hiddenTag = QStringLiteral("X");
const QString c_itemWhat = QStringLiteral("choice");

// The mere presence of the role's data marks a composite row, whatever it holds.
bool isComposite(const QStandardItem* choice)
{
    return choice->data(ComboParamWgtData::SelectionItemsRole).isValid();
}

bool isSelectable(const QStandardItem* choice)
{
    return choice->flags().testFlag(Qt::ItemIsSelectable);
}

// The items of a selection as the value's list: each was a choice that fits
// one, so the list is always made.
QString listText(const QStringList& items)
{
    const auto list = zel::makeKSLList(items, c_itemWhat);
    return list ? zel::qCompactText(*list) : QString();
}

} // namespace

ComboParamWgtData::ComboParamWgtData() = default;

ComboParamWgtData::~ComboParamWgtData() = default;

QString ComboParamWgtData::availableInComboTag() const
{
    return c_shownTag;
}

bool ComboParamWgtData::isEmpty() const
{
    return rowCount() == 0;
}

void ComboParamWgtData::setMultipleSelection(bool on)
{
    if (on == m_multipleSelection)
        return;
    m_multipleSelection = on;
    // Whether a choice is refused depends on the mode: "a,b" is one fine choice in single
    // selection, but would be two items in a list.
    for (int row = 0; row < rowCount(); ++row)
        markRefusal(item(row));
    emitAllDataChanged();
}

// Single selection takes the trimmed text as one item, so " a, b " gives "a, b"; a blank text
// gives no items.
QStringList ComboParamWgtData::itemsOf(const QString& text) const
{
    QStringList items;
    if (!m_multipleSelection) {
        const QString whole = text.trimmed();
        if (!whole.isEmpty())
            items << whole;
        return items;
    }
    return zel::kslListItems(text);
}

bool ComboParamWgtData::isCompositeRow(int row) const
{
    const QStandardItem* choice = item(row);
    return choice && isComposite(choice);
}

// Counts hidden, refused and composite rows too, and leaves index untouched when it returns false.
// With equal actual values the first row wins.
bool ComboParamWgtData::getModelIndexForActual(const QString& actual, QModelIndex& index) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex candidate = this->index(row, 0);
        if (getActualValue(candidate) == actual) {
            index = candidate;
            return true;
        }
    }
    return false;
}

bool ComboParamWgtData::isActualValueInModel(const QString& actual) const
{
    QModelIndex index;
    return getModelIndexForActual(actual, index);
}

// Stricter than isActualValueInModel, as the row must also be tagged as shown.
bool ComboParamWgtData::isActualValueInCombo(const QString& actual) const
{
    QModelIndex index;
    return getModelIndexForActual(actual, index) && index.data(AvailabilityRole).toString() == c_shownTag;
}

bool ComboParamWgtData::getModelIndexForDisplay(const QString& displayed, QModelIndex& index) const
{
    const QList<QStandardItem*> hits = findItems(displayed, Qt::MatchExactly, 0);
    if (hits.isEmpty())
        return false;
    index = hits.first()->index();
    return true;
}

bool ComboParamWgtData::isDisplayedValueInModel(const QString& displayed) const
{
    QModelIndex index;
    return getModelIndexForDisplay(displayed, index);
}

bool ComboParamWgtData::isDisplayedValueInCombo(const QString& displayed) const
{
    QModelIndex index;
    return getModelIndexForDisplay(displayed, index) && index.data(AvailabilityRole).toString() == c_shownTag;
}

QString ComboParamWgtData::getDisplayedValue(const QModelIndex& index) const
{
    return index.data(Qt::DisplayRole).toString();
}

QString ComboParamWgtData::getActualValue(const QModelIndex& index) const
{
    return index.data(ActualValueRole).toString();
}

// --- Changes -----------------------------------------------------------------------

void ComboParamWgtData::addItem(int row, const QString& displayed, const QString& actual, bool shown)
{
    auto* choice = new QStandardItem(displayed);
    choice->setData(actual, ActualValueRole);
    choice->setData(shown ? c_shownTag : c_hiddenTag, AvailabilityRole);
    // Texts, tag and flags are complete before the row goes in, so the insertion already shows its
    // final state.
    markRefusal(choice);
    insertRow(row, choice);
}

// The row of a selection of several items goes on top, in the place of the
// previous selection's row if that is there.
void ComboParamWgtData::addCompositeItem(const QStringList& displayedItems, const QStringList& actualItems)
{
    QStandardItem* target = rowCount() > 0 && isComposite(item(0)) ? item(0) : nullptr;
    if (!target) {
        target = new QStandardItem;
        insertRow(0, target);
    }
    target->setText(listText(displayedItems));
    target->setData(listText(actualItems), ActualValueRole);
    // This role turns the row into a composite one, which markRefusal, findChoice and
    // getDisplayedValueList then pass over.
    target->setData(displayedItems, SelectionItemsRole);
    target->setData(c_shownTag, AvailabilityRole);
}

// A list takes a choice as one item only when neither of its texts holds the
// list's separator or a control character; one that cannot be chosen says why.
void ComboParamWgtData::markRefusal(QStandardItem* choice) const
{
    // A composite text holds separators by nature and would otherwise be refused.
    if (isComposite(choice))
        return;
    QString why;
    if (m_multipleSelection) {
        why = zel::kslItemRefusal(choice->data(ActualValueRole).toString(), c_itemWhat);
        if (why.isEmpty())
            why = zel::kslItemRefusal(choice->text(), c_itemWhat);
    }
    const Qt::ItemFlags choosable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!why.isEmpty()) {
        choice->setFlags(choice->flags() & ~choosable);
        choice->setToolTip(why);
    } else if (!isSelectable(choice)) {
        // Only a row that is not selectable gets here, so one that was choosable all along keeps
        // its tool tip.
        choice->setFlags(choice->flags() | choosable);
        choice->setToolTip(QString());
    }
}

void ComboParamWgtData::emitAllDataChanged()
{
    // An empty model has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ComboParamWgtData::prependToValueList(const QString& displayed, const QString& actual)
{
    addItem(0, displayed, actual, true);
    emitAllDataChanged();
}

void ComboParamWgtData::appendToValueList(const QString& displayed, const QString& actual)
{
    addItem(rowCount(), displayed, actual, true);
    emitAllDataChanged();
}

void ComboParamWgtData::setValueList(const QStringList& values)
{
    // clear also takes the composite row along, so an earlier selection does not outlive the
    // choices.
    clear();
    for (const QString& value : values)
        addItem(rowCount(), value, value, true);
    emitAllDataChanged();
}

void ComboParamWgtData::setValuePairList(const QList<std::pair<QString, QString>>& pairs)
{
    clear();
    for (const auto& pair : pairs)
        addItem(rowCount(), pair.first, pair.second, true);
    emitAllDataChanged();
}

// Signals only a real change of tag: a combo resets its text field to its
// current item on every data change.
void ComboParamWgtData::showItemInCombo(const QString& displayed, bool shown)
{
    const QString tag = shown ? c_shownTag : c_hiddenTag;
    bool changed = false;
    for (QStandardItem* hit : findItems(displayed, Qt::MatchExactly, 0)) {
        if (hit->data(AvailabilityRole).toString() != tag) {
            hit->setData(tag, AvailabilityRole);
            changed = true;
        }
    }
    if (changed)
        emitAllDataChanged();
}

QStringList ComboParamWgtData::getDisplayedValueList() const
{
    QStringList shown;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem* choice = item(row);
        if (choice->data(AvailabilityRole).toString() == c_shownTag && !isComposite(choice))
            shown << choice->text();
    }
    return shown;
}

// --- Mapping -----------------------------------------------------------------------

QString ComboParamWgtData::getActualValueForDisplayValue(const QString& displayed, bool addMissing,
                                                         bool addMultiple)
{
    return map(displayed, Direction::DisplayedToActual, addMissing, addMultiple);
}

QString ComboParamWgtData::getDisplayValueForActualValue(const QString& actual, bool addMissing, bool addMultiple)
{
    return map(actual, Direction::ActualToDisplayed, addMissing, addMultiple);
}

QString ComboParamWgtData::map(const QString& text, Direction direction, bool addMissing, bool addMultiple)
{
    // With actual data displayed the two texts are the same, so nothing is looked up or added.
    if (m_actualDataIsDisplayed)
        return text;
    return m_multipleSelection ? mapList(text, direction, addMissing, addMultiple)
                               : mapWhole(text, direction, addMissing);
}

// The first choice (no composite row, none refused) with that displayed or actual text.
bool ComboParamWgtData::findChoice(const QString& text, Direction direction, QModelIndex& index) const
{
    // The comparison is exact and case matters; the first match in row order wins, so equal
    // displayed texts lead to the upper row's value.
    const int role = direction == Direction::DisplayedToActual ? int(Qt::DisplayRole) : ActualValueRole;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem* choice = item(row);
        if (choice && !isComposite(choice) && isSelectable(choice) && choice->data(role).toString() == text) {
            index = choice->index();
            return true;
        }
    }
    return false;
}

QString ComboParamWgtData::mapWhole(const QString& text, Direction direction, bool addMissing)
{
    const QStringList whole = itemsOf(text);
    if (whole.isEmpty())
        return QString();
    const QString& value = whole.first();
    QModelIndex index;
    if (findChoice(value, direction, index)) {
        // A choice in use must be visible, so a hidden one is shown again; this changes data but
        // moves no row, and index stays valid.
        showItemInCombo(getDisplayedValue(index), true);
        return direction == Direction::DisplayedToActual ? getActualValue(index) : getDisplayedValue(index);
    }
    if (!addMissing)
        return QString();
    // A typed value serves as both texts and goes on top.
    addItem(0, value, value, true);
    emitAllDataChanged();
    return value;
}

// Both directions collect (displayed, actual) pairs item by item; the result
// is one side's list, and a composite row holds both.
QString ComboParamWgtData::mapList(const QString& text, Direction direction, bool addMissing, bool addMultiple)
{
    const bool toActual = direction == Direction::DisplayedToActual;
    // Both lists grow together, so position n in one belongs to position n in the other. With Red
    // as 1 and Blue as 2, the displayed items Red and Blue give the actual items 1 and 2.
    QStringList displayedItems;
    QStringList actualItems;
    bool added = false;
    for (const QString& item : itemsOf(text)) {
        QModelIndex index;
        // An item without a choice is left out of the result unless addMissing is set.
        if (findChoice(item, direction, index)) {
            const QString displayed = getDisplayedValue(index);
            showItemInCombo(displayed, true);
            displayedItems << displayed;
            actualItems << getActualValue(index);
        } else if (addMissing) {
            // A typed item the list cannot carry is added once, shown refused.
            if (!(toActual ? isDisplayedValueInModel(item) : isActualValueInModel(item))) {
                addItem(0, item, item, true);
                added = true;
            }
            displayedItems << item;
            actualItems << item;
        }
    }
    const QStringList& items = toActual ? actualItems : displayedItems;
    const auto list = zel::makeKSLList(items, c_itemWhat);
    // No item holds the separator (each came from a list's text or is a
    // choice that fits one); one holding a control character stays in the
    // text for the action that would send it to refuse.
    const QString result = list ? zel::qCompactText(*list) : items.join(QLatin1Char(zel::KSLList::c_separator));
    // Looked up after missing items were added and before a composite row is made, so reading the
    // same selection twice does not stack up rows.
    const bool known = toActual ? isActualValueInModel(result) : isDisplayedValueInModel(result);
    // A single item already has its own row, so only a selection of several gets a composite one.
    if (list && items.size() > 1 && addMultiple && !known) {
        addCompositeItem(displayedItems, actualItems);
        added = true;
    }
    // One signal for all rows added, as each makes a combo reset its text.
    if (added)
        emitAllDataChanged();
    return result;
}
