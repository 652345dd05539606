#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h> // pieces not handed out are poisoned
#endif

// Memory for a large structure of many small pieces (the object cache): the
// pieces are cut from big blocks, and a freed piece waits in a list of its
// size class for the next piece of that class. The blocks are filled in by
// the system at once (zel::mapFilledPages), in huge pages from 2 MB on; once
// they are large, the next block is filled in on a helper thread while the
// present one is used, since a virtual machine charges much for each page
// first touched.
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
    void* allocate(std::size_t bytes)
    {
        if (bytes > c_largestPiece)
            return allocateLarge(bytes);
        const int pieceClass = sizeClass(bytes);
        if (pieceClass < int(m_free.size()) && m_free[std::size_t(pieceClass)])
            return reuse(pieceClass);
        const std::size_t pieceBytes = classBytes(pieceClass);
        if (std::size_t(m_end - m_cursor) < pieceBytes)
            return cut(pieceBytes);
        void* piece = m_cursor;
        m_cursor += pieceBytes;
        unpoison(piece, pieceBytes);
        return piece;
    }
    // The same, all zero bytes: a large piece is new from the system, and so already zero.
    void* allocateZeroed(std::size_t bytes);
    // Gives a piece back; `bytes` as asked of allocate.
    void release(void* piece, std::size_t bytes);
    // Gives every piece back at once. The blocks wait for new pieces until
    // trim gives those not used again back to the system, with the large
    // pieces given back and a block filled in ahead: unmapping waits for the
    // filling, so it waits for the end of an update.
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

    static constexpr std::size_t c_granule = 16;
    static constexpr std::size_t c_smallLimit = 256; // sizes up to here in steps of a granule, then powers of two
    static constexpr std::size_t c_largestPiece = 64 * 1024; // bigger pieces are mapped one by one

    static int sizeClass(std::size_t bytes)
    {
        if (bytes <= c_smallLimit)
            return int((bytes + c_granule - 1) / c_granule) - 1 + (bytes == 0 ? 1 : 0);
        const int bits = 64 - __builtin_clzll(static_cast<unsigned long long>(bytes - 1)); // 512 -> 9
        return 16 + bits - 9;
    }
    static std::size_t classBytes(int sizeClass)
    {
        return sizeClass < 16 ? std::size_t(sizeClass + 1) * c_granule : std::size_t(1) << (sizeClass - 16 + 9);
    }
    static void unpoison(void* piece, std::size_t bytes)
    {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(piece, bytes);
#else
        (void)piece;
        (void)bytes;
#endif
    }
    void* allocateLarge(std::size_t bytes);
    void* reuse(int sizeClass);
    void* cut(std::size_t bytes); // from a new block
    Mapping newBlock();
    void startBlockAhead(std::size_t bytes);
    void dropBlockAhead();

    std::vector<FreePiece*> m_free; // by size class
    std::vector<Mapping> m_blocks; // that pieces are cut from
    std::vector<Mapping> m_spareBlocks; // emptied by clear, in the order they were used
    std::vector<Mapping> m_largePieces; // mapped one by one
    std::vector<Mapping> m_releasedLargePieces; // given back, not yet unmapped
    char* m_cursor = nullptr; // the unused rest of the newest block
    char* m_end = nullptr;
    std::size_t m_nextBlockBytes = 0;
    Mapping m_ahead{nullptr, 0}; // the next block, while m_filler fills it in
    std::thread m_filler;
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
            reallocate(arena, capacity == 0 ? 2 : capacity * 2);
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
