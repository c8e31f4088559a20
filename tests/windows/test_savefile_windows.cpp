// Saving and reading what only Windows has: files that other programs open with share modes of
// their own, file attributes and access lists, and what the Windows part makes of the steps
// that the system refuses.

#include "childprocess.h"
#include "savesystem.h"
#include "savetesttools.h"
#include "textreader.h"
#include "windows/refusals.h"
#include "windows/systemerror.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <stdexcept>
#include <utility>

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
    testing::Values(
        ForeignOpen{"ReadingSharedWithReaders", "read", "r", 0, IoError::SharingViolation},
        ForeignOpen{"ReadingSharedWithAll", "read", "rwd", 0, IoError::SharingViolation},
        ForeignOpen{"ReadingSharedWithNobody", "read", "", IoError::SharingViolation,
                    IoError::SharingViolation},
        ForeignOpen{"WritingSharedWithReaders", "write", "r", IoError::SharingViolation,
                    IoError::SharingViolation},
        ForeignOpen{"WritingSharedWithWriters", "write", "rw", IoError::SharingViolation,
                    IoError::SharingViolation}),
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

// A rename over a file that the system refused: tried again while someone else has one of the
// files open, and reported as that (32) once the time is over, never as a file that may not be
// written; reported at once when the file may indeed not be replaced, or for any other error.
struct RefusedRename {
    const char* name;
    DWORD renameError;
    DWORD targetOpenError;
    bool tryAgain;
    int code;
};

std::ostream& operator<<(std::ostream& out, const RefusedRename& refused)
{
    return out << refused.name;
}

class RefusedRenames : public testing::TestWithParam<RefusedRename> {};

TEST_P(RefusedRenames, AreTriedAgainOnlyWhileAFileIsHeld)
{
    const RefusedReplace judged =
        JudgeRefusedReplace(GetParam().renameError, GetParam().targetOpenError);
    EXPECT_EQ(judged.tryAgain, GetParam().tryAgain);
    EXPECT_EQ(SystemError(judged.error).code(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Saving, RefusedRenames,
    testing::Values(RefusedRename{"TargetBeingRead", ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                                  true, IoError::SharingViolation},
                    RefusedRename{"TargetJustLetGo", ERROR_ACCESS_DENIED, ERROR_SUCCESS, true,
                                  IoError::SharingViolation},
                    RefusedRename{"TargetJustGone", ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, true,
                                  IoError::SharingViolation},
                    RefusedRename{"NewFileBeingRead", ERROR_SHARING_VIOLATION, ERROR_SUCCESS, true,
                                  IoError::SharingViolation},
                    RefusedRename{"TargetMayNotBeReplaced", ERROR_ACCESS_DENIED,
                                  ERROR_ACCESS_DENIED, false, IoError::AccessDenied},
                    RefusedRename{"DiskFull", ERROR_DISK_FULL, ERROR_SUCCESS, false,
                                  IoError::NoSpaceOnDisk}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder's lock file refused: a lock that its holder let go while another program (Explorer,
// an indexer) had it open for its attributes is still there and refuses every opening, its
// attributes' included, as access denied; it is waited for, not taken for a folder that may not
// be written, where a save goes on unlocked.
struct RefusedLockCase {
    const char* name;
    DWORD lockError;
    DWORD attributesError;
    RefusedLock judged;
};

std::ostream& operator<<(std::ostream& out, const RefusedLockCase& refused)
{
    return out << refused.name;
}

class RefusedLocks : public testing::TestWithParam<RefusedLockCase> {};

TEST_P(RefusedLocks, AreWaitedForUnlessTheFolderMayNotBeWritten)
{
    EXPECT_EQ(JudgeRefusedLock(GetParam().lockError, GetParam().attributesError),
              GetParam().judged);
}

INSTANTIATE_TEST_SUITE_P(
    Saving, RefusedLocks,
    testing::Values(RefusedLockCase{"HeldByAnotherSave", ERROR_SHARING_VIOLATION, ERROR_SUCCESS,
                                    RefusedLock::Held},
                    RefusedLockCase{"LetGoAndStillOpenElsewhere", ERROR_ACCESS_DENIED,
                                    ERROR_ACCESS_DENIED, RefusedLock::Going},
                    RefusedLockCase{"NameTakenByWhatCannotBeOpened", ERROR_ACCESS_DENIED,
                                    ERROR_SUCCESS, RefusedLock::Going},
                    RefusedLockCase{"FolderMayNotBeWritten", ERROR_ACCESS_DENIED,
                                    ERROR_FILE_NOT_FOUND, RefusedLock::FolderNotWritable},
                    RefusedLockCase{"FolderGone", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                                    RefusedLock::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// Something that cannot be opened under the lock's name: the save waits a moment for it to go,
// then is refused as when another save holds the folder, and writes nothing unlocked.
TEST(Saving, LockNameThatStaysTakenIs32)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    fs::create_directory(dir / ".symptra-lock");
    EXPECT_EQ(ErrorCodeOf([&] { WriteQuestList(NewQuests, file); }), IoError::SharingViolation);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{".symptra-lock", "List.txt"}));
}

// The file that a save replaces is opened with the rights that replacing it takes, so that the
// system checks its access list for them before anything changes.
TEST(Saving, HoldsTheReplacedFileWithTheRightsToReplaceIt)
{
    TempDir dir;
    const savesystem::Handle held = savesystem::HoldForReplacing(dir.copy("List.txt"));
    PUBLIC_OBJECT_BASIC_INFORMATION information{};
    ASSERT_EQ(::NtQueryObject(reinterpret_cast<HANDLE>(held.native()), ObjectBasicInformation,
                              &information, sizeof information, nullptr),
              0);
    EXPECT_EQ(information.GrantedAccess & (DELETE | FILE_WRITE_DATA), DELETE | FILE_WRITE_DATA);
}

// Gives a file the access list of a security descriptor string, inheriting nothing from its
// folder.
bool SetProtectedAccessList(const fs::path& file, const wchar_t* descriptor)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                &security, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL access = nullptr;
    ::GetSecurityDescriptorDacl(security, &present, &access, &defaulted);
    std::wstring name = file.wstring();
    const DWORD set =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, access, nullptr);
    ::LocalFree(security);
    return set == ERROR_SUCCESS;
}

// Whether a file's access list is kept from inheriting its folder's, and how many entries it has.
std::pair<bool, int> AccessListOf(const fs::path& file)
{
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &access, nullptr, &security) != ERROR_SUCCESS)
        return {false, -1};
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(security, &control, &revision);
    const std::pair<bool, int> list{(control & SE_DACL_PROTECTED) != 0,
                                    access ? access->AceCount : -1};
    ::LocalFree(security);
    return list;
}

// The new file takes over the access list of the one it replaces, inheriting nothing from the
// folder where that one inherited nothing (the system adds the folder's entries otherwise).
TEST(Saving, TakesOverWhetherTheAccessListInherits)
{
    EXPECT_EQ(AccessListInformation(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED),
              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION);
    EXPECT_EQ(AccessListInformation(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED),
              DACL_SECURITY_INFORMATION);
}

// A list whose inheritance was turned off keeps it through a save, with its entries alone.
TEST(Saving, KeepsAnAccessListThatInheritsNothing)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    ASSERT_TRUE(SetProtectedAccessList(file, L"D:P(A;;FA;;;WD)"));
    if (!AccessListOf(file).first)
        GTEST_SKIP() << "this system keeps no access lists of files";
    WriteQuestList(NewQuests, file);
    EXPECT_EQ(AccessListOf(file), std::make_pair(true, 1));
}

// A texts file that users may only read: the save of both files is refused when it opens the
// texts file, before the list is replaced.
TEST(PairSave, TextsThatMayOnlyBeReadAre5BeforeAnythingChanges)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    ASSERT_TRUE(SetProtectedAccessList(textsFile, L"D:P(A;;FR;;;WD)"));
    const HANDLE writable = ::CreateFileW(textsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (writable != INVALID_HANDLE_VALUE) {
        ::CloseHandle(writable);
        GTEST_SKIP() << "this system lets the file be written whatever its access list";
    }
    {
        QuestionnaireSave save;
        save.openList(listFile);
        EXPECT_EQ(ErrorCodeOf([&] { save.openTexts(textsFile); }), IoError::AccessDenied);
    }
    EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    SetProtectedAccessList(textsFile, L"D:P(A;;FA;;;WD)"); // for the folder's removal
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedMarkers, testing::ValuesIn(PlantedMarkerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
