/*
 * Keeps the values of the second list as further rows of the combo's one model, and reads the list
 * back from those rows.
 */
#include "TwoListComboParamWgtData.h"

void TwoListComboParamWgtData::addSecondValues(const QStringList& values)
{
    for (const QString& value : values) {
        // Searched anew for each value, so rows added earlier in this loop count too.
        if (findItems(value, Qt::MatchExactly, 0).isEmpty())
            addItem(rowCount(), value, value, false);
    }
}

QStringList TwoListComboParamWgtData::getSecondValues() const
{
    QStringList values;
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, 0) && !isCompositeRow(row))
            values << getDisplayedValue(index(row, 0));
    }
    return values;
}
