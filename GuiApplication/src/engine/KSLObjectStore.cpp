/*
 * Keeps a tree of objects in an arena, with a hash table from path to object, a list of objects
 * per type and a sorted parameter block per object. Making an object enters it into the table, its
 * parent's list and its type's list; deleting takes it out of them before its memory goes. Lists
 * remember how much of them is in path order and are sorted when read, so const readers may
 * rearrange them. Parameters are gathered first and then stored in one object. Texts and holder
 * values already handed out are kept beside the tree, and changes must update them.
 */
#include "engine/KSLObjectStore.h"

#include <zel/ZELAssert.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// These are the two lowest bits of sizeAndStatus, with the value's size above them: a set,
// external value of 5 characters is stored as 5 << 2 | 3 = 23.
constexpr std::uint32_t c_setBit = 2;
constexpr std::uint32_t c_externalBit = 1;

constexpr std::uint64_t c_multiplier = 0x9e3779b97f4a7c15ULL;

// A fast hash of UTF-16 text, four characters at a time, mixed at the end.
std::uint32_t hashText(QStringView text)
{
    const char* bytes = reinterpret_cast<const char*>(text.data());
    std::size_t size = std::size_t(text.size()) * sizeof(QChar);
    // The size goes in first because the tail is padded with zeros: without it, a text and the
    // same text followed by a zero character could hash alike.
    std::uint64_t h = c_multiplier ^ size;
    for (; size >= 8; size -= 8, bytes += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * c_multiplier;
        h ^= h >> 29;
    }
    // One to three characters are left here: a text of 5 is 10 bytes, one full word and a tail of
    // 2 bytes.
    if (size > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        h = (h ^ word) * c_multiplier;
    }
    // Only the low 32 bits are returned, and the table takes its slot from the lowest of those, so
    // the upper half is folded down.
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    h ^= h >> 32;
    return std::uint32_t(h);
}

bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

bool holdsSlash(QStringView text)
{
    return std::find(text.begin(), text.end(), QLatin1Char('/')) != text.end();
}

std::size_t textBytes(std::uint32_t size)
{
    return std::size_t(size) * sizeof(QChar);
}

} // namespace

// A model holds hundreds of thousands of objects: each byte of one counts.
static_assert(sizeof(void*) != 8 || sizeof(KSLObjectStore::Node) <= 80, "an object outgrows its size class");

std::size_t KSLObjectStore::ViewHash::operator()(QStringView text) const
{
    return hashText(text);
}

KSLObjectStore::KSLObjectStore()
{
    makeRoot();
}

KSLObjectStore::~KSLObjectStore() = default; // the arena holds every object

void KSLObjectStore::makeRoot()
{
    // The root has an empty path and no parent. As a singleton it is named by its type, which
    // keeps name() from following the null parent. It is in the table too, so find with an empty
    // path returns it.
    auto* root = new (m_arena.allocate(sizeof(Node))) Node{};
    root->type = typeIndex(u"ROOT");
    root->singleton = true;
    m_root = root;
    insertSlot(root, hashText(QStringView()));
    append(m_types[root->type]->objects, root, &Node::indexInType);
}

void KSLObjectStore::clear()
{
    m_texts.clear();
    m_holderValues.clear();
    m_types.clear();
    m_typeIndexes.clear();
    m_names.clear();
    m_nameIndexes.clear();
    // These hold views into m_names, which has just been emptied. A null text makes
    // gatherParameter look the name up anew.
    std::fill(std::begin(m_recentNames), std::end(m_recentNames), RecentName());
    std::fill(std::begin(m_recentTypes), std::end(m_recentTypes), c_noName);
    m_pending.clear();
    m_pendingInOrder = true;
    m_slashInNames = false;
    m_newChildrenKnown = false;
    m_newChildren.clear();
    m_lastNoted = nullptr;
    // The table lives in the arena. With no table and a count of 0, makeRoot allocates a new one
    // instead of touching memory the arena has taken back.
    m_slots = nullptr;
    m_slotCount = 0;
    m_objectCount = 0;
    m_arena.clear();
    makeRoot();
}

// UTF-16 code unit order, as QString's; equal stretches are passed four characters at a time.
bool KSLObjectStore::pathLess(const Node* a, const Node* b)
{
    return pathTextLess(path(a), path(b));
}

bool KSLObjectStore::pathTextLess(QStringView a, QStringView b)
{
    const QChar* x = a.data();
    const QChar* y = b.data();
    const auto common = std::uint32_t(std::min(a.size(), b.size()));
    std::uint32_t i = 0;
    // This loop only finds the stretch where the texts part, since comparing whole words by size
    // would depend on the byte order. The next loop decides by the first differing character:
    // "/T:a 2" comes before "/T:a/U", as a blank is less than "/".
    for (; i + 4 <= common; i += 4) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        if (u != v)
            break;
    }
    for (; i < common; ++i) {
        if (x[i] != y[i])
            return x[i].unicode() < y[i].unicode();
    }
    return a.size() < b.size();
}

// A path after the last of a list whose objects are all in path order comes
// after each of them, and so is none of them.
bool KSLObjectStore::comesAfterAll(const NodeList& list, QStringView path)
{
    // The last item is an object and not a gap, because remove also takes off the gaps that end up
    // last.
    const ArenaArray<Node*>& items = list.items;
    return items.empty() || (list.ordered == items.size && pathTextLess(KSLObjectStore::path(items.items[items.size - 1]), path));
}

// --- the path index -----------------------------------------------------------

KSLObjectStore::Node* KSLObjectStore::find(QStringView path) const
{
    return findSlot(path, hashText(path));
}

KSLObjectStore::Node* KSLObjectStore::findSlot(QStringView path, std::uint32_t hash) const
{
    if (m_slotCount == 0)
        return nullptr;
    const std::uint32_t mask = m_slotCount - 1;
    // The search ends at an empty slot, which must exist: insertSlot leaves at least a fifth of
    // the table free. Comparing the stored hash first means that few paths are read in vain.
    for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.node)
            return nullptr;
        if (slot.hash == hash && KSLObjectStore::path(slot.node) == path)
            return slot.node;
    }
}

void KSLObjectStore::reserve(std::size_t objects)
{
    // With the root alone and 100 objects announced, this is 101 * 5 / 4 + 1 = 127, so the table
    // gets 128 slots and the 100 insertions need no further growth.
    const std::size_t needed = (m_objectCount + objects) * 5 / 4 + 1;
    std::size_t count = std::max<std::size_t>(m_slotCount, 16);
    while (count < needed)
        count *= 2;
    if (count > m_slotCount && count <= std::size_t(1) << 31)
        growSlots(std::uint32_t(count));
}

void KSLObjectStore::insertSlot(Node* node, std::uint32_t hash)
{
    // An equal path is not looked for here; child has done that. Sixteen slots take 12 objects (60
    // <= 64), and the thirteenth (65 > 64) doubles the table before it goes in.
    if ((m_objectCount + 1) * 5 > m_slotCount * 4) // at most four fifths full
        growSlots(m_slotCount == 0 ? 16 : m_slotCount * 2);
    const std::uint32_t mask = m_slotCount - 1;
    std::uint32_t i = hash & mask;
    while (m_slots[i].node)
        i = (i + 1) & mask;
    m_slots[i] = Slot{node, hash};
    ++m_objectCount;
}

void KSLObjectStore::growSlots(std::uint32_t count)
{
    auto* slots = static_cast<Slot*>(m_arena.allocateZeroed(sizeof(Slot) * count)); // all empty
    const std::uint32_t mask = count - 1;
    // An entry's place depends on the mask, so each is probed anew. The stored hash is enough for
    // that, and no path has to be read.
    for (std::uint32_t k = 0; k < m_slotCount; ++k) {
        if (!m_slots[k].node)
            continue;
        std::uint32_t i = m_slots[k].hash & mask;
        while (slots[i].node)
            i = (i + 1) & mask;
        slots[i] = m_slots[k];
    }
    if (m_slots)
        m_arena.release(m_slots, sizeof(Slot) * m_slotCount);
    m_slots = slots;
    m_slotCount = count;
}

// Linear probing: the entries after the gap move up where their probe allows.
void KSLObjectStore::eraseSlot(const Node* node)
{
    const std::uint32_t mask = m_slotCount - 1;
    std::uint32_t i = hashText(path(node)) & mask;
    while (m_slots[i].node != node) {
        ZEL_ASSERT(m_slots[i].node);
        i = (i + 1) & mask;
    }
    // Merely emptying the slot would cut off entries that were pushed past it. With the gap at 5,
    // an entry at 6 whose home is 4 moves into it, while one whose home is 6 stays, since a search
    // for it starts behind the gap.
    for (std::uint32_t j = (i + 1) & mask; m_slots[j].node; j = (j + 1) & mask) {
        const std::uint32_t home = m_slots[j].hash & mask;
        // The entry at j may fill the gap at i unless its home lies in (i, j].
        const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!homeBetween) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{nullptr, 0};
    --m_objectCount;
}

// --- objects --------------------------------------------------------------

std::uint32_t KSLObjectStore::typeIndex(QStringView type)
{
    // Objects of a few types alternate: the last ones are tried first.
    for (const std::uint32_t recent : m_recentTypes) {
        // An unused place holds c_noName, which fails the size check. A hit leaves the four as
        // they are; only a type found elsewhere moves to the front and pushes out the last.
        if (recent < m_types.size() && sameText(m_types[recent]->name, type))
            return recent;
    }
    const std::uint32_t index = findOrAddType(type);
    std::copy_backward(std::begin(m_recentTypes), std::end(m_recentTypes) - 1, std::end(m_recentTypes));
    m_recentTypes[0] = index;
    return index;
}

std::uint32_t KSLObjectStore::findOrAddType(QStringView type)
{
    const auto it = m_typeIndexes.find(type);
    if (it != m_typeIndexes.end())
        return it->second;
    m_types.push_back(std::make_unique<TypeEntry>(TypeEntry{type.toString(), NodeList()}));
    const auto index = std::uint32_t(m_types.size() - 1);
    // The key views the stored name and not the argument, whose characters may be gone after the
    // call. A type keeps its entry and index until clear, even when its last object is deleted.
    m_typeIndexes.emplace(QStringView(m_types.back()->name), index);
    return index;
}

KSLObjectStore::Node* KSLObjectStore::child(Node* parent, QStringView type, QStringView name)
{
    const bool singleton = name.isEmpty() || sameText(name, type);
    // Below "/A:1", type "B" with name "2" needs 4 + 1 + 1 + 1 + 1 = 8 characters, "/A:1/B:2".
    // With an empty name or the name "B" it is the singleton "/A:1/B" with 6.
    const std::size_t size = parent->pathSize + 1 + std::size_t(type.size()) + (singleton ? 0 : 1 + std::size_t(name.size()));
    if (m_pathBuffer.size() < size)
        m_pathBuffer.resize(std::max(size, 2 * m_pathBuffer.size()));
    QChar* out = m_pathBuffer.data();
    out = std::copy(parent->path, parent->path + parent->pathSize, out);
    *out++ = QLatin1Char('/');
    out = std::copy(type.begin(), type.end(), out);
    if (!singleton) {
        *out++ = QLatin1Char(':');
        std::copy(name.begin(), name.end(), out);
    }
    const QStringView path(m_pathBuffer.data(), qsizetype(size));
    const std::uint32_t hash = hashText(path);
    // A path after all of the parent's children is new, unless a "/" in a
    // type or name lets an object elsewhere have it: the path stays one object's.
    m_slashInNames = m_slashInNames || holdsSlash(type) || holdsSlash(name);
    // An example of such a path is "/A:1/B:2": it is the root's child of type "A" named "1/B:2" as
    // well as the child "B:2" of "/A:1". Whichever was made first is returned, even when its
    // parent is another one.
    if (m_slashInNames || !comesAfterAll(parent->children, path)) {
        if (Node* existing = findSlot(path, hash))
            return existing;
    }

    auto* chars = static_cast<QChar*>(m_arena.allocate(size * sizeof(QChar)));
    std::copy(path.begin(), path.end(), chars);
    auto* node = new (m_arena.allocate(sizeof(Node))) Node{};
    node->parent = parent;
    node->path = chars;
    node->pathSize = std::uint32_t(size);
    node->type = typeIndex(type);
    node->singleton = singleton;
    insertSlot(node, hash);
    noteNewChildren(parent);
    append(parent->children, node, &Node::indexInParent);
    append(m_types[node->type]->objects, node, &Node::indexInType);
    return node;
}

void KSLObjectStore::deleteObject(Node* node)
{
    m_lastNoted = nullptr; // its memory may hold another object next
    while (node && node != m_root) {
        Node* parent = node->parent;
        // The path is noted as text, so it may outlive its object. If "/A:1" holds nothing but
        // "/A:1/B:2", deleting the latter notes "/A:1", then deletes that too and notes the root's
        // empty path.
        noteNewChildren(parent);
        m_lastNoted = nullptr;
        remove(parent->children, node->indexInParent, &Node::indexInParent);
        destroySubtree(node);
        if (!parent->params.empty() || hasChildren(parent))
            return;
        node = parent;
    }
}

// Objects are mostly added one parent's children in a row: the parent is
// noted once for them. Beyond a few thousand, walking the whole tree costs
// less than looking each of them up.
void KSLObjectStore::noteNewChildren(const Node* parent)
{
    if (parent == m_lastNoted || !m_newChildrenKnown)
        return;
    m_lastNoted = parent;
    if (m_newChildren.size() >= 4096) {
        m_newChildrenKnown = false;
        m_newChildren.clear();
        return;
    }
    m_newChildren.push_back(path(parent).toString());
}

bool KSLObjectStore::takeObjectsWithNewChildren(std::vector<QString>& out)
{
    // On false, out is left as it was. Either way noting starts afresh here, so the next call can
    // give an answer, except after a "/", which rules it out until clear.
    const bool known = m_newChildrenKnown && !m_slashInNames;
    if (known)
        out.insert(out.end(), std::make_move_iterator(m_newChildren.begin()), std::make_move_iterator(m_newChildren.end()));
    m_newChildren.clear();
    m_newChildrenKnown = true;
    m_lastNoted = nullptr;
    return known;
}

// Without recursion: the depth comes from the engine's text.
void KSLObjectStore::destroySubtree(Node* top)
{
    std::vector<Node*> pending{top};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // The children are put aside before the list that holds them is released below. Gaps in it
        // are null and are passed over.
        for (Node* child : node->children.items) {
            if (child)
                pending.push_back(child);
        }
        // The order matters: eraseSlot and forgetHolder read the path, and forgetHolder also needs
        // the parameters, so both run before these are released. The caller has already taken the
        // top object out of its parent's list.
        eraseSlot(node);
        remove(m_types[node->type]->objects, node->indexInType, &Node::indexInType);
        forgetHolder(node);
        releaseParameters(node);
        node->children.items.release(m_arena);
        if (node->hasTexts)
            m_texts.erase(node);
        m_arena.release(const_cast<QChar*>(node->path), textBytes(node->pathSize));
        m_arena.release(node, sizeof(Node));
    }
}

QStringView KSLObjectStore::name(const Node* node) const
{
    if (node->singleton)
        return QStringView(typeText(node));
    // For "/A:1/B:2" this is 4 + 2 + 1 = 7, the place of the "2".
    const auto nameStart = node->parent->pathSize + 2 + std::uint32_t(typeText(node).size()); // after "/TYPE:"
    return QStringView(node->path + nameStart, qsizetype(node->pathSize - nameStart));
}

KSLObjectStore::Texts& KSLObjectStore::textsOf(const Node* node) const
{
    // The mark spares destroySubtree and dropText a lookup for objects without texts. Entries of
    // an unordered_map stay in place when it grows, so references handed out earlier remain good.
    const_cast<Node*>(node)->hasTexts = true; // only the store's own bookkeeping changes
    return m_texts[node];
}

const QString& KSLObjectStore::nameText(const Node* node) const
{
    if (node->singleton)
        return typeText(node);
    Texts& texts = textsOf(node);
    // Null means not made yet. A name that gets here has at least one character, since child makes
    // a singleton of an object with an empty name.
    if (texts.name.isNull())
        texts.name = name(node).toString();
    return texts.name;
}

// --- lists in path order ----------------------------------------------------

void KSLObjectStore::append(NodeList& list, Node* node, IndexField field)
{
    ArenaArray<Node*>& items = list.items;
    // After one arrival out of order, ordered stays behind the size and later arrivals are not
    // compared at all, until inPathOrder has sorted the list.
    const bool inOrder = list.ordered == items.size && (items.empty() || pathLess(items.items[items.size - 1], node));
    node->*field = items.size;
    items.push_back(m_arena, node);
    if (inOrder)
        list.ordered = items.size;
}

// The last object simply goes; any other leaves a gap, and the gaps are closed
// once they are the half of the list.
void KSLObjectStore::remove(NodeList& list, std::uint32_t index, IndexField field)
{
    ArenaArray<Node*>& items = list.items;
    // Gaps uncovered at the end go as well, so that a list with items ends in an object; append
    // and comesAfterAll read that last item without a null check. Gaps further in still count in
    // both size and ordered.
    if (index + 1 == items.size) {
        --items.size;
        while (items.size > 0 && !items.items[items.size - 1]) {
            --items.size;
            --list.gaps;
        }
        list.ordered = std::min(list.ordered, items.size);
    } else {
        items.items[index] = nullptr;
        ++list.gaps;
    }
    if (items.empty()) {
        items.release(m_arena);
        list = NodeList();
    } else if (list.gaps > 8 && list.gaps * 2 > items.size) {
        // With 20 items this happens at the eleventh gap (22 > 20), so the cost of one pass is
        // spread over many removals.
        compact(list, field);
    }
}

void KSLObjectStore::compact(NodeList& list, IndexField field) const
{
    ArenaArray<Node*>& items = list.items;
    std::uint32_t kept = 0;
    std::uint32_t keptInOrder = 0;
    // The write position never passes the read position, so the list is packed in place. The
    // objects keep their sequence, so those from the ordered front still form one, and each learns
    // its new index for a later remove.
    for (std::uint32_t i = 0; i < items.size; ++i) {
        Node* node = items.items[i];
        if (!node)
            continue;
        if (i < list.ordered)
            ++keptInOrder;
        node->*field = kept;
        items.items[kept++] = node;
    }
    items.size = kept;
    list.ordered = keptInOrder;
    list.gaps = 0;
}

KSLObjectStore::Nodes KSLObjectStore::inPathOrder(NodeList& list, IndexField field) const
{
    ArenaArray<Node*>& items = list.items;
    // Gaps have to go first, as pathLess would follow their null pointers.
    if (list.gaps > 0)
        compact(list, field);
    // Only the arrivals behind the ordered front are sorted, then merged into it: 3 new objects
    // after 1000 ordered ones cost a sort of 3 and one merge. The indexes must be rewritten
    // afterwards, or remove would take out the wrong object.
    if (list.ordered < items.size) {
        Node** middle = items.begin() + list.ordered;
        std::sort(middle, items.end(), pathLess);
        std::inplace_merge(items.begin(), middle, items.end(), pathLess);
        for (std::uint32_t i = 0; i < items.size; ++i)
            items.items[i]->*field = i;
        list.ordered = items.size;
    }
    // The run points into the list itself, so it must not be used any more once an object has been
    // added to or removed from that list.
    return Nodes{items.begin(), items.end()};
}

std::vector<const KSLObjectStore::Node*> KSLObjectStore::objectsSortedByPath() const
{
    std::vector<const Node*> objects{m_root};
    objects.reserve(m_objectCount);
    // The vector is its own work list: children are added at the end while the index moves on. An
    // index is used because iterators would not survive the growth.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (const Node* child : anyOrderChildren(objects[i]))
            objects.push_back(child);
    }
    std::sort(objects.begin(), objects.end(), pathLess);
    return objects;
}

KSLObjectStore::Nodes KSLObjectStore::anyOrderChildren(const Node* node) const
{
    // Callers follow the pointers without a null check, so the gaps are closed here, but nothing
    // is sorted.
    if (node->children.gaps > 0)
        compact(const_cast<Node*>(node)->children, &Node::indexInParent);
    return Nodes{node->children.items.begin(), node->children.items.end()};
}

KSLObjectStore::Nodes KSLObjectStore::children(const Node* node) const
{
    // Putting the list in order changes no answer: the store's own bookkeeping.
    return inPathOrder(const_cast<Node*>(node)->children, &Node::indexInParent);
}

KSLObjectStore::Nodes KSLObjectStore::objectsOfType(QStringView type) const
{
    // A type that no object ever had gives an empty run and is not added to the types by asking.
    const auto it = m_typeIndexes.find(type);
    if (it == m_typeIndexes.end())
        return Nodes{nullptr, nullptr};
    NodeList& list = m_types[it->second]->objects; // put in order on first read
    return inPathOrder(list, &Node::indexInType);
}

// --- parameters -------------------------------------------------------------

std::uint32_t KSLObjectStore::nameIndex(QStringView name)
{
    const auto it = m_nameIndexes.find(name);
    if (it != m_nameIndexes.end())
        return it->second;
    // A deque leaves its texts in place as it grows, so the views in m_nameIndexes and
    // m_recentNames and the references from parameterName stay good until clear.
    m_names.push_back(name.toString());
    const auto index = std::uint32_t(m_names.size() - 1);
    m_nameIndexes.emplace(QStringView(m_names.back()), index);
    return index;
}

bool KSLObjectStore::nameLess(std::uint32_t a, std::uint32_t b) const
{
    // Each name is stored once, so equal indexes mean equal names and different indexes differ in
    // text. The indexes themselves follow arrival and say nothing about order.
    return a != b && m_names[a] < m_names[b];
}

KSLObjectStore::Status KSLObjectStore::status(const Param& param)
{
    return Status{(param.sizeAndStatus & c_setBit) ? 1 : 2, (param.sizeAndStatus & c_externalBit) ? 2 : 1};
}

void KSLObjectStore::gatherParameter(QStringView name, Status status, QStringView value)
{
    // The place is the parameter's position in the object being gathered. When the next object
    // lists the same names in the same sequence, each is found here by one comparison, without
    // hashing.
    RecentName& recent = m_recentNames[m_pending.size() % c_recentNames];
    if (recent.text.isNull() || !sameText(recent.text, name)) {
        recent.index = nameIndex(name);
        recent.text = QStringView(m_names[recent.index]);
        recent.previous = c_noName;
    }
    const std::uint32_t index = recent.index;
    // One step that does not ascend, an equal name included, clears the flag until the parameters
    // are stored; storeParameters then sorts and drops repeated names. The comparison with the
    // previous name is remembered, so a repeated sequence compares no names for order.
    if (m_pendingInOrder && !m_pending.empty()) {
        const std::uint32_t previous = m_pending.back().name;
        if (recent.previous != previous) {
            recent.previous = previous;
            recent.afterPrevious = nameLess(previous, index);
        }
        m_pendingInOrder = recent.afterPrevious;
    }
    const std::uint32_t bits = (status.setState == 1 ? c_setBit : 0) | (status.kind == 2 ? c_externalBit : 0);
    // Only a view of the value is kept, so its characters must stay alive until storeParameters
    // has copied them.
    m_pending.push_back(PendingParam{index, bits, value});
}

QStringView KSLObjectStore::value(const Param& param)
{
    // The offset counts from the parameter's own address, so this needs the stored Param itself;
    // with a copy of it the result would point at unrelated memory.
    const auto* chars = reinterpret_cast<const QChar*>(reinterpret_cast<const char*>(&param) + param.valueOffset);
    return QStringView(chars, qsizetype(param.sizeAndStatus >> 2));
}

void KSLObjectStore::dropText(Node* node, std::uint32_t name)
{
    // Without this check, textsOf would make an entry just to erase nothing from it.
    if (node->hasTexts)
        textsOf(node).values.erase(name);
}

void KSLObjectStore::releaseParameters(Node* node)
{
    if (node->params.items)
        m_arena.release(node->params.items, node->params.bytes);
    node->params = ParamBlock();
}

// One piece for the parameters and their values: an object's parameters are
// stored, looked up and dropped together.
void KSLObjectStore::writeParameters(Node* node, std::vector<PendingParam>& params)
{
    std::size_t characters = 0;
    for (const PendingParam& param : params)
        characters += std::size_t(param.value.size());
    const std::size_t bytes = params.size() * sizeof(Param) + characters * sizeof(QChar);
    auto* items = static_cast<Param*>(m_arena.allocate(bytes));
    auto* chars = reinterpret_cast<QChar*>(items + params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const PendingParam& param = params[i];
        // With the values "ab" and "c", two parameters of 12 bytes put the characters at byte 24.
        // The first offset is 24; the second value starts at byte 28 and its parameter at 12, so
        // its offset is 16.
        const auto offset = std::uint32_t(reinterpret_cast<char*>(chars) - reinterpret_cast<char*>(items + i));
        items[i] = Param{param.name, offset, std::uint32_t(param.value.size()) << 2 | param.status};
        chars = std::copy(param.value.begin(), param.value.end(), chars);
    }
    // This comes before the release because it compares the new parameters with the old ones still
    // in node->params.
    followHolders(node, params);
    releaseParameters(node); // the values were copied before the old piece goes
    node->params = ParamBlock{items, std::uint32_t(params.size()), std::uint32_t(bytes)};
}

void KSLObjectStore::followHolders(const Node* node, const std::vector<PendingParam>& params)
{
    // The map has entries only for names that valuesOfHolders was asked about, so storing costs
    // nothing extra until then. params must be the object's complete new list: a tracked name
    // missing from it is taken as dropped.
    for (auto& [name, values] : m_holderValues) {
        const auto given = std::find_if(params.begin(), params.end(),
                                        [name = name](const PendingParam& param) { return param.name == name; });
        if (given != params.end()) {
            values.insert_or_assign(path(node).toString(), given->value.toString());
            continue;
        }
        const bool held = std::any_of(node->params.begin(), node->params.end(),
                                      [name = name](const Param& param) { return param.name == name; });
        if (held)
            values.erase(path(node).toString());
    }
}

void KSLObjectStore::forgetHolder(const Node* node)
{
    if (node->params.empty())
        return;
    for (auto& [name, values] : m_holderValues) {
        const bool held = std::any_of(node->params.begin(), node->params.end(),
                                      [name = name](const Param& param) { return param.name == name; });
        if (held)
            values.erase(path(node).toString());
    }
}

const std::map<QString, QString>& KSLObjectStore::valuesOfHolders(QStringView name) const
{
    static const std::map<QString, QString> s_none;
    const auto index = m_nameIndexes.find(name);
    // The empty answer is shared and not tied to the name, so it does not fill up later; once an
    // object has the parameter, the caller has to ask again.
    if (index == m_nameIndexes.end())
        return s_none; // no object ever held it: there is nothing to follow yet
    const auto kept = m_holderValues.try_emplace(index->second);
    std::map<QString, QString>& values = kept.first->second;
    // An entry just made is filled by one walk. Path order is also the order of the map's keys, so
    // each insertion goes to the end without a search.
    if (kept.second) {
        forEachObjectInPathOrder([&](const Node* object) {
            if (const Param* found = findParameter(object, name))
                values.emplace_hint(values.end(), path(object).toString(), value(*found).toString());
        });
    }
    return values;
}

void KSLObjectStore::storeParameters(Node* node)
{
    if (m_pending.empty())
        return;
    if (!m_pendingInOrder) {
        // The sort must be stable for the last value to win: B=1, A=2, B=3 becomes A=2, B=1, B=3,
        // and the pass below leaves A=2, B=3.
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [this](const PendingParam& a, const PendingParam& b) { return nameLess(a.name, b.name); });
        // Of equal names the last one stays.
        auto last = m_pending.begin();
        for (auto it = m_pending.begin() + 1; it != m_pending.end(); ++it) {
            if (it->name == last->name)
                *last = *it;
            else
                *++last = *it;
        }
        m_pending.erase(last + 1, m_pending.end());
    }
    if (node->params.empty()) {
        writeParameters(node, m_pending);
    } else {
        // Both in name order: one pass, a gathered value replacing a stored one.
        m_merged.clear();
        const Param* stored = node->params.begin();
        auto gathered = m_pending.cbegin();
        // With A and C stored and B and C gathered, the result is the stored A, then the gathered
        // B and C. The stored C is passed over and its text dropped. Values taken over are views
        // into the old block, which writeParameters releases only after copying them.
        while (stored != node->params.end() || gathered != m_pending.cend()) {
            if (gathered == m_pending.cend() || (stored != node->params.end() && nameLess(stored->name, gathered->name))) {
                m_merged.push_back(PendingParam{stored->name, stored->sizeAndStatus & 3, value(*stored)});
                ++stored;
                continue;
            }
            if (stored != node->params.end() && stored->name == gathered->name) {
                dropText(node, stored->name);
                ++stored;
            }
            m_merged.push_back(*gathered++);
        }
        writeParameters(node, m_merged);
    }
    m_pending.clear();
    m_pendingInOrder = true;
}

const KSLObjectStore::Param* KSLObjectStore::findParameter(const Node* node, QStringView name) const
{
    // The search compares texts because the block is sorted by name and not by name index.
    const Param* it = std::lower_bound(node->params.begin(), node->params.end(), name,
                                       [this](const Param& p, QStringView n) { return QStringView(m_names[p.name]).compare(n) < 0; });
    return it != node->params.end() && m_names[it->name] == name ? it : nullptr;
}

void KSLObjectStore::deleteParameter(Node* node, QStringView name)
{
    const Param* found = findParameter(node, name);
    if (!found)
        return;
    // The text and the holder entry go first, as the loop below overwrites the parameter that
    // found points to.
    dropText(node, found->name);
    const auto holders = m_holderValues.find(found->name);
    if (holders != m_holderValues.end())
        holders->second.erase(path(node).toString());
    // The later parameters move up; their values stay where they are, which
    // the offsets follow. The removed value's characters stay unused.
    Param* at = node->params.items + (found - node->params.items);
    // A parameter that moves up by 12 bytes has its value 12 bytes further away: one at byte 12
    // with offset 16 goes to byte 0 with offset 28, and both reach byte 28. The block's byte count
    // stays, since the release needs the size of the whole piece.
    for (Param* next = at + 1; next != node->params.items + node->params.size; ++next, ++at) {
        *at = *next;
        at->valueOffset += sizeof(Param);
    }
    if (--node->params.size == 0)
        releaseParameters(node);
    // After this the node, and ancestors left empty with it, may be gone, so a caller must not use
    // the pointer again without looking the object up.
    if (node->params.empty() && !hasChildren(node))
        deleteObject(node); // leaves the root alone
}

const QString& KSLObjectStore::valueText(const Node* node, const Param& param) const
{
    // A value that changes drops its text (dropText): one found here is current.
    const auto [it, made] = textsOf(node).values.try_emplace(param.name);
    // The text is made at the first request only. Entries of a map stay in place when others are
    // added, so the reference holds until this one is erased.
    if (made)
        it->second = value(param).toString();
    return it->second;
}
