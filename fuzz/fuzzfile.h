#pragma once

// What the fuzz targets share: the readers take files, so each input is written to a file in a
// folder of the process's own (in memory where the system offers one), and a failed check ends
// the run with a message, since libFuzzer and the replay driver both report an abort.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {

// The folder, made once per process and removed at exit.
const std::filesystem::path& Folder();

// Writes bytes to a file of that folder, replacing what the last input left there.
std::filesystem::path PutFile(const char* name, std::string_view bytes);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::Fail(#condition, __FILE__, __LINE__);                                          \
    } while (false)
