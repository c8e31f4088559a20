// Windows gives large pages only to accounts holding a privilege the program does not ask for:
// every buffer comes from the heap.
#include "filebytesmemory.h"

namespace filebytesmemory {

char* Allocate(std::size_t capacity)
{
    return new char[capacity];
}

void Release(char* memory, std::size_t) noexcept
{
    delete[] memory;
}

} // namespace filebytesmemory
