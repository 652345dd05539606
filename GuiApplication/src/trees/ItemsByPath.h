#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace zel {

class KSLTreeItem;

// Items of a tree by their path texts, which the items hold themselves:
// a flat table probed from the text's hash. A look-up among hundreds of
// thousands of items reads one run of neighbouring slots instead of a chain
// of nodes spread over the memory.
class ItemsByPath
{
public:
    ItemsByPath();

    KSLTreeItem* find(const QString& path) const;
    // Under the item's path; an item already there under it is replaced.
    void insert(KSLTreeItem* item);
    // Whether the path was there.
    bool remove(const QString& path);
    void clear();
    // Room for count items in all before the table grows again.
    void reserve(std::size_t count);
    std::size_t size() const { return m_count; }
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.item)
                visit(slot.item);
        }
    }

private:
    struct Slot
    {
        unsigned int hash;
        KSLTreeItem* item; // null: an empty slot
    };
    unsigned int hashOf(const QString& path) const;
    std::size_t home(unsigned int hash) const { return hash & (m_slots.size() - 1); }
    // The slot that holds the path, or the empty one that ends its run.
    std::size_t locate(const QString& path, unsigned int hash) const;
    void grow(std::size_t size); // size: a power of two that holds every entry

    std::vector<Slot> m_slots; // a power of two of them, at most three quarters full
    std::size_t m_count = 0;
    unsigned int m_seed; // the process's hash seed when the table was made, which a later change leaves alone
};

} // namespace zel
