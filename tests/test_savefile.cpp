// Opening, locking and replacing files: the error codes, the sharing between two copies of the
// program, and saves that fail or are killed half-way, as every system has them. The copies are
// child processes running the scenarios below (childprocess.h); what only one system has is in
// posix/ and windows/.

#include "childprocess.h"
#include "holdwait.h"
#include "interruptedsave.h"
#include "ioerror.h"
#include "savefile.h"
#include "savepairs.h"
#include "savesystem.h"
#include "savetesttools.h"
#include "textreader.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <stdexcept>

namespace {

// Another copy's hold lasts as long as a test wants it: the refusals it asks for come after a
// short wait.
const ShorterHoldWait QuickRefusals({std::chrono::milliseconds(5), std::chrono::milliseconds(25),
                                     std::chrono::milliseconds(100)});

struct StepName {
    PairStep step;
    const char* name;
};

constexpr StepName StepNames[] = {{PairStep::BothWritten, "BothWritten"},
                                  {PairStep::MarkerPlaced, "MarkerPlaced"},
                                  {PairStep::FirstRenamed, "FirstRenamed"},
                                  {PairStep::SecondRenamed, "SecondRenamed"}};

std::string NameOf(PairStep step)
{
    for (const StepName& entry : StepNames)
        if (entry.step == step)
            return entry.name;
    return "Unknown";
}

PairStep StepNamed(const std::string& name)
{
    for (const StepName& entry : StepNames)
        if (entry.name == name)
            return entry.step;
    throw std::invalid_argument("no step " + name);
}

// The scenarios of the other process.

// file: reads it and holds it open.
int Read(const ScenarioArgs& args)
{
    TextReader in(PathFromUtf8(args.at(0)));
    HeldUntilReleased();
    return 0;
}

// file: is in the middle of saving it, half of the new file written.
int Save(const ScenarioArgs& args)
{
    SaveFile save(PathFromUtf8(args.at(0)));
    save.out().write(u"half");
    HeldUntilReleased();
    return 0;
}

// step, list file, texts file: saves NewQuests and NewTexts over the two files, and at the
// step does what it is told.
int PairSaveStoppedAt(const ScenarioArgs& args, void (*atStep)())
{
    const PairStep stopAt = StepNamed(args.at(0));
    QuestionnaireSave save([stopAt, atStep](PairStep step) {
        if (step == stopAt)
            atStep();
    });
    save.openList(PathFromUtf8(args.at(1)));
    save.openTexts(PathFromUtf8(args.at(2)));
    save.commit(NewQuests, NewTexts);
    return 0;
}

// The same save, killed at the step.
int PairSaveKilledAt(const ScenarioArgs& args)
{
    return PairSaveStoppedAt(args, KillThisProcess);
}

// The same save, held at the step until released.
int PairSaveHeldAt(const ScenarioArgs& args)
{
    return PairSaveStoppedAt(args, HeldUntilReleased);
}

// step, folder: finishes an interrupted save there, held at the step until released.
int FinishHeldAt(const ScenarioArgs& args)
{
    const PairStep holdAt = StepNamed(args.at(0));
    FinishInterruptedSave(PathFromUtf8(args.at(1)), [holdAt](PairStep step) {
        if (step == holdAt)
            HeldUntilReleased();
    });
    return 0;
}

// file: creates it as a save creates its temporary files, and holds it.
int CreateNew(const ScenarioArgs& args)
{
    const savesystem::Handle file = savesystem::CreateNew(PathFromUtf8(args.at(0)));
    if (!file)
        throw std::runtime_error("the file exists");
    HeldUntilReleased();
    return 0;
}

// file: killed while writing the new file of a save.
int KilledWhileWriting(const ScenarioArgs& args)
{
    SaveFile save(PathFromUtf8(args.at(0)));
    save.out().write(u"half");
    save.out().endLine();
    KillThisProcess();
}

// files: reads each in turn as the program reads its files, over and over until it is killed,
// whatever a reading meets; says "reading" first.
int ReadLoop(const ScenarioArgs& args)
{
    TellParent("reading");
    for (;;) {
        for (const std::string& file : args) {
            try {
                TextReader in(PathFromUtf8(file));
            } catch (const IoError&) {
            }
        }
    }
}

int Nothing(const ScenarioArgs&)
{
    return 0;
}

// folder: saves NewQuests and NewTexts over List.txt and textsFile.txt named by their bare names,
// with folder as the current folder.
int PairSaveInFolder(const ScenarioArgs& args)
{
    fs::current_path(PathFromUtf8(args.at(0)));
    QuestionnaireSave save;
    save.openList();
    save.openTexts();
    save.commit(NewQuests, NewTexts);
    return 0;
}

const Scenarios scenarios{{"read", Read},
                          {"pair-save-in-folder", PairSaveInFolder},
                          {"save", Save},
                          {"pair-save-killed-at", PairSaveKilledAt},
                          {"pair-save-held-at", PairSaveHeldAt},
                          {"finish-held-at", FinishHeldAt},
                          {"create-new", CreateNew},
                          {"killed-while-writing", KilledWhileWriting},
                          {"read-loop", ReadLoop},
                          {"nothing", Nothing}};

} // namespace

int ErrorCodeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

void KillPairSaveAt(PairStep killAt, const fs::path& listFile, const fs::path& textsFile)
{
    const Outcome outcome =
        RunChild("pair-save-killed-at", {NameOf(killAt), Utf8(listFile), Utf8(textsFile)});
    ASSERT_TRUE(outcome.killed) << "the save ended by itself with " << outcome.exitCode;
}

namespace {

TEST(OpeningForReading, MissingFileIs2)
{
    TempDir dir;
    EXPECT_EQ(ErrorCodeOf([&] { TextReader in(dir / "List.txt"); }), IoError::FileNotFound);
}

TEST(OpeningForReading, MissingFolderIs3)
{
    TempDir dir;
    EXPECT_EQ(ErrorCodeOf([&] { TextReader in(dir / "missing" / "List.txt"); }),
              IoError::InvalidFilename);
    WriteBytes(dir / "file", "x");
    EXPECT_EQ(ErrorCodeOf([&] { TextReader in(dir / "file" / "List.txt"); }),
              IoError::InvalidFilename);
}

TEST(OpeningForReading, DirectoryIs5)
{
    TempDir dir;
    fs::create_directory(dir / "List.txt");
    EXPECT_EQ(ErrorCodeOf([&] { TextReader in(dir / "List.txt"); }), IoError::AccessDenied);
}

TEST(Saving, MissingFolderIs3)
{
    TempDir dir;
    EXPECT_EQ(ErrorCodeOf([&] { SaveFile save(dir / "missing" / "List.txt"); }),
              IoError::InvalidFilename);
}

TEST(Saving, DirectoryOfThatNameIs5)
{
    TempDir dir;
    fs::create_directory(dir / "List.txt");
    EXPECT_EQ(ErrorCodeOf([&] { WriteQuestList(NewQuests, dir / "List.txt"); }),
              IoError::AccessDenied);
    EXPECT_TRUE(fs::is_directory(dir / "List.txt"));
}

TEST(Saving, ReadOnlyFileIs5AndStaysUnchanged)
{
    TempDir dir;
    // Without any write bit; where files have only a read-only attribute, that is what it sets.
    for (const int mode : {0444, 0555, 0}) {
        const fs::path file = dir.copy("List.txt");
        fs::permissions(file, static_cast<fs::perms>(mode));
        EXPECT_EQ(ErrorCodeOf([&] { WriteQuestList(NewQuests, file); }), IoError::AccessDenied)
            << std::oct << mode;
        EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
        EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
        fs::permissions(file, static_cast<fs::perms>(0644));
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

TEST(Sharing, SaveWhileAnotherCopyReadsIs32)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    OtherProcess reader("read", {Utf8(file)});
    ASSERT_TRUE(reader.holding()) << reader.said();
    EXPECT_EQ(ErrorCodeOf([&] { WriteQuestList(NewQuests, file); }), IoError::SharingViolation);
    EXPECT_EQ(ErrorCodeOf([&] {
                  QuestionnaireSave save;
                  save.openList(file);
              }),
              IoError::SharingViolation);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_NO_THROW(TextReader in(file)) << "two readers share the file";
    reader.finish();
    EXPECT_NO_THROW(WriteQuestList(NewQuests, file));
}

TEST(Sharing, ReadWhileAnotherCopySavesIs32)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    OtherProcess saver("save", {Utf8(file)});
    ASSERT_TRUE(saver.holding()) << saver.said();
    questList list;
    EXPECT_EQ(ErrorCodeOf([&] { ReadQuestList(list, file); }), IoError::SharingViolation);
    EXPECT_EQ(ErrorCodeOf([&] { SaveFile save(file); }), IoError::SharingViolation);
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
    OtherProcess other(GetParam().writing ? "save" : "read", {Utf8(held)});
    ASSERT_TRUE(other.holding()) << other.said();
    const auto entriesBefore = FolderEntries(dir.path());

    std::string message;
    try {
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(NewQuests, NewTexts);
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::SharingViolation);
        message = error.what();
    }
    EXPECT_EQ(message, "I/O error 32");
    EXPECT_EQ(FolderEntries(dir.path()), entriesBefore) << "nothing of the refused save is left";
    // A file in the middle of a save is shared with nobody on Windows, not even to look: the
    // files are compared once the other process is done, which changes neither.
    other.finish();
    EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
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

// Saves while another copy of the program reads the files over and over, of the list alone or of
// both files: a save may find a file being read and is refused then (32), but is never told
// that it may not write the file (5), and the two files are always of one questionnaire.
class SavesWhileAnotherCopyReadsInALoop : public testing::TestWithParam<bool> {};

TEST_P(SavesWhileAnotherCopyReadsInALoop, AreRefusedWith32AtMostAndKeepThePairWhole)
{
    // Enough that a save meets a reading in every small gap that a save could leave.
    constexpr int Saves = 200;
    const bool pair = GetParam();
    TempDir dir;
    const fs::path listFile = dir / "List.txt";
    const fs::path textsFile = dir / "textsFile.txt";
    const questList quests[2] = {NewQuests, {1, {{u"Другой вопрос", {u"Да", u"Нет", u"Не знаю"}}}}};
    const textList texts[2] = {NewTexts, {1, {{u"Другой текст", {2}}}}};
    std::string listBytes[2], textsBytes[2];
    for (int i = 1; i >= 0; --i) {
        SavePair(dir.path(), quests[i], texts[i]);
        listBytes[i] = ReadBytes(listFile);
        textsBytes[i] = ReadBytes(textsFile);
    }
    const auto isOneQuestionnaire = [&] {
        const std::string list = ReadBytes(listFile);
        const std::string texts = ReadBytes(textsFile);
        return (list == listBytes[0] && texts == textsBytes[0]) ||
               (list == listBytes[1] && texts == textsBytes[1]);
    };

    ChildProcess reader("read-loop", pair ? ScenarioArgs{Utf8(listFile), Utf8(textsFile)}
                                          : ScenarioArgs{Utf8(listFile)});
    ASSERT_EQ(reader.readLine(), "reading");
    std::map<int, int> codes;
    for (int save = 0; save < Saves; ++save) {
        const int which = 1 - save % 2;
        const int code = ErrorCodeOf([&] {
            if (pair)
                SavePair(dir.path(), quests[which], texts[which]);
            else
                WriteQuestList(quests[which], listFile);
        });
        ++codes[code];
        ASSERT_TRUE(code == 0 || code == IoError::SharingViolation)
            << "save " << save << " ended with " << code;
        // A pair whose second rename was refused is finished by the next reading or saving.
        if (pair && !fs::exists(dir / ".symptra-save")) {
            ASSERT_TRUE(isOneQuestionnaire()) << "after save " << save;
        }
    }
    reader.kill();

    questList readQuests;
    ReadQuestList(readQuests, listFile);
    if (pair) {
        textList readTexts;
        ReadTextList(readTexts, readQuests.n, textsFile);
        EXPECT_TRUE(isOneQuestionnaire());
    }
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    std::cout << Saves << " saves while another copy read: " << codes[0] << " went through, "
              << codes[IoError::SharingViolation] << " refused with error 32\n";
}

INSTANTIATE_TEST_SUITE_P(Sharing, SavesWhileAnotherCopyReadsInALoop, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "BothFiles" : "ListAlone");
                         });

// A save of both files killed at each of its steps: the next reading finds both files old or
// both new, never one of each, and nothing of the save is left in the folder.
class KilledPairSave : public testing::TestWithParam<PairStep> {};

TEST_P(KilledPairSave, NextReadingFindsBothOldOrBothNew)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    KillPairSaveAt(GetParam(), listFile, textsFile);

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

INSTANTIATE_TEST_SUITE_P(Steps, KilledPairSave,
                         testing::Values(PairStep::BothWritten, PairStep::MarkerPlaced,
                                         PairStep::FirstRenamed, PairStep::SecondRenamed),
                         [](const auto& info) { return NameOf(info.param); });

TEST(PairSave, SaveStillRunningIsNotFinishedByOthers)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    OtherProcess saver("pair-save-held-at", {"FirstRenamed", Utf8(listFile), Utf8(textsFile)});
    ASSERT_TRUE(saver.holding()) << saver.said();
    FinishInterruptedSave(dir.path());
    // The texts' temporary file is still there, not renamed: the texts file itself is held by
    // the save, which on Windows shares it with nobody.
    std::set<std::string> entries = EntriesBesidesFolderLock(dir.path());
    const auto temporary =
        std::find_if(entries.begin(), entries.end(), [](const std::string& name) {
            return name.starts_with(".textsFile.txt.symptra-");
        });
    ASSERT_NE(temporary, entries.end()) << "the texts are still to be renamed";
    entries.erase(temporary);
    EXPECT_EQ(entries, (std::set<std::string>{".symptra-save", "List.txt", "textsFile.txt"}));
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
    // By the files' bare names, as the program started in the folder saves them.
    ChildProcess program("pair-save-in-folder", {Utf8(dir.path())});
    EXPECT_EQ(program.finish(), (Outcome{false, 0}));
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
        EXPECT_EQ(ErrorCodeOf([&] { save.openTexts(dir / "textsFile.txt"); }),
                  IoError::AccessDenied);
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

// The pair is written only if textsFile.txt reads back with one code per question; otherwise it
// is refused before either file changes. A code may be any 32-bit number, one naming no answer
// too (a condition that can no longer be met).
struct PairCase {
    const char* name;
    questList quests;
    textList texts;
    std::string refusal; // empty: written
};

std::ostream& operator<<(std::ostream& out, const PairCase& c)
{
    return out << c.name;
}

class PairCodes : public testing::TestWithParam<PairCase> {};

TEST_P(PairCodes, WrittenOnlyIfEveryTextHasOneCodePerQuestion)
{
    const PairCase& c = GetParam();
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    std::string message;
    try {
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(c.quests, c.texts);
    } catch (const std::logic_error& error) {
        message = error.what();
    }
    EXPECT_EQ(message, c.refusal);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    if (!c.refusal.empty()) {
        EXPECT_EQ(ReadBytes(listFile), ReadBytes(Fixture("List.txt")));
        EXPECT_EQ(ReadBytes(textsFile), ReadBytes(Fixture("textsFile.txt")));
        return;
    }
    questList quests;
    ReadQuestList(quests, listFile);
    textList texts;
    ReadTextList(texts, quests.n, textsFile);
    EXPECT_EQ(quests, c.quests);
    EXPECT_EQ(texts, c.texts);
}

const quest Yes{u"Вопрос", {u"Да", u"Нет"}};

INSTANTIATE_TEST_SUITE_P(
    PairSave, PairCodes,
    testing::Values(
        PairCase{"OneCodeShort",
                 {2, {Yes, Yes}},
                 {2, {{u"Т1", {0, 1}}, {u"Т2", {0}}}},
                 "Текст 2: условий 1, а вопросов 2"},
        PairCase{
            "OneCodeMore", {1, {Yes}}, {1, {{u"Т", {0, -1}}}}, "Текст 1: условий 2, а вопросов 1"},
        PairCase{
            "CodesWithoutQuestions", {}, {1, {{u"Т", {-1}}}}, "Текст 1: условий 1, а вопросов 0"},
        PairCase{"NoQuestionsNoCodes", {}, {1, {{u"Т", {}}}}, ""},
        PairCase{"CodesOfEveryRange",
                 {4, {Yes, Yes, Yes, Yes}},
                 {2, {{u"Т1", {INT32_MIN, INT32_MAX, 255, -257}}, {u"Т2", {-1, 0, -2, 1}}}},
                 ""}));

// A temporary file is judged by whether its writer still holds it, never by the process id in
// its name: a saver in another pid namespace or on another host keeps its file.
TEST(LeftTemporaries, OnlyThoseWhoseWriterIsGoneAreRemoved)
{
    TempDir dir;
    dir.copy("List.txt");
    const long dead = [] {
        ChildProcess child("nothing", {});
        child.closeInput();
        child.wait();
        return child.id();
    }();
    // Named after a process that is over, and still held by its writer, which lives.
    const std::string heldByOther = ".List.txt.symptra-" + std::to_string(dead) + ".tmp";
    OtherProcess writer("create-new", {Utf8(dir / heldByOther)});
    ASSERT_TRUE(writer.holding()) << writer.said();
    // Left by saves that are over, one of them under the id of a process that still runs.
    const std::string leftUnderLiveId =
        ".Other.txt.symptra-" + std::to_string(ThisProcessId()) + ".tmp";
    const std::string left = ".textsFile.txt.symptra-Ab3xY9qZ0kLm.tmp";
    for (const auto& name : {leftUnderLiveId, left, std::string(".notes.tmp"),
                             std::string(".symptra-x1.tmp"), std::string(".a.symptra-x_1.tmp")})
        WriteBytes(dir / name, "half");
    fs::create_directory(dir / ".b.symptra-dir.tmp");

    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::set<std::string>{"List.txt", heldByOther, ".notes.tmp", ".symptra-x1.tmp",
                                     ".a.symptra-x_1.tmp", ".b.symptra-dir.tmp"}));
    writer.finish();
    WriteQuestList(NewQuests, dir / "List.txt");
    EXPECT_FALSE(fs::exists(dir / heldByOther)) << "its writer is gone now";
}

// A writer killed half-way leaves its temporary file; the next save removes it and leaves the
// old file as it was until then.
TEST(LeftTemporaries, OneOfAKilledWriterIsRemovedByTheNextSave)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    ASSERT_TRUE(RunChild("killed-while-writing", {Utf8(file)}).killed);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 2u) << "the file and the temporary one";
    WriteQuestList(NewQuests, file);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
}

// A marker that someone planted in a shared folder: nothing it names is acted on, whoever reads
// or saves there, and the marker itself is left as it is. Saves go on. Each system's file runs
// the cases, where the system has them with a symbolic link planted too.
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
    if (GetParam().link)
        fs::create_symlink(dir / "outside" / "victim.txt", work / ".List.txt.symptra-link1.tmp");
    fs::create_hard_link(dir / "outside" / "victim.txt", work / ".List.txt.symptra-hard1.tmp");

    const fs::path marker = work / ".symptra-save";
    std::string markerBytes = GetParam().garbage ? "symptra save 1\nList.txt" : "symptra save 1\n";
    for (std::string name : GetParam().names) {
        if (name.starts_with("@"))
            name = Utf8(dir / name.substr(1));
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
        EXPECT_EQ(fs::is_symlink(work / ".List.txt.symptra-link1.tmp"), GetParam().link);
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

// A finisher stopped between its two renames keeps the folder: a save meanwhile is refused and a
// reading of the file not yet renamed too, so that nothing mixes the two questionnaires.
TEST(PairSave, FinisherStalledBetweenItsRenamesKeepsOtherSavesOut)
{
    TempDir dir;
    const fs::path listFile = dir.copy("List.txt");
    const fs::path textsFile = dir.copy("textsFile.txt");
    KillPairSaveAt(PairStep::MarkerPlaced, listFile, textsFile);
    OtherProcess finisher("finish-held-at", {"FirstRenamed", Utf8(dir.path())});
    ASSERT_TRUE(finisher.holding()) << finisher.said();
    const questList later{1, {{u"Позже", {u"Да", u"Нет"}}}};
    const textList laterTexts{1, {{u"Позже", {1}}}};
    const auto saveLater = [&] {
        QuestionnaireSave save;
        save.openList(listFile);
        save.openTexts(textsFile);
        save.commit(later, laterTexts);
    };
    EXPECT_EQ(ErrorCodeOf(saveLater), IoError::SharingViolation);
    textList texts;
    EXPECT_EQ(ErrorCodeOf([&] { ReadTextList(texts, 1, textsFile); }), IoError::SharingViolation);
    EXPECT_TRUE(fs::exists(dir / ".symptra-save"));

    finisher.finish();
    questList quests;
    ReadQuestList(quests, listFile);
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, NewQuests);
    EXPECT_EQ(texts, NewTexts);
    EXPECT_EQ(ErrorCodeOf(saveLater), 0);
    ReadQuestList(quests, listFile);
    ReadTextList(texts, 1, textsFile);
    EXPECT_EQ(quests, later);
    EXPECT_EQ(texts, laterTexts);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

} // namespace

std::vector<PlantedMarker> PlantedMarkerCases()
{
    return {
        PlantedMarker{"AbsolutePaths",
                      {"@outside/victim.txt", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                       "@outside/List.txt"}},
        PlantedMarker{"ParentFolder",
                      {"../outside/victim.txt", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                       "textsFile.txt"}},
        PlantedMarker{"AnotherFilesName",
                      {"about.txt", "List.txt", ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
        PlantedMarker{
            "AnotherFileAsTarget",
            {".textsFile.txt.symptra-a1.tmp", "about.txt", ".List.txt.symptra-b2.tmp", "List.txt"}},
        PlantedMarker{"TheOtherFilesTemporary",
                      {".textsFile.txt.symptra-a1.tmp", "List.txt", ".List.txt.symptra-b2.tmp",
                       "textsFile.txt"}},
        PlantedMarker{"SubfolderName",
                      {"sub/.List.txt.symptra-a1.tmp", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                       "textsFile.txt"}},
        PlantedMarker{"OneFileTwice",
                      {".textsFile.txt.symptra-a1.tmp", "textsFile.txt",
                       ".textsFile.txt.symptra-a1.tmp", "textsFile.txt"}},
        PlantedMarker{"ASecondNameAsTemporary",
                      {".List.txt.symptra-hard1.tmp", "List.txt", ".textsFile.txt.symptra-a1.tmp",
                       "textsFile.txt"}},
        PlantedMarker{"Garbage", {}, true},
        PlantedMarker{"ADirectory", {}}};
}
