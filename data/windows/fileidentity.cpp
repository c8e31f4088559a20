#include "fileidentity.h"

#include <windows.h>

namespace {

std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

} // namespace

FileIdentity IdentityOf(const std::filesystem::path& file) noexcept
{
    // One query of the folder's entry: the file is not opened, which on a share would cost a
    // round trip more and could stand in the way of a save.
    WIN32_FILE_ATTRIBUTE_DATA entry{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &entry))
        return {};
    FileIdentity identity;
    identity.exists = true;
    identity.size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    identity.modified = Ticks(entry.ftLastWriteTime);
    identity.changed = Ticks(entry.ftCreationTime);
    return identity;
}
