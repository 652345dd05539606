/*
 * Saves the state of registered widgets, each under an object key and a value key, and restores it
 * by the same keys. Registration only records the widget; saveObjectState and restoreObjectState
 * later walk the four lists, so they cover what was registered up to that call. The lists hold
 * plain pointers, so a widget has to stay alive as long as states are saved or restored.
 */
#include <zel/ExternalisableWidget.h>
#include <zel/ObjectStateProvider.h>
#include <zel/ObjectStateUser.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

namespace zel {

namespace {

// Calls write(widget, objectKey, valueKey) for each registered widget that is not null.
template<class Entries, class Write>
void forEachWidget(const Entries& entries, Write write)
{
    for (const auto& entry : entries)
        if (entry.widget)
            write(entry.widget, entry.objectKey, entry.valueKey);
}

// Sets each registered widget for which the provider reads a value. The value
// starts as the widget's own, so a stored empty text leaves it as it is.
template<class Entries, class Get, class Set>
void restoreEach(const ObjectStateProvider& provider, const Entries& entries, Get get, Set set)
{
    forEachWidget(entries, [&](auto* widget, const QString& objectKey, const QString& valueKey) {
        auto value = get(widget);
        // The type the getter returns picks the value() overload: bool for buttons, int for spin
        // and combo boxes, QString for line edits. When no value can be read, the widget is not
        // touched.
        if (provider.value(objectKey, valueKey, value))
            set(widget, value);
    });
}

} // namespace

ExternalisableWidget::ExternalisableWidget() = default;

ExternalisableWidget::~ExternalisableWidget() = default;

void ExternalisableWidget::externaliseButton(QAbstractButton* button, const QString& objectKey,
                                             const QString& valueKey)
{
    m_buttons.push_back({button, objectKey, valueKey});
}

void ExternalisableWidget::externaliseSpinBox(QSpinBox* spinBox, const QString& objectKey, const QString& valueKey)
{
    m_spinBoxes.push_back({spinBox, objectKey, valueKey});
}

void ExternalisableWidget::externaliseComboBox(QComboBox* comboBox, const QString& objectKey,
                                               const QString& valueKey)
{
    m_comboBoxes.push_back({comboBox, objectKey, valueKey});
}

void ExternalisableWidget::externaliseText(QLineEdit* lineEdit, const QString& objectKey, const QString& valueKey)
{
    m_lineEdits.push_back({lineEdit, objectKey, valueKey});
}

void ExternalisableWidget::saveObjectState(ObjectStateUser& user) const
{
    forEachWidget(m_buttons, [&](QAbstractButton* button, const QString& objectKey, const QString& valueKey) {
        user.setValue(objectKey, valueKey, button->isChecked());
    });
    forEachWidget(m_spinBoxes, [&](QSpinBox* spinBox, const QString& objectKey, const QString& valueKey) {
        user.setValue(objectKey, valueKey, spinBox->value());
    });
    forEachWidget(m_comboBoxes, [&](QComboBox* comboBox, const QString& objectKey, const QString& valueKey) {
        // The index is stored, not the text, so a change in the order of the entries changes what
        // a saved state selects.
        user.setValue(objectKey, valueKey, comboBox->currentIndex());
    });
    forEachWidget(m_lineEdits, [&](QLineEdit* lineEdit, const QString& objectKey, const QString& valueKey) {
        user.setValue(objectKey, valueKey, lineEdit->text());
    });
}

void ExternalisableWidget::restoreObjectState(const ObjectStateProvider& provider)
{
    // The setters emit the widgets' change signals where the value differs. The lists are restored
    // in this order, so a text or index that a button's handler writes into a registered field is
    // then replaced by the stored one, where that is not empty.
    restoreEach(provider, m_buttons, std::mem_fn(&QAbstractButton::isChecked), std::mem_fn(&QAbstractButton::setChecked));
    restoreEach(provider, m_spinBoxes, std::mem_fn(&QSpinBox::value), std::mem_fn(&QSpinBox::setValue));
    restoreEach(provider, m_comboBoxes, std::mem_fn(&QComboBox::currentIndex),
                std::mem_fn(&QComboBox::setCurrentIndex));
    restoreEach(provider, m_lineEdits, std::mem_fn(&QLineEdit::text), std::mem_fn(&QLineEdit::setText));
}

} // namespace zel
