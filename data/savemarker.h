#pragma once

// How a save of two files survives being killed half-way, and why overlapping saves never mix.
//
// The saver writes both temporary files first, then a marker file naming the renames still to
// do, then renames, then removes the marker. Whoever next reads or saves in that folder finds
// the marker and does the renames the saver did not live to do. The rules:
// - The marker lies beside the files it names: the two data files as a save replaces them
//   (a symbolic link followed), which is also where readers look for it. It names them and
//   their own temporary files by bare name only; a marker naming anything else, or something
//   that is no regular file under the marker's name, is no marker of ours and is left alone.
// - A save holds its folder's lock from its first temporary file to its last rename and the
//   removal of its marker; a finisher takes the same lock. So two saves never interleave their
//   renames, and a save that is running is never finished by someone else.
// - A marker is removed only while it is still the one its remover knows: by its saver, or by
//   a finisher once the saver is gone, and only once every file it names is in place.
// - While a marker's renames cannot be done (another program holds a file for longer than a
//   save waits), nothing that it names is removed, a new save is refused before it writes
//   anything, and readings are refused: the files would be of two saves.
// - Temporary files get names nobody else has, created exclusively, and are held by their
//   writer; only those whose writer is gone are cleaned up, whatever process or host wrote them.
//
// Where other computers do not see these locks (a share through GVFS or the kernel's SMB
// client, savesystem::LocksSeenByOtherHosts), what holds between computers rests on what the
// server does, and the rules above get these besides:
// - The marker is claimed by creating its name exclusively (the one step such a client does in
//   one step on the server) and written where it lies; a save that cannot claim it is refused
//   with 32 before it renames anything. So of two saves at once on two computers one renames and
//   the other is refused, or runs after it.
// - A saver is taken for gone by another computer only once its marker (or temporary file) is
//   older, on the server's clock, than HoldWaitTimes::abandonedAfter (a minute): its age is the
//   file's time against that of a file made just then in the same folder, so the computers'
//   clocks do not matter. The saver itself does no rename later than half that time after it
//   began (it gives up with 32, leaving its marker to whoever comes next), so a save is never
//   finished by two at once. Meanwhile a save killed half-way keeps readings refused with 32.
// - A reading is refused with 32 while the folder lists a marker with renames still to do or one
//   still being written, when it begins and again once it has read, its files still open: the
//   server does not let another computer replace a file held open, so what was read is one
//   save's. A file not found while a marker lies there, or still listed by the server, is a
//   replacement under way (such a client replaces a file by removing it first): 32 too.
//
// The system's part (locks, exclusive creation, renames, flushing) is in savesystem.h.

#include "savesteps.h"
#include "savesystem.h"

#include <filesystem>
#include <utility>
#include <vector>

// Pairs of a temporary file and the file it replaces.
using RenameList = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// The folder a file name refers to: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The file that a save of file replaces: file itself, or the one its symbolic link names.
std::filesystem::path SavedFileOf(const std::filesystem::path& file);

// A new temporary file beside target, created under a name that nothing else has.
struct TemporaryFile {
    std::filesystem::path path;
    savesystem::Handle handle;
};
TemporaryFile CreateTemporaryFor(const std::filesystem::path& target);

// Whether a marker can name these renames by bare names: the two data files, each once, with
// temporary files of their own. The caller sees to it that they all lie in one folder.
bool MarkerCanName(const RenameList& renames);

// ReplaceHeld, tried again while another program holds one of the files for a moment.
void ReplaceWaitingOutHolds(const std::filesystem::path& from, const std::filesystem::path& to,
                            savesystem::Handle& held);

// What is left in a folder of the saves before.
enum class FolderState {
    Clear,      // no save of two files is left half-done, and no marker of ours
    MarkerLeft, // both files are in place, but the marker could not be removed yet
    Unfinished, // a save of two files is half-done: its marker and files still to rename stay
};

// With the folder's lock held: finishes the save a marker describes if its saver is gone, then
// removes the temporary files whose writers are gone and that no unfinished save needs. Holds of
// other programs on the files are waited out (holdwait.h); what stays in the way is told.
FolderState FinishInLockedFolder(const std::filesystem::path& folder, const PairSteps& steps);

// The marker of one save of two files, placed by the constructor and held while it lives, so
// that finishers know its saver is at work. When the marker's name is taken by something that
// is no marker of a finished save, nothing is placed and the save goes on without one.
class SaveMarker {
public:
    SaveMarker(const std::filesystem::path& folder, const RenameList& renames);
    SaveMarker(const SaveMarker&) = delete;
    SaveMarker& operator=(const SaveMarker&) = delete;

    bool placed() const { return static_cast<bool>(file_); }
    void remove() noexcept; // after the last rename, if it is still this marker

private:
    std::filesystem::path marker_;
    savesystem::Handle file_;
};
