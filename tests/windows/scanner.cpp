// A scanner on Windows: the file opened for reading, shared for reading and writing but not for
// deleting, so that neither a rename over it nor of it goes through while it is open.

#include "scanner.h"

#include <windows.h>

savesystem::Handle OpenAsScanner(const std::filesystem::path& file)
{
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    return savesystem::Handle(reinterpret_cast<std::intptr_t>(handle));
}
