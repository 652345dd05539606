#include <zel/TreeView.h>

#include <zel/KSLObjectTree.h>
#include <zel/StringConversions.h>
#include <zel/TreeAndLeafReadModel.h>

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

using zel::KSLPath;

namespace {

QString text(const KSLPath& path)
{
    return zel::MakeQString(path.getFullPath());
}

// The indexes of the paths of a list of path texts in text order that lie
// below none of the others. A text sorts after its ancestors' and every
// text between an ancestor's and its own starts with the ancestor's, so
// the topmost texts that start the current one stay at hand on a stack.
// The descendants of one stand together, from its text and "/" up to its
// text and "0", the character after "/": the first one met skips them all.
std::vector<std::size_t> topmostTexts(const std::vector<QString>& sortedTexts)
{
    std::vector<std::size_t> tops;
    std::vector<const QString*> open;
    for (std::size_t i = 0; i < sortedTexts.size();) {
        const QString& path = sortedTexts[i];
        while (!open.empty() && !path.startsWith(*open.back()))
            open.pop_back();
        const auto above = std::find_if(open.begin(), open.end(), [&path](const QString* top) {
            return path.size() > top->size() && path.at(top->size()) == QLatin1Char('/');
        });
        if (above != open.end()) {
            const QString end = **above + QLatin1Char('/' + 1);
            i = static_cast<std::size_t>(std::lower_bound(sortedTexts.begin() + static_cast<std::ptrdiff_t>(i),
                                                          sortedTexts.end(), end)
                                         - sortedTexts.begin());
            continue;
        }
        tops.push_back(i);
        open.push_back(&path);
        ++i;
    }
    return tops;
}

// The first index from first on whose text does not sort before text. The
// texts looked for mostly follow one another: the search looks close first.
std::size_t firstNotBefore(const std::vector<QString>& sortedTexts, std::size_t first, const QString& text)
{
    std::size_t low = first;
    std::size_t high = first;
    for (std::size_t step = 1; high < sortedTexts.size() && sortedTexts[high] < text; step *= 2) {
        low = high + 1;
        high += step;
    }
    high = std::min(high, sortedTexts.size());
    return static_cast<std::size_t>(std::lower_bound(sortedTexts.begin() + static_cast<std::ptrdiff_t>(low),
                                                     sortedTexts.begin() + static_cast<std::ptrdiff_t>(high), text)
                                    - sortedTexts.begin());
}

} // namespace

// Parses the path texts of a selection in their order, where an object's
// children follow it and each other: a text whose parent is the text before
// it, or that one's parent, is built on that parent's path, and only its last
// component is read.
class TreeView::SelectionParser
{
public:
    KSLPath parse(const QString& text)
    {
        const int slash = text.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && slash + 1 < text.size()) {
            const QStringRef parentText = text.leftRef(slash);
            if (m_previous && parentText == *m_previousText) {
                m_parent = *m_previous;
                m_parentText = *m_previousText;
                m_hasParent = true;
            }
            if (m_hasParent && parentText == m_parentText)
                return KSLPath(m_parent, zel::MakeStdString(QStringView(text).mid(slash + 1)));
        }
        const std::string utf8 = zel::MakeStdString(text);
        KSLPath path(utf8);
        // Only a text in the normalised form names its parent by its start.
        m_hasParent = slash >= 0 && path.getFullPath() == utf8;
        if (m_hasParent) {
            m_parent = path.getParentObject();
            m_parentText = text.left(slash);
        }
        return path;
    }
    // The path that text gave, which stays where it is while the parser is used.
    void passed(const KSLPath& path, const QString& text)
    {
        m_previous = &path;
        m_previousText = &text;
    }

private:
    KSLPath m_parent;
    QString m_parentText;
    bool m_hasParent = false;
    const KSLPath* m_previous = nullptr;
    const QString* m_previousText = nullptr;
};

namespace {

// Whether the path is the one its text parses into: no type holds a ":" or
// a "/", and no name a "/". Only such a path may stand for a selected text.
bool readsAsItsText(const KSLPath& path)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string_view type = path.typeView(i);
        if (type.find_first_of(":/") != std::string_view::npos || path.nameView(i).find('/') != std::string_view::npos)
            return false;
    }
    return true;
}

QStringList texts(const std::vector<KSLPath>& paths)
{
    QStringList list;
    list.reserve(static_cast<int>(paths.size()));
    for (const KSLPath& path : paths)
        list << text(path);
    return list;
}

} // namespace

// In the hierarchical mode, the last selection kept is usually the
// selection itself: then comparing the texts spares parsing them all.
std::vector<KSLPath> TreeView::getSelected() const
{
    const std::set<QString>& selected = KSLTreeAdaptor::getSelected();
    if (m_selectionMode == HierarchicalSelectionMode && selected.size() == m_lastSelectionTexts.size()
        && std::equal(selected.begin(), selected.end(), m_lastSelectionTexts.begin()))
        return m_lastSelection;
    std::vector<KSLPath> paths;
    paths.reserve(selected.size());
    for (const QString& path : selected)
        paths.emplace_back(zel::MakeStdString(path));
    return paths;
}

void TreeView::setSelected(const std::vector<KSLPath>& paths)
{
    ensureItemsAdded(paths);
    clearSelection();
    for (const KSLPath& path : paths)
        setItemSelected(path, true);
    notifySelection(paths);
}

void TreeView::ensureItemsVisible(const std::vector<KSLPath>& paths)
{
    ensureItemsAdded(paths);
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        ensureItemVisible(text(*path));
}

bool TreeView::isAllChildrenSelected(const KSLPath& path)
{
    ensureItemAdded(path);
    lazyAddItemChildren(path, true);
    return KSLTreeAdaptor::isAllChildrenSelected(text(path));
}

void TreeView::setSelectionMode(SelectionMode mode)
{
    if (mode == m_selectionMode)
        return;
    m_selectionMode = mode;
    setExtendedSelect(mode != SingleSelectionMode);
    m_lastSelection.clear();
    m_lastSelectionTexts.clear();
    m_promoted.clear();
    if (mode != HierarchicalSelectionMode)
        return;
    m_hierarchicalReentry = true;
    updateHierarchicalSelection();
    m_hierarchicalReentry = false;
    notifySelection(m_lastSelection);
}

void TreeView::fixAndNotifySelection()
{
    if (m_removingItems)
        return; // told once they have all gone
    if (m_selectionMode != HierarchicalSelectionMode) {
        keepLastSelection(); // only the paths that joined the selection are parsed
        notifySelection(m_lastSelection);
        return;
    }
    if (m_hierarchicalReentry)
        return;
    m_hierarchicalReentry = true;
    updateHierarchicalSelection();
    notifySelection(m_lastSelection);
    m_hierarchicalReentry = false;
}

// Selecting an object selects its subtree; deselecting one deselects its
// subtree and its ancestors; an object whose children are all selected is
// selected too, walking upwards. Deselection runs first, so a single click
// clears the rest before the clicked subtree is selected. A path below
// another of the same list changes nothing the upper one's subtree does not:
// only the topmost ones are worked on, each subtree once, in one selection
// change for all of them.
//
// The change is found among the path texts, in their order: only the paths
// that changed are parsed and ordered, however many stay selected.
void TreeView::updateHierarchicalSelection()
{
    const std::set<QString>& current = KSLTreeAdaptor::getSelected();
    std::vector<KSLPath> deselectedTops;
    std::vector<KSLPath> selectedTops;
    if (current.size() == 1) {
        // The whole last selection goes: its topmost paths stand for it, and
        // only they are copied.
        for (const std::size_t top : topmostTexts(m_lastSelectionTexts))
            deselectedTops.push_back(m_lastSelection[top]);
        selectedTops.emplace_back(zel::MakeStdString(*current.begin()));
    } else {
        // Only the topmost texts of each side are parsed: Ctrl+A changes
        // every path, and its one top stands for all of them.
        std::vector<QString> changed;
        std::set_difference(m_lastSelectionTexts.begin(), m_lastSelectionTexts.end(), current.begin(), current.end(),
                            std::back_inserter(changed));
        for (const std::size_t top : topmostTexts(changed))
            deselectedTops.emplace_back(zel::MakeStdString(changed[top]));
        changed.clear();
        std::set_difference(current.begin(), current.end(), m_lastSelectionTexts.begin(), m_lastSelectionTexts.end(),
                            std::back_inserter(changed));
        for (const std::size_t top : topmostTexts(changed))
            selectedTops.emplace_back(zel::MakeStdString(changed[top]));
        std::sort(deselectedTops.begin(), deselectedTops.end());
        std::sort(selectedTops.begin(), selectedTops.end());
    }

    // An object the model no longer has has no descendants there either: only
    // the topmost paths are asked, not every deselected one.
    deselectedTops.erase(std::remove_if(deselectedTops.begin(), deselectedTops.end(),
                                        [this](const KSLPath& path) { return !m_data || !m_data->hasObject(path); }),
                         deselectedTops.end());
    if (!deselectedTops.empty()) {
        setSubtreesSelected(deselectedTops, false);
        setParentsSelected(deselectedTops, false);
    }

    std::set<KSLPath> parents;
    for (const KSLPath& path : selectedTops) {
        forgetPromotions(path); // the user picked it, or an object above it
        parents.insert(path.getParentObject());
    }
    if (!selectedTops.empty())
        setSubtreesSelected(selectedTops, true);

    for (KSLPath parent : parents) {
        while (!parent.isRoot()) {
            if (!isAllChildrenSelected(parent))
                break;
            if (KSLTreeAdaptor::getSelected().count(text(parent)) == 0) {
                KSLTreeAdaptor::setSelected(text(parent), true);
                m_promoted.insert(parent);
            }
            parent = parent.getParentObject();
        }
    }

    keepLastSelection();
    std::set<KSLPath> stillPromoted;
    for (const KSLPath& path : m_lastSelection) {
        if (m_promoted.count(path))
            stillPromoted.insert(path);
    }
    m_promoted = std::move(stillPromoted);
}

// Both lists follow the order of the texts, as the selected set does: a
// path still selected is taken over, a new one shares the shown list's path
// (every selected object is shown), so that the selection holds no second
// copy of a path.
void TreeView::keepLastSelection()
{
    const std::set<QString>& current = KSLTreeAdaptor::getSelected();
    std::vector<KSLPath> paths;
    std::vector<QString> texts;
    paths.reserve(current.size());
    texts.reserve(current.size());
    std::size_t last = 0;
    std::size_t shownNext = 0;
    SelectionParser parser;
    for (const QString& text : current) {
        last = firstNotBefore(m_lastSelectionTexts, last, text);
        if (last < m_lastSelectionTexts.size() && m_lastSelectionTexts[last] == text)
            paths.push_back(std::move(m_lastSelection[last]));
        else
            paths.push_back(shownPathOf(text, parser, shownNext));
        texts.push_back(text);
        parser.passed(paths.back(), texts.back()); // both reserved: neither moves
    }
    m_lastSelection = std::move(paths);
    m_lastSelectionTexts = std::move(texts);
}

// Removed objects leave the selection, and as a rule nothing else changes
// it: their texts are taken out of the kept lists, which then match the
// selected set, and their paths out of the promoted ones. The kept texts
// share the set's, which compare at once; should anything else have
// changed, the selection is read again.
void TreeView::keepSelectionAfterRemovals(const std::vector<KSLPath>& removed)
{
    std::vector<bool> gone(m_lastSelectionTexts.size(), false);
    bool anyGone = false;
    for (const KSLPath& path : removed) {
        m_promoted.erase(path);
        if (m_lastSelectionTexts.empty())
            continue;
        const QString pathText = text(path);
        const auto at = std::lower_bound(m_lastSelectionTexts.begin(), m_lastSelectionTexts.end(), pathText);
        if (at != m_lastSelectionTexts.end() && *at == pathText) {
            gone[static_cast<std::size_t>(at - m_lastSelectionTexts.begin())] = true;
            anyGone = true;
        }
    }
    if (anyGone) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < gone.size(); ++i) {
            if (gone[i])
                continue;
            if (kept != i) {
                m_lastSelection[kept] = std::move(m_lastSelection[i]);
                m_lastSelectionTexts[kept] = std::move(m_lastSelectionTexts[i]);
            }
            ++kept;
        }
        m_lastSelection.resize(kept);
        m_lastSelectionTexts.resize(kept);
    }
    const std::set<QString>& current = KSLTreeAdaptor::getSelected();
    if (current.size() != m_lastSelectionTexts.size()
        || !std::equal(current.begin(), current.end(), m_lastSelectionTexts.begin()))
        keepLastSelection();
}

// The texts come in nearly the shown list's order (they differ where a name
// holds a character before "/"): the path after the one found last is tried
// first, by its text, and a text parsed only when that is not it.
KSLPath TreeView::shownPathOf(const QString& text, SelectionParser& parser, std::size_t& shownNext) const
{
    if (shownNext < m_shown.size() && zel::IsSameText(text, m_shown[shownNext].getFullPath())
        && readsAsItsText(m_shown[shownNext]))
        return m_shown[shownNext++];
    KSLPath parsed = parser.parse(text);
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), parsed);
    if (at == m_shown.end() || parsed < *at)
        return parsed;
    shownNext = static_cast<std::size_t>(at - m_shown.begin()) + 1;
    return *at;
}

// The path and its descendants, which sort directly after it.
void TreeView::forgetPromotions(const KSLPath& path)
{
    auto it = m_promoted.lower_bound(path);
    while (it != m_promoted.end() && (*it == path || it->isParent(path)))
        it = m_promoted.erase(it);
}

std::vector<KSLPath> TreeView::pickedSelection() const
{
    std::vector<KSLPath> picked = getSelected();
    if (m_selectionMode == HierarchicalSelectionMode) {
        picked.erase(std::remove_if(picked.begin(), picked.end(),
                                    [this](const KSLPath& path) { return m_promoted.count(path) > 0; }),
                     picked.end());
    }
    return picked;
}

void TreeView::setItemSelected(const KSLPath& path, bool on)
{
    ensureItemAdded(path);
    KSLTreeAdaptor::setSelected(text(path), on);
}

// The subtrees are added whole first, deferred parts below shown objects
// included, so that every descendant can be selected.
void TreeView::setSubtreesSelected(const std::vector<KSLPath>& tops, bool on)
{
    ensureItemsAdded(tops);
    if (on)
        addSubtrees(tops);
    tree()->setSubtreesSelected(texts(tops), on);
}

void TreeView::setParentsSelected(const std::vector<KSLPath>& paths, bool on)
{
    ensureItemsAdded(paths);
    tree()->setParentsSelected(texts(paths), on);
}
