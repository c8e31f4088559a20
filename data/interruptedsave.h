#pragma once

// Finishing a save of two files that was killed between its renames (how: savemarker.h).

#include "savesteps.h"

#include <filesystem>
#include <memory>

class TextReader;

// Finishes a save of two files that was interrupted between its renames in folder, if one was
// and its saver is gone, and removes the temporary files of saves that are over. Does nothing
// while a save or another finisher is at work in that folder. Loads and savers call it
// themselves; it is public for tests and tools.
void FinishInterruptedSave(const std::filesystem::path& folder = ".", const PairSteps& steps = {});

// What every load of List.txt or textsFile.txt calls once before it reads (QuestionnaireFolder::
// finishInterruptedSave, ReadQuestList, ReadTextList), with the file it reads: one listing of
// the folder where a save of file puts its marker (beside the file its symbolic link names, if it
// is one) when nothing of a save is left there; FinishInterruptedSave otherwise. Throws 32 while
// a save of two files is left half-done there and cannot be finished now: the two files would be
// of two saves.
void FinishInterruptedSaveOf(const std::filesystem::path& file);

// Where other computers do not see the locks of a save (savesystem.h): throws 32 while the
// folder of file lists a save's marker with renames still to do, or one still being written. A
// load asks it again once it has read (with the files still open, which the server then keeps
// from being replaced), and when a file is not found: a share's client may replace a file by
// removing it first, and a save's marker lies there meanwhile.
void RefuseReadingWhileSaving(const std::filesystem::path& file);

// List.txt or textsFile.txt opened for a load (the reader holds it until it goes): a file not
// found while a save is replacing it on a share is that save's hold, 32, not a missing file.
std::unique_ptr<TextReader> OpenForLoading(const std::filesystem::path& file);
