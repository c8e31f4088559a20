// The steps of savesystem.h with Windows calls. The sharing rules are CreateFileW's share modes:
// a reader shares a file with other readers only and a save holds it shared with nobody, so
// each finds the other's open refused as a sharing violation, error 32 straight from the system.
// A folder's lock is a file of its own in that folder, open in one process at a time and
// deleted by the system when its handle goes, also when the process is killed; a writer's sign
// of life is a lock on one byte of its file, which also ends with the process.

#include "savesystem.h"

#include "holdwait.h"
#include "refusals.h"
#include "systemerror.h"

#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace savesystem {

namespace {

constexpr wchar_t FolderLockName[] = L".symptra-lock";
// The byte of a file that its writer locks: far beyond any questionnaire, so that readers of
// the file never meet it, and within 32 bits, where every file system keeps byte locks.
constexpr DWORD WriterByte = 0x7FFFFFFE;

HANDLE handleOf(const Handle& handle)
{
    return reinterpret_cast<HANDLE>(handle.native());
}

Handle adopt(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? Handle()
                                          : Handle(reinterpret_cast<std::intptr_t>(handle));
}

bool lockWriterByte(HANDLE file)
{
    OVERLAPPED at{};
    at.Offset = WriterByte;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

BY_HANDLE_FILE_INFORMATION informationOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information))
        throw LastSystemError();
    return information;
}

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY || error == ERROR_BAD_PATHNAME;
}

} // namespace

void Handle::reset() noexcept
{
    if (native_ != Invalid)
        CloseHandle(reinterpret_cast<HANDLE>(native_));
    native_ = Invalid;
}

void Handle::close()
{
    const auto handle = reinterpret_cast<HANDLE>(std::exchange(native_, Invalid));
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle))
        throw LastSystemError();
}

Handle OpenForReading(const std::filesystem::path& file)
{
    // Shared with readers only: a save in another copy of the program is refused while this one
    // reads, and this one while a save holds the file. A folder cannot be opened so (5).
    Handle handle = adopt(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle)
        throw LastSystemError();
    // A device's name (CON, a pipe) opens as well.
    if (GetFileType(handleOf(handle)) != FILE_TYPE_DISK)
        throw IoError(IoError::AccessDenied);
    return handle;
}

Handle TryLockFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path lockFile = folder / FolderLockName;
    HoldWait wait;
    for (;;) {
        Handle lock = adopt(
            CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (lock)
            return lock;
        const DWORD error = GetLastError();
        const DWORD attributesError =
            GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES ? ERROR_SUCCESS
                                                                            : GetLastError();
        switch (JudgeRefusedLock(error, attributesError)) {
        case RefusedLock::Held:
            return {};
        case RefusedLock::Going:
            if (wait.pause())
                continue;
            return {};
        case RefusedLock::FolderNotWritable: {
            Handle unlocked =
                adopt(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!unlocked)
                throw LastSystemError();
            return unlocked;
        }
        case RefusedLock::Failed:
            break;
        }
        throw SystemError(error);
    }
}

Handle CreateNew(const std::filesystem::path& file)
{
    // Readable and renamable by others while it is written: a finisher reads a marker, and a
    // marker is put in place while its writer holds it.
    // Its writer may give it the access list of the file it replaces (WRITE_DAC).
    Handle handle = adopt(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return {};
        throw SystemError(error);
    }
    // Nobody else can have the new file open yet; without byte locks it merely never counts as
    // left.
    lockWriterByte(handleOf(handle));
    return handle;
}

bool LocksSeenByOtherHosts(const std::filesystem::path&)
{
    // Share modes and byte locks are the file server's own on a Windows share.
    return true;
}

std::int64_t WrittenAt(const Handle& file)
{
    const BY_HANDLE_FILE_INFORMATION information = informationOf(handleOf(file));
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
        information.ftLastWriteTime.dwLowDateTime;
    // Windows counts 100-nanosecond ticks from 1601.
    constexpr std::uint64_t TicksPerSecond = 10000000;
    constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
    return static_cast<std::int64_t>(ticks / TicksPerSecond) - SecondsFrom1601To1970;
}

bool WriterGone(const Handle& file)
{
    return lockWriterByte(handleOf(file));
}

Handle OpenRegular(const std::filesystem::path& file)
{
    Handle handle = adopt(CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle || GetFileType(handleOf(handle)) != FILE_TYPE_DISK)
        return {};
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handleOf(handle), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return {};
    return handle;
}

Handle HoldForReplacing(const std::filesystem::path& file)
{
    // With the rights that replacing it takes, so that a file whose access list denies them is
    // refused (5) before anything changes. Shared with the rename that replaces it only:
    // readers and other saves are refused with 32 meanwhile. A folder of that name cannot be
    // opened so (5).
    Handle handle =
        adopt(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return {};
        throw SystemError(error);
    }
    if (GetFileType(handleOf(handle)) != FILE_TYPE_DISK)
        throw IoError(IoError::AccessDenied);
    // A read-only file is one the user made so on purpose (Wine opens it for writing all the
    // same when it runs as root).
    if (informationOf(handleOf(handle)).dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        throw IoError(IoError::AccessDenied);
    return handle;
}

void CheckFolderForSaving(const std::filesystem::path& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (isMissing(error))
            throw IoError(IoError::InvalidFilename);
        throw SystemError(error);
    }
    // The read-only attribute of a folder means nothing for its files; a folder that may not be
    // written refuses the temporary file (5).
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw IoError(IoError::InvalidFilename);
}

void TakeOverOwnerAndMode(const Handle& newFile, const Handle& replaced)
{
    // The attributes (hidden, system, archive, ...); a read-only file is never replaced, so
    // that one never comes over.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes =
        informationOf(handleOf(replaced)).dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handleOf(newFile), FileBasicInfo, &basic, sizeof basic))
        throw LastSystemError();
    // Who may do what with the file: its access list, as the owner (the saver, who created the
    // new file) may set it; a file system without access lists has none to copy.
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetSecurityInfo(handleOf(replaced), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, &access, nullptr, &security) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(security, &control, &revision);
    const DWORD copied =
        SetSecurityInfo(handleOf(newFile), SE_FILE_OBJECT, AccessListInformation(control), nullptr,
                        nullptr, access, nullptr);
    LocalFree(security);
    if (copied != ERROR_SUCCESS)
        throw SystemError(copied);
}

void WriteAll(const Handle& file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
        DWORD written = 0;
        if (!WriteFile(handleOf(file), bytes.data(), chunk, &written, nullptr))
            throw LastSystemError();
        bytes.remove_prefix(written);
    }
}

FileBytes ReadAll(const Handle& file)
{
    LARGE_INTEGER size{};
    // One byte more than the file has now, so that its end is seen without growing.
    FileBytes bytes(GetFileSizeEx(handleOf(file), &size) && size.QuadPart > 0
                        ? static_cast<std::size_t>(size.QuadPart) + 1
                        : 4096);
    bytes.resize(bytes.capacity());
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const auto room = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, INT_MAX));
        DWORD got = 0;
        if (!ReadFile(handleOf(file), bytes.data() + done, room, &got, nullptr))
            throw LastSystemError();
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

void Flush(const Handle& file)
{
    if (!FlushFileBuffers(handleOf(file)))
        throw LastSystemError();
}

void FlushFolder(const std::filesystem::path&) noexcept
{
    // A rename is one step of the file system's journal; MoveFileExW writes through to the disk
    // where it moves a file by copying it (MOVEFILE_WRITE_THROUGH).
}

namespace {

// FileRenameInfoEx, which MinGW's headers declare only for a later _WIN32_WINNT than ours.
constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames from over to, a file in the same folder, as a POSIX system renames: to may be open,
// and its holders keep the old file. Windows 10 1709 and later do so on NTFS; older systems,
// other file systems and Wine refuse, and nothing is done then.
bool replaceWhileOpen(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const auto folderOf = [](const std::filesystem::path& file) {
        return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    };
    if (folderOf(from) != folderOf(to))
        return false;
    const Handle source = adopt(CreateFileW(
        from.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!source)
        return false;
    // A bare name renames within the file's own folder.
    const std::wstring name = to.filename().wstring();
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_POSIX_SEMANTICS | FILE_RENAME_FLAG_REPLACE_IF_EXISTS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy_n(reinterpret_cast<const std::byte*>(name.data()), nameBytes,
                reinterpret_cast<std::byte*>(rename->FileName));
    return SetFileInformationByHandle(handleOf(source), RenameInfoEx, rename,
                                      static_cast<DWORD>(buffer.size()));
}

// What opening a file for deletion, as a rename over it does, gives now.
DWORD openErrorForDeletion(const std::filesystem::path& file)
{
    const Handle handle = adopt(
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle ? ERROR_SUCCESS : GetLastError();
}

} // namespace

void Replace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The rename is one step of the file system; ReplaceFileW is not (Wine's moves the old file
    // aside under a name of its own first, and a save killed then leaves no file of the
    // target's name). Another program that has either file open is reported as such (32), for
    // the save to wait it out (holdwait.h), not as a file that may not be written.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD error = GetLastError();
    throw SystemError(JudgeRefusedReplace(error, openErrorForDeletion(to)).error);
}

void ReplaceHeld(const std::filesystem::path& from, const std::filesystem::path& to, Handle& held)
{
    // Held through the rename where the system can replace an open file, so that nobody opens
    // it in between; elsewhere let go just before, as Windows replaces no file that is open,
    // ours included.
    if (!replaceWhileOpen(from, to)) {
        held.reset();
        Replace(from, to);
    }
    held.reset();
}

bool PlaceIfFree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING a rename fails when the name is taken, whatever takes it.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
        (error == ERROR_ACCESS_DENIED && GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES))
        return false;
    throw SystemError(error);
}

bool Remove(const std::filesystem::path& file) noexcept
{
    if (DeleteFileW(file.c_str()))
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

namespace {

// What a name holds, opened for its attributes only: no share mode refuses that, and a link is
// not followed.
Handle openEntry(const std::filesystem::path& name)
{
    return adopt(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::uint64_t indexOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
           information.nFileIndexLow;
}

} // namespace

std::optional<FileId> IdOfEntry(const std::filesystem::path& name)
{
    const Handle entry = openEntry(name);
    BY_HANDLE_FILE_INFORMATION information;
    if (!entry || !GetFileInformationByHandle(handleOf(entry), &information))
        return std::nullopt;
    return FileId{information.dwVolumeSerialNumber, indexOf(information)};
}

bool NameHolds(const std::filesystem::path& name, const Handle& file)
{
    const BY_HANDLE_FILE_INFORMATION opened = informationOf(handleOf(file));
    const auto named = IdOfEntry(name);
    // Wine tells no volume for a handle whose file was renamed since it was opened; the name
    // lies in the folder the file was created in, so its volume is that one.
    return named && named->file == indexOf(opened) &&
           (opened.dwVolumeSerialNumber == 0 || named->device == opened.dwVolumeSerialNumber);
}

EntryKind KindOf(const std::filesystem::path& name)
{
    const Handle entry = openEntry(name);
    if (!entry) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::None
                                                                              : EntryKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handleOf(entry), &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        information.nNumberOfLinks != 1)
        return EntryKind::Other;
    return EntryKind::LoneRegularFile;
}

} // namespace savesystem
