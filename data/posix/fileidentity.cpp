/*
 * Describes the file behind a path by its device, inode, size and times, taken from one stat call;
 * when that call fails, the result is a default-built identity, not an error.
 */
#include "fileidentity.h"

#include <sys/stat.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // Widened before multiplying, so that a 32-bit time_t cannot overflow.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileIdentity IdentityOf(const std::filesystem::path& file) noexcept
{
    struct stat entry {};
    if (::stat(file.c_str(), &entry) != 0)
        return {};
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(entry.st_dev);
    identity.node = static_cast<std::uint64_t>(entry.st_ino);
    identity.size = static_cast<std::uint64_t>(entry.st_size);
    identity.modified = Nanoseconds(entry.st_mtim);
    identity.changed = Nanoseconds(entry.st_ctim);
    return identity;
}
