#pragma once

// A file's bytes as it is read whole, in a buffer of its own. Every page of fresh memory is zeroed
// and mapped by the system when it is first touched; on the virtual machine measured, that cost
// 9 ms for a list of 255 questions of 255 answers (2.4 MB) against 0.4 ms when the system gave
// the buffer in huge pages. So a large buffer is asked of the system as one piece that it may give
// in huge pages, where it can (filebytesmemory.h); a small one comes from the heap. Neither is
// zeroed: the bytes are read into it.

#include <cstddef>
#include <memory>
#include <string_view>

class FileBytes {
public:
    FileBytes() = default;
    // Room for capacity bytes, none of them yet.
    explicit FileBytes(std::size_t capacity);

    char* data() noexcept { return memory_.get(); }
    const char* data() const noexcept { return memory_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return memory_.get_deleter().capacity; }
    std::string_view view() const noexcept { return {memory_.get(), size_}; }

    // Within the capacity the bytes stay where they are, those beyond the old size not
    // initialised; beyond it they move to a larger buffer.
    void resize(std::size_t size);

private:
    struct Release {
        std::size_t capacity;
        void operator()(char* memory) const noexcept;
    };
    std::unique_ptr<char, Release> memory_{nullptr, Release{0}};
    std::size_t size_ = 0;
};
