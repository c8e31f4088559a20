#pragma once

// The replacement of one file. Opening locks the target's folder and the target exclusively and
// checks that it can be replaced (a read-only file or a directory of that name gives 5, a
// missing folder 3, another copy of the program holding the file or saving in that folder 32),
// and creates a temporary file beside it for out(); commit flushes that file to disk and renames
// it over the target. Until commit the target is untouched; a failed or abandoned replacement
// leaves no temporary file behind.

#include "contentdigest.h"
#include "savesteps.h"
#include "savesystem.h"
#include "textwriter.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

class SaveFile {
public:
    explicit SaveFile(const std::filesystem::path& target);
    // The second file of one save: it shares sameSave's lock when both lie in one folder.
    SaveFile(const std::filesystem::path& target, const SaveFile& sameSave);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    TextWriter& out() { return out_; }
    const std::filesystem::path& target() const { return target_; }
    void commit();

    // Writes both temporary files first and puts both in place only then. A save killed
    // between the two renames is finished by the next reading or saving in that folder, when
    // both files lie in one folder under their usual names (savemarker.h); steps, if given, is
    // told of each step.
    static void commitTogether(SaveFile& first, SaveFile& second, const PairSteps& steps = {});

    // What the file being replaced holds now, none when nothing lies under its name; read once,
    // after the temporary file is written. Through the hold while the name still holds the file
    // held since the save began (no copy of the program on this computer could change it since);
    // by name when another station put a file there meanwhile, which its locks do not stop.
    FileContent replacedContent() const;

private:
    SaveFile(const std::filesystem::path& target, const SaveFile* sameSave);
    void finishTemporary();  // written out, flushed to disk and closed
    void discard() noexcept; // removes the temporary file and lets the target and folder go
    void unlock() noexcept;

    std::filesystem::path target_;
    std::filesystem::path destination_; // the target with a symbolic link followed
    std::filesystem::path folder_;      // the destination's
    std::filesystem::path temporary_;   // empty once renamed or removed
    TextWriter out_;
    // Shared by the files of one save that lie in one folder.
    std::shared_ptr<savesystem::Handle> folderLock_;
    std::optional<savesystem::FileId> folderId_;
    savesystem::Handle held_; // the file being replaced, if it exists
    savesystem::Handle temporaryFile_;
    // Where other computers do not see this save's locks, it does no rename later than half the
    // age at which they take its marker for left (holdwait.h), counted from here.
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    bool locksSeenElsewhere_ = true;
};
