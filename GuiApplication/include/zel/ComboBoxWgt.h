#pragma once

#include <zel/PanelComboBox.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QFocusEvent>
#include <QStringList>

class ComboBoxWgtListView;

// The combo box of the choice widgets. It keeps its committed text (the edit
// text) apart from what the user is typing and shows it on the next pass of
// the event loop; it ignores the wheel, takes the focus only by tab and click,
// and can join a multiple selection made in its popup into the edit text.
class ZELGUIAPPLICATION_EXPORT ComboBoxWgt : public PanelComboBox
{
    Q_OBJECT

public:
    // A row that stands for a selection of several items carries them, as a
    // QStringList, under this role: choosing the row chooses those items.
    static constexpr int SelectionItemsRole = Qt::UserRole + 3;

    explicit ComboBoxWgt(QWidget* parent = nullptr);
    ~ComboBoxWgt() override;

    // Whether the user may type; hides QComboBox::setEditable.
    void setEditable(bool editable);
    void setMultiSelect(bool on);

    void showPopup() override;
    void hidePopup() override;

    virtual QString getEditText() const; // the committed text, not the live text of the line edit

Q_SIGNALS:
    void loseFocus(QFocusEvent* p_event);
    void gainFocus(QFocusEvent* p_event);
    void displayMultipleSelectionDialog(); // declared for subclasses; this class never emits it
    void aboutToShowPopup();
    void selectionChanged(); // the committed text changed by the user's choice or edit

public Q_SLOTS:
    // Commits the text; the display follows on the next pass of the event loop.
    virtual void setEditText(const QString& p_text);
    virtual void displayPopup(bool p_display);
    // The popup selection becomes the edit text: its items as a list, separated by ",".
    void updateExtendedSelection();
    void keyPressEvent(QKeyEvent* p_event) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    ComboBoxWgtListView* listView() const { return m_listView; }
    // With multiple selection the edit text is a list of items (none holds its
    // separator); without it the edit text is one value, taken whole.
    bool isMultiSelect() const;
    QStringList editTextItems(const QString& text) const;
    // The field's text when the user has typed into it since the last call;
    // otherwise the field shows what the combo put there (its current row
    // after the model changed, say), and the committed text is given.
    QString takeTypedText();

protected Q_SLOTS:
    virtual void editingComplete();

private Q_SLOTS:
    void updateText();
    void setEditing();
    void unsetEditing();
    void setDontHidePopup(bool on);

private:
    void connectEditingFinished(bool connectIt);
    void connectSelectionChanged(bool connectIt);
    void setDontHidePopupInternal(bool on) { m_dontHidePopup = on; }
    void setLineEditAccess();
    void preselectEditTextItems();
    QStringList selectedItems() const;

    QString m_editText;
    bool m_editable = false;
    bool m_editing = false;
    bool m_fieldTyped = false;
    bool m_dontHidePopup = false;
    bool m_popupShown = false;
    ComboBoxWgtListView* m_listView;
};
