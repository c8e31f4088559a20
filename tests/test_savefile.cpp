// Opening, locking and replacing files: the error codes, the sharing between two copies of the
// program, and saves that fail or are killed half-way.

#include "datatesttools.h"
#include "interruptedsave.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "savefile.h"
#include "textreader.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

const questList NewQuests{1, {{u"Новый вопрос", {u"Да", u"Нет"}}}};
const textList NewTexts{1, {{u"Новый текст", {0}}}};

int errorCodeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

// Runs body in a child process and returns its exit status as waitpid gives it.
int runInChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Another copy of the program that holds a file open until this object goes: hold(file) runs
// in a child process and calls held() while it has the file open.
class OtherProcess {
public:
    using Hold = std::function<void(const std::function<void()>& held)>;

    explicit OtherProcess(const Hold& hold)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            auto tell = [&](char result) {
                [[maybe_unused]] auto written = ::write(ready[1], &result, 1);
            };
            try {
                hold([&] {
                    tell('y');
                    char byte;
                    [[maybe_unused]] auto got = ::read(release[0], &byte, 1);
                });
            } catch (...) {
                tell('n');
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char result = 'n';
        [[maybe_unused]] auto got = ::read(ready[0], &result, 1);
        ::close(ready[0]);
        holding_ = result == 'y';
    }
    ~OtherProcess() { finish(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool holding() const { return holding_; }
    void finish()
    {
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

TEST(OpeningForReading, MissingFileIs2)
{
    TempDir dir;
    EXPECT_EQ(errorCodeOf([&] { TextReader in(dir / "List.txt"); }), 2);
}

TEST(OpeningForReading, MissingFolderIs3)
{
    TempDir dir;
    EXPECT_EQ(errorCodeOf([&] { TextReader in(dir / "missing" / "List.txt"); }), 3);
    WriteBytes(dir / "file", "x");
    EXPECT_EQ(errorCodeOf([&] { TextReader in(dir / "file" / "List.txt"); }), 3);
}

TEST(OpeningForReading, DirectoryOrPipeIs5)
{
    TempDir dir;
    fs::create_directory(dir / "List.txt");
    EXPECT_EQ(errorCodeOf([&] { TextReader in(dir / "List.txt"); }), 5);
    ASSERT_EQ(::mkfifo((dir / "textsFile.txt").c_str(), 0644), 0);
    EXPECT_EQ(errorCodeOf([&] { TextReader in(dir / "textsFile.txt"); }), 5);
}

TEST(Saving, MissingFolderIs3)
{
    TempDir dir;
    EXPECT_EQ(errorCodeOf([&] { SaveFile save(dir / "missing" / "List.txt"); }), 3);
}

TEST(Saving, DirectoryOfThatNameIs5)
{
    TempDir dir;
    fs::create_directory(dir / "List.txt");
    EXPECT_EQ(errorCodeOf([&] { WriteQuestList(NewQuests, dir / "List.txt"); }), 5);
    EXPECT_TRUE(fs::is_directory(dir / "List.txt"));
}

TEST(Saving, ReadOnlyFileIs5AndStaysUnchanged)
{
    TempDir dir;
    for (const mode_t mode : {0444, 0555, 0}) {
        const fs::path file = dir.copy("List.txt");
        ::chmod(file.c_str(), mode);
        EXPECT_EQ(errorCodeOf([&] { WriteQuestList(NewQuests, file); }), 5) << mode;
        EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
        EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
        ::chmod(file.c_str(), 0644);
    }
}

TEST(Saving, NewFileIsCreated)
{
    TempDir dir;
    WriteQuestList(NewQuests, dir / "List.txt");
    questList back;
    ReadQuestList(back, dir / "List.txt");
    EXPECT_EQ(back, NewQuests);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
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

TEST(Saving, AbandonedSaveChangesNothing)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    {
        SaveFile save(file);
        save.out().write(u"half");
    }
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
}

TEST(Saving, AFailedReadingLeavesTheFileFree)
{
    TempDir dir;
    const fs::path file = dir.copy("list_count_glued.txt", "List.txt");
    questList list;
    EXPECT_THROW(ReadQuestList(list, file), IoError);
    EXPECT_NO_THROW(WriteQuestList(NewQuests, file));
}

TEST(Saving, FullDiskIs112AndLeavesTheOldFile)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    questList big;
    big.questions.assign(200, {std::u16string(100, u'ж'), {u"Да", u"Нет"}});
    big.n = 200;
    // A file size limit makes writing fail the way a full disk does, for root too.
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return errorCodeOf([&] { WriteQuestList(big, file); });
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 112);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
}

TEST(Saving, FailedPairSaveLeavesBothFiles)
{
    TempDir dir;
    const fs::path list = dir.copy("List.txt");
    const fs::path texts = dir.copy("textsFile.txt");
    textList bigTexts;
    bigTexts.texts.assign(200, {std::u16string(100, u'ж'), TArrInt(50, -1)});
    bigTexts.n = 200;
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return errorCodeOf([&] {
            QuestionnaireSave save;
            save.openList(list);
            save.openTexts(texts);
            save.commit(NewQuests, bigTexts);
        });
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 112);
    EXPECT_EQ(ReadBytes(list), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(ReadBytes(texts), ReadBytes(Fixture("textsFile.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

TEST(Sharing, SaveWhileAnotherCopyReadsIs32)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    OtherProcess reader([&](const auto& held) {
        TextReader in(file);
        held();
    });
    ASSERT_TRUE(reader.holding());
    EXPECT_EQ(errorCodeOf([&] { WriteQuestList(NewQuests, file); }), 32);
    EXPECT_EQ(errorCodeOf([&] {
                  QuestionnaireSave save;
                  save.openList(file);
              }),
              32);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_NO_THROW(TextReader in(file)) << "two readers share the file";
    reader.finish();
    EXPECT_NO_THROW(WriteQuestList(NewQuests, file));
}

TEST(Sharing, ReadWhileAnotherCopySavesIs32)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    OtherProcess saver([&](const auto& held) {
        SaveFile save(file);
        held();
    });
    ASSERT_TRUE(saver.holding());
    questList list;
    EXPECT_EQ(errorCodeOf([&] { ReadQuestList(list, file); }), 32);
    EXPECT_EQ(errorCodeOf([&] { SaveFile save(file); }), 32);
    saver.finish();
    EXPECT_NO_THROW(ReadQuestList(list, file));
}

// The editor's save while the other edition holds one of the two files: reading it, or in the
// middle of a save of its own. The save is refused with "I/O error 32" and neither file changes.
struct HeldFile {
    const char* file;
    bool writing;
};

std::ostream& operator<<(std::ostream& out, const HeldFile& held)
{
    return out << held.file << (held.writing ? " being written" : " being read");
}

class EditorSaveWhileHeld : public testing::TestWithParam<HeldFile> {};

TEST_P(EditorSaveWhileHeld, Is32AndChangesNothing)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    const fs::path held = dir / GetParam().file;
    OtherProcess other([&](const auto& hold) {
        if (GetParam().writing) {
            SaveFile save(held);
            save.out().write(u"half");
            hold();
        } else {
            TextReader in(held);
            hold();
        }
    });
    ASSERT_TRUE(other.holding());
    const auto entriesBefore = FolderEntries(dir.path());

    std::string message;
    try {
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 32);
        message = error.what();
    }
    EXPECT_EQ(message, "I/O error 32");
    EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), entriesBefore) << "nothing of the refused save is left";
    other.finish();
    EXPECT_NO_THROW({
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
    });
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Sharing, EditorSaveWhileHeld,
                         testing::Values(HeldFile{"List.txt", false}, HeldFile{"List.txt", true},
                                         HeldFile{"textsFile.txt", false},
                                         HeldFile{"textsFile.txt", true}));

// A save of both files killed at each of its steps: the next reading finds both files old or
// both new, never one of each, and nothing of the save is left in the folder.
class KilledPairSave : public testing::TestWithParam<PairStep> {};

// Kills a child process's save of NewQuests and NewTexts over the two files at a step.
void KillSaveAt(PairStep killAt, const fs::path& listFile, const fs::path& textsFile)
{
    const int status = runInChild([&] {
        QuestionnaireSave save([killAt](PairStep step) {
            if (step == killAt)
                ::raise(SIGKILL);
        });
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_P(KilledPairSave, NextReadingFindsBothOldOrBothNew)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    KillSaveAt(GetParam(), listFile, textsFile);

    questList quests;
    ReadQuestList(quests, listFile);
    textList texts;
    ReadTextList(texts, 1, textsFile);
    const bool renamed = GetParam() != PairStep::BothWritten;
    if (renamed) {
        EXPECT_EQ(quests, NewQuests);
        EXPECT_EQ(texts, NewTexts);
        EXPECT_FALSE(fs::exists(dir / ".symptra-save")) << "the reading finished the save";
    } else {
        EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
        EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
    }
    FinishInterruptedSave(dir.path());
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

std::string StepName(const testing::TestParamInfo<PairStep>& info)
{
    switch (info.param) {
    case PairStep::BothWritten:
        return "BothWritten";
    case PairStep::MarkerPlaced:
        return "MarkerPlaced";
    case PairStep::FirstRenamed:
        return "FirstRenamed";
    case PairStep::SecondRenamed:
        return "SecondRenamed";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledPairSave,
                         testing::Values(PairStep::BothWritten, PairStep::MarkerPlaced,
                                         PairStep::FirstRenamed, PairStep::SecondRenamed),
                         StepName);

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
    KillSaveAt(PairStep::MarkerPlaced, dir / "List.txt", dir / "textsFile.txt");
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

TEST(PairSave, SaveStillRunningIsNotFinishedByOthers)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    OtherProcess saver([&](const auto& held) {
        QuestionnaireSave save([&](PairStep step) {
            if (step == PairStep::FirstRenamed)
                held();
        });
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
    });
    ASSERT_TRUE(saver.holding());
    FinishInterruptedSave(dir.path());
    EXPECT_TRUE(fs::exists(dir / ".symptra-save"));
    EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 4u) << "both files, the marker, one temporary";
    saver.finish();
    questList quests;
    ReadQuestList(quests, listFile);
    textList texts;
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, NewQuests);
    EXPECT_EQ(texts, NewTexts);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

TEST(PairSave, WritesBothFiles)
{
    TempDir dir;
    dir.copy("List.txt");
    dir.copy("textsFile.txt");
    CurrentDirectory here(dir.path());
    QuestionnaireSave save;
    save.openList();
    save.openTexts();
    save.commit(NewQuests, NewTexts);
    EXPECT_EQ(ReadBytes(dir / "List.txt"), "1\r\nНовый вопрос\r\nДа;Нет\r\n");
    EXPECT_EQ(ReadBytes(dir / "textsFile.txt"), "1\r\nНовый текст\r\n0 \r\n");
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

TEST(PairSave, TextsThatCannotBeReplacedLeaveBothFiles)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    fs::create_directory(dir / "textsFile.txt");
    {
        QuestionnaireSave save;
        save.openList(listFile);
        EXPECT_EQ(errorCodeOf([&] { save.openTexts(dir / "textsFile.txt"); }), 5);
    }
    EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    EXPECT_NO_THROW(WriteQuestList(NewQuests, listFile)) << "the lock went with the save";
}

TEST(PairSave, CommitNeedsBothFilesOpen)
{
    TempDir dir;
    QuestionnaireSave save;
    save.openList(dir / "List.txt");
    EXPECT_THROW(save.commit(NewQuests, NewTexts), std::logic_error);
}

// A temporary file is judged by whether its writer still holds it, never by the process id in
// its name: a saver in another pid namespace or on another host keeps its file.
TEST(LeftTemporaries, OnlyThoseWhoseWriterIsGoneAreRemoved)
{
    TempDir dir;
    dir.copy("List.txt");
    const pid_t dead = [] {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }();
    // Written by a process whose id means nothing here, and still held by it.
    const std::string heldByOther = ".List.txt.symptra-" + std::to_string(dead) + ".tmp";
    OtherProcess writer([&](const auto& held) {
        const int fd = ::open((dir / heldByOther).c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            throw std::runtime_error("no lock");
        held();
    });
    ASSERT_TRUE(writer.holding());
    // Left by saves that are over, one of them under the id of a process that still runs.
    const std::string leftUnderLiveId = ".Other.txt.symptra-" + std::to_string(::getpid()) + ".tmp";
    const std::string left = ".textsFile.txt.symptra-Ab3xY9qZ0kLm.tmp";
    for (const auto& name : {leftUnderLiveId, left, std::string(".notes.tmp"),
                             std::string(".symptra-x1.tmp"), std::string(".a.symptra-x_1.tmp")})
        WriteBytes(dir / name, "half");
    fs::create_directory(dir / ".b.symptra-dir.tmp");
    fs::create_symlink("List.txt", dir / ".c.symptra-link.tmp");

    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_EQ(
        FolderEntries(dir.path()),
        (std::set<std::string>{"List.txt", heldByOther, ".notes.tmp", ".symptra-x1.tmp",
                               ".a.symptra-x_1.tmp", ".b.symptra-dir.tmp", ".c.symptra-link.tmp"}));
    writer.finish();
    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_FALSE(fs::exists(dir / heldByOther)) << "its writer is gone now";
}

// A marker that someone planted in a shared folder: nothing it names is acted on, whoever reads
// or saves there, and the marker itself is left as it is. Saves go on.
struct PlantedMarker {
    const char* name;
    std::vector<std::string> names; // the marker's names; none: a directory of the marker's name
    bool garbage = false;
};

std::ostream& operator<<(std::ostream& out, const PlantedMarker& planted)
{
    return out << planted.name;
}

class PlantedMarkers : public testing::TestWithParam<PlantedMarker> {};

TEST_P(PlantedMarkers, AreLeftAloneAndNeverActedOn)
{
    TempDir dir;
    fs::create_directory(dir / "work");
    fs::create_directory(dir / "outside");
    const fs::path work = dir / "work";
    const fs::path listFile = dir.copy("List.txt", "work/List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt", "work/textsFile.txt");
    WriteBytes(work / "about.txt", "about");
    WriteBytes(dir / "outside" / "victim.txt", "victim");
    WriteBytes(dir / "outside" / "List.txt", "outside list");
    // Temporary files as the marker names them, a link named like one and a second name of a
    // file outside.
    WriteBytes(work / ".textsFile.txt.symptra-a1.tmp", "planted texts");
    fs::create_symlink(dir / "outside" / "victim.txt", work / ".List.txt.symptra-link1.tmp");
    fs::create_hard_link(dir / "outside" / "victim.txt", work / ".List.txt.symptra-hard1.tmp");

    const fs::path marker = work / ".symptra-save";
    std::string markerBytes = GetParam().garbage ? "symptra save 1\nList.txt" : "symptra save 1\n";
    for (std::string name : GetParam().names) {
        if (name.starts_with("@"))
            name = (dir / name.substr(1)).string();
        markerBytes += name + '\0';
    }
    if (GetParam().names.empty() && !GetParam().garbage)
        fs::create_directory(marker);
    else
        WriteBytes(marker, markerBytes);
    const auto outsideBefore = FolderEntries(dir / "outside");

    const auto untouched = [&] {
        EXPECT_EQ(ReadBytes(dir / "outside" / "victim.txt"), "victim");
        EXPECT_EQ(ReadBytes(dir / "outside" / "List.txt"), "outside list");
        EXPECT_EQ(FolderEntries(dir / "outside"), outsideBefore);
        EXPECT_EQ(ReadBytes(work / "about.txt"), "about");
        EXPECT_TRUE(fs::is_symlink(work / ".List.txt.symptra-link1.tmp"));
        if (fs::is_directory(marker))
            EXPECT_TRUE(GetParam().names.empty());
        else
            EXPECT_EQ(ReadBytes(marker), markerBytes) << "the marker is left as it is";
    };

    questList quests;
    ReadQuestList(quests, listFile);
    textList texts;
    ReadTextList(texts, 3, textsFile);
    FinishInterruptedSave(work);
    EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
    untouched();

    EXPECT_NO_THROW({
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
    }) << "a planted marker must not make saves fail";
    ReadQuestList(quests, listFile);
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, NewQuests);
    EXPECT_EQ(texts, NewTexts);
    untouched();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedMarkers,
    testing::Values(PlantedMarker{"AbsolutePaths",
                                  {"@outside/victim.txt", "List.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "@outside/List.txt"}},
                    PlantedMarker{"ParentFolder",
                                  {"../outside/victim.txt", "List.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
                    PlantedMarker{"AnotherFilesName",
                                  {"about.txt", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                                   "textsFile.txt"}},
                    PlantedMarker{"AnotherFileAsTarget",
                                  {".textsFile.txt.symptra-a1.tmp", "about.txt",
                                   ".List.txt.symptra-b2.tmp", "List.txt"}},
                    PlantedMarker{"TheOtherFilesTemporary",
                                  {".textsFile.txt.symptra-a1.tmp", "List.txt",
                                   ".List.txt.symptra-b2.tmp", "textsFile.txt"}},
                    PlantedMarker{"SubfolderName",
                                  {"sub/.List.txt.symptra-a1.tmp", "List.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
                    PlantedMarker{"OneFileTwice",
                                  {".textsFile.txt.symptra-a1.tmp", "textsFile.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
                    PlantedMarker{"ALinkAsTemporary",
                                  {".List.txt.symptra-link1.tmp", "List.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
                    PlantedMarker{"ASecondNameAsTemporary",
                                  {".List.txt.symptra-hard1.tmp", "List.txt",
                                   ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
                    PlantedMarker{"Garbage", {}, true}, PlantedMarker{"ADirectory", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A finisher stopped between its two renames keeps the folder: a save meanwhile is refused and a
// reading of the file not yet renamed too, so that nothing mixes the two questionnaires.
TEST(PairSave, FinisherStalledBetweenItsRenamesKeepsOtherSavesOut)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    KillSaveAt(PairStep::MarkerPlaced, listFile, textsFile);
    OtherProcess finisher([&](const auto& held) {
        FinishInterruptedSave(dir.path(), [&](PairStep step) {
            if (step == PairStep::FirstRenamed)
                held();
        });
    });
    ASSERT_TRUE(finisher.holding());
    const questList later{1, {{u"Позже", {u"Да", u"Нет"}}}};
    const textList laterTexts{1, {{u"Позже", {1}}}};
    const auto saveLater = [&] {
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(later, laterTexts);
    };
    EXPECT_EQ(errorCodeOf(saveLater), 32);
    textList texts;
    EXPECT_EQ(errorCodeOf([&] { ReadTextList(texts, 1, textsFile); }), 32);
    EXPECT_TRUE(fs::exists(dir / ".symptra-save"));

    finisher.finish();
    questList quests;
    ReadQuestList(quests, listFile);
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, NewQuests);
    EXPECT_EQ(texts, NewTexts);
    EXPECT_EQ(errorCodeOf(saveLater), 0);
    ReadQuestList(quests, listFile);
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, later);
    EXPECT_EQ(texts, laterTexts);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

// A saver removes its marker only while it is still its own.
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

} // namespace
