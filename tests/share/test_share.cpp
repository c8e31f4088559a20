// Saves and readings of the questionnaire on a Samba share seen by two stations, each through
// its own GVFS session (smbshare.py sets them up and names them in SYMPTRA_STATION_1 and _2;
// SYMPTRA_SHARE_FOLDER is the folder the server keeps). The stations do not see each other's
// locks: what keeps the pair whole between them is what the server does. Every pair saved here
// is one generation g: "Вопрос g" first in List.txt and "Текст g" first in textsFile.txt, so a
// reading tells a whole pair from a mixed one.

#include "childprocess.h"
#include "datatesttools.h"
#include "holdwait.h"
#include "interruptedsave.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "questionnairefolder.h"
#include "savesteps.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::optional<fs::path> FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return PathFromUtf8(value);
}

std::u16string Number(int g)
{
    const std::string digits = std::to_string(g);
    return {digits.begin(), digits.end()};
}

// Generation g's pair: a few questions and texts, their number changing with g.
questList QuestsOf(int g)
{
    questList list;
    ChangeEntries(list, [g](std::vector<quest>& questions) {
        for (int k = 0; k < 1 + g % 4; ++k)
            questions.push_back({k == 0 ? u"Вопрос " + Number(g) : u"Ещё вопрос " + Number(k),
                                 {u"да", u"нет", u"не знаю"}});
    });
    return list;
}

textList TextsOf(int g)
{
    const int questions = 1 + g % 4;
    textList list;
    ChangeEntries(list, [g, questions](std::vector<tex>& texts) {
        for (int k = 0; k < 1 + g % 3; ++k)
            texts.push_back({k == 0 ? u"Текст " + Number(g) : u"Ещё текст " + Number(k),
                             TArrInt(static_cast<std::size_t>(questions), k - 1)});
    });
    return list;
}

void SaveGeneration(const fs::path& folder, int g, const PairSteps& steps = {})
{
    QuestionnaireSave save(steps);
    save.openList(folder / "List.txt");
    save.openTexts(folder / "textsFile.txt");
    save.commit(QuestsOf(g), TextsOf(g));
}

// The generation a text names after its stem, or -1.
int GenerationIn(const std::u16string& text, std::u16string_view stem)
{
    if (!text.starts_with(stem))
        return -1;
    int g = 0;
    for (char16_t c : text.substr(stem.size()))
        g = g * 10 + (c - u'0');
    return g;
}

// A reading of both files as one questionnaire.
struct Reading {
    int code = 0;        // the IoError's, 0 when read
    int generation = -1; // the pair's when whole
    bool mixed = false;
    int list = -1, textsFile = -1; // the generations each file names
};

Reading ReadPair(const fs::path& folder)
{
    Reading reading;
    try {
        const QuestionnaireFolder files(folder);
        questList quests;
        textList texts;
        ReadQuestionnaire(quests, texts, files.listFile(), files.textsFile());
        const int list =
            quests.questions.empty() ? -2 : GenerationIn(quests.questions[0].text, u"Вопрос ");
        const int textsFile =
            texts.texts.empty() ? -3 : GenerationIn(texts.texts[0].text, u"Текст ");
        reading.list = list;
        reading.textsFile = textsFile;
        reading.mixed =
            list != textsFile || !(quests == QuestsOf(list)) || !(texts == TextsOf(textsFile));
        reading.generation = reading.mixed ? -1 : list;
    } catch (const IoError& error) {
        reading.code = error.code();
    }
    return reading;
}

// What a save leaves behind: its marker, temporary files, or a file a FUSE client hid.
std::set<std::string> Leftovers(const fs::path& folder)
{
    std::set<std::string> left;
    for (const std::string& name : FolderEntries(folder)) {
        if (name != "List.txt" && name != "textsFile.txt")
            left.insert(name);
    }
    return left;
}

// The share's times, shortened for a test that waits for a save to count as left.
const HoldWaitTimes QuickAbandon{10ms, 250ms, 2000ms, std::chrono::seconds(4)};

// folder, stop file: reads the pair over and over until the stop file exists, then says
// "<whole> <refused> <mixed> <other>".
int ReadLoop(const ScenarioArgs& args)
{
    const fs::path folder = PathFromUtf8(args.at(0));
    const fs::path stop = PathFromUtf8(args.at(1));
    int whole = 0, refused = 0, mixed = 0, other = 0;
    TellParent("reading");
    while (!fs::exists(stop)) {
        const Reading reading = ReadPair(folder);
        if (reading.code == IoError::SharingViolation)
            ++refused;
        else if (reading.code != 0) {
            ++other;
            std::cerr << "reading: I/O error " << reading.code << "\n";
        } else if (reading.mixed) {
            ++mixed;
            std::cerr << "reading: a mixed pair, List.txt of save " << reading.list
                      << ", textsFile.txt of save " << reading.textsFile << "\n";
        } else
            ++whole;
    }
    TellParent(std::to_string(whole) + " " + std::to_string(refused) + " " + std::to_string(mixed) +
               " " + std::to_string(other));
    return 0;
}

// folder, generation: once released, saves that generation there; the exit code is the save's
// error code.
int SaveWhenReleased(const ScenarioArgs& args)
{
    const fs::path folder = PathFromUtf8(args.at(0));
    const int g = std::stoi(args.at(1));
    HeldUntilReleased();
    try {
        SaveGeneration(folder, g);
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

PairStep StepNamed(const std::string& name)
{
    const PairStep steps[] = {PairStep::BothWritten, PairStep::MarkerPlaced, PairStep::FirstRenamed,
                              PairStep::SecondRenamed};
    return steps[std::stoi(name)];
}

// folder, generation, step (0-3), "kill" or "hold": saves and, at that step, is killed or holds
// until released; the exit code is the save's error code.
int SaveStoppedAt(const ScenarioArgs& args)
{
    const fs::path folder = PathFromUtf8(args.at(0));
    const PairStep at = StepNamed(args.at(2));
    const bool kill = args.at(3) == "kill";
    try {
        SaveGeneration(folder, std::stoi(args.at(1)), [at, kill](PairStep reached) {
            if (reached != at)
                return;
            if (kill)
                KillThisProcess();
            HeldUntilReleased();
        });
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

const Scenarios scenarios{{"read-loop", ReadLoop},
                          {"save-when-released", SaveWhenReleased},
                          {"save-stopped-at", SaveStoppedAt}};

class Share : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto one = FromEnvironment("SYMPTRA_STATION_1");
        const auto two = FromEnvironment("SYMPTRA_STATION_2");
        const auto server = FromEnvironment("SYMPTRA_SHARE_FOLDER");
        if (!one || !two || !server)
            GTEST_SKIP() << "no share: run by smbshare.py";
        // A folder of each test's own on the share.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        stationA = *one / name;
        stationB = *two / name;
        onServer = *server / name;
        fs::create_directory(stationA);
        SaveGeneration(stationA, 0);
    }

    // Polls readings from a station until one is whole, for at most seconds.
    Reading WholeReading(const fs::path& folder, std::chrono::seconds seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + seconds;
        Reading reading = ReadPair(folder);
        while ((reading.code != 0 || reading.mixed) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            reading = ReadPair(folder);
        }
        return reading;
    }

    fs::path stationA, stationB, onServer;
};

TEST_F(Share, SavesDoneWithoutAReaderAndBesideOne)
{
    constexpr int Alone = 20, Beside = 150;
    for (int g = 1; g <= Alone; ++g)
        ASSERT_NO_THROW(SaveGeneration(stationA, g)) << "save " << g;

    const fs::path stop = onServer.parent_path() / "stop-reading";
    ChildProcess reader("read-loop", {Utf8(stationB), Utf8(stop)});
    ASSERT_EQ(reader.readLine(), "reading");
    int done = 0, refused = 0, last = Alone;
    for (int g = Alone + 1; g <= Alone + Beside; ++g) {
        try {
            SaveGeneration(stationA, g);
            ++done;
            last = g;
        } catch (const IoError& error) {
            ASSERT_EQ(error.code(), IoError::SharingViolation) << error.what();
            ++refused;
        }
    }
    WriteBytes(stop, "");
    const auto counts = reader.readLine();
    EXPECT_EQ(reader.finish(), (Outcome{false, 0}));
    fs::remove(stop);
    ASSERT_TRUE(counts);
    int whole = 0, readRefused = 0, mixed = 0, other = 0;
    std::istringstream(*counts) >> whole >> readRefused >> mixed >> other;
    std::cout << "saves beside a reader: " << done << " of " << Beside << " done, " << refused
              << " refused (32); readings: " << whole << " whole, " << readRefused
              << " refused (32), " << mixed << " mixed, " << other << " other errors\n";
    EXPECT_GE(done * 10, Beside * 9);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(other, 0);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(ReadPair(stationB).generation, last);
    EXPECT_EQ(Leftovers(onServer), std::set<std::string>{});
}

TEST_F(Share, TwoSaversAtOnceNeverMixThePair)
{
    constexpr int Rounds = 100;
    int bothDone = 0, oneDone = 0;
    for (int round = 0; round < Rounds; ++round) {
        const int mine = 2 * round + 1, theirs = 2 * round + 2;
        OtherProcess other("save-when-released", {Utf8(stationB), std::to_string(theirs)});
        ASSERT_TRUE(other.holding()) << other.said();
        other.release();
        int code = 0;
        try {
            SaveGeneration(stationA, mine);
        } catch (const IoError& error) {
            code = error.code();
        }
        const Outcome outcome = other.finish();
        ASSERT_FALSE(outcome.killed);
        const int theirCode = outcome.exitCode;
        for (int c : {code, theirCode})
            ASSERT_TRUE(c == 0 || c == IoError::SharingViolation) << "round " << round << ": " << c;
        ASSERT_TRUE(code == 0 || theirCode == 0) << "round " << round << ": neither saved";
        (code == 0 && theirCode == 0 ? bothDone : oneDone)++;
        const Reading reading = ReadPair(stationA);
        ASSERT_EQ(reading.code, 0) << "round " << round;
        ASSERT_FALSE(reading.mixed) << "round " << round;
        ASSERT_TRUE((reading.generation == mine && code == 0) ||
                    (reading.generation == theirs && theirCode == 0))
            << "round " << round << ": generation " << reading.generation;
    }
    std::cout << "rounds of two savers: " << Rounds << ", both saved in " << bothDone
              << ", one refused (32) in " << oneDone << "\n";
    EXPECT_EQ(Leftovers(onServer), std::set<std::string>{});
}

// A save killed at each of its steps on station A: station B, once the save's files are old
// enough to count as left, finds one generation whole (the old one before the marker, the new
// one after it) and, after its next save, nothing left behind.
TEST_F(Share, SaveKilledAtEachStepIsFinishedOrUndoneByTheOtherStation)
{
    const ShorterHoldWait quickAbandon(QuickAbandon);
    for (int step = 0; step < 4; ++step) {
        const int before = 10 * step, killed = 10 * step + 1, after = 10 * step + 2;
        SaveGeneration(stationB, before);
        EXPECT_TRUE(RunChild("save-stopped-at",
                             {Utf8(stationA), std::to_string(killed), std::to_string(step), "kill"})
                        .killed);
        // At once: a marker still young is a save at work for all station B can tell.
        const Reading atOnce = ReadPair(stationB);
        if (step == 1 || step == 2)
            EXPECT_EQ(atOnce.code, IoError::SharingViolation) << "step " << step;
        else
            EXPECT_EQ(atOnce.generation, step == 0 ? before : killed) << "step " << step;
        const Reading reading =
            WholeReading(stationB, QuickAbandon.abandonedAfter + std::chrono::seconds(10));
        ASSERT_EQ(reading.code, 0) << "step " << step;
        EXPECT_EQ(reading.generation, step == 0 ? before : killed) << "step " << step;
        // The save's temporary files, when it left them before its marker, go once they are old.
        std::this_thread::sleep_for(QuickAbandon.abandonedAfter + 1s);
        ASSERT_NO_THROW(SaveGeneration(stationB, after)) << "step " << step;
        EXPECT_EQ(ReadPair(stationA).generation, after) << "step " << step;
        EXPECT_EQ(Leftovers(onServer), std::set<std::string>{}) << "step " << step;
    }
}

// A save that station A is still making is never finished, undone or removed by station B:
// B's readings and saves are refused meanwhile, and A's save then lands whole.
TEST_F(Share, LiveSaveIsLeftToItsSaver)
{
    for (int step = 1; step < 4; ++step) {
        const int before = 10 * step, live = 10 * step + 1;
        SaveGeneration(stationB, before);
        OtherProcess saver("save-stopped-at",
                           {Utf8(stationA), std::to_string(live), std::to_string(step), "hold"});
        ASSERT_TRUE(saver.holding()) << saver.said();
        const Reading reading = ReadPair(stationB);
        if (step < 3)
            EXPECT_EQ(reading.code, IoError::SharingViolation) << "step " << step;
        else
            EXPECT_EQ(reading.generation, live) << "step " << step;
        try {
            SaveGeneration(stationB, 99);
            ADD_FAILURE() << "step " << step << ": a save went through beside a live one";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), IoError::SharingViolation) << "step " << step;
        }
        EXPECT_EQ(saver.finish(), (Outcome{false, 0})) << "step " << step;
        const Reading afterwards = ReadPair(stationB);
        EXPECT_EQ(afterwards.generation, live)
            << "step " << step << ", I/O error " << afterwards.code << ", List.txt "
            << afterwards.list << ", textsFile.txt " << afterwards.textsFile;
        EXPECT_EQ(Leftovers(onServer), std::set<std::string>{}) << "step " << step;
    }
}

// Stops or starts the share's server (smbshare.py).
void Server(const std::string& command)
{
    const char* control = std::getenv("SYMPTRA_SAMBA_CONTROL");
    ASSERT_TRUE(control);
    ASSERT_EQ(std::system((std::string(control) + " " + command).c_str()), 0) << command;
}

// The server stopped while station A saves and station B reads: each is told an I/O error
// within half a minute, and once the server is back, station B finds one generation whole and,
// after the save's files are old enough to count as left, nothing else in the folder.
TEST_F(Share, ServerStoppedInASaveAndAReading)
{
    const ShorterHoldWait quickAbandon(QuickAbandon);
    SaveGeneration(stationB, 1);
    OtherProcess saver("save-stopped-at", {Utf8(stationA), "2", "2", "hold"});
    ASSERT_TRUE(saver.holding()) << saver.said();
    Server("stop");

    auto began = std::chrono::steady_clock::now();
    const Outcome saved = saver.finish();
    const auto saveFailedAfter = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(saved.killed);
    EXPECT_NE(saved.exitCode, 0);
    EXPECT_LT(saveFailedAfter, 30s);

    began = std::chrono::steady_clock::now();
    const Reading reading = ReadPair(stationB);
    const auto readingFailedAfter = std::chrono::steady_clock::now() - began;
    EXPECT_NE(reading.code, 0);
    EXPECT_LT(readingFailedAfter, 30s);
    std::cout << "server stopped: the save failed with I/O error " << saved.exitCode << " after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(saveFailedAfter).count()
              << " ms, a reading with I/O error " << reading.code << " after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(readingFailedAfter).count()
              << " ms\n";

    Server("start");
    const Reading whole = WholeReading(stationB, QuickAbandon.abandonedAfter + 30s);
    EXPECT_EQ(whole.code, 0);
    EXPECT_TRUE(whole.generation == 1 || whole.generation == 2) << whole.generation;
    std::this_thread::sleep_for(QuickAbandon.abandonedAfter + 1s);
    ASSERT_NO_THROW(SaveGeneration(stationB, 3));
    EXPECT_EQ(ReadPair(stationA).generation, 3);
    EXPECT_EQ(Leftovers(onServer), std::set<std::string>{});
}

} // namespace
