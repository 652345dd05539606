/*
 * Puts a tree of path-named items into a widget with an optional title row above it and a find bar
 * below, and lets callers work with path strings instead of tree items. Most calls look the path
 * up through findItem, act on the item found and answer false, empty or nothing when there is
 * none. In the other direction, connectTree turns the tree's item signals into signals that carry
 * paths. The find bar sets a pattern that the next and previous steps reuse, and moving an item
 * among its siblings saves and restores the state that taking it out of the tree would lose.
 */
#include <zel/KSLTreeAdaptor.h>

#include "core/StoreImages.h"

#include <zel/ExpectImpl.h>
#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/SearchBar.h>
#include <zel/TreeSelectionSentry.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using zel::KSLObjectTree;
using zel::KSLTreeItem;

namespace {
// currentItem returns a reference, so its answer for "no item" needs a string that outlives the
// call.
const QString c_emptyText;

// Both spellings stand for the level above the top-level items, which has no item of its own.
// Callers must therefore test for it before looking a path up.
bool isRootText(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("/");
}

// A null item, or one that is not a KSLTreeItem, gives an empty path. Callers can thus pass the
// parent of a top-level item without testing it first.
QString pathOf(const QTreeWidgetItem* item)
{
    const auto* treeItem = dynamic_cast<const KSLTreeItem*>(item);
    return treeItem ? treeItem->getPath() : QString();
}

// The children of item, or the top-level items for null.
int childItemCount(const KSLObjectTree* tree, const QTreeWidgetItem* item)
{
    return item ? item->childCount() : tree->topLevelItemCount();
}

// A row outside the list gives null rather than an error, so a caller may ask for one row past the
// last: with three children, row 3 fails the test 3 >= 3.
QTreeWidgetItem* childItemAt(const KSLObjectTree* tree, const QTreeWidgetItem* item, int row)
{
    if (row < 0 || row >= childItemCount(tree, item))
        return nullptr;
    return item ? item->child(row) : tree->topLevelItem(row);
}
} // namespace

namespace zel {

void KSLTreeWgtLazyAdder::lazyAddItemChildren(KSLTreeItem* item)
{
    lazyAddItemChildren(item->getPath());
}

// The tree's drawRow asks with the item in hand; this form reduces the request to the item's path
// and leaves the work to the overload that takes a path.
void KSLTreeWgtLazyAdder::lazyUpdateItem(KSLTreeItem* item)
{
    lazyUpdateItem(item->getPath());
}

} // namespace zel

KSLTreeAdaptor::KSLTreeAdaptor(QWidget* parent, const char* name)
    : KSLObjectWidget(parent, name)
    , m_pattern(QString(), false)
{
    // The order matters: connectTree needs the tree and the find bar that buildLayout makes, and
    // the empty label text then hides the title row.
    buildLayout();
    connectTree();
    setTreeLabelText(QString());
}

// The tree and the find bar outlive this destructor (QWidget's deletes them):
// what they report on their way out, a focus loss for one, must not reach
// an adaptor that is half gone.
KSLTreeAdaptor::~KSLTreeAdaptor()
{
    if (m_tree)
        disconnect(m_tree, nullptr, this, nullptr);
    // Null for signal and slot drops every connection from the bar to this object, the lambda's
    // included, since it was connected with this object as its context.
    disconnect(m_searchBar, nullptr, this, nullptr);
}

// From top to bottom the column holds the top container, the tree row, the bottom container and
// the find bar. The two containers start empty, and the tree row holds a nested column with the
// title row above the tree. Every widget gets a parent here, so Qt deletes them with this one.
void KSLTreeAdaptor::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column);

    m_topContainer = new QVBoxLayout;
    m_treeRow = new QHBoxLayout;
    m_treeRow->setObjectName(QStringLiteral("TREE WGT"));
    m_treeRow->setSpacing(3);
    m_bottomContainer = new QVBoxLayout;
    m_searchBar = new zel::SearchBar(this, "SearchBar", false, 0, true, false);
    // Stays hidden until find() shows it; find() also uses the hidden state to tell a first
    // request from a repeated one.
    m_searchBar->hide();
    column->addLayout(m_topContainer);
    column->addLayout(m_treeRow);
    column->addLayout(m_bottomContainer);
    column->addWidget(m_searchBar);

    auto* treeLayout = new QVBoxLayout;
    treeLayout->setObjectName(QStringLiteral("treeLayout"));
    m_treeRow->addLayout(treeLayout);
    m_headerRow = new QWidget(this);
    m_headerRow->setObjectName(QStringLiteral("headerRow"));
    auto* headerLayout = new QHBoxLayout(m_headerRow);
    m_headerIcon = new QLabel(m_headerRow);
    m_headerIcon->setObjectName(QStringLiteral("headerIcon"));
    m_headerIcon->setPixmap(*zel::StoreImages::pixmap(QStringLiteral("view.xpm")));
    m_headerTitle = new QLabel(m_headerRow);
    m_headerTitle->setObjectName(QStringLiteral("headerTitle"));
    m_headerTitle->setFrameShape(QFrame::NoFrame);
    m_headerTitle->setMargin(1);
    m_headerTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_headerTitle->setTextFormat(Qt::RichText);
    headerLayout->addWidget(m_headerIcon, 0);
    headerLayout->addWidget(m_headerTitle, 1);
    treeLayout->addWidget(m_headerRow);
    m_tree = new KSLObjectTree(this);
    treeLayout->addWidget(m_tree);
}

void KSLTreeAdaptor::connectTree()
{
    connect(m_tree, &KSLObjectTree::rightButtonClicked, this, &KSLTreeAdaptor::rightButtonClicked);
    connect(m_tree, &KSLObjectTree::stateChanged, this, QOverload<KSLTreeItem*>::of(&KSLTreeAdaptor::stateChanged));
    // This object listens to its own signal, so one selection change runs through
    // emitValidSelection and validSelection to updateWidgetState.
    connect(this, &KSLTreeAdaptor::validSelection, this, &KSLTreeAdaptor::updateWidgetState);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &KSLTreeAdaptor::emitFocusChange);
    connect(m_tree, &KSLObjectTree::focusChanged, this, QOverload<bool>::of(&KSLTreeAdaptor::focusChanged));
    // Every opening of a branch, by the user or by code, comes through this signal, and the item
    // overload of setOpen then has the children added.
    connect(m_tree, &QTreeWidget::itemExpanded, this, QOverload<QTreeWidgetItem*>::of(&KSLTreeAdaptor::setOpen));
    // Listeners of selectionChanged run before validSelection and updateWidgetState.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &KSLTreeAdaptor::selectionChanged);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &KSLTreeAdaptor::emitValidSelection);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &KSLTreeAdaptor::editObjectPressed);
    connect(m_tree, &KSLObjectTree::returnPressed, this, &KSLTreeAdaptor::editObjectPressed);
    connect(m_tree, &KSLObjectTree::deletePressed, this, &KSLTreeAdaptor::deleteObjectPressed);
    connect(m_tree, &KSLObjectTree::moveUpPressed, this, &KSLTreeAdaptor::moveUpObjectPressed);
    connect(m_tree, &KSLObjectTree::moveDownPressed, this, &KSLTreeAdaptor::moveDownObjectPressed);
    connect(m_tree, &KSLObjectTree::mouseOverObject, this, &KSLTreeAdaptor::mouseOverObject);
    connect(m_tree, &KSLObjectTree::mouseOverNothing, this, &KSLTreeAdaptor::mouseOverNothing);
    connect(m_tree, &KSLObjectTree::itemRenamed, this, &KSLTreeAdaptor::itemRenamed);
    connect(m_searchBar, QOverload<const zel::Pattern&>::of(&zel::SearchBar::search), this, &KSLTreeAdaptor::search);
    connect(m_searchBar, &zel::SearchBar::next, this, &KSLTreeAdaptor::next);
    connect(m_searchBar, &zel::SearchBar::prev, this, &KSLTreeAdaptor::prev);
    // The keys go on to the view that was searched, not to this frame.
    connect(m_searchBar, &zel::SearchBar::searchBarHidden, this, [this] {
        if (m_tree && m_searchBar->isHidden()) // closed itself, not hidden with the window
            m_tree->setFocus(Qt::OtherFocusReason);
    });
}

// A missing tree gives the same answer as an unknown path. Callers for whom a missing path is an
// ordinary answer, such as exists, pass false for report.
KSLTreeItem* KSLTreeAdaptor::findItem(const QString& path, bool report) const
{
    return m_tree ? m_tree->find(path, report) : nullptr;
}

bool KSLTreeAdaptor::addObject(const QString& path, const QString& root)
{
    return m_tree->addObject(path, root) != nullptr;
}

bool KSLTreeAdaptor::addObjectAfter(const QString& path, const QString& after)
{
    return m_tree->addObjectAfter(path, after) != nullptr;
}

bool KSLTreeAdaptor::addObjectAfter(const zel::KSLPath& path, const zel::KSLPath& after)
{
    return m_tree->addObjectAfter(path, after) != nullptr;
}

bool KSLTreeAdaptor::addParam(const QString& parameterPath, const QString& value)
{
    return m_tree->addParam(parameterPath, value) != nullptr;
}

void KSLTreeAdaptor::sortObjectsChildren(const QString& path)
{
    m_tree->sortObjectsChildren(path);
}

// The tree never shows what the caller no longer says: an empty state is
// "complete", an empty descriptive text an empty value column.
bool KSLTreeAdaptor::setObjectProperties(const QString& path, bool selectable, bool checkable, const QString& caption,
                                         const QIcon& icon, const QString& state, const QString& tip,
                                         const QString& descriptiveText, bool openParents)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    item->setSelectable(selectable);
    setCheckable(path, checkable);
    // An empty caption or a null icon leaves what the item has, while an empty state or
    // descriptive text resets it.
    if (!caption.isEmpty())
        item->setText(caption);
    if (!descriptiveText.isEmpty())
        item->setDescriptiveText(descriptiveText);
    else if (!item->QTreeWidgetItem::text(1).isEmpty()) {
        // The handling of item changes is suspended while the value column is emptied. The earlier
        // setting is put back instead of plain false, so a caller that had already suspended it
        // keeps it so. The qualified calls reach the base class's forms that take a column, past
        // the item's own setText.
        const bool ignored = m_tree->ignoreItemChangedSignal(true);
        item->QTreeWidgetItem::setText(1, QString());
        m_tree->ignoreItemChangedSignal(ignored);
    }
    if (!icon.isNull())
        item->setIcon(icon);
    const QString shownState = state.isEmpty() ? KSLObjectTree::completeState() : state;
    if (item->getState() != shownState)
        m_tree->setObjectState(path, shownState);
    if (openParents) {
        // The walk starts at the parent, so the item's own branch stays as it was. Each closed
        // ancestor that opens here also emits itemExpanded.
        for (QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
            ancestor->setExpanded(true);
    }
    item->setToolTipMsg(tip);
    return true;
}

bool KSLTreeAdaptor::setObjectOpenState(const QString& path, bool open, bool showIndicator)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    // ShowIndicator lets an item without children look openable, so that opening it can bring its
    // children in. The other policy shows the indicator only once there are children.
    item->setChildIndicatorPolicy(showIndicator ? QTreeWidgetItem::ShowIndicator
                                                : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_tree->setItemExpanded(item, open);
    return true;
}

const QString& KSLTreeAdaptor::selectedItem() const
{
    return m_tree->lastSelected();
}

const QString& KSLTreeAdaptor::currentItem() const
{
    const auto* item = dynamic_cast<const KSLTreeItem*>(m_tree->currentItem());
    return item ? item->getPath() : c_emptyText;
}

void KSLTreeAdaptor::setCurrentItem(const QString& path)
{
    // An unknown path passes null on, which leaves the tree without a current item.
    m_tree->setCurrentItem(findItem(path, false));
}

void KSLTreeAdaptor::clearTree()
{
    m_tree->clear();
    // True means that nothing is selected, as in the other calls of updateWidgetState.
    updateWidgetState(true);
}

void KSLTreeAdaptor::setStateFormat(const QString& state, const QColor& colour, bool bold, bool italic)
{
    m_tree->setStateFormat(state, colour, bold, italic);
}

void KSLTreeAdaptor::makeCheckable(const QString& path, bool on)
{
    m_tree->makeCheckable(path, on);
}

void KSLTreeAdaptor::decorateRootObject(bool on)
{
    m_tree->setRootIsDecorated(on);
}

void KSLTreeAdaptor::setExtendedSelect(bool on)
{
    m_tree->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void KSLTreeAdaptor::disableSorting(bool disable, bool ascending)
{
    // Switching sorting off leaves the rows in the order they have now, and the direction is not
    // used. Switching it on sorts by column 0 at once.
    if (disable) {
        m_tree->setSortingEnabled(false);
        return;
    }
    m_tree->setSortingEnabled(true);
    m_tree->sortItems(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

const std::set<QString>& KSLTreeAdaptor::getSelected() const
{
    return m_tree->getSelected();
}

const std::set<QString>& KSLTreeAdaptor::getUnselected() const
{
    return m_tree->getUnselected();
}

QString KSLTreeAdaptor::firstChild(const QString& path) const
{
    // Together with nextSibling this walks one level: start with the first child and go on until
    // the path comes back empty. For a whole level getChildren is cheaper, as it looks up only the
    // parent.
    if (isRootText(path))
        return pathOf(m_tree->firstItem());
    const KSLTreeItem* item = findItem(path, false);
    return item && item->childCount() > 0 ? pathOf(item->child(0)) : QString();
}

QString KSLTreeAdaptor::nextSibling(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, false);
    if (!item)
        return QString();
    // A top-level item has a null parent, which childItemAt takes as the top level. The last
    // sibling asks for a row past the end and so gets an empty path.
    return pathOf(childItemAt(m_tree, item->parent(), m_tree->rowOf(item) + 1));
}

QString KSLTreeAdaptor::getParent(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, true);
    // Empty for an unknown path and for a top-level item alike; exists tells the two apart.
    return item ? pathOf(item->parent()) : QString();
}

bool KSLTreeAdaptor::setOpen(const QString& path, bool open)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    m_tree->setItemExpanded(item, open);
    return true;
}

bool KSLTreeAdaptor::isOpen(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, true);
    return item && item->isExpanded();
}

bool KSLTreeAdaptor::setCheckbox(const QString& path, bool on)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    // Suspends the handling of item changes so that a box set by code is not treated like one the
    // user clicked. The returned earlier setting is restored so that nested uses work.
    const bool ignored = m_tree->ignoreItemChangedSignal(true);
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_tree->ignoreItemChangedSignal(ignored);
    return true;
}

bool KSLTreeAdaptor::isChecked(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, true);
    // False also covers an unknown path, an item without a box and a partly checked one.
    return item && item->checkState(0) == Qt::Checked;
}

void KSLTreeAdaptor::clearSelection()
{
    m_tree->clearSelection();
}

void KSLTreeAdaptor::setSubtreeSelected(const QString& path, bool on)
{
    m_tree->setSubtreeSelected(path, on);
}

void KSLTreeAdaptor::setParentsSelected(const QString& path, bool on)
{
    m_tree->setParentsSelected(path, on);
}

bool KSLTreeAdaptor::isAllChildrenSelected(const QString& path)
{
    return m_tree->isAllChildrenSelected(path);
}

bool KSLTreeAdaptor::ensureItemVisible(const QString& path)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    m_tree->scrollToItem(item);
    return true;
}

bool KSLTreeAdaptor::setCaption(const QString& path, const QString& caption)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item || caption.isEmpty())
        return false;
    // Surrounding blanks are dropped here, whereas setObjectProperties uses the caption as it is
    // given.
    item->setText(caption.trimmed());
    return true;
}

bool KSLTreeAdaptor::setIcon(const QString& path, const QIcon& icon)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    item->setIcon(icon);
    return true;
}

bool KSLTreeAdaptor::setSelectable(const QString& path, bool on)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    item->setSelectable(on);
    return true;
}

// The box shows once setCheckbox gives it a state; turned off, the box goes
// with the flag.
bool KSLTreeAdaptor::setCheckable(const QString& path, bool on)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return false;
    // Turning on needs only the flag to be set already. Turning off is finished only if the flag
    // is off and no check state is stored: an item with the flag off but a state from setCheckbox
    // still shows a box, so it goes on to the removal below.
    if (item->isCheckable() == on && (on || !item->data(0, Qt::CheckStateRole).isValid()))
        return true;
    const bool ignored = m_tree->ignoreItemChangedSignal(true);
    item->setCheckable(on);
    // An invalid value removes the state altogether. Storing Unchecked would leave an empty box,
    // because Qt draws a box whenever the role holds a valid value.
    if (!on)
        item->setData(0, Qt::CheckStateRole, QVariant());
    m_tree->ignoreItemChangedSignal(ignored);
    return true;
}

bool KSLTreeAdaptor::exists(const QString& path) const
{
    return findItem(path, false) != nullptr;
}

QString KSLTreeAdaptor::getObjectState(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, false);
    return item ? item->getState() : QString();
}

std::pair<QString, QString> KSLTreeAdaptor::getName(const QString& path) const
{
    const KSLTreeItem* item = findItem(path, true);
    return item ? item->getName() : std::pair<QString, QString>();
}

// Straight along the child list: one step per child, whatever their number.
const std::vector<QString>& KSLTreeAdaptor::getChildren(const QString& path)
{
    // The result lives in a member that each call refills, so a caller that needs the list beyond
    // the next call must copy it.
    m_children.clear();
    const QTreeWidgetItem* parent = nullptr;
    // An unknown path gives an empty list, just as an item without children does.
    if (!isRootText(path)) {
        parent = findItem(path, false);
        if (!parent)
            return m_children;
    }
    const int count = childItemCount(m_tree, parent);
    m_children.reserve(count);
    for (int row = 0; row < count; ++row)
        m_children.push_back(pathOf(childItemAt(m_tree, parent, row)));
    return m_children;
}

bool KSLTreeAdaptor::setSelected(const QString& path, bool on)
{
    KSLTreeItem* item = findItem(path, false);
    if (!item)
        return false;
    item->setSelected(on);
    // Runs even if the item already had this selection state, in which case the tree has no change
    // to signal.
    updateWidgetState(m_tree->getSelected().empty());
    return true;
}

void KSLTreeAdaptor::deleteItem(const QString& path)
{
    m_tree->deleteItem(path);
    // With the last top-level item gone nothing can be selected, hence the fixed true.
    if (m_tree->topLevelItemCount() == 0)
        updateWidgetState(true);
}

void KSLTreeAdaptor::renameObject(const QString& path, const QString& validNamePattern,
                                  const zel::NameValidatorIF* validator)
{
    m_tree->renameItem(path, validNamePattern, validator);
}

// Moves an item only among its siblings. afterPath names the sibling to follow, or the parent
// itself to become its first child; for a top-level item the root text plays the parent's part. A
// sibling of another parent is reported and nothing moves.
void KSLTreeAdaptor::moveObject(const QString& path, const QString& afterPath)
{
    KSLTreeItem* item = findItem(path, true);
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    QTreeWidgetItem* after = nullptr; // null: first under the parent
    if (!(parent ? afterPath == pathOf(parent) : isRootText(afterPath))) {
        after = findItem(afterPath, true);
        if (!after)
            return;
        if (after->parent() != parent) {
            zel::ExpectImpl::expectFail("Attempt to move tree item to parent.", __FILE__, __LINE__);
            return;
        }
    }
    const int row = m_tree->rowOf(item);
    // With children a, b and c in rows 0 to 2, moving c after b gives 2 == 1 + 1 and stops here,
    // as does moving a to the front with 0 == 0. Moving c after a compares 2 with 1 and goes on.
    if (after == item || row == (after ? m_tree->rowOf(after) + 1 : 0))
        return; // there already

    // Taking an item out of the view forgets which branches of its subtree were open, so the flags
    // must be read before the move and applied after it.
    std::vector<short> expansion;
    getExpansion(item, expansion);
    if (parent)
        moveChildTreeItem(parent, row, after);
    else
        placeTopLevel(item, row, after);
    setExpansion(item, expansion);
}

// Top-level items keep the selection and the current item as children do.
void KSLTreeAdaptor::placeTopLevel(QTreeWidgetItem* item, int row, QTreeWidgetItem* after)
{
    // Lives to the end of the function and so spans both the removal and the insertion, with
    // keepCurrent still inside its scope.
    const zel::TreeSelectionSentry sentry(m_tree);
    QTreeWidgetItem* const current = m_tree->currentItem();
    m_tree->takeTopLevelItem(row);
    m_tree->insertTopLevelItem(after ? m_tree->rowOf(after) + 1 : 0, item);
    keepCurrent(current);
}

// Taking an item out moves the current item away when it lies in its subtree.
void KSLTreeAdaptor::keepCurrent(QTreeWidgetItem* current)
{
    // Call this after the item is back in the tree: while it is out, its subtree belongs to no
    // tree and the test fails. NoUpdate moves only the current item and leaves the selection
    // alone.
    if (current && current->treeWidget() == m_tree && m_tree->currentItem() != current)
        m_tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

KSLTreeItem* KSLTreeAdaptor::moveChildTreeItem(QTreeWidgetItem* parent, int index, QTreeWidgetItem* after)
{
    const zel::TreeSelectionSentry sentry(m_tree);
    QTreeWidgetItem* const current = m_tree->currentItem();
    QTreeWidgetItem* moved = parent->takeChild(index);
    // The target row is worked out after the removal, when later siblings have moved up. Moving a
    // after c in a, b, c leaves b and c in rows 0 and 1, so a goes in at 2. Worked out earlier it
    // would be 3, beyond the end, and insertChild would ignore the item.
    parent->insertChild(after ? m_tree->rowOf(after) + 1 : 0, moved);
    keepCurrent(current);
    return dynamic_cast<KSLTreeItem*>(moved);
}

// Post-order over the items that have children.
void KSLTreeAdaptor::getExpansion(KSLTreeItem* item, std::vector<short>& flags) const
{
    // Childless items add no flag, and setExpansion skips them in the same way, which keeps the
    // two in step. An open item with a closed branch and a leaf as its children gives 0, 1.
    if (item->childCount() == 0)
        return;
    for (int row = 0; row < item->childCount(); ++row) {
        if (auto* child = dynamic_cast<KSLTreeItem*>(item->child(row)))
            getExpansion(child, flags);
    }
    flags.push_back(item->isExpanded() ? 1 : 0);
}

// Consumes exactly what getExpansion gave for the same subtree, from the back.
void KSLTreeAdaptor::setExpansion(KSLTreeItem* item, std::vector<short>& flags)
{
    if (item->childCount() == 0 || flags.empty())
        return;
    // The item's own flag was pushed last, so it is taken first, and the children follow from the
    // last row to the first. For the flags 0, 1 the item takes the 1, the leaf takes none and the
    // closed branch gets the 0.
    item->setExpanded(flags.back() != 0);
    flags.pop_back();
    for (int row = item->childCount() - 1; row >= 0; --row) {
        if (auto* child = dynamic_cast<KSLTreeItem*>(item->child(row)))
            setExpansion(child, flags);
    }
}

void KSLTreeAdaptor::setLazyAdder(zel::KSLTreeWgtLazyAdder* adder)
{
    m_tree->setLazyAdder(adder);
}

void KSLTreeAdaptor::updateTree()
{
    m_tree->dirtyTree();
    m_tree->update();
}

void KSLTreeAdaptor::setTreeLabelText(const QString& text)
{
    if (text.isEmpty()) {
        m_headerTitle->clear();
        m_headerRow->hide();
        return;
    }
    // The label shows rich text, so markup in the text takes effect and a literal "<" has to
    // arrive escaped.
    m_headerTitle->setText(QStringLiteral("<b>&nbsp;") + text + QStringLiteral("</b>"));
    m_headerRow->show();
}

// A hidden header keeps its last (or, never shown, its default) geometry.
int KSLTreeAdaptor::headerHeight() const
{
    const QHeaderView* header = m_tree->header();
    return header->isHidden() ? 0 : header->height();
}

void KSLTreeAdaptor::sendKey(int key, const QString& text)
{
    // sendEvent delivers at once and does not take the event over, so it can live on the stack.
    // Without modifiers, Up and Down move the current item; with Control the tree would emit its
    // move signals instead.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_tree, &press);
}

void KSLTreeAdaptor::keyUpOrDown(bool up)
{
    sendKey(up ? Qt::Key_Up : Qt::Key_Down);
}

void KSLTreeAdaptor::collapseOrExpandCurrent(bool collapse)
{
    // Relies on QTreeView's own keys, where minus closes the current branch and plus opens it.
    sendKey(collapse ? Qt::Key_Minus : Qt::Key_Plus, collapse ? QStringLiteral("-") : QStringLiteral("+"));
}

void KSLTreeAdaptor::toggleCurrent()
{
    sendKey(Qt::Key_Space, QStringLiteral(" "));
}

void KSLTreeAdaptor::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that it cannot spoil the comparisons. Slash is accepted
    // with any modifier, since some keyboard layouts need Shift for it. Shift+F3 has to be tested
    // before the plain F3 branch, which takes every other combination.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) || event->key() == Qt::Key_Slash)
        find();
    else if (event->key() == Qt::Key_F3 && modifiers == Qt::ShiftModifier)
        prev();
    else if (event->key() == Qt::Key_F3)
        next();
    else if (event->key() == Qt::Key_Escape)
        m_searchBar->hide();
    // Reached for the handled keys too. QWidget's version ignores the event, so it travels on to
    // the parent widget.
    QWidget::keyPressEvent(event);
}

// Does nothing here and reports success; the argument is true when the selection is empty.
bool KSLTreeAdaptor::updateWidgetState(bool)
{
    return true;
}

void KSLTreeAdaptor::find()
{
    // The first request opens the bar and gives it the focus; a request while it is open goes to
    // the next match instead.
    if (m_searchBar->isHidden()) {
        m_searchBar->show();
        m_searchBar->setFocus();
        return;
    }
    next();
}

void KSLTreeAdaptor::search(zel::Pattern p_str)
{
    // Kept for next() and prev(), which have no pattern of their own. The search begins at the
    // current item and tests it first, so a current item that still matches stays the hit.
    m_pattern = p_str;
    QTreeWidgetItem* start = m_tree->currentItem() ? m_tree->currentItem() : m_tree->firstItem();
    m_tree->search(m_pattern, KSLObjectTree::Forward, start);
}

// The walk's next item past the current one, with the rows the walk makes on its way.
void KSLTreeAdaptor::next()
{
    // The start must lie one step ahead: search tests its start item first, and from the current
    // item it would find the same match again.
    QTreeWidgetItem* start = m_tree->searchNeighbour(m_tree->currentItem(), m_pattern, KSLObjectTree::Forward);
    m_tree->search(m_pattern, KSLObjectTree::Forward, start); // none: from the first item
}

void KSLTreeAdaptor::prev()
{
    QTreeWidgetItem* start = m_tree->searchNeighbour(m_tree->currentItem(), m_pattern, KSLObjectTree::Backward);
    m_tree->search(m_pattern, KSLObjectTree::Backward, start); // none: from the last item
}

void KSLTreeAdaptor::stateChanged(KSLTreeItem* p_item)
{
    if (p_item)
        emit stateChanged(p_item->getPath(), p_item->checkState(0) == Qt::Checked);
}

void KSLTreeAdaptor::setOpen(QTreeWidgetItem* p_item)
{
    // Reached through itemExpanded, so the branch is already marked open when its children are
    // asked for.
    if (auto* item = dynamic_cast<KSLTreeItem*>(p_item))
        m_tree->lazyAddChildren(item);
}

void KSLTreeAdaptor::emitFocusChange(QTreeWidgetItem* p_item, QTreeWidgetItem*)
{
    // An empty path goes out when the tree no longer has a current item. The overload with a bool
    // is about keyboard focus instead.
    emit focusChanged(pathOf(p_item));
}

void KSLTreeAdaptor::emitValidSelection()
{
    // The flag is true when nothing is selected, which listeners could easily read the other way
    // round.
    emit validSelection(m_tree->getSelected().empty());
}
