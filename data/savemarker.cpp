#include "savemarker.h"

#include "fdio.h"
#include "interruptedsave.h"
#include "ioerror.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* MarkerName = ".symptra-save";
constexpr std::string_view MarkerHeader = "symptra save 1\n";
constexpr std::string_view TemporaryTag = ".symptra-";
constexpr std::string_view TemporarySuffix = ".tmp";

// A name in the marker is relative to the marker's folder when the file lies there.
std::string markerName(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    if (FolderOf(file) == folder)
        return file.filename().native();
    return std::filesystem::absolute(file).native();
}

std::filesystem::path fromMarkerName(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : folder / path;
}

// Pairs of NUL-terminated names after the header; anything else is no marker of ours.
bool parseMarker(const std::filesystem::path& folder, const std::string& bytes, RenameList& renames)
{
    if (bytes.compare(0, MarkerHeader.size(), MarkerHeader) != 0)
        return false;
    std::vector<std::string> names;
    std::size_t pos = MarkerHeader.size();
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\0', pos);
        if (end == std::string::npos || end == pos)
            return false;
        names.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    if (names.empty() || names.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < names.size(); i += 2)
        renames.emplace_back(fromMarkerName(folder, names[i]),
                             fromMarkerName(folder, names[i + 1]));
    return true;
}

bool processAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The pid in a name made by TemporaryPathFor, or 0 for any other name.
pid_t temporaryOwner(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(TemporarySuffix))
        return 0;
    const std::string_view stem(name.data(), name.size() - TemporarySuffix.size());
    const std::size_t tag = stem.rfind(TemporaryTag);
    if (tag == std::string_view::npos || tag == 0)
        return 0;
    const std::string_view digits = stem.substr(tag + TemporaryTag.size());
    if (digits.empty() || digits.size() > 9)
        return 0;
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Does the renames of a marker whose saver is gone. Returns the files that a marker of a save
// still running names, which nobody may touch.
std::set<std::filesystem::path> finishMarkedRenames(const std::filesystem::path& folder)
{
    const std::filesystem::path marker = folder / MarkerName;
    UniqueFd fd(::open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
        if (errno == ENOENT)
            return {};
        throw IoError::fromErrno(errno);
    }
    const bool saverGone = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    if (!saverGone && errno != EWOULDBLOCK)
        throw IoError::fromErrno(errno);

    RenameList renames;
    const bool ours = parseMarker(folder, ReadAll(fd.get()), renames);
    if (!saverGone) {
        std::set<std::filesystem::path> busy;
        for (const auto& [from, to] : renames)
            busy.insert(from);
        return busy;
    }
    // The saver may have removed its marker just before we locked it: then there is no work.
    struct stat held, current;
    if (::fstat(fd.get(), &held) != 0 || ::lstat(marker.c_str(), &current) != 0 ||
        held.st_ino != current.st_ino || held.st_dev != current.st_dev)
        return {};

    if (ours) {
        std::set<std::filesystem::path> touched;
        for (const auto& [from, to] : renames) {
            // A temporary file that is gone was renamed before the saver died.
            if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT)
                throw IoError::fromErrno(errno);
            touched.insert(FolderOf(to));
        }
        for (const auto& touchedFolder : touched)
            SyncFolder(touchedFolder);
    }
    if (::unlink(marker.c_str()) != 0 && errno != ENOENT)
        throw IoError::fromErrno(errno);
    SyncFolder(folder);
    return {};
}

// Temporary files left by a process that no longer runs: a save that died before its renames.
void removeStaleTemporaries(const std::filesystem::path& folder,
                            const std::set<std::filesystem::path>& busy)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().native();
        const pid_t owner = temporaryOwner(name);
        if (owner <= 0 || processAlive(owner) || busy.contains(entry.path()))
            continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        ::unlink(entry.path().c_str());
    }
}

} // namespace

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target)
{
    std::string name = target.filename().native();
    if (!name.starts_with('.'))
        name.insert(0, 1, '.');
    name += TemporaryTag;
    name += std::to_string(::getpid());
    name += TemporarySuffix;
    return FolderOf(target) / name;
}

void SyncFolder(const std::filesystem::path& folder) noexcept
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

void FinishInterruptedSave(const std::filesystem::path& folder)
{
    const auto busy = finishMarkedRenames(folder);
    removeStaleTemporaries(folder, busy);
}

void FinishInterruptedSaveIfMarked(const std::filesystem::path& folder) noexcept
{
    struct stat st;
    if (::lstat((folder / MarkerName).c_str(), &st) != 0)
        return;
    try {
        FinishInterruptedSave(folder);
    } catch (const std::exception&) {
        // Reading goes on; the next save reports what stands in the way.
    }
}

SaveMarker::SaveMarker(const std::filesystem::path& folder, const RenameList& renames)
    : folder_(folder)
{
    std::string bytes(MarkerHeader);
    for (const auto& [from, to] : renames) {
        bytes += markerName(folder, from);
        bytes += '\0';
        bytes += markerName(folder, to);
        bytes += '\0';
    }
    const std::filesystem::path marker = folder / MarkerName;
    const std::filesystem::path temporary = TemporaryPathFor(marker);
    UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd)
        throw IoError::fromErrno(errno);
    try {
        // The lock goes with the file through the rename: finishers wait for this saver.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            throw IoError::fromErrno(errno);
        WriteAll(fd.get(), bytes);
        if (::fsync(fd.get()) != 0)
            throw IoError::fromErrno(errno);
        if (::rename(temporary.c_str(), marker.c_str()) != 0)
            throw IoError::fromErrno(errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder);
    lock_ = std::move(fd);
}

void SaveMarker::remove() noexcept
{
    // Both files are in place whatever happens here: a marker left behind names temporary
    // files that no longer exist, and the next finisher merely removes it.
    ::unlink((folder_ / MarkerName).c_str());
    SyncFolder(folder_);
    lock_.reset();
}
