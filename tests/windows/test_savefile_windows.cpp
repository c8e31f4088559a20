// Saving and reading what only Windows has: files that other programs open with share modes of
// their own, and file attributes.

#include "childprocess.h"
#include "savetesttools.h"
#include "textreader.h"

#include <windows.h>

#include <stdexcept>

namespace {

// file, access ("read" or "write"), share ("" or any of "r", "w", "d"): another program that
// opens the file so, and holds it.
int OpenShared(const ScenarioArgs& args)
{
    const DWORD access = args.at(1) == "write" ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD share = 0;
    for (const char c : args.at(2))
        share |= c == 'r' ? FILE_SHARE_READ : c == 'w' ? FILE_SHARE_WRITE : FILE_SHARE_DELETE;
    const HANDLE file = ::CreateFileW(PathFromUtf8(args.at(0)).c_str(), access, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFileW failed with " + std::to_string(::GetLastError()));
    HeldUntilReleased();
    ::CloseHandle(file);
    return 0;
}

const Scenarios scenarios{{"open-shared", OpenShared}};

// Another program holds List.txt open: reading it is refused while that program writes it or
// shares it with nobody, saving it whenever it is open at all, and nothing changes.
struct ForeignOpen {
    const char* name;
    const char* access;
    const char* share;
    int readingCode;
    int savingCode;
};

std::ostream& operator<<(std::ostream& out, const ForeignOpen& open)
{
    return out << open.name;
}

class ForeignProgram : public testing::TestWithParam<ForeignOpen> {};

TEST_P(ForeignProgram, KeepsItsShareModes)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    OtherProcess other("open-shared", {Utf8(file), GetParam().access, GetParam().share});
    ASSERT_TRUE(other.holding()) << other.said();
    questList list;
    EXPECT_EQ(ErrorCodeOf([&] { ReadQuestList(list, file); }), GetParam().readingCode);
    EXPECT_EQ(ErrorCodeOf([&] { WriteQuestList(NewQuests, file); }), GetParam().savingCode);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
    other.finish();
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_NO_THROW(WriteQuestList(NewQuests, file));
}

INSTANTIATE_TEST_SUITE_P(
    Sharing, ForeignProgram,
    testing::Values(ForeignOpen{"ReadingSharedWithReaders", "read", "r", 0, 32},
                    ForeignOpen{"ReadingSharedWithAll", "read", "rwd", 0, 32},
                    ForeignOpen{"ReadingSharedWithNobody", "read", "", 32, 32},
                    ForeignOpen{"WritingSharedWithReaders", "write", "r", 32, 32},
                    ForeignOpen{"WritingSharedWithWriters", "write", "rw", 32, 32}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden or archived file stays so after a save, as the system replaces a file.
TEST(Saving, KeepsTheAttributesOfTheOldFile)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), attributes));
    WriteQuestList(NewQuests, file);
    questList back;
    ReadQuestList(back, file);
    EXPECT_EQ(back, NewQuests);
    EXPECT_EQ(::GetFileAttributesW(file.c_str()) & (attributes | FILE_ATTRIBUTE_READONLY),
              attributes);
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedMarkers, testing::ValuesIn(PlantedMarkerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
