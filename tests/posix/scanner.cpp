// A scanner on a POSIX system: the file opened for reading with a shared flock(), the lock that
// the program's readers take and its saves give way to.

#include "scanner.h"

#include <fcntl.h>
#include <sys/file.h>

savesystem::Handle OpenAsScanner(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    savesystem::Handle handle(fd);
    // A file that its writer still holds is looked at once it lets go.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return {};
    return handle;
}
