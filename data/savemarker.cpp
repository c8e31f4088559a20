#include "savemarker.h"

#include "holdwait.h"
#include "interruptedsave.h"
#include "ioerror.h"
#include "textreader.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view MarkerName = ".symptra-save";
constexpr std::string_view MarkerHeader = "symptra save 1\n";
// The two data files, the only files a marker may name besides their temporary files.
constexpr std::string_view DataFiles[] = {"List.txt", "textsFile.txt"};
// A temporary file of target is "." target ".symptra-" tag ".tmp"; earlier versions put their
// process id in the tag, this one a random string.
constexpr std::string_view TemporaryTag = ".symptra-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t LongestTag = 32;
constexpr std::size_t RandomTagLength = 12;

// A bare file name as the marker stores it: UTF-8, whatever the system's own names are.
std::string nameOf(const std::filesystem::path& file)
{
    const std::u8string name = file.filename().u8string();
    return {name.begin(), name.end()};
}

std::filesystem::path pathOfName(std::string_view name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool isTagCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string temporaryName(const std::string& target, std::string_view tag)
{
    std::string name = target;
    if (!name.starts_with('.'))
        name.insert(0, 1, '.');
    return name.append(TemporaryTag).append(tag).append(TemporarySuffix);
}

std::string randomTag()
{
    static constexpr std::string_view Characters =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, Characters.size() - 1);
    std::string tag;
    for (std::size_t i = 0; i < RandomTagLength; ++i)
        tag += Characters[pick(source)];
    return tag;
}

// The tag of a name made by temporaryName for some file, or nothing for any other name.
std::optional<std::string_view> temporaryTag(std::string_view name)
{
    if (!name.starts_with('.') || !name.ends_with(TemporarySuffix))
        return std::nullopt;
    name.remove_suffix(TemporarySuffix.size());
    const std::size_t tag = name.rfind(TemporaryTag);
    if (tag == std::string_view::npos || tag < 2)
        return std::nullopt;
    const std::string_view characters = name.substr(tag + TemporaryTag.size());
    if (characters.empty() || characters.size() > LongestTag ||
        !std::all_of(characters.begin(), characters.end(), isTagCharacter))
        return std::nullopt;
    return characters;
}

bool isTemporaryOf(std::string_view name, const std::string& target)
{
    const auto tag = temporaryTag(name);
    return tag && name == temporaryName(target, *tag);
}

bool isDataFile(std::string_view name)
{
    return std::find(std::begin(DataFiles), std::end(DataFiles), name) != std::end(DataFiles);
}

// Pairs of NUL-terminated bare names after the header: a temporary file and the data file it
// replaces, each data file once. Anything else is no marker of ours.
std::optional<RenameList> parseMarker(const std::filesystem::path& folder, std::string_view bytes)
{
    if (bytes.compare(0, MarkerHeader.size(), MarkerHeader) != 0)
        return std::nullopt;
    std::vector<std::string> names;
    std::size_t pos = MarkerHeader.size();
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\0', pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        names.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    if (names.size() != 2 * std::size(DataFiles))
        return std::nullopt;
    RenameList renames;
    for (std::size_t i = 0; i < names.size(); i += 2) {
        const std::string& temporary = names[i];
        const std::string& target = names[i + 1];
        if (!isDataFile(target) || !isTemporaryOf(temporary, target))
            return std::nullopt;
        for (const auto& [from, to] : renames) {
            if (to.filename() == target)
                return std::nullopt;
        }
        renames.emplace_back(folder / pathOfName(temporary), folder / pathOfName(target));
    }
    return renames;
}

// A temporary file as a saver leaves it: a regular file of one name only, or none at all.
bool isTemporaryOrGone(const std::filesystem::path& file)
{
    return savesystem::KindOf(file) != savesystem::EntryKind::Other;
}

// A marker of ours as it lies in a folder, and the renames it names.
struct Marker {
    savesystem::Handle file;
    RenameList renames;
    // Whether a file it names is still to be renamed.
    bool unfinished() const
    {
        return std::any_of(renames.begin(), renames.end(),
                           [](const auto& rename) { return savesystem::IdOfEntry(rename.first); });
    }
};

std::filesystem::path markerIn(const std::filesystem::path& folder)
{
    return folder / pathOfName(MarkerName);
}

// Whether the folder's listing names a file (a marker). Asked of the server itself: a FUSE
// folder may answer a name it looked up a moment ago from what it found then.
bool listed(const std::filesystem::path& folder, std::string_view name)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        if (nameOf(entries->path()) == name)
            return true;
    }
    return false;
}

bool markerListed(const std::filesystem::path& folder)
{
    return listed(folder, MarkerName);
}

// What tells, where other computers do not see the locks of a save (savesystem.h), that a
// marker's or a temporary file's writer is gone: its age on the file server's clock, against a
// file made now in the same folder. The server's clock is read once, when first needed; where
// no file can be made there, the age is unknown and nothing counts as left.
class ServerClock {
public:
    explicit ServerClock(const std::filesystem::path& folder)
        : folder_(folder), locksSeen_(savesystem::LocksSeenByOtherHosts(folder))
    {
    }
    bool locksSeen() const { return locksSeen_; }
    // Whether a file whose writer no longer holds it here is also old enough to be left.
    bool leftLongAgo(const savesystem::Handle& file)
    {
        if (locksSeen_)
            return true;
        const std::optional<std::int64_t> now = this->now();
        return now &&
               *now - savesystem::WrittenAt(file) >= CurrentHoldWait().abandonedAfter.count();
    }

private:
    std::optional<std::int64_t> now()
    {
        if (!read_) {
            read_ = true;
            try {
                TemporaryFile fresh = CreateTemporaryFor(markerIn(folder_));
                now_ = savesystem::WrittenAt(fresh.handle);
                fresh.handle.reset();
                RemoveWaitingOutHolds(fresh.path);
            } catch (const std::exception&) {
            }
        }
        return now_;
    }

    std::filesystem::path folder_;
    bool locksSeen_;
    bool read_ = false;
    std::optional<std::int64_t> now_;
};

// The marker in folder if it is one of ours: none for no marker, or anything else under its name.
std::optional<Marker> markerOf(const std::filesystem::path& folder)
{
    savesystem::Handle file = savesystem::OpenRegular(markerIn(folder));
    if (!file)
        return std::nullopt;
    auto renames = parseMarker(folder, savesystem::ReadAll(file).view());
    if (!renames)
        return std::nullopt;
    // A temporary file that is gone was renamed before the saver died; a link, a folder or a
    // second name of another file was never written by a saver.
    for (const auto& [from, to] : *renames) {
        if (!isTemporaryOrGone(from))
            return std::nullopt;
    }
    return Marker{std::move(file), std::move(*renames)};
}

// Where other computers do not see the locks: what lies under the marker's name but cannot be
// read as a marker of ours. A saver creates its marker under that name and writes it there, so
// this is a marker still being written (or one this computer still sees as missing): saves and
// readings wait for it. One that is old on the server's clock was left by a saver that died
// while writing it, before any rename, and is removed.
FolderState foreignMarker(const std::filesystem::path& folder, ServerClock& clock)
{
    const std::filesystem::path name = markerIn(folder);
    if (!markerListed(folder))
        return FolderState::Clear;
    savesystem::Handle file = savesystem::OpenRegular(name);
    if (!file)
        return FolderState::Unfinished;
    if (!savesystem::WriterGone(file) || !clock.leftLongAgo(file))
        return FolderState::Unfinished;
    file.reset();
    return RemoveWaitingOutHolds(name) ? FolderState::Clear : FolderState::Unfinished;
}

// Does the renames of the marker in folder if its saver is gone and it is one of ours, then
// removes it. Whatever another program keeps in the way past the wait stays for later; the
// temporary files of a save still to finish go into needed.
FolderState finishMarkedRenames(const std::filesystem::path& folder, const PairSteps& steps,
                                ServerClock& clock, std::vector<std::filesystem::path>& needed)
{
    std::optional<Marker> marker = markerOf(folder);
    if (!marker)
        return clock.locksSeen() ? FolderState::Clear : foreignMarker(folder, clock);
    const bool unfinished = marker->unfinished();
    const auto stays = [&] {
        if (!unfinished)
            return FolderState::MarkerLeft;
        for (const auto& [from, to] : marker->renames)
            needed.push_back(from);
        return FolderState::Unfinished;
    };
    // With the folder's lock held its saver cannot be at work; one that seems so is another
    // program looking at the marker. A saver on another computer, which that lock does not
    // reach, is taken for gone only once its marker is old.
    if (!WaitingUntil([&marker] { return savesystem::WriterGone(marker->file); }) ||
        !clock.leftLongAgo(marker->file))
        return stays();
    if (unfinished) {
        // Held as a save holds the files it replaces, so that no copy of the program reads them
        // half-finished.
        try {
            std::vector<savesystem::Handle> held;
            for (const auto& rename : marker->renames) {
                const std::filesystem::path& to = rename.second;
                held.push_back(WaitingOutHolds([&to] { return savesystem::HoldForReplacing(to); }));
            }
            for (std::size_t i = 0; i < marker->renames.size(); ++i) {
                const auto& [from, to] = marker->renames[i];
                if (savesystem::IdOfEntry(from))
                    ReplaceWaitingOutHolds(from, to, held[i]);
                if (steps)
                    steps(i == 0 ? PairStep::FirstRenamed : PairStep::SecondRenamed);
            }
        } catch (const IoError& error) {
            savesystem::FlushFolder(folder);
            // Any other refusal (a file that may not be written) is reported as it is.
            if (error.code() != IoError::SharingViolation)
                throw;
            return stays();
        }
        savesystem::FlushFolder(folder);
    }
    const std::filesystem::path name = markerIn(folder);
    const bool ours = savesystem::NameHolds(name, marker->file);
    // Closed first: a FUSE folder would keep a file removed while open under a hidden name.
    marker->file.reset();
    if (ours && !RemoveWaitingOutHolds(name))
        return FolderState::MarkerLeft;
    savesystem::FlushFolder(folder);
    return FolderState::Clear;
}

// Temporary files whose writer is gone: saves that died before their renames, or after writing
// a marker that was then finished. A file that has another name besides is nobody's temporary,
// and one that a save still to finish needs stays.
void removeLeftTemporaries(const std::filesystem::path& folder, ServerClock& clock,
                           const std::vector<std::filesystem::path>& needed)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        if (!temporaryTag(nameOf(entry.path())) || !isTemporaryOrGone(entry.path()) ||
            std::find(needed.begin(), needed.end(), entry.path()) != needed.end())
            continue;
        savesystem::Handle file = savesystem::OpenRegular(entry.path());
        if (file && savesystem::WriterGone(file) && clock.leftLongAgo(file)) {
            file.reset();
            RemoveWaitingOutHolds(entry.path());
        }
    }
}

// Whether a folder holds anything a save leaves behind: a marker or a temporary file. One
// listing of the folder.
bool hasSaveLeftovers(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = nameOf(entries->path());
        if (name == MarkerName || temporaryTag(name))
            return true;
    }
    return false;
}

} // namespace

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path SavedFileOf(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error))
        return file;
    const auto resolved = std::filesystem::canonical(file, error);
    return error ? file : resolved;
}

TemporaryFile CreateTemporaryFor(const std::filesystem::path& target)
{
    // A taken name is only ever someone else's file: another one is drawn.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path =
            FolderOf(target) / pathOfName(temporaryName(nameOf(target), randomTag()));
        if (savesystem::Handle handle = savesystem::CreateNew(path))
            return {path, std::move(handle)};
    }
    throw IoError(IoError::FileExists);
}

bool MarkerCanName(const RenameList& renames)
{
    if (renames.size() != std::size(DataFiles))
        return false;
    std::vector<std::string> targets;
    for (const auto& [from, to] : renames) {
        const std::string target = nameOf(to);
        if (!isDataFile(target) || !isTemporaryOf(nameOf(from), target) ||
            std::find(targets.begin(), targets.end(), target) != targets.end())
            return false;
        targets.push_back(target);
    }
    return true;
}

void ReplaceWaitingOutHolds(const std::filesystem::path& from, const std::filesystem::path& to,
                            savesystem::Handle& held)
{
    WaitingOutHolds([&] { savesystem::ReplaceHeld(from, to, held); });
}

FolderState FinishInLockedFolder(const std::filesystem::path& folder, const PairSteps& steps)
{
    std::vector<std::filesystem::path> needed;
    ServerClock clock(folder);
    const FolderState state = finishMarkedRenames(folder, steps, clock, needed);
    removeLeftTemporaries(folder, clock, needed);
    return state;
}

void FinishInterruptedSave(const std::filesystem::path& folder, const PairSteps& steps)
{
    const savesystem::Handle lock = savesystem::TryLockFolder(folder);
    if (lock)
        FinishInLockedFolder(folder, steps);
}

void FinishInterruptedSaveOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = FolderOf(SavedFileOf(file));
    if (!hasSaveLeftovers(folder))
        return;
    bool unfinished = false;
    try {
        const savesystem::Handle lock = savesystem::TryLockFolder(folder);
        if (lock) {
            unfinished = FinishInLockedFolder(folder, {}) == FolderState::Unfinished;
        } else {
            // A save or a finisher is at work: a save's own marker is held by its saver, and the
            // files it replaces refuse readers themselves. One whose saver is gone is being
            // finished, or cannot be. Where other computers do not see these locks, a marker
            // still to finish refuses the reading whoever holds it.
            const std::optional<Marker> marker = markerOf(folder);
            unfinished = marker &&
                         (savesystem::WriterGone(marker->file) ||
                          !savesystem::LocksSeenByOtherHosts(folder)) &&
                         marker->unfinished();
        }
    } catch (const std::exception&) {
        const std::optional<Marker> marker = markerOf(folder);
        unfinished = marker && marker->unfinished();
    }
    // The two files would be of two saves.
    if (unfinished)
        throw IoError(IoError::SharingViolation);
}

void RefuseReadingWhileSaving(const std::filesystem::path& file)
{
    const std::filesystem::path folder = FolderOf(SavedFileOf(file));
    if (savesystem::LocksSeenByOtherHosts(folder) || !markerListed(folder))
        return;
    // A marker with nothing left to rename lets the reading go on; any other is a save at work.
    const std::optional<Marker> marker = markerOf(folder);
    if (!marker || marker->unfinished())
        throw IoError(IoError::SharingViolation);
}

std::unique_ptr<TextReader> OpenForLoading(const std::filesystem::path& file)
{
    try {
        return std::make_unique<TextReader>(file);
    } catch (const IoError& error) {
        if (error.code() == IoError::FileNotFound) {
            RefuseReadingWhileSaving(file);
            // Listed by the server all the same: this computer's view of the folder is a moment
            // behind a replacement made from another one.
            const std::filesystem::path folder = FolderOf(SavedFileOf(file));
            if (!savesystem::LocksSeenByOtherHosts(folder) && listed(folder, nameOf(file)))
                throw IoError(IoError::SharingViolation);
        }
        throw;
    }
}

SaveMarker::SaveMarker(const std::filesystem::path& folder, const RenameList& renames)
    : marker_(folder / pathOfName(MarkerName))
{
    std::string bytes(MarkerHeader);
    for (const auto& [from, to] : renames) {
        bytes.append(nameOf(from)).push_back('\0');
        bytes.append(nameOf(to)).push_back('\0');
    }
    if (!savesystem::LocksSeenByOtherHosts(folder)) {
        // A share's client may put a file in place by removing what holds the name first, so
        // only creating the name exclusively keeps two computers' saves apart: the marker is
        // written where it lies, and what reads it half-written waits (foreignMarker).
        savesystem::Handle created = savesystem::CreateNew(marker_);
        if (!created)
            return;
        try {
            savesystem::WriteAll(created, bytes);
            savesystem::Flush(created);
        } catch (...) {
            created.reset();
            RemoveWaitingOutHolds(marker_);
            throw;
        }
        file_ = std::move(created);
        return;
    }
    // Written whole under a name of its own, then put in place: a finisher never sees half a
    // marker. Its handle goes with it and tells finishers that this saver is at work.
    TemporaryFile temporary = CreateTemporaryFor(marker_);
    try {
        savesystem::WriteAll(temporary.handle, bytes);
        savesystem::Flush(temporary.handle);
        if (!WaitingOutHolds([&] { return savesystem::PlaceIfFree(temporary.path, marker_); })) {
            RemoveWaitingOutHolds(temporary.path);
            return;
        }
    } catch (...) {
        RemoveWaitingOutHolds(temporary.path);
        throw;
    }
    savesystem::FlushFolder(FolderOf(marker_));
    file_ = std::move(temporary.handle);
}

void SaveMarker::remove() noexcept
{
    if (!file_)
        return;
    // Both files are in place whatever happens here: a marker left behind names temporary files
    // that no longer exist, and the next finisher merely removes it.
    try {
        const bool ours = savesystem::NameHolds(marker_, file_);
        // Closed first: a FUSE folder would keep a file removed while open under a hidden name.
        file_.reset();
        if (ours) {
            RemoveWaitingOutHolds(marker_);
            savesystem::FlushFolder(FolderOf(marker_));
        }
    } catch (const std::exception&) {
    }
    file_.reset();
}
