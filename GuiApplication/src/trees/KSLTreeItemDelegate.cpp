#include "trees/KSLTreeItemDelegate.h"

#include <zel/KSLObjectTree.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRegExpValidator>

#include <algorithm>

namespace {
const int c_minimumRowHeight = 18;
const char* const c_initialisedProperty = "zelRenameEditorFilled";

bool isTab(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Takes what the name format takes, but never a control character, whatever
// the format admits: a paste holding one is refused whole.
class NameFormatValidator : public QRegExpValidator
{
public:
    NameFormatValidator(const QRegExp& format, QObject* parent)
        : QRegExpValidator(format, parent)
    {
    }

    State validate(QString& text, int& position) const override
    {
        if (std::any_of(text.cbegin(), text.cend(), QStringUtils::isControlCharacter))
            return Invalid;
        return QRegExpValidator::validate(text, position);
    }
};

} // namespace

QString KSLTreeItemDelegate::defaultNameFormat()
{
    return NameTypeDialog::defaultNamePattern();
}

KSLTreeItemDelegate::KSLTreeItemDelegate(zel::KSLObjectTree* tree)
    : QItemDelegate(tree)
    , m_tree(tree)
{
}

QRegExp KSLTreeItemDelegate::nameFormat() const
{
    return QRegExp(m_nameFormat.isEmpty() ? defaultNameFormat() : m_nameFormat, Qt::CaseSensitive, QRegExp::RegExp);
}

bool KSLTreeItemDelegate::fitsNameFormat(const QString& name) const
{
    return nameFormat().exactMatch(name)
           && std::none_of(name.cbegin(), name.cend(), QStringUtils::isControlCharacter);
}

QSize KSLTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), c_minimumRowHeight));
    return size;
}

QWidget* KSLTreeItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new KSLTreeItemEdit(parent);
    connect(editor, &QLineEdit::textChanged, m_tree, &zel::KSLObjectTree::setAlteredName);
    connect(editor, &QLineEdit::editingFinished, m_tree, &zel::KSLObjectTree::editorClosed);
    return editor;
}

// The view hands every data change of the edited item to the open editor
// again (a lazy property update while painting, for one); the user's typing
// must survive that, so the editor is filled once.
void KSLTreeItemDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    auto* edit = qobject_cast<KSLTreeItemEdit*>(editor);
    if (!edit || edit->property(c_initialisedProperty).toBool())
        return;
    edit->setProperty(c_initialisedProperty, true);
    edit->setFrame(false);
    // The name alone, not the row's caption; set before the validator, as a
    // line edit judges a key only when the text it changes was accepted: the
    // first key is judged even when the old name does not fit the format.
    edit->setText(m_tree->renamedName());
    edit->setValidator(new NameFormatValidator(nameFormat(), edit));
    edit->selectAll();
    m_tree->setAlteredName(edit->text());
}

void KSLTreeItemDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The tree reports the new name; the item shows it once the tree is filled again.
}

void KSLTreeItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool KSLTreeItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* edit = qobject_cast<KSLTreeItemEdit*>(object);
    if (!edit || event->type() != QEvent::KeyPress)
        return QItemDelegate::eventFilter(object, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        m_tree->setAlteredName(QString());
        emit closeEditor(edit, QAbstractItemDelegate::NoHint);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A text that is no name (what deleting left) is not taken: the user goes on typing.
        if (m_tree->endsRename(edit->text()))
            emit closeEditor(edit, QAbstractItemDelegate::NoHint);
        return true;
    default:
        if (isTab(key))
            return true;
        return QItemDelegate::eventFilter(object, event);
    }
}

KSLTreeItemEdit::KSLTreeItemEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

bool KSLTreeItemEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTab(key))
            return true;
        if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
            break;
        // What is left after deleting may not fit the format yet; the user goes on typing.
        QPointer<const QValidator> validator = this->validator();
        setValidator(nullptr);
        const bool handled = QLineEdit::event(event);
        setValidator(validator.data());
        return handled;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit editingFinished();
        return true;
    default:
        break;
    }
    return QLineEdit::event(event);
}
