#pragma once

// Errors of Windows calls as the program's IoError. The system's codes are the program's own
// (2 file not found, 3 path not found, 5 access denied, 32 sharing violation, 112 disk full);
// the few that say the same in other words are told as those.

#include "ioerror.h"

IoError SystemError(unsigned long code);
// The error of the Windows call that failed last on this thread.
IoError LastSystemError();
