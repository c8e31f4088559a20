// A save handed the content it expects (what the editor read or wrote last) replaces both files
// only while the folder still holds that content; otherwise it writes nothing and throws
// QuestionnaireChanged, so that another station's save is not lost unseen.

#include "datatesttools.h"
#include "questionnaire.h"

#include <functional>
#include <ostream>
#include <set>

namespace {

const questList Quests{1, {{u"Вопрос", {u"Да", u"Нет"}}}};
const textList Texts{1, {{u"Совет", {0}}}};
const std::string OtherStationsList = "1\r\nВопрос другого компьютера\r\nДа;Нет\r\n";

struct Folder {
    TempDir dir;
    fs::path list = dir / "List.txt";
    fs::path texts = dir / "textsFile.txt";
    Folder()
    {
        dir.copy("List.txt");
        dir.copy("textsFile.txt");
    }
    PairContent read() const { return {ContentOf(list), ContentOf(texts)}; }
};

PairContent Save(const Folder& folder, const std::optional<PairContent>& expected,
                 const PairSteps& steps = {})
{
    QuestionnaireSave save(steps);
    if (expected)
        save.expect(*expected);
    save.openList(folder.list);
    save.openTexts(folder.texts);
    return save.commit(Quests, Texts);
}

} // namespace

TEST(ExpectedSave, ReplacesThePairItWasReadFromAndTellsWhatItWrote)
{
    const Folder folder;
    const PairContent written = Save(folder, folder.read());
    EXPECT_EQ(written.list, DigestOf(ReadBytes(folder.list)));
    EXPECT_EQ(written.texts, DigestOf(ReadBytes(folder.texts)));
    // What a save wrote is what the next one expects.
    EXPECT_NO_THROW(Save(folder, written));
}

// Puts bytes of the same length in a file and gives it back its time: only its content tells.
void RewriteKeepingSizeAndTime(const fs::path& file)
{
    const auto time = fs::last_write_time(file);
    std::string bytes = ReadBytes(file);
    bytes.back() = bytes.back() == 'x' ? 'y' : 'x';
    WriteBytes(file, bytes);
    fs::last_write_time(file, time);
}

// What the folder held when it was read, and what another station did before the save.
struct Change {
    const char* name;
    bool listMissingWhenRead;
    std::function<void(const Folder&)> made;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class ChangedSinceReading : public testing::TestWithParam<Change> {};

TEST_P(ChangedSinceReading, WritesNothingAndLeavesNoTemporaryFile)
{
    const Folder folder;
    if (GetParam().listMissingWhenRead)
        fs::remove(folder.list);
    const PairContent read = folder.read();
    GetParam().made(folder);
    const std::string list = ReadBytes(folder.list);
    const std::string texts = ReadBytes(folder.texts);
    const std::set<std::string> entries = FolderEntries(folder.dir.path());
    EXPECT_THROW(Save(folder, read), QuestionnaireChanged);
    EXPECT_EQ(ReadBytes(folder.list), list);
    EXPECT_EQ(ReadBytes(folder.texts), texts);
    EXPECT_EQ(FolderEntries(folder.dir.path()), entries);
    // Without the expectation the save goes through.
    Save(folder, std::nullopt);
    EXPECT_EQ(ReadBytes(folder.list), "1\r\nВопрос\r\nДа;Нет\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    ExpectedSave, ChangedSinceReading,
    testing::Values(
        Change{"ListRewritten", false,
               [](const Folder& folder) { RewriteKeepingSizeAndTime(folder.list); }},
        Change{"TextsRewritten", false,
               [](const Folder& folder) { RewriteKeepingSizeAndTime(folder.texts); }},
        Change{"ListCreated", true,
               [](const Folder& folder) { WriteBytes(folder.list, OtherStationsList); }},
        Change{"ListRemoved", false, [](const Folder& folder) { fs::remove(folder.list); }}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Another station on a file share does not see this computer's locks: it may put its file in
// place by a rename while this save runs. The save still sees it, as late as it can look.
TEST(ExpectedSave, SeesAFilePutInPlaceWhileItRuns)
{
    const Folder folder;
    const PairContent read = folder.read();
    const fs::path othersTemporary = folder.dir / "other-station.tmp";
    bool renamed = false;
    const auto otherStationSaves = [&](PairStep step) {
        if (step != PairStep::BothWritten)
            return;
        WriteBytes(othersTemporary, OtherStationsList);
        std::error_code error;
        fs::rename(othersTemporary, folder.list, error);
        renamed = !error;
    };
    try {
        Save(folder, read, otherStationSaves);
    } catch (const QuestionnaireChanged&) {
    }
    if (!renamed)
        GTEST_SKIP() << "this system refuses to replace a file a save holds";
    EXPECT_EQ(ReadBytes(folder.list), OtherStationsList);
    EXPECT_EQ(ReadBytes(folder.texts), ReadBytes(Fixture("textsFile.txt")));
}

// A file the reading never reached is not compared: the editor asks about it otherwise.
TEST(ExpectedSave, DoesNotCompareAFileNeverRead)
{
    const Folder folder;
    const PairContent read{ContentOf(folder.list), std::nullopt};
    RewriteKeepingSizeAndTime(folder.texts);
    EXPECT_NO_THROW(Save(folder, read));
}
