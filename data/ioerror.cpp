#include "ioerror.h"

#include <cerrno>
#include <string>

IoError::IoError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

std::string IoError::messageFor(int code)
{
    switch (code) {
    case FileNotFound:
        return "File not found";
    case InvalidFilename:
        return "Invalid filename";
    case TooManyOpenFiles:
        return "Too many open files";
    case AccessDenied:
        return "File access denied";
    case ReadBeyondEndOfFile:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    case InvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

// An errno value as one of the program's own input/output codes (the list in ioerror.h), which
// its messages show; an errno that none of them stands for keeps its own number.
IoError IoError::fromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return IoError(FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IoError(InvalidFilename);
    case EMFILE:
    case ENFILE:
        return IoError(TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return IoError(AccessDenied);
    case EBADF:
        return IoError(InvalidHandle);
    case ENOMEM:
        return IoError(NotEnoughMemory);
    case EXDEV:
        return IoError(NotSameDevice);
    case EWOULDBLOCK:
    case EBUSY:
        return IoError(SharingViolation);
    case EEXIST:
        return IoError(FileExists);
    case EINVAL:
        return IoError(InvalidParameter);
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT // a full quota, where the C library knows quotas
    case EDQUOT:
#endif
        return IoError(NoSpaceOnDisk);
    default:
        return IoError(error);
    }
}
