#pragma once

// What tells one content of a file from another, whatever its name, times or size: two readings
// of the same bytes give the same digest, and two saves of different bytes give different ones,
// also within one second or at one size (which is all a file share's times and sizes can tell).
// It guards against accidents (another station's save), not against anyone forging a file.

#include <cstdint>
#include <optional>
#include <string_view>

struct ContentDigest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const ContentDigest&) const = default;
};

ContentDigest DigestOf(std::string_view bytes);

// A file's content as a reading finds it: its digest, or none when there is no such file.
using FileContent = std::optional<ContentDigest>;
