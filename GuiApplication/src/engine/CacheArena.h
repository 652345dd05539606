#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Memory for a large structure of many small pieces (the object cache): the
// pieces are cut from big blocks, and a freed piece waits in a list of its
// size class for the next piece of that class. The blocks are filled in by
// the system at once (zel::mapFilledPages), in huge pages from 2 MB on.
// Pieces must not hold the only pointer to memory of the ordinary heap: the
// leak checker does not look into these blocks.
class CacheArena
{
public:
    CacheArena() = default;
    ~CacheArena();
    CacheArena(const CacheArena&) = delete;
    CacheArena& operator=(const CacheArena&) = delete;

    // A piece of at least `bytes` bytes (above 0), aligned to 16 bytes.
    void* allocate(std::size_t bytes);
    // Gives a piece back; `bytes` as asked of allocate.
    void release(void* piece, std::size_t bytes);
    // Gives every piece back at once. The blocks wait for new pieces until
    // trim gives those not used again back to the system.
    void clear();
    void trim();

private:
    struct FreePiece
    {
        FreePiece* next;
    };
    struct Mapping
    {
        void* address;
        std::size_t bytes;
    };

    static int sizeClass(std::size_t bytes);
    static std::size_t classBytes(int sizeClass);
    void* cut(std::size_t bytes);

    std::vector<FreePiece*> m_free; // by size class
    std::vector<Mapping> m_blocks; // that pieces are cut from
    std::vector<Mapping> m_spareBlocks; // emptied by clear, in the order they were used
    std::vector<Mapping> m_largePieces; // mapped one by one
    char* m_cursor = nullptr; // the unused rest of the newest block
    char* m_end = nullptr;
    std::size_t m_nextBlockBytes = 0;
};

// A growable array of trivially copyable elements in an arena: a pointer and
// two 32-bit counts, so that the many small arrays of the cache stay small.
template<typename T>
struct ArenaArray
{
    T* items = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;

    T* begin() const { return items; }
    T* end() const { return items + size; }
    bool empty() const { return size == 0; }

    void push_back(CacheArena& arena, const T& item)
    {
        if (size == capacity)
            reallocate(arena, capacity == 0 ? 4 : capacity * 2);
        items[size++] = item;
    }
    // Exactly `count` places, the elements kept.
    void reallocate(CacheArena& arena, std::uint32_t count)
    {
        T* bigger = static_cast<T*>(arena.allocate(sizeof(T) * count));
        for (std::uint32_t i = 0; i < size; ++i)
            bigger[i] = items[i];
        if (items)
            arena.release(items, sizeof(T) * capacity);
        items = bigger;
        capacity = count;
    }
    void release(CacheArena& arena)
    {
        if (items)
            arena.release(items, sizeof(T) * capacity);
        *this = ArenaArray();
    }
};
