#include "fdio.h"

#include "ioerror.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The smallest buffer a read starts with, when the caller expects less or does not know.
constexpr std::size_t MinimumBuffer = 4096;

} // namespace

FileBytes ReadAll(int fd, std::size_t sizeHint)
{
    // One byte more than expected, so that the end of the file is seen without growing.
    FileBytes bytes(std::max(sizeHint + 1, MinimumBuffer));
    bytes.resize(bytes.capacity());
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError::fromErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw IoError::fromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}
