#include <zel/ValidatedComboBoxWgt.h>

#include <QLineEdit>
#include <QValidator>

ValidatedComboBoxWgt::ValidatedComboBoxWgt(QWidget* parent)
    : ComboBoxWgt(parent)
{
}

ValidatedComboBoxWgt::~ValidatedComboBoxWgt() = default;

// Only a text the validator accepts (after its fix-up, if it asked for one) is
// a candidate; anything else keeps the old text.
QString ValidatedComboBoxWgt::validatedCandidate(const QString& typed, const QString& old) const
{
    if (!m_validator)
        return typed;
    QString text = typed;
    int position = 0;
    QValidator::State state = m_validator->validate(text, position);
    if (state == QValidator::Intermediate) {
        m_validator->fixup(text);
        position = 0;
        state = m_validator->validate(text, position);
    }
    return state == QValidator::Acceptable ? text : old;
}

// A single choice names an item whole; a multiple selection names one by
// each of its items.
bool ValidatedComboBoxWgt::namesItems(const QString& text) const
{
    const QModelIndex start = model()->index(0, modelColumn(), rootModelIndex());
    const QStringList items = editTextItems(text);
    for (const QString& item : items) {
        if (model()->match(start, Qt::DisplayRole, item, 1, Qt::MatchExactly).isEmpty())
            return false;
    }
    return !items.isEmpty();
}

void ValidatedComboBoxWgt::editingComplete()
{
    const QString old = getEditText();
    const QString typed = takeTypedText();
    const QString candidate = validatedCandidate(typed, old);
    if (m_acceptAnyText) {
        setEditText(candidate);
        emit selectionChanged();
        return;
    }
    if (candidate != old && namesItems(candidate)) {
        setEditText(candidate);
        emit selectionChanged();
    } else {
        // The field shows the committed text again at once, so the deferred
        // display update finds nothing changed and reports no choice.
        if (lineEdit())
            lineEdit()->setText(old);
        setEditText(old);
    }
}
