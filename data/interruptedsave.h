#pragma once

// Finishing a save of two files that was killed between its renames (how: savemarker.h).

#include "savesteps.h"

#include <filesystem>

// Finishes a save of two files that was interrupted between its renames in folder, if one was
// and its saver is gone, and removes the temporary files of saves that are over. Does nothing
// while a save or another finisher is at work in that folder. Loads and savers call it
// themselves; it is public for tests and tools.
void FinishInterruptedSave(const std::filesystem::path& folder = ".", const PairSteps& steps = {});

// What loads call with the folder of the file they read: one stat when there is no marker,
// FinishInterruptedSave when there is. Never throws: a load goes on with what it finds.
void FinishInterruptedSaveIfMarked(const std::filesystem::path& folder) noexcept;
// The same for the folder where a save of file puts its marker: beside the file its symbolic
// link names, if it is one. Every load of List.txt or textsFile.txt calls it once before it
// reads (QuestionnaireFolder::finishInterruptedSave, ReadQuestList, ReadTextList).
void FinishInterruptedSaveOf(const std::filesystem::path& file) noexcept;
