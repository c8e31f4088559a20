#include "ioerror.h"

#include <cerrno>
#include <string>

IoError::IoError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

std::string IoError::messageFor(int code)
{
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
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
        return IoError(2);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IoError(3);
    case EMFILE:
    case ENFILE:
        return IoError(4);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return IoError(5);
    case EBADF:
        return IoError(6);
    case ENOMEM:
        return IoError(8);
    case EXDEV:
        return IoError(17);
    case EWOULDBLOCK:
    case EBUSY:
        return IoError(32);
    case EEXIST:
        return IoError(80);
    case EINVAL:
        return IoError(87);
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT // a full quota, where the C library knows quotas
    case EDQUOT:
#endif
        return IoError(112);
    default:
        return IoError(error);
    }
}
