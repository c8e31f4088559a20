#include "savefile.h"

#include "interruptedsave.h"
#include "ioerror.h"
#include "savemarker.h"
#include "uniquefd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

// Removes a file on every way out of the constructor but the one that keeps it.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const std::filesystem::path& path) : path_(path) {}
    ~RemoveUnlessKept()
    {
        if (!kept_)
            ::unlink(path_.c_str());
    }
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    const std::filesystem::path& path_;
    bool kept_ = false;
};

std::filesystem::path followLink(const std::filesystem::path& target)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error))
        return target;
    const auto resolved = std::filesystem::canonical(target, error);
    return error ? target : resolved;
}

void renameOrThrow(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw IoError::fromErrno(errno);
}

} // namespace

SaveFile::SaveFile(const std::filesystem::path& target)
    : target_(target), destination_(followLink(target))
{
    const std::filesystem::path folder = FolderOf(destination_);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw IoError(3);
        throw IoError::fromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode))
        throw IoError(3);
    // A save of two files that died half-way is finished before anything new is written;
    // left alone, its renames would later undo this save.
    FinishInterruptedSave(folder);

    UniqueFd lock(::open(destination_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    bool existed = false;
    if (lock) {
        if (::fstat(lock.get(), &st) != 0)
            throw IoError::fromErrno(errno);
        if (S_ISDIR(st.st_mode))
            throw IoError(5);
        // A file without any write bit is read-only for everybody, root included: the
        // user made it so on purpose.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::faccessat(AT_FDCWD, destination_.c_str(), W_OK, AT_EACCESS) != 0)
            throw IoError(5);
        // Exclusive: no other copy of the program reads it or saves it meanwhile.
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            throw IoError::fromErrno(errno);
        existed = true;
    } else if (errno != ENOENT) {
        throw IoError::fromErrno(errno);
    }
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw IoError(5);

    const std::filesystem::path temporary = TemporaryPathFor(destination_);
    UniqueFd file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file)
        throw IoError::fromErrno(errno);
    RemoveUnlessKept removal(temporary);
    if (existed) {
        // The new file takes over the old one's owner (only root may give it back) and
        // permissions.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(file.get(), st.st_uid, st.st_gid);
        }
        if (::fchmod(file.get(), st.st_mode & 07777) != 0)
            throw IoError::fromErrno(errno);
    }
    removal.keep();
    temporary_ = temporary;
    temporaryFd_ = file.release();
    out_.file_ = temporaryFd_;
    lockFd_ = lock.release();
}

SaveFile::~SaveFile()
{
    discard();
}

void SaveFile::unlock() noexcept
{
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void SaveFile::discard() noexcept
{
    if (temporaryFd_ >= 0) {
        ::close(temporaryFd_);
        temporaryFd_ = -1;
        out_.file_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    unlock();
}

void SaveFile::finishTemporary()
{
    if (temporaryFd_ < 0)
        throw std::logic_error("SaveFile used after its commit");
    out_.passOn();
    if (::fsync(temporaryFd_) != 0)
        throw IoError::fromErrno(errno);
    const int fd = temporaryFd_;
    temporaryFd_ = -1;
    out_.file_ = -1;
    if (::close(fd) != 0)
        throw IoError::fromErrno(errno);
}

void SaveFile::commit()
{
    try {
        finishTemporary();
        renameOrThrow(temporary_, destination_);
    } catch (...) {
        discard();
        throw;
    }
    temporary_.clear();
    SyncFolder(FolderOf(destination_));
    unlock();
}

void SaveFile::commitTogether(SaveFile& first, SaveFile& second)
{
    const std::filesystem::path folder = FolderOf(first.destination_);
    std::unique_ptr<SaveMarker> marker;
    try {
        first.finishTemporary();
        second.finishTemporary();
        if (PairSaveStepHook)
            PairSaveStepHook(0);
        marker = std::make_unique<SaveMarker>(folder,
                                              RenameList{{first.temporary_, first.destination_},
                                                         {second.temporary_, second.destination_}});
        if (PairSaveStepHook)
            PairSaveStepHook(1);
        renameOrThrow(first.temporary_, first.destination_);
    } catch (...) {
        if (marker)
            marker->remove();
        first.discard();
        second.discard();
        throw;
    }
    first.temporary_.clear();
    if (PairSaveStepHook)
        PairSaveStepHook(2);
    // From here on the marker and the second temporary file stay until the second file is in
    // place, so that whoever next reads or saves here finishes the pair if this rename fails.
    const std::filesystem::path secondTemporary = std::move(second.temporary_);
    second.temporary_.clear();
    renameOrThrow(secondTemporary, second.destination_);
    if (PairSaveStepHook)
        PairSaveStepHook(3);

    SyncFolder(folder);
    if (const auto secondFolder = FolderOf(second.destination_); secondFolder != folder)
        SyncFolder(secondFolder);
    marker->remove();
    first.unlock();
    second.unlock();
}
