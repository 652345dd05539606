#include "trees/ItemsByPath.h"

#include <zel/KSLTreeItem.h>

#include <QHash>

namespace zel {

namespace {
const std::size_t c_firstSlots = 64;

// At most three quarters of the slots hold entries: a run of neighbouring
// slots stays short with the mixed hash, and the table of a tree of 200,000
// items takes half the memory that half-full slots would.
bool overfull(std::size_t entries, std::size_t size)
{
    return entries * 4 > size * 3;
}
} // namespace

ItemsByPath::ItemsByPath()
    : m_seed(static_cast<unsigned int>(qGlobalQHashSeed()))
{
}

// Qt's string hash with the table's seed, its bits mixed so that the low
// ones, which pick the slot, depend on all of them.
unsigned int ItemsByPath::hashOf(const QString& path) const
{
    unsigned int hash = qHash(path, m_seed);
    hash ^= hash >> 16;
    hash *= 0x85ebca6bU;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35U;
    hash ^= hash >> 16;
    return hash;
}

std::size_t ItemsByPath::locate(const QString& path, unsigned int hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(hash);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.item || (slot.hash == hash && slot.item->getPath() == path))
            return i;
    }
}

KSLTreeItem* ItemsByPath::find(const QString& path) const
{
    if (m_count == 0)
        return nullptr;
    return m_slots[locate(path, hashOf(path))].item;
}

void ItemsByPath::insert(KSLTreeItem* item)
{
    if (m_slots.empty() || overfull(m_count + 1, m_slots.size()))
        grow(m_slots.empty() ? c_firstSlots : m_slots.size() * 2);
    const unsigned int hash = hashOf(item->getPath());
    Slot& slot = m_slots[locate(item->getPath(), hash)];
    if (!slot.item)
        ++m_count;
    slot = Slot{hash, item};
}

// The entries after the removed one in its run move back into the hole
// wherever that keeps them reachable from their home slots: no marks of
// removed entries are left to lengthen later look-ups.
bool ItemsByPath::remove(const QString& path)
{
    if (m_count == 0)
        return false;
    std::size_t hole = locate(path, hashOf(path));
    if (!m_slots[hole].item)
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].item; next = (next + 1) & mask) {
        const std::size_t distance = (next - home(m_slots[next].hash)) & mask;
        if (distance >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{0, nullptr};
    --m_count;
    return true;
}

void ItemsByPath::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

void ItemsByPath::reserve(std::size_t count)
{
    std::size_t size = m_slots.empty() ? c_firstSlots : m_slots.size();
    while (overfull(count, size))
        size *= 2;
    if (size > m_slots.size())
        grow(size);
}

// The entries keep their hashes: moving them reads no item.
void ItemsByPath::grow(std::size_t size)
{
    std::vector<Slot> previous(size, Slot{0, nullptr});
    previous.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : previous) {
        if (!slot.item)
            continue;
        std::size_t i = home(slot.hash);
        while (m_slots[i].item)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

} // namespace zel
