/*
 * Hands out memory pieces from mapped blocks and takes them back by size class. A request tries
 * the free list, then the rest of the newest block, then cut, which takes a spare block before
 * asking newBlock; pieces above c_largestPiece are mapped singly. clear turns the used blocks into
 * spares and trim unmaps those, so clear alone keeps the blocks mapped. The members carry no lock;
 * the helper thread touches just the pages of the block ahead.
 */
#include "engine/CacheArena.h"

#include <zel/MemoryPages.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ARENA_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define ZEL_ARENA_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define ZEL_ARENA_POISON(address, bytes) static_cast<void>(0)
#define ZEL_ARENA_UNPOISON(address, bytes) static_cast<void>(0)
#endif

namespace {

// 16 classes in steps of 16 bytes up to 256, then 8 powers of two from 512 to 65536: the last
// index is 23.
constexpr int c_classes = 24;
constexpr std::size_t c_firstBlockBytes = 64 * 1024; // a small cache stays small
constexpr std::size_t c_hugePage = 2 * 1024 * 1024; // mapped memory from here on is aligned to it
constexpr std::size_t c_largestBlockBytes = 2 * c_hugePage;
constexpr std::size_t c_fillAheadFrom = 1024 * 1024; // smaller blocks cost less than a thread
constexpr std::size_t c_page = 4096;

std::size_t roundUp(std::size_t bytes, std::size_t step)
{
    return (bytes + step - 1) / step * step;
}

std::size_t mappedBytes(std::size_t bytes)
{
    // 70000 bytes become 18 small pages, 73728 bytes; 3 MB becomes 4 MB.
    return roundUp(bytes, bytes >= c_hugePage ? c_hugePage : c_page);
}

} // namespace

CacheArena::~CacheArena()
{
    // trim sees only spare blocks, so clear has to make them spare first; trim also joins
    // m_filler, which must not be joinable when destroyed.
    clear();
    trim();
}

void* CacheArena::allocateZeroed(std::size_t bytes)
{
    if (bytes > c_largestPiece)
        return allocateLarge(bytes);
    return std::memset(allocate(bytes), 0, bytes);
}

void* CacheArena::allocateLarge(std::size_t bytes)
{
    const std::size_t mapped = mappedBytes(bytes);
    void* piece = zel::mapFilledPages(mapped);
    m_largePieces.push_back({piece, mapped});
    return piece;
}

void* CacheArena::reuse(int pieceClass)
{
    FreePiece* piece = m_free[std::size_t(pieceClass)];
    // release poisoned the whole piece, link included, so it is opened before next is read.
    ZEL_ARENA_UNPOISON(piece, classBytes(pieceClass));
    m_free[std::size_t(pieceClass)] = piece->next;
    return piece;
}

// The rest of the newest block, less than the largest piece, is left unused.
void* CacheArena::cut(std::size_t bytes)
{
    Mapping block{nullptr, 0};
    if (!m_spareBlocks.empty()) {
        block = m_spareBlocks.front();
        m_spareBlocks.erase(m_spareBlocks.begin());
    } else {
        block = newBlock();
    }
    // Keeps the largest block size used so far, so a small spare block does not make the doubling
    // start over.
    m_nextBlockBytes = std::max(m_nextBlockBytes, block.bytes);
    m_blocks.push_back(block);
    m_cursor = static_cast<char*>(block.address);
    m_end = m_cursor + block.bytes;
    // A spare block may still have parts opened before clear, so all of it is closed again first.
    ZEL_ARENA_POISON(m_cursor, block.bytes);
    void* piece = m_cursor;
    m_cursor += bytes;
    ZEL_ARENA_UNPOISON(piece, bytes);
    return piece;
}

// Block sizes double up to the largest; a large block's successor is filled in
// ahead, so that a growing cache mostly finds its next block ready.
CacheArena::Mapping CacheArena::newBlock()
{
    const std::size_t bytes =
        m_nextBlockBytes == 0 ? c_firstBlockBytes : std::min(m_nextBlockBytes * 2, c_largestBlockBytes);
    Mapping block{nullptr, 0};
    if (m_ahead.address && m_ahead.bytes == bytes) {
        // The thread may still be touching these pages, and startBlockAhead can assign a new
        // thread to m_filler only once this one is joined.
        if (m_filler.joinable())
            m_filler.join();
        block = m_ahead;
        m_ahead = {nullptr, 0};
    } else {
        dropBlockAhead();
        block = {zel::mapFilledPages(bytes), bytes};
    }
    if (bytes >= c_fillAheadFrom)
        startBlockAhead(std::min(bytes * 2, c_largestBlockBytes));
    return block;
}

void CacheArena::startBlockAhead(std::size_t bytes)
{
    void* address = zel::mapPages(bytes);
    // Set before the thread starts, so the block stays owned and usable if starting it fails.
    m_ahead = {address, bytes};
    try {
        m_filler = std::thread([address, bytes] { zel::touchPages(address, bytes); });
    } catch (const std::system_error&) { // no thread to spare: the pages come on first use
    }
}

void CacheArena::dropBlockAhead()
{
    if (m_filler.joinable())
        m_filler.join();
    if (m_ahead.address)
        zel::unmapPages(m_ahead.address, m_ahead.bytes);
    m_ahead = {nullptr, 0};
}

void CacheArena::release(void* piece, std::size_t bytes)
{
    if (bytes > c_largestPiece) {
        const auto mapping = std::find_if(m_largePieces.rbegin(), m_largePieces.rend(),
                                          [piece](const Mapping& m) { return m.address == piece; });
        ZEL_ARENA_POISON(piece, mapping->bytes);
        m_releasedLargePieces.push_back(*mapping); // unmapped by trim, not in the middle of a fill
        // base() of a reverse iterator points one element further on, so next comes first to erase
        // the piece found.
        m_largePieces.erase(std::next(mapping).base());
        return;
    }
    const int pieceClass = sizeClass(bytes);
    if (m_free.empty())
        m_free.assign(c_classes, nullptr);
    auto* freed = static_cast<FreePiece*>(piece);
    freed->next = m_free[std::size_t(pieceClass)];
    m_free[std::size_t(pieceClass)] = freed;
    ZEL_ARENA_POISON(piece, classBytes(pieceClass));
}

void CacheArena::clear()
{
    for (const Mapping& piece : m_largePieces)
        zel::unmapPages(piece.address, piece.bytes);
    m_largePieces.clear();
    // Blocks just used go before the spares not reached, so the next filling takes them in the
    // same order.
    m_blocks.insert(m_blocks.end(), m_spareBlocks.begin(), m_spareBlocks.end());
    m_spareBlocks = std::move(m_blocks);
    m_blocks.clear();
    // The links lie in blocks about to be cut anew, so the lists go too.
    m_free.clear();
    m_cursor = m_end = nullptr;
}

void CacheArena::trim()
{
    dropBlockAhead();
    for (const Mapping& piece : m_releasedLargePieces) {
        ZEL_ARENA_UNPOISON(piece.address, piece.bytes);
        zel::unmapPages(piece.address, piece.bytes);
    }
    m_releasedLargePieces.clear();
    for (const Mapping& block : m_spareBlocks) {
        ZEL_ARENA_UNPOISON(block.address, block.bytes);
        zel::unmapPages(block.address, block.bytes);
    }
    m_spareBlocks.clear();
}

