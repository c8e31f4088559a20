// Saving and reading what only POSIX systems have: pipes, file size limits, permission bits and
// symbolic links.

#include "childprocess.h"
#include "interruptedsave.h"
#include "questionnaire.h"
#include "savetesttools.h"
#include "textreader.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A file size limit makes writing fail the way a full disk does, for root too.
void LimitFileSize()
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// file: saves a list larger than the limit over it; the exit code is the save's error code.
int ListSaveOnFullDisk(const ScenarioArgs& args)
{
    questList big;
    big.questions.assign(200, {std::u16string(100, u'ж'), {u"Да", u"Нет"}});
    big.n = 200;
    LimitFileSize();
    return ErrorCodeOf([&] { WriteQuestList(big, PathFromUtf8(args.at(0))); });
}

// list file, texts file: the same with a save of both files, the texts (one code for the one
// question) larger than the limit.
int PairSaveOnFullDisk(const ScenarioArgs& args)
{
    textList bigTexts;
    bigTexts.texts.assign(200, {std::u16string(100, u'ж'), TArrInt(1, -1)});
    bigTexts.n = 200;
    LimitFileSize();
    return ErrorCodeOf([&] {
        QuestionnaireSave save;
        save.openList(PathFromUtf8(args.at(0)));
        save.openTexts(PathFromUtf8(args.at(1)));
        save.commit(NewQuests, bigTexts);
    });
}

const Scenarios scenarios{{"list-save-on-full-disk", ListSaveOnFullDisk},
                          {"pair-save-on-full-disk", PairSaveOnFullDisk}};

TEST(OpeningForReading, PipeIs5)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "textsFile.txt").c_str(), 0644), 0);
    EXPECT_EQ(ErrorCodeOf([&] { TextReader in(dir / "textsFile.txt"); }), IoError::AccessDenied);
}

TEST(Saving, KeepsThePermissionsOfTheOldFile)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    ::chmod(file.c_str(), 0640);
    WriteQuestList(NewQuests, file);
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Saving, ThroughASymbolicLinkReplacesTheLinkedFile)
{
    TempDir dir;
    fs::create_directory(dir / "real");
    dir.copy("List.txt", "real/List.txt");
    fs::create_symlink("real/List.txt", dir / "List.txt");
    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_TRUE(fs::is_symlink(dir / "List.txt"));
    questList back;
    ReadQuestList(back, dir / "real" / "List.txt");
    EXPECT_EQ(back, NewQuests);
}

TEST(Saving, FullDiskIs112AndLeavesTheOldFile)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    EXPECT_EQ(RunChild("list-save-on-full-disk", {Utf8(file)}),
              (Outcome{false, IoError::NoSpaceOnDisk}));
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
}

TEST(Saving, FailedPairSaveLeavesBothFiles)
{
    TempDir dir;
    const fs::path list = dir.copy("List.txt");
    const fs::path texts = dir.copy("textsFile.txt");
    EXPECT_EQ(RunChild("pair-save-on-full-disk", {Utf8(list), Utf8(texts)}),
              (Outcome{false, IoError::NoSpaceOnDisk}));
    EXPECT_EQ(ReadBytes(list), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(ReadBytes(texts), ReadBytes(Fixture("textsFile.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

// Both data files are links into one other folder: the save puts its marker beside the linked
// files, and a reading through the links looks for it there.
TEST(KilledPairSave, ThroughLinksIsFinishedByAReadingThroughThem)
{
    TempDir dir;
    fs::create_directory(dir / "real");
    dir.copy("List.txt", "real/List.txt");
    dir.copy("textsFile.txt", "real/textsFile.txt");
    fs::create_symlink("real/List.txt", dir / "List.txt");
    fs::create_symlink("real/textsFile.txt", dir / "textsFile.txt");
    KillPairSaveAt(PairStep::MarkerPlaced, dir / "List.txt", dir / "textsFile.txt");
    ASSERT_TRUE(fs::exists(dir / "real" / ".symptra-save"));

    questList quests;
    ReadQuestList(quests, dir / "List.txt");
    textList texts;
    ReadTextList(texts, 1, dir / "textsFile.txt");
    EXPECT_EQ(quests, NewQuests);
    EXPECT_EQ(texts, NewTexts);
    EXPECT_EQ(FolderEntries(dir / "real"), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    EXPECT_TRUE(fs::is_symlink(dir / "List.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "textsFile.txt"));
}

// A symbolic link named like a temporary file is no temporary file of a save: it stays.
TEST(LeftTemporaries, ALinkNamedLikeOneStays)
{
    TempDir dir;
    dir.copy("List.txt");
    fs::create_symlink("List.txt", dir / ".c.symptra-link.tmp");
    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::set<std::string>{"List.txt", ".c.symptra-link.tmp"}));
    EXPECT_TRUE(fs::is_symlink(dir / ".c.symptra-link.tmp"));
}

// A saver removes its marker only while it is still its own. (Windows replaces no file that is
// open, so there nobody can put another marker in the place of one whose saver holds it.)
TEST(PairSave, RemovesOnlyItsOwnMarker)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    const fs::path marker = dir / ".symptra-save";
    QuestionnaireSave save([&](PairStep step) {
        if (step == PairStep::FirstRenamed) {
            WriteBytes(dir / "other", "another marker");
            fs::rename(dir / "other", marker);
        }
    });
    save.openList(listFile);
    save.openTexts(textsFile);
    save.commit(NewQuests, NewTexts);
    EXPECT_EQ(ReadBytes(marker), "another marker");
    questList quests;
    ReadQuestList(quests, listFile);
    EXPECT_EQ(quests, NewQuests);
}

// Every case with a symbolic link to the file outside planted under a temporary file's name,
// and one more whose marker names that link as a temporary file.
std::vector<PlantedMarker> CasesWithALink()
{
    std::vector<PlantedMarker> cases = PlantedMarkerCases();
    cases.push_back({"ALinkAsTemporary",
                     {".List.txt.symptra-link1.tmp", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                      "textsFile.txt"}});
    for (PlantedMarker& planted : cases)
        planted.link = true;
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedMarkers, testing::ValuesIn(CasesWithALink()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
