#include "numeric/TypedTextEdit.h"

#include "numeric/RefusedNumber.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zel {

void holdTypedText(QLineEdit& field, QString& kept, const std::function<void()>& set)
{
    if (field.text() == kept) {
        set();
        kept = field.text();
        return;
    }
    const QString typed = field.text();
    const int cursor = field.cursorPosition();
    const int selected = field.selectionStart();
    const int selectionLength = field.selectedText().size();
    const QSignalBlocker blocker(&field);
    field.setText(kept); // what stays kept when set leaves the text alone
    set();
    kept = field.text();
    field.setText(typed);
    field.setCursorPosition(cursor);
    if (selected >= 0)
        field.setSelection(selected, selectionLength);
}

TypedTextEdit& TypedTextEdit::of(QLineEdit& field)
{
    if (auto* edit = field.findChild<TypedTextEdit*>(QString(), Qt::FindDirectChildrenOnly))
        return *edit;
    return *new TypedTextEdit(field);
}

TypedTextEdit::TypedTextEdit(QLineEdit& field)
    : QObject(&field)
    , m_field(field)
    , m_focusHolder(&field)
{
    // A combo box takes the focus and the keys and hands them to its line
    // edit directly, past its filters.
    if (auto* box = qobject_cast<QComboBox*>(field.parentWidget()); box && box->lineEdit() == &field)
        m_focusHolder = box;
    m_focusHolder->installEventFilter(this);
    // A paste from the context menu or a drop edits the text without a key:
    // the edit keeps the text from before it.
    m_shown = field.text();
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_before = m_shown;
        m_shown = text;
        // Until the user types, what the program shows is the text kept.
        if (m_underWay && !m_typed)
            m_kept = text;
    });
    connect(&field, &QLineEdit::textEdited, this, [this] {
        if (!m_underWay)
            start(m_before);
        m_typed = true;
    });
}

TypedTextEdit::~TypedTextEdit()
{
    if (m_focusHolder != &m_field)
        m_focusHolder->removeEventFilter(this);
    editClosed(m_field);
}

bool TypedTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_focusHolder)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_focusHolder->hasFocus())
            start(m_field.text());
        break;
    case QEvent::FocusOut:
        if (focusLossEndsEdit(*static_cast<QFocusEvent*>(event)))
            end();
        break;
    case QEvent::KeyPress: {
        // Return ends the edit, and the field then takes it as its own end; an
        // edit ended while the focus stayed starts again with the next key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            end();
        else
            start(m_field.text());
        break;
    }
    default:
        break;
    }
    return false;
}

bool TypedTextEdit::holdsTypedText() const
{
    return m_underWay && m_typed && m_field.text() != m_kept;
}

void TypedTextEdit::follow(const std::function<void()>& set)
{
    if (!holdsTypedText()) {
        set();
        if (m_underWay)
            m_kept = m_field.text();
        return;
    }
    holdTypedText(m_field, m_kept, set);
    m_shown = m_field.text();
    emit typedTextHeld();
}

void TypedTextEdit::start(const QString& kept)
{
    if (!m_underWay) {
        m_kept = kept;
        m_underWay = true;
        m_typed = false;
    }
    // An action that takes the value (Apply, OK) ends the edit where the
    // focus stays: the field's own end of an edit follows, as Return gives it.
    editOpened(
        m_field,
        [this] {
            end();
            emit m_field.editingFinished();
        },
        [this] { drop(); },
        [this](const std::function<void()>& set) { follow(set); });
}

void TypedTextEdit::end()
{
    m_underWay = false;
    editClosed(m_field);
}

void TypedTextEdit::drop()
{
    if (m_underWay)
        m_field.setText(m_kept);
    end();
}

} // namespace zel
