/*
 * Pairs each buffer with a deleter that holds its capacity, so memory goes back with the size it
 * was allocated for.
 */
#include "filebytes.h"

#include "filebytesmemory.h"

#include <cstring>

FileBytes::FileBytes(std::size_t capacity)
    : memory_(capacity ? filebytesmemory::Allocate(capacity) : nullptr, Release{capacity})
{
}

void FileBytes::resize(std::size_t size)
{
    if (size > capacity()) {
        FileBytes larger(size);
        if (size_)
            std::memcpy(larger.data(), data(), size_);
        // Frees the old buffer under its old capacity before taking the new one.
        memory_ = std::move(larger.memory_);
    }
    size_ = size;
}

void FileBytes::Release::operator()(char* memory) const noexcept
{
    filebytesmemory::Release(memory, capacity);
}
