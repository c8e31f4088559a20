#pragma once

// Where FileBytes takes its buffers: from the system as one piece that it may give in huge pages
// when the buffer is large, from the heap otherwise (filebytes.h says why).

#include <cstddef>

namespace filebytesmemory {

// Memory for capacity bytes, not initialised; throws std::bad_alloc.
char* Allocate(std::size_t capacity);
// Gives back what Allocate gave for the same capacity.
void Release(char* memory, std::size_t capacity) noexcept;

} // namespace filebytesmemory
