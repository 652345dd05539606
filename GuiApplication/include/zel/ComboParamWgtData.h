#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QStandardItemModel>
#include <QStringList>

#include <utility>

// The choices of a combo parameter widget: one row per choice pairing the
// displayed text (the item text) with the actual text written into the
// parameter, tagged "E" when the combo shows it and "X" when it is hidden.
// Multiple selections ("a,b") map part by part and get a composite row.
class ZELGUIAPPLICATION_EXPORT ComboParamWgtData : public QStandardItemModel
{
public:
    static constexpr int ActualValueRole = Qt::UserRole + 1;
    static constexpr int AvailabilityRole = Qt::UserRole + 2;

    ComboParamWgtData();
    ~ComboParamWgtData() override;

    QString availableInComboTag() const; // "E"

    bool isEmpty() const;
    bool isActualValueInCombo(const QString& actual) const; // its first row is shown
    bool isActualValueInModel(const QString& actual) const;
    bool getModelIndexForActual(const QString& actual, QModelIndex& index) const;
    bool isDisplayedValueInModel(const QString& displayed) const;
    bool isDisplayedValueInCombo(const QString& displayed) const; // its first row is shown
    bool getModelIndexForDisplay(const QString& displayed, QModelIndex& index) const;

    // When set, displayed and actual texts are the same and the mappings return their argument.
    void setActualDataIsDisplayed(bool on) { m_actualDataIsDisplayed = on; }

    void prependToValueList(const QString& displayed, const QString& actual);
    void appendToValueList(const QString& displayed, const QString& actual);
    QString getDisplayedValue(const QModelIndex& index) const; // index: a valid index of this model
    QString getActualValue(const QModelIndex& index) const;

    // Both replace every row by shown choices, in order.
    void setValueList(const QStringList& values);
    void setValuePairList(const QList<std::pair<QString, QString>>& pairs); // (displayed, actual)

    void showItemInCombo(const QString& displayed, bool shown); // retags every row with that text
    QStringList getDisplayedValueList() const; // shown rows, composite rows left out

    // Map a text part by part; a mapped row is shown again. With addMissing a
    // part that no row has becomes a new first row; with addMultiple a
    // multiple selection gets a composite row at the top. Empty parts are no
    // values and are dropped.
    QString getActualValueForDisplayValue(const QString& displayed, bool addMissing, bool addMultiple);
    QString getDisplayValueForActualValue(const QString& actual, bool addMissing, bool addMultiple);

protected:
    // Adds a row, or replaces a composite first row by a composite displayed text.
    void addItem(int row, const QString& displayed, const QString& actual, bool shown);

private:
    enum class Direction { DisplayedToActual, ActualToDisplayed };
    QString map(const QString& text, Direction direction, bool addMissing, bool addMultiple);
    void emitAllDataChanged();

    bool m_actualDataIsDisplayed = false;
};
