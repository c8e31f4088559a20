// Saves at an administrator's pace while a scanner looks at every file of the folder that
// appears or changes, holding it open for a moment, and saves killed between their renames
// meanwhile: nearly every save goes through, a refused one is refused whole, every reading finds
// one questionnaire whole (or is refused), and nothing but the two files is left at the end.

#include "childprocess.h"
#include "datatesttools.h"
#include "holdwait.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "scanner.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How long the scanner keeps each file open.
constexpr auto ScannerHold = 150ms;
constexpr int Saves = 150;
// An administrator's pace: a pause of this much between two saves.
constexpr auto ShortestPause = 200ms;
constexpr auto LongestPause = 450ms;
// One save in this many steps is killed between its renames, in another process.
constexpr int KillEvery = 25;

const questList Quests[2] = {
    {2, {{u"Болит голова?", {u"Да", u"Нет"}}, {u"Есть температура?", {u"Да", u"Нет", u"Не знаю"}}}},
    {1, {{u"Кашель есть?", {u"Сухой", u"Влажный", u"Нет"}}}}};
const textList Texts[2] = {{2, {{u"Обратитесь к терапевту", {0, -1}}, {u"Отдыхайте", {1, 1}}}},
                           {1, {{u"Пейте тёплое", {-2}}}}};

void SavePair(const fs::path& folder, int pair, const PairSteps& steps = {})
{
    QuestionnaireSave save(steps);
    save.openList(folder / "List.txt");
    save.openTexts(folder / "textsFile.txt");
    save.commit(Quests[pair], Texts[pair]);
}

int CodeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

// What a reading of both files found: the questionnaire (0 or 1), -1 for a pair of neither, or
// the reading's error code.
struct Reading {
    int code = 0;
    int pair = -1;
};

Reading ReadPair(const fs::path& folder)
{
    questList quests;
    textList texts;
    Reading reading;
    reading.code = CodeOf([&] {
        ReadQuestList(quests, folder / "List.txt");
        ReadTextList(texts, quests.n, folder / "textsFile.txt");
    });
    for (int pair = 0; pair < 2 && reading.code == 0; ++pair) {
        if (quests == Quests[pair] && texts == Texts[pair])
            reading.pair = pair;
    }
    return reading;
}

// folder: until released, opens every file of the folder that appears or changes for
// ScannerHold, reading, several at a time; then says how many it opened.
int Scan(const ScenarioArgs& args)
{
    const fs::path folder = PathFromUtf8(args.at(0));
    std::atomic<bool> stop = false;
    int opened = 0;
    std::thread scanner([&] {
        struct Look {
            std::uintmax_t size;
            fs::file_time_type time;
            bool operator==(const Look&) const = default;
        };
        struct Hold {
            savesystem::Handle file;
            std::chrono::steady_clock::time_point until;
        };
        std::map<fs::path, Look> looked;
        std::map<fs::path, Hold> holds;
        while (!stop) {
            const auto now = std::chrono::steady_clock::now();
            std::erase_if(holds, [now](const auto& hold) { return hold.second.until <= now; });
            std::error_code error;
            for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
                 entries.increment(error)) {
                const fs::path file = entries->path();
                std::error_code statError;
                const Look look{fs::file_size(file, statError),
                                fs::last_write_time(file, statError)};
                if (statError || holds.contains(file) ||
                    (looked.contains(file) && looked[file] == look))
                    continue;
                savesystem::Handle handle = OpenAsScanner(file);
                if (!handle)
                    continue;
                looked[file] = look;
                holds[file] = {std::move(handle), now + ScannerHold};
                ++opened;
            }
            std::this_thread::sleep_for(2ms);
        }
    });
    HeldUntilReleased();
    stop = true;
    scanner.join();
    TellParent(std::to_string(opened));
    return 0;
}

// pair, folder: saves that questionnaire there and is killed once its first file is in place.
int SaveKilledBetweenRenames(const ScenarioArgs& args)
{
    SavePair(PathFromUtf8(args.at(1)), std::stoi(args.at(0)), [](PairStep step) {
        if (step == PairStep::FirstRenamed)
            KillThisProcess();
    });
    return 0;
}

// file, milliseconds: opens the file as the scanner does as soon as it can, then holds it that
// long, or until released for 0.
int HoldAsScanner(const ScenarioArgs& args)
{
    const fs::path file = PathFromUtf8(args.at(0));
    const int milliseconds = std::stoi(args.at(1));
    savesystem::Handle held;
    for (int attempt = 0; !held && attempt < 1000; ++attempt) {
        held = OpenAsScanner(file);
        if (!held)
            std::this_thread::sleep_for(5ms);
    }
    if (!held) {
        TellParent("failed: cannot open " + args.at(0));
        return 1;
    }
    if (milliseconds == 0) {
        HeldUntilReleased();
    } else {
        TellParent("holding");
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    return 0;
}

const Scenarios scenarios{{"scan", Scan},
                          {"save-killed-between-renames", SaveKilledBetweenRenames},
                          {"hold-as-scanner", HoldAsScanner}};

// Another program holds a file of the save for a moment, well within the wait, and lets go by
// itself: the save goes through.
class BriefHold : public testing::TestWithParam<const char*> {};

TEST_P(BriefHold, OnAFileThatASaveReplacesIsWaitedOut)
{
    TempDir dir;
    SavePair(dir.path(), 0);
    OtherProcess holder("hold-as-scanner", {Utf8(dir / GetParam()), "400"});
    ASSERT_TRUE(holder.holding()) << holder.said();
    EXPECT_EQ(CodeOf([&] { SavePair(dir.path(), 1); }), 0);
    EXPECT_EQ(holder.finish(), (Outcome{false, 0}));
    const Reading reading = ReadPair(dir.path());
    EXPECT_EQ(reading.code, 0);
    EXPECT_EQ(reading.pair, 1);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Saving, BriefHold, testing::Values("List.txt", "textsFile.txt"), [](const auto& info) {
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

// A save killed between its renames whose second file another program holds for longer than
// the wait: nothing that would finish it is removed, readings and a new save are refused (32)
// rather than finding or making a pair of two saves, and once the hold is over the next reading
// finishes it.
TEST(HalfDoneSave, ThatCannotBeFinishedRefusesReadingsAndSavesAndKeepsWhatFinishesIt)
{
    const ShorterHoldWait quickRefusals({5ms, 25ms, 150ms});
    TempDir dir;
    SavePair(dir.path(), 0);
    const Outcome outcome = RunChild("save-killed-between-renames", {"1", Utf8(dir.path())});
    ASSERT_TRUE(outcome.killed) << outcome;
    const auto halfDone = FolderEntries(dir.path());
    ASSERT_EQ(halfDone.size(), 4u) << "the two files, the marker and the second new file";
    OtherProcess holder("hold-as-scanner", {Utf8(dir / "textsFile.txt"), "0"});
    ASSERT_TRUE(holder.holding()) << holder.said();

    EXPECT_EQ(ReadPair(dir.path()).code, IoError::SharingViolation);
    EXPECT_EQ(CodeOf([&] { SavePair(dir.path(), 0); }), IoError::SharingViolation);
    EXPECT_EQ(ReadPair(dir.path()).code, IoError::SharingViolation);
    EXPECT_EQ(FolderEntries(dir.path()), halfDone);

    holder.finish();
    const Reading reading = ReadPair(dir.path());
    EXPECT_EQ(reading.code, 0);
    EXPECT_EQ(reading.pair, 1) << "the killed save, finished";
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    EXPECT_EQ(CodeOf([&] { SavePair(dir.path(), 0); }), 0);
}

TEST(SavesBesideAScanner, NineInTenGoThroughAndEveryReadingFindsOneQuestionnaireWhole)
{
    TempDir dir;
    SavePair(dir.path(), 0);
    ChildProcess scanner("scan", {Utf8(dir.path())});
    ASSERT_EQ(scanner.readLine(), "holding") << "the scanner did not start";

    std::mt19937 random(29);
    std::uniform_int_distribution<int> pauseMs(ShortestPause.count(), LongestPause.count());
    std::map<int, int> codes;
    int refusedReadings = 0;
    int killed = 0;
    for (int step = 0; step < Saves; ++step) {
        SCOPED_TRACE("save " + std::to_string(step));
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
        const int pair = step % 2;
        if (step % KillEvery == KillEvery / 2) {
            const Outcome outcome =
                RunChild("save-killed-between-renames", {std::to_string(pair), Utf8(dir.path())});
            ASSERT_TRUE(outcome.killed || outcome.exitCode == 99) << outcome;
            killed += outcome.killed;
            const Reading reading = ReadPair(dir.path());
            ASSERT_TRUE(reading.code == IoError::SharingViolation || reading.pair >= 0)
                << "after a killed save: error " << reading.code << ", a mixed pair";
            refusedReadings += reading.code != 0;
        }
        const int code = CodeOf([&] { SavePair(dir.path(), pair); });
        ++codes[code];
        ASSERT_TRUE(code == 0 || code == IoError::SharingViolation) << "error " << code;
        const Reading reading = ReadPair(dir.path());
        refusedReadings += reading.code != 0;
        if (reading.code == 0) {
            ASSERT_GE(reading.pair, 0) << "the two files are not of one questionnaire";
            if (code == 0) {
                ASSERT_EQ(reading.pair, pair) << "a save reported as done is not what is read";
            }
        } else {
            ASSERT_EQ(reading.code, IoError::SharingViolation);
        }
    }
    scanner.closeInput();
    const std::optional<std::string> opened = scanner.readLine();
    EXPECT_EQ(scanner.finish(), (Outcome{false, 0}));
    ASSERT_TRUE(opened) << "the scanner ended without a word";
    // Each save gives it at least its two new files to look at.
    EXPECT_GE(std::stoi(*opened), Saves) << "the scanner stood in no save's way";

    const Reading last = ReadPair(dir.path());
    EXPECT_EQ(last.code, 0);
    EXPECT_GE(last.pair, 0);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    std::cout << Saves << " saves beside the scanner: " << codes[0] << " went through, "
              << codes[IoError::SharingViolation] << " refused with error 32; " << killed
              << " killed between their renames; " << refusedReadings
              << " readings refused with error 32; the scanner opened " << *opened << " files\n";
    EXPECT_GE(codes[0] * 10, Saves * 9);
}

} // namespace
