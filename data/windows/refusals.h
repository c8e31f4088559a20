#pragma once

// What the Windows part of saving makes of a step that the system refused: try again after a
// moment, go on without it, or report an error. Plain decisions over the system's answers, kept
// apart from the calls so that tests can go through every case.

#include <windows.h>

// A rename over a file refused with renameError; targetOpenError is what opening that file for
// deletion, shared with everybody, gave right after (ERROR_SUCCESS when it opened).
struct RefusedReplace {
    bool tryAgain; // someone else has one of the files open, most likely for a moment
    DWORD error;   // what to report once trying again is over
};
RefusedReplace JudgeRefusedReplace(DWORD renameError, DWORD targetOpenError);

// The folder's lock file refused with lockError; attributesError is what reading the attributes
// of the lock's name gave right after (ERROR_SUCCESS when they were read).
enum class RefusedLock {
    Held,              // another save holds the lock
    Going,             // a lock let go while another program had it open: deleted once that
                       // program lets go too; waited for briefly, then as Held
    FolderNotWritable, // no file can be made there: the save goes on unlocked
    Failed,            // lockError is reported
};
RefusedLock JudgeRefusedLock(DWORD lockError, DWORD attributesError);

// What a new file in the place of replaced takes over of its security: the access list, kept
// from inheriting the folder's where the replaced file's was.
SECURITY_INFORMATION AccessListInformation(SECURITY_DESCRIPTOR_CONTROL replacedControl);
