#pragma once

// What the data-layer tests share: a temporary folder of each test's own, fixtures copied into
// it, and whole files read and written as bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline fs::path Fixture(const std::string& name)
{
    return fs::path(SYMPTRA_FIXTURES) / "data" / name;
}

// Paths and names as UTF-8 on every system (a std::string would be the ANSI code page on
// Windows): in scenario arguments and folder listings.
inline std::string Utf8(const fs::path& path)
{
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

inline fs::path PathFromUtf8(const std::string& utf8)
{
    return std::u8string(utf8.begin(), utf8.end());
}

// Names of everything in a folder, hidden files included, as UTF-8.
inline std::set<std::string> FolderEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(Utf8(entry.path().filename()));
    return names;
}

// The same while a save runs there: without the folder's lock file, which a save holds on
// systems that lock a folder through a file in it, and which goes with the save.
inline std::set<std::string> EntriesBesidesFolderLock(const fs::path& folder)
{
    std::set<std::string> names = FolderEntries(folder);
    names.erase(".symptra-lock");
    return names;
}

// A fresh folder for one test, removed afterwards whatever the test made read-only.
class TempDir {
public:
    TempDir()
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const char* const letters = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = "symptra-test-";
            for (int i = 0; i < 12; ++i)
                name += letters[random() % 36];
            path_ = fs::temp_directory_path() / name;
            if (fs::create_directory(path_))
                return;
        }
        throw std::runtime_error("no free name for a temporary folder");
    }
    ~TempDir()
    {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(path_, error);
             it != fs::recursive_directory_iterator(); it.increment(error))
            if (!it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Copies a fixture in under the given name (its own name by default).
    fs::path copy(const std::string& fixture, const std::string& as = {}) const
    {
        const fs::path target = path_ / (as.empty() ? fixture : as);
        fs::copy_file(Fixture(fixture), target, fs::copy_options::overwrite_existing);
        return target;
    }

private:
    fs::path path_;
};
