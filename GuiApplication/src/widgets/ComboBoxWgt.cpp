#include <zel/ComboBoxWgt.h>

#include <zel/ComboBoxWgtListView.h>
#include <zel/KSLValueRefusal.h>

#include "numeric/TypedTextEdit.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace {

constexpr int c_extendedSelectionDelayMs = 200;

} // namespace

ComboBoxWgt::ComboBoxWgt(QWidget* parent)
    : PanelComboBox(parent)
    , m_listView(new ComboBoxWgtListView(this))
{
    QComboBox::setEditable(false);
    setView(m_listView);
    connectSelectionChanged(true);
    connect(m_listView, &ComboBoxWgtListView::dontHidePopup, this, &ComboBoxWgt::setDontHidePopup);
}

ComboBoxWgt::~ComboBoxWgt()
{
    connectEditingFinished(false); // a focused line edit finishes its edit while it dies
}

void ComboBoxWgt::setEditable(bool editable)
{
    m_editable = editable;
    if (isEditable())
        setLineEditAccess();
    else
        QComboBox::setEditable(editable);
    if (editable && lineEdit())
        zel::TypedTextEdit::of(*lineEdit());
    connectEditingFinished(editable);
}

void ComboBoxWgt::setMultiSelect(bool on)
{
    if (on) {
        QComboBox::setEditable(true); // the joined selection needs a text field
        setLineEditAccess();
        lineEdit()->setAlignment(Qt::AlignLeft);
        m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_listView->setAttribute(Qt::WA_MouseTracking, false);
    } else {
        if (lineEdit())
            setLineEditAccess();
        m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
        m_listView->setAttribute(Qt::WA_MouseTracking, true);
    }
    connectEditingFinished(m_editable);
}

void ComboBoxWgt::setLineEditAccess()
{
    lineEdit()->setReadOnly(!m_editable);
    if (QCompleter* completer = lineEdit()->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

bool ComboBoxWgt::isMultiSelect() const
{
    return m_listView->selectionMode() == QAbstractItemView::ExtendedSelection;
}

// The edit text of a multiple selection was made as a list's text, whose
// items hold no separator: reading it at the separator gives them back.
QStringList ComboBoxWgt::editTextItems(const QString& text) const
{
    if (!isMultiSelect())
        return text.isEmpty() ? QStringList() : QStringList{text};
    return zel::kslListItems(text);
}

void ComboBoxWgt::connectEditingFinished(bool connectIt)
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    if (connectIt) {
        connect(edit, &QLineEdit::textEdited, this, &ComboBoxWgt::setEditing, Qt::UniqueConnection);
        connect(edit, &QLineEdit::editingFinished, this, &ComboBoxWgt::unsetEditing, Qt::UniqueConnection);
    } else {
        disconnect(edit, &QLineEdit::textEdited, this, &ComboBoxWgt::setEditing);
        disconnect(edit, &QLineEdit::editingFinished, this, &ComboBoxWgt::unsetEditing);
    }
}

void ComboBoxWgt::connectSelectionChanged(bool connectIt)
{
    if (connectIt)
        connect(m_listView, &ComboBoxWgtListView::selectionExtended, this, &ComboBoxWgt::selectionChanged,
                Qt::UniqueConnection);
    else
        disconnect(m_listView, &ComboBoxWgtListView::selectionExtended, this, &ComboBoxWgt::selectionChanged);
}

// --- Keys and focus --------------------------------------------------------------

void ComboBoxWgt::keyPressEvent(QKeyEvent* p_event)
{
    const int rowBefore = currentIndex();
    QComboBox::keyPressEvent(p_event);
    const bool arrow = p_event->key() == Qt::Key_Up || p_event->key() == Qt::Key_Down;
    // Without a text field the shown item is the choice: keys that move it
    // (Home, End, Page Up/Down, a typed letter) commit it like the arrows.
    const bool moved = !lineEdit() && currentIndex() != rowBefore;
    if (arrow || moved) {
        m_editText = currentText();
        emit selectionChanged();
    }
}

void ComboBoxWgt::focusInEvent(QFocusEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit gainFocus(event);
    QComboBox::focusInEvent(event);
}

void ComboBoxWgt::focusOutEvent(QFocusEvent* event)
{
    setDontHidePopupInternal(false);
    if (event->type() == QEvent::FocusOut)
        emit loseFocus(event);
    QComboBox::focusOutEvent(event);
}

// --- Edit text -------------------------------------------------------------------

QString ComboBoxWgt::getEditText() const
{
    return m_editText;
}

void ComboBoxWgt::setEditText(const QString& p_text)
{
    m_editText = p_text;
    QTimer::singleShot(0, this, &ComboBoxWgt::updateText);
}

// Without a text field the combo shows the item of the committed text, or no
// item when none has it: it never shows a choice that is not the committed one.
void ComboBoxWgt::updateText()
{
    QLineEdit* edit = lineEdit();
    if (!edit) {
        const int row = findText(m_editText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row != currentIndex())
            setCurrentIndex(row);
        return;
    }
    if (edit->text() == m_editText)
        return;
    // A text the user is typing stays until the user ends the edit; the
    // committed text goes behind it.
    if (m_editable && zel::TypedTextEdit::of(*edit).holdsTypedText()) {
        zel::TypedTextEdit::of(*edit).follow([&] { edit->setText(m_editText); });
        return;
    }
    edit->setText(m_editText);
    if (!m_editText.isEmpty())
        emit selectionChanged();
}

void ComboBoxWgt::setEditing()
{
    m_editing = true;
    m_fieldTyped = true;
}

QString ComboBoxWgt::takeTypedText()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return currentText();
    const bool typed = std::exchange(m_fieldTyped, false);
    return typed ? edit->text() : m_editText;
}

void ComboBoxWgt::unsetEditing()
{
    m_editing = false;
    editingComplete();
}

// Puts the committed text back; only ValidatedComboBoxWgt takes typed text over.
void ComboBoxWgt::editingComplete()
{
    setEditText(getEditText());
    emit selectionChanged();
}

void ComboBoxWgt::displayPopup(bool p_display)
{
    if (p_display)
        showPopup();
    else
        hidePopup();
}

// --- Popup -----------------------------------------------------------------------

void ComboBoxWgt::showPopup()
{
    if (m_editing) {
        m_editing = false;
        editingComplete();
    }
    emit aboutToShowPopup();
    QComboBox::showPopup();
    m_popupShown = true;
    if (isMultiSelect())
        preselectEditTextItems();
}

// Selects the rows named by the items of the edit text; unknown items are skipped.
void ComboBoxWgt::preselectEditTextItems()
{
    connectSelectionChanged(false);
    QItemSelection selection;
    const QModelIndex start = model()->index(0, modelColumn(), rootModelIndex());
    for (const QString& item : editTextItems(m_editText)) {
        const QModelIndexList hits = model()->match(start, Qt::DisplayRole, item, 1, Qt::MatchExactly);
        if (!hits.isEmpty())
            selection.select(hits.first(), hits.first());
    }
    m_listView->selectionModel()->clearSelection();
    m_listView->selectionModel()->select(selection, QItemSelectionModel::Select);
    connectSelectionChanged(true);
}

// The items of the selected rows, each once: a row standing for a selection
// gives its items, any other row its text whole. In a multiple selection a
// text the list cannot carry as one item (its model did not keep it from
// being chosen) is left out.
QStringList ComboBoxWgt::selectedItems() const
{
    QStringList items;
    const bool list = isMultiSelect();
    const auto take = [&items, list](const QString& item) {
        if (!items.contains(item) && (!list || zel::fitsKSLList(item)))
            items << item;
    };
    QItemSelectionModel* selection = m_listView->selectionModel();
    if (selection->hasSelection()) {
        for (const QModelIndex& index : selection->selectedIndexes()) {
            const QVariant several = index.data(SelectionItemsRole);
            if (several.isValid()) {
                for (const QString& item : several.toStringList())
                    take(item);
            } else {
                take(index.data(Qt::DisplayRole).toString());
            }
        }
    } else if (m_listView->currentIndex().isValid()) {
        take(m_listView->currentIndex().data(Qt::DisplayRole).toString());
    }
    return items;
}

void ComboBoxWgt::updateExtendedSelection()
{
    setDontHidePopupInternal(true);
    connectSelectionChanged(false);
    const QStringList items = selectedItems();
    connectSelectionChanged(true);
    QString text = items.value(0); // a single choice is its text, whole
    if (isMultiSelect()) {
        const auto list = zel::makeKSLList(items, QStringLiteral("chosen item"));
        text = list ? zel::qCompactText(*list) : QString();
    }
    if (text.isEmpty())
        return;
    m_editText = text;
    QTimer::singleShot(0, this, &ComboBoxWgt::updateText);
    QTimer::singleShot(0, this, &ComboBoxWgt::selectionChanged);
}

// A hide request that arrives while a modifier click keeps the popup open is
// swallowed once; a hide during typing only ends the typing.
void ComboBoxWgt::hidePopup()
{
    if (m_editing) {
        m_editing = false;
    } else if (m_popupShown && !m_dontHidePopup) {
        updateExtendedSelection();
        QComboBox::hidePopup();
        m_popupShown = false;
    }
    setDontHidePopupInternal(false);
}

void ComboBoxWgt::setDontHidePopup(bool on)
{
    setDontHidePopupInternal(on);
    if (on && isMultiSelect())
        QTimer::singleShot(c_extendedSelectionDelayMs, this, &ComboBoxWgt::updateExtendedSelection);
}
