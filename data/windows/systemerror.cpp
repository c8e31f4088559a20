/*
 * Turns Windows error codes into IoError, folding several codes into one where the switch lists
 * them and passing the rest through unchanged.
 */
#include "systemerror.h"

#include <windows.h>

IoError SystemError(unsigned long code)
{
    switch (code) {
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
        return IoError(IoError::InvalidFilename);
    case ERROR_WRITE_PROTECT: // a medium nobody may write
        return IoError(IoError::AccessDenied);
    case ERROR_LOCK_VIOLATION:
        return IoError(IoError::SharingViolation);
    case ERROR_ALREADY_EXISTS:
        return IoError(IoError::FileExists);
    case ERROR_HANDLE_DISK_FULL:
        return IoError(IoError::NoSpaceOnDisk);
    default:
        return IoError(static_cast<int>(code));
    }
}

// Call this straight after the failing call, since another Windows call in between may overwrite
// the thread's error code.
IoError LastSystemError()
{
    return SystemError(GetLastError());
}
