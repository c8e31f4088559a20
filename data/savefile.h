#pragma once

// The replacement of one file. Opening locks the target exclusively and checks that it can be
// replaced (a read-only file or a directory of that name gives 5, a missing folder 3, another
// copy of the program holding it open 32), and creates a temporary file beside it for out();
// commit flushes that file to disk and renames it over the target. Until commit the target is
// untouched; a failed or abandoned replacement leaves no temporary file behind.

#include "textwriter.h"

#include <filesystem>

class SaveFile {
public:
    explicit SaveFile(const std::filesystem::path& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    TextWriter& out() { return out_; }
    const std::filesystem::path& target() const { return target_; }
    void commit();

    // Writes both temporary files first and puts both in place only then. A save killed
    // between the two renames is finished by the next reading or saving in that folder.
    static void commitTogether(SaveFile& first, SaveFile& second);

private:
    void finishTemporary();  // written out, flushed to disk and closed
    void discard() noexcept; // removes the temporary file and lets the target go
    void unlock() noexcept;

    std::filesystem::path target_;
    std::filesystem::path destination_; // the target with a symbolic link followed
    std::filesystem::path temporary_;   // empty once renamed or removed
    TextWriter out_;
    int lockFd_ = -1;
    int temporaryFd_ = -1;
};
