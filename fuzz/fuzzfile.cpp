/*
 * Gives a process one folder and writes input bytes into named files there. The first PutFile call
 * makes the folder through Folder() and later calls reuse it, so a repeated name is the same path
 * with new contents. A folder that cannot be made or a file that cannot be written ends in failOn,
 * which aborts.
 */
#include "fuzzfile.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

[[noreturn]] void failOn(const std::filesystem::path& path, const char* step)
{
    std::fprintf(stderr, "%s: %s failed\n", path.string().c_str(), step);
    std::abort();
}

class OwnFolder {
public:
    OwnFolder()
    {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error))
            base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            // create_directory returns false for a name already taken, so path_ stays empty and
            // the loop draws another number.
            const auto candidate = base / ("symptra-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error))
                path_ = candidate;
        }
        if (path_.empty())
            failOn(base, "making a folder");
    }
    ~OwnFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

const std::filesystem::path& Folder()
{
    static const OwnFolder folder;
    return folder.path();
}

std::filesystem::path PutFile(const char* name, std::string_view bytes)
{
    const std::filesystem::path file = Folder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then.
    out.close();
    if (!out)
        failOn(file, "writing");
    return file;
}

} // namespace fuzz
