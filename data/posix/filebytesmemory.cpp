// Large buffers are mapped from the system on a boundary of a huge page, and the system is asked
// to give them in huge pages (Linux does when transparent huge pages are on "always" or
// "madvise", as Debian has them); elsewhere they are ordinary pages, as from the heap.
#include "filebytesmemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace filebytesmemory {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
// From half a huge page on, one huge page costs less than the small pages it replaces; below, a
// buffer takes the heap's memory.
constexpr std::size_t MappedFrom = HugePage / 2;

std::size_t mappedLength(std::size_t capacity)
{
    return (capacity + HugePage - 1) / HugePage * HugePage;
}

} // namespace

char* Allocate(std::size_t capacity)
{
    if (capacity < MappedFrom)
        return new char[capacity];
    const std::size_t length = mappedLength(capacity);
    // A huge page more than needed, so that the buffer can start on a huge page's boundary; the
    // ends around it go back at once.
    void* const mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + HugePage - 1) / HugePage * HugePage;
    if (start > first)
        munmap(mapped, start - first);
    if (const std::size_t after = first + HugePage - start)
        munmap(reinterpret_cast<void*>(start + length), after);
    auto* const buffer = reinterpret_cast<char*>(start);
#ifdef MADV_HUGEPAGE
    madvise(buffer, length, MADV_HUGEPAGE); // a wish: without huge pages the buffer still serves
#endif
    return buffer;
}

void Release(char* memory, std::size_t capacity) noexcept
{
    if (!memory)
        return;
    if (capacity < MappedFrom)
        delete[] memory;
    else
        munmap(memory, mappedLength(capacity));
}

} // namespace filebytesmemory
