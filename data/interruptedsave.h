#pragma once

// Finishing a save of two files that was killed between its renames (how: savemarker.h).

#include <filesystem>

// Finishes a save of two files that was interrupted between its renames, if one was.
// Readers and savers call it themselves; it is public for tests and tools.
void FinishInterruptedSave(const std::filesystem::path& folder = ".");

// What readers call: one stat when there is no marker, FinishInterruptedSave when there is.
// Never throws: a reader goes on with what it finds.
void FinishInterruptedSaveIfMarked(const std::filesystem::path& folder) noexcept;
