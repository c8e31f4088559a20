#pragma once

// The operating system's part in the program's files: opening them under the sharing rules and
// replacing them safely, the few steps that the rules of textreader.cpp, savefile.cpp and
// savemarker.cpp take from it, and nothing else. Those rules (which names are acceptable, what
// the marker holds, the order of the steps) are the same everywhere; posix/savesystem.cpp and
// windows/savesystem.cpp implement the steps with each system's own calls. Every failure throws
// IoError (ioerror.h) unless said otherwise.

#include "filebytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace savesystem {

// An open file or folder, closed when it goes. native() is the system's own handle (a file
// descriptor or a Windows HANDLE).
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t native) : native_(native) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : native_(std::exchange(other.native_, Invalid)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            reset();
            native_ = std::exchange(other.native_, Invalid);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    explicit operator bool() const { return native_ != Invalid; }
    std::intptr_t native() const { return native_; }
    void reset() noexcept;
    // Closes the handle, reporting what the close reports (a write that failed late).
    void close();

private:
    static constexpr std::intptr_t Invalid = -1;
    std::intptr_t native_ = Invalid;
};

// What makes a file itself, whatever its name: one identity, one file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};

// A text file of the program opened for reading and shared with other readers only, so that a
// copy of the program saving it meanwhile is refused: 2 when there is no such file, 3 when its
// folder does not exist, 5 for a folder, a pipe or a device, 32 while a save holds it.
Handle OpenForReading(const std::filesystem::path& file);

// The lock of a folder, held by a save from its first temporary file to its last rename and by
// whoever finishes an interrupted save there. Empty when another process holds it. Where the
// system cannot lock a folder at all, the folder is handed back unlocked, as saving went before.
Handle TryLockFolder(const std::filesystem::path& folder);

// Whether the locks taken here (TryLockFolder, the holds of files, a writer's hold on what it
// created) are seen by copies of the program on other computers using this folder. Not on a
// share reached through a client that keeps locks to itself (GVFS's FUSE folder, the kernel's
// SMB client): there only what the server itself does (creating a name exclusively, replacing a
// file by a rename, refusing to replace a file another computer holds open) holds between
// computers, and what a lock would tell is told otherwise (savemarker.h).
bool LocksSeenByOtherHosts(const std::filesystem::path& folder);

// When a file was last written, on the clock of the computer that keeps it (the file server's
// for a share), in whole seconds since 1970.
std::int64_t WrittenAt(const Handle& file);

// Creates a new file, never one that exists (empty then), open for writing, and holds it as the
// sign that its writer lives until the handle goes.
Handle CreateNew(const std::filesystem::path& file);

// Whether the writer that created a file with CreateNew is gone; false also when that cannot be
// told. The handle comes from OpenRegular.
bool WriterGone(const Handle& file);

// An existing regular file opened for reading, without following a symbolic link or waiting on
// a pipe; empty when the name holds nothing or something else.
Handle OpenRegular(const std::filesystem::path& file);

// The file a save is about to replace, held so that other copies of the program can neither
// read nor save it meanwhile. Empty when there is no file of that name. 5 for a directory or a
// file nobody may write, 32 when another copy holds it.
Handle HoldForReplacing(const std::filesystem::path& file);

// A folder a save may write into: 3 when it does not exist or is no folder, 5 when it may not
// be written.
void CheckFolderForSaving(const std::filesystem::path& folder);

// The new file takes over the owner (as far as the system lets it) and the permissions of the
// file it replaces, where the file system keeps them (a share may not: then the server gives
// the new file what it gives every new file).
void TakeOverOwnerAndMode(const Handle& newFile, const Handle& replaced);

void WriteAll(const Handle& file, std::string_view bytes);
FileBytes ReadAll(const Handle& file);
// A file's content on disk.
void Flush(const Handle& file);
// A folder's entries (a rename) on disk; best effort.
void FlushFolder(const std::filesystem::path& folder) noexcept;

// Puts from in the place of to, in one step.
void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Replace for a file held with HoldForReplacing (or for a free name, held empty); held is let go
// as late as the system allows: after the rename where an open file can be replaced in one step,
// just before it where it cannot (a client that would first move the open file aside).
void ReplaceHeld(const std::filesystem::path& from, const std::filesystem::path& to, Handle& held);
// Like Replace, but only into a free name: false, and nothing done, when to exists, also when
// another computer made it. Where the file system can do neither a second name nor a rename
// that refuses a taken name, the folder lock keeps other savers away; where that lock is not
// seen by other computers either, the step is refused (IoError) rather than done unsafely.
bool PlaceIfFree(const std::filesystem::path& from, const std::filesystem::path& to);
// Whether the name holds nothing afterwards (false while another program keeps the file from
// being deleted).
bool Remove(const std::filesystem::path& file) noexcept;

// The identity of what a name holds, a symbolic link itself included; none for a free name.
std::optional<FileId> IdOfEntry(const std::filesystem::path& name);
// Whether a name still holds, a symbolic link not followed, the very file that file has open.
bool NameHolds(const std::filesystem::path& name, const Handle& file);

// What a name holds, a symbolic link not followed: nothing; a regular file that has no other
// name; or anything else (a link, a folder, a file with a second name, what cannot be told).
enum class EntryKind { None, LoneRegularFile, Other };
EntryKind KindOf(const std::filesystem::path& name);

} // namespace savesystem
