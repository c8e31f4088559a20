// The steps of savesystem.h with POSIX calls. Locks are flock() locks: they belong to the open
// file, go with it through a rename and end with the process that holds them, whatever its pid
// namespace; on a network share they reach the other hosts where the share passes locks on.

#include "savesystem.h"

#include "fdio.h"
#include "ioerror.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace savesystem {

namespace {

int fdOf(const Handle& handle)
{
    return static_cast<int>(handle.native());
}

// Errors that say the file system keeps no locks, rather than that someone holds one.
bool locksUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

FileId idOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Errors that say the file system cannot do a step at all, rather than that it failed.
bool unsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EINVAL;
}

// File systems whose locks stay on this computer: FUSE (GVFS's view of a share, among others)
// and the kernel's SMB client. Another computer's copy of the program does not see them.
bool isShareClient(const struct statfs& fs)
{
    constexpr long Fuse = 0x65735546;
    constexpr long Cifs = static_cast<long>(0xFF534D42);
    constexpr long Smb2 = static_cast<long>(0xFE534D42);
    constexpr long Smb = 0x517B;
    const long type = static_cast<long>(fs.f_type);
    return type == Fuse || type == Cifs || type == Smb2 || type == Smb;
}

bool keepsLocksToItself(const std::filesystem::path& folder)
{
    struct statfs fs;
    return ::statfs(folder.c_str(), &fs) == 0 && isShareClient(fs);
}

// A share's client keeps what it read of a file in this computer's cache, and takes it as still
// good while the file's size and time (in whole seconds there) are the same: another computer's
// save of the same size within the same second would be read as the file before it.
void readFromTheShare(int fd) noexcept
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) == 0 && isShareClient(fs))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Asks the file system for the file's size and times as they are now. A FUSE folder otherwise
// answers from what it learnt up to a second ago, and reads stop at the size it remembers: a
// file that another computer has replaced meanwhile would be read cut short.
void refreshAttributes(int fd) noexcept
{
    struct statx ignored;
    ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &ignored);
}

bool isDirectory(const std::filesystem::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void Handle::reset() noexcept
{
    if (native_ != Invalid)
        ::close(static_cast<int>(native_));
    native_ = Invalid;
}

void Handle::close()
{
    const int fd = static_cast<int>(std::exchange(native_, Invalid));
    if (fd >= 0 && ::close(fd) != 0)
        throw IoError::fromErrno(errno);
}

Handle OpenForReading(const std::filesystem::path& file)
{
    // Non-blocking, so that a pipe of that name cannot hang the program; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        // A file in a folder that does not exist is a wrong name, not a missing file.
        if (error == ENOENT && !isDirectory(file.parent_path().empty() ? "." : file.parent_path()))
            throw IoError(IoError::InvalidFilename);
        throw IoError::fromErrno(error);
    }
    Handle handle(fd);
    refreshAttributes(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw IoError::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw IoError(IoError::AccessDenied);
    readFromTheShare(fd);
    // Shared, so that a save in another copy of the program is refused while this one reads.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw IoError::fromErrno(errno);
    return handle;
}

Handle TryLockFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not listed can still be saved into, only not locked.
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw IoError::fromErrno(errno);
    Handle handle(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return {};
        if (!locksUnsupported(errno))
            throw IoError::fromErrno(errno);
    }
    return handle;
}

bool LocksSeenByOtherHosts(const std::filesystem::path& folder)
{
    return !keepsLocksToItself(folder);
}

std::int64_t WrittenAt(const Handle& file)
{
    refreshAttributes(fdOf(file));
    struct stat st;
    if (::fstat(fdOf(file), &st) != 0)
        throw IoError::fromErrno(errno);
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

Handle CreateNew(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return {};
        throw IoError::fromErrno(errno);
    }
    Handle handle(fd);
    // Nobody else can have the new file open yet; without locks it merely never counts as left.
    [[maybe_unused]] const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    return handle;
}

bool WriterGone(const Handle& file)
{
    return ::flock(fdOf(file), LOCK_EX | LOCK_NB) == 0;
}

Handle OpenRegular(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    Handle handle(fd);
    refreshAttributes(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return handle;
}

Handle HoldForReplacing(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw IoError::fromErrno(errno);
    }
    Handle handle(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw IoError::fromErrno(errno);
    if (S_ISDIR(st.st_mode))
        throw IoError(IoError::AccessDenied);
    // A file without any write bit is read-only for everybody, root included: the user made it
    // so on purpose.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        throw IoError(IoError::AccessDenied);
    // Exclusive: no other copy of the program reads it or saves it meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw IoError::fromErrno(errno);
    return handle;
}

void CheckFolderForSaving(const std::filesystem::path& folder)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw IoError(IoError::InvalidFilename);
        throw IoError::fromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode))
        throw IoError(IoError::InvalidFilename);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw IoError(IoError::AccessDenied);
}

void TakeOverOwnerAndMode(const Handle& newFile, const Handle& replaced)
{
    struct stat st;
    if (::fstat(fdOf(replaced), &st) != 0)
        throw IoError::fromErrno(errno);
    // Only root may give a file away; anyone else keeps the new file as their own.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fdOf(newFile), st.st_uid, st.st_gid);
    }
    // A share that keeps no permissions of its own refuses them: the save goes on without.
    if (::fchmod(fdOf(newFile), st.st_mode & 07777) != 0 && !unsupported(errno))
        throw IoError::fromErrno(errno);
}

void WriteAll(const Handle& file, std::string_view bytes)
{
    ::WriteAll(fdOf(file), bytes);
}

FileBytes ReadAll(const Handle& file)
{
    // The size the file has now spares the buffer its growing.
    struct stat st;
    const bool sized = ::fstat(fdOf(file), &st) == 0 && st.st_size > 0;
    return ::ReadAll(fdOf(file), sized ? static_cast<std::size_t>(st.st_size) : 0);
}

void Flush(const Handle& file)
{
    if (::fsync(fdOf(file)) != 0)
        throw IoError::fromErrno(errno);
}

void FlushFolder(const std::filesystem::path& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void Replace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Over a file, a rename says EEXIST only on a share whose server refuses to replace a
        // file that another computer holds open: the brief hold a reading is.
        if (errno == EEXIST)
            throw IoError(IoError::SharingViolation);
        throw IoError::fromErrno(errno);
    }
}

void ReplaceHeld(const std::filesystem::path& from, const std::filesystem::path& to, Handle& held)
{
    // The lock goes with the replaced file, which nobody can open by its name any more. A FUSE
    // folder would first move a file still open here aside under a hidden name, so that for a
    // moment the name held nothing: there it is let go just before.
    if (keepsLocksToItself(folderOf(to)))
        held.reset();
    Replace(from, to);
    held.reset();
}

bool PlaceIfFree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A second name for the file fails when the name is taken, whatever takes it.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        throw IoError::fromErrno(errno);
    // A file system without second names (a share): a rename that the server refuses when the
    // name is taken, by whomever.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (!unsupported(errno))
        throw IoError::fromErrno(errno);
    // Neither: the folder lock keeps other savers away meanwhile, where they see it.
    if (keepsLocksToItself(folderOf(to)))
        throw IoError::fromErrno(errno);
    if (IdOfEntry(to))
        return false;
    Replace(from, to);
    return true;
}

bool Remove(const std::filesystem::path& file) noexcept
{
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

std::optional<FileId> IdOfEntry(const std::filesystem::path& name)
{
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0)
        return std::nullopt;
    return idOf(st);
}

bool NameHolds(const std::filesystem::path& name, const Handle& file)
{
    struct stat opened;
    if (::fstat(fdOf(file), &opened) != 0)
        throw IoError::fromErrno(errno);
    return IdOfEntry(name) == idOf(opened);
}

EntryKind KindOf(const std::filesystem::path& name)
{
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0)
        return errno == ENOENT ? EntryKind::None : EntryKind::Other;
    return S_ISREG(st.st_mode) && st.st_nlink == 1 ? EntryKind::LoneRegularFile : EntryKind::Other;
}

} // namespace savesystem
