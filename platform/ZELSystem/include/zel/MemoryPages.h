#pragma once

#include <cstddef>

namespace zel {

// Large memory that will be written at once (a received message, a decoded
// text, an arena's block) is filled in by the system in one call, in huge
// pages where it allows: faulting it in page by page on first use costs far
// more, most of all on a virtual machine. Small sizes are left alone.

// Fills in the whole pages inside [address, address + bytes), which must be
// memory of this process not yet written (or whose contents may go).
void fillInPages(void* address, std::size_t bytes);

// Anonymous memory of at least `bytes` bytes (a multiple of the page size;
// 2 MB aligned from 2 MB on), filled in; throws std::bad_alloc.
void* mapFilledPages(std::size_t bytes);
// The same, not filled in yet: for touchPages later, on another thread say.
void* mapPages(std::size_t bytes);
// Fills in the pages by writing to each one. Unlike fillInPages this holds no
// lock of the whole process, so other threads may map memory meanwhile.
void touchPages(void* address, std::size_t bytes);
void unmapPages(void* address, std::size_t bytes);

} // namespace zel
