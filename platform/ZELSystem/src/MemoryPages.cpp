/*
 * Maps private memory and, on Linux, asks the kernel to fill its pages ahead of use, in huge pages
 * where the range holds them. The results of that advice are ignored, so a refusal costs speed,
 * not the memory. What mapPages or mapFilledPages returns goes back through unmapPages with the
 * same byte count; other systems use malloc and free.
 */
#include <zel/MemoryPages.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zel {

namespace {

constexpr std::size_t c_page = 4096;
constexpr std::size_t c_hugePage = 2 * 1024 * 1024;
constexpr std::size_t c_worthFilling = 1024 * 1024;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

std::uintptr_t roundDown(std::uintptr_t value, std::uintptr_t step)
{
    return value / step * step;
}

} // namespace

void fillInPages(void* address, std::size_t bytes)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14
#endif
    if (bytes < c_worthFilling)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    // Rounded inward, so the advice covers only whole huge pages inside the range: one from 1 MiB
    // to 7 MiB gives 2 to 6 MiB. It comes before the filling, which can then use huge pages.
    const std::uintptr_t hugeBegin = roundUp(begin, c_hugePage);
    const std::uintptr_t hugeEnd = roundDown(begin + bytes, c_hugePage);
    if (hugeEnd > hugeBegin)
        madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    const std::uintptr_t pagesBegin = roundUp(begin, c_page);
    const std::uintptr_t pagesEnd = roundDown(begin + bytes, c_page);
    if (pagesEnd > pagesBegin) // older kernels refuse it: the pages then come on first use
        madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_POPULATE_WRITE);
#else
    (void)address;
    (void)bytes;
#endif
}

void* mapFilledPages(std::size_t bytes)
{
    void* memory = mapPages(bytes);
    fillInPages(memory, bytes);
    return memory;
}

void* mapPages(std::size_t bytes)
{
#if defined(__linux__)
    const bool huge = bytes >= c_hugePage;
    // The extra 2 MiB leaves room to move the start up to a boundary. For 3 MiB, 5 are mapped; if
    // they begin 1 MiB past a boundary, 1 MiB goes back at each end.
    const std::size_t span = huge ? bytes + c_hugePage : bytes;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<char*>(raw);
    if (huge) { // a huge page needs an aligned address: the ends of the span go back
        auto* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(start), c_hugePage));
        if (aligned > start)
            munmap(start, std::size_t(aligned - start));
        if (start + span > aligned + bytes)
            munmap(aligned + bytes, std::size_t(start + span - (aligned + bytes)));
        start = aligned;
        madvise(start, bytes, MADV_HUGEPAGE);
    }
    return start;
#else
    void* memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    return memory;
#endif
}

// Writes a 0 into every 4096th byte, so data already there is lost; volatile keeps the compiler
// from dropping the writes.
void touchPages(void* address, std::size_t bytes)
{
    auto* bytesAt = static_cast<volatile char*>(address);
    for (std::size_t offset = 0; offset < bytes; offset += c_page)
        bytesAt[offset] = 0;
}

void unmapPages(void* address, std::size_t bytes)
{
#if defined(__linux__)
    munmap(address, bytes);
#else
    (void)bytes;
    std::free(address);
#endif
}

} // namespace zel
