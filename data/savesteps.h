#pragma once

// The steps of a save of two files, and of finishing one that was interrupted, for tests that
// stop or stall a save there. Whoever wants to see them hands PairSteps to QuestionnaireSave,
// SaveFile::commitTogether or FinishInterruptedSave; nothing is global.

#include <functional>

enum class PairStep {
    BothWritten,  // both temporary files written and flushed, nothing renamed
    MarkerPlaced, // the marker naming the renames is in place
    FirstRenamed, // the first file is in place, the second not yet
    SecondRenamed // both files are in place, the marker not yet removed
};

using PairSteps = std::function<void(PairStep)>;
