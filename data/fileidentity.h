#pragma once

// What a look at a file's entry in its folder tells without opening it: enough to see that the
// file was replaced or written since the last look, at the cost of one system call. It only says
// when reading the file is worth it; whether the content changed is for its digest
// (contentdigest.h) to tell, as a file share's times and sizes can miss a change.

#include <cstdint>
#include <filesystem>

struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t node = 0; // the inode where the system has one, 0 otherwise
    std::uint64_t size = 0;
    std::int64_t modified = 0; // last write, in the system's own units
    std::int64_t changed = 0;  // the entry's last change (POSIX) or the file's creation (Windows)
    bool operator==(const FileIdentity&) const = default;
};

// A file that cannot be seen (missing, no right to list its folder) has an identity too: one that
// does not exist. Never throws.
FileIdentity IdentityOf(const std::filesystem::path& file) noexcept;
