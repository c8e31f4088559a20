#pragma once

// Whole reads and writes of a file descriptor, retried after a signal; a failure throws
// IoError.

#include "filebytes.h"

#include <cstddef>
#include <string_view>

// Everything up to the end of the file. sizeHint, the size the caller expects (from fstat),
// spares the buffer its growing.
FileBytes ReadAll(int fd, std::size_t sizeHint = 0);

void WriteAll(int fd, std::string_view bytes);
