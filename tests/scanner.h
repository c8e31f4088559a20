#pragma once

// A program that looks at every file of a folder that appears or changes, as a virus scanner, an
// indexer or a backup does: each such file is opened for a moment, for reading, in the way that
// stands most in the way of the program's saves on that system. How it opens a file is each
// system's own (posix/scanner.cpp, windows/scanner.cpp).

#include "savesystem.h"

#include <filesystem>

// A file opened as the scanner opens it; empty when it cannot be opened now (it is tried again
// at the next look).
savesystem::Handle OpenAsScanner(const std::filesystem::path& file);
