#pragma once

// How a save of two files survives being killed half-way. The saver writes both temporary
// files first, then a marker file naming the renames still to do, then renames, then removes
// the marker. Whoever next reads or saves in that folder finds the marker and does the renames
// the saver did not live to do. The saver keeps the marker locked while it works, so that a
// marker is only ever finished for a saver that is gone.

#include "uniquefd.h"

#include <filesystem>
#include <utility>
#include <vector>

using RenameList = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// The folder a file name refers to: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The temporary file beside target that this process writes before renaming it over target.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Flushes a folder's entries (a rename) to disk; best effort.
void SyncFolder(const std::filesystem::path& folder) noexcept;

// The marker of one save of two files: placed by the constructor, locked while it lives.
class SaveMarker {
public:
    SaveMarker(const std::filesystem::path& folder, const RenameList& renames);
    ~SaveMarker() = default;
    SaveMarker(const SaveMarker&) = delete;
    SaveMarker& operator=(const SaveMarker&) = delete;

    void remove() noexcept; // after the last rename

private:
    std::filesystem::path folder_;
    UniqueFd lock_;
};

// For tests only: called at each step of a save of two files, 0 with both temporary files
// written, 1 with the marker in place, 2 after the first rename, 3 after the second.
inline void (*PairSaveStepHook)(int step) = nullptr;
