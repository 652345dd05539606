#pragma once

#include "engine/CacheArena.h"

#include <zel/KSLQueryInterface.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// The object tree of the object cache with its indexes, kept compact for
// trees of hundreds of thousands of objects: paths, values and the arrays
// live in one arena, names and types are stored once, objects are found by
// path through a hash table. Lists are kept in arrival order and put into
// path order when first read, so that filling a tree costs the same for each
// object however large the tree grows. Texts handed out by reference are
// made on demand and kept until their object or parameter changes.
class KSLObjectStore
{
public:
    using Status = KSLQueryInterface::ParamStatus;
    struct Node;

    // Objects in arrival order, with gaps where objects left, and the
    // number at the front already in path order.
    struct NodeList
    {
        ArenaArray<Node*> items;
        std::uint32_t ordered = 0;
        std::uint32_t gaps = 0;
    };

    // One parameter; its value's characters follow the object's parameters in
    // the same piece of the arena.
    struct Param
    {
        std::uint32_t name; // index into the names
        std::uint32_t valueOffset; // in bytes, from this parameter
        std::uint32_t sizeAndStatus; // value size, then one bit each for set and external
    };

    // An object's parameters in name order, then their values.
    struct ParamBlock
    {
        Param* items = nullptr;
        std::uint32_t size = 0;
        std::uint32_t bytes = 0; // of the whole piece
        const Param* begin() const { return items; }
        const Param* end() const { return items + size; }
        bool empty() const { return size == 0; }
    };

    struct Node
    {
        Node* parent; // null for the root
        const QChar* path; // the name is its end, after the type and ":", unless a singleton
        std::uint32_t pathSize;
        std::uint32_t type; // index into the types
        std::uint32_t indexInParent;
        std::uint32_t indexInType;
        NodeList children;
        ParamBlock params;
        bool singleton;
        bool hasTexts; // texts made for it are kept in the store
    };

    // A run of objects in path order, without gaps.
    struct Nodes
    {
        using Iterator = Node* const*;
        Node* const* first;
        Node* const* last;
        Node* const* begin() const { return first; }
        Node* const* end() const { return last; }
        std::size_t size() const { return std::size_t(last - first); }
    };

    KSLObjectStore();
    ~KSLObjectStore();
    KSLObjectStore(const KSLObjectStore&) = delete;
    KSLObjectStore& operator=(const KSLObjectStore&) = delete;

    // Room for this many more objects in the path index, made at once.
    void reserve(std::size_t objects);
    // After an update: memory that a reset freed and the update did not use again goes back.
    void trim() { m_arena.trim(); }

    Node* root() const { return m_root; }
    bool isEmpty() const { return m_root->params.empty() && !hasChildren(m_root); } // the root alone
    Node* find(QStringView path) const;
    // The parent's child of that type and name (empty or the type: a
    // singleton), made when there is none.
    Node* child(Node* parent, QStringView type, QStringView name);

    // Parameters are gathered, then stored together in one object: later
    // ones of a name win. The values are copied when stored.
    void gatherParameter(QStringView name, Status status, QStringView value);
    void storeParameters(Node* node);

    // Removes the object and every ancestor it leaves empty; the root stays.
    void deleteObject(Node* node);
    // Removes the parameter and then, when that empties it, the object.
    void deleteParameter(Node* node, QStringView name);
    // Leaves the root alone, without parameters.
    void clear();

    // The paths of the objects that gained or lost children since the last
    // call, each at least once, with true; false when they are not known: the
    // first time, after a clear, after very many, or once a type or a name
    // has held a "/" (a path text then need not name one object).
    bool takeObjectsWithNewChildren(std::vector<QString>& out);

    static QStringView path(const Node* node) { return QStringView(node->path, node->pathSize); }
    static bool pathLess(const Node* a, const Node* b);
    static bool pathTextLess(QStringView a, QStringView b);
    QStringView name(const Node* node) const;
    const QString& typeText(const Node* node) const { return m_types[node->type]->name; }
    const QString& nameText(const Node* node) const;
    bool hasChildren(const Node* node) const { return node->children.items.size > node->children.gaps; }
    // Unordered: for looking at every child.
    Nodes anyOrderChildren(const Node* node) const;
    Nodes children(const Node* node) const;
    Nodes objectsOfType(QStringView type) const;
    // Every object, the root first, in path order: depth first, except that
    // an object's descendants wait for the siblings that extend its name with
    // a character before "/" (as "T:a 2" after "T:a"). Once a type or a name
    // has held a "/", the objects are put in order by their whole paths.
    template<typename Function>
    void forEachObjectInPathOrder(Function function) const;

    const Param* findParameter(const Node* node, QStringView name) const;
    // Path -> value of every object (the root included) that holds the
    // parameter. Made at the first request for a name, then kept up to date
    // as objects gain, change, lose or drop the parameter, so that asking
    // again costs a copy of the answer, not a walk of every object.
    const std::map<QString, QString>& valuesOfHolders(QStringView name) const;
    const QString& parameterName(const Param& param) const { return m_names[param.name]; }
    static QStringView value(const Param& param);
    static Status status(const Param& param);
    const QString& valueText(const Node* node, const Param& param) const;

private:
    struct TypeEntry
    {
        QString name;
        NodeList objects;
    };
    struct PendingParam
    {
        std::uint32_t name;
        std::uint32_t status; // the two status bits of Param
        QStringView value;
    };
    struct Texts
    {
        QString name;
        std::map<std::uint32_t, QString> values; // by name index
    };
    struct ViewHash
    {
        std::size_t operator()(QStringView text) const;
    };
    using IndexField = std::uint32_t Node::*;
    static constexpr std::uint32_t c_noName = ~std::uint32_t(0); // no name or type index

    void makeRoot();
    std::uint32_t typeIndex(QStringView type);
    std::uint32_t findOrAddType(QStringView type);
    std::uint32_t nameIndex(QStringView name);
    bool nameLess(std::uint32_t a, std::uint32_t b) const;
    void dropText(Node* node, std::uint32_t name);
    void writeParameters(Node* node, std::vector<PendingParam>& params);
    // The answers of valuesOfHolders follow a node's new parameters, or its leaving.
    void followHolders(const Node* node, const std::vector<PendingParam>& params);
    void forgetHolder(const Node* node);
    void releaseParameters(Node* node);
    void destroySubtree(Node* node);
    void noteNewChildren(const Node* parent);
    static bool comesAfterAll(const NodeList& list, QStringView path);
    void append(NodeList& list, Node* node, IndexField field);
    void remove(NodeList& list, std::uint32_t index, IndexField field);
    void compact(NodeList& list, IndexField field) const;
    Nodes inPathOrder(NodeList& list, IndexField field) const;
    Texts& textsOf(const Node* node) const;
    std::vector<const Node*> objectsSortedByPath() const;

    // Open addressing over the objects, by path.
    struct Slot
    {
        Node* node;
        std::uint32_t hash;
    };
    Node* findSlot(QStringView path, std::uint32_t hash) const;
    void insertSlot(Node* node, std::uint32_t hash);
    void eraseSlot(const Node* node);
    void growSlots(std::uint32_t count);

    CacheArena m_arena;
    Node* m_root = nullptr;
    Slot* m_slots = nullptr;
    std::uint32_t m_slotCount = 0; // a power of two, or 0
    std::uint32_t m_objectCount = 0;
    // Each entry on its own keeps its text where it is. Not a deque: clang
    // would export the operators on a deque's iterators over this private type.
    std::vector<std::unique_ptr<TypeEntry>> m_types;
    std::uint32_t m_recentTypes[4] = {c_noName, c_noName, c_noName, c_noName}; // most recent first
    std::unordered_map<QStringView, std::uint32_t, ViewHash> m_typeIndexes;
    std::deque<QString> m_names;
    std::unordered_map<QStringView, std::uint32_t, ViewHash> m_nameIndexes;
    std::vector<PendingParam> m_pending;
    bool m_pendingInOrder = true; // strictly ascending names
    std::vector<PendingParam> m_merged;
    // The name most recently gathered at each place of a run, and whether it
    // came after the one before: the objects of a type mostly list the same
    // parameters in the same order.
    struct RecentName
    {
        QStringView text;
        std::uint32_t index = 0;
        std::uint32_t previous = 0; // the name before it, or c_noName
        bool afterPrevious = false;
    };
    static constexpr std::size_t c_recentNames = 64;
    RecentName m_recentNames[c_recentNames];
    std::vector<QChar> m_pathBuffer;
    // A type or name has held a "/" since the last clear: the path of an
    // object under one parent may then be that of one under another.
    bool m_slashInNames = false;
    // Since the last takeObjectsWithNewChildren: whether they are known, and
    // the objects, the last noted in a row only once.
    bool m_newChildrenKnown = false;
    std::vector<QString> m_newChildren;
    const Node* m_lastNoted = nullptr;
    mutable std::unordered_map<const Node*, Texts> m_texts;
    mutable std::unordered_map<std::uint32_t, std::map<QString, QString>> m_holderValues; // by name index
};

template<typename Function>
void KSLObjectStore::forEachObjectInPathOrder(Function function) const
{
    if (m_slashInNames) {
        for (const Node* node : objectsSortedByPath())
            function(node);
        return;
    }
    // The siblings whose descendants are still to come: each one's name
    // extends the one's below it, so the top's descendants come first.
    struct Level
    {
        Nodes::Iterator next;
        Nodes::Iterator end;
        std::vector<const Node*> waiting;
    };
    const auto descendantsFirst = [](const Node* waiting, const Node* sibling) {
        const QStringView path = KSLObjectStore::path(waiting);
        const QStringView other = KSLObjectStore::path(sibling);
        return !(other.startsWith(path) && other.size() > path.size() && other[path.size()] < QLatin1Char('/'));
    };
    std::vector<Level> levels;
    const auto open = [&](const Node* node) {
        const Nodes below = children(node);
        levels.push_back(Level{below.begin(), below.end(), {}});
    };
    function(m_root);
    open(m_root);
    while (!levels.empty()) {
        Level& level = levels.back();
        const bool siblingNext = level.next != level.end
                                 && (level.waiting.empty() || !descendantsFirst(level.waiting.back(), *level.next));
        if (siblingNext) {
            const Node* sibling = *level.next++;
            function(sibling);
            if (hasChildren(sibling))
                level.waiting.push_back(sibling);
        } else if (!level.waiting.empty()) {
            const Node* waiting = level.waiting.back();
            level.waiting.pop_back();
            open(waiting); // level is not used after this
        } else {
            levels.pop_back();
        }
    }
}
