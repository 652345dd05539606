#include <zel/ComboParamWgtData.h>

#include <zel/QStringUtils.h>

#include <vector>

namespace {

const QChar c_separator = QLatin1Char(',');
const QString c_shownTag = QStringLiteral("E");
const QString c_hiddenTag = QStringLiteral("X");

bool isComposite(const QString& displayed)
{
    return displayed.contains(c_separator);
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
    QStandardItem* target = nullptr;
    if (isComposite(displayed) && rowCount() > 0 && isComposite(item(0)->text())) {
        target = item(0);
        target->setText(displayed);
    } else {
        target = new QStandardItem(displayed);
        insertRow(row, target);
    }
    target->setData(actual, ActualValueRole);
    target->setData(shown ? c_shownTag : c_hiddenTag, AvailabilityRole);
}

void ComboParamWgtData::emitAllDataChanged()
{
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
        if (choice->data(AvailabilityRole).toString() == c_shownTag && !isComposite(choice->text()))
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

// Both directions collect (displayed, actual) pairs part by part; the result
// is one side joined, and a composite row holds both sides joined.
QString ComboParamWgtData::map(const QString& text, Direction direction, bool addMissing, bool addMultiple)
{
    if (m_actualDataIsDisplayed)
        return text;
    const bool toActual = direction == Direction::DisplayedToActual;
    std::vector<QString> displayedParts;
    std::vector<QString> actualParts;
    bool added = false;
    for (const QString& part : QStringUtils::qStringToQStringVector(text, c_separator)) {
        if (part.isEmpty())
            continue;
        QModelIndex index;
        const bool found = toActual ? getModelIndexForDisplay(part, index) : getModelIndexForActual(part, index);
        if (found) {
            const QString displayed = getDisplayedValue(index);
            showItemInCombo(displayed, true);
            displayedParts.push_back(displayed);
            actualParts.push_back(getActualValue(index));
        } else if (addMissing) {
            addItem(0, part, part, true);
            added = true;
            displayedParts.push_back(part);
            actualParts.push_back(part);
        }
    }
    const QString joinedDisplayed = QStringUtils::qStringVectorToQString(displayedParts, c_separator);
    const QString joinedActual = QStringUtils::qStringVectorToQString(actualParts, c_separator);
    const QString result = toActual ? joinedActual : joinedDisplayed;
    const bool known = toActual ? isActualValueInModel(result) : isDisplayedValueInModel(result);
    if (!result.isEmpty() && addMultiple && !known) {
        addItem(0, joinedDisplayed, joinedActual, true);
        added = true;
    }
    if (added)
        emitAllDataChanged();
    return result;
}
