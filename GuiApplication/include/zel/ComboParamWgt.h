#pragma once

#include <zel/FullParamWgt.h>

#include <QList>
#include <QStringList>

#include <utility>

class ComboParamWgtData;
class QItemSelection;
class QLineEdit;
class QRegularExpressionValidator;
class QSortFilterProxyModel;
class ValidatedComboBoxWgt;

// A labelled choice row: the combo shows displayed values and the row writes
// the matching actual values into its parameter line. It may take typed
// values (checked against a pattern), a multiple selection (a list of
// choices, joined with "," by the list), and an extension button for callers
// to use.
class ZELGUIAPPLICATION_EXPORT ComboParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    ComboParamWgt(bool multiSelect, bool extensionButton, QWidget* parent, const char* name, QString objectPath,
                  bool editable, QString validEditPattern);
    // The leading flag has no meaning; callers pass false.
    explicit ComboParamWgt(bool unused = false, QWidget* parent = nullptr, const char* name = nullptr,
                           QString objectPath = QString(), bool editable = false);
    ~ComboParamWgt() override;

    QString getValue() const override; // the actual value of the committed display text
    virtual QString getDisplayValue() const;

    void setValueList(const QStringList& values);
    void setValuePairList(const QList<std::pair<QString, QString>>& pairs); // (displayed, actual)
    void addValueToList(const QString& value, bool prepend);
    void addValuePairToList(const std::pair<QString, QString>& pair, bool prepend);
    QStringList getValueList() const; // actual values of the shown single choices, in row order

    void makeEditable(bool editable);
    void setLineEditor(QLineEdit* edit); // the combo takes it over; typing is on
    void setActualDataIsDisplayed(bool on);
    void hideActualValue(const QString& actual);
    void showActualValue(const QString& actual);
    virtual void setAllowBlankInitialValue(bool allow);
    virtual void setValidEditPattern(const QString& pattern); // whole text, case-sensitive

Q_SIGNALS:
    void valueListSet(QStringList values);
    void activated();
    void aboutToShowPopup();
    void gainedFocus();
    void lostFocus();
    void selectionChanged();
    void highlightItem(QString text);
    void textChanged(QString text); // the user edited the text field

protected:
    bool doSetValue(const QString& value) override;
    void setPicking(bool on) override;
    virtual ComboParamWgtData* getData() const;

    void addItemToValueList(const QString& value);
    bool isEditable() const { return m_editable; }
    bool isMultiSelect() const { return m_multiSelect; }
    ValidatedComboBoxWgt* combo() const { return m_combo; }

protected Q_SLOTS:
    void displayPopup();
    void hidePopup();
    void setText(QString p_display);

private Q_SLOTS:
    void setValueRequested();
    void emitHighlightItem();

private:
    void setUp();
    void connectTextEdited();
    void setValidator(const QString& pattern);
    QString showableDisplay(const QString& value);
    QString displayAfterListChange(const QString& firstEntry);
    void useDataAsSource();

    ComboParamWgtData* m_data;
    QSortFilterProxyModel* m_proxy;
    bool m_multiSelect = false;
    bool m_extensionButton = false;
    bool m_editable = false;
    ValidatedComboBoxWgt* m_combo;
    QString m_validEditPattern;
    QRegularExpressionValidator* m_validator = nullptr;
    bool m_allowBlankInitialValue = false;
    QStringList m_valueList;
    QList<std::pair<QString, QString>> m_valuePairList;
    bool m_valueGiven = false; // a value was set or chosen; no first-entry default then
    QString m_lastValue;       // the last value set or chosen
};
