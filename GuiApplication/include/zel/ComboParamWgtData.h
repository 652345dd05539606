#pragma once

#include <zel/ComboBoxWgt.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QStandardItemModel>
#include <QStringList>

#include <utility>

// The choices of a combo parameter widget: one row per choice pairing the
// displayed text (the item text) with the actual text written into the
// parameter, tagged "E" when the combo shows it and "X" when it is hidden.
// A value is one choice, taken whole; with multiple selection it is a list of
// choices ("a,b"), mapped item by item, and gets a composite row.
class ZELGUIAPPLICATION_EXPORT ComboParamWgtData : public QStandardItemModel
{
public:
    static constexpr int ActualValueRole = Qt::UserRole + 1;
    static constexpr int AvailabilityRole = Qt::UserRole + 2;
    // A composite row carries the displayed items of its selection here, where the combo takes them.
    static constexpr int SelectionItemsRole = ComboBoxWgt::SelectionItemsRole;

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
    // With multiple selection the mapped texts are lists of choices, joined
    // with ","; a choice that cannot be an item of such a list (it holds ","
    // or a control character) is shown refused: greyed, not selectable, with
    // a tool tip that says why, and never mapped.
    void setMultipleSelection(bool on);
    bool isMultipleSelection() const { return m_multipleSelection; }
    // The choices a value text names: the text whole, or with multiple
    // selection the items of its list. Blanks around a choice and empty
    // items are no part of it.
    QStringList itemsOf(const QString& text) const;
    // A row made from a multiple selection rather than given as a choice.
    bool isCompositeRow(int row) const;

    void prependToValueList(const QString& displayed, const QString& actual);
    void appendToValueList(const QString& displayed, const QString& actual);
    QString getDisplayedValue(const QModelIndex& index) const; // index: a valid index of this model
    QString getActualValue(const QModelIndex& index) const;

    // Both replace every row by shown choices, in order.
    void setValueList(const QStringList& values);
    void setValuePairList(const QList<std::pair<QString, QString>>& pairs); // (displayed, actual)

    void showItemInCombo(const QString& displayed, bool shown); // retags every row with that text
    QStringList getDisplayedValueList() const; // shown rows, composite rows left out

    // Map a text (item by item with multiple selection); a mapped row is shown
    // again. With addMissing a choice that no row has becomes a new first row;
    // with addMultiple a selection of several items gets a composite row at
    // the top. Empty items are no values and are dropped.
    QString getActualValueForDisplayValue(const QString& displayed, bool addMissing, bool addMultiple);
    QString getDisplayValueForActualValue(const QString& actual, bool addMissing, bool addMultiple);

protected:
    // Adds a choice at the row.
    void addItem(int row, const QString& displayed, const QString& actual, bool shown);

private:
    enum class Direction { DisplayedToActual, ActualToDisplayed };
    QString map(const QString& text, Direction direction, bool addMissing, bool addMultiple);
    QString mapWhole(const QString& text, Direction direction, bool addMissing);
    QString mapList(const QString& text, Direction direction, bool addMissing, bool addMultiple);
    bool findChoice(const QString& text, Direction direction, QModelIndex& index) const;
    void addCompositeItem(const QStringList& displayedItems, const QStringList& actualItems);
    void markRefusal(QStandardItem* choice) const;
    void emitAllDataChanged();

    bool m_actualDataIsDisplayed = false;
    bool m_multipleSelection = false;
};
