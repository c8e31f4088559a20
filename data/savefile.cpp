#include "savefile.h"

#include "holdwait.h"
#include "ioerror.h"
#include "savemarker.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Removes a file on every way out of the constructor but the one that keeps it.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const std::filesystem::path& path) : path_(path) {}
    ~RemoveUnlessKept()
    {
        if (!kept_)
            RemoveWaitingOutHolds(path_);
    }
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    const std::filesystem::path& path_;
    bool kept_ = false;
};

} // namespace

SaveFile::SaveFile(const std::filesystem::path& target) : SaveFile(target, nullptr) {}

SaveFile::SaveFile(const std::filesystem::path& target, const SaveFile& sameSave)
    : SaveFile(target, &sameSave)
{
}

SaveFile::SaveFile(const std::filesystem::path& target, const SaveFile* sameSave)
    : target_(target), destination_(SavedFileOf(target)), folder_(FolderOf(destination_))
{
    savesystem::CheckFolderForSaving(folder_);
    locksSeenElsewhere_ = savesystem::LocksSeenByOtherHosts(folder_);
    // One lock per folder from the first temporary file to the last rename, also over files
    // that do not exist yet: two saves never mix their files.
    const auto id = savesystem::IdOfEntry(folder_);
    if (sameSave && sameSave->folderLock_ && id && sameSave->folderId_ == id) {
        folderLock_ = sameSave->folderLock_;
        folderId_ = sameSave->folderId_;
    } else {
        savesystem::Handle lock = savesystem::TryLockFolder(folder_);
        if (!lock)
            throw IoError(IoError::SharingViolation);
        folderId_ = id;
        folderLock_ = std::make_shared<savesystem::Handle>(std::move(lock));
        // A save of two files that died half-way is finished before anything new is written;
        // left alone, its renames would later undo this save. One that cannot be finished now
        // refuses this save, which would otherwise mix its files with that one's.
        if (FinishInLockedFolder(folder_, {}) != FolderState::Clear)
            throw IoError(IoError::SharingViolation);
    }

    // Another program that looks at the file for a moment (a scanner, an indexer) is waited out.
    held_ = WaitingOutHolds([this] { return savesystem::HoldForReplacing(destination_); });
    TemporaryFile temporary = CreateTemporaryFor(destination_);
    RemoveUnlessKept removal(temporary.path);
    if (held_)
        savesystem::TakeOverOwnerAndMode(temporary.handle, held_);
    removal.keep();
    temporary_ = temporary.path;
    temporaryFile_ = std::move(temporary.handle);
    out_.file_ = &temporaryFile_;
}

SaveFile::~SaveFile()
{
    discard();
}

void SaveFile::unlock() noexcept
{
    held_.reset();
    folderLock_.reset();
}

void SaveFile::discard() noexcept
{
    temporaryFile_.reset();
    out_.file_ = nullptr;
    if (!temporary_.empty()) {
        // Left behind only while another program keeps it; the next reading or save removes it.
        RemoveWaitingOutHolds(temporary_);
        temporary_.clear();
    }
    unlock();
}

void SaveFile::finishTemporary()
{
    if (!temporaryFile_)
        throw std::logic_error("SaveFile used after its commit");
    out_.passOn();
    savesystem::Flush(temporaryFile_);
    out_.file_ = nullptr;
    temporaryFile_.close();
}

void SaveFile::commit()
{
    try {
        finishTemporary();
        ReplaceWaitingOutHolds(temporary_, destination_, held_);
    } catch (...) {
        discard();
        throw;
    }
    temporary_.clear();
    savesystem::FlushFolder(folder_);
    unlock();
}

void SaveFile::commitTogether(SaveFile& first, SaveFile& second, const PairSteps& steps)
{
    const auto step = [&steps](PairStep reached) {
        if (steps)
            steps(reached);
    };
    const RenameList renames{{first.temporary_, first.destination_},
                             {second.temporary_, second.destination_}};
    // Files in two folders, or under other names, are put in place one after the other without
    // a marker: no marker could name them by bare names beside both.
    const bool marked =
        first.folderLock_ && first.folderLock_ == second.folderLock_ && MarkerCanName(renames);
    // Where other computers do not see the folder's lock, the marker is what keeps two saves
    // apart and lets another computer finish this one: no marker, no renames. And no rename
    // after this save's time is up, as another computer may then be doing them.
    const bool lockFree = !first.locksSeenElsewhere_ || !second.locksSeenElsewhere_;
    const auto began = std::min(first.began_, second.began_);
    const auto inTime = [lockFree, began] {
        return !lockFree ||
               std::chrono::steady_clock::now() - began < CurrentHoldWait().abandonedAfter / 2;
    };
    std::optional<SaveMarker> marker;
    try {
        first.finishTemporary();
        second.finishTemporary();
        step(PairStep::BothWritten);
        if (marked)
            marker.emplace(first.folder_, renames);
        // Another computer's save holds the marker's name, or none could be placed.
        if (lockFree && (!marker || !marker->placed()))
            throw IoError(IoError::SharingViolation);
        step(PairStep::MarkerPlaced);
        if (!inTime())
            throw IoError(IoError::SharingViolation);
        ReplaceWaitingOutHolds(first.temporary_, first.destination_, first.held_);
    } catch (...) {
        if (marker)
            marker->remove();
        first.discard();
        second.discard();
        throw;
    }
    first.temporary_.clear();
    step(PairStep::FirstRenamed);
    // From here on the marker and the second temporary file stay until the second file is in
    // place, so that whoever next reads or saves here finishes the pair if this rename fails.
    const std::filesystem::path secondTemporary = std::move(second.temporary_);
    second.temporary_.clear();
    if (!inTime())
        throw IoError(IoError::SharingViolation);
    ReplaceWaitingOutHolds(secondTemporary, second.destination_, second.held_);
    step(PairStep::SecondRenamed);

    savesystem::FlushFolder(first.folder_);
    if (second.folder_ != first.folder_)
        savesystem::FlushFolder(second.folder_);
    if (marker)
        marker->remove();
    first.unlock();
    second.unlock();
}

FileContent SaveFile::replacedContent() const
{
    if (held_ && savesystem::NameHolds(destination_, held_))
        return DigestOf(savesystem::ReadAll(held_).view());
    if (!savesystem::IdOfEntry(destination_))
        return std::nullopt;
    const savesystem::Handle now = savesystem::OpenRegular(destination_);
    // Neither a file nor nothing: the rename would not replace it either.
    if (!now)
        throw IoError(IoError::AccessDenied);
    return DigestOf(savesystem::ReadAll(now).view());
}
