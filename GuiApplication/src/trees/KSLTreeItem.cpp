/*
 * Rows of a KSL object tree, each known by a type-and-name key and a path. A row normally stores
 * no text: data() makes it from the key or the value when asked, and a text that was set takes
 * precedence. The two public constructors finish the item through a Detached one and only then add
 * it to the tree. The setters work under a QuietChange and tell the tree about changed column
 * widths themselves, at once when the item is in a view, otherwise as a note for when it joins.
 */
#include <zel/KSLTreeItem.h>

#include <zel/KSLObjectTree.h>
#include <zel/QStringUtils.h>


namespace zel {

namespace {
// Lives as long as the program, so getState can return a reference even for an item without a
// state.
QString noStateName;
} // namespace

// Switches the tree's item-change reports off while it lives, then back to what they were.
class KSLTreeItem::QuietChange
{
public:
    // These guards nest: setDescriptiveText opens one and setText another inside it. The inner one
    // finds the reports already off and leaves them off; the outer one brings back the first
    // setting. A null tree is allowed and makes the guard do nothing.
    explicit QuietChange(KSLObjectTree* tree)
        : m_tree(tree)
        , m_previous(tree && tree->ignoreItemChangedSignal(true))
    {
    }
    ~QuietChange()
    {
        if (m_tree)
            m_tree->ignoreItemChangedSignal(m_previous);
    }
    QuietChange(const QuietChange&) = delete;
    QuietChange& operator=(const QuietChange&) = delete;

private:
    KSLObjectTree* m_tree;
    bool m_previous;
};

KSLTreeItem::KSLTreeItem(KSLObjectTree* tree, const Key& key, const QString& path, StateManager::ObjectState* state,
                         bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance)
    : KSLTreeItem(Detached{tree}, key, path, state, checkable, icon, separator, significance)
{
    tree->addTopLevelItem(this);
}

KSLTreeItem::KSLTreeItem(KSLTreeItem* parent, const Key& key, const QString& path, StateManager::ObjectState* state,
                         bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance)
    : KSLTreeItem(Detached{parent->m_tree}, key, path, state, checkable, icon, separator, significance)
{
    parent->addChild(this);
}

// Complete before it joins the tree, so the view sees the finished item at once.
KSLTreeItem::KSLTreeItem(Detached detached, const Key& key, const QString& path, StateManager::ObjectState* state,
                         bool checkable, const QIcon& icon, const QChar& separator, SignificantIdentifier significance)
    : m_tree(detached.tree)
    , m_key(key)
    , m_path(path)
    , m_separator(separator)
    , m_checkable(checkable)
    , m_significance(significance)
    , m_state(state)
{
    init(icon);
}

// A parameter row: no icon, no check box and no stored text, so init is skipped and data()
// supplies the name for column 0 and the value for column 1. The item is left outside the tree;
// the caller adds it.
KSLTreeItem::KSLTreeItem(Detached detached, const Key& key, const QString& path, StateManager::ObjectState* state,
                         const QChar& separator, const QString& value)
    : m_tree(detached.tree)
    , m_key(key)
    , m_path(path)
    , m_separator(separator)
    , m_checkable(false)
    , m_valueRow(true)
    , m_significance(TypeAndName)
    , m_state(state)
    , m_value(QStringUtils::withVisibleControls(value))
{
    QuietChange quiet(m_tree);
    initFlags();
}

// The copy gets no tree, so its setters and selection changes reach no view, and it is not
// registered as selectable. The state pointer is shared with the original.
KSLTreeItem::KSLTreeItem(const KSLTreeItem& other)
    : QTreeWidgetItem(other)
    , m_tree(nullptr)
    , m_key(other.m_key)
    , m_path(other.m_path)
    , m_separator(other.m_separator)
    , m_checkable(other.m_checkable)
    , m_valueRow(other.m_valueRow)
    , m_significance(other.m_significance)
    , m_state(other.m_state)
    , m_toolTipMsg(other.m_toolTipMsg)
    , m_value(other.m_value)
{
}

void KSLTreeItem::init(const QIcon& icon)
{
    QuietChange quiet(m_tree);
    // With the key ("UNITS", "UNITS") and the separator ':' this stores "UNITS :", where the made
    // label would be "UNITS : UNITS". Other items store nothing here.
    if (m_key.first == m_key.second) // a singleton: its type alone
        setText(0, m_key.first + QLatin1Char(' ') + m_separator);
    if (!icon.isNull())
        setIcon(icon);
    initFlags();
}

void KSLTreeItem::initFlags()
{
    Qt::ItemFlags itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_checkable)
        itemFlags |= Qt::ItemIsUserCheckable;
    setFlags(itemFlags);
    // The flag is already set above; this call is for registering the item with the tree, which
    // setSelectable does even when the flags stay as they are.
    setSelectable(true);
}

void KSLTreeItem::setIcon(const QIcon& icon)
{
    QuietChange quiet(m_tree);
    QTreeWidgetItem::setIcon(0, icon);
}

QIcon KSLTreeItem::icon() const
{
    return QTreeWidgetItem::icon(0);
}

// Only an item of the view can show a selection.
void KSLTreeItem::setSelected(bool on)
{
    QTreeWidgetItem::setSelected(on);
    // An item can know its tree before it has joined it, so m_tree alone does not prove that it is
    // shown.
    if (m_tree && treeWidget() == m_tree && (flags() & Qt::ItemIsSelectable))
        m_tree->itemSelected(this, on);
}

void KSLTreeItem::setSelectable(bool on)
{
    QuietChange quiet(m_tree);
    if (m_tree)
        m_tree->addSelectable(this, on);
    const Qt::ItemFlags changed = on ? flags() | Qt::ItemIsSelectable : flags() & ~Qt::ItemIsSelectable;
    if (changed != flags()) // every setFlags is a data change the view handles
        setFlags(changed);
}

// A name the engine brought may hold a line break or a tab: the row shows it
// on its one line, made visible.
void KSLTreeItem::setText(int column, const QString& shown)
{
    const QString text = QStringUtils::withVisibleControls(shown);
    QuietChange quiet(m_tree);
    KSLObjectTree* view = treeWidget() ? m_tree : nullptr; // not yet while init runs
    // The text compared here comes through data(), so it may be the made label. Setting a text
    // equal to that label stores nothing, and the label goes on being made on demand.
    if (text != QTreeWidgetItem::text(column)) {
        QTreeWidgetItem::setText(column, text);
        if (view)
            view->columnTextChanged(column);
    }
    if (view)
        view->setColumnHidden(column, false);
    else if (m_tree)
        m_tree->textChangedWhileWaiting(column, true); // shown and measured when the item joins
}

void KSLTreeItem::setText(const QString& text)
{
    setText(0, text);
}

void KSLTreeItem::setDescriptiveText(const QString& text)
{
    QuietChange quiet(m_tree);
    setText(1, text);
    QFont valueFont = font(1);
    if (valueFont.style() == QFont::StyleNormal) {
        valueFont.setStyle(QFont::StyleItalic);
        setColumnFont(1, valueFont);
    }
}

// Another font gives the text another width, bold a wider one.
void KSLTreeItem::setColumnFont(int column, const QFont& font)
{
    QuietChange quiet(m_tree);
    // Read before setFont replaces it. An invalid value means that no font was set yet, and then
    // the width is reported whatever the new font is.
    const QVariant before = data(column, Qt::FontRole);
    setFont(column, font);
    KSLObjectTree* view = treeWidget() ? m_tree : nullptr;
    if (view && (!before.isValid() || before.value<QFont>() != font))
        view->columnTextChanged(column);
    else if (!view && m_tree)
        m_tree->textChangedWhileWaiting(column, false);
}

QString KSLTreeItem::text(int column) const
{
    const QString shown = QTreeWidgetItem::text(column);
    // Puts a gap between icon and text: "C1" is returned as " C1". The blank is only in the
    // returned string, neither stored nor given out by data(); text() without a column takes it
    // off again.
    if (!QTreeWidgetItem::icon(column).isNull() && !shown.isEmpty() && !shown.at(0).isSpace())
        return QLatin1Char(' ') + shown;
    return shown;
}

// The texts made from the key, unless a text was set.
QVariant KSLTreeItem::data(int column, int role) const
{
    QVariant stored = QTreeWidgetItem::data(column, role);
    if (stored.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return stored;
    if (column == 0) {
        QString label;
        appendLabel(label);
        return label;
    }
    if (column == 1 && m_valueRow)
        return m_value;
    return stored;
}

void KSLTreeItem::setFlags(Qt::ItemFlags flags)
{
    // An item that stores nothing has a column count of 0. Storing an invalid value in column 1
    // raises the count to 2, and data() still finds no stored text, so it keeps making both.
    if (columnCount() == 0 && treeWidget()) {
        QuietChange quiet(m_tree);
        QTreeWidgetItem::setData(1, Qt::DisplayRole, QVariant()); // both columns, their texts still made on demand
    }
    QTreeWidgetItem::setFlags(flags);
}

bool KSLTreeItem::writeLabel(QString& buffer) const
{
    // Asks the base class, as this class's data() would answer with the made label. On false the
    // buffer is untouched and the caller has to take the stored text.
    if (QTreeWidgetItem::data(0, Qt::DisplayRole).isValid())
        return false;
    buffer.resize(0); // keeps its room unless shared
    appendLabel(buffer);
    return true;
}

// A parameter row's name, or an object's "TYPE : name".
void KSLTreeItem::appendLabel(QString& buffer) const
{
    if (m_valueRow) {
        buffer.append(QStringUtils::withVisibleControls(m_key.second));
        return;
    }
    // The 3 is for two blanks and the separator: "CURVE" and "C1" need 5 + 2 + 3 = 10 characters
    // for "CURVE : C1".
    buffer.reserve(m_key.first.size() + m_key.second.size() + 3);
    buffer.append(m_key.first).append(QLatin1Char(' ')).append(m_separator).append(QLatin1Char(' ')).append(m_key.second);
}

QTreeWidgetItem* KSLTreeItem::clone() const
{
    // The base class returns a plain QTreeWidgetItem, which cannot make texts from a key, so the
    // made texts are written into the copy as stored ones.
    QTreeWidgetItem* copy = QTreeWidgetItem::clone();
    for (const int column : {0, 1}) {
        const QVariant shown = data(column, Qt::DisplayRole);
        if (shown.isValid() && !QTreeWidgetItem::data(column, Qt::DisplayRole).isValid())
            copy->setText(column, shown.toString());
    }
    return copy;
}

QString KSLTreeItem::text() const
{
    const QString shown = text(0);
    if (!QTreeWidgetItem::icon(0).isNull() && !shown.isEmpty() && shown.at(0).isSpace())
        return shown.mid(1);
    return shown;
}

void KSLTreeItem::setOpen(bool open)
{
    setExpanded(open);
}

const QString& KSLTreeItem::getState() const
{
    return m_state ? m_state->name() : noStateName;
}

QString KSLTreeItem::key(int, bool) const
{
    return m_path;
}

void KSLTreeItem::setState(StateManager::ObjectState* state)
{
    // A null state changes nothing: the item keeps its earlier state, font and colour.
    if (!state)
        return;
    QuietChange quiet(m_tree);
    m_state = state;
    setColumnFont(0, state->font());
    setForeground(0, state->palette().brush(QPalette::Active, QPalette::Text));
}

void KSLTreeItem::setCheckable(bool on)
{
    QuietChange quiet(m_tree);
    // Flag and member change together, because stateChange looks at the member and the view at the
    // flag.
    m_checkable = on;
    setFlags(on ? flags() | Qt::ItemIsUserCheckable : flags() & ~Qt::ItemIsUserCheckable);
}

void KSLTreeItem::stateChange(bool)
{
    if (m_checkable && m_tree)
        m_tree->emitStateChange(this);
}

bool KSLTreeItem::operator==(const Key& key) const
{
    // The item on the left decides what counts, so the comparison need not be symmetric. With keys
    // ("A", "x") and ("A", "y"), a left item of significance Type is equal to the other, while one
    // of TypeAndName is not.
    switch (m_significance) {
    case Type:
        return m_key.first == key.first;
    case Name:
        return m_key.second == key.second;
    default:
        return m_key == key;
    }
}

bool KSLTreeItem::operator==(const KSLTreeItem& other) const
{
    return *this == other.m_key;
}

} // namespace zel
