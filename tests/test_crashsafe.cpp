// The editor's save killed at any moment: another process saves two large questionnaires in turn
// and is killed after delays spread over a few saves. Whatever moment the kill hits, the next
// reading of the folder finds one of the two questionnaires whole, both files of the same one,
// and the next save leaves nothing behind but the two files.

#include "childprocess.h"
#include "datatesttools.h"
#include "ioerror.h"
#include "savepairs.h"

#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace {

// Each round starts other processes; the build asks for fewer where starting one is slow.
constexpr int Rounds = SYMPTRA_PROCESS_ROUNDS;
constexpr auto LongestDelay = std::chrono::milliseconds(50);

// folder: the editor's save, over and over until it is killed, of the two questionnaires in
// turn, saying "saving" as each save begins.
int SaveLoop(const ScenarioArgs& args)
{
    const fs::path folder = PathFromUtf8(args.at(0));
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    for (int i = 0;; i = 1 - i) {
        TellParent("saving");
        SavePair(folder, quests[i], texts[i]);
    }
}

// questionnaire (0 or 1), folder: once released, saves that questionnaire there; the exit code
// is the save's error code.
int SaveWhenReleased(const ScenarioArgs& args)
{
    const int pair = std::stoi(args.at(0));
    const questList quests = BigQuests(pair);
    const textList texts = BigTexts(pair);
    HeldUntilReleased();
    try {
        SavePair(PathFromUtf8(args.at(1)), quests, texts);
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

const Scenarios scenarios{{"save-loop", SaveLoop}, {"save-when-released", SaveWhenReleased}};

// Where in a save the kill landed, told by what it left in the folder.
std::string PhaseOf(const std::set<std::string>& entries)
{
    bool marker = false, markerTemporary = false, listTemporary = false, textsTemporary = false;
    for (const std::string& name : entries) {
        marker = marker || name == ".symptra-save";
        markerTemporary = markerTemporary || name.starts_with(".symptra-save.");
        listTemporary = listTemporary || name.starts_with(".List.txt.");
        textsTemporary = textsTemporary || name.starts_with(".textsFile.txt.");
    }
    if (marker && listTemporary && textsTemporary)
        return "marker placed, nothing renamed";
    if (marker && textsTemporary)
        return "between the two renames";
    if (marker)
        return "both renamed, marker not yet removed";
    if (markerTemporary)
        return "writing the marker";
    if (listTemporary || textsTemporary)
        return "writing the new files";
    return "between saves";
}

TEST(KilledSave, LeavesOneQuestionnaireWholeAndNothingBehind)
{
    TempDir dir;
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    SavePair(dir.path(), quests[0], texts[0]);

    std::map<std::string, int> phases;
    int savesBegun = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess saver("save-loop", {Utf8(dir.path())});
        ASSERT_EQ(saver.readLine(), "saving") << "the saver did not start";
        std::this_thread::sleep_for(LongestDelay * round / Rounds);
        const Outcome outcome = saver.kill();
        ++savesBegun;
        while (const auto line = saver.readLine())
            savesBegun += *line == "saving";
        ASSERT_TRUE(outcome.killed) << "the saver ended by itself: " << outcome;
        ++phases[PhaseOf(FolderEntries(dir.path()))];

        questList readQuests;
        textList readTexts;
        ASSERT_NO_THROW(ReadQuestList(readQuests, dir / "List.txt"));
        ASSERT_NO_THROW(ReadTextList(readTexts, readQuests.n, dir / "textsFile.txt"));
        const bool pairA = readQuests == quests[0] && readTexts == texts[0];
        const bool pairB = readQuests == quests[1] && readTexts == texts[1];
        ASSERT_TRUE(pairA || pairB) << "the files are not of one questionnaire";

        ASSERT_NO_THROW(SavePair(dir.path(), quests[round % 2], texts[round % 2]));
        ASSERT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    }

    std::cout << Rounds << " kills over " << savesBegun << " saves begun:\n";
    for (const auto& [phase, count] : phases)
        std::cout << "  " << count << " " << phase << "\n";
}

// Two copies of the program making the first save in a folder at the same moment, round after
// round: every round ends with one questionnaire whole, both files of the same one, whether one
// save was refused (error 32) or both went through one after the other.
TEST(FirstSavesAtOnce, LeaveOneQuestionnaireWhole)
{
    TempDir dir;
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    std::map<std::string, int> outcomes;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir / std::to_string(round);
        fs::create_directory(folder);
        OtherProcess savers[2] = {{"save-when-released", {"0", Utf8(folder)}},
                                  {"save-when-released", {"1", Utf8(folder)}}};
        for (const OtherProcess& saver : savers)
            ASSERT_TRUE(saver.holding()) << saver.said();
        for (OtherProcess& saver : savers)
            saver.release(); // both begin now
        int codes[2];
        for (int i = 0; i < 2; ++i) {
            const Outcome outcome = savers[i].finish();
            codes[i] = outcome.exitCode;
            ASSERT_TRUE(!outcome.killed && (codes[i] == 0 || codes[i] == IoError::SharingViolation))
                << "saver " << i << ": " << outcome;
        }
        ASSERT_TRUE(codes[0] == 0 || codes[1] == 0) << "one save at least goes through";
        ++outcomes[codes[0] == 0 && codes[1] == 0 ? "both saved, one after the other"
                                                  : "one refused with error 32"];

        questList readQuests;
        textList readTexts;
        ASSERT_NO_THROW(ReadQuestList(readQuests, folder / "List.txt"));
        ASSERT_NO_THROW(ReadTextList(readTexts, readQuests.n, folder / "textsFile.txt"));
        const bool pairA = readQuests == quests[0] && readTexts == texts[0];
        const bool pairB = readQuests == quests[1] && readTexts == texts[1];
        ASSERT_TRUE(pairA || pairB) << "the files are not of one questionnaire";
        ASSERT_TRUE(codes[pairA ? 0 : 1] == 0);
        ASSERT_EQ(FolderEntries(folder), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    }
    std::cout << Rounds << " rounds of two first saves at once:\n";
    for (const auto& [outcome, count] : outcomes)
        std::cout << "  " << count << " " << outcome << "\n";
}

} // namespace
